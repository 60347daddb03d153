/*
 * Moves tables into a grid with UpdateViewFromData and out again with UpdateDataFromView, and
 * checks what each direction keeps, converts or drops. Gtest builds the fixture anew for each
 * test, so no grid state passes from one to the next. Sizes become pixels at 5 per table unit,
 * merged blocks pass through the table's two union lists, and headings shift table cell (0, 0)
 * down or to the right.
 */
#include <gtest/gtest.h>

#include "BindTestCells.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/grid/CGridModel.h"

using namespace bindtest;

namespace {

class GridBinding : public testing::Test {
 protected:
  // Declared before the grid so that the classes are registered before g is built and stay so
  // until g is gone, as members are destroyed in reverse order.
  RegisteredBindCells cells;
  CGridModel g;
};

// Everything of a table the binding must keep, compared field by field.
void ExpectSameTable(const CTableParam& a, const CTableParam& b) {
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.m_nRow, b.m_nRow);
  EXPECT_EQ(a.m_nCol, b.m_nCol);
  // Sizes are compared exactly, without a tolerance: a height of 6.05 rebuilt from its 30 pixels
  // would come back as 6.0 and fail here.
  EXPECT_EQ(std::vector<double>(a.m_aRowHeight), std::vector<double>(b.m_aRowHeight));
  EXPECT_EQ(std::vector<double>(a.m_aColWidth), std::vector<double>(b.m_aColWidth));
  EXPECT_EQ(a.m_aHorUnion.Vector(), b.m_aHorUnion.Vector());
  EXPECT_EQ(a.m_aVerUnion.Vector(), b.m_aVerUnion.Vector());
  EXPECT_EQ(a.m_sName, b.m_sName);
}

TEST_F(GridBinding, TablePlacedAtHeaderOffsets) {
  CTableParam t = MakeTable(3, 4);
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(g.GetFixedRowCount(), 0);
  EXPECT_EQ(g.GetFixedColumnCount(), 0);
  EXPECT_EQ(g.GetItemText(2, 3), "r2c3");
  EXPECT_EQ(g.UpdateViewFromData(CCellID(0, 0)), CCellID(0, 0));

  CGridModel h;
  // A column title adds one heading row and no heading column, so the 3 x 4 table fills a 4 x 4
  // grid and starts at (1, 0).
  h.m_TableTitle.m_sColTitle = "A";
  h.UpdateViewFromData(t);
  EXPECT_EQ(h.GetRowCount(), 4);
  EXPECT_EQ(h.GetColumnCount(), 4);
  EXPECT_EQ(h.GetFixedRowCount(), 1);
  EXPECT_EQ(h.GetItemText(1, 0), "r0c0");
  EXPECT_EQ(h.GetItemText(0, 0), "A");  // the column labels start at column 0

  CGridModel n;
  n.m_bNumberedHeader = true;
  // The mapping follows the flag even before a table is placed: numbered headings take row 0 and
  // column 0, so the grid becomes 3 + 1 by 4 + 1.
  EXPECT_EQ(n.UpdateViewFromData(CCellID(0, 0)), CCellID(1, 1));
  n.UpdateViewFromData(t);
  EXPECT_EQ(n.GetRowCount(), 4);
  EXPECT_EQ(n.GetColumnCount(), 5);
  EXPECT_EQ(n.GetItemText(1, 1), "r0c0");
  EXPECT_EQ(n.GetItemText(0, 2), "B");
  EXPECT_EQ(n.GetItemText(3, 0), "3");
}

TEST_F(GridBinding, ReadBackGivesTheSameTable) {
  CTableParam t = MakeTable(3, 4);
  // Neither size is a whole number of pixels (30.25 and 61.7), so an exact read-back needs the
  // sizes given at binding, not a division of the pixels.
  t.m_aRowHeight[1] = 6.05;
  t.m_aColWidth[2] = 12.34;
  sCellText& c = *t.GetItemPtr(1, 2);
  c.HAlign() = 2;
  c.VAlign() = 0;
  c.m_nExtra = 1;
  c.m_sExtra2 = "255,0,0";
  c.m_sExtra3 = "0,0,255";
  c.m_dTextHeight = 4.5;
  c.m_Param.m_nData1 = 7;
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetRowHeight(1), 30);  // trunc(6.05 * 5 + 0.5)
  EXPECT_TRUE(g.GetItemState(1, 2) & GVS_READONLY);
  // The table writes red first, while a grid colour holds red in its lowest byte.
  EXPECT_EQ(g.GetItemBkColour(1, 2), 0x0000FFu);

  CTableParam back;
  g.UpdateDataFromView(back);
  ExpectSameTable(back, t);
  const sCellText& b = back[1][2];
  EXPECT_EQ(b.HAlign(), 2);
  EXPECT_EQ(b.VAlign(), 0);
  EXPECT_EQ(b.m_nExtra, 1);
  EXPECT_EQ(b.m_sExtra2, "255,0,0");
  EXPECT_EQ(b.m_sExtra3, "0,0,255");
  EXPECT_DOUBLE_EQ(b.m_dTextHeight, 4.5);
  EXPECT_EQ(b.m_Param.m_nData1, 7);
  // Cells without colours of their own stay without them.
  EXPECT_EQ(back[0][0].m_sExtra2, "");
  EXPECT_EQ(back[0][0].m_sExtra3, "");
  EXPECT_EQ(back[0][0].m_nExtra, 0);
}

