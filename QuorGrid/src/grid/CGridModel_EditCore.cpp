// Setting a cell's text through the edit checks.
#include "QuorGrid/grid/CGridModel.h"

bool CGridModel::ValidateEdit(int nRow, int nCol, const std::string& str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  // An empty slot has no rules of its own and accepts any text.
  return !cell || cell->ValidateEdit(str);
}

bool CGridModel::ValidateAndModifyCellContents(int nRow, int nCol, const std::string& strText) {
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  if (!IsCellEditable(nRow, nCol)) return false;
  if (SendMessageToParent(nRow, nCol, LVN_BEGINLABELEDITW) < 0) return false;
  const std::string old = GetItemText(nRow, nCol, 1);
  if (strText == old) return true;
  // The new text is stored before the checks, so the cell and the parent see it in place while
  // deciding; a refusal puts the old text back. Unchanged text returned above without an end-edit
  // message.
  SetItemText(nRow, nCol, strText);
  if (ValidateEdit(nRow, nCol, strText) && SendMessageToParent(nRow, nCol, LVN_ENDLABELEDITW) >= 0) {
    SetModified(true, nRow, nCol);
    Refresh();
    return true;
  }
  SetItemText(nRow, nCol, old);
  return false;
}
