// Inserting and deleting rows and columns; merged blocks keep covering the same cells.
#include <new>
#include <optional>

#include "GridAxis.h"
#include "QuorGrid/grid/CGridModel.h"

// Merged blocks come apart while lines move, and are merged again where their cells went.
void CGridModel::TakeMergesApart(bool bRows, int at, bool bInsert, std::vector<CCellRange>& blocks) {
  // The ranges are read before unmerging, as they come from the cells themselves. On return,
  // blocks holds positions that are valid after the line has moved, so they may be merged again
  // only then.
  blocks = GetMergedRanges();
  for (const CCellRange& block : blocks) UnMergeCells(block);
  CGridMerges::FollowLine(blocks, bRows, at, bInsert);
}

// Skips blocks that the deletion emptied or reduced to a single cell.
void CGridModel::PutMergesBack(const std::vector<CCellRange>& blocks) {
  for (const CCellRange& block : blocks)
    if (block.IsValid() && block.Count() > 1) MergeCells(block);
}

std::vector<CCellRange> CGridModel::GetMergedRanges() const {
  if (m_bVirtualMode) return {};
  // The lambda reports whether a noted head still carries a merge; heads that do not are forgotten
  // by Blocks.
  return m_Merges.Blocks([this](const CCellID& id, CCellRange& block) {
    const CGridCellBase* cell = GetCell(id);
    if (!cell || !cell->IsMerged()) return false;
    block = cell->GetMergeRange();
    return true;
  });
}

// A negative nRow appends. Returns the index of the new row, -1 for an index inside the fixed rows
// or past the end, and 0 when memory runs out.
int CGridModel::InsertRow(const std::string& strHeading, int nRow) {
  if (nRow >= 0 && (nRow < m_nFixedRows || nRow > m_nRows)) return -1;
  const int r = nRow < 0 ? m_nRows : nRow;
  LineOp op;
  op.kind = LineOp::kInsertRow;
  op.index = r;
  op.heading = strHeading;
  // The step is recorded before anything changes, and the suspension lasts until return, so the
  // setters called below run under it.
  const CGridUndoStack::Suspension recording(m_undo, RecordLineOp(std::move(op)));

  std::vector<CCellRange> blocks;
  TakeMergesApart(true, r, true, blocks);

  m_Geometry.ForgetTopLeft();
  ClearSelection();
  ClearVirtualCells();
  // A grid without columns gets one, so the heading has a cell to go into.
  if (m_nCols == 0) SetColumnCount(1);

  try {
    // Inserted with height 0 for now; the real height is known once the heading has been stored
    // and measured.
    m_Geometry.Insert(true, r, 0u);
    if (!m_bVirtualMode) {
      m_Cells.m_rows.insert(m_Cells.m_rows.begin() + r, std::make_unique<GridRow>(m_nCols, nullptr));
      ++m_nRows;
      for (int c = 0; c < m_nCols; ++c) (*m_Cells.m_rows[r])[c] = CreateCell(r, c);
    } else {
      ++m_nRows;
    }
  } catch (const std::bad_alloc&) {
    // Keep the counts and arrays in step with what exists.
    if (m_Geometry.Stored(true) > m_nRows) m_Geometry.Erase(true, r);
    PutMergesBack(blocks);
    return 0;
  }

  // References are shifted once the row exists, and before the heading text goes in.
  AdjustFormulaReferences(true, r, 1);
  SetItemText(r, 0, strHeading);
  const int height =
      strHeading.empty() ? m_Cells.m_fixedRowDef.GetHeight() : GetTextExtent(r, 0, strHeading).height();
  m_Geometry.SetSize(true, r, static_cast<uint32_t>(std::max(0, height)));
  m_Selection.LineInserted(true, r);

  ResetScrollBars();
  SetModified(true, -1, -1);
  // Merged last, when cells, counts and selection have their final positions.
  PutMergesBack(blocks);
  return r;
}

int CGridModel::InsertColumn(const std::string& strHeading, uint32_t nFormat, int nColumn) {
  // An index equal to the count means append, the same as a negative one.
  if (nColumn == m_nCols) nColumn = -1;
  if (nColumn >= 0 && (nColumn < m_nFixedCols || nColumn > m_nCols)) return -1;
  const int c = nColumn < 0 ? m_nCols : nColumn;
  LineOp op;
  op.kind = LineOp::kInsertCol;
  op.index = c;
  op.heading = strHeading;
  op.format = nFormat;
  const CGridUndoStack::Suspension recording(m_undo, RecordLineOp(std::move(op)));

  std::vector<CCellRange> blocks;
  TakeMergesApart(false, c, true, blocks);

  m_Geometry.ForgetTopLeft();
  ClearSelection();
  ClearVirtualCells();
  if (m_nRows == 0) SetRowCount(1);

  try {
    m_Geometry.Insert(false, c, 0u);
    if (!m_bVirtualMode) {
      // Every row gets its empty slot and the count goes up before any cell is created, so the
      // rows have equal length when the new cells are filled in.
      for (int r = 0; r < m_nRows; ++r)
        if (m_Cells.m_rows[r]) m_Cells.m_rows[r]->insert(m_Cells.m_rows[r]->begin() + c, nullptr);
      ++m_nCols;
      for (int r = 0; r < m_nRows; ++r) {
        if (!m_Cells.m_rows[r]) return -1;
        (*m_Cells.m_rows[r])[c] = CreateCell(r, c);
      }
    } else {
      ++m_nCols;
    }
  } catch (const std::bad_alloc&) {
    PutMergesBack(blocks);
    return 0;
  }

  AdjustFormulaReferences(false, c, 1);
  SetItemText(0, c, strHeading);
  // The format is applied before the width is measured from the heading cell below.
  for (int r = 0; r < m_nRows; ++r) SetItemFormat(r, c, nFormat);
  m_Geometry.SetSize(false, c, static_cast<uint32_t>(std::max(0, GetTextExtent(0, c, strHeading).width())));
  m_Selection.LineInserted(false, c);

  ResetScrollBars();
  SetModified(true, -1, -1);
  PutMergesBack(blocks);
  return c;
}

