// Tables: measured grid, stretching, spans, borders where the layout puts them, and
// markup that would reach outside the grid or stall the end searches.
#include <gtest/gtest.h>

#include "HtmlTestDrawer.h"

using htmltest::CountPixels;
using htmltest::Render;

// Besides pixels, these tests read m_arrTables, the measured grid that the last Render leaves in
// the drawer.
class HtmlTables : public ::testing::Test {
 protected:
  void SetUp() override { quortest::WidgetApp(); }
  HtmlTestDrawer d;
};

TEST_F(HtmlTables, TwoColumnsMeasureToTheirWidthsPlusSpacing) {
  QSize sz;
  Render(d, "<table cellspacing=4><tr><td>aa</td><td>bbbbbb</td></tr></table>", &sz);
  ASSERT_EQ(d.m_arrTables.size(), 1u);
  const STRUCT_TABLE& t = d.m_arrTables[0];
  ASSERT_EQ(t.width.size(), 2u);
  ASSERT_EQ(t.height.size(), 1u);
  EXPECT_GT(t.width[1], t.width[0]);
  // Two columns have three gaps of 4 pixels, one before, one between and one after, which makes
  // 12, and the width carries one pixel more. The single row has two gaps, so its height adds 8.
  EXPECT_EQ(sz.width() - 1, t.width[0] + t.width[1] + 3 * 4 + 1);
  EXPECT_EQ(sz.height() - 1, t.height[0] + 2 * 4);
}

TEST_F(HtmlTables, CellBordersAreWhereTheLayoutSays) {
  // Fixed columns do not stretch, so every edge is known: border 3 outside, cells
  // 40 + 2 * (1 + 2) = 46 wide with a one-pixel gap between them.
  const std::string html =
      "<table border=3 bordercolor=#0000FF><tr><td width=40>A</td><td width=40>B</td></tr></table>";
  QSize sz;
  // The rectangle is wider than the table, so a fixed column that stretched after all would show.
  const QImage img = Render(d, html, &sz, QSize(200, 100), QRect(0, 0, 200, 100));
  const STRUCT_TABLE& t = d.m_arrTables.at(0);
  ASSERT_EQ(t.width, (std::vector<int>{46, 46}));
  EXPECT_EQ(t.fixed_width, (std::vector<bool>{true, true}));
  // 46 + 46 + 1 for the gap + 2 * 3 for the outer border = 99, so the last table column is x = 98.
  const int tableW = 46 + 46 + 1 + 6, tableH = sz.height() - 1;
  const QRgb blue = qRgb(0, 0, 255);
  // A line through the middle crosses only vertical edges, clear of the top and bottom borders.
  const int midY = tableH / 2;
  for (int x : {0, 1, 2, tableW - 1, tableW - 3}) EXPECT_EQ(img.pixel(x, midY) & 0xFFFFFF, blue & 0xFFFFFF) << x;
  EXPECT_NE(img.pixel(tableW, midY) & 0xFFFFFF, blue & 0xFFFFFF);  // nothing past the table
  // The first cell runs from 3 to 3 + 46 - 1 = 48, the gap is 49, and the second runs from 50 to
  // 95. The neighbours checked next must stay free, so the cell borders are one pixel thick.
  for (int x : {3, 48, 50, 95}) EXPECT_EQ(img.pixel(x, midY) & 0xFFFFFF, blue & 0xFFFFFF) << x;  // cell edges
  for (int x : {4, 47, 49, 51, 94}) EXPECT_NE(img.pixel(x, midY) & 0xFFFFFF, blue & 0xFFFFFF) << x;
}

TEST_F(HtmlTables, FreeColumnsStretchToTheRectangle) {
  const QImage img = Render(d, "<table border=1 bordercolor=#FF0000><tr><td>a</td><td>b</td></tr></table>", nullptr,
                            QSize(300, 60), QRect(0, 0, 300, 60));
  // The outer right edge sits at the rectangle's right edge.
  EXPECT_GT(CountPixels(img, qRgb(255, 0, 0), QRect(299, 0, 1, 60)), 5);
}

TEST_F(HtmlTables, BackgroundColourFillsTableAndCells) {
  const QImage img = Render(d, "<table bgcolor=#00FF00><tr><td>&nbsp;</td></tr></table>");
  EXPECT_GT(CountPixels(img, qRgb(0, 255, 0)), img.width() * img.height() / 2);
  d.EnableOutput(false);
  const QImage off = Render(d, "<table bgcolor=#00FF00><tr><td>&nbsp;</td></tr></table>");
  // With output disabled the table background is left out, not replaced by another fill.
  EXPECT_EQ(CountPixels(off, qRgb(0, 255, 0)), 0);
}

