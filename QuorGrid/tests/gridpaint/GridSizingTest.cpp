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

// Going to a cell lands where whole-row scrolling would: a cell below the view ends up
// on its last full row, one above it on its first, one in view leaves the view alone.
TEST_F(GridSizingTest, EnsureVisibleScrollsStraightToTheCell) {
  CGridModel g(1000, 200, 1, 1);
  Layout(g);
  const QRect client = g.GetClientRect();
  const int rowsPerPage = (client.height() - 20) / 20;
  const int colsPerPage = (client.width() - 24) / 50;
  ASSERT_GT(rowsPerPage, 2);
  ASSERT_GT(colsPerPage, 2);
  struct Case {
    const char* what;
    CCellID from;  // the top-left cell before
    CCellID to;
    CCellID top;  // the top-left cell expected after
  };
  const Case cases[] = {
      {"far down and right", {1, 1}, {900, 150}, {900 - rowsPerPage + 1, 150 - colsPerPage + 1}},
      {"the last cell", {1, 1}, {999, 199}, {999 - rowsPerPage + 1, 199 - colsPerPage + 1}},
      {"back up and left", {900, 150}, {5, 3}, {5, 3}},
      {"in view", {400, 60}, {402, 61}, {400, 60}},
      {"just below", {400, 60}, {400 + rowsPerPage, 60}, {401, 60}},
      {"a fixed cell", {400, 60}, {0, 0}, {400, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.SetScrollPos32(CGridModel::SB_VERT, (c.from.row - 1) * 20);
    g.SetScrollPos32(CGridModel::SB_HORZ, (c.from.col - 1) * 50);
    ASSERT_EQ(g.GetTopleftNonFixedCell(true), c.from);
    g.EnsureVisible(c.to);
    EXPECT_EQ(g.GetTopleftNonFixedCell(true), c.top);
  }

  // A row taller than the page shows its top; hidden rows take no room.
  g.SetRowHeightRaw(700, 1000);
  for (int r = 500; r < 600; ++r) g.SetRowHeightRaw(r, 0);
  g.ResetScrollBars();
  g.SetScrollPos32(CGridModel::SB_VERT, 0);
  g.EnsureVisible(700, 1);
  EXPECT_EQ(g.GetTopleftNonFixedCell(true).row, 700);
  g.EnsureVisible(650, 1);
  EXPECT_EQ(g.GetTopleftNonFixedCell(true).row, 650);
  g.EnsureVisible(650 + rowsPerPage, 1);
  EXPECT_EQ(g.GetTopleftNonFixedCell(true).row, 651);
  g.SetScrollPos32(CGridModel::SB_VERT, 0);
  g.EnsureVisible(600, 1);
  EXPECT_EQ(g.GetTopleftNonFixedCell(true).row, 600 - rowsPerPage + 1 - 100);
}
