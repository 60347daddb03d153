/*
 * Defines what PLAT_DECLARE_SERIAL declares for the four cell classes, each naming its direct
 * base.
 */
#include "GridTestCells.h"

namespace gridtest {
PLAT_IMPLEMENT_SERIAL(CheckCell, CGridCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(ComboCell, CGridCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(FancyComboCell, ComboCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(RichCell, CGridCell, 0xFFFF)
}  // namespace gridtest
