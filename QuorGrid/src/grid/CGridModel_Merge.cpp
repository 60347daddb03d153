// Merged blocks: the head (top-left) cell holds the range, the others name the head.
#include "QuorGrid/grid/CGridModel.h"

// Grows the range over touched blocks, dissolves those, then writes the new links. Merging
// (0,0)-(1,1) where a block (1,1)-(2,2) exists therefore yields one block (0,0)-(2,2).
void CGridModel::MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol) {
  // Blocks the new one touches are swallowed whole: no two blocks ever overlap.
  CCellRange whole(nStartRow, nStartCol, nEndRow, nEndCol);
  if (whole.IsValid()) {
    whole = CGridMerges::Swallow(whole, GetMergedRanges());
    nStartRow = whole.GetMinRow();
    nStartCol = whole.GetMinCol();
    nEndRow = whole.GetMaxRow();
    nEndCol = whole.GetMaxCol();
  }
  // Opened only after the range has grown, so the scope covers the cells of the swallowed blocks
  // too.
  DoingScope scope(this, nStartRow, nStartCol, nEndRow, nEndCol);
  // Old blocks must go before new links are written, otherwise cells could still name a head that
  // no longer holds their range.
  if (whole.IsValid()) UnMergeCells(whole);
  const CCellID head(nStartRow, nStartCol);
  for (int r = std::max(nStartRow, 0); r <= nEndRow && r < m_nRows; ++r)
    for (int c = std::max(nStartCol, 0); c <= nEndCol && c < m_nCols; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      cell->Show(false);
      if (r == nStartRow && c == nStartCol) {
        cell->SetMergeRange(CCellRange(nStartRow, nStartCol, nEndRow, nEndCol));
      } else {
        cell->SetMergeCellID(head);
        // An empty range keeps a covered cell from passing as a head; its way to the block's range
        // is through the head's ID.
        cell->SetMergeRange(CCellRange());
      }
    }
  InvalidateGrid();
}

void CGridModel::MergeSelectedCells() {
  CCellRange range = GetSelectedCellRange();
  if (range.IsValid() && range.Count() > 1) MergeCells(range);
}

// Undoes every block whose head lies in the range, including the block's cells beyond the range.
// MergeCells relies on this after growing its range over whole blocks.
void CGridModel::UnMergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol) {
  DoingScope scope(this, nStartRow, nStartCol, nEndRow, nEndCol);
  for (int r = std::max(nStartRow, 0); r <= nEndRow && r < m_nRows; ++r)
    for (int c = std::max(nStartCol, 0); c <= nEndCol && c < m_nCols; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      if (!cell->IsMerged()) {
        cell->UnMerge();
        continue;
      }
      // The head goes last: its range drives the walk.
      const CCellRange block = cell->GetMergeRange();
      // For a block (1,1)-(2,2) the order is (2,2), (2,1), (1,2), (1,1).
      for (int br = block.GetMaxRow(); br >= block.GetMinRow(); --br)
        for (int bc = block.GetMaxCol(); bc >= block.GetMinCol(); --bc)
          if (CGridCellBase* part = GetCell(br, bc)) part->UnMerge();
    }
  InvalidateGrid();
}

void CGridModel::UnMergeSelectedCells() { UnMergeCells(GetSelectedCellRange()); }

