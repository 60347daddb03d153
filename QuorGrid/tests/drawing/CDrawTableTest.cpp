/*
 * Checks how CDrawTable turns a CTableParam into drawing objects: JLine for borders, JText for
 * texts and JBlock for picture cells, with clones of the caller's extra objects at the end. A
 * typical test draws a small table, sorts the result by type with LinesOf and TextsOf, and
 * compares coordinates worked out by hand. The insert point is the table's top left corner; x
 * grows to the right and y falls from row to row. Pointers from TextsOf refer to objects in the
 * drawn array, so that array must outlive them.
 */
#include "QuorGrid/CDrawTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorView/JBlock.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "../TableTestUtil.h"

namespace {

// A rows x cols table of 10 x 30 cells whose texts are "r,c".
using tabletest::Grid;

// A line cut down to its end points and layer. Equality allows 1e-9 per coordinate but is strict
// about direction: the same line drawn from the other end does not match.
struct Seg {
  double x1, y1, x2, y2;
  std::string layer;
  bool operator==(const Seg& o) const {
    return std::abs(x1 - o.x1) < 1e-9 && std::abs(y1 - o.y1) < 1e-9 && std::abs(x2 - o.x2) < 1e-9 &&
           std::abs(y2 - o.y2) < 1e-9 && layer == o.layer;
  }
};
// gtest uses this operator to print a Seg when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")@" << s.layer;
}

// Keeps the order of the array, so comparing the result with a list also checks the order in which
// lines are drawn.
std::vector<Seg> LinesOf(JImageArray& a) {
  std::vector<Seg> out;
  for (int i = 0; i < a.GetSize(); ++i)
    if (auto* l = dynamic_cast<JLine*>(a[i]))
      out.push_back({l->startPoint().x, l->startPoint().y, l->endPoint().x, l->endPoint().y, l->m_sLayer});
  return out;
}

std::vector<JText*> TextsOf(JImageArray& a) {
  std::vector<JText*> out;
  for (int i = 0; i < a.GetSize(); ++i)
    if (auto* t = dynamic_cast<JText*>(a[i])) out.push_back(t);
  return out;
}

// Gives border, inner lines and texts three different layer names, so the layer of an object tells
// which role the drawer gave it.
CDrawTable Drawer(double scale = 1.0) {
  CDrawTable d(scale);
  d.m_OutLineLayer.Name = "OUT";
  d.m_InLineLayer.Name = "IN";
  d.m_TextLayer.Name = "TXT";
  d.m_TextFont.StyleName = "Standard";
  d.m_TextFont.Height = 2.5;
  d.m_TextFont.WidthFactor = 0.8;
  return d;
}

}  // namespace

TEST(CDrawTable, PlainTableGivesOneLinePerGridLineOnItsLayer) {
  CTableParam t = Grid(2, 3);
  CDrawTable d = Drawer();
  // Of the four flags after the insert point, 1 in the first leaves out the texts and 0 in the
  // second leaves out the lines.
  JImageArray out = d.DrawTable(t, JPoint3d(100, 50, 0), 0, 1, 1, 0);
  // Horizontals come first from top to bottom, then verticals from left to right. Two rows of 10
  // and three columns of 30 from (100, 50) end at x = 190 and y = 30, which makes 3 + 4 = 7 lines.
  EXPECT_EQ(LinesOf(out), (std::vector<Seg>{{100, 50, 190, 50, "OUT"},
                                             {100, 40, 190, 40, "IN"},
                                             {100, 30, 190, 30, "OUT"},
                                             {100, 50, 100, 30, "OUT"},
                                             {130, 50, 130, 30, "IN"},
                                             {160, 50, 160, 30, "IN"},
                                             {190, 50, 190, 30, "OUT"}}));
  std::vector<JText*> texts = TextsOf(out);
  ASSERT_EQ(texts.size(), 6u);
  // Index 4 is row 1, column 1 (1 * 3 + 1). That cell spans x 130 to 160 and y 40 to 30, so its
  // centre is (145, 35).
  EXPECT_EQ(texts[4]->m_sText, "1,1");
  EXPECT_DOUBLE_EQ(texts[4]->m_InsertPoint.x, 145);
  EXPECT_DOUBLE_EQ(texts[4]->m_InsertPoint.y, 35);
  EXPECT_EQ(texts[4]->m_sLayer, "TXT");
  EXPECT_EQ(texts[4]->m_sStyle, "Standard");
  EXPECT_DOUBLE_EQ(texts[4]->m_dHeight, 2.5);
  EXPECT_DOUBLE_EQ(texts[4]->m_dWidthFactor, 0.8);
  EXPECT_EQ(texts[4]->m_nHorzAlign, 1);
  EXPECT_EQ(texts[4]->m_nVertAlign, 1);
  // Lines first, then the texts row by row.
  EXPECT_NE(dynamic_cast<JLine*>(out[6]), nullptr);
  EXPECT_NE(dynamic_cast<JText*>(out[7]), nullptr);
}

