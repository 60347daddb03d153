#include <gtest/gtest.h>

#include "OptionPageGrid.h"
#include "QuorFrame/COptionName.h"

using optpages::LayerPage;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0xE0E0E0;

JLayer Layer(const std::string& tag, const std::string& name, int color, const std::string& lt,
             int byUser = 0, const std::string& byName = "") {
  JLayer l(tag, name, color, lt);
  l.bByUser = byUser;
  l.sByName = byName;
  return l;
}

// A user page with two layers and a system page of three: own values, redirected to
// the user layer "墙", following the current layer. The two redirected ones carry
// values of their own that the grid does not show.
struct SysFixture : ::testing::Test {
  LayerPage user{1, 0};
  LayerPage sys{0, 1};
  JLayerArray userTable, sysTable;
  void SetUp() override {
    userTable =
        optpages::Layers({Layer("墙", "WALL", 1, "CONTINUOUS"), Layer("门", "DOOR", 2, "HIDDEN")});
    sysTable = optpages::Layers({Layer("轴线", "AXIS", 1, "CENTER"),
                                 Layer("墙体", "A-WALL", 3, "DASHED", 1, "墙"),
                                 Layer("标注", "A-DIM", 4, "DOT", 2, "<<随当前层>>")});
    sysTable[1].LineFile = "mine.lin";
    sysTable[2].bFrozen = 1;
    user.m_arLayer = userTable;
    user.UpdateViewFromData(user.m_arLayer, -1, 1);
    sys.user = &user;
    sys.m_pUserTable = &userTable;
    sys.m_arLayer = sysTable;
    sys.UpdateViewFromData(sys.m_arLayer, -1, 1);
  }
  // The user picks a choice in the logic column, as the drop-down list does.
  void ChooseLogic(int row, const std::string& text) {
    ASSERT_TRUE(sys.grid.ValidateAndModifyCellContents(row, 1, text));
  }
  std::vector<std::string> Shown(int row) {
    return {sys.grid.GetItemText(row, 2), sys.grid.GetItemText(row, 3),
            sys.grid.GetItemText(row, 4)};
  }
  bool ReadOnly(int row, int col) { return (sys.grid.GetItemState(row, col) & GVS_READONLY) != 0; }
};

TEST(COptionLayerGrid, EmptyUserPageShowsTitleAndPlaceholder) {
  LayerPage page(1, 0);
  page.UpdateViewFromData(page.m_arLayer, -1, 1);
  ASSERT_EQ(page.grid.GetRowCount(), 2);
  ASSERT_EQ(page.grid.GetColumnCount(), 4);
  EXPECT_EQ(page.grid.GetItemText(0, 0), "图层含义");
  EXPECT_EQ(page.grid.GetItemText(0, 3), "线型名称");
  EXPECT_EQ(page.grid.GetItemText(1, 0), "<新建图层>");
  // The placeholder shows a default record.
  EXPECT_EQ(page.grid.GetItemText(1, 2), "7");
  EXPECT_EQ(page.grid.GetItemText(1, 3), "CONTINUOUS");
  JLayerArray read;
  page.UpdateDataFromView(read, -1, 1);
  EXPECT_TRUE(read.empty());
}

TEST(COptionLayerGrid, TypingIntoPlaceholderMakesALayerAndANewPlaceholder) {
  LayerPage page(1, 0);
  page.UpdateViewFromData(page.m_arLayer, -1, 1);
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, 1, "A-WALL"));
  ASSERT_EQ(page.grid.GetRowCount(), 3);
  EXPECT_EQ(page.grid.GetItemText(2, 0), "<新建图层>");
  EXPECT_EQ(page.grid.GetItemText(1, 0), "");
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, 0, "墙"));
  // Colour and line type alone never add a row.
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(2, 2, "3"));
  EXPECT_EQ(page.grid.GetRowCount(), 3);

  JLayerArray read;
  page.UpdateDataFromView(read, -1, 1);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].LayerTag, "墙");
  EXPECT_EQ(read[0].Name, "A-WALL");
  EXPECT_EQ(read[0].Color, 7);
  EXPECT_EQ(read[0].LineType, "CONTINUOUS");
}

