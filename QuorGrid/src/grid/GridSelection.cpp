// The selection, the focus cell and the hot zones of the mouse.
#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"

namespace {
// Whether a cell lies inside a range (the range may be invalid: then never).
bool Inside(const CCellRange& r, int row, int col) { return r.IsValid() && r.InRange(row, col); }
}  // namespace

bool CGridModel::IsCellSelected(int nRow, int nCol) const {
  if (!m_Selection.IsEnabled()) return false;
  if (m_bVirtualMode) return IsCellInSelectionMap(nRow, nCol);
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && (cell->GetState() & GVS_SELECTED);
}

CCellRange CGridModel::GetSelectedCellRange() const { return m_Selection.Bounds(m_nRows, m_nCols); }

void CGridModel::GetSelectCells(std::vector<CCellID>& cells) const { cells = m_Selection.Cells(); }

void CGridModel::GetSelectRows(std::vector<int>& rows) const { rows = m_Selection.Rows(); }

void CGridModel::GetSelectCols(std::vector<int>& cols) const { cols = m_Selection.ColsPerCell(); }

void CGridModel::SetSelectRows(const std::vector<int>& rows) {
  SetSelectedRange(-1, -1, -1, -1, false, true);
  for (int r : rows) {
    if (r < 0 || r >= m_nRows) continue;
    for (int c = 0; c < m_nCols; ++c) SetItemState(r, c, GetItemState(r, c) | GVS_SELECTED);
  }
  InvalidateGrid();
}

void CGridModel::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, bool bForceRepaint,
                                  bool bSelectCells) {
  if (!m_Selection.IsEnabled()) return;
  // Only cells in view are repainted; with the force argument the window paints them
  // at its next paint all the same, so both forms invalidate.
  (void)bForceRepaint;
  const CCellRange visible = GetVisibleNonFixedCellRange();
  auto repaint = [&](int r, int c) {
    if (Inside(visible, r, c)) InvalidateCellRect(r, c);
  };
  auto setSelected = [&](int r, int c, bool sel) {
    if (m_bVirtualMode) {
      m_Selection.Mark(r, c, sel);
      return;
    }
    const uint32_t state = GetItemState(r, c);
    SetItemState(r, c, sel ? (state | GVS_SELECTED) : (state & ~GVS_SELECTED));
  };

  if (nMinRow >= 0) nMinRow = std::max(nMinRow, m_nFixedRows);
  if (nMaxRow >= 0) nMaxRow = std::max(nMaxRow, m_nFixedRows);
  if (nMinCol >= 0) nMinCol = std::max(nMinCol, m_nFixedCols);
  if (nMaxCol >= 0) nMaxCol = std::max(nMaxCol, m_nFixedCols);
  CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  GetMergeCellBySelect(range);
  const bool anyNegative =
      range.GetMinRow() < 0 || range.GetMinCol() < 0 || range.GetMaxRow() < 0 || range.GetMaxCol() < 0;

  if (bSelectCells) {
    for (const CCellID& id : m_Selection.Cells()) {
      if (!IsValid(id)) {
        m_Selection.Mark(id.row, id.col, false);
        continue;
      }
      setSelected(id.row, id.col, false);
      if (!Inside(range, id.row, id.col)) repaint(id.row, id.col);
    }
    if (!m_Selection.IsSingleRow(m_bListMode) && !anyNegative) {
      for (const CCellID& id : m_Selection.PreviousCells()) {
        if (!IsValid(id)) continue;
        setSelected(id.row, id.col, true);
        repaint(id.row, id.col);
      }
    }
  }

  if (!anyNegative && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols && range.IsValid()) {
    // Every cell of the range, however many: a select-all of a large table covers it
    // whole, so copying or deleting it acts on all of it.
    CCellID lastSelected(-1, -1);
    for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
      for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
        const bool selected = m_bVirtualMode ? IsCellInSelectionMap(r, c) : IsCellSelected(r, c);
        if (selected == bSelectCells) continue;
        setSelected(r, c, bSelectCells);
        repaint(r, c);
        if (bSelectCells) lastSelected = CCellID(r, c);
      }
    }
    // The focus follows the last cell that became selected.
    if (lastSelected.IsValid()) SetFocusCell(lastSelected);
  }
}

void CGridModel::ResetSelectedRange() {
  ClearSelection();
  SetFocusCell(-1, -1);
}