TEST(CDrawTable, ScaleMultipliesPositionsTextHeightsAndMargins) {
  CTableParam t = Grid(1, 1);
  t[0][0].m_sText = "a\r\nb";
  t[0][0].HAlign() = 0;
  t[0][0].VAlign() = 0;
  CDrawTable one = Drawer(1.0), two = Drawer(2.0);
  JImageArray a = one.DrawTable(t, JPoint3d(10, 20, 0), 0, 1, 1, 0);
  JImageArray b = two.DrawTable(t, JPoint3d(10, 20, 0), 0, 1, 1, 0);
  std::vector<Seg> la = LinesOf(a), lb = LinesOf(b);
  ASSERT_EQ(la.size(), lb.size());
  for (std::size_t i = 0; i < la.size(); ++i) {
    // Scaling works outward from the insert point (10, 20), which stays fixed, so offsets from it
    // are compared and not raw coordinates.
    EXPECT_DOUBLE_EQ(lb[i].x1 - 10, 2 * (la[i].x1 - 10));
    EXPECT_DOUBLE_EQ(lb[i].y2 - 20, 2 * (la[i].y2 - 20));
  }
  std::vector<JText*> ta = TextsOf(a), tb = TextsOf(b);
  ASSERT_EQ(ta.size(), 2u);
  ASSERT_EQ(tb.size(), 2u);
  // Left/top: one margin in from the corner; the second line one height and margin lower.
  EXPECT_DOUBLE_EQ(ta[0]->m_InsertPoint.x, 11);
  EXPECT_DOUBLE_EQ(ta[0]->m_InsertPoint.y, 19);
  // 19 - 3 - 1 = 15: the step between lines takes the height 3 plus the margin 1. The font height
  // of 2.5 set by Drawer does not enter it.
  EXPECT_DOUBLE_EQ(ta[1]->m_InsertPoint.y, 15);
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(tb[i]->m_InsertPoint.x - 10, 2 * (ta[i]->m_InsertPoint.x - 10));
    EXPECT_DOUBLE_EQ(tb[i]->m_InsertPoint.y - 20, 2 * (ta[i]->m_InsertPoint.y - 20));
    EXPECT_DOUBLE_EQ(tb[i]->m_dHeight, 2 * ta[i]->m_dHeight);
  }
}

TEST(CDrawTable, TextLinesFollowTheVerticalAlignmentAndStayInsideTheCell) {
  struct Case {
    int vAlign;
    std::vector<double> ys;  // cell from y = 0 down to -30, text height 3, scale 1
  } cases[] = {
      {0, {-1, -5, -9}},
      {1, {-11, -15, -19}},   // the middle line on the middle
      {2, {-21, -25, -29}},   // the last line one margin above the bottom border
  };
  for (const Case& c : cases) {
    CTableParam t = Grid(1, 2);
    // Three lines at a step of 4 need more than the 10 units Grid gives a row.
    t.m_aRowHeight[0] = 30;
    t[0][1].m_sText = "one\r\ntwo\r\nthree";
    t[0][1].VAlign() = c.vAlign;
    t[0][1].HAlign() = 2;
    CDrawTable d = Drawer();
    JImageArray out = d.DrawTable(t, JPoint3d(), 0, 0, 0, 0);
    EXPECT_TRUE(LinesOf(out).empty());
    std::vector<JText*> texts = TextsOf(out);
    // One text from the first cell plus three from the second, so the lines under test start at
    // index 1.
    ASSERT_EQ(texts.size(), 4u) << c.vAlign;
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(texts[1 + i]->m_InsertPoint.y, c.ys[i]) << "align " << c.vAlign << " line " << i;
      // The second column ends at x = 60; less the margin of 1 that is 59.
      EXPECT_DOUBLE_EQ(texts[1 + i]->m_InsertPoint.x, 59);  // right edge less the margin
    }
    EXPECT_EQ(texts[3]->m_sText, "three");
    EXPECT_EQ(texts[3]->m_nVertAlign, c.vAlign);
  }
}

