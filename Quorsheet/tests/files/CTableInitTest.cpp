#include "Quorsheet/CTableInit.h"

#include <gtest/gtest.h>

#include "../SheetTestUtil.h"

namespace {

// A blank table by default; a kind-1 header keeps its columns and grows downwards; a
// kind-3 header stays as it is; choosing the blank entry again leaves no template cell.
TEST(CTableInit, BlankTablesAndTemplatesByKind) {
  const std::string lib = quortest::FreshDir("sheetinit") + "/";
  CTableTitleParam v;
  static_cast<CTableParam&>(v) = sheettest::MakeTable(2, 5, 12, 25);
  v.m_sTitleName = "V";
  v.m_nTitleData = 1;
  ASSERT_EQ(CSheetFiles::SaveTemplate(v, lib), 1);
  CTableTitleParam f = v;
  f.m_sTitleName = "F";
  f.m_nTitleData = 3;
  ASSERT_EQ(CSheetFiles::SaveTemplate(f, lib), 1);

  CTableInit init(lib);
  CTableParam blank = init.Build();
  EXPECT_EQ(blank.m_nRow, 6);
  EXPECT_EQ(blank.m_nCol, 6);
  EXPECT_DOUBLE_EQ(blank.m_aRowHeight[5], 8);
  EXPECT_DOUBLE_EQ(blank.m_aColWidth[5], 20);

  ASSERT_TRUE(init.ChooseName("V"));
  EXPECT_FALSE(init.ColsEditable());
  EXPECT_TRUE(init.RowsEditable());
  EXPECT_EQ(init.m_nCols, 5);
  EXPECT_EQ(init.m_nRowHeight, 12);
  init.m_nRows = 1;  // below the header: raised again
  init.UpdateParams();
  EXPECT_EQ(init.m_nRows, 2);
  init.m_nRows = 10;
  CTableParam grown = init.Build();
  EXPECT_EQ(grown.m_nRow, 10);
  EXPECT_EQ(grown.m_nCol, 5);
  EXPECT_EQ(grown.GetAt(1).GetAt(4).m_sText, "1,4");
  EXPECT_EQ(grown.GetAt(9).GetAt(0).m_sText, "");

  ASSERT_TRUE(init.ChooseName("F"));
  EXPECT_FALSE(init.RowsEditable());
  init.m_nRows = 20;
  CTableParam fixed = init.Build();
  EXPECT_EQ(fixed.m_nRow, 2);
  EXPECT_EQ(fixed.m_nCol, 5);

  EXPECT_FALSE(init.ChooseName(""));
  CTableParam again = init.Build();
  EXPECT_EQ(again.GetAt(0).GetAt(0).m_sText, "");
}

}  // namespace
