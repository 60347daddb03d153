/*
 * Checks CPickTable, which rebuilds a CTableParam from the loose lines and texts of a drawing.
 * Some tests draw a table with CDrawTable and expect the same sizes, texts and unions back; others
 * feed lines made by hand, with small gaps, stray objects or missing sides. The rest call single
 * steps: CompositorLine sorts lines and groups them into grid lines, CornerRows finds where row
 * and column groups meet, and AnalyseText fills one cell.
 */
#include "QuorGrid/CPickTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorView/JBlock.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "../TableTestUtil.h"

namespace {

using tabletest::Sizes;
using tabletest::TextsOf;
using tabletest::Unions;

void AddLine(JImageArray& a, double x1, double y1, double x2, double y2) {
  a.Add(new JLine(JPoint3d(x1, y1, 0), JPoint3d(x2, y2, 0), ""));
}
void AddText(JImageArray& a, double x, double y, const std::string& s, double h = 2.5) {
  a.Add(new JText(JPoint3d(x, y, 0), s, 1, 1, "", h, 1.0));
}

// The corner rows by the one-pair-at-a-time rule, for comparison.
std::vector<sPtArray> ExactRows(CPickTable& p, sLineGroups& hor, const sLineGroups& ver) {
  // One row of corners per horizontal group, built by trying each line of the group against the
  // vertical groups.
  std::vector<sPtArray> rows;
  for (std::size_t i = 0; i < hor.size(); ++i) {
    sPtArray row;
    for (sLine& l : hor[i]) {
      // Written into the caller's line, which is why hor is not const and why the last test passes
      // a copy of its groups.
      l.m_nIndex = static_cast<int>(i);
      sPtArray res;
      // The corners of each line are merged into the row gathered so far, so a grid line drawn in
      // several pieces still gives one row. A line that meets nothing adds nothing.
      if (p.AnalyseLineAndArr(l, ver, res)) p.PtArrToPtArr(row, res);
    }
    // An empty row is stored as well, so that row i keeps belonging to group i.
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST(CPickTable, ReadsBackWhatCDrawTableDrew) {
  CTableParam t;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) t.GetItemPtr(r, c)->m_sText = "r" + std::to_string(r) + "c" + std::to_string(c);
  t.m_aRowHeight = {12, 16};
  t.m_aColWidth = {30, 25, 40};
  t[0][1].m_sText = "Hello World";
  t[1][0].m_sText = "top\r\nmiddle\r\nbottom";
  t[1][0].VAlign() = 2;  // bottom-aligned: its last line must stay inside the cell
  t[1][2].VAlign() = 0;
  t[1][2].HAlign() = 0;
  CDrawTable d(1.0);
  // The cells come back with this height, since the picker takes it from the drawn texts.
  d.m_TextFont.Height = 2.0;
  JImageArray drawing = d.DrawTable(t, JPoint3d(100, 50, 0), 0, 1, 1, 0);

  CPickTable pick;
  // The extent of the reference counts, not its shape. A diagonal from (100, 22) to (195, 50)
  // covers the table: widths 30 + 25 + 40 = 95, heights 12 + 16 = 28.
  pick.m_RefImage.Add(new JLine(JPoint3d(100, 22, 0), JPoint3d(195, 50, 0), ""));
  CTableParam back;
  ASSERT_EQ(pick.PickTable(back, drawing), 1);
  EXPECT_EQ(back.m_nRow, 2);
  EXPECT_EQ(back.m_nCol, 3);
  EXPECT_EQ(Sizes(back.m_aRowHeight), (std::vector<double>{12, 16}));
  EXPECT_EQ(Sizes(back.m_aColWidth), (std::vector<double>{30, 25, 40}));
  EXPECT_DOUBLE_EQ(pick.m_InsertPt.x, 100);
  EXPECT_DOUBLE_EQ(pick.m_InsertPt.y, 50);
  EXPECT_EQ(pick.m_bOutlineMatch, 1);
  // Covers the cell of three lines too: it was drawn as three separate texts and has to come back
  // as one, joined by line breaks.
  EXPECT_EQ(TextsOf(back), TextsOf(t));
  EXPECT_DOUBLE_EQ(back[0][0].m_dTextHeight, 2.0);
  // Drawn with alignment 0 but read back as 1: the alignment of a text does not survive the round
  // trip.
  EXPECT_EQ(back[1][2].HAlign(), 1);
  EXPECT_TRUE(back.m_aHorUnion.IsEmpty());
  EXPECT_TRUE(back.m_aVerUnion.IsEmpty());

  // A frame that differs from the reference extent is flagged.
  CPickTable other;
  other.m_RefImage.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 10, 0), ""));
  CTableParam again;
  // A frame that does not match clears the flag but does not stop the pick.
  ASSERT_EQ(other.PickTable(again, drawing), 1);
  EXPECT_EQ(other.m_bOutlineMatch, 0);
}