// Grows the range until no block is cut by its edge. Take range (2,0)-(2,1) with blocks
// (1,1)-(2,2) and (0,0)-(1,0): the first pass reaches (1,0)-(2,2), which now touches the second
// block; the second pass reaches (0,0)-(2,2); the third finds nothing new and ends. An invalid
// range is left alone.
void CGridModel::GetMergeCellBySelect(CCellRange& range) const {
  if (!range.IsValid()) return;
  for (;;) {
    // Growth is collected in a copy so that the loop limits stay fixed during a pass.
    CCellRange grown = range;
    for (int r = std::max(range.GetMinRow(), 0); r <= range.GetMaxRow() && r < m_nRows; ++r)
      for (int c = std::max(range.GetMinCol(), 0); c <= range.GetMaxCol() && c < m_nCols; ++c) {
        const CGridCellBase* cell = GetCell(r, c);
        if (!cell || !cell->IsMergeWithOthers()) continue;
        // A covered cell holds no range itself, so the block has to be read from its head.
        const CGridCellBase* head = GetCell(cell->GetMergeCellID());
        const CCellRange block = head ? head->GetMergeRange() : cell->GetMergeRange();
        if (block.IsValid()) grown.Add(block);
      }
    if (grown == range) return;
    range = grown;
  }
}

// Answers with the cell itself when it is not merged or does not exist, so callers can use the
// result without a special case.
CCellID CGridModel::GetMergeCellID(const CCellID& cell) const {
  const CGridCellBase* p = GetCell(cell);
  if (p && p->IsMergeWithOthers()) return p->GetMergeCellID();
  return cell;
}

// Any cell of a block gives the width of the whole block. Negative column widths count as 0, so
// they cannot shrink the sum: 50, -1 and 30 give 80. An invalid cell gives -1.
int CGridModel::GetMergeCellWidth(const CCellID& cell) const {
  if (!IsValid(cell)) return -1;
  const CGridCellBase* head = GetCell(GetMergeCellID(cell));
  if (!head || !head->IsMerged()) return GetColumnWidth(cell.col, true);
  const CCellRange block = head->GetMergeRange();
  int width = 0;
  for (int c = block.GetMaxCol(); c >= block.GetMinCol(); --c) width += std::max(0, GetColumnWidth(c, true));
  return width;
}

int CGridModel::GetMergeCellHeight(const CCellID& cell) const {
  if (!IsValid(cell)) return -1;
  const CGridCellBase* head = GetCell(GetMergeCellID(cell));
  if (!head || !head->IsMerged()) return GetRowHeight(cell.row, true);
  const CCellRange block = head->GetMergeRange();
  int height = 0;
  for (int r = block.GetMaxRow(); r >= block.GetMinRow(); --r) height += std::max(0, GetRowHeight(r, true));
  return height;
}

// Finds the top-left pixel of one cell from the scroll position, ignoring merges. It returns
// false, with *p untouched, for cells scrolled off above or to the left; cells beyond the right or
// bottom edge still get a position.
bool CGridModel::GetCellOriginNoMerge(int nRow, int nCol, QPoint* p) const {
  if (!IsValid(nRow, nCol) || !p) return false;
  CCellID topLeft;
  // A cell fixed in both directions does not scroll, so the first visible cell is looked up only
  // for the others.
  if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) {
    topLeft = GetTopleftNonFixedCell();
    if (nRow >= m_nFixedRows && nRow < topLeft.row) return false;
    if (nCol >= m_nFixedCols && nCol < topLeft.col) return false;
  }
  int x = 0;
  if (nCol < m_nFixedCols) {
    for (int c = 0; c < nCol; ++c) x += GetColumnWidth(c, true);
  } else {
    // Scrolling cells start after the fixed columns and count from the first visible one. With one
    // fixed column of 30, first visible column 4 and widths of 50, column 6 starts at 30 + 50 + 50
    // = 130.
    for (int c = 0; c < m_nFixedCols; ++c) x += GetColumnWidth(c, true);
    for (int c = topLeft.col; c < nCol; ++c) x += GetColumnWidth(c, true);
  }
  int y = 0;
  if (nRow < m_nFixedRows) {
    for (int r = 0; r < nRow; ++r) y += GetRowHeight(r, true);
  } else {
    for (int r = 0; r < m_nFixedRows; ++r) y += GetRowHeight(r, true);
    for (int r = topLeft.row; r < nRow; ++r) y += GetRowHeight(r, true);
  }
  p->setX(x);
  p->setY(y);
  return true;
}
