/*
 * Drives a grid through edits, insertions, deletions and table binding, and checks the steps its
 * undo history records. GridDoing records one step for the changes made during its scope, and
 * GridNoDoing suspends recording. Undo moves an index back through the history and Redo moves it
 * forward, while a new step drops the undone ones. The later tests compare snapshots of the whole
 * visible grid at each step and bound the memory the steps use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "BindTestCells.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridDoing.h"

using namespace bindtest;

namespace {

class Owner : public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    // An end of label editing with row and column -1 belongs to no cell; the grid sends one after
    // each Undo or Redo, so the count shows that the owner was told.
    if (n.hdr.code == LVN_ENDLABELEDITW && n.iRow == -1 && n.iColumn == -1) ++restores;
    return 0;
  }
  int restores = 0;
};

class GridUndo : public testing::Test {
 protected:
  void SetUp() override {
    // The table is placed before undo is switched on, so filling the grid is no step and each test
    // starts with an empty history.
    g.UpdateViewFromData(MakeTable(4, 3));
    g.SetOwner(&owner);
    g.SetUndoEnabled(true);
    g.ResetDo();
  }
  RegisteredBindCells cells;
  CGridModel g;
  Owner owner;
};

TEST(GridUndoOff, NothingRecordedWhileDisabled) {
  CGridModel g(3, 3);
  g.SetItemText(1, 1, "x");
  g.ValidateAndModifyCellContents(1, 1, "y");
  g.InsertRow("r");
  EXPECT_EQ(g.EnableUndo(), 0);
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 0);
  // Undo on an empty history does nothing, so the last text stays.
  g.Undo();
  EXPECT_EQ(g.GetItemText(1, 1), "y");
}

TEST_F(GridUndo, UndoAndRedoOneCell) {
  ASSERT_TRUE(g.ValidateAndModifyCellContents(1, 1, "new"));
  ASSERT_EQ(g.GetUndoHistory().GetSize(), 1);
  EXPECT_EQ(g.GetUndoIndex(), 0);
  // m_nRow and m_nCol are the size of the saved block, here one cell; the origin fields say where
  // it lies.
  const CTablePartParam& s = g.GetUndoHistory()[0];
  EXPECT_EQ(s.m_nRow, 1);
  EXPECT_EQ(s.m_nCol, 1);
  EXPECT_EQ(s.m_nOriginRow, 1);
  EXPECT_EQ(s.m_nOriginCol, 1);

  g.Undo();
  EXPECT_EQ(g.GetItemText(1, 1), "r1c1");
  // The index names the newest step still in effect, so -1 means none is left to undo. The step
  // itself stays in the history for Redo, which is why its size remains 1.
  EXPECT_EQ(g.GetUndoIndex(), -1);
  EXPECT_EQ(g.GetRedoList().GetSize(), 1);
  EXPECT_EQ(owner.restores, 1);
  EXPECT_EQ(g.EnableUndo(), 0);
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);  // restoring recorded nothing

  g.Redo();
  EXPECT_EQ(g.GetItemText(1, 1), "new");
  EXPECT_EQ(g.GetUndoIndex(), 0);
  EXPECT_EQ(g.EnableRedo(), 0);
  EXPECT_EQ(owner.restores, 2);
  g.Undo();
  EXPECT_EQ(g.GetItemText(1, 1), "r1c1");
}

TEST_F(GridUndo, NewStepAfterUndoDropsTheUndoneOnes) {
  g.ValidateAndModifyCellContents(0, 0, "a");
  g.ValidateAndModifyCellContents(0, 1, "b");
  g.Undo();
  // The undone edit of column 1 gives way to this one, so the history holds columns 0 and 2 and
  // nothing is left to redo.
  g.ValidateAndModifyCellContents(0, 2, "c");
  ASSERT_EQ(g.GetUndoHistory().GetSize(), 2);
  EXPECT_EQ(g.GetUndoHistory()[0].m_nOriginCol, 0);
  EXPECT_EQ(g.GetUndoHistory()[1].m_nOriginCol, 2);
  EXPECT_EQ(g.EnableRedo(), 0);
}

TEST_F(GridUndo, QueriesRecordNothing) {
  g.ValidateAndModifyCellContents(0, 0, "a");
  g.Undo();
  // An undone step is a sensitive witness: if a query below recorded anything, the redo would be
  // dropped.
  ASSERT_EQ(g.EnableRedo(), 1);
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      (void)g.GetCellType(r, c);
      (void)g.GetItemText(r, c);
      CTableParam t;
      g.UpdateDataFromView(t);
    }
  EXPECT_EQ(g.EnableRedo(), 1);
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);
}

TEST_F(GridUndo, InsertRowWithMergesIsOneStep) {
  g.MergeCells(0, 0, 1, 1);
  g.MergeCells(2, 1, 3, 2);
  g.ResetDo();
  // The new row cuts through the first block and pushes the second down. Both must come back
  // exactly from one Undo, although the insertion touches cells, row count and merges.
  g.InsertRow("new", 1);
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);
  EXPECT_EQ(g.GetRowCount(), 5);
  g.Undo();
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetMergedRanges(), (std::vector<CCellRange>{CCellRange(0, 0, 1, 1), CCellRange(2, 1, 3, 2)}));
  EXPECT_EQ(g.GetItemText(1, 2), "r1c2");
  g.Redo();
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.GetItemText(1, 0), "new");
}

TEST_F(GridUndo, RangeUndoPutsTheRowCountBack) {
  {
    // The range covers 2 rows, but the step remembers the row count too, so Undo removes the two
    // rows added inside the scope. The history is read after the closing brace, once the scope has
    // ended.
    GridDoing step(&g, 0, 0, 1, 1);
    EXPECT_EQ(step.Started(), 1);
    g.SetRowCount(6);
    g.SetItemText(0, 0, "x");
  }
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);
  g.Undo();
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetItemText(0, 0), "r0c0");
}

TEST_F(GridUndo, CellScopeRecordsItsBlock) {
  // A scope on the covered cell (2, 1) saves that cell alone, one on the head cell (1, 0) saves
  // the whole 2 x 2 block, and one off the grid starts nothing.
  g.MergeCells(1, 0, 2, 1);
  g.ResetDo();
  { GridDoing covered(&g, 2, 1); }
  { GridDoing head(&g, 1, 0); }
  { GridDoing outside(&g, 40, 40); EXPECT_EQ(outside.Started(), 0); }
  ASSERT_EQ(g.GetUndoHistory().GetSize(), 2);
  EXPECT_EQ(g.GetUndoHistory()[0].m_nRow * g.GetUndoHistory()[0].m_nCol, 1);
  EXPECT_EQ(g.GetUndoHistory()[1].m_nRow, 2);
  EXPECT_EQ(g.GetUndoHistory()[1].m_nCol, 2);
}

TEST_F(GridUndo, NestedScopesAndSuspension) {
  {
    GridDoing outer(&g);
    EXPECT_EQ(outer.Started(), 1);
    // A scope opened inside another starts no step of its own; its changes belong to the outer
    // one, which has no range and so saves the whole grid.
    GridDoing inner(&g, 0, 0);
    EXPECT_EQ(inner.Started(), 0);
    g.SetItemText(0, 0, "x");
  }
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);
  EXPECT_EQ(g.GetUndoHistory()[0].m_bWholeGrid, 1);
  {
    // Recording stops until the end of this scope and resumes with the next edit.
    GridNoDoing quiet(&g);
    g.ValidateAndModifyCellContents(0, 1, "y");
  }
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);
  g.ValidateAndModifyCellContents(0, 2, "z");
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 2);
}

TEST_F(GridUndo, WholeGridUndoAndRedo) {
  g.UpdateViewFromData(MakeTable(2, 5));
  EXPECT_EQ(g.GetColumnCount(), 5);
  g.Undo();
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetColumnCount(), 3);
  EXPECT_EQ(g.GetItemText(3, 2), "r3c2");
  g.Redo();
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetColumnCount(), 5);
  EXPECT_EQ(g.GetItemText(1, 4), "r1c4");
}

TEST_F(GridUndo, UndoBringsBackAPicture) {
  CTableParam t = MakeTable(1, 1);
  t.GetItemPtr(0, 0)->m_nType = 5;
  t.GetItemPtr(0, 0)->m_sImgName = "site.png";
  g.UpdateViewFromData(t);
  {
    // Binding the table was a step of its own. This scope makes the loss of the picture a second
    // one, so a single Undo brings back both type and image name.
    GridDoing step(&g, 0, 0);
    g.GetCell(0, 0)->SetType(0);
    g.GetCell(0, 0)->SetPreImage(ImageSetup());
    g.SetModified(true, 0, 0);
  }
  g.Undo();
  EXPECT_EQ(g.GetCell(0, 0)->GetType(), 5);
  EXPECT_EQ(g.GetCell(0, 0)->GetPreImage().m_sImgName, "site.png");
}

TEST_F(GridUndo, HistoryIsCappedByMemory) {
  for (int i = 0; i < 10; ++i) g.ValidateAndModifyCellContents(0, 0, "v" + std::to_string(i));
  ASSERT_EQ(g.GetUndoHistory().GetSize(), 10);
  const size_t perStep = g.GetUndoMemoryUsed() / 10;
  // Room for three and a half average steps keeps three, and the oldest go first. After edits v10
  // to v14 the steps left are those that wrote v12, v13 and v14, so three Undos end at v11.
  g.SetUndoMemoryLimit(perStep * 3 + perStep / 2);
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 3);
  EXPECT_LE(g.GetUndoMemoryUsed(), g.GetUndoMemoryLimit());
  for (int i = 10; i < 15; ++i) g.ValidateAndModifyCellContents(0, 0, "v" + std::to_string(i));
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 3);
  g.Undo();
  g.Undo();
  g.Undo();
  EXPECT_EQ(g.GetItemText(0, 0), "v11");
  EXPECT_EQ(g.EnableUndo(), 0);

  // The newest step stays however small the limit.
  g.SetUndoMemoryLimit(1);
  g.ValidateAndModifyCellContents(0, 0, "last");
  EXPECT_EQ(g.GetUndoHistory().GetSize(), 1);
  g.Undo();
  EXPECT_EQ(g.GetItemText(0, 0), "v11");
}

TEST_F(GridUndo, ResetForgetsEverything) {
  g.ValidateAndModifyCellContents(0, 0, "a");
  g.Undo();
  g.SetModified(true);
  // One step has been undone, so the reset has to empty the redo side as well as the history, and
  // it clears the modified mark.
  g.ResetDo();
  EXPECT_EQ(g.EnableUndo(), 0);
  EXPECT_EQ(g.EnableRedo(), 0);
  EXPECT_EQ(g.GetUndoIndex(), -1);
  EXPECT_FALSE(g.GetModified());
}

}  // namespace

namespace {

namespace {
// What a person sees of a grid: its size, texts, row heights, column widths and blocks.
struct Seen {
  int rows = 0, cols = 0;
  std::vector<std::string> texts;
  std::vector<int> heights, widths;
  std::vector<CCellRange> blocks;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  os << s.rows << "x" << s.cols << " blocks:";
  for (const CCellRange& b : s.blocks) os << " " << b.GetMinRow() << "," << b.GetMinCol() << "-" << b.GetMaxRow() << "," << b.GetMaxCol();
  os << " h:";
  for (int h : s.heights) os << " " << h;
  os << " w:";
  for (int w : s.widths) os << " " << w;
  // A new line starts at each multiple of the column count. With no columns there are no texts, so
  // the division by zero cannot occur.
  for (size_t i = 0; i < s.texts.size(); ++i) os << (i % s.cols ? " " : "\n") << (s.texts[i].empty() ? "-" : s.texts[i]);
  return os;
}
Seen See(const CGridModel& g) {
  Seen s;
  s.rows = g.GetRowCount();
  s.cols = g.GetColumnCount();
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) s.texts.push_back(g.GetItemText(r, c));
  for (int r = 0; r < s.rows; ++r) s.heights.push_back(g.GetRowHeight(r));
  for (int c = 0; c < s.cols; ++c) s.widths.push_back(g.GetColumnWidth(c));
  s.blocks = g.GetMergedRanges();
  // Undo may put blocks back in another list order, which a person cannot see. Sorting by the top
  // left cell keeps that from counting as a difference.
  std::sort(s.blocks.begin(), s.blocks.end(), [](const CCellRange& a, const CCellRange& b) {
    return std::make_pair(a.GetMinRow(), a.GetMinCol()) < std::make_pair(b.GetMinRow(), b.GetMinCol());
  });
  return s;
}
}  // namespace

// Insertions and deletions mixed with edits: undo walks back through exactly the grids
// seen on the way, redo forward again.
TEST_F(GridUndo, MixedInsertsDeletesAndEditsUndoAndRedoExactly) {
  g.SetRowCount(8);
  g.SetColumnCount(6);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) g.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  // A different size for each row and column makes a row or column restored in the wrong place
  // show up.
  for (int r = 0; r < 8; ++r) g.SetRowHeightRaw(r, 20 + r);
  for (int c = 0; c < 6; ++c) g.SetColumnWidthRaw(c, 40 + c);
  g.MergeCells(2, 1, 4, 2);  // a block that deletions cut into
  g.MergeCells(6, 3, 7, 5);  // one that a deleted row shrinks to a single row
  g.ResetDo();

  const std::vector<std::function<void()>> steps = {
      [&] { g.InsertRow("new", 3); },
      [&] { g.ValidateAndModifyCellContents(1, 4, "typed"); },
      [&] { g.DeleteColumn(2); },
      [&] { g.InsertColumn("col", 0, 1); },
      [&] { g.DeleteRow(7); },
      [&] { g.DeleteRow(2); },
      [&] { g.InsertColumn("end", 0, g.GetColumnCount()); },
      [&] { g.DeleteColumn(g.GetColumnCount() - 1); },
      [&] { g.InsertRow("last"); },
  };
  // seen[i] is the grid after i steps, with seen[0] the start, so there is one entry more than
  // there are steps.
  std::vector<Seen> seen{See(g)};
  for (const auto& step : steps) {
    step();
    seen.push_back(See(g));
    // Two equal neighbours would hide an Undo that did nothing.
    ASSERT_NE(seen.back(), seen[seen.size() - 2]) << "every step changes the grid";
  }
  ASSERT_EQ(g.GetUndoHistory().GetSize(), static_cast<int>(steps.size()));
  // The test lowers i before the body runs, so the first Undo compares with the state before the
  // last step and the final one with seen[0], without the unsigned index wrapping inside the loop.
  for (size_t i = steps.size(); i-- > 0;) {
    g.Undo();
    EXPECT_EQ(See(g), seen[i]) << "undo back to after step " << i;
  }
  EXPECT_EQ(g.EnableUndo(), 0);
  for (size_t i = 1; i <= steps.size(); ++i) {
    g.Redo();
    EXPECT_EQ(See(g), seen[i]) << "redo of step " << i;
  }
  // And back once more after the redo.
  for (size_t i = steps.size(); i-- > 0;) g.Undo();
  EXPECT_EQ(See(g), seen[0]);
}

// An inserted row keeps no copy of the grid: its step is small whatever the grid's size.
TEST_F(GridUndo, AnInsertionStepHoldsNoCopyOfTheGrid) {
  g.SetRowCount(3000);
  for (int r = 0; r < 3000; ++r) g.SetItemText(r, 1, "text of row " + std::to_string(r));
  g.ResetDo();
  g.InsertRow("", 10);
  g.InsertColumn("", 0, 1);
  ASSERT_EQ(g.GetUndoHistory().GetSize(), 2);
  // The 3000 texts are at least 13 characters each, about 39000 bytes, so even one copy of them in
  // either step would break this bound.
  EXPECT_LT(g.GetUndoMemoryUsed(), 8192u);
  g.Undo();
  g.Undo();
  EXPECT_EQ(g.GetRowCount(), 3000);
  EXPECT_EQ(g.GetItemText(10, 1), "text of row 10");
}

}  // namespace