TEST(COptionLayerGrid, NameCheckRemovesForbiddenCharactersAndTellsTheUser) {
  EXPECT_STREQ(COptionName::Forbidden(), "<>/\\\":?*|,=`");
  EXPECT_EQ(COptionName::Message(), "包含非法字符 <>/\\\":?*|,=`");
  int removed = 0;
  EXPECT_EQ(COptionName::Clean("a<b>c/d\\e\"f:g?h*i|j,k=l`m", &removed), "abcdefghijklm");
  EXPECT_EQ(removed, 12);
  EXPECT_EQ(COptionName::Clean("墙体-1"), "墙体-1");

  LayerPage page(1, 0);
  page.UpdateViewFromData(page.m_arLayer, -1, 1);
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, 0, "a/b"));
  EXPECT_EQ(page.grid.GetItemText(1, 0), "ab");
  ASSERT_EQ(page.grid.tips.size(), 1u);
  EXPECT_EQ(page.grid.tips[0].row, 1);
  EXPECT_EQ(page.grid.tips[0].col, 1);
  EXPECT_EQ(page.grid.tips[0].text, COptionName::Message());
  // A clean name shows nothing.
  ASSERT_TRUE(page.grid.ValidateAndModifyCellContents(1, 0, "wall"));
  EXPECT_EQ(page.grid.tips.size(), 1u);
}

TEST_F(SysFixture, SystemGridShowsRedirectionsAndCellStates) {
  ASSERT_EQ(sys.grid.GetColumnCount(), 5);
  EXPECT_EQ(sys.grid.GetItemText(0, 1), "图层逻辑");
  EXPECT_EQ(sys.grid.GetRowCount(), 4);  // no placeholder on the system page
  EXPECT_EQ(sys.grid.GetItemText(1, 1), "<<自定图层>>");
  EXPECT_EQ(sys.grid.GetItemText(2, 1), "墙");
  EXPECT_EQ(sys.grid.GetItemText(3, 1), "<<随当前层>>");
  EXPECT_EQ(sys.grid.GetCellType(2, 1), GRIDCELL_COMBO);
  EXPECT_EQ(sys.LogicChoices(),
            (std::vector<std::string>{"<<自定图层>>", "<<随当前层>>", "墙", "门"}));

  EXPECT_EQ(Shown(1), (std::vector<std::string>{"AXIS", "1", "CENTER"}));
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"WALL", "1", "CONTINUOUS"}));  // the user layer's
  EXPECT_EQ(Shown(3), (std::vector<std::string>{"A-DIM", "4", "DOT"}));        // its own, greyed
  for (int col : {0, 2, 3}) {
    EXPECT_FALSE(ReadOnly(1, col)) << col;
    EXPECT_EQ(sys.grid.GetItemBkColour(1, col), kWhite);
  }
  EXPECT_TRUE(ReadOnly(1, 4));
  EXPECT_EQ(sys.grid.GetItemBkColour(1, 4), kWhite);
  for (int row : {2, 3}) {
    EXPECT_FALSE(ReadOnly(row, 0));
    for (int col : {2, 3, 4}) {
      EXPECT_TRUE(ReadOnly(row, col)) << row << "," << col;
      EXPECT_EQ(sys.grid.GetItemBkColour(row, col), kGrey);
    }
  }
}

// Applying the system page must give every layer back as it was, redirected ones
// included: their own name, colour and line type are not in the grid.
TEST_F(SysFixture, WholeReadKeepsRedirectedLayersOwnValues) {
  sys.UpdateDataFromView(sys.m_arLayer, -1, 1);
  ASSERT_EQ(sys.m_arLayer.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sys.m_arLayer[i].Name, sysTable[i].Name) << i;
    EXPECT_EQ(sys.m_arLayer[i].Color, sysTable[i].Color) << i;
    EXPECT_EQ(sys.m_arLayer[i].LineType, sysTable[i].LineType) << i;
    EXPECT_EQ(sys.m_arLayer[i].bByUser, sysTable[i].bByUser) << i;
  }
  EXPECT_EQ(sys.m_arLayer[1].sByName, "墙");
  EXPECT_EQ(sys.m_arLayer[1].LineFile, "mine.lin");
  EXPECT_EQ(sys.m_arLayer[2].bFrozen, 1);
  // A temporary read (activation) the same.
  JLayerArray temp;
  sys.UpdateDataFromView(temp, -1, 1);
  EXPECT_EQ(temp[1].Name, "A-WALL");
  EXPECT_EQ(temp[2].LineType, "DOT");
}

