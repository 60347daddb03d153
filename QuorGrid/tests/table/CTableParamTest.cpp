#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/CJTableArray.h"
#include "../TableTestUtil.h"

namespace {

using tabletest::Sizes;
using tabletest::TextsOf;

// A table whose rows hold the given texts, counts taken from the rows.
CTableParam TableFromRows(const std::vector<std::vector<std::string>>& rows) {
  CTableParam t;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      t.InsertItem(static_cast<int>(r), static_cast<int>(c), sCellText(rows[r][c]));
  return t;
}

TEST(CTableParamAccess, GetItemPtrGrowsCountsSizesAndOnlyTheRowReached) {
  CTableParam t;
  sCellText* cell = t.GetItemPtr(2, 3);
  ASSERT_NE(cell, nullptr);
  cell->m_sText = "x";
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_nCol, 4);
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{10.0, 10.0, 10.0}));
  EXPECT_EQ(Sizes(t.m_aColWidth), (std::vector<double>{30.0, 30.0, 30.0, 30.0}));
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t[0].GetSize(), 0);
  EXPECT_EQ(t[1].GetSize(), 0);
  ASSERT_EQ(t[2].GetSize(), 4);
  EXPECT_DOUBLE_EQ(t[2][0].m_dTextHeight, 3.0);
  EXPECT_EQ(t.GetItem(2, 3).m_sText, "x");

  // Growth continues from the last size, and never lowers a count.
  t.m_aRowHeight.back() = 7.0;
  ASSERT_NE(t.GetItemPtr(4, 0), nullptr);
  EXPECT_EQ(t.m_nRow, 5);
  EXPECT_EQ(t.m_nCol, 4);
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{10.0, 10.0, 7.0, 7.0, 7.0}));
}

TEST(CTableParamAccess, IndexesOutsideTheLimitsGiveNoCellAndLeaveTheTable) {
  // 32-bit indexes with a spreadsheet's limits: nothing wraps at 16 bits.
  CTableParam t;
  ASSERT_NE(t.GetItemPtr(40000, 0), nullptr);
  EXPECT_EQ(t.m_nRow, 40001);
  ASSERT_NE(t.GetItemPtr(CTableParam::kMaxRows - 1, 0), nullptr);
  const int rows = t.m_nRow, cols = t.m_nCol;
  struct Case {
    int row, col;
  };
  for (Case c : {Case{-1, 0}, Case{0, -1}, Case{CTableParam::kMaxRows, 0},
                 Case{0, CTableParam::kMaxCols}, Case{-32768, 5}}) {
    EXPECT_EQ(t.GetItemPtr(c.row, c.col), nullptr) << c.row << "," << c.col;
    EXPECT_EQ(t.InsertItem(c.row, c.col, sCellText("x")), 0) << c.row << "," << c.col;
  }
  EXPECT_EQ(t.GetItemPtr(-1), nullptr);
  EXPECT_EQ(t.m_nRow, rows);
  EXPECT_EQ(t.m_nCol, cols);
  EXPECT_EQ(t.GetSize(), CTableParam::kMaxRows);
}

TEST(CTableParamAccess, GetItemCopiesWithoutGrowing) {
  CTableParam t = TableFromRows({{"a", "b"}});
  sCellText out("unchanged");
  EXPECT_EQ(t.GetItem(0, 1, out), 1);
  EXPECT_EQ(out.m_sText, "b");
  out.m_sText = "unchanged";
  EXPECT_EQ(t.GetItem(0, 2, out), 0);
  EXPECT_EQ(t.GetItem(1, 0, out), 0);
  EXPECT_EQ(t.GetItem(-1, 0, out), 0);
  EXPECT_EQ(out.m_sText, "unchanged");
  EXPECT_EQ(t.GetItem(5, 5).m_sText, "");
  EXPECT_EQ(t.GetSize(), 1);
  EXPECT_EQ(t.m_nCol, 2);
}

