#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "../TableTestUtil.h"

namespace {

using tabletest::Grid;
using tabletest::Sizes;
using tabletest::TextsOf;
using tabletest::Unions;

using U = std::vector<sUnion>;

TEST(CTableParamRevise, KeepsNameRectangleAndEveryUnsizedField) {
  // Growing or drawing a table runs ReviseParam; nothing but the sized lists may change.
  CTableParam t = Grid(2, 2);
  t.m_sName = "bill";
  t.m_rcData = JRect(1, 9, 5, 2);
  t.m_aData = {7, 8};
  t.m_nData = 3;
  t.m_ptData = JPoint3d(1, 2, 3);
  t.m_aStr1 = {"s"};
  t.m_Title.m_nFixedRow = 1;
  t.m_nRow = 3;
  t.ReviseParam();
  EXPECT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t.m_sName, "bill");
  EXPECT_DOUBLE_EQ(t.m_rcData.left, 1);
  EXPECT_DOUBLE_EQ(t.m_rcData.top, 9);
  EXPECT_EQ(t.m_aData, (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(t.m_nData, 3);
  EXPECT_EQ(t.m_ptData, JPoint3d(1, 2, 3));
  EXPECT_EQ(t.m_aStr1.size(), 1u);
  EXPECT_EQ(t.m_Title.m_nFixedRow, 1);

  // The append paths of row and column insertion go through it too.
  t.InsertRow(-1, 1);
  t.InsertCol(99, 2);
  EXPECT_EQ(t.m_sName, "bill");
  EXPECT_EQ(t.m_nRow, 4);
  EXPECT_EQ(t.m_nCol, 4);
}

TEST(CTableParamSizes, TotalsAndAutoSize) {
  CTableParam t = Grid(2, 3);
  t.m_aColWidth = {10, 20, 30};
  t.m_aRowHeight = {5, 15};
  EXPECT_DOUBLE_EQ(t.GetTotalWidth(), 60);
  EXPECT_DOUBLE_EQ(t.GetTotalHeight(), 20);
  t.AutoSize(JRect(0, 40, 120, 0));
  EXPECT_EQ(Sizes(t.m_aColWidth), (std::vector<double>{20, 40, 60}));
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{10, 30}));
  // Zero totals are left alone rather than divided by.
  CTableParam empty;
  empty.m_aColWidth = {0, 0};
  empty.AutoSize(JRect(0, 10, 10, 0));
  EXPECT_EQ(Sizes(empty.m_aColWidth), (std::vector<double>{0, 0}));
}

TEST(CTableParamRows, InsertRowShiftsCellsSizesAndMerges) {
  CTableParam t = Grid(3, 2);
  t.m_aRowHeight = {5, 6, 7};
  t.m_aHorUnion.Add(sUnion(1, 0, 1));
  t.m_aVerUnion.Add(sUnion(0, 0, 2));
  CTableParam before = t;

  ASSERT_EQ(t.InsertRow(0, 2), 1);
  EXPECT_EQ(t.m_nRow, 5);
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{5, 5, 5, 6, 7}));
  EXPECT_EQ(t.GetItem(2, 1).m_sText, "0,1");
  EXPECT_DOUBLE_EQ(t.GetItem(0, 0).m_dTextHeight, 2.5);  // filler cells
  EXPECT_EQ(Unions(t.m_aHorUnion), (U{sUnion(3, 0, 1)}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (U{sUnion(0, 2, 4)}));

  // Inside a vertical merge the merge grows.
  t = before;
  t.InsertRow(1, 2);
  EXPECT_EQ(Unions(t.m_aVerUnion), (U{sUnion(0, 0, 4)}));
  EXPECT_EQ(Unions(t.m_aHorUnion), (U{sUnion(3, 0, 1)}));
  EXPECT_EQ(t.GetItem(3, 0).m_sText, "1,0");

  // Past the end: appended with the last height.
  t = before;
  t.InsertRow(3, 1);
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{5, 6, 7, 7}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (U{sUnion(0, 0, 2)}));
}

