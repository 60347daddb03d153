#pragma once
// The in-place editor's alignment for a cell's DT_* format: 0 left, 1 centre, 2 right.
#include <cstdint>

#include "QuorGrid/grid/GridDefs.h"

namespace gridcells {

inline int EditAlign(uint32_t nFormat) { return (nFormat & DT_RIGHT) ? 2 : (nFormat & DT_CENTER) ? 1 : 0; }

}  // namespace gridcells