TEST(CTableParamAccess, InsertItemOverwritesWithoutShiftingAndRaisesCounts) {
  CTableParam t = TableFromRows({{"a", "b", "c"}});
  sCellText cell("B");
  cell.m_aOption = {"1", "2"};
  EXPECT_EQ(t.InsertItem(0, 1, cell), 1);
  EXPECT_EQ(TextsOf(t), (std::vector<std::vector<std::string>>{{"a", "B", "c"}}));
  EXPECT_EQ(t.GetItem(0, 1).m_aOption, (std::vector<std::string>{"1", "2"}));

  EXPECT_EQ(t.InsertItem(2, 4, sCellText("z")), 1);
  EXPECT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_nCol, 5);
  EXPECT_EQ(t[1].GetSize(), 0);
  EXPECT_EQ(t[2].GetSize(), 5);
  EXPECT_EQ(t.GetMaxCol(), 5);

  // A declared row count beyond the rows is not lowered by appending rows.
  t.m_nRow = 10;
  t.InsertItem(4, 0, sCellText("w"));
  EXPECT_EQ(t.m_nRow, 10);
}

TEST(CTableParamAccess, MaxColIsTheWidestRow) {
  EXPECT_EQ(CTableParam().GetMaxCol(), 0);
  EXPECT_EQ(TableFromRows({{"a"}, {"a", "b", "c"}, {"a", "b"}}).GetMaxCol(), 3);
}

TEST(CTableParamEquality, ComparesCountsAndCellsOnly) {
  CTableParam a = TableFromRows({{"a", "b"}, {"c", "d"}});
  CTableParam b = a;
  b.m_aColWidth = {1.0, 2.0};
  b.m_aRowHeight = {5.0};
  b.m_aHorUnion.Add(sUnion(0, 0, 1));
  b.m_sName = "other";
  b.m_aData = {1, 2, 3};
  b.ElementAt(0)[0].m_Param.m_sFormula = "=A2";  // cell parameters are not compared
  b.ElementAt(0)[1].m_dTextHeight = 3.0 + 5e-6;  // within the tolerance
  EXPECT_TRUE(a == b);

  struct Change {
    const char* what;
    void (*apply)(CTableParam&);
  };
  const Change changes[] = {
      {"row count", [](CTableParam& t) { t.m_nRow = 3; }},
      {"column count", [](CTableParam& t) { t.m_nCol = 1; }},
      {"row array", [](CTableParam& t) { t.Add(RowCell()); }},
      {"cells in a row", [](CTableParam& t) { t.ElementAt(1).Add(sCellText()); }},
      {"text case", [](CTableParam& t) { t.ElementAt(1)[1].m_sText = "D"; }},
      {"text height", [](CTableParam& t) { t.ElementAt(1)[1].m_dTextHeight = 3.1; }},
      {"scale", [](CTableParam& t) { t.ElementAt(1)[1].m_dScale = 2.0; }},
      {"type", [](CTableParam& t) { t.ElementAt(1)[1].m_nType = 6; }},
      {"horizontal alignment", [](CTableParam& t) { t.ElementAt(1)[1].m_bColor = 0; }},
      {"vertical alignment", [](CTableParam& t) { t.ElementAt(1)[1].m_bBlack = 2; }},
      {"image name", [](CTableParam& t) { t.ElementAt(1)[1].m_sImgName = "i"; }},
      {"drawing name", [](CTableParam& t) { t.ElementAt(1)[1].m_sDwgName = "d"; }},
      {"options", [](CTableParam& t) { t.ElementAt(1)[1].m_aOption = {"x"}; }},
  };
  for (const Change& c : changes) {
    CTableParam changed = a;
    c.apply(changed);
    EXPECT_TRUE(a != changed) << c.what;
  }
}

