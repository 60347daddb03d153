#pragma once
// Whole cells of a rectangle kept apart from any grid: the internal clipboard of copy
// and paste and the state a fill restores on Cancel. Cells are clones of the grid's
// own classes, so formats, formulas, pictures and typed cells survive; merged blocks
// are kept as ranges relative to the top-left.
#include <memory>
#include <string>
#include <vector>

#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/grid/CGridCellBase.h"

class CGridModel;

class CGridCellSnapshot {
 public:
  // A copy of the cell with its text, type property, picture and formula; merge fields
  // cleared. Null for no cell.
  static std::unique_ptr<CGridCellBase> Clone(const CGridCellBase* cell);

  void Clear();
  // Keeps the cells of range (hidden rows and columns included, so the shape is the
  // range's). With bOnlySelected, unselected cells are kept as empty slots.
  void Take(const CGridModel& grid, const CCellRange& range, bool bOnlySelected = false);
  // Writes the kept cells with their top-left at topLeft; cells outside the grid, and
  // read-only cells unless bForce, are left alone. Blocks inside the area are released
  // and the kept blocks made again.
  void Apply(CGridModel& grid, CCellID topLeft, bool bForce = false) const;

  int Rows() const { return m_nRows; }
  int Cols() const { return m_nCols; }
  bool Empty() const { return m_nRows == 0 || m_nCols == 0; }
  // Keeps only the first nRows rows and nCols columns.
  void CutTo(int nRows, int nCols);

  // What the copy put on the clipboard, so a paste can tell its own data.
  std::string m_strText;
  std::string m_strMark;

 private:
  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<std::unique_ptr<CGridCellBase>> m_Cells;  // row-major
  std::vector<CCellRange> m_Merges;                      // relative
};
