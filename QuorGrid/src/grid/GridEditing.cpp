// In-place editing: starting an edit, the text cell's editors, taking the edited text
// back with the cell's and the owner's checks; the title tip's text.
#include "QuorGrid/grid/CCellEditor.h"
#include "QuorGrid/grid/CGridEditing.h"
#include "QuorGrid/grid/CGridModel.h"
#include "platform/NumText.h"

void CGridModel::OnEditCell(int nRow, int nCol, QPoint point, unsigned nChar) {
  HideTitleTip();
  Refresh();
  InvalidateGrid();
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  // Scrolling comes first, because the rectangle taken below must be the cell's place after the
  // scroll.
  EnsureVisible(nRow, nCol);
  QRect rect;
  if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) return;
  // A negative answer from the parent vetoes the edit before any editor opens.
  if (SendMessageToParent(nRow, nCol, LVN_BEGINLABELEDITW) < 0) return;
  if (CGridCellBase* cell = GetCell(nRow, nCol)) cell->Edit(nRow, nCol, rect, point, 8, nChar);
}

void CGridModel::EndEditing(bool) {
  if (!IsValid(m_Selection.Focus())) return;
  const CGridEditing::EndGuard guard;
  if (!guard.Active()) return;
  if (CGridCellBase* cell = GetCell(m_Selection.Focus())) cell->EndEdit();
  ApplyShxFontStates();
}

// A position without a cell object accepts any text.
bool CGridModel::ValidateEdit(int nRow, int nCol, const std::string& str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return !cell || cell->ValidateEdit(str);
}

// Writes the new text first and asks afterwards, so the owner finds it in the cell while handling
// the message. Unchanged text returns true without asking anyone.
bool CGridModel::ApplyEditedText(int nRow, int nCol, const std::string& str) {
  const std::string old = GetItemText(nRow, nCol, 1);
  if (str == old) return true;
  const bool cellWasModified = GetModified(nRow, nCol);
  const bool gridWasModified = m_bModified;
  const int sortColumn = m_nSortColumn;
  SetItemText(nRow, nCol, str);
  // The cell's own check runs first; if it refuses, the owner is not asked at all.
  if (ValidateEdit(nRow, nCol, str) && SendMessageToParent(nRow, nCol, LVN_ENDLABELEDITW) >= 0) {
    SetModified(true, nRow, nCol);
    RedrawCell(nRow, nCol);
    return true;
  }
  // Refused: the cell shows and holds what it held before, marks included.
  SetItemText(nRow, nCol, old);
  if (!cellWasModified) SetModified(false, nRow, nCol);
  // Restored after the old text and the cell's mark, so nothing those writes did to the grid's
  // mark or sort column remains.
  m_bModified = gridWasModified;
  m_nSortColumn = sortColumn;
  RedrawCell(nRow, nCol);
  return false;
}

void CGridModel::OnEndEditCell(int nRow, int nCol, const std::string& str) {
  // An edit that changes nothing (Esc, or the text typed back) is no undo step.
  if (str != GetItemText(nRow, nCol, 1)) {
    DoingScope scope(this, nRow, nCol, nRow, nCol);
    ApplyEditedText(nRow, nCol, str);
  }
  // Runs whether the text was accepted, refused or unchanged, since the cell must leave its
  // editing state in each case.
  if (CGridCellBase* cell = GetCell(nRow, nCol)) cell->OnEndEdit();
}

// Puts a text through the owner's and the cell's checks without opening an editor. False means the
// cell is not editable or one of them refused.
bool CGridModel::ValidateAndModifyCellContents(int nRow, int nCol, const std::string& strText) {
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  if (!IsCellEditable(nRow, nCol)) return false;
  if (SendMessageToParent(nRow, nCol, LVN_BEGINLABELEDITW) < 0) return false;
  return ApplyEditedText(nRow, nCol, strText);
}

