#include <gtest/gtest.h>

#include <algorithm>

#include "QuorGrid/grid/CGridFill.h"
#include "QuorGrid/grid/CGridModel.h"
#include "UiRecorder.h"

namespace {

CGridModel* MakeColumn(const std::vector<std::string>& texts) {
  auto* g = new CGridModel(static_cast<int>(texts.size()) + 1, 2, 1, 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    g->SetItemText(static_cast<int>(i) + 1, 1, texts[i]);
    g->SetItemText(static_cast<int>(i) + 1, 0, "h" + std::to_string(i));
    g->SetRowHeightRaw(static_cast<int>(i) + 1, 20 + static_cast<int>(i));
  }
  return g;
}

std::vector<std::string> Column(const CGridModel& g, int col) {
  std::vector<std::string> out;
  for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r) out.push_back(g.GetItemText(r, col));
  return out;
}

TEST(GridSort, TextOrderIsCodeUnitOrderWithRowsAndHeightsMovingTogether) {
  std::unique_ptr<CGridModel> g(MakeColumn({"b", "ab", "B", "a", "\xF0\x9F\x98\x80", "\xEF\xBD\x81"}));
  ASSERT_TRUE(g->SortTextItems(1, true));
  // Upper case first, a prefix before its longer text, a surrogate pair before U+FF41.
  const std::vector<std::string> asc{"B", "a", "ab", "b", "\xF0\x9F\x98\x80", "\xEF\xBD\x81"};
  EXPECT_EQ(Column(*g, 1), asc);
  // The heading column and the heights came along with their rows ("b" was row 1).
  EXPECT_EQ(g->GetItemText(4, 0), "h0");
  EXPECT_EQ(g->GetRowHeight(4), 20);
  EXPECT_EQ(g->GetCell(4, 1)->GetText(), "b");
  ASSERT_TRUE(g->SortTextItems(1, false));
  EXPECT_EQ(Column(*g, 1), std::vector<std::string>(asc.rbegin(), asc.rend()));
  EXPECT_EQ(g->GetSortColumn(), 1);
  EXPECT_FALSE(g->GetSortAscending());
}

TEST(GridSort, NumericComparisonAndRefusals) {
  std::unique_ptr<CGridModel> g(MakeColumn({"10", "9", "3abc", "x", "-2", "  7"}));
  g->SetCompareFunction(CGridModel::pfnCellNumericCompare);
  ASSERT_TRUE(g->SortItems(1, true));
  EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"-2", "x", "3abc", "  7", "9", "10"}));
  // Selection and focus go.
  g->SetItemState(2, 1, GVS_SELECTED);
  g->SortItems(1, true);
  EXPECT_FALSE(g->GetSelectedCellRange().IsValid());

  std::unique_ptr<CGridModel> one(MakeColumn({"only"}));
  EXPECT_FALSE(one->SortTextItems(1, false));
  EXPECT_EQ(one->GetSortColumn(), 1);
  EXPECT_FALSE(g->SortTextItems(5, true));  // no such column

  // Virtual mode: the owner holds the rows, so nothing can move.
  CGridModel v(5, 2, 1, 0);
  v.SetVirtualMode(true);
  v.SetRowCount(5);
  EXPECT_FALSE(v.SortTextItems(0, true));
}

TEST(GridSort, ManyEqualAndSortedRowsStayShallow) {
  const int n = 200000;
  CGridModel g(n + 1, 1, 1, 0);
  for (int r = 1; r <= n; ++r) g.SetItemText(r, 0, r % 2 ? "same" : std::to_string(r));
  ASSERT_TRUE(g.SortTextItems(0, true));
  for (int r = 2; r <= n; ++r) ASSERT_LE(g.GetItemText(r - 1, 0), g.GetItemText(r, 0)) << r;
}

