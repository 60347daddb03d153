#pragma once
// One direction of a grid: its rows (down) or its columns (across), with the grid's
// counts. Geometry that is the same along both directions is written once against it.
#include "QuorGrid/grid/CGridGeometry.h"
#include "QuorGrid/grid/CGridModel.h"

class GridAxis : public CGridGeometry::Axis {
 public:
  GridAxis(const CGridModel& grid, bool bRows)
      : CGridGeometry::Axis(grid.Geometry().Along(bRows, bRows ? grid.GetRowCount() : grid.GetColumnCount(),
                                                  bRows ? grid.GetFixedRowCount() : grid.GetFixedColumnCount())),
        m_bRows(bRows) {}

  // The position along this direction of a cell id.
  static int& Of(CCellID& id, bool bRows) { return bRows ? id.row : id.col; }
  int Of(const CCellID& id) const { return m_bRows ? id.row : id.col; }

 private:
  bool m_bRows;
};
