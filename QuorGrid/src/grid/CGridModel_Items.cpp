// The items interface, modified marks, shortcuts and notifications.
#include <cstdarg>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

// Copies only the fields whose bits are set in the record's mask; the others keep what the caller
// left in them. Returns false, with the record untouched, when there is no record or no cell at
// its row and column.
bool CGridModel::GetItem(GV_ITEM* pItem) const {
  if (!pItem) return false;
  const CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return false;
  const uint32_t mask = pItem->mask;
  // Mode 1 asks GetItemText for the cell's own text rather than its plain form. A cell of type 6
  // hands over its formula source here, not a result.
  if (mask & GVF_TEXT) pItem->strText = GetItemText(pItem->row, pItem->col, 1);
  if (mask & GVF_IMAGE) pItem->iImage = cell->GetImage();
  if (mask & GVF_PARAM) pItem->lParam = cell->GetData();
  if (mask & GVF_STATE) pItem->nState = cell->GetState();
  if (mask & GVF_FORMAT) pItem->nFormat = cell->GetFormat();
  if (mask & GVF_BKCLR) pItem->crBkClr = cell->GetBackClr();
  if (mask & GVF_FGCLR) pItem->crFgClr = cell->GetTextClr();
  if (mask & GVF_FONT) {
    // A cell without a font of its own leaves lfFont as the caller set it, so fill it beforehand
    // if a fallback is needed.
    if (const LOGFONTW* lf = cell->GetFont()) pItem->lfFont = *lf;
  }
  if (mask & GVF_MARGIN) pItem->nMargin = cell->GetMargin();
  return true;
}

// The write counterpart of GetItem, driven by the same mask bits. It refuses in virtual mode, and
// once the cell is found it marks the cell modified whatever the mask holds, even for a pure
// colour change.
bool CGridModel::SetItem(const GV_ITEM* pItem) {
  if (!pItem || m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return false;
  const uint32_t mask = pItem->mask;
  if (mask & GVF_TEXT) cell->SetText(pItem->strText);
  if (mask & GVF_PARAM) cell->SetData(pItem->lParam);
  if (mask & GVF_IMAGE) cell->SetImage(pItem->iImage);
  // The state goes through SetItemState instead of straight to the cell, because that is where the
  // selection is kept in step with GVS_SELECTED.
  if (mask & GVF_STATE) SetItemState(pItem->row, pItem->col, pItem->nState);
  if (mask & GVF_FORMAT) cell->SetFormat(pItem->nFormat);
  if (mask & GVF_BKCLR) cell->SetBackClr(pItem->crBkClr);
  if (mask & GVF_FGCLR) cell->SetTextClr(pItem->crFgClr);
  if (mask & GVF_FONT) cell->SetFont(&pItem->lfFont);
  if (mask & GVF_MARGIN) cell->SetMargin(pItem->nMargin);
  // Marked last, so that a state in the record does not wipe the mark.
  SetModified(true, pItem->row, pItem->col);
  return true;
}

// A missing cell gives an empty string, which callers cannot tell from an empty cell. For type 6
// nMode plays no part: the formula source is returned, or nothing if the cell has no formula. For
// other types 0 asks for plain text and any other value for the stored text.
std::string CGridModel::GetItemText(int nRow, int nCol, int nMode) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return std::string();
  if (cell->GetType() == 6) return cell->HasFormula() ? cell->GetFormula().m_sFormula : std::string();
  if (nMode == 0) return cell->GetPlainText();
  return cell->GetText();
}

bool CGridModel::SetItemText(int nRow, int nCol, const std::string& str) {
  if (m_bVirtualMode) return false;
  // The type switch comes before the cell is fetched, so the pointer used below is the one for the
  // cell that stands there after the switch. A cell that is already rich text is not switched
  // again.
  if (CStringOpr::IsRtf(str) && GetCellType(nRow, nCol) != GRIDCELL_RICH) SetCellType(nRow, nCol, GRIDCELL_RICH);
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  if (cell->GetType() == 6) {
    // The whole formula record is copied and only its source replaced, so the record's other
    // fields survive the edit.
    CellParam record = cell->GetFormula();
    record.m_sFormula = str;
    cell->SetFormula(record, 1);
  } else {
    cell->SetText(str);
    // This cell may feed formulas elsewhere, so a plain text change has to be announced once the
    // new text is in place.
    OnFormulaSourceChanged(nRow, nCol);
  }
  SetModified(true, nRow, nCol);
  return true;
}