TEST_F(SysFixture, SwitchingTheLogicFollowsAtOnceAndBackShowsOwnValues) {
  // Own layer redirected to the user layer "门": its values, read-only.
  ChooseLogic(1, "门");
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"DOOR", "2", "HIDDEN"}));
  EXPECT_TRUE(ReadOnly(1, 2));
  EXPECT_EQ(sys.grid.GetItemBkColour(1, 3), kGrey);
  // Back to its own values, editable again.
  ChooseLogic(1, "<<自定图层>>");
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"AXIS", "1", "CENTER"}));
  EXPECT_FALSE(ReadOnly(1, 2));
  EXPECT_EQ(sys.grid.GetItemBkColour(1, 3), kWhite);

  // A redirected layer switched to its own values shows them, not a default record,
  // also after the whole grid was read and redrawn in between.
  sys.UpdateDataFromView(sys.m_arLayer, -1, 1);
  sys.UpdateViewFromData(sys.m_arLayer, -1, 1);
  ChooseLogic(2, "<<自定图层>>");
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"A-WALL", "3", "DASHED"}));
  ChooseLogic(3, "<<自定图层>>");
  EXPECT_EQ(Shown(3), (std::vector<std::string>{"A-DIM", "4", "DOT"}));

  sys.UpdateDataFromView(sys.m_arLayer, -1, 1);
  EXPECT_EQ(sys.m_arLayer[1].bByUser, 0);
  EXPECT_EQ(sys.m_arLayer[1].Name, "A-WALL");
  EXPECT_EQ(sys.m_arLayer[2].Color, 4);
}

TEST_F(SysFixture, RedirectionToAMissingMeaningShowsDefaultsAndIsNotReadBack) {
  ChooseLogic(1, "无此图层");
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"", "7", "CONTINUOUS"}));
  sys.UpdateDataFromView(sys.m_arLayer, -1, 1);
  EXPECT_EQ(sys.m_arLayer[0].bByUser, 1);
  EXPECT_EQ(sys.m_arLayer[0].sByName, "无此图层");
  EXPECT_EQ(sys.m_arLayer[0].Name, "AXIS");
}

TEST_F(SysFixture, SelectionChangeKeepsARowsValues) {
  sys.OnGridEndSelChange(3);
  EXPECT_EQ(Shown(3), (std::vector<std::string>{"A-DIM", "4", "DOT"}));
  sys.OnGridEndSelChange(2);
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"WALL", "1", "CONTINUOUS"}));
}

TEST_F(SysFixture, SystemTableNeverGrowsThroughThePage) {
  sys.grid.SetRowCount(6);
  for (int r = 4; r < 6; ++r) {
    sys.grid.SetItemText(r, 0, "pasted");
    sys.grid.SetItemText(r, 2, "PASTED");
  }
  sys.UpdateDataFromView(sys.m_arLayer, -1, 1);
  EXPECT_EQ(sys.m_arLayer.size(), 3u);
  EXPECT_EQ(sys.grid.GetRowCount(), 4);  // redrawn without them
}

TEST_F(SysFixture, LineTypePickerOnlyForOwnLayers) {
  const int lt = sys.ColLineType();
  sys.OnGridClick(2, lt);
  sys.OnGridClick(3, lt);
  EXPECT_TRUE(sys.picks.empty());
  sys.OnGridClick(1, lt);
  ASSERT_EQ(sys.picks.size(), 1u);
  EXPECT_EQ(sys.picks[0], "CENTER");
  EXPECT_EQ(sys.grid.GetItemText(1, lt), "DASHED");
  sys.OnGridClick(1, 2);  // not the line-type column
  EXPECT_EQ(sys.picks.size(), 1u);
}

TEST(COptionLayerGrid, RowsWithoutMeaningOrNameDisappearAndBadColourReadsZero) {
  LayerPage page(1, 0);
  page.m_arLayer =
      optpages::Layers({JLayer("a", "A", 1), JLayer("b", "B", 2), JLayer("c", "C", 3)});
  page.UpdateViewFromData(page.m_arLayer, -1, 1);
  page.grid.SetItemText(2, 0, "");
  page.grid.SetItemText(2, 1, "");
  page.grid.SetItemText(3, 2, "red");
  page.UpdateDataFromView(page.m_arLayer, -1, 1);
  ASSERT_EQ(page.m_arLayer.size(), 2u);
  EXPECT_EQ(page.m_arLayer[1].LayerTag, "c");
  EXPECT_EQ(page.m_arLayer[1].Color, 0);
  // Redrawn: two layers and the placeholder.
  EXPECT_EQ(page.grid.GetRowCount(), 4);
  EXPECT_EQ(page.grid.GetItemText(3, 0), "<新建图层>");
}

}  // namespace