TEST_F(GridBinding, SizeChangedInTheGridReadsBackFromPixels) {
  CTableParam t = MakeTable(2, 2);
  t.m_aRowHeight[0] = 6.05;
  g.UpdateViewFromData(t);
  // The new pixel height overrides the 6.05 from the table: 40 / 5 = 8.0.
  g.SetRowHeight(0, 40);
  CTableParam back;
  g.UpdateDataFromView(back);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[0], 8.0);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[1], 10.0);

  // Once rows come in, a row at the old position is another row: its pixels count.
  CTableParam fine = MakeTable(2, 1);
  fine.m_aRowHeight[1] = 6.05;
  g.UpdateViewFromData(fine);
  // The insertion pushes the 6.05 row from 1 to 2, where its 30 pixels read as 30 / 5 = 6.0. Row 1
  // is now the former row 0, so a size remembered by position must not be applied to it.
  g.InsertRow("", 0);
  g.UpdateDataFromView(back);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[1], 10.0);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[2], 6.0);

  g.m_dScale = 2.0;
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetRowHeight(1, true), 100);
}

TEST_F(GridBinding, CallerTableIsNotChanged) {
  CTableParam t = MakeTable(10, 3);
  t.m_sName = "parts";
  // A horizontal union holds a row and its first and last column, a vertical one a column and its
  // first and last row. These two rows over columns 0 to 2 and three columns over rows 0 to 1
  // describe one block, (0, 0)-(1, 2).
  t.m_aHorUnion.Add(sUnion(0, 0, 2));
  t.m_aHorUnion.Add(sUnion(1, 0, 2));
  t.m_aVerUnion.Add(sUnion(0, 0, 1));
  t.m_aVerUnion.Add(sUnion(1, 0, 1));
  t.m_aVerUnion.Add(sUnion(2, 0, 1));
  t.GetItemPtr(4, 1)->m_dTextHeight = 3.33;
  const CTableParam before = t;

  g.SetRowCount(8);
  g.SetColumnCount(3);
  g.m_bGrowRows = false;
  g.m_bTextHeightFont = true;
  // Ten rows placed at row 5 of an 8-row grid that may not grow leave room for three, so grid row
  // 7 shows table row 2. The cut must not shorten the caller's own lists.
  g.UpdateViewFromData(CCellRange(5, 0, 7, 2), t, 1);
  ExpectSameTable(t, before);
  EXPECT_DOUBLE_EQ(t[4][1].m_dTextHeight, 3.33);
  EXPECT_EQ(g.GetRowCount(), 8);  // cut to the grid
  EXPECT_EQ(g.GetItemText(7, 2), "r2c2");

  g.UpdateViewFromData(CCellRange(0, 0, 7, 2), t, 1);
  ExpectSameTable(t, before);
  EXPECT_EQ(g.GetMergedRanges(), std::vector<CCellRange>{CCellRange(0, 0, 1, 2)});
  // The height given keeps its value; the font is made at twentieths.
  EXPECT_DOUBLE_EQ(g.GetCell(4, 1)->GetTextHeight(), 3.33);
  EXPECT_EQ(g.GetCell(4, 1)->GetFont()->lfHeight, 17);  // trunc(5 * 3.35 + 0.5)
}

