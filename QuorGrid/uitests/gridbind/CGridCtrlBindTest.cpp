#include <gtest/gtest.h>

#include <QImage>

#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"
#include "../GridCtrlTestUtil.h"

namespace {

using gridctrltest::Count;
using gridctrltest::Grab;

CTableParam Table() {
  CTableParam t;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) t.InsertItem(r, c, sCellText(""));
  t.m_nRow = 3;
  t.m_nCol = 4;
  t.ReviseParam();
  for (double& h : t.m_aRowHeight) h = 5.0;  // 25 pixels
  for (double& w : t.m_aColWidth) w = 12.0;  // 60 pixels
  // One red block over rows 0..1 and columns 1..2.
  t.GetItemPtr(0, 1)->m_sExtra2 = "255,0,0";
  t.m_aHorUnion.Add(sUnion(0, 1, 2));
  t.m_aHorUnion.Add(sUnion(1, 1, 2));
  t.m_aVerUnion.Add(sUnion(1, 0, 1));
  t.m_aVerUnion.Add(sUnion(2, 0, 1));
  return t;
}

TEST(GridWindowBinding, BoundTableShowsItsMergedColouredBlock) {
  quortest::WidgetApp();
  CGridCtrl grid;
  grid.resize(320, 140);
  grid.show();
  grid.SetUndoEnabled(true);
  grid.UpdateViewFromData(Table());
  grid.ResetDo();

  QRect block;
  ASSERT_TRUE(grid.GetCellRect(0, 1, &block));
  EXPECT_EQ(block.width(), 120);
  EXPECT_EQ(block.height(), 50);
  const QRgb red = qRgb(255, 0, 0);
  QImage img = Grab(grid);
  // The block is painted red as one piece: no grid line runs through its middle.
  const QRect inner = block.adjusted(3, 3, -3, -3);
  EXPECT_GT(Count(img, inner, red), inner.width() * inner.height() * 9 / 10);
  QRect plain;
  ASSERT_TRUE(grid.GetCellRect(2, 1, &plain));
  EXPECT_EQ(Count(img, plain, red), 0);

  // A recorded change of the block's colour, undone, shows red again.
  {
    GridDoing step(&grid, 0, 1);
    grid.SetItemBkColour(0, 1, 0x00FF00);  // green, as 0x00BBGGRR
  }
  grid.InvalidateGrid();
  img = Grab(grid);
  EXPECT_EQ(Count(img, inner, red), 0);
  grid.Undo();
  grid.InvalidateGrid();
  img = Grab(grid);
  EXPECT_GT(Count(img, inner, red), inner.width() * inner.height() * 9 / 10);
  EXPECT_TRUE(grid.GetCell(0, 1)->IsMerged());
}

}  // namespace
