#pragma once
// The cell storage of a grid: the rows of cell objects, the row, column and fixed
// counts, the four default cells and the transient cells of virtual mode. It holds
// the objects and finds them; the grid makes and destroys the cells (its hooks may be
// overridden), fills the transient ones and keeps the counts in step with the other
// parts.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CGridCell.h"
#include "QuorGrid/grid/CGridDefaultCell.h"

class CGridCellBase;
class CGridModel;

class QUORGRID_EXPORT CGridCells {
 public:
  using Row = std::vector<CGridCellBase*>;

  int Rows() const { return m_nRows; }
  int Cols() const { return m_nCols; }
  int FixedRows() const { return m_nFixedRows; }
  int FixedCols() const { return m_nFixedCols; }
  bool IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
  bool IsFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

  // The stored object at a position inside the counts; null outside them or where a
  // row holds none.
  CGridCellBase* Stored(int nRow, int nCol) const {
    if (!IsValid(nRow, nCol)) return nullptr;
    const Row* row = m_rows[nRow].get();
    return row ? (*row)[nCol] : nullptr;
  }
  // Takes the object out of its slot, which holds none then; null for a slot that does
  // not exist. The object is the caller's.
  CGridCellBase* Release(int nRow, int nCol);
  // Slots a row holds (0 for none).
  int RowSlots(int nRow) const {
    return nRow < 0 || nRow >= static_cast<int>(m_rows.size()) || !m_rows[nRow] ? 0
                                                                                : static_cast<int>(m_rows[nRow]->size());
  }
  // Deletes every object: the grid is going away.
  void DeleteAll();

  // The default cell of fixed rows, fixed columns, both or neither.
  CGridDefaultCell* Default(bool bFixedRow, bool bFixedCol) const;
  // All four, the plain one first.
  std::vector<CGridDefaultCell*> Defaults() const;

  // Virtual mode: each position has its own transient cell (fresh ones blank); after
  // kGeneration positions the older half is let go, so memory stays bounded while
  // recent cells stay valid.
  static constexpr size_t kGeneration = 4096;
  CGridCell* Transient(int nRow, int nCol) const;
  void ClearTransient() const {
    m_transient.clear();
    m_transientOld.clear();
  }

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  std::vector<std::unique_ptr<Row>> m_rows;
  int m_nRows = 0;
  int m_nFixedRows = 0;
  int m_nCols = 0;
  int m_nFixedCols = 0;
  mutable CGridDefaultCell m_default;
  mutable CGridDefaultCell m_fixedColDef;
  mutable CGridDefaultCell m_fixedRowDef;
  mutable CGridDefaultCell m_fixedRowColDef;
  // Two generations of transient cells.
  mutable std::unordered_map<uint64_t, std::unique_ptr<CGridCell>> m_transient;
  mutable std::unordered_map<uint64_t, std::unique_ptr<CGridCell>> m_transientOld;
};
