/*
 * Checks the headings that DrawTableTitle writes into a grid, either as plain numbers and letters
 * or from the label patterns in m_TableTitle, and the width of the heading column. Two further
 * tests cover the image redraw flags and the paired shape font drop-downs, where
 * ApplyShxFontStates sets one cell by the choice made in the other.
 */
#include <gtest/gtest.h>

#include "BindTestCells.h"
#include "QuorGrid/grid/CGridModel.h"

using namespace bindtest;

namespace {

TEST(GridTitles, NumberedHeadings) {
  CGridModel g(3, 28);
  g.SetItemText(0, 0, "corner");
  // Read before the headings are drawn: they get a font of their own, and the default cell's font
  // must stay as it was.
  const int defaultHeight = g.GetDefaultCell(false, false)->GetFont()->lfHeight;
  g.DrawTableTitle();
  EXPECT_TRUE(g.m_bNumberedHeader);
  EXPECT_TRUE(g.m_bTextHeightFont);
  EXPECT_EQ(g.GetItemText(0, 1), "A");
  EXPECT_EQ(g.GetItemText(0, 26), "Z");
  EXPECT_EQ(g.GetItemText(0, 27), "AA");
  EXPECT_EQ(g.GetItemText(1, 0), "1");
  EXPECT_EQ(g.GetItemText(2, 0), "2");
  EXPECT_EQ(g.GetItemText(0, 0), "corner");
  EXPECT_EQ(g.GetRowHeight(0), 17);
  EXPECT_EQ(g.GetColumnWidth(0), 30);
  EXPECT_EQ(g.GetItemFormat(0, 3), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(g.GetItemFont(0, 3)->lfHeight, 15);
  EXPECT_EQ(g.GetItemFont(2, 0)->lfHeight, 15);  // trunc(5 * 3 + 0.5)
  EXPECT_EQ(g.GetDefaultCell(false, false)->GetFont()->lfHeight, defaultHeight);
  EXPECT_FALSE(g.GetCell(0, 5)->IsDefaultFont());
}

TEST(GridTitles, NumbersFromAStart) {
  CGridModel g(4, 4);
  // Labels count from the start value at index 1: row 3 shows 10 + 2 = 12, and column 2 is number
  // 11, the letter K. With the last argument false the columns show digits, so column 3 gives 5 +
  // 2 = 7.
  g.DrawTableTitle(1, 10, true, true);
  EXPECT_EQ(g.GetItemText(1, 0), "10");
  EXPECT_EQ(g.GetItemText(3, 0), "12");
  EXPECT_EQ(g.GetItemText(0, 2), "K");  // 11
  g.DrawTableTitle(1, 5, true, false);
  EXPECT_EQ(g.GetItemText(0, 3), "7");
}

TEST(GridTitles, LabelsFromTheTableTitle) {
  struct Case {
    std::string rowTitle, colTitle;
    std::vector<std::string> expectColumn0;  // rows 0..3
  };
  const std::vector<Case> cases = {
      {"A", "", {"A", "B", "C", "D"}},
      {"A", "x", {"", "A", "B", "C"}},
      {"0", "", {"0", "1", "2", "3"}},
      {"0,2,10", "", {"", "", "10", "11"}},
      {"a,1,-1", "", {"", "", "A", "B"}},  // letters start at offset + 1; 0 leaves the cell
  };
  // A column title takes row 0 for itself, so the row labels begin at row 1 and row 0 is not
  // compared. In "0,2,10" the labels start at row 2 with the value 10.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rowTitle + " / " + k.colTitle);
    CGridModel g(4, 3);
    g.m_TableTitle.m_sRowTitle = k.rowTitle;
    g.m_TableTitle.m_sColTitle = k.colTitle;
    g.DrawTableTitle(CTableParam());
    for (int r = 1; r < 4; ++r) EXPECT_EQ(g.GetItemText(r, 0), k.expectColumn0[r]);
    if (k.colTitle.empty()) {
      EXPECT_EQ(g.GetItemText(0, 0), k.expectColumn0[0]);
    }
  }
}

TEST(GridTitles, ReflashImageStaysInsideTheGrid) {
  CGridModel g(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g.GetCell(r, c)->m_bImageChanged = false;
  // The flags were cleared above, so a set flag comes from this call, whose range is cut to rows
  // and columns 1 to 2.
  g.ReflashImage(CCellRange(1, 1, 9, 9));
  EXPECT_TRUE(g.GetCell(2, 2)->m_bImageChanged);
  EXPECT_TRUE(g.GetCell(1, 1)->m_bImageChanged);
  EXPECT_FALSE(g.GetCell(0, 2)->m_bImageChanged);
  EXPECT_FALSE(g.GetCell(2, 0)->m_bImageChanged);
}

TEST(GridTitles, ShapeFontPairs) {
  RegisteredBindCells cells;
  CGridModel g(2, 2);
  ASSERT_TRUE(g.SetItemShxFont(0, 0, 0, "", {"txt.shx", "simplex.shx"}));
  ASSERT_TRUE(g.SetItemShxFont(0, 1, 1, "gbcbig.shx", {"gbcbig.shx"}));
  EXPECT_FALSE(g.SetItemShxFont(5, 5, 0, "", {}));
  EXPECT_EQ(g.GetItemText(0, 0), "txt.shx");
  EXPECT_EQ(g.GetCell(0, 0)->GetStyle(), 3u);
  EXPECT_EQ(g.GetCell(0, 0)->GetType(), 4);
  EXPECT_EQ(g.GetShxFontList(0, 1)->fonts, (std::vector<std::string>{"<未使用>", "gbcbig.shx"}));

  // Pairs the main font cell (0, 0) with the big font cell (0, 1); adding the same pair again is
  // refused and the list stays at one.
  EXPECT_TRUE(g.AddShxFont(0, 0, 0, 1));
  EXPECT_FALSE(g.AddShxFont(0, 0, 0, 1));
  EXPECT_EQ(g.GetShxFontPairs().size(), 1u);
  EXPECT_FALSE(g.SetBigShxState(0, 0, 1, 1));  // (1, 1) is no drop-down

  // A big font cannot go with a TrueType font, so the paired cell becomes read-only and its former
  // choice is kept in the cell's formula.
  g.SetItemText(0, 0, "Arial");  // a TrueType font
  g.ApplyShxFontStates();
  EXPECT_EQ(g.GetItemText(0, 1), "<不可用>");
  EXPECT_TRUE(g.GetItemState(0, 1) & GVS_READONLY);
  EXPECT_EQ(g.GetCell(0, 1)->GetFormula().m_sFormula, "gbcbig.shx");

  // With a shape font again the cell can be edited, but it shows the unused entry, not the earlier
  // choice.
  g.SetItemText(0, 0, "simplex.shx");
  g.ApplyShxFontStates();
  EXPECT_EQ(g.GetItemText(0, 1), "<未使用>");
  EXPECT_FALSE(g.GetItemState(0, 1) & GVS_READONLY);
}

}  // namespace

// Row numbers that outgrow the heading column widen it, whichever way they were written.
TEST(GridTitles, LongRowNumbersWidenTheHeadingColumn) {
  CGridModel g(3, 3);
  g.DrawTableTitle();
  const int narrow = g.GetColumnWidth(0);
  // Row 2 gets 99970 + 1 = 99971, which is wider than the column made for one-digit numbers.
  g.DrawTableTitle(1, 99970, false, false);
  ASSERT_EQ(g.GetItemText(2, 0), "99971");
  const int need = g.GetCellTextExtent(2, 0).width();
  EXPECT_GT(need, narrow);
  EXPECT_GE(g.GetColumnWidth(0), need) << "the whole number shows";
  // Short labels again leave the width alone.
  g.DrawTableTitle(1, 1, false, false);
  EXPECT_GE(g.GetColumnWidth(0), need);

  CGridModel big(100000, 2);
  big.DrawTableTitle();
  EXPECT_GE(big.GetColumnWidth(0), big.GetCellTextExtent(99999, 0).width());
  EXPECT_GT(big.GetColumnWidth(0), 30);
}