TEST(CDrawTable, HorizontalMergeSplitsInnerVerticalsAndCentresTheBlockText) {
  CTableParam t = Grid(3, 3);
  // Row 1, from column 0 to column 2.
  t.m_aHorUnion.Add(sUnion(1, 0, 2));
  CDrawTable d = Drawer();
  JImageArray out = d.DrawTable(t, JPoint3d(), 0, 1, 1, 0);
  std::vector<Seg> lines = LinesOf(out);
  // Skips the four horizontals. The verticals at x = 30 and 60 break between y = -10 and -20,
  // where the merged row lies, and so become two pieces each.
  EXPECT_EQ(std::vector<Seg>(lines.begin() + 4, lines.end()),
            (std::vector<Seg>{{0, 0, 0, -30, "OUT"},
                              {30, 0, 30, -10, "IN"},
                              {30, -20, 30, -30, "IN"},
                              {60, 0, 60, -10, "IN"},
                              {60, -20, 60, -30, "IN"},
                              {90, 0, 90, -30, "OUT"}}));
  std::vector<JText*> texts = TextsOf(out);
  // Nine cells less the two covered by the merge. The block's text comes from its first cell and
  // is centred on the full width, 90 / 2 = 45.
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[3]->m_sText, "1,0");
  EXPECT_DOUBLE_EQ(texts[3]->m_InsertPoint.x, 45);
  EXPECT_EQ(texts[4]->m_sText, "2,0");
}

TEST(CDrawTable, CornerGridLosesSegmentsInsideMerges) {
  CTableParam t = Grid(3, 3);
  // A block of 2 x 2 cells needs both kinds of union: horizontal ones for its rows and vertical
  // ones for its columns.
  t.m_aHorUnion.Merge(0, 1, 0, 1);
  t.m_aVerUnion.Merge(0, 1, 0, 1);
  t.m_aHorUnion.Add(sUnion(9, 0, 5));  // outside the table: ignored
  CDrawTableParam g;
  CDrawTable().TurnDlgParamToPt(t, g);
  // Three rows and columns of cells have four rows and columns of corners.
  ASSERT_EQ(g.m_PtArray.GetSize(), 4);
  ASSERT_EQ(g.m_PtArray[0].GetSize(), 4);
  // Corner (1, 1) lies in the middle of the merged block and loses its four segments. Each
  // neighbour checked below loses the one segment that pointed to it.
  const sPt& centre = g.m_PtArray[1][1];
  EXPECT_EQ(centre.SegmentCount(), 0);
  EXPECT_EQ(g.m_PtArray[0][1].m_bDown, 0);
  EXPECT_EQ(g.m_PtArray[1][0].m_bRight, 0);
  EXPECT_EQ(g.m_PtArray[1][2].m_bLeft, 0);
  EXPECT_EQ(g.m_PtArray[2][1].m_bUp, 0);
  // The bottom right corner of the table has just its up and left segments.
  EXPECT_EQ(g.m_PtArray[3][3].SegmentCount(), 2);
  EXPECT_DOUBLE_EQ(g.m_PtArray[3][3].m_Pt.x, 90);
  EXPECT_DOUBLE_EQ(g.m_PtArray[3][3].m_Pt.y, -30);
}

