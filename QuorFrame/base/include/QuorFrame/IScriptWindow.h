#pragma once
// A run-time script window as the script functions reach it: panes found by number
// take and give their style, and a description of the window's list opens as a modal
// sub-window. The window libraries implement it; a run without a window has none.
//
// A window session also registers kShowModalName: it shows the window a collector
// describes modally for ScriptWindowRequest (handed as the registry call's object) and
// sets m_bOk when it was closed with OK. Without it the request goes to the message
// hook as an OK/Cancel question, whose headless answer is OK (the window's values as
// its layout action left them), so a run without a window never blocks.
#include <string>

#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/QuorFrameExport.h"

class BillItem;
class CRunJScriptOut;
class JScript;

class QUORFRAME_EXPORT IScriptWindow : public IScriptVarWnd {
 public:
  static constexpr const char* kShowModalName = "FRAME_SCRIPTWND_DOMODAL";
  // Registered by a window session: opens the window a collector describes, top-level
  // and registered, or docked into a dialog view (ScriptWindowOpenRequest as the
  // registry call's object). Without it no script window can open.
  static constexpr const char* kOpenName = "FRAME_SCRIPTWND_OPEN";

  ~IScriptWindow() override;
  int ScriptWndType() const override { return kScriptWindow; }
  // The window itself answers to its own number. False when no pane has the number.
  virtual bool SetPaneStyle(int pane, BillItem& item) = 0;
  virtual bool GetPaneStyle(int pane, BillItem& item) = 0;
  // 1 when the sub-window of description index was closed with OK.
  virtual int DoModalSubDlg(int index) = 0;
  // Repaints the whole window.
  virtual void Repaint() = 0;
  // The script the window edits and runs; valid while the window lives.
  virtual JScript* WindowScript() = 0;
};

// What a modal script window is shown from, and how it was closed.
struct ScriptWindowRequest {
  CRunJScriptOut* pOut = nullptr;  // descriptions, style record, the script it works on
  JScript* pSource = nullptr;      // the script read from the file
  int bOk = 0;
};

// What a script window is opened from, and where it went.
struct ScriptWindowOpenRequest {
  CRunJScriptOut* pOut = nullptr;  // descriptions, style record, the window script
  JScript* pSource = nullptr;      // the script the window was opened for
  void* pParent = nullptr;         // the parent widget, or null
  int bEmbed = 0;                  // 1: dock into the parent when it is a dialog view
  int nResult = -1;                // 1 registered top-level, 0 docked, -1 nothing opened
  std::string sWndName;            // the registry name of a top-level window
};
