// Undo and redo: every recorded step is a snapshot of the cells it is about to change,
// read with the table binding and bound back on undo.
#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"

// Four negative bounds mean the whole grid, and a single cell goes through the overload that
// widens to its merged block. The result is pushed even when it is 0, so that nested GridDoing and
// GridNoDoing calls stay paired.
void CGridModel::GridDoing(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) {
  int started = 0;
  if (nMinRow < 0 && nMinCol < 0 && nMaxRow < 0 && nMaxCol < 0)
    started = StartDoing();
  else if (nMinRow == nMaxRow && nMinCol == nMaxCol)
    started = StartDoing(nMinRow, nMinCol);
  else
    started = StartDoing(nMinRow, nMinCol, nMaxRow, nMaxCol);
  m_undo.OpenScope(started);
}

// CloseScope hands back the value that the matching GridDoing pushed, and EndDoing receives it.
// Without a scope to close nothing happens.
void CGridModel::GridNoDoing() {
  int started = 0;
  if (m_undo.CloseScope(started)) EndDoing(started);
}

// A merged cell stands for its whole block, so a change to it can be undone for the block at once.
// Returns 0 when there is no such cell.
int CGridModel::StartDoing(int nRow, int nCol) {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (!IsValid(nRow, nCol) || !cell) return 0;
  const CCellRange block = cell->GetMergeRange();
  if (cell->IsMerged() && block.IsValid()) return StartDoing(block);
  return StartDoing(CCellRange(nRow, nCol, nRow, nCol));
}

int CGridModel::StartDoing(int nRow1, int nCol1, int nRow2, int nCol2) {
  return StartDoing(CCellRange(std::min(nRow1, nRow2), std::min(nCol1, nCol2), std::max(nRow1, nRow2),
                               std::max(nCol1, nCol2)));
}

// Searches the cells row by row, passing over rows that are not allocated. The match is recorded
// as a single cell, without widening to a merged block.
int CGridModel::StartDoing(CGridCellBase* pCell) {
  if (!pCell) return 0;
  // The cell knows no position of its own here: find it.
  for (int r = 0; r < m_nRows && r < static_cast<int>(m_Cells.m_rows.size()); ++r) {
    if (!m_Cells.m_rows[r]) continue;
    const GridRow& row = *m_Cells.m_rows[r];
    for (int c = 0; c < static_cast<int>(row.size()); ++c)
      if (row[c] == pCell) return StartDoing(CCellRange(r, c, r, c));
  }
  return 0;
}

// The other overloads end up here. The snapshot is read from the view as it is now, so the call
// must come before the change it protects. The grid size is stored too, because Undo has to bring
// back the row and column counts. A result of 0 means nothing was recorded.
int CGridModel::StartDoing(const CCellRange& range) {
  if (!m_undo.BeginStep()) return 0;
  CTablePartParam snap;
  UpdateDataFromView(range, snap);
  snap.m_nOriginRow = range.GetMinRow();
  snap.m_nOriginCol = range.GetMinCol();
  snap.m_nGridRows = m_nRows;
  snap.m_nGridCols = m_nCols;
  m_undo.Record(std::move(snap), LineOp());
  return 1;
}

int CGridModel::StartDoing() {
  if (!m_undo.IsRecording()) return 0;
  const int r0 = GetHeaderRowOffset(), c0 = GetHeaderColOffset();
  const int started = StartDoing(CCellRange(r0, c0, m_nRows - 1, m_nCols - 1));
  // Only after a successful start is Current() the snapshot just recorded; otherwise the marks
  // would land on some other step. The origin goes back to 0 because a whole-grid step is restored
  // as a full table and not through RestoreRect.
  if (started) {
    CTablePartParam& snap = m_undo.Current();
    snap.m_nOriginRow = 0;
    snap.m_nOriginCol = 0;
    snap.m_bWholeGrid = 1;
  }
  return started;
}

void CGridModel::EndDoing(int bStarted) { m_undo.EndStep(bStarted != 0); }

int CGridModel::EnableUndo() const { return m_undo.CanUndo() ? 1 : 0; }

int CGridModel::EnableRedo() const { return m_undo.CanRedo() ? 1 : 0; }