void CGridModel::ClearSelection() {
  m_Selection.ClearPrevious();
  // Deselects also while selection is switched off: structure changes rely on it.
  for (const CCellID& id : m_Selection.Cells()) {
    if (!m_bVirtualMode && IsValid(id)) {
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GVS_SELECTED);
      InvalidateCellRect(id);
    }
  }
  m_Selection.Clear();
}

void CGridModel::SelectAllCells() {
  if (!m_Selection.IsEnabled()) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, false, true);
}

void CGridModel::SelectCells(CCellID cell, bool bForceRedraw, bool bSelectCells) {
  if (!m_Selection.IsEnabled() || !IsValid(cell) || IsCellFixed(cell.row, cell.col)) return;
  CCellRange extent(cell.row, cell.col, cell.row, cell.col);
  if (const CGridCellBase* obj = GetCell(cell); obj && obj->IsMerged()) extent = obj->GetMergeRange();
  const CCellID& a = m_Selection.Anchor();
  const CCellRange range(std::min(a.row, extent.GetMinRow()), std::min(a.col, extent.GetMinCol()),
                         std::max(a.row, extent.GetMaxRow()), std::max(a.col, extent.GetMaxCol()));
  SetSelectedRange(range, bForceRedraw, bSelectCells);
}

void CGridModel::SelectRows(CCellID cell, bool bForceRedraw, bool bSelectCells) {
  if (!m_Selection.IsEnabled() || cell.row < m_nFixedRows || !IsValid(cell)) return;
  if (GetSingleRowSelection())
    SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, bForceRedraw, bSelectCells);
  else
    SetSelectedRange(std::min(m_Selection.Anchor().row, cell.row), m_nFixedCols,
                     std::max(m_Selection.Anchor().row, cell.row), m_nCols - 1, bForceRedraw, bSelectCells);
}

void CGridModel::SelectColumns(CCellID cell, bool bForceRedraw, bool bSelectCells) {
  if (!m_Selection.IsEnabled() || cell.col < m_nFixedCols || !IsValid(cell)) return;
  if (m_Selection.IsSingleColumn())
    SetSelectedRange(m_nFixedRows, cell.col, m_nRows - 1, cell.col, bForceRedraw, bSelectCells);
  else
    SetSelectedRange(m_nFixedRows, std::min(m_Selection.Anchor().col, cell.col), m_nRows - 1,
                     std::max(m_Selection.Anchor().col, cell.col), bForceRedraw, bSelectCells);
}

void CGridModel::OnSelecting(const CCellID& cell) {
  if (!m_Selection.IsEnabled()) return;
  switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell, false, true); break;
    case MOUSE_SELECT_ROW: SelectRows(cell, false, true); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell, false, true); break;
    default: break;
  }
}

void CGridModel::EnableSelection(bool bEnable) {
  ResetSelectedRange();
  m_Selection.SetEnabled(bEnable);
  ResetSelectedRange();
}

void CGridModel::RedrawFocusHeadings(const CCellID& cell, bool bRowChanged, bool bColChanged) {
  if (!m_Painting.TrackFocusCell()) return;
  if (bColChanged)
    for (int r = 0; r < m_nFixedRows; ++r) RedrawCell(r, cell.col);
  if (bRowChanged)
    for (int c = 0; c < m_nFixedCols; ++c) RedrawCell(cell.row, c);
}

CCellID CGridModel::SetFocusCell(int nRow, int nCol) {
  const CCellID prev = m_Selection.Focus();
  CCellID focus(-1, -1);
  if (!(nRow == -1 && nCol == -1)) {
    if (!IsValid(nRow, nCol)) return prev;
    if (CCellID(nRow, nCol) == prev) return prev;
    focus = CCellID(std::max(nRow, m_nFixedRows), std::max(nCol, m_nFixedCols));
    if (!IsValid(focus)) return prev;
    if (const CGridCellBase* cell = GetCell(focus)) {
      if (cell->IsMerged()) {
        const CCellID head = cell->GetMergeRange().GetTopLeft();
        if (head.row >= 0 && head.col >= 0) focus = head;
      } else if (cell->IsMergeWithOthers()) {
        const CCellID head = cell->GetMergeCellID();
        if (head.row >= 0 && head.col >= 0) focus = head;
      }
    }
    if (focus == prev) return prev;
  }
  m_Selection.SetFocus(focus);
  if (IsValid(prev)) {
    if (!m_bVirtualMode) SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~GVS_FOCUSED);
    RedrawCell(prev);
    RedrawFocusHeadings(prev, prev.row != focus.row, prev.col != focus.col);
  }
  if (IsValid(focus)) {
    if (!m_bVirtualMode) SetItemState(focus.row, focus.col, GetItemState(focus.row, focus.col) | GVS_FOCUSED);
    RedrawCell(focus);
    RedrawFocusHeadings(focus, prev.row != focus.row, prev.col != focus.col);
  }
  return prev;
}

