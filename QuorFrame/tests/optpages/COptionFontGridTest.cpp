#include <gtest/gtest.h>

#include "OptionPageGrid.h"
#include "QuorFrame/COptionName.h"

using optpages::FontPage;

namespace {

JFont Style(const std::string& tag, const std::string& name, const std::string& font, double h,
            double w, int byUser = 0, const std::string& byName = "") {
  JFont f(tag, name, font, "hztxt.shx", h, w);
  f.bByUser = byUser;
  f.sByName = byName;
  return f;
}

struct FontSys : ::testing::Test {
  FontPage user{1, 0};
  FontPage sys{0, 1};
  JFontArray sysTable;
  void SetUp() override {
    user.m_arFont = optpages::Fonts({Style("正文", "QR_TEXT", "txt.shx", 3.5, 0.8)});
    user.UpdateViewFromData(user.m_arFont, -1);
    sysTable =
        optpages::Fonts({Style("标题", "QR_TITLE", "simplex.shx", 5, 0.7),
                         Style("尺寸标注", "QR_DIM", "txt.shx", 2.5, 0.75, 1, "正文"),
                         Style("说明", "QR_NOTE", "simplex.shx", 4, 0.9, 2, "<<随当前层>>")});
    sys.user = &user;
    sys.m_arFont = sysTable;
    sys.UpdateViewFromData(sys.m_arFont, -1);
  }
  std::vector<std::string> Shown(int row) {
    std::vector<std::string> out;
    for (int c = 2; c <= 6; ++c) out.push_back(sys.grid.GetItemText(row, c));
    return out;
  }
  bool ReadOnly(int row, int col) { return (sys.grid.GetItemState(row, col) & GVS_READONLY) != 0; }
};

TEST(COptionFontGrid, UserPagePlaceholderGrowsOnlyForRealData) {
  FontPage page(1, 0);
  page.UpdateViewFromData(page.m_arFont, -1);
  ASSERT_EQ(page.grid.GetRowCount(), 2);
  ASSERT_EQ(page.grid.GetColumnCount(), 6);
  EXPECT_EQ(page.grid.GetItemText(0, 5), "高宽比");
  EXPECT_EQ(page.grid.GetItemText(1, 0), "<新建样式>");
  // Fonts alone never add a row; a height does.
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, page.ColFont(), "txt.shx"));
  EXPECT_EQ(page.grid.GetRowCount(), 2);
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, page.ColHeight(), "abc"));
  ASSERT_EQ(page.grid.GetRowCount(), 3);
  EXPECT_EQ(page.grid.GetItemText(2, 0), "<新建样式>");
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, 0, "正<文"));
  EXPECT_EQ(page.grid.GetItemText(1, 0), "正文");
  ASSERT_EQ(page.grid.tips.size(), 1u);
  EXPECT_EQ(page.grid.tips[0].text, COptionName::Message());
  EXPECT_EQ(page.grid.tips[0].col, 1);

  JFontArray read;
  page.UpdateDataFromView(read, -1);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].TextTag, "正文");
  EXPECT_EQ(read[0].FontName, "txt.shx");
  EXPECT_EQ(read[0].BigFontName, "");  // never chosen
  EXPECT_EQ(read[0].Height, 0.0);      // no number
}

TEST(COptionFontGrid, EmptyFontNamesStayEmpty) {
  FontPage page(1, 0);
  page.m_arFont = optpages::Fonts(
      {JFont("a", "A", "", "", 3, 0.7), JFont("b", "B", "simplex.shx", "", 3, 0.7)});
  page.UpdateViewFromData(page.m_arFont, -1);
  EXPECT_EQ(page.grid.GetItemText(1, page.ColFont()), "");
  JFontArray read;
  page.UpdateDataFromView(read, -1);
  ASSERT_EQ(read.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read[i].FontName, page.m_arFont[i].FontName) << i;
    EXPECT_EQ(read[i].BigFontName, "") << i;
    EXPECT_EQ(read[i].StyleName, page.m_arFont[i].StyleName) << i;
    EXPECT_EQ(read[i].Height, 3) << i;
    EXPECT_EQ(read[i].WidthFactor, 0.7) << i;
  }
}

TEST(COptionFontGrid, EmptiedStyleDisappearsAndGridIsRefilled) {
  FontPage page(1, 0);
  page.m_arFont =
      optpages::Fonts({Style("a", "A", "txt.shx", 3, 0.7), Style("b", "B", "txt.shx", 3, 0.7)});
  page.UpdateViewFromData(page.m_arFont, -1);
  page.grid.SetItemText(1, 0, "");
  page.grid.SetItemText(1, 1, "");
  page.UpdateDataFromView(page.m_arFont, -1);
  ASSERT_EQ(page.m_arFont.size(), 1u);
  EXPECT_EQ(page.m_arFont[0].TextTag, "b");
  EXPECT_EQ(page.grid.GetRowCount(), 3);
  EXPECT_EQ(page.grid.GetItemText(1, 0), "b");
  EXPECT_EQ(page.grid.GetItemText(2, 0), "<新建样式>");
}

TEST_F(FontSys, BorrowedAndLayerFollowingRowsAreGreyAndKeepTheirValues) {
  EXPECT_EQ(sys.grid.GetItemText(0, 1), "样式逻辑");
  EXPECT_EQ(sys.grid.GetRowCount(), 4);
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"QR_TEXT", "txt.shx", "hztxt.shx", "3.5", "0.8"}));
  EXPECT_EQ(Shown(3),
            (std::vector<std::string>{"QR_NOTE", "simplex.shx", "hztxt.shx", "4", "0.9"}));
  EXPECT_TRUE(ReadOnly(1, 0));
  EXPECT_FALSE(ReadOnly(1, 2));
  EXPECT_FALSE(ReadOnly(2, 1));
  EXPECT_TRUE(ReadOnly(2, 2));
  EXPECT_EQ(sys.grid.GetItemBkColour(3, 6), 0xE0E0E0u);

  // Applying gives each style back whole.
  sys.UpdateDataFromView(sys.m_arFont, -1);
  ASSERT_EQ(sys.m_arFont.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(sys.m_arFont[i] == sysTable[i]) << i;
    EXPECT_EQ(sys.m_arFont[i].bByUser, sysTable[i].bByUser) << i;
  }
}

TEST_F(FontSys, SwitchingLogicFollowsAndBackKeepsOwnValues) {
  ASSERT_TRUE(sys.grid.ValidateAndModifyCellContents(1, 1, "<<随当前层>>"));
  EXPECT_TRUE(ReadOnly(1, 2));
  EXPECT_EQ(Shown(1)[0], "QR_TITLE");
  ASSERT_TRUE(sys.grid.ValidateAndModifyCellContents(1, 1, "正文"));
  EXPECT_EQ(Shown(1)[0], "QR_TEXT");
  ASSERT_TRUE(sys.grid.ValidateAndModifyCellContents(1, 1, "<<自定样式>>"));
  EXPECT_FALSE(ReadOnly(1, 2));
  EXPECT_EQ(Shown(1),
            (std::vector<std::string>{"QR_TITLE", "simplex.shx", "hztxt.shx", "5", "0.7"}));

  sys.UpdateDataFromView(sys.m_arFont, -1);
  sys.UpdateViewFromData(sys.m_arFont, -1);
  ASSERT_TRUE(sys.grid.ValidateAndModifyCellContents(2, 1, "<<自定样式>>"));
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"QR_DIM", "txt.shx", "hztxt.shx", "2.5", "0.75"}));
}

}  // namespace
