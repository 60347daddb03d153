#pragma once
// Undo scopes for owners of a grid. A GridDoing takes its snapshot when made and ends
// the step when destroyed; scopes nest, so a compound command is one step. A
// GridNoDoing suspends recording for its lifetime (loads, zooming) and clears the
// suspension when it ends, whatever it was before.
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CGridModel.h"

class QUORGRID_EXPORT GridDoing {
 public:
  // The whole grid.
  explicit GridDoing(CGridModel* pGrid) : m_pGrid(pGrid), m_nStarted(pGrid ? pGrid->StartDoing() : 0) {}
  // One cell, or the whole block when it heads a merged block.
  GridDoing(CGridModel* pGrid, int nRow, int nCol)
      : m_pGrid(pGrid), m_nStarted(pGrid ? pGrid->StartDoing(nRow, nCol) : 0) {}
  GridDoing(CGridModel* pGrid, int nRow1, int nCol1, int nRow2, int nCol2)
      : m_pGrid(pGrid), m_nStarted(pGrid ? pGrid->StartDoing(nRow1, nCol1, nRow2, nCol2) : 0) {}
  GridDoing(CGridModel* pGrid, CGridCellBase* pCell)
      : m_pGrid(pGrid), m_nStarted(pGrid ? pGrid->StartDoing(pCell) : 0) {}
  GridDoing(CGridModel* pGrid, const CCellRange& range)
      : m_pGrid(pGrid), m_nStarted(pGrid ? pGrid->StartDoing(range) : 0) {}
  ~GridDoing() {
    if (m_pGrid) m_pGrid->EndDoing(m_nStarted);
  }
  // Copies the grid and start result only; starts or ends nothing.
  GridDoing(const GridDoing&) = delete;
  GridDoing& operator=(const GridDoing& o) {
    m_pGrid = o.m_pGrid;
    m_nStarted = o.m_nStarted;
    return *this;
  }
  int Started() const { return m_nStarted; }

 private:
  CGridModel* m_pGrid;
  int m_nStarted;
};

class QUORGRID_EXPORT GridNoDoing {
 public:
  explicit GridNoDoing(CGridModel* pGrid) : m_pGrid(pGrid) {
    if (m_pGrid) m_pGrid->SetDoingSuspended(true);
  }
  ~GridNoDoing() {
    if (m_pGrid) m_pGrid->SetDoingSuspended(false);
  }
  GridNoDoing(const GridNoDoing&) = delete;
  GridNoDoing& operator=(const GridNoDoing& o) {
    m_pGrid = o.m_pGrid;
    return *this;
  }

 private:
  CGridModel* m_pGrid;
};
