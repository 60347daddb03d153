#pragma once
// One runnable piece of a script's Lua code with the settings that tell the run
// windows how to offer it (button, view, output kind, drag options).
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

namespace plat {
class CArchive;
}

class QUORFRAME_EXPORT JAction {
 public:
  // Kinds, in the order of the action dialog's choices.
  enum Kind : int {
    kDrawing = 0,      // a view with a button
    kWord = 1,         // Word output, view and button
    kExcel = 2,        // Excel output, view and button
    kNone = 3,         // a button only
    kPublic = 4,       // public functions, loaded before every action
    kWindowLayout = 5, // run before the run window opens
    kBackground = 6,   // called from other code only
  };
  // Smallest stored record (empty narrow texts), for count checks of lists.
  static constexpr unsigned kArchiveRecordMinBytes = 44;

  std::string m_sName;      // caption of the action and its button ("绘制" after Reset)
  int m_nKind;              // Kind
  int m_bDragLast;          // drag at the end (1 after Reset)
  int m_bDragDraw;          // draw while dragging
  int m_bGrips;             // grips
  int m_b2D3D;              // 2-D and 3-D together
  int m_bPreviewOnly;       // for the preview only
  int m_bOwnOutput;         // output with the suite's own controls instead of Word/Excel
  std::string m_sPath;      // file path chosen in the action dialog
  std::string m_sText;      // further text
  int m_bPriority;          // runs first, aborting a running action
  std::string m_sValue;     // text typed in the action dialog
  std::vector<std::string> m_asCode;  // Lua code, one line per entry

  JAction();
  JAction(const JAction& other);
  JAction& operator=(const JAction& other);
  // Moves keep a growing list of actions (a script read from a file) from copying
  // every code line each time the list grows.
  JAction(JAction&& other) noexcept = default;
  JAction& operator=(JAction&& other) noexcept = default;
  ~JAction();

  void Reset();
  // Name, kind, the six options, path, text and code; not priority or value.
  int operator==(const JAction& other) const;
  int operator!=(const JAction& other) const { return *this == other ? 0 : 1; }

  // Record version 0; 1 on success, 0 for another version.
  int ESerialize(plat::CArchive& ar);

  // The text after a leading "***" on the first code line, else "".
  std::string GetFunAddress() const;

  bool IsView() const { return m_nKind >= kDrawing && m_nKind <= kExcel; }
  bool HasButton() const { return m_nKind >= kDrawing && m_nKind <= kNone; }
};