// Builds the text from the format and its arguments, then stores it in the cell as it is, without
// the rich-text switch of SetItemText. The arguments must match the format, as nothing here can
// check them.
bool CGridModel::SetItemTextFmt(int nRow, int nCol, const char* szFmt, ...) {
  if (m_bVirtualMode || !szFmt) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  // Opened after the checks and before the write: a refused call opens no scope, and the change
  // falls inside it. It covers just this one cell.
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  va_list args;
  va_start(args, szFmt);
  const std::string text = plat::CFormatV(szFmt, args);
  va_end(args);
  cell->SetText(text);
  SetModified(true, nRow, nCol);
  return true;
}

bool CGridModel::SetItemData(int nRow, int nCol, LPARAM lParam) {
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  cell->SetData(lParam);
  SetModified(true, nRow, nCol);
  return true;
}

bool CGridModel::SetItemImage(int nRow, int nCol, int nImage) {
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetImage(nImage);
  SetModified(true, nRow, nCol);
  return true;
}

// Updates two places that must agree: the selection set and the GVS_SELECTED bit in the cell. In
// virtual mode it returns false although the selection may have changed, since no cell state was
// stored. nState replaces the whole state, so pass the bits to be kept as well, for example
// GetItemState() | GVS_SELECTED.
bool CGridModel::SetItemState(int nRow, int nCol, uint32_t nState) {
  // The selection follows the state also in virtual mode.
  const bool wasSelected = m_Selection.Contains(nRow, nCol);
  // Unmarking needs no validity check, so a mark can be removed even when its cell lies outside
  // the grid. Marking is allowed only for valid cells.
  if (wasSelected && !(nState & GVS_SELECTED))
    m_Selection.Mark(nRow, nCol, false);
  else if (!wasSelected && (nState & GVS_SELECTED) && IsValid(nRow, nCol))
    m_Selection.Mark(nRow, nCol, true);
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetState(nState);
  return true;
}

// Like the colour, font and state setters, this leaves the modified mark alone; text, data and
// image changes set it.
bool CGridModel::SetItemFormat(int nRow, int nCol, uint32_t nFormat) {
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  cell->SetFormat(nFormat);
  return true;
}

bool CGridModel::SetItemBkColour(int nRow, int nCol, COLORREF cr) {
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetBackClr(cr);
  return true;
}

bool CGridModel::SetItemFgColour(int nRow, int nCol, COLORREF cr) {
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetTextClr(cr);
  return true;
}

bool CGridModel::SetItemFont(int nRow, int nCol, const LOGFONTW* plf) {
  if (m_bVirtualMode) return false;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  // A rich-text cell takes the font as its default character format in its override.
  cell->SetFont(plf);
  return true;
}

uint32_t CGridModel::GetItemState(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetState() : 0;
}

uint32_t CGridModel::GetItemFormat(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetFormat() : 0;
}

LPARAM CGridModel::GetItemData(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetData() : 0;
}

// Returns -1 for a missing cell, because 0 is a usable image index.
int CGridModel::GetItemImage(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetImage() : -1;
}

// The 0 returned for a missing cell is also the COLORREF for black, so the result alone does not
// show whether the cell exists.
COLORREF CGridModel::GetItemBkColour(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetBackClr() : 0;
}

COLORREF CGridModel::GetItemFgColour(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextClr() : 0;
}

// A missing cell falls back to the default cell for its area. With one fixed row and one fixed
// column, row 0, column 5 takes the default for a fixed row and a non-fixed column. Negative
// indexes count as not fixed.
const LOGFONTW* CGridModel::GetItemFont(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell) return cell->GetFont();
  return GetDefaultCell(nRow >= 0 && nRow < m_nFixedRows, nCol >= 0 && nCol < m_nFixedCols)->GetFont();
}

// Handles two levels of marks. A negative row or column addresses the whole grid and sets
// m_bModified; otherwise the cell's GVS_MODIFIED bit changes. Marking a cell also marks the grid,
// but clearing one cell leaves the grid flag as it is, since other cells may still be changed.
// Marking a cell that does not exist changes neither level.
void CGridModel::SetModified(bool bModified, int nRow, int nCol) {
  // A changed column is no longer known to be sorted.
  if (nCol < 0 || nCol == m_nSortColumn) SetSortColumn(-1);
  if (nRow < 0 || nCol < 0) {
    m_bModified = bModified;
  } else if (CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol)) {
    if (bModified) {
      cell->SetState(cell->GetState() | GVS_MODIFIED);
      m_bModified = true;
    } else {
      cell->SetState(cell->GetState() & ~GVS_MODIFIED);
    }
  }
  // Once the grid flag is off no cell may keep its mark, so all stored cells are swept. Rows and
  // cells can be null and are skipped. The state is written to the cell directly, as selection
  // bits do not change here.
  if (!m_bModified && !m_bVirtualMode) {
    for (int r = 0; r < m_nRows; ++r) {
      const GridRow* row = m_Cells.m_rows[r].get();
      if (!row) continue;
      for (CGridCellBase* cell : *row)
        if (cell && (cell->GetState() & GVS_MODIFIED)) cell->SetState(cell->GetState() & ~GVS_MODIFIED);
    }
  }
}