TEST(CDrawTable, PictureCellsBecomeBlocksAndTemplatesWrapTheText) {
  CTableParam t = Grid(1, 3);
  t.m_aColWidth = {30, 30, 30};
  sCellText& pic = t[0][0];
  pic.m_nType = 1;
  pic.m_Param.m_sFormula = "PIPE";
  pic.m_dScale = 1.0;
  // The line's extent, 56 x 4, serves as the size of the picture.
  pic.Database().AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(56, 4, 0), ""));
  t[0][1].m_nType = 2;
  // The own text takes the place of the markers and what stands between them: "A" + "12" + "B".
  t[0][1].m_Param.m_sFormula = "A<<<x>>>B";
  t[0][1].m_sText = "12";
  t[0][2].m_nType = 2;
  t[0][2].m_Param.m_sFormula = "A>>>x<<<B";  // markers out of order: the text alone
  t[0][2].m_sText = "12";

  JImageArray extra;
  extra.Add(new JCircle(JPoint3d(1, 1, 0), 2, "X"));
  CDrawTable d = Drawer();
  JImageArray out = d.DrawTable(t, JPoint3d(100, 0, 0), extra, 0, 1, 1, 0);
  ASSERT_EQ(extra.GetSize(), 1);
  ASSERT_NE(dynamic_cast<JCircle*>(out[out.GetSize() - 1]), nullptr);
  EXPECT_NE(out[out.GetSize() - 1], extra[0]);  // a clone

  JBlock* block = nullptr;
  for (int i = 0; i < out.GetSize(); ++i)
    if (auto* b = dynamic_cast<JBlock*>(out[i])) block = b;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->m_sBlockName, "PIPE");
  // Box 28 x 8, picture 56 x 4: the width decides, f = 0.5; centred vertically.
  // (The line's extent carries a hair of padding.)
  EXPECT_NEAR(block->m_ptScale.x, 0.5, 1e-9);
  EXPECT_NEAR(block->m_ptScale.z, 0.5, 1e-9);
  EXPECT_NEAR(block->m_ptInsert.x, 100, 1e-9);
  EXPECT_NEAR(block->m_ptBase.x, 101, 1e-9);
  // At f = 0.5 the picture is 28 x 2 in a box 8 high, which leaves (8 - 2) / 2 = 3 below it. The
  // box starts one margin above the cell's bottom, at -9, so the base is at -6.
  EXPECT_NEAR(block->m_ptBase.y, -9 + 3, 1e-9);
  std::vector<JText*> texts = TextsOf(out);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->m_sText, "A12B");
  EXPECT_EQ(texts[1]->m_sText, "12");

  // No texts: the block stays. No lines: texts and blocks only.
  JImageArray noText = d.DrawTable(t, JPoint3d(), 1, 1, 1, 0);
  EXPECT_TRUE(TextsOf(noText).empty());
  // Four border lines, two inner verticals and the block.
  EXPECT_EQ(noText.GetSize(), 4 + 2 + 1);
  JImageArray noLines = d.DrawTable(t, JPoint3d(), 0, 0, 1, 0);
  // One block and two texts. With the second flag at 0 the inner lines go too, although the third
  // flag is still 1.
  EXPECT_EQ(noLines.GetSize(), 3);
}

TEST(CDrawTable, NormalisesTheCallersTableKeepingItsNameAndSkipsEmptyTables) {
  CTableParam t;
  t.m_nRow = 2;
  t.m_nCol = 1;
  t.m_sName = "schedule";
  t.m_aColWidth = CDoubleArray{0.0};  // a zero width: coinciding corners draw no line
  CDrawTable d;
  JImageArray out = d.DrawTable(t, JPoint3d(), 0, 1, 1, 0);
  // The caller gave just the counts; DrawTable has built the missing rows and cells in the
  // caller's own table.
  EXPECT_EQ(t.GetSize(), 2);
  EXPECT_EQ(t[1].GetSize(), 1);
  EXPECT_EQ(t.m_sName, "schedule");
  // The horizontals have no length and drop out, while the two verticals stay although they
  // coincide. The layers are empty because this drawer was given no names.
  EXPECT_EQ(LinesOf(out), (std::vector<Seg>{{0, 0, 0, -20, ""}, {0, 0, 0, -20, ""}}));

  CTableParam empty;
  empty.m_nRow = 3;
  JImageArray extra;
  extra.Add(new JCircle(JPoint3d(), 1, ""));
  // Rows without columns count as an empty table: not even the extra objects are returned, and the
  // table is not filled in.
  EXPECT_EQ(d.DrawTable(empty, JPoint3d(), extra, 0, 1, 1, 0).GetSize(), 0);
  EXPECT_EQ(empty.GetSize(), 0);
}