TEST(GridSearch, NextItemByStateAndDirection) {
  CGridModel g(6, 4, 1, 1);
  g.SetItemState(4, 2, GVS_SELECTED);
  g.SetItemState(2, 3, GVS_SELECTED);
  g.SetItemState(3, 1, GVS_READONLY);
  g.SetModified(false);
  g.SetModified(true, 5, 3);
  using M = CGridModel;
  struct Case {
    CCellID from;
    int flags;
    CCellID want;
  } cases[] = {
      {{1, 2}, M::GVNI_BELOW | M::GVNI_SELECTED, {4, 2}},
      {{5, 2}, M::GVNI_ABOVE | M::GVNI_SELECTED, {4, 2}},
      {{2, 1}, M::GVNI_TORIGHT | M::GVNI_SELECTED, {2, 3}},
      {{3, 3}, M::GVNI_TOLEFT | M::GVNI_READONLY, {3, 1}},
      {{1, 1}, M::GVNI_ALL | M::GVNI_SELECTED, {2, 3}},
      {{3, 1}, M::GVNI_AREA | M::GVNI_SELECTED, {4, 2}},
      {{3, 2}, M::GVNI_AREA | M::GVNI_SELECTED, {-1, -1}},  // the area starts right of the cell
      {{0, 0}, M::GVNI_ALL | M::GVNI_MODIFIED, {5, 3}},
      {{1, 2}, M::GVNI_BELOW, {-1, -1}},  // a direction alone never matches
      {{1, 2}, M::GVNI_SELECTED, {-1, -1}},  // no direction
  };
  for (const Case& c : cases) EXPECT_EQ(g.GetNextItem(c.from, c.flags), c.want) << c.flags;
}

// A grid whose fill handle was dragged from (1, 1) down to row 4.
struct FillGrid : ::testing::Test {
  CGridModel grid{8, 4, 1, 1};
  void DropFillHandle(CCellID source, CCellRange sel, CCellID drop) {
    grid.SetSelectedRange(sel, false, true);
    grid.m_idFillSource = source;
    grid.m_idDropHover = drop;
    ASSERT_TRUE(grid.OnFillDrop());
  }
};

TEST_F(FillGrid, CopiesThenCountsAPartWithItsStep) {
  grid.SetItemText(1, 1, "A12");
  DropFillHandle({1, 1}, {1, 1, 1, 1}, {4, 1});
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(grid.GetItemText(r, 1), "A12");
  CGridFill* fill = grid.GetFill();
  ASSERT_NE(fill, nullptr);
  ASSERT_EQ(fill->GetGroupCount(), 1);
  const CGridFill::Group& g = fill->GetGroup(0);
  ASSERT_EQ(g.kept, (std::vector<std::string>{"A", "12"}));
  fill->SetCounting(0, 1, true);
  fill->WriteToGrid();
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"A12", "A13", "A14", "A15", "", "", ""}));
  fill->SetStep(0, 1, 2);
  fill->SetCounting(0, 0, true);
  fill->WriteToGrid();
  EXPECT_EQ(grid.GetItemText(2, 1), "B14");
  EXPECT_EQ(grid.GetItemText(3, 1), "C16");
  EXPECT_EQ(grid.GetItemText(4, 1), "D18");
  EXPECT_EQ(fill->GetPreviews(0), (std::vector<std::string>{"B14", "C16", "...", "D18"}));
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 4, 1));
}

TEST_F(FillGrid, UpwardsCountsDownAndReadOnlyCellsAreNeverWritten) {
  grid.SetItemText(5, 2, "A12");
  grid.SetItemText(3, 2, "keep");
  grid.SetItemState(3, 2, grid.GetItemState(3, 2) | GVS_READONLY);
  DropFillHandle({5, 2}, {5, 2, 5, 2}, {2, 2});
  grid.GetFill()->SetCounting(0, 1, true);
  grid.GetFill()->WriteToGrid();
  EXPECT_EQ(grid.GetItemText(4, 2), "A11");
  EXPECT_EQ(grid.GetItemText(3, 2), "keep");
  EXPECT_EQ(grid.GetItemText(2, 2), "A09");
}

TEST_F(FillGrid, CancelRestoresTheCellsAsTheyWereAtTheDrop) {
  grid.SetItemText(1, 1, "7");
  grid.SetItemText(1, 2, "x-1");
  grid.SetItemText(3, 1, "old");
  grid.SetItemBkColour(3, 2, 0x00FF00);
  // A drop to the right of the diagonal is horizontal; below it vertical, two groups.
  DropFillHandle({1, 1}, {1, 1, 1, 2}, {3, 2});
  CGridFill* fill = grid.GetFill();
  ASSERT_EQ(fill->GetGroupCount(), 2);
  EXPECT_FALSE(fill->IsHorizontal());
  fill->SetCounting(0, 0, true);
  fill->SetCounting(1, 1, true);
  fill->WriteToGrid();
  EXPECT_EQ(grid.GetItemText(3, 1), "9");
  EXPECT_EQ(grid.GetItemText(3, 2), "x-3");
  // A source edit rewrites the source cell too; Cancel still goes back to the drop.
  fill->SetSourceText(0, "20");
  fill->SetCounting(0, 0, true);
  fill->WriteToGrid();
  EXPECT_EQ(grid.GetItemText(2, 1), "21");
  fill->Restore();
  EXPECT_EQ(grid.GetItemText(1, 1), "7");
  EXPECT_EQ(grid.GetItemText(2, 1), "");
  EXPECT_EQ(grid.GetItemText(3, 1), "old");
  EXPECT_EQ(grid.GetItemBkColour(3, 2), 0x00FF00u);
  EXPECT_EQ(grid.GetItemText(3, 2), "");
}

