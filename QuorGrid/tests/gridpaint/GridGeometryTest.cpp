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

namespace {
CCellID Swap(CCellID id) { return CCellID(id.col, id.row); }
CCellRange Swap(const CCellRange& r) { return CCellRange(r.GetMinCol(), r.GetMinRow(), r.GetMaxCol(), r.GetMaxRow()); }

// A grid of uneven lines (one hidden), a merged block, and its mirror image across the
// diagonal: every answer along the rows of one is the answer along the columns of the
// other.
struct MirroredGrids {
  CGridModel down{30, 6, 2, 1};
  CGridModel across{6, 30, 1, 2};
  MirroredGrids() {
    for (int n = 0; n < 30; ++n) {
      const int size = n == 7 ? 0 : 14 + (n * 7) % 23;
      down.SetRowHeightRaw(n, size);
      across.SetColumnWidthRaw(n, size);
    }
    for (int n = 0; n < 6; ++n) {
      down.SetColumnWidthRaw(n, 30 + 11 * n);
      across.SetRowHeightRaw(n, 30 + 11 * n);
    }
    down.MergeCells(4, 1, 9, 2);
    across.MergeCells(1, 4, 2, 9);
    down.SetClientSize(240, 260);
    across.SetClientSize(260, 240);
  }
};
}  // namespace

TEST_F(GridGeometryTest, RowsAndColumnsAnswerAlike) {
  MirroredGrids m;
  auto same = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(m.down.GetScrollPos32(true), m.across.GetScrollPos32(false));
    EXPECT_EQ(m.down.GetScrollLimit32(CGridModel::SB_VERT), m.across.GetScrollLimit32(CGridModel::SB_HORZ));
    EXPECT_EQ(m.down.GetTopleftNonFixedCell(), Swap(m.across.GetTopleftNonFixedCell()));
    QRect a, b;
    EXPECT_EQ(m.down.GetVisibleNonFixedCellRange(&a), Swap(m.across.GetVisibleNonFixedCellRange(&b)));
    EXPECT_EQ(a, b.transposed());
    EXPECT_EQ(m.down.GetUnobstructedNonFixedCellRange(), Swap(m.across.GetUnobstructedNonFixedCellRange()));
    for (int y = -3; y < 270; y += 7)
      for (int x = -3; x < 250; x += 13)
        for (bool fixed : {false, true})
          ASSERT_EQ(m.down.GetCellFromPt(QPoint(x, y), fixed), Swap(m.across.GetCellFromPt(QPoint(y, x), fixed)))
              << x << "," << y << " fixed " << fixed;
    for (int r = 0; r < m.down.GetRowCount(); ++r)
      for (int c = 0; c < m.down.GetColumnCount(); ++c) {
        QPoint p, q;
        ASSERT_TRUE(m.down.GetCellOrigin(r, c, &p));
        ASSERT_TRUE(m.across.GetCellOrigin(c, r, &q));
        ASSERT_EQ(p, q.transposed()) << r << "," << c;
        ASSERT_EQ(m.down.IsCellVisible(r, c), m.across.IsCellVisible(c, r)) << r << "," << c;
      }
  };
  same("at the start");
  // The fixed rows are 14 and 21 high; the first scrolled row (row 2) is 28.
  EXPECT_EQ(m.down.GetCellFromPt(QPoint(5, 36), true), CCellID(2, 0));
  for (int code : {CGridModel::SB_LINEDOWN, CGridModel::SB_LINEDOWN, CGridModel::SB_PAGEDOWN,
                   CGridModel::SB_LINEDOWN, CGridModel::SB_LINEUP, CGridModel::SB_PAGEUP, CGridModel::SB_BOTTOM,
                   CGridModel::SB_LINEUP}) {
    m.down.OnVScroll(code);
    m.across.OnHScroll(code);
    same(std::to_string(code).c_str());
  }
  m.down.OnVScroll(CGridModel::SB_THUMBTRACK, 100);
  m.across.OnHScroll(CGridModel::SB_THUMBTRACK, 100);
  same("thumb");

  ASSERT_TRUE(m.down.SetRowHeight(5, 60));
  ASSERT_TRUE(m.across.SetColumnWidth(5, 60));
  same("sized");
  for (int line : {6, 1, 3}) {
    ASSERT_TRUE(m.down.DeleteRow(line));
    ASSERT_TRUE(m.across.DeleteColumn(line));
    ASSERT_EQ(m.down.GetMergedRanges().size(), 1u);
    ASSERT_EQ(m.across.GetMergedRanges().size(), 1u);
    EXPECT_EQ(m.down.GetMergedRanges()[0], Swap(m.across.GetMergedRanges()[0]));
    EXPECT_EQ(m.down.GetFixedRowCount(), m.across.GetFixedColumnCount());
    same(("deleted " + std::to_string(line)).c_str());
  }
  // The block spanned rows 4 to 9: row 6 inside it shrinks it, row 1 before it moves
  // it up, and row 3, now its first row, shrinks it again.
  EXPECT_EQ(m.down.GetMergedRanges()[0], CCellRange(3, 1, 6, 2));
}
