#pragma once
// Selecting a rectangle from the clipboard, drop and fill code: the previous selection
// is cleared and every cell of the range marked selected.
#include "QuorGrid/grid/CGridModel.h"

namespace gridselect {

inline void SelectRange(CGridModel& grid, const CCellRange& range) {
  grid.ResetSelectedRange();
  if (!range.IsValid()) return;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow() && r < grid.GetRowCount(); ++r)
    for (int c = range.GetMinCol(); c <= range.GetMaxCol() && c < grid.GetColumnCount(); ++c)
      grid.SetItemState(r, c, grid.GetItemState(r, c) | GVS_SELECTED);
  grid.Refresh();
}

}  // namespace gridselect
