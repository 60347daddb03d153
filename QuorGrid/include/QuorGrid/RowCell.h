#pragma once
// One table row: its cells in column order.
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/sCellText.h"
#include "platform/CArray.h"

class QUORGRID_EXPORT RowCell : public plat::CArray<sCellText> {
 public:
  RowCell() = default;
  RowCell(const RowCell&) = default;
  // Rows move without copying their cells (a cell is large and has no cheap move).
  RowCell(RowCell&&) noexcept = default;
  RowCell& operator=(const RowCell&) = default;
  RowCell& operator=(RowCell&&) noexcept = default;
  ~RowCell() override = default;

  void Reset() { RemoveAll(); }
  // Index of the first cell of that type code, or -1.
  int FindType(int nType) const;
  // The cell, the row grown with default cells to reach it; null for a column
  // outside 0..CTableParam::kMaxCols-1.
  sCellText* GetItemPtr(int nCol);
  // A copy of the cell (the row grows too); a default cell for an invalid column.
  sCellText GetItem(int nCol);

  // Schema 0, cell count, each cell (with mode). Loading refuses another schema and
  // stops at a failing cell with 0.
  int ESerialize(plat::CArchive& ar, int mode = 0);
};