TEST_F(GridBinding, MergesRoundTrip) {
  CGridModel src(4, 5);
  src.MergeCells(1, 1, 2, 3);
  src.MergeCells(0, 4, 3, 4);
  src.MergeCells(3, 0, 3, 2);
  CTableParam t;
  src.UpdateDataFromView(t);
  // A block several rows and columns large goes into both lists, once per row and once per column.
  // The block one column wide appears just in the vertical list, the one a single row high just in
  // the horizontal list.
  EXPECT_EQ(t.m_aHorUnion.Vector(),
            (std::vector<sUnion>{sUnion(1, 1, 3), sUnion(2, 1, 3), sUnion(3, 0, 2)}));
  EXPECT_EQ(t.m_aVerUnion.Vector(),
            (std::vector<sUnion>{sUnion(1, 1, 2), sUnion(2, 1, 2), sUnion(3, 1, 2), sUnion(4, 0, 3)}));

  g.SetRowCount(6);
  g.SetColumnCount(6);
  g.MergeCells(0, 0, 5, 5);  // whatever was merged there goes first
  // The offset (1, 1) moves each block: (1, 1)-(2, 3) becomes (2, 2)-(3, 4).
  g.UpdateViewFromData(CCellRange(1, 1, 4, 5), t, 1);
  EXPECT_EQ(g.GetMergedRanges(),
            (std::vector<CCellRange>{CCellRange(1, 5, 4, 5), CCellRange(2, 2, 3, 4), CCellRange(4, 1, 4, 3)}));
}

TEST_F(GridBinding, LongUnionListsAllMerge) {
  CTableParam t = MakeTable(600, 2);
  for (int r = 0; r < 600; ++r) t.m_aHorUnion.Add(sUnion(r, 0, 1));
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetMergedRanges().size(), 600u);
  EXPECT_EQ(g.GetMergedRanges().back(), CCellRange(599, 0, 599, 1));
}

TEST_F(GridBinding, CheckBoxesAndDropDowns) {
  CTableParam t = MakeTable(1, 4);
  sCellText* a = t.GetItemPtr(0, 0);
  a->m_aOption = {"1", "0"};
  a->m_sText = "1";
  sCellText* b = t.GetItemPtr(0, 1);
  // With a text other than 1 or 0 the caption stays visible, the tick agrees with m_bFitAll, and
  // both read back.
  b->m_aOption = {"0", "1"};
  b->m_sText = "yes";
  b->m_bFitAll = 1;
  sCellText* c = t.GetItemPtr(0, 2);
  c->m_aOption = {"steel", "wood"};
  c->m_sText = "wood";
  sCellText* d = t.GetItemPtr(0, 3);
  d->m_aOption = {"<button=x>"};
  g.UpdateViewFromData(t);

  EXPECT_EQ(g.GetCellType(0, 0), GRIDCELL_CHECK);
  EXPECT_EQ(g.GetCell(0, 0)->GetCheck(), 1);
  EXPECT_EQ(g.GetItemText(0, 0), "");
  EXPECT_EQ(g.GetItemText(0, 1), "yes");
  EXPECT_EQ(g.GetCell(0, 1)->GetCheck(), 1);
  EXPECT_EQ(g.GetCellType(0, 2), GRIDCELL_COMBO);
  EXPECT_EQ(g.GetCell(0, 2)->GetStyle(), 2u);
  // Without the button-cell flag button markup is one more drop-down option.
  EXPECT_EQ(g.GetCellType(0, 3), GRIDCELL_COMBO);

  CTableParam back;
  g.UpdateDataFromView(back);
  // The tick turns back into the text "1", but the two options that made the cell a check box are
  // not given back.
  EXPECT_EQ(back[0][0].m_sText, "1");
  EXPECT_TRUE(back[0][0].m_aOption.empty());
  EXPECT_EQ(back[0][1].m_sText, "yes");
  EXPECT_EQ(back[0][1].m_bFitAll, 1);
  EXPECT_EQ(back[0][2].m_aOption, (std::vector<std::string>{"steel", "wood"}));
  EXPECT_EQ(back[0][2].m_sText, "wood");
  EXPECT_EQ(back[0][3].m_aOption, std::vector<std::string>{"<button=x>"});
}

TEST_F(GridBinding, RichTextClassOnlyForRtf) {
  CTableParam t = MakeTable(1, 2);
  // Both cells have type 7, so the type alone does not choose the rich class; the RTF opening of
  // the text decides.
  t.GetItemPtr(0, 0)->m_nType = 7;
  t.GetItemPtr(0, 0)->m_sText = "plain";
  t.GetItemPtr(0, 1)->m_nType = 7;
  t.GetItemPtr(0, 1)->m_sText = "{\\rtf1 hi}";
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetCellType(0, 0), GRIDCELL_TEXT);
  EXPECT_EQ(g.GetCellType(0, 1), GRIDCELL_RICH);
}

