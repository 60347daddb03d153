#pragma once
// The editing side of a grid: whether its cells may be edited, the key that ended the
// last cell editor, what the title tip shows and the lamp-colour mode of colour cells,
// with the rules an edit follows (one end at a time, the editor's alignment, the
// tip's text). The grid opens and ends the editors and stores the texts.
#include <cstdint>
#include <string>

#include "QuorGrid/QuorGridExport.h"

class CGridCellBase;
class CGridModel;

class QUORGRID_EXPORT CGridEditing {
 public:
  void SetEditable(bool b) { m_bEditable = b; }
  bool IsEditable() const { return m_bEditable; }
  void SetTitleTips(bool b) { m_bTitleTips = b; }
  bool TitleTips() const { return m_bTitleTips; }
  uint32_t LastEditKey() const { return m_nLastEditKey; }
  void SetLastEditKey(uint32_t n) { m_nLastEditKey = n; }
  bool LampColor() const { return m_nLampColor != 0; }

  // The text the title tip shows for a cell: its tip text, or its formula in formula
  // tip mode (1).
  std::string TipText(const CGridCellBase* cell) const;
  // The editor's alignment for a cell's text format: 0 left, 1 centred, 2 right.
  static int EditorStyle(uint32_t nFormat);

  // One end of an edit at a time in the whole library: a focus change caused while the
  // end is handled must not start a second one. Active() is false when another end runs.
  class EndGuard {
   public:
    EndGuard();
    ~EndGuard();
    EndGuard(const EndGuard&) = delete;
    EndGuard& operator=(const EndGuard&) = delete;
    bool Active() const { return m_bActive; }
    static bool Ending();

   private:
    bool m_bActive;
  };

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  bool m_bEditable = true;
  bool m_bTitleTips = true;
  uint32_t m_nLastEditKey = 0;
  int m_nFormulaTipMode = 0;
  int m_nLampColor = 0;
};