TEST_F(HtmlTables, SpansShareTheirShortfall) {
  Render(d, "<table><tr><td>a</td><td>b</td></tr><tr><td colspan=2>" + std::string(40, 'W') + "</td></tr></table>");
  const STRUCT_TABLE& t = d.m_arrTables.at(0);
  ASSERT_EQ(t.width.size(), 2u);
  // The wide cell needs more than the two narrow columns offer; the missing width is split evenly,
  // with at most one odd pixel left over.
  EXPECT_LE(std::abs(t.width[0] - t.width[1]), 1);
  EXPECT_EQ(t.width[0] + t.width[1], t.cells[1][0].nFullWidth);
  // A value of -1 marks a place covered by a span that starts in another cell: nColSpan from the
  // left, nRowSpan from above.
  EXPECT_EQ(t.cells[1][1].nColSpan, -1);

  Render(d, "<table><tr><td rowspan=2><font size=7>X<br>Y<br>Z</font></td><td>a</td></tr><tr><td>b</td></tr></table>");
  const STRUCT_TABLE& r = d.m_arrTables.at(0);
  ASSERT_EQ(r.height.size(), 2u);
  EXPECT_GE(r.height[0], r.height[1]);
  // The two rows together give exactly the height of the spanning cell, with any odd pixel in the
  // first row.
  EXPECT_EQ(r.height[0] + r.height[1], r.cells[0][0].nFullHeight);
  EXPECT_EQ(r.cells[1][0].nRowSpan, -1);
  EXPECT_EQ(r.cells[1][1].nColSpan, 1);  // the second row's cell moved right of the span
}

TEST_F(HtmlTables, NestedTablesAddNoRowsToTheOuterGrid) {
  Render(d, "<table><tr><td><table><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>4</td></tr></table></td></tr></table>");
  // The outer table comes first and the inner one second. The inner grid keeps three columns
  // although its second row has only one cell.
  ASSERT_EQ(d.m_arrTables.size(), 2u);
  EXPECT_EQ(d.m_arrTables[0].height.size(), 1u);
  EXPECT_EQ(d.m_arrTables[0].width.size(), 1u);
  EXPECT_EQ(d.m_arrTables[1].height.size(), 2u);
  EXPECT_EQ(d.m_arrTables[1].width.size(), 3u);
}

TEST_F(HtmlTables, EndSearchesAlwaysMoveForward) {
  // Texts with missing closings or tags that never end. A search that returned its own start would
  // keep a caller looping at the same place.
  const QString texts[] = {"<table", "<table>", "<table><tr>", "x<table><table></table>", "<table></table>",
                           "<tr", "<td", "<tr><td><table></td>"};
  for (const QString& t : texts) {
    const int start = t.indexOf('<');
    const int tableEnd = d.SearchEndOfTable(t, start);
    EXPECT_GT(tableEnd, start) << t.toStdString();
    EXPECT_LE(tableEnd, t.size());
    EXPECT_GT(d.SearchEndOfRow(t, start), start) << t.toStdString();
    EXPECT_GT(d.SearchEndOfCell(t, start), start) << t.toStdString();
  }
  // The result is the start of the closing tag, not the position after it: 7 + 4 + 5 = 16.
  EXPECT_EQ(d.SearchEndOfTable("<table><tr></tr></table>tail", 0), 16);
  // The inner pair is skipped: 7 + 7 + 8 = 22 is where the outer closing tag begins.
  EXPECT_EQ(d.SearchEndOfTable("<table><table></table></table>", 0), 22);
}

TEST_F(HtmlTables, MalformedTablesStayInsideTheGrid) {
  // Spans larger than the grid, overlapping spans, cells left open, tables cut off, tags outside a
  // table, and zero or negative spans.
  const char* cases[] = {
      "<table><tr><td colspan=50>a</td></tr></table>",
      "<table><tr><td rowspan=9>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>",
      "<table><tr><td rowspan=2 colspan=2>a</td></tr><tr><td>b</td><td>c</td><td>d</td></tr></table>",
      "<table><tr><td>open cell<tr><td>next",
      "<table border=2><tr>",
      "<table",
      "x<table><table><table>",
      "<table><tr><td><table><tr><td></table></td></tr></table>",
      "<td>stray</td><tr>row</tr>",
      "<table><tr><td colspan=-3 rowspan=0>z</td></tr></table>",
  };
  for (const char* c : cases) {
    QSize sz;
    const QImage img = Render(d, c, &sz, QSize(300, 300), QRect(0, 0, 300, 300));
    EXPECT_FALSE(img.isNull()) << c;
    for (const STRUCT_TABLE& t : d.m_arrTables) {
      // Drawing looks up cells by the indices of the widths and heights, so the cells must form a
      // full rectangle of the same size.
      EXPECT_EQ(t.cells.size(), t.height.size());
      for (const auto& row : t.cells) {
        EXPECT_EQ(row.size(), t.width.size());
        // Covered places hold -1, which max() turns into 0. A span starting at col may end at the
        // last column at most, so colspan=50 must not reach past its row.
        for (size_t col = 0; col < row.size(); ++col) EXPECT_LE(col + size_t(std::max(row[col].nColSpan, 0)), row.size());
      }
    }
  }
}