TEST(CTableParamCopy, CopiesEveryFieldDeeply) {
  CTableParam a = TableFromRows({{"a"}});
  a.m_sName = "n";
  a.m_aData = {9};
  a.m_nData = 4;
  a.m_ptData = JPoint3d(1, 2, 3);
  a.m_aStr2 = {"s"};
  a.m_Title.Reset(1);
  a.m_aVerUnion.Add(sUnion(0, 0, 2));
  CTableTitleParam titled;
  static_cast<CTableParam&>(titled) = a;
  CJTableArray list;
  list.Add(titled);
  CJTableArray copy = list;
  list[0].ElementAt(0)[0].m_sText = "changed";
  const CTableParam& b = copy[0];
  EXPECT_EQ(b.GetItem(0, 0).m_sText, "a");
  EXPECT_EQ(b.m_sName, "n");
  EXPECT_EQ(b.m_aData, std::vector<uint8_t>{9});
  EXPECT_EQ(b.m_nData, 4);
  EXPECT_EQ(b.m_ptData, JPoint3d(1, 2, 3));
  EXPECT_EQ(b.m_aStr2, std::vector<std::string>{"s"});
  EXPECT_TRUE(b.m_Title.hasTitleRow());
  EXPECT_EQ(b.m_aVerUnion.GetSize(), 1);
}

TEST(CTableParamReset, KeepsIntegerPointListsAndTitleAndClearsTheRest) {
  CTableParam t = TableFromRows({{"a"}});
  t.m_sName = "n";
  t.m_aData = {1};
  t.m_nData = 7;
  t.m_ptData = JPoint3d(1, 1, 1);
  t.m_rcData = JRect(0, 0, 5, 5);
  t.m_aStr1 = {"k"};
  t.m_Title.m_nFixedRow = 2;
  t.m_aHorUnion.Add(sUnion(0, 0, 1));
  t.ResetParam(0);
  EXPECT_EQ(t.GetSize(), 0);
  EXPECT_EQ(t.m_nRow + t.m_nCol, 0);
  EXPECT_TRUE(t.m_aHorUnion.IsEmpty());
  EXPECT_TRUE(t.m_aRowHeight.empty());
  EXPECT_EQ(t.m_sName, "n");
  EXPECT_EQ(t.m_aData.size(), 1u);
  EXPECT_DOUBLE_EQ(t.m_rcData.right, 0.0);
  t.ResetParam(1);
  EXPECT_EQ(t.m_sName, "");
  EXPECT_TRUE(t.m_aData.empty());
  EXPECT_EQ(t.m_nData, 7);
  EXPECT_EQ(t.m_ptData, JPoint3d(1, 1, 1));
  EXPECT_EQ(t.m_aStr1.size(), 1u);
  EXPECT_EQ(t.m_Title.m_nFixedRow, 2);
}

TEST(CTableParamRevise, BringsTheTableToItsDeclaredSize) {
  CTableParam t = TableFromRows({{"a", "b", "c"}, {"d"}});
  t.m_aRowHeight = {5.0, 6.0};
  t.m_aColWidth = {};
  t.m_sName = "kept";
  t.m_aData = {7};
  t.m_aHorUnion.Add(sUnion(0, 1, 5));  // clipped to the last column
  t.m_aHorUnion.Add(sUnion(1, 2, 4));  // lies wholly outside: dropped
  t.m_aVerUnion.Add(sUnion(0, 0, 9));
  t.m_nRow = 4;
  t.m_nCol = 2;
  t.ReviseParam();
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{5.0, 6.0, 6.0, 6.0}));
  EXPECT_EQ(Sizes(t.m_aColWidth), (std::vector<double>{30.0, 30.0}));
  ASSERT_EQ(t.GetSize(), 4);
  for (const RowCell& row : t) EXPECT_EQ(row.GetSize(), 2);
  EXPECT_EQ(t.GetItem(0, 1).m_sText, "b");
  EXPECT_EQ(t.GetItem(1, 0).m_sText, "d");
  EXPECT_DOUBLE_EQ(t.GetItem(1, 0).m_dTextHeight, 3.0);
  EXPECT_DOUBLE_EQ(t.GetItem(1, 1).m_dTextHeight, 2.5);  // filler
  EXPECT_DOUBLE_EQ(t.GetItem(3, 1).m_dTextHeight, 2.5);
  ASSERT_EQ(t.m_aHorUnion.GetSize(), 1);
  EXPECT_EQ(t.m_aHorUnion[0], sUnion(0, 1, 1));
  ASSERT_EQ(t.m_aVerUnion.GetSize(), 1);
  EXPECT_EQ(t.m_aVerUnion[0], sUnion(0, 0, 3));
  EXPECT_EQ(t.m_sName, "kept");
  EXPECT_EQ(t.m_aData, std::vector<uint8_t>{7});
}