namespace {

// The far corner follows from the snapshot's own size: origin (2,3) with 4 rows and 2 columns
// gives rows 2 to 5 and columns 3 to 4.
CCellRange RestoreRect(const CTablePartParam& s) {
  return CCellRange(s.m_nOriginRow, s.m_nOriginCol, s.m_nOriginRow + s.m_nRow - 1, s.m_nOriginCol + s.m_nCol - 1);
}

}  // namespace

// For a deletion this must run while the line still exists, since its cells and size are read from
// the live grid. An insertion needs only the op and the grid size.
bool CGridModel::RecordLineOp(LineOp op) {
  if (!m_undo.IsRecording()) return false;
  CTablePartParam line;
  if (op.kind == LineOp::kDeleteRow || op.kind == LineOp::kDeleteCol) {
    const bool row = op.kind == LineOp::kDeleteRow;
    const CCellRange rect = row ? CCellRange(op.index, 0, op.index, m_nCols - 1)
                                : CCellRange(0, op.index, m_nRows - 1, op.index);
    if (rect.IsValid()) UpdateDataFromView(rect, line);
    line.m_nOriginRow = rect.GetMinRow();
    line.m_nOriginCol = rect.GetMinCol();
    op.size = m_Geometry.Size(row, op.index);
    // The blocks of the whole grid are kept, as removing a line can also change blocks that merely
    // cross it.
    op.blocks = GetMergedRanges();
  }
  line.m_nGridRows = m_nRows;
  line.m_nGridCols = m_nCols;
  m_undo.Record(std::move(line), std::move(op));
  return true;
}

void CGridModel::ApplyLineOp(const LineOp& op, const CTablePartParam& line, bool bForward) {
  if (op.kind == LineOp::kSortRows) {
    if (bForward) {
      PlaceRowsInOrder(op.index, op.order);
    } else {
      // Builds the inverse permutation: order {2,0,1} gives back {1,2,0}, and applying the two in
      // turn leaves the rows where they started.
      std::vector<int> back(op.order.size());
      for (std::size_t i = 0; i < op.order.size(); ++i) back[static_cast<std::size_t>(op.order[i])] = static_cast<int>(i);
      PlaceRowsInOrder(op.index, back);
      // The texts as written before the sort (a rectangle that stayed put may read
      // differently after following the rows back).
      for (const auto& [at, text] : op.formulas)
        if (CGridCellBase* cell = GetCell(at); cell && cell->HasFormula()) cell->GetFormulaPtr()->m_sFormula = text;
      // A second loop, so that no formula is flashed while another still carries its text from
      // after the sort.
      for (const auto& [at, text] : op.formulas) FlashFormula(at.row, at.col);
    }
    Refresh();
    return;
  }
  const bool insert = op.kind == LineOp::kInsertRow || op.kind == LineOp::kInsertCol;
  const bool row = op.kind == LineOp::kInsertRow || op.kind == LineOp::kDeleteRow;
  // Redoing an insertion and undoing a deletion both add a line; the other two cases remove one. A
  // line added for an undone deletion gets no heading here, because its cells are bound from the
  // snapshot below.
  if (insert == bForward) {
    if (row)
      InsertRow(insert ? op.heading : std::string(), op.index);
    else
      InsertColumn(insert ? op.heading : std::string(), insert ? op.format : 0, op.index);
  } else {
    if (row)
      DeleteRow(op.index);
    else
      DeleteColumn(op.index);
  }
  if (insert || bForward) return;
  // A deletion taken back: the line's cells, its size and the blocks as they were.
  const CCellRange rect = row ? CCellRange(op.index, 0, op.index, m_nCols - 1)
                              : CCellRange(0, op.index, m_nRows - 1, op.index);
  // Blocks are taken apart before the line is bound, and again afterwards in case binding merged
  // cells, so that op.blocks ends up as the only set of merges.
  for (const CCellRange& block : GetMergedRanges()) UnMergeCells(block);
  if (rect.IsValid()) UpdateViewFromData(rect, static_cast<const CTableParam&>(line), 1);
  m_Geometry.SetSize(row, op.index, static_cast<uint32_t>(op.size));
  for (const CCellRange& block : GetMergedRanges()) UnMergeCells(block);
  for (const CCellRange& block : op.blocks) MergeCells(block);
  // Formulas that pointed into the line read as they did.
  for (const auto& [at, text] : op.formulas)
    if (CGridCellBase* cell = GetCell(at); cell && cell->HasFormula()) cell->GetFormulaPtr()->m_sFormula = text;
  for (const auto& [at, text] : op.formulas) FlashFormula(at.row, at.col);
  ResetScrollBars();
}