// Follows the same convention as SetModified: a negative index asks about the grid, otherwise
// about the one cell. A missing cell counts as unmodified.
bool CGridModel::GetModified(int nRow, int nCol) const {
  if (nRow < 0 || nCol < 0) return m_bModified;
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && (cell->GetState() & GVS_MODIFIED);
}

// A missing cell has state 0 and so is not read-only; the answer then rests on the grid's own
// editing switch.
bool CGridModel::IsCellEditable(int nRow, int nCol) const {
  return m_Editing.IsEditable() && !(GetItemState(nRow, nCol) & GVS_READONLY);
}

bool CGridModel::IsItemEditing(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && cell->IsEditing();
}

// The type is switched first, because the check mode and value belong to the check cell. The text
// goes last through SetItemText, which also marks the cell modified.
bool CGridModel::SetCheckText(int nRow, int nCol, int nCheck, const std::string& szText, int nMode) {
  SetCellType(nRow, nCol, GRIDCELL_CHECK);
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetCheckMode(nMode);
  cell->SetCheck(nCheck);
  SetItemText(nRow, nCol, szText);
  return true;
}

int CGridModel::GetCheckText(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || GetCellType(nRow, nCol) != GRIDCELL_CHECK) return 0;
  return cell->GetCheck();
}

bool CGridModel::SetComboText(int nRow, int nCol, const std::string& szText,
                              const std::vector<std::string>& options, uint32_t dwStyle) {
  SetCellType(nRow, nCol, GRIDCELL_COMBO);
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetStyle(dwStyle);
  cell->SetOptions(options);
  SetItemText(nRow, nCol, szText);
  return true;
}

// Turns an index into its text and passes it on. With options A and B, nSel 1 shows B, while -1 or
// 2 shows an empty text; the list itself is set in each case.
bool CGridModel::SetComboText(int nRow, int nCol, int nSel, const std::vector<std::string>& options,
                              uint32_t dwStyle) {
  const bool inList = nSel >= 0 && nSel < static_cast<int>(options.size());
  return SetComboText(nRow, nCol, inList ? options[nSel] : std::string(), options, dwStyle);
}

// Finds the index by comparing the cell's text with the caller's list, not with the options held
// by the cell. Duplicates give the first match: in A, B, A a cell set by index 2 reads back as 0.
// No match gives -1.
int CGridModel::GetComboText(int nRow, int nCol, const std::vector<std::string>& options) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return -1;
  const std::string text = cell->GetText();
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] == text) return static_cast<int>(i);
  return -1;
}

// An owner set explicitly goes before the parent. Without a window or a receiver the result is 0,
// which a receiver may also answer, so 0 does not prove delivery.
LRESULT CGridModel::SendMessageToParent(int nRow, int nCol, int nMessage) const {
  if (!IsGridWindowCreated()) return 0;
  CGridOwner* receiver = m_pOwner ? m_pOwner : GetParentOwner();
  if (!receiver) return 0;
  GV_NOTIFY notify;
  notify.hdr.hwndFrom = const_cast<CGridModel*>(this);
  notify.hdr.idFrom = m_nCtrlID;
  notify.hdr.code = nMessage;
  notify.iRow = nRow;
  notify.iColumn = nCol;
  return receiver->OnGridNotify(notify);
}

// Only the header is filled in here; the caller prepares the rest. The record is passed by
// reference, so the receiver's answers come back in the caller's own structure.
LRESULT CGridModel::SendDisplayRequestToParent(GV_DISPINFO* pDisplayInfo) const {
  if (!pDisplayInfo || !IsGridWindowCreated()) return 0;
  CGridOwner* receiver = m_pOwner ? m_pOwner : GetParentOwner();
  if (!receiver) return 0;
  pDisplayInfo->hdr.hwndFrom = const_cast<CGridModel*>(this);
  pDisplayInfo->hdr.idFrom = m_nCtrlID;
  pDisplayInfo->hdr.code = LVN_GETDISPINFOW;
  return receiver->OnGridDispInfo(*pDisplayInfo);
}

LRESULT CGridModel::SendCacheHintToParent(const CCellRange& range) const {
  if (!IsGridWindowCreated()) return 0;
  CGridOwner* receiver = m_pOwner ? m_pOwner : GetParentOwner();
  if (!receiver) return 0;
  GV_RANGEHINT hint;
  hint.hdr.hwndFrom = const_cast<CGridModel*>(this);
  hint.hdr.idFrom = m_nCtrlID;
  hint.hdr.code = LVN_ODCACHEHINT;
  hint.range = range;
  return receiver->OnGridCacheHint(hint);
}