TEST_F(GridBinding, BlackAndEmptyColoursAreNoColour) {
  CTableParam t = MakeTable(1, 2);
  // Black counts as no colour in both directions: here the cell stays white, and black set in the
  // grid itself reads back as an empty string.
  t.GetItemPtr(0, 0)->m_sExtra2 = "0,0,0";
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetItemBkColour(0, 0), 0xFFFFFFu);
  g.SetItemBkColour(0, 1, 0);
  CTableParam back;
  g.UpdateDataFromView(back);
  EXPECT_EQ(back[0][0].m_sExtra2, "");
  EXPECT_EQ(back[0][1].m_sExtra2, "");
}

TEST_F(GridBinding, PictureCellKeepsItsSettingsWhenEdited) {
  CTableParam t = MakeTable(1, 2);
  sCellText* p = t.GetItemPtr(0, 0);
  p->m_nType = 1;
  p->m_sImgName = "plan.png";
  p->m_dScale = 2.5;
  g.UpdateViewFromData(t);
  // Neither the modified mark nor the merge may make the read-back drop the image name and scale.
  g.SetModified(true, 0, 0);
  g.MergeCells(0, 0, 0, 1);

  CTableParam back;
  g.UpdateDataFromView(back);
  EXPECT_EQ(back[0][0].m_nType, 1);
  EXPECT_EQ(back[0][0].m_sImgName, "plan.png");
  EXPECT_DOUBLE_EQ(back[0][0].m_dScale, 2.5);

  // A picture cell whose settings are gone reads back as a text cell.
  g.GetCell(0, 1)->SetType(5);
  g.UpdateDataFromView(back);
  EXPECT_EQ(back[0][1].m_nType, 0);
}

TEST_F(GridBinding, TextsConvertBetweenDrawingAndDialogForms) {
  CTableParam t = MakeTable(1, 1);
  t.GetItemPtr(0, 0)->m_sText = "30%%d";
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetItemText(0, 0), "30度数符号");
  CTableParam back;
  g.UpdateDataFromView(back);
  EXPECT_EQ(back[0][0].m_sText, "30%%d");

  g.m_bDrawText = false;
  g.UpdateViewFromData(t);
  EXPECT_EQ(g.GetItemText(0, 0), "30%%d");
}

// Reading back replaces the table's cells, sizes and blocks; its name and data bytes
// are the table's own and stay.
TEST_F(GridBinding, ReadBackResetsTheTargetTableButKeepsItsNameAndData) {
  g.UpdateViewFromData(MakeTable(2, 2));
  CTableParam back = MakeTable(5, 5);
  back.m_sName = "old";
  back.m_aData = {1, 2, 0, 255};
  back.m_aHorUnion.Add(sUnion(0, 0, 4));
  g.UpdateDataFromView(CCellID(1, 1), back);
  EXPECT_EQ(back.m_nRow, 1);
  EXPECT_EQ(back.m_nCol, 1);
  EXPECT_EQ(back.m_sName, "old");
  EXPECT_EQ(back.m_aData, (std::vector<uint8_t>{1, 2, 0, 255}));
  EXPECT_TRUE(back.m_aHorUnion.IsEmpty());
  EXPECT_EQ(back[0][0].m_sText, "r1c1");

  sCellText one;
  g.UpdateDataFromView(CCellID(0, 1), one);
  EXPECT_EQ(one.m_sText, "r0c1");
  sCellText none("keep");
  g.UpdateDataFromView(CCellID(9, 9), none);
  EXPECT_EQ(none.m_sText, "keep");
}

TEST_F(GridBinding, GrowsOnlyWhereAllowed) {
  g.SetRowCount(2);
  g.SetColumnCount(2);
  // Placed at (1, 1), a 3 x 3 table needs 1 + 3 = 4 rows and columns. Rows grow by default, while
  // columns stay at 2 until m_bGrowCols is set.
  g.UpdateViewFromData(CCellRange(1, 1, 1, 1), MakeTable(3, 3), 1);
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetColumnCount(), 2);
  EXPECT_EQ(g.GetItemText(3, 1), "r2c0");
  g.m_bGrowCols = true;
  g.UpdateViewFromData(CCellRange(1, 1, 1, 1), MakeTable(3, 3), 1);
  EXPECT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(g.GetItemText(3, 3), "r2c2");
}

}  // namespace
