#pragma once
// The selection of a grid: which cells are selected, the selection a Ctrl-click adds
// to, the focus cell, the cell a drag or Shift-move selects from, and what a click may
// select. It holds only positions and switches; the grid marks the cells, repaints them
// and keeps the part in step.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellRange.h"

class CGridModel;

class QUORGRID_EXPORT CGridSelection {
 public:
  // 64 bits, so no two cells of any grid share one.
  static uint64_t Key(int nRow, int nCol) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(nRow)) << 32) | static_cast<uint32_t>(nCol);
  }

  bool Contains(int nRow, int nCol) const { return m_cells.count(Key(nRow, nCol)) != 0; }
  int Count() const { return static_cast<int>(m_cells.size()); }
  bool IsEmpty() const { return m_cells.empty(); }
  // Selects or deselects one cell.
  void Mark(int nRow, int nCol, bool bSelected);
  void Clear() { m_cells.clear(); }

  // In map order.
  std::vector<CCellID> Cells() const;
  // Each row (column) that holds a selected cell once, ascending.
  std::vector<int> Rows() const;
  std::vector<int> Cols() const;
  // A column once per selected cell in it, ascending.
  std::vector<int> ColsPerCell() const;
  // The bounding range; (nRows, nCols, -1, -1) for none, which is no valid range.
  CCellRange Bounds(int nRows, int nCols) const;

  // The selection a Ctrl-click or Ctrl-drag adds to.
  void KeepAsPrevious() { m_previous = m_cells; }
  void ClearPrevious() { m_previous.clear(); }
  std::vector<CCellID> PreviousCells() const;

  const CCellID& Focus() const { return m_focus; }
  void SetFocus(const CCellID& cell) { m_focus = cell; }
  const CCellID& Anchor() const { return m_anchor; }
  void SetAnchor(const CCellID& cell) { m_anchor = cell; }

  // What clicks and drags may select: anything at all; whole rows from a click on a
  // fixed column (bRows) or whole columns from a click on a fixed row; one row at a time
  // (in list mode only); one column at a time.
  bool IsEnabled() const { return m_bEnabled; }
  void SetEnabled(bool b) { m_bEnabled = b; }
  bool SelectsWhole(bool bRows) const { return bRows ? m_bWholeRows : m_bWholeCols; }
  void SetSelectsWhole(bool bRows, bool b) { (bRows ? m_bWholeRows : m_bWholeCols) = b; }
  bool IsSingleRow(bool bListMode) const { return m_bSingleRow && bListMode; }
  void SetSingleRow(bool b) { m_bSingleRow = b; }
  bool IsSingleColumn() const { return m_bSingleCol; }
  void SetSingleColumn(bool b) { m_bSingleCol = b; }

  // A row (bRows) or column was inserted at `at`: a focus past it moves on.
  void LineInserted(bool bRows, int at);
  // Line `at` was deleted: a focus on it is cleared, one past it moves back.
  void LineDeleted(bool bRows, int at);

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  std::unordered_map<uint64_t, CCellID> m_cells;
  std::unordered_map<uint64_t, CCellID> m_previous;
  CCellID m_focus{-1, -1};
  CCellID m_anchor{-1, -1};
  bool m_bEnabled = true;
  bool m_bWholeRows = true;
  bool m_bWholeCols = true;
  bool m_bSingleRow = false;
  bool m_bSingleCol = false;
};
