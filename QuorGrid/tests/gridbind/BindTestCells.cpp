#include "BindTestCells.h"

namespace bindtest {
PLAT_IMPLEMENT_SERIAL(BindCheckCell, CGridCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(BindComboCell, CGridCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(BindRichCell, CGridCell, 0xFFFF)

CTableParam MakeTable(int rows, int cols) {
  CTableParam t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      t.InsertItem(r, c, sCellText("r" + std::to_string(r) + "c" + std::to_string(c)));
  t.m_nRow = rows;
  t.m_nCol = cols;
  t.ReviseParam();
  return t;
}
}  // namespace bindtest