void CGridModel::FollowDeletedLine(bool bRows, int at, bool bRecorded) {
  auto changed = AdjustFormulaReferences(bRows, at, -1);
  for (const auto& [before, text] : changed) {
    CCellID now = before;
    if ((bRows ? now.row : now.col) > at) --(bRows ? now.row : now.col);
    FlashFormula(now.row, now.col);
  }
  // The list is handed over only when this deletion was recorded; otherwise the newest step
  // belongs to some other edit. It is moved, so the loop above has to be finished first.
  if (LineOp* op = m_undo.NewestOp(); bRecorded && op) op->formulas = std::move(changed);
}

bool CGridModel::DeleteRow(int nRow) { return DeleteLine(true, nRow); }

bool CGridModel::DeleteColumn(int nColumn) { return DeleteLine(false, nColumn); }

// Shared by rows and columns. Missing rows are checked for before any cell is destroyed, so that
// refusal leaves the cells as they were.
bool CGridModel::DeleteLine(bool bRows, int n) {
  if (n < 0 || n >= (bRows ? m_nRows : m_nCols)) return false;
  ClearSelection();
  if (!m_bVirtualMode) {
    if (bRows && !m_Cells.m_rows[n]) return false;
    if (!bRows)
      for (int r = 0; r < m_nRows; ++r)
        if (!m_Cells.m_rows[r]) return false;
  }
  // A fixed line changes the heading layout: that step keeps the whole grid.
  int& fixedCount = bRows ? m_nFixedRows : m_nFixedCols;
  const bool fixed = n < fixedCount;
  // Declared outside the if, so that the scope, once opened, lasts until the function returns.
  std::optional<DoingScope> whole;
  if (fixed) whole.emplace(this);
  LineOp op;
  op.kind = bRows ? LineOp::kDeleteRow : LineOp::kDeleteCol;
  op.index = n;
  // A fixed line is left to the scope above and not recorded as a line step too.
  const bool recorded = !fixed && RecordLineOp(std::move(op));
  const CGridUndoStack::Suspension recording(m_undo, recorded);

  std::vector<CCellRange> blocks;
  TakeMergesApart(bRows, n, false, blocks);

  ClearVirtualCells();
  if (!m_bVirtualMode) {
    if (bRows) {
      // Cells are destroyed under the old counts and positions; the containers and counts shrink
      // after that.
      DestroyRowCells(n);
      m_Cells.m_rows.erase(m_Cells.m_rows.begin() + n);
    } else {
      for (int r = 0; r < m_nRows; ++r) {
        DestroyCell(r, n);
        m_Cells.m_rows[r]->erase(m_Cells.m_rows[r]->begin() + n);
      }
    }
  }
  m_Geometry.Erase(bRows, n);
  --(bRows ? m_nRows : m_nCols);
  FollowDeletedLine(bRows, n, recorded);
  // fixedCount is a reference, so this lowers m_nFixedRows or m_nFixedCols itself.
  if (n < fixedCount) --fixedCount;
  m_Selection.LineDeleted(bRows, n);
  m_Geometry.ForgetTopLeft();

  PutMergesBack(blocks);
  ResetScrollBars();
  SetModified(true, -1, -1);
  return true;
}

bool CGridModel::DeleteAllItems() {
  ResetSelectedRange();
  m_Geometry.Clear();
  ClearVirtualCells();
  if (!m_bVirtualMode) {
    // Goes by the stored rows instead of m_nRows, and must run before clear(), which drops the
    // pointers without deleting the cells.
    for (int r = 0; r < static_cast<int>(m_Cells.m_rows.size()); ++r) DestroyRowCells(r);
    m_Cells.m_rows.clear();
  }
  m_Selection.SetFocus(CCellID(-1, -1));
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  ResetScrollBars();
  SetModified(true, -1, -1);
  return true;
}

bool CGridModel::DeleteNonFixedRows() {
  ResetSelectedRange();
  // From the bottom up, so that a deletion does not shift the rows still to be deleted.
  for (int r = m_nRows - 1; r >= m_nFixedRows; --r) DeleteRow(r);
  return true;
}

void CGridModel::ClearCells(const CCellRange& range) {
  DoingScope scope(this, range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r)
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
      // Cells in hidden rows or columns keep their text.
      if (!IsValid(r, c) || GetRowHeight(r) <= 0 || GetColumnWidth(c) <= 0) continue;
      // Clearing goes through the edit checks, so a cell that is read-only or whose change is
      // refused keeps its text while the loop carries on.
      ValidateAndModifyCellContents(r, c, std::string());
    }
  Refresh();
}