TEST(CPickTable, MergedBlocksComeBackAsUnions) {
  CTableParam t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.GetItemPtr(r, c)->m_sText = std::to_string(r * 4 + c);
  t.m_aHorUnion.Merge(1, 2, 1, 2);  // 2 x 2 block at (1, 1)
  t.m_aVerUnion.Merge(1, 2, 1, 2);
  t.m_aHorUnion.Merge(3, 3, 0, 3);  // the whole last row
  CDrawTable d;
  JImageArray drawing = d.DrawTable(t, JPoint3d(), 0, 1, 1, 0);
  CPickTable pick;
  CTableParam back;
  ASSERT_EQ(pick.PickTable(back, drawing), 1);
  // A union holds a row with its first and last column, or a column with its first and last row.
  // The 2 x 2 block therefore gives two of each kind, while the last row, one cell high, gives a
  // horizontal one alone.
  EXPECT_EQ(Unions(back.m_aHorUnion), (std::vector<sUnion>{{1, 1, 2}, {2, 1, 2}, {3, 0, 3}}));
  EXPECT_EQ(Unions(back.m_aVerUnion), (std::vector<sUnion>{{1, 1, 2}, {2, 1, 2}}));
  EXPECT_EQ(back[1][1].m_sText, "5");
  // This cell held "10" but is covered by the block. Just the text of the block's first cell, "5",
  // was drawn, so the rest come back empty.
  EXPECT_EQ(back[2][2].m_sText, "");
  EXPECT_EQ(back[3][0].m_sText, "12");
  EXPECT_EQ(back[1][3].m_sText, "7");
}

TEST(CPickTable, LinesWithinTheToleranceFormOneGridLine) {
  struct Case {
    // Distance between the two lowest horizontals: 0.005 makes them one grid line, 0.02 makes a
    // second row that is 0.02 high.
    double gap;
    std::vector<double> heights;
  } cases[] = {{0.005, {10}}, {0.02, {10, 0.02}}};
  for (const Case& c : cases) {
    JImageArray a;
    AddLine(a, 0, 0, 20, 0);
    AddLine(a, 0, -10, 20, -10);
    AddLine(a, 0, -10 - c.gap, 20, -10 - c.gap);
    // Ends at -10.02 so that the sides reach the lower line in both cases.
    AddLine(a, 0, 0, 0, -10.02);
    AddLine(a, 20, 0, 20, -10.02);
    AddLine(a, 0, 0, 5, 5);                     // slanted
    AddLine(a, 3, 3, 3.005, 3.005);             // shorter than the tolerance
    a.Add(new JCircle(JPoint3d(5, -5, 0), 1, ""));
    JBlock* b = new JBlock();
    b->m_sBlockName = "B";
    a.Add(b);
    CPickTable pick;
    CTableParam back;
    ASSERT_EQ(pick.PickTable(back, a), 1) << c.gap;
    EXPECT_EQ(back.m_nCol, 1);
    ASSERT_EQ(back.m_aRowHeight.size(), c.heights.size()) << c.gap;
    // With the gap of 0.005 the height is still 10: the row is measured to the line at -10, not to
    // -10.005 or to a mean of the two.
    for (std::size_t i = 0; i < c.heights.size(); ++i) EXPECT_NEAR(back.m_aRowHeight[i], c.heights[i], 1e-9);
  }
}