TEST(CTableParamTitleCount, LivesInTheFirstCellAndNeedsOne) {
  CTableParam t;
  EXPECT_EQ(t.GetTitleCount(), 0);
  t.SetTitleCount(3);
  EXPECT_EQ(t.GetTitleCount(), 0);
  t.Add(RowCell());
  t.SetTitleCount(3);
  EXPECT_EQ(t.GetTitleCount(), 0);
  t.GetItemPtr(0, 0);
  t.SetTitleCount(3);
  EXPECT_EQ(t.GetTitleCount(), 3);
  EXPECT_EQ(t.GetItem(0, 0).m_Param.m_Line[6].m_nFlag, 3);
}

TEST(CTableParamText, SavesAndLoadsWithCallerSeparatorsKeepingEmptyCellsAndRows) {
  const std::string rowSep = "\r\r\n", cellSep = "\r\r\t";
  const std::vector<std::vector<std::string>> rows = {
      {"a", "", "c"}, {""}, {"", ""}, {"line1\r\nline2", "tab\there"}, {"last", ""}};
  CTableParam t = TableFromRows(rows);
  std::string text;
  ASSERT_EQ(t.SaveString(text, rowSep, cellSep), 1);
  EXPECT_EQ(text, "a\r\r\t\r\r\tc\r\r\n\r\r\n\r\r\t\r\r\nline1\r\nline2\r\r\ttab\there\r\r\nlast\r\r\t");

  CTableParam back;
  back.m_sName = "old";
  back.m_aHorUnion.Add(sUnion(0, 0, 1));
  ASSERT_EQ(back.LoadString(text, rowSep, cellSep), 1);
  EXPECT_EQ(TextsOf(back), rows);
  EXPECT_EQ(back.m_nRow, 5);
  EXPECT_EQ(back.m_nCol, 3);
  EXPECT_EQ(back.m_sName, "");
  EXPECT_TRUE(back.m_aHorUnion.IsEmpty());
  EXPECT_TRUE(back.m_aRowHeight.empty());
}

TEST(CTableParamText, LoadStringEdgeCases) {
  CTableParam t = TableFromRows({{"x"}});
  t.LoadString("", "\n", ",");
  EXPECT_EQ(t.GetSize(), 0);
  EXPECT_EQ(t.m_nRow, 0);

  t.LoadString("a,b\nc,d,e", "\n", ",");
  EXPECT_EQ(TextsOf(t), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d", "e"}}));
  EXPECT_EQ(t.m_nRow, 2);
  EXPECT_EQ(t.m_nCol, 3);

  // An empty row between two full ones stays a row of its own.
  t.LoadString("a,b\n\nc", "\n", ",");
  EXPECT_EQ(TextsOf(t), (std::vector<std::vector<std::string>>{{"a", "b"}, {""}, {"c"}}));

  // A separator inside a text is quoted, so the text reads back whole.
  CTableParam s = TableFromRows({{"1,2", "3"}});
  std::string text;
  s.SaveString(text, "\n", ",");
  EXPECT_EQ(text, "\"1,2\",3");
  t.LoadString(text, "\n", ",");
  EXPECT_EQ(TextsOf(t), (std::vector<std::vector<std::string>>{{"1,2", "3"}}));
}

}  // namespace