TEST_F(FillGrid, TextWithoutDigitsOrLettersIsOneUncountedPart) {
  std::vector<std::string> kept, parts;
  std::vector<int> idx, types;
  CGridFill::SpliteStringTo4Array("-- ", kept, parts, idx, types);
  EXPECT_EQ(kept, std::vector<std::string>{"-- "});
  EXPECT_EQ(idx, std::vector<int>{-1});
  // A drop on the source itself writes nothing.
  grid.SetItemText(1, 1, "A1");
  DropFillHandle({1, 1}, {1, 1, 1, 1}, {1, 1});
  EXPECT_EQ(grid.GetItemText(2, 1), "");
}

}  // namespace

namespace {
std::vector<CCellRange> Blocks(const CGridModel& g) {
  std::vector<CCellRange> b = g.GetMergedRanges();
  std::sort(b.begin(), b.end(), [](const CCellRange& x, const CCellRange& y) { return x.GetMinRow() < y.GetMinRow(); });
  return b;
}
}  // namespace

// Merged blocks never hide data after a sort: a block over several sorted rows refuses
// the sort (grid untouched, a reason given); a block within one row moves with it; a
// block in the heading rows stays.
TEST(GridSort, MergedBlocksMoveWithTheirRowOrRefuseTheSort) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  std::unique_ptr<CGridModel> g(MakeColumn({"c", "a", "d", "b"}));
  g->SetColumnCount(4);
  for (int r = 1; r <= 4; ++r) g->SetItemText(r, 2, "x" + g->GetItemText(r, 1));
  g->MergeCells(0, 1, 0, 3);  // a title over the heading row
  g->MergeCells(1, 2, 1, 3);  // "c"'s own row
  g->MergeCells(3, 2, 4, 2);  // over "d" and "b"
  const std::vector<std::string> before = Column(*g, 1);
  const auto blocksBefore = Blocks(*g);

  EXPECT_FALSE(g->SortTextItems(1, true));
  EXPECT_EQ(Column(*g, 1), before);
  EXPECT_EQ(Blocks(*g), blocksBefore);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("merged"), std::string::npos);

  // Sorting only the rows above the two-row block: "c" takes its block along.
  EXPECT_TRUE(g->SortItems(CGridModel::pfnCellTextCompare, 1, true, 0, 1, 2));
  EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"a", "c", "d", "b"}));
  EXPECT_EQ(g->GetItemText(2, 2), "xc");
  EXPECT_EQ(Blocks(*g), (std::vector<CCellRange>{CCellRange(0, 1, 0, 3), CCellRange(2, 2, 2, 3),
                                                 CCellRange(3, 2, 4, 2)}));
  EXPECT_TRUE(g->GetCell(2, 3)->IsMergeWithOthers());
  EXPECT_EQ(g->GetCell(2, 3)->GetMergeCellID(), CCellID(2, 2));
  EXPECT_FALSE(g->GetCell(1, 3)->IsMergeWithOthers()) << "no cell left hidden outside a block";
  EXPECT_TRUE(g->GetCell(1, 3)->IsShow());
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Numbered row headings stay where they are; the rows' data moves under them.
TEST(GridSort, NumberedRowHeadingsStay) {
  CGridModel g(5, 3, 1, 1);
  g.DrawTableTitle();
  const std::vector<std::string> headings{g.GetItemText(1, 0), g.GetItemText(2, 0), g.GetItemText(3, 0),
                                          g.GetItemText(4, 0)};
  ASSERT_EQ(headings[0], "1");
  const char* texts[] = {"d", "b", "a", "c"};
  for (int r = 1; r <= 4; ++r) g.SetItemText(r, 1, texts[r - 1]);
  ASSERT_TRUE(g.SortTextItems(1, true));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Column(g, 0), headings);
  ASSERT_TRUE(g.SortTextItems(1, false));
  EXPECT_EQ(Column(g, 0), headings);
}