void CGridModel::Undo() {
  if (!m_undo.IsRecording() || !EnableUndo()) return;
  const CCellRange selected = GetSelectedCellRange();
  // The restore below runs through the ordinary editing methods, which would otherwise record
  // steps of their own.
  m_undo.SetSuspended(true);
  const CTablePartParam& s = m_undo.Current();  // restoring records nothing, so it stays put
  const LineOp op = m_undo.CurrentOp();
  CTablePartParam current;
  if (op.kind != LineOp::kCells) {
    // The undo entry keeps the deleted line for a later undo; redo needs only the op.
    ApplyLineOp(op, s, false);
  } else if (s.m_bWholeGrid) {
    UpdateDataFromView(CCellRange(GetHeaderRowOffset(), GetHeaderColOffset(), m_nRows - 1, m_nCols - 1), current);
    current.m_nOriginRow = 0;
    current.m_nOriginCol = 0;
    current.m_bWholeGrid = 1;
    current.m_nGridRows = m_nRows;
    current.m_nGridCols = m_nCols;
    UpdateViewFromData(static_cast<const CTableParam&>(s));
  } else {
    const CCellRange rect = RestoreRect(s);
    // The present state is read before the restore overwrites it; StepBack then keeps it as the
    // redo entry.
    UpdateDataFromView(rect, current);
    current.m_nOriginRow = s.m_nOriginRow;
    current.m_nOriginCol = s.m_nOriginCol;
    current.m_nGridRows = m_nRows;
    current.m_nGridCols = m_nCols;
    const int rowsBefore = m_nRows, colsBefore = m_nCols;
    UpdateViewFromData(rect, static_cast<const CTableParam&>(s), 1);
    // A step recorded at 10 rows that grew the grid to 12 is cut back to 10 here.
    if (s.m_nGridRows != rowsBefore) SetRowCount(s.m_nGridRows);
    if (s.m_nGridCols != colsBefore) SetColumnCount(s.m_nGridCols);
  }
  // s refers into the undo store, so the store may only move on once s is no longer needed. op is
  // a copy for the same reason.
  m_undo.StepBack(std::move(current), op);
  m_undo.SetSuspended(false);
  SendMessageToParent(-1, -1, LVN_ENDLABELEDITW);
  // The cells the user had selected stay selected (rebinding cleared them).
  SetSelectedRange(selected, false, true);
}

void CGridModel::Redo() {
  if (!EnableRedo()) return;
  m_undo.SetSuspended(true);
  CTablePartParam s;
  LineOp op;
  // Unlike Undo, the store moves first, since StepForward is what fills s and op.
  m_undo.StepForward(s, op);
  if (op.kind != LineOp::kCells) {
    ApplyLineOp(op, s, true);
  } else if (s.m_bWholeGrid) {
    UpdateViewFromData(static_cast<const CTableParam&>(s));
  } else {
    UpdateViewFromData(RestoreRect(s), static_cast<const CTableParam&>(s), 1);
    if (m_nRows != s.m_nGridRows) SetRowCount(s.m_nGridRows);
    if (m_nCols != s.m_nGridCols) SetColumnCount(s.m_nGridCols);
  }
  m_undo.SetSuspended(false);
  SendMessageToParent(-1, -1, LVN_ENDLABELEDITW);
}

// Drops the recorded steps, lifts any suspension and marks the grid as unmodified.
void CGridModel::ResetDo() {
  m_undo.Clear();
  m_undo.SetSuspended(false);
  m_bModified = false;
}

void CGridModel::SetUndoMemoryLimit(size_t nBytes) { m_undo.SetMemoryLimit(nBytes); }
