#include <gtest/gtest.h>

#include "GridPaintFixture.h"

using gridtest::Layout;

class GridSizingTest : public ::testing::Test {
 protected:
  void SetUp() override { gridtest::EnsureApp(); }
};

TEST_F(GridSizingTest, ExpandColumnsSpreadsTheRestFromTheLeft) {
  CGridModel g(3, 4, 1, 1);
  Layout(g, 20, 50);
  g.SetClientSize(20 + 150 + 10, 100);
  g.ExpandColumnsToFit(false);
  EXPECT_EQ(g.GetColumnWidth(0), 20);
  EXPECT_EQ(g.GetColumnWidth(1), 54);
  EXPECT_EQ(g.GetColumnWidth(2), 53);
  EXPECT_EQ(g.GetColumnWidth(3), 53);
  // Already filling the width exactly: nothing changes.
  g.ExpandColumnsToFit(false);
  EXPECT_EQ(g.GetVirtualWidth(), 180);
  EXPECT_EQ(g.GetColumnWidth(1), 54);
}

TEST_F(GridSizingTest, ShrinkingToAWindowSmallerThanTheContentKeepsSizesPositive) {
  // Before the mend a share larger than a column wrapped its unsigned width to about
  // four thousand million pixels.
  CGridModel g(6, 4, 0, 0);
  Layout(g, 5, 5, 5);
  g.SetColumnWidthRaw(0, 300);
  g.SetRowHeightRaw(0, 300);
  g.SetClientSize(40, 40);
  g.ExpandColumnsToFit(true);
  g.ExpandRowsToFit(true);
  for (int c = 0; c < 4; ++c) {
    EXPECT_GE(g.GetColumnWidth(c), 1) << c;
    EXPECT_LE(g.GetColumnWidth(c), 300) << c;
  }
  for (int r = 0; r < 6; ++r) EXPECT_LE(g.GetRowHeight(r), 300) << r;
  EXPECT_EQ(g.GetColumnWidth(1), 1);  // shrunk, but not hidden
  EXPECT_LT(g.GetVirtualWidth(), 300);
}

TEST_F(GridSizingTest, HiddenRowsAndColumnsStayHidden) {
  CGridModel g(4, 4, 1, 1);
  Layout(g);
  g.SetItemText(2, 2, "a rather long text in one cell");
  g.SetRowHeightRaw(3, 0);
  g.SetColumnWidthRaw(3, 0);
  EXPECT_FALSE(g.AutoSizeRow(3));
  g.AutoSizeColumns();
  g.AutoSizeRows();
  EXPECT_EQ(g.GetRowHeight(3), 0);
  EXPECT_EQ(g.GetColumnWidth(3), 0);
  EXPECT_GT(g.GetColumnWidth(2), g.GetColumnWidth(1));
  const QSize need = g.GetCell(2, 2)->GetCellExtent();
  EXPECT_EQ(g.GetColumnWidth(2), need.width());
  // Expanding keeps hidden columns at 0 too.
  g.SetClientSize(600, 200);
  g.ExpandColumnsToFit(true);
  EXPECT_EQ(g.GetColumnWidth(3), 0);
}

TEST_F(GridSizingTest, LineScrollingMovesByWholeRowsAndSkipsHiddenOnes) {
  CGridModel g(40, 5, 1, 1);
  Layout(g);
  g.SetRowHeightRaw(2, 35);
  g.ResetScrollBars();
  ASSERT_TRUE(g.IsVisibleVScroll());
  g.OnVScroll(CGridModel::SB_LINEDOWN);
  EXPECT_EQ(g.GetScrollPos32(true), 20);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 2);
  g.OnVScroll(CGridModel::SB_LINEDOWN);
  EXPECT_EQ(g.GetScrollPos32(true), 55);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 3);

  g.OnVScroll(CGridModel::SB_LINEUP);
  EXPECT_EQ(g.GetScrollPos32(true), 20);

  // A hidden row at the top is passed over: the step is the next shown row's height.
  g.SetRowHeightRaw(2, 0);
  g.SetScrollPos32(CGridModel::SB_VERT, 20);
  ASSERT_EQ(g.GetTopleftNonFixedCell().row, 2);
  g.OnVScroll(CGridModel::SB_LINEDOWN);
  EXPECT_EQ(g.GetScrollPos32(true), 40);

  g.OnVScroll(CGridModel::SB_BOTTOM);
  const int end = g.GetScrollPos32(true);
  EXPECT_EQ(end, g.GetScrollLimit32(CGridModel::SB_VERT));
  g.OnVScroll(CGridModel::SB_LINEDOWN);
  EXPECT_EQ(g.GetScrollPos32(true), end);
}

TEST_F(GridSizingTest, WheelStepsScrollLinesOrPages) {
  CGridModel g(60, 3, 1, 1);
  Layout(g);
  g.SetScrollPos32(CGridModel::SB_VERT, 200);
  g.m_nRowsPerWheelNotch = 3;
  g.OnMouseWheel(120);
  EXPECT_EQ(g.GetScrollPos32(true), 140);
  g.OnMouseWheel(-240);
  EXPECT_EQ(g.GetScrollPos32(true), 260);
  g.m_nRowsPerWheelNotch = -1;  // a page per notch
  g.OnMouseWheel(120);
  EXPECT_EQ(g.GetScrollPos32(true), 260 - (g.GetClientRect().height() - 20));
}

TEST_F(GridSizingTest, EnsureVisibleBringsACellIntoView) {
  CGridModel g(60, 20, 1, 1);
  Layout(g);
  const int before = g.GetScrollPos32(true);
  g.EnsureVisible(2, 2);  // already in view
  EXPECT_EQ(g.GetScrollPos32(true), before);
  g.EnsureVisible(45, 15);
  EXPECT_TRUE(g.IsCellVisible(45, 15));
  QRect r;
  ASSERT_TRUE(g.GetCellRect(45, 15, &r));
  EXPECT_LE(r.right(), g.GetClientRect().right() + 1);
  EXPECT_LE(r.bottom(), g.GetClientRect().bottom() + 1);
}