QPoint CGridModel::GetPointClicked(int nRow, int nCol, const QPoint& point) const {
  QPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return QPoint(0, 0);
  return point - origin;
}

bool CGridModel::MouseOverColumnResizeArea(const QPoint& point) const {
  if (point.y() >= GetFixedRowHeight()) return false;
  const CCellID cell = GetCellFromPt(point, true);
  QPoint origin;
  if (!GetCellOrigin(cell, &origin)) return false;
  const int endX = origin.x() + GetMergeCellWidth(cell);
  return (point.x() - origin.x() < m_nResizeCaptureRange && cell.col != 0) ||
         endX - point.x() < m_nResizeCaptureRange;
}

bool CGridModel::MouseOverRowResizeArea(const QPoint& point) const {
  if (point.x() >= GetFixedColumnWidth()) return false;
  const CCellID cell = GetCellFromPt(point, true);
  QPoint origin;
  if (!GetCellOrigin(cell, &origin)) return false;
  const int endY = origin.y() + GetMergeCellHeight(cell);
  return (point.y() - origin.y() < m_nResizeCaptureRange && cell.row != 0) ||
         endY - point.y() < m_nResizeCaptureRange;
}

bool CGridModel::MouseOverCopyArea(const QPoint& point) const {
  const CCellID cell = GetCellFromPt(point, true);
  if (!IsValid(cell) || !IsCellSelected(cell)) return false;
  QPoint origin;
  if (!GetCellOrigin(cell, &origin)) return false;
  const int band = m_nResizeCaptureRange + 3;
  return origin.y() + GetMergeCellHeight(cell) - point.y() < band &&
         origin.x() + GetMergeCellWidth(cell) - point.x() < band;
}

bool CGridModel::MouseOverDragArea(const QPoint& point) const {
  if (point.x() <= GetFixedColumnWidth() || point.y() <= GetFixedRowHeight()) return false;
  const CCellID cell = GetCellFromPt(point, true);
  if (!IsValid(cell) || !IsCellSelected(cell)) return false;
  if (!m_bFillHandle) return true;
  QPoint origin;
  if (!GetCellOrigin(cell, &origin)) return false;
  const int band = m_nResizeCaptureRange + 2;
  const int dx = point.x() - origin.x(), dy = point.y() - origin.y();
  const int w = GetMergeCellWidth(cell), h = GetMergeCellHeight(cell);
  return (dy < band && cell.row != 0) || (h - dy < band) || (dx < band && cell.col != 0) || (w - dx < band);
}

void CGridModel::ResetMouseState() {
  m_bLMouseButtonDown = false;
  m_bRMouseButtonDown = false;
  m_nMouseMode = MOUSE_NOTHING;
  m_nDragSubMode = -1;
}

void CGridModel::AbortMouseSelect() {
  m_nMouseMode = MOUSE_PREPARE_DRAG;
  const CCellID focus = m_Selection.Focus();
  SetSelectedRange(focus.row, focus.col, focus.row, focus.col, true, false);
}

void CGridModel::OnFixedRowClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (m_bSortOnClick) {
    const bool ascending = cell.col == m_nSortColumn ? !m_bAscending : true;
    OnHeaderSort(cell.col, ascending);
    InvalidateGrid();
  }
  if (GetFixedColumnSelection()) {
    m_nMouseMode = cell.col >= m_nFixedCols ? MOUSE_SELECT_COL : MOUSE_SELECT_ALL;
    OnSelecting(cell);
  }
}

void CGridModel::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell) || !GetFixedRowSelection()) return;
  m_nMouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}

void CGridModel::OnEditSelectAll() {
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
  SelectAllCells();
  SendMessageToParent(m_Selection.Focus().row, m_Selection.Focus().col, LVN_ITEMCHANGED);
}