TEST(CPickTable, CellTextsJoinByLinesFromTheTopAndWordsFromTheLeft) {
  JImageArray a;
  AddLine(a, 0, 0, 60, 0);
  AddLine(a, 0, -20, 60, -20);
  AddLine(a, 0, 0, 0, -20);
  AddLine(a, 30, 0, 30, -20);
  AddLine(a, 60, 0, 60, -20);
  // Added before "Hello" although it stands to its right, so the order in the result must come
  // from the positions and not from the array.
  AddText(a, 20, -5, "World");
  AddText(a, 8, -5.3, "Hello");  // a little lower, the same line
  AddText(a, 10, -12, "next");
  AddText(a, 30, -10, "border");  // on the border: no cell has it
  AddText(a, 45, -25, "outside");
  CPickTable pick;
  CTableParam back;
  ASSERT_EQ(pick.PickTable(back, a), 1);
  EXPECT_EQ(back[0][0].m_sText, "Hello World\r\nnext");
  EXPECT_DOUBLE_EQ(back[0][0].m_dTextHeight, 2.5);
  EXPECT_EQ(back[0][1].m_sText, "");
  // A cell that received no text keeps height 3.0 instead of the 2.5 of its neighbour.
  EXPECT_DOUBLE_EQ(back[0][1].m_dTextHeight, 3.0);

  // The public one-cell form takes the texts strictly inside.
  sPickTextArray texts;
  sPickText p;
  p.m_Pt = JPoint3d(5, -5, 0);
  p.m_sText = "in";
  p.m_dHeight = 2;
  texts.Add(p);
  // x = 10 is the right side of the cell passed below, so this text is not strictly inside.
  p.m_Pt = JPoint3d(10, -5, 0);
  p.m_sText = "edge";
  texts.Add(p);
  sCellText cell;
  // A type other than 0 beforehand shows that AnalyseText sets it back to plain text.
  cell.m_nType = 6;
  ASSERT_EQ(pick.AnalyseText(JPoint3d(0, 0, 0), JPoint3d(10, -10, 0), texts, cell, back), 1);
  EXPECT_EQ(cell.m_sText, "in");
  EXPECT_EQ(cell.m_nType, 0);
  EXPECT_DOUBLE_EQ(cell.m_dTextHeight, 2);
}

TEST(CPickTable, NoGridLinesOrTooLargeADrawingLeavesTheTableAlone) {
  CTableParam keep;
  keep.GetItemPtr(0, 0)->m_sText = "keep";
  JImageArray onlyHorizontal;
  AddLine(onlyHorizontal, 0, 0, 10, 0);
  AddLine(onlyHorizontal, 0, -5, 10, -5);
  CPickTable pick;
  // Without verticals there are no columns. The pick returns 0 and the caller's table keeps its
  // content.
  EXPECT_EQ(pick.PickTable(keep, onlyHorizontal), 0);
  EXPECT_EQ(keep[0][0].m_sText, "keep");

  sLineArray hor, ver;
  sPickTextArray texts;
  // 1100 horizontals and 1000 verticals would meet in 1,100,000 corners, which the picker refuses.
  for (int i = 0; i < 1100; ++i) hor.Add(sLine{0, -1.0 * i, 0, 1000});
  for (int i = 0; i < 1000; ++i) ver.Add(sLine{0, 1.0 * i, 0, -1100});
  EXPECT_EQ(pick.PickTable(keep, hor, ver, texts), 0);
  EXPECT_EQ(keep[0][0].m_sText, "keep");
  // The line arrays are used up even when the pick is refused, so a caller cannot pass them again.
  EXPECT_TRUE(hor.IsEmpty());
  EXPECT_TRUE(ver.IsEmpty());
}

TEST(CPickTable, CompositorSortsStablyAndChainsGroups) {
  CPickTable pick;
  sLineArray lines;
  lines.Add(sLine{0, 5.0, 1, 0});
  lines.Add(sLine{0, 1.0, 2, 0});
  lines.Add(sLine{0, 1.008, 3, 0});
  // It lies 0.016 from the first line of the group but 0.008 from its neighbour, and the neighbour
  // decides. A group can thus grow wider than one permitted gap.
  lines.Add(sLine{0, 1.016, 4, 0});  // chained to the previous two
  lines.Add(sLine{0, 5.0, 5, 0});
  sLineGroups groups;
  std::vector<double> gaps;
  // With 1 as the last argument the groups run from low to high position, as columns do from left
  // to right.
  ASSERT_EQ(pick.CompositorLine(lines, groups, gaps, 1), 1);
  EXPECT_TRUE(lines.IsEmpty());
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].GetSize(), 3);
  EXPECT_EQ(groups[1][0].m_dStart, 1);  // equal positions keep their order
  EXPECT_EQ(groups[1][1].m_dStart, 5);
  ASSERT_EQ(gaps.size(), 1u);
  // Measured between the first lines of the groups, 5.0 - 1.0, and not from 1.016. Two groups have
  // one gap.
  EXPECT_DOUBLE_EQ(gaps[0], 4.0);
}

