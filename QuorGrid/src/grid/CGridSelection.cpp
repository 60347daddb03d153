/*
 * Keeps the marked cells in a map with one entry per cell and derives row, column and bounding
 * lists from it on request. It also holds the previous selection and moves the focus cell when
 * lines are inserted or deleted.
 */
#include "QuorGrid/grid/CGridSelection.h"

#include <algorithm>

void CGridSelection::Mark(int nRow, int nCol, bool bSelected) {
  const uint64_t key = Key(nRow, nCol);
  if (bSelected)
    m_cells.emplace(key, CCellID(nRow, nCol));
  else
    m_cells.erase(key);
}

std::vector<CCellID> CGridSelection::Cells() const {
  std::vector<CCellID> cells;
  cells.reserve(m_cells.size());
  for (const auto& [key, id] : m_cells) cells.push_back(id);
  return cells;
}

std::vector<int> CGridSelection::Rows() const {
  std::vector<int> rows;
  rows.reserve(m_cells.size());
  for (const auto& [key, id] : m_cells) rows.push_back(id.row);
  std::sort(rows.begin(), rows.end());
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<int> CGridSelection::Cols() const {
  std::vector<int> cols = ColsPerCell();
  cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
  return cols;
}

// Keeps one entry per marked cell: (0,2), (1,2) and (1,0) give 0, 2, 2, which Cols reduces to 0,
// 2. Cols relies on the sorted order.
std::vector<int> CGridSelection::ColsPerCell() const {
  std::vector<int> cols;
  cols.reserve(m_cells.size());
  for (const auto& [key, id] : m_cells) cols.push_back(id.col);
  std::sort(cols.begin(), cols.end());
  return cols;
}

CCellRange CGridSelection::Bounds(int nRows, int nCols) const {
  // Starts inside out so that the first cell sets all four edges. An empty selection returns this
  // start value, with -1 as both maximums.
  CCellRange range(nRows, nCols, -1, -1);
  for (const auto& [key, id] : m_cells) {
    range.SetMinRow(std::min(range.GetMinRow(), id.row));
    range.SetMinCol(std::min(range.GetMinCol(), id.col));
    range.SetMaxRow(std::max(range.GetMaxRow(), id.row));
    range.SetMaxCol(std::max(range.GetMaxCol(), id.col));
  }
  return range;
}

std::vector<CCellID> CGridSelection::PreviousCells() const {
  std::vector<CCellID> cells;
  cells.reserve(m_previous.size());
  for (const auto& [key, id] : m_previous) cells.push_back(id);
  return cells;
}

void CGridSelection::LineInserted(bool bRows, int at) {
  int& n = bRows ? m_focus.row : m_focus.col;
  if (n != -1 && n > at) ++n;
}

void CGridSelection::LineDeleted(bool bRows, int at) {
  int& n = bRows ? m_focus.row : m_focus.col;
  if (n == at)
    m_focus = CCellID(-1, -1);
  else if (n > at)
    --n;
}
