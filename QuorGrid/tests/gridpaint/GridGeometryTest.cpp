#include <gtest/gtest.h>

#include "GridPaintFixture.h"

using gridtest::Layout;

class GridGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gridtest::EnsureApp();
    Layout(g);
  }
  CGridModel g{40, 12, 1, 1};
};

TEST_F(GridGeometryTest, SizesAndSums) {
  EXPECT_EQ(g.GetColumnWidth(-1, true), -1);
  EXPECT_EQ(g.GetColumnWidth(12, true), -1);
  EXPECT_EQ(g.GetRowHeight(40, false), -1);
  EXPECT_EQ(g.GetColumnWidth(3, false), g.GetColumnWidth(3, true));
  g.m_dScale = 1.5;
  EXPECT_EQ(g.GetColumnWidth(3, false), 75);
  EXPECT_EQ(g.GetColumnWidth(3, true), 50);
  g.m_dScale = 1.0;
  EXPECT_EQ(g.GetFixedColumnWidth(), 24);
  EXPECT_EQ(g.GetFixedRowHeight(), 20);
  EXPECT_EQ(g.GetVirtualWidth(), 24 + 11 * 50);
  EXPECT_EQ(g.GetVirtualHeight(), 40 * 20);
  EXPECT_FALSE(g.SetColumnWidth(3, -1));
  EXPECT_FALSE(g.SetRowHeight(40, 5));
}

TEST_F(GridGeometryTest, OriginsAndRectanglesFollowScrolling) {
  QRect r;
  ASSERT_TRUE(g.GetCellRect(2, 3, &r));
  EXPECT_EQ(r, QRect(QPoint(24 + 100, 40), QPoint(24 + 150 - 1, 59)));
  ASSERT_TRUE(g.GetCellRect(0, 0, &r));
  EXPECT_EQ(r, QRect(QPoint(0, 0), QPoint(23, 19)));

  // Scroll so that column 5 is the first non-fixed column.
  g.SetScrollPos32(CGridModel::SB_HORZ, 200);
  EXPECT_EQ(g.GetTopleftNonFixedCell().col, 5);
  QPoint p;
  ASSERT_TRUE(g.GetCellOrigin(1, 3, &p));
  EXPECT_EQ(p.x(), 24 - 100);  // left of the fixed column: scrolled out
  EXPECT_FALSE(g.GetCellOriginNoMerge(1, 3, &p));
  ASSERT_TRUE(g.GetCellOrigin(1, 5, &p));
  EXPECT_EQ(p.x(), 24);
  ASSERT_TRUE(g.GetCellOrigin(0, 0, &p));  // the corner never scrolls
  EXPECT_EQ(p, QPoint(0, 0));
}

TEST_F(GridGeometryTest, MergedBlocksAnswerThroughTheirHead) {
  g.MergeCells(2, 2, 3, 4);
  QRect head, inner;
  ASSERT_TRUE(g.GetCellRect(2, 2, &head));
  EXPECT_EQ(head, QRect(QPoint(24 + 50, 40), QPoint(24 + 200 - 1, 79)));
  ASSERT_TRUE(g.GetCellRect(3, 3, &inner));
  EXPECT_EQ(inner, QRect(QPoint(24 + 100, 60), QPoint(24 + 150 - 1, 79)));
  EXPECT_EQ(g.GetCellFromPt(QPoint(24 + 170, 70)), CCellID(2, 2));
  EXPECT_EQ(g.GetCellFromPt(QPoint(30, 30)), CCellID(1, 1));
  EXPECT_EQ(g.GetCellFromPt(QPoint(5, 5)), CCellID(0, 0));
  // Right of the last column.
  g.SetClientSize(1000, 200);
  EXPECT_EQ(g.GetCellFromPt(QPoint(24 + 11 * 50 + 3, 30)).col, -1);
  EXPECT_EQ(g.GetCellFromPt(QPoint(-1, 30)).col, -1);
}

TEST_F(GridGeometryTest, VisibleAndUnobstructedRanges) {
  // 300 wide, a vertical bar (17) shown: 283 - 24 = 259 pixels for 50-pixel columns.
  ASSERT_TRUE(g.IsVisibleVScroll());
  QRect vis;
  const CCellRange range = g.GetVisibleNonFixedCellRange(&vis);
  EXPECT_EQ(range.GetMinRow(), 1);
  EXPECT_EQ(range.GetMinCol(), 1);
  EXPECT_EQ(range.GetMaxCol(), 6);  // 24 + 6 * 50 = 324 passes 283: column 6 partly shown
  EXPECT_EQ(vis.right(), g.GetClientRect().width());
  const CCellRange whole = g.GetUnobstructedNonFixedCellRange();
  EXPECT_EQ(whole.GetMaxCol(), 5);
  EXPECT_TRUE(g.IsCellVisible(1, 6));
  EXPECT_FALSE(g.IsCellVisible(1, 7));
  // A cell whose left edge is one pixel left of the client edge is visible.
  const int right = g.GetClientRect().width();
  g.SetColumnWidthRaw(1, right - 1 - (24 + 4 * 50));
  EXPECT_TRUE(g.IsCellVisible(1, 6));
  g.SetColumnWidthRaw(1, right - (24 + 4 * 50));
  EXPECT_FALSE(g.IsCellVisible(1, 6));
}
