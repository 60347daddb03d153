#pragma once
// Selecting a rectangle from the clipboard, drop and fill code: the previous selection
// is cleared and every cell of the range marked selected.
#include "QuorGrid/grid/CGridModel.h"

namespace gridselect {

inline void SelectRange(CGridModel& grid, const CCellRange& range) {
  if (!range.IsValid()) {
    grid.ResetSelectedRange();
    return;
  }
  grid.SetSelectedRange(range, true, true);
}

}  // namespace gridselect