// Hand-drawn tables (a segment per cell side, ends a little short or long, some
// sides left out) must give the same corners whether pairs of lines are tried one by
// one or only where they come near each other.
TEST(CPickTable, CornerRowsMatchThePairByPairRule) {
  // A fixed seed makes the tables the same on each run, so a failing round can be repeated.
  unsigned seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps around by definition, so the overflow here is intended to happen
    // and is well defined.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 6; ++round) {
    const int R = 4 + round, C = 3 + round;
    JImageArray a;
    // Odd rounds draw exactly, so that segments of one grid line share their height.
    auto jitter = [&] { return round % 2 ? 0.0 : (static_cast<double>(next() % 9) - 4) * 0.002; };
    // The border is drawn whole; an inner side is left out when the random number is a multiple of
    // 5. In even rounds the ends move by up to 4 * 0.002 = 0.008 along the line, and one end by up
    // to 0.002 across it.
    for (int i = 0; i <= R; ++i)
      for (int j = 0; j < C; ++j)
        if (i == 0 || i == R || next() % 5)
          AddLine(a, j * 10 + jitter(), -i * 8.0 + jitter() / 4, (j + 1) * 10 + jitter(), -i * 8.0);
    for (int j = 0; j <= C; ++j)
      for (int i = 0; i < R; ++i)
        if (j == 0 || j == C || next() % 5)
          AddLine(a, j * 10.0, -i * 8.0 + jitter(), j * 10.0 + jitter() / 4, -(i + 1) * 8.0 + jitter());
    // Spans y = -30 to -34 and so crosses the height of the grid line at -32, at an x where no
    // column line stands.
    AddLine(a, 3, -30, 3, -34);  // a stray tick inside a cell

    sLineArray hor, ver;
    // A horizontal is stored by its y, from left to right; a vertical by its x, from top to
    // bottom. The slight tilt of up to 0.002 stays below the 0.01 that tells the two apart.
    for (int i = 0; i < a.GetSize(); ++i) {
      auto* l = dynamic_cast<JLine*>(a[i]);
      const JPoint3d p1 = l->startPoint(), p2 = l->endPoint();
      if (std::abs(p1.y - p2.y) < 0.01)
        hor.Add(sLine{0, p1.y, std::min(p1.x, p2.x), std::max(p1.x, p2.x)});
      else
        ver.Add(sLine{0, p1.x, std::max(p1.y, p2.y), std::min(p1.y, p2.y)});
    }
    CPickTable pick;
    sLineGroups hg, vg;
    std::vector<double> hgap, vgap;
    pick.CompositorLine(hor, hg, hgap, 0);
    pick.CompositorLine(ver, vg, vgap, 1);
    // Copied because ExactRows writes into the lines it is given.
    sLineGroups hg2 = hg;
    std::vector<sPtArray> fast = pick.CornerRows(hg, vg);
    std::vector<sPtArray> exact = ExactRows(pick, hg2, vg);
    // ASSERT stops the test here, since the loops below index both results by the size of one.
    ASSERT_EQ(fast.size(), exact.size());
    for (std::size_t r = 0; r < fast.size(); ++r) {
      ASSERT_EQ(fast[r].GetSize(), exact[r].GetSize()) << "round " << round << " row " << r;
      for (int k = 0; k < fast[r].GetSize(); ++k) {
        const sPt &f = fast[r][k], &e = exact[r][k];
        EXPECT_DOUBLE_EQ(f.m_Pt.x, e.m_Pt.x);
        EXPECT_DOUBLE_EQ(f.m_Pt.y, e.m_Pt.y);
        EXPECT_EQ(f.m_nColLine, e.m_nColLine);
        EXPECT_EQ(f.m_nRowLine, e.m_nRowLine);
        EXPECT_EQ(f.m_bUp, e.m_bUp) << "round " << round << " row " << r << " corner " << k;
        EXPECT_EQ(f.m_bDown, e.m_bDown) << "round " << round << " row " << r << " corner " << k;
        EXPECT_EQ(f.m_bLeft, e.m_bLeft) << "round " << round << " row " << r << " corner " << k;
        EXPECT_EQ(f.m_bRight, e.m_bRight) << "round " << round << " row " << r << " corner " << k;
      }
    }
  }
}