TEST(CTableParamRows, InsertColShiftsCellsWidthsAndMerges) {
  CTableParam t = Grid(2, 3);
  t.m_aColWidth = {10, 20, 30};
  t.m_aHorUnion.Add(sUnion(0, 1, 2));
  t.m_aVerUnion.Add(sUnion(2, 0, 1));
  ASSERT_EQ(t.InsertCol(1, 1), 1);
  EXPECT_EQ(t.m_nCol, 4);
  EXPECT_EQ(Sizes(t.m_aColWidth), (std::vector<double>{10, 20, 20, 30}));
  EXPECT_EQ(TextsOf(t)[1], (std::vector<std::string>{"1,0", "", "1,1", "1,2"}));
  EXPECT_EQ(Unions(t.m_aHorUnion), (U{sUnion(0, 2, 3)}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (U{sUnion(3, 0, 1)}));
}

TEST(CTableParamRows, InsertionIntoARaggedTableDoesNotOverrun) {
  // Tables read from text have rows of different lengths and no sizes yet.
  CTableParam t;
  t.LoadString("a|b,c,d", "|", ",");
  t.m_nRow = 5;  // declared beyond the rows held
  EXPECT_EQ(t.InsertRow(3, 1), 1);
  EXPECT_EQ(t.InsertCol(2, 1), 1);
  EXPECT_EQ(t.GetSize(), t.m_nRow);
  for (const RowCell& row : t) EXPECT_EQ(row.GetSize(), t.m_nCol);
  EXPECT_EQ(t.GetItem(1, 3).m_sText, "d");
}

TEST(CTableParamRows, DeletingKeepsMergesOnTheCellsTheyCovered) {
  // A 2x3 block at rows 1..2, columns 1..3 of a 4x5 table.
  CTableParam base = Grid(4, 5);
  base.Merge(CCellID(1, 1), CCellID(2, 3));

  struct Case {
    const char* what;
    bool row;
    int index;
    CCellID tl, br;  // the block afterwards; (-1,-1) when none is left
  };
  const Case cases[] = {
      {"row above", true, 0, {0, 1}, {1, 3}},
      {"first row of the block", true, 1, {-1, -1}, {-1, -1}},
      {"row below", true, 3, {1, 1}, {2, 3}},
      {"column left", false, 0, {1, 0}, {2, 2}},
      {"first column of the block", false, 1, {1, 1}, {2, 2}},
      {"middle column", false, 2, {1, 1}, {2, 2}},
      {"last column of the block", false, 3, {1, 1}, {2, 2}},
      {"column right", false, 4, {1, 1}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTableParam t = base;
    ASSERT_EQ(c.row ? t.DelRow(c.index) : t.DelCol(c.index), 1);
    if (c.tl.row < 0) {
      // One row of the block is left: only its horizontal merge stays.
      CCellID tl, br;
      ASSERT_EQ(t.IsMerge(CCellID(1, 2), &tl, &br), 1);
      EXPECT_EQ(tl, CCellID(1, 1));
      EXPECT_EQ(br, CCellID(1, 3));
      EXPECT_TRUE(t.m_aVerUnion.GetSize() == 0);
      continue;
    }
    // Every cell of the block still finds the whole block.
    for (int r = c.tl.row; r <= c.br.row; ++r)
      for (int col = c.tl.col; col <= c.br.col; ++col) {
        CCellID tl, br;
        ASSERT_EQ(t.IsMerge(CCellID(r, col), &tl, &br), 1) << r << "," << col;
        EXPECT_EQ(tl, c.tl);
        EXPECT_EQ(br, c.br);
      }
    EXPECT_EQ(t.IsMerge(CCellID(c.br.row + 1, c.tl.col)), 0);
    EXPECT_EQ(t.IsMerge(CCellID(c.tl.row, c.br.col + 1)), 0);
  }
}

TEST(CTableParamRows, DeleteRefusesIndexesOutsideTheTable) {
  CTableParam t = Grid(2, 2);
  for (int i : {-1, 2}) {
    EXPECT_EQ(t.DelRow(i), 0);
    EXPECT_EQ(t.DelCol(i), 0);
  }
  EXPECT_EQ(t.m_nRow, 2);
  EXPECT_EQ(t.m_nCol, 2);
  // A merge over two columns disappears when one of them goes.
  t.Merge(CCellID(0, 0), CCellID(0, 1));
  ASSERT_EQ(t.DelCol(1), 1);
  EXPECT_EQ(t.m_aHorUnion.GetSize(), 0);
  EXPECT_EQ(TextsOf(t), (std::vector<std::vector<std::string>>{{"0,0"}, {"1,0"}}));
}

TEST(CTableParamMerge, MergeStoresBothDirectionsAndUnMergeCutsRanges) {
  CTableParam t = Grid(4, 7);
  t.Merge(CCellID(1, 1), CCellID(2, 3));
  EXPECT_EQ(Unions(t.m_aHorUnion), (U{sUnion(1, 1, 3), sUnion(2, 1, 3)}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (U{sUnion(1, 1, 2), sUnion(2, 1, 2), sUnion(3, 1, 2)}));

  // Corners given the other way round name the same block.
  CTableParam swapped = Grid(4, 7);
  swapped.Merge(CCellID(2, 3), CCellID(1, 1));
  EXPECT_EQ(Unions(swapped.m_aHorUnion), Unions(t.m_aHorUnion));

  t.UnMerge(CCellID(0, 0), CCellID(3, 6));
  EXPECT_EQ(t.m_aHorUnion.GetSize(), 0);
  EXPECT_EQ(t.m_aVerUnion.GetSize(), 0);

  t.Merge(CCellID(0, 0), CCellID(0, 6));
  t.UnMerge(CCellID(0, 2), CCellID(0, 3));
  EXPECT_EQ(Unions(t.m_aHorUnion), (U{sUnion(0, 0, 1), sUnion(0, 4, 6)}));
  t.UnMerge(CCellID(0, 1), CCellID(0, 6));
  EXPECT_EQ(t.m_aHorUnion.GetSize(), 0);

  // Negative corners, or corners beyond any table, change nothing.
  t.Merge(CCellID(-1, 0), CCellID(1, 1));
  t.Merge(CCellID(0, 0), CCellID(CTableParam::kMaxRows, 1));
  EXPECT_EQ(t.m_aVerUnion.GetSize(), 0);
}

TEST(CTableParamMerge, IsMergeFindsTheBlockCorners) {
  CTableParam t = Grid(5, 5);
  t.Merge(CCellID(1, 2), CCellID(2, 4));
  for (int r = 1; r <= 2; ++r)
    for (int c = 2; c <= 4; ++c) {
      CCellID tl, br;
      ASSERT_EQ(t.IsMerge(CCellID(r, c), &tl, &br), 1);
      EXPECT_EQ(tl, CCellID(1, 2));
      EXPECT_EQ(br, CCellID(2, 4));
    }
  CCellID tl, br(3, 3);
  EXPECT_EQ(t.IsMerge(CCellID(0, 0), &tl, &br), 0);
  EXPECT_EQ(tl, CCellID(0, 0));  // an unset corner names the cell
  EXPECT_EQ(br, CCellID(3, 3));  // a set one keeps its value
  EXPECT_EQ(t.IsMerge(CCellID(-1, 2)), 0);
  // A one-column block has only vertical unions.
  t.Merge(CCellID(3, 0), CCellID(4, 0));
  ASSERT_EQ(t.IsMerge(CCellID(4, 0), &tl, &br), 1);
  EXPECT_EQ(tl, CCellID(3, 0));
  EXPECT_EQ(br, CCellID(4, 0));
}

}  // namespace
