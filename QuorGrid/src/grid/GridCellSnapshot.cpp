/*
 * Copies a rectangle of grid cells into clones that the snapshot owns, and later writes them into
 * a grid at another place. Take fills the snapshot, CutTo may shrink it, and Apply puts it into a
 * grid. Apply clones each kept cell again, so one snapshot can be written many times and never
 * shares a cell with a grid. Cells sit in one row-major array in which a null slot means "leave
 * the target alone", and merged blocks are held relative to the top-left.
 */
#include "grid/GridCellSnapshot.h"

#include "QuorGrid/grid/CGridModel.h"

std::unique_ptr<CGridCellBase> CGridCellSnapshot::Clone(const CGridCellBase* cell) {
  if (!cell) return nullptr;
  // The object is made through the runtime class so that the clone has the same derived type. If
  // it turns out not to be a grid cell, the cast gives null and the raw object has to be deleted
  // here.
  auto* obj = cell->GetRuntimeClass() ? cell->GetRuntimeClass()->CreateObject() : nullptr;
  std::unique_ptr<CGridCellBase> copy(dynamic_cast<CGridCellBase*>(obj));
  if (!copy) {
    delete obj;
    return nullptr;
  }
  *copy = *cell;
  // operator= carries the plain text; a rich cell keeps its stored form.
  copy->SetText(cell->GetText());
  copy->SetType(cell->GetType());
  if (cell->HasPreImage()) copy->SetPreImage(cell->GetPreImage());
  if (cell->HasFormula()) copy->SetFormula(cell->GetFormula(), 1);
  copy->SetMergeRange(CCellRange());
  copy->SetMergeCellID(CCellID(-1, -1));
  copy->Show(true);
  copy->SetState(cell->GetState() & ~(GVS_SELECTED | GVS_FOCUSED | GVS_DROPHILITED));
  // The clone starts with no cached picture and marked as changed, so it does not rely on image
  // data prepared for the source cell.
  copy->m_bImageChanged = true;
  copy->m_bPictureCached = false;
  return copy;
}

void CGridCellSnapshot::Clear() {
  m_nRows = m_nCols = 0;
  m_Cells.clear();
  m_Merges.clear();
  m_strText.clear();
  m_strMark.clear();
}

// The old content is dropped before the range is checked, so a bad range leaves an empty snapshot,
// which Apply ignores.
void CGridCellSnapshot::Take(const CGridModel& grid, const CCellRange& range, bool bOnlySelected) {
  Clear();
  if (!range.IsValid() || !grid.IsValid(range.GetBotRight())) return;
  m_nRows = range.GetRowSpan();
  m_nCols = range.GetColSpan();
  m_Cells.resize(static_cast<size_t>(m_nRows) * m_nCols);
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      const int row = range.GetMinRow() + r, col = range.GetMinCol() + c;
      if (bOnlySelected && !grid.IsCellInSelectionMap(row, col)) continue;
      m_Cells[static_cast<size_t>(r) * m_nCols + c] = Clone(grid.GetCell(row, col));
    }
  }
  for (const CCellRange& block : grid.GetMergedRanges()) {
    const CCellRange in = block.Intersect(range);
    if (in != block) continue;  // only blocks wholly inside travel
    m_Merges.emplace_back(block.GetMinRow() - range.GetMinRow(), block.GetMinCol() - range.GetMinCol(),
                          block.GetMaxRow() - range.GetMinRow(), block.GetMaxCol() - range.GetMinCol());
  }
}

void CGridCellSnapshot::CutTo(int nRows, int nCols) {
  nRows = std::max(0, std::min(nRows, m_nRows));
  nCols = std::max(0, std::min(nCols, m_nCols));
  if (nRows == m_nRows && nCols == m_nCols) return;
  // Row-major positions depend on the column count, so the cells move to a new array while m_nCols
  // still holds the old one. Cutting 4 columns to 2 moves cell (1, 1) from index 5 to index 3.
  std::vector<std::unique_ptr<CGridCellBase>> cells(static_cast<size_t>(nRows) * nCols);
  for (int r = 0; r < nRows; ++r)
    for (int c = 0; c < nCols; ++c)
      cells[static_cast<size_t>(r) * nCols + c] = std::move(m_Cells[static_cast<size_t>(r) * m_nCols + c]);
  m_Cells = std::move(cells);
  m_nRows = nRows;
  m_nCols = nCols;
  std::vector<CCellRange> merges;
  for (const CCellRange& m : m_Merges)
    if (m.GetMaxRow() < nRows && m.GetMaxCol() < nCols) merges.push_back(m);
  m_Merges = std::move(merges);
}

void CGridCellSnapshot::Apply(CGridModel& grid, CCellID topLeft, bool bForce) const {
  if (Empty() || !grid.IsValid(topLeft) || grid.GetVirtualMode()) return;
  const int maxRow = std::min(grid.GetRowCount() - 1, topLeft.row + m_nRows - 1);
  const int maxCol = std::min(grid.GetColumnCount() - 1, topLeft.col + m_nCols - 1);
  const CCellRange area(topLeft.row, topLeft.col, maxRow, maxCol);
  // Blocks are released only when every cell they cover may be written.
  for (const CCellRange& block : grid.GetMergedRanges()) {
    if (!block.Intersect(area).IsValid()) continue;
    bool writable = bForce;
    if (!writable) {
      writable = true;
      for (int r = block.GetMinRow(); r <= block.GetMaxRow() && writable; ++r)
        for (int c = block.GetMinCol(); c <= block.GetMaxCol() && writable; ++c)
          writable = area.InRange(r, c) && grid.IsCellEditable(r, c);
    }
    if (writable) grid.UnMergeCells(block);
  }
  for (int r = topLeft.row; r <= maxRow; ++r) {
    for (int c = topLeft.col; c <= maxCol; ++c) {
      const CGridCellBase* kept = m_Cells[static_cast<size_t>(r - topLeft.row) * m_nCols + (c - topLeft.col)].get();
      if (!kept) continue;
      if (!bForce && !grid.IsCellEditable(r, c)) continue;
      CGridCellBase* old = grid.GetCell(r, c);
      if (old && (old->IsMergeWithOthers() || old->IsMerged())) continue;  // a block that stays
      std::unique_ptr<CGridCellBase> fresh = Clone(kept);
      if (!fresh) continue;
      fresh->SetGrid(&grid);
      // Selection, focus and fixed flags belong to the place in the grid, not to the copied
      // content. They are taken from the old cell, and the clone's own fixed flags are dropped.
      const uint32_t keepBits = old ? (old->GetState() & (GVS_SELECTED | GVS_FOCUSED | GVS_FIXED |
                                                           GVS_FIXEDROW | GVS_FIXEDCOL))
                                    : 0;
      fresh->SetState((fresh->GetState() & ~(GVS_FIXED | GVS_FIXEDROW | GVS_FIXEDCOL)) | keepBits);
      // The grid takes over the new cell, and the replaced one is deleted only after it has left
      // its slot.
      grid.SetCell(r, c, fresh.release());
      delete old;
    }
  }
  for (const CCellRange& m : m_Merges) {
    const CCellRange at(m.GetMinRow() + topLeft.row, m.GetMinCol() + topLeft.col, m.GetMaxRow() + topLeft.row,
                        m.GetMaxCol() + topLeft.col);
    // A block that would cross the edge of the written area is left out whole rather than merged
    // in part.
    if (at.GetMaxRow() > maxRow || at.GetMaxCol() > maxCol) continue;
    grid.MergeCells(at);
  }
}
