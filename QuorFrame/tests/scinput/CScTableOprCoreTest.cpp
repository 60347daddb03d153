// The table pane's row and column commands on a table model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/CScTableOprCore.h"
#include "QuorGrid/CTableParam.h"
#include "UiRecorder.h"

namespace {

// rows x cols cells whose texts name their place ("r1c0").
CTableParam Table(int rows, int cols) {
  CTableParam t;
  t.m_nRow = rows;
  t.m_nCol = cols;
  t.ReviseParam();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      t.SetItem(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  return t;
}

std::vector<std::string> Column0(const CTableParam& t) {
  std::vector<std::string> out;
  for (int r = 0; r < t.m_nRow; ++r) out.push_back(t.GetItem(r, 0).m_sText);
  return out;
}

std::vector<std::string> Row0(const CTableParam& t) {
  std::vector<std::string> out;
  for (int c = 0; c < t.m_nCol; ++c) out.push_back(t.GetItem(0, c).m_sText);
  return out;
}

class ScTableOpr : public ::testing::Test {
 protected:
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(ScTableOpr, DeleteAsksForTheGridRowsAndRemovesTheTableRowsLastFirst) {
  CScTableOprCore core;
  CTableParam t = Table(6, 2);
  ui.messageAnswers = {plat::IDYES};
  // Grid rows 2 and 5 under a title row are table rows 1 and 4.
  EXPECT_EQ(core.DeleteLines(t, {2, 5}, 1), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "确定删除第 2,5 行？");
  EXPECT_EQ(Column0(t), (std::vector<std::string>{"r0c0", "r2c0", "r3c0", "r5c0"}));

  // Runs of rows are named as a range.
  CTableParam u = Table(6, 2);
  ui.messageAnswers = {plat::IDYES};
  core.DeleteLines(u, {1, 2, 3}, 0);
  EXPECT_EQ(ui.messages.back().text, "确定删除第 1~3 行？");
  EXPECT_EQ(Column0(u), (std::vector<std::string>{"r0c0", "r4c0", "r5c0"}));
}

TEST_F(ScTableOpr, DeclinedOrEmptyDeleteChangesNothing) {
  CScTableOprCore core;
  CTableParam t = Table(4, 2);
  const CTableParam before = t;
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(core.DeleteLines(t, {1}, 0), 0);
  EXPECT_TRUE(t == before);
  // No selection: nothing is asked and the command still goes on.
  EXPECT_EQ(core.DeleteLines(t, {}, 0), 1);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(t == before);
}

TEST_F(ScTableOpr, ColumnsWhenTheOptionSaysSo) {
  CScTableOprCore core;
  CScTableOprCore::OptionEffects fx = core.ApplyOptions("name=表格列|CLICK=onTable|RowOrCol=1");
  EXPECT_EQ(core.m_nRowOrCol, 1);
  EXPECT_TRUE(fx.hasName);
  EXPECT_EQ(fx.name, "表格列");
  EXPECT_TRUE(fx.hasClick);
  EXPECT_EQ(fx.click, "onTable");

  CTableParam t = Table(2, 4);
  ui.messageAnswers = {plat::IDYES};
  core.DeleteLines(t, {1}, 0);
  EXPECT_EQ(ui.messages.back().text, "确定删除第 1 列？");
  EXPECT_EQ(Row0(t), (std::vector<std::string>{"r0c0", "r0c2", "r0c3"}));

  core.m_nCount = 2;
  core.InsertLines(t, {1}, 0, false);
  EXPECT_EQ(Row0(t), (std::vector<std::string>{"r0c0", "", "", "r0c2", "r0c3"}));
  EXPECT_EQ(t.m_nRow, 2);

  core.ApplyOptions("rowcol=0");
  EXPECT_EQ(core.m_nRowOrCol, 0);
}

TEST_F(ScTableOpr, InsertAndAddPlaceNewRowsAtTheSelectedTableRow) {
  struct Case {
    std::vector<int> selected;
    int offset;  // title rows of the grid
    bool add;
    int count;
    int at;  // table row where the new rows start
  } cases[] = {
      {{1}, 1, false, 1, 0},  // table row 0 under a title row: inserted before it
      {{0}, 0, false, 1, 0},  // table row 0 without a title row
      {{0}, 0, true, 1, 1},   // add goes after the row
      {{2, 3}, 1, false, 2, 1}, {{3}, 1, true, 1, 3},  // after the last row: at the end
      {{}, 0, false, 1, 3},                            // no selection: at the end
      {{0}, 1, false, 1, 3},                           // the title row is no table row: at the end
      {{9}, 0, false, 1, 3},                           // below the table: at the end
  };
  for (const Case& c : cases) {
    CScTableOprCore core;
    core.m_nCount = c.count;
    CTableParam t = Table(3, 2);
    EXPECT_EQ(core.InsertLines(t, c.selected, c.offset, c.add), c.at);
    ASSERT_EQ(t.m_nRow, 3 + c.count);
    std::vector<std::string> expect = {"r0c0", "r1c0", "r2c0"};
    expect.insert(expect.begin() + c.at, static_cast<std::size_t>(c.count), "");
    EXPECT_EQ(Column0(t), expect) << "first " << (c.selected.empty() ? -1 : c.selected[0])
                                  << " add " << c.add;
  }
}

TEST_F(ScTableOpr, ACountBelowOneBecomesOne) {
  CScTableOprCore core;
  core.m_nCount = 0;
  EXPECT_EQ(core.ValidCount(), 1);
  EXPECT_EQ(core.m_nCount, 1);
  core.m_nCount = -5;
  CTableParam t = Table(2, 1);
  core.InsertLines(t, {}, 0, true);
  EXPECT_EQ(t.m_nRow, 3);
}

}  // namespace