void CGridModel::OnEndInPlaceEdit(int nRow, int nCol, const std::string& str, unsigned nLastKey, bool bShift) {
  if (!IsGridWindowCreated()) return;
  OnEndEditCell(nRow, nCol, str);
  // A font chosen in a font cell decides whether its big-font cell is available.
  ApplyShxFontStates();
  // Tab and the codes from VK_PRIOR to VK_DOWN, which are page up, page down, end, home and the
  // arrows, carry the edit on to another cell. Any other key just ends it.
  if (nLastKey == VK_TAB || (nLastKey >= VK_PRIOR && nLastKey <= VK_DOWN)) {
    OnKeyDown(nLastKey, bShift, false);
    // The focus is read only now, after OnKeyDown had its chance to move it.
    OnEditCell(m_Selection.Focus().row, m_Selection.Focus().col, QPoint(-1, -1), nLastKey);
  }
}

// A null result tells CGridCell::Edit that no editor opened, and it then clears its editing mark.
CCellEditor* CGridModel::CreateInPlaceEdit(const QRect&, int, unsigned, int, int, const std::string&, unsigned,
                                       const LOGFONTW*) {
  return nullptr;
}

void CGridModel::EndInPlaceEdit(CCellEditor* pEditor) {
  if (pEditor) pEditor->End();
}

// False counts as a cancelled choice, so a type 3 cell keeps its text.
bool CGridModel::RunColorIndexDialog(int&, int, bool) { return false; }

void CGridModel::UpdateTitleTip(const CCellID&) {}

void CGridModel::ShowToolTipMessage(int, int, const std::string&) {}

std::string CGridModel::GetTitleTipText(int nRow, int nCol) const {
  return m_Editing.TipText(GetCell(nRow, nCol));
}

// ---- the text cell's side ----

bool CGridCell::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  CGridModel* grid = GetGrid();
  const int type = GetType();
  if (type == 1 || type == 5 || type == 4) {
    // Pictures and font names are not typed in.
    m_strSavedText = GetText();
    return true;
  }
  if (type == 3) {
    int index = static_cast<int>(plat::CAtof(GetText().c_str()));
    // For type 3 the formula text is read as a number and handed to the dialog; without a formula
    // it is 0.
    const int byLayer = HasFormula() ? static_cast<int>(plat::CAtof(GetFormula().m_sFormula.c_str())) : 0;
    if (grid && grid->RunColorIndexDialog(index, byLayer, grid->Editing().LampColor())) {
      m_strSavedText = plat::CFormat("%d", index);
      SetText(m_strSavedText);
      grid->InvalidateGrid();
    } else {
      m_strSavedText = GetText();
    }
    // Sent after a cancelled dialog too, and the answer is not used, so the owner cannot refuse a
    // colour here.
    if (grid) grid->SendMessageToParent(nRow, nCol, LVN_ENDLABELEDITW);
    return true;
  }
  // A second call keeps the editor that is already open.
  if (m_bEditing) return true;
  if (!grid) return false;
  const uint32_t format = GetFormat();
  const int style = CGridEditing::EditorStyle(format);
  // A type 6 cell is edited through its formula, not the result it shows, and starts empty when it
  // has none.
  const std::string start = type == 6 ? (HasFormula() ? GetFormula().m_sFormula : std::string()) : GetText();
  // Without a window no editor opens, and the cell is not left marked as editing.
  m_bEditing = true;
  m_pEditWnd = grid->CreateInPlaceEdit(rect, style, nID, nRow, nCol, start, nChar, GetFont());
  if (!m_pEditWnd) m_bEditing = false;
  m_strSavedText = GetText();
  return true;
}

void CGridCell::EndEdit() {
  const int type = GetType();
  // These types never get an editor from Edit, so there is nothing to end.
  if (type == 1 || type == 3 || type == 4 || type == 5) return;
  if (m_pEditWnd && GetGrid()) GetGrid()->EndInPlaceEdit(m_pEditWnd);
}

void CGridCell::OnEndEdit() {
  m_bEditing = false;
  // The pointer is only forgotten here, not deleted.
  m_pEditWnd = nullptr;
  if (CGridModel* grid = GetGrid(); grid && GetType() == 6) grid->InvalidateGrid();
}
