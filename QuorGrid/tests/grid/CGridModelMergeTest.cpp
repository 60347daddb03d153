/*
 * Checks that merged blocks stay consistent while the grid merges, unmerges, inserts, deletes and
 * clears. ExpectBlocks is the shared yardstick: it compares the grid's list of blocks with the
 * expected one, then visits the cells to see that their own merge data agrees. The insert and
 * delete cases also follow what moves along with the cells, such as the focus, the fixed counts
 * and the selection. Positions are zero-based, and ranges give the top left and bottom right
 * cells, both included.
 */
#include <gtest/gtest.h>

#include "GridTestCells.h"
#include "QuorGrid/grid/CGridModel.h"

using namespace gridtest;

namespace {

// Every cell of the grid agrees with exactly the blocks given, and no other.
void ExpectBlocks(const CGridModel& g, const std::vector<CCellRange>& blocks) {
  // Vector equality also compares order, so callers must list the blocks in the order the grid
  // reports them.
  EXPECT_EQ(g.GetMergedRanges(), blocks);
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      const CGridCellBase* cell = g.GetCell(r, c);
      // Stays null for a cell outside the blocks; since blocks never overlap, at most one can
      // match.
      const CCellRange* in = nullptr;
      for (const CCellRange& b : blocks)
        if (b.InRange(r, c)) in = &b;
      SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
      if (!in) {
        EXPECT_FALSE(cell->IsMerged());
        EXPECT_FALSE(cell->IsMergeWithOthers());
        EXPECT_TRUE(cell->IsShow());
      } else if (in->GetTopLeft() == CCellID(r, c)) {
        // The head alone carries the range. A covered cell holds the head's position and an empty
        // range, and IsShow is false for both, so it can't tell them apart.
        EXPECT_EQ(cell->GetMergeRange(), *in);
        EXPECT_FALSE(cell->IsShow());
      } else {
        EXPECT_TRUE(cell->IsMergeWithOthers());
        EXPECT_EQ(cell->GetMergeCellID(), in->GetTopLeft());
        EXPECT_EQ(cell->GetMergeRange(), CCellRange());
        EXPECT_FALSE(cell->IsShow());
      }
    }
}

TEST(GridMerge, MergeSetsHeadAndCoveredCells) {
  CGridModel g(5, 5);
  g.MergeCells(1, 1, 2, 3);
  ExpectBlocks(g, {CCellRange(1, 1, 2, 3)});
  EXPECT_TRUE(g.GetCell(1, 1)->IsMerged());
  EXPECT_EQ(g.GetMergeCellID(CCellID(2, 3)), CCellID(1, 1));
  // A cell outside the blocks maps to itself, so callers need no test for merging first.
  EXPECT_EQ(g.GetMergeCellID(CCellID(4, 4)), CCellID(4, 4));
}

TEST(GridMerge, SizesOfBlocks) {
  CGridModel g(5, 5);
  // Widths become 10 to 50 and heights 1 to 5, all different, so a wrong column or row shows up in
  // the sums. Any cell of the block gives the size of the whole.
  for (int c = 0; c < 5; ++c) g.SetColumnWidthRaw(c, 10 * (c + 1));
  for (int r = 0; r < 5; ++r) g.SetRowHeightRaw(r, r + 1);
  g.MergeCells(1, 1, 2, 3);
  EXPECT_EQ(g.GetMergeCellWidth(CCellID(2, 2)), 20 + 30 + 40);
  EXPECT_EQ(g.GetMergeCellHeight(CCellID(1, 3)), 2 + 3);
  EXPECT_EQ(g.GetMergeCellWidth(CCellID(4, 0)), 10);
  EXPECT_EQ(g.GetMergeCellWidth(CCellID(9, 0)), -1);
}

TEST(GridMerge, SelectionWidensToWholeBlocks) {
  CGridModel g(6, 6);
  g.MergeCells(1, 1, 2, 3);
  g.MergeCells(2, 4, 4, 5);
  CCellRange r(2, 2, 2, 2);
  g.GetMergeCellBySelect(r);
  EXPECT_EQ(r, CCellRange(1, 1, 2, 3));
  // Growing into a second block pulls in that one too.
  CCellRange chain(2, 3, 2, 5);
  // Row 2, columns 3 to 5, touches (1, 1)-(2, 3) and (2, 4)-(4, 5); the rectangle around both is
  // (1, 1)-(4, 5).
  g.GetMergeCellBySelect(chain);
  EXPECT_EQ(chain, CCellRange(1, 1, 4, 5));
  // A range that is just the head is not widened, unlike the covered cell above.
  CCellRange head(1, 1, 1, 1);
  g.GetMergeCellBySelect(head);
  EXPECT_EQ(head, CCellRange(1, 1, 1, 1));
}

TEST(GridMerge, UnmergingTheHeadReleasesTheBlock) {
  CGridModel g(5, 5);
  g.MergeCells(1, 1, 2, 3);
  // The range names the head alone, yet all six cells of the block must be released.
  g.UnMergeCells(1, 1, 1, 1);
  ExpectBlocks(g, {});
}

TEST(GridMerge, SelectedCellsMergeOnlyWhenMoreThanOne) {
  CGridModel g(4, 4);
  g.SetItemState(1, 1, GVS_SELECTED);
  g.MergeSelectedCells();
  ExpectBlocks(g, {});
  g.SetItemState(2, 2, GVS_SELECTED);
  g.MergeSelectedCells();
  // The block is the rectangle around the selected cells, so (1, 2) and (2, 1) join it without
  // being selected.
  ExpectBlocks(g, {CCellRange(1, 1, 2, 2)});
  g.UnMergeSelectedCells();
  ExpectBlocks(g, {});
}

TEST(GridMerge, OriginIgnoresMergesAndScrolledOutCells) {
  CGridModel g(4, 4, 1, 1);
  for (int c = 0; c < 4; ++c) g.SetColumnWidthRaw(c, 10);
  for (int r = 0; r < 4; ++r) g.SetRowHeightRaw(r, 5);
  g.MergeCells(1, 1, 2, 2);
  QPoint p;
  // Cell (2, 2) is covered, but the answer is its own corner and not the head's: two columns of 10
  // and two rows of 5 give (20, 10).
  ASSERT_TRUE(g.GetCellOriginNoMerge(2, 2, &p));
  EXPECT_EQ(p, QPoint(20, 10));
  ASSERT_TRUE(g.GetCellOriginNoMerge(0, 0, &p));
  EXPECT_EQ(p, QPoint(0, 0));
  EXPECT_FALSE(g.GetCellOriginNoMerge(4, 0, &p));
}

TEST(GridInsert, RowPositionsAndHeights) {
  CGridModel g(5, 2, 1, 0);
  // Position 10 is past the end and 0 falls in the fixed row; both give -1 and add nothing.
  // Without a position the row goes last, at index 5.
  EXPECT_EQ(g.InsertRow("", 10), -1);
  EXPECT_EQ(g.InsertRow("", 0), -1);
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.InsertRow(""), 5);
  EXPECT_EQ(g.GetRowCount(), 6);
  EXPECT_EQ(g.GetRowHeight(5), static_cast<CGridDefaultCell*>(g.GetDefaultCell(true, false))->GetHeight());
  EXPECT_EQ(g.InsertRow("head", 2), 2);
  EXPECT_EQ(g.GetItemText(2, 0), "head");
  // A row inserted with a heading is as high as that text, where the one without took the default
  // cell's height.
  EXPECT_EQ(g.GetRowHeight(2), g.GetTextExtent(2, 0, "head").height());
  EXPECT_TRUE(g.GetModified());
}

TEST(GridInsert, BlocksStayOnTheirCells) {
  struct Case {
    int at;
    CCellRange expect;
  };
  // The block covers rows 2 to 4. A row inserted inside it, at 3, stretches it to 2-5. One at its
  // first row or above, at 2 or 1, pushes it down to 3-5. One after it, at 5 or at the end (-1),
  // leaves it alone.
  const Case cases[] = {{-1, CCellRange(2, 0, 4, 1)}, {3, CCellRange(2, 0, 5, 1)}, {1, CCellRange(3, 0, 5, 1)},
                        {2, CCellRange(3, 0, 5, 1)}, {5, CCellRange(2, 0, 4, 1)}};
  for (const Case& c : cases) {
    CGridModel g(6, 3);
    g.MergeCells(2, 0, 4, 1);
    ASSERT_GE(g.InsertRow("", c.at), 0);
    SCOPED_TRACE(c.at);
    ExpectBlocks(g, {c.expect});
  }
}

TEST(GridInsert, ColumnWithHeadingAndFormat) {
  CGridModel g(3, 3);
  g.MergeCells(0, 1, 1, 2);
  // Column 3 exists once the first insertion has appended it; the two insertions together move the
  // focus one column, to 4.
  g.m_idCurrentCell = CCellID(2, 3);
  const int c = g.InsertColumn("Name", DT_LEFT, 3);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(g.GetItemText(0, 3), "Name");
  for (int r = 0; r < 3; ++r) EXPECT_EQ(g.GetItemFormat(r, 3), DT_LEFT);
  EXPECT_EQ(g.GetColumnWidth(3), g.GetTextExtent(0, 3, "Name").width());
  // Column 2 is the block's last column, so the new one lands inside and the block grows from
  // columns 1-2 to 1-3.
  EXPECT_EQ(g.InsertColumn("", DT_LEFT, 2), 2);
  ExpectBlocks(g, {CCellRange(0, 1, 1, 3)});
  EXPECT_EQ(g.m_idCurrentCell, CCellID(2, 4));
  EXPECT_EQ(g.InsertColumn("", DT_LEFT, 9), -1);
}

TEST(GridInsert, IntoEmptyGridMakesTheOtherDimension) {
  CGridModel g;
  // The text needs a cell to go into, so a first row brings one column with it, and a first column
  // one row.
  EXPECT_EQ(g.InsertRow("a"), 0);
  EXPECT_EQ(g.GetColumnCount(), 1);
  CGridModel h;
  EXPECT_EQ(h.InsertColumn("b"), 0);
  EXPECT_EQ(h.GetRowCount(), 1);
  EXPECT_EQ(h.GetItemText(0, 0), "b");
}

TEST(GridDelete, FocusAndFixedCounts) {
  CGridModel g(6, 3, 2, 1);
  g.m_idCurrentCell = CCellID(4, 2);
  // Row 2 lies above the focus, which moves from row 4 to 3. Deleting row 3 then removes the
  // focused cell itself and resets the focus to (-1, -1).
  ASSERT_TRUE(g.DeleteRow(2));
  EXPECT_EQ(g.m_idCurrentCell, CCellID(3, 2));
  ASSERT_TRUE(g.DeleteRow(3));
  EXPECT_EQ(g.m_idCurrentCell, CCellID(-1, -1));
  ASSERT_TRUE(g.DeleteRow(0));
  EXPECT_EQ(g.GetFixedRowCount(), 1);
  ASSERT_TRUE(g.DeleteColumn(0));
  EXPECT_EQ(g.GetFixedColumnCount(), 0);
  EXPECT_EQ(g.GetColumnCount(), 2);
  EXPECT_FALSE(g.DeleteRow(9));
  EXPECT_FALSE(g.DeleteColumn(-1));
}

TEST(GridDelete, RowsShrinkAndShiftBlocks) {
  struct Case {
    int row;
    std::vector<CCellRange> expect;
  };
  // Blocks: rows 2-4 in columns 0-1, and a two-row block at rows 6-7.
  const Case cases[] = {
      {0, {CCellRange(1, 0, 3, 1), CCellRange(5, 0, 6, 2)}},
      {2, {CCellRange(2, 0, 3, 1), CCellRange(5, 0, 6, 2)}},
      {3, {CCellRange(2, 0, 3, 1), CCellRange(5, 0, 6, 2)}},
      {5, {CCellRange(2, 0, 4, 1), CCellRange(5, 0, 6, 2)}},
      {6, {CCellRange(2, 0, 4, 1), CCellRange(6, 0, 6, 2)}},
      {7, {CCellRange(2, 0, 4, 1), CCellRange(6, 0, 6, 2)}},
      {8, {CCellRange(2, 0, 4, 1), CCellRange(6, 0, 7, 2)}},
  };
  // Deleting the head's row, 2, must not lose the block: it shrinks to rows 2-3 with a new head.
  // Deleting row 6 or 7 leaves the second block one row high, but it survives because it is three
  // columns wide.
  for (const Case& c : cases) {
    CGridModel g(9, 3);
    g.SetItemText(3, 0, "in block");
    g.MergeCells(2, 0, 4, 1);
    g.MergeCells(6, 0, 7, 2);
    ASSERT_TRUE(g.DeleteRow(c.row));
    SCOPED_TRACE(c.row);
    ExpectBlocks(g, c.expect);
  }
}

TEST(GridDelete, ColumnsShrinkAndShiftBlocks) {
  CGridModel g(3, 6);
  g.MergeCells(0, 1, 1, 3);
  g.MergeCells(2, 4, 2, 5);
  ASSERT_TRUE(g.DeleteColumn(1));
  ExpectBlocks(g, {CCellRange(0, 1, 1, 2), CCellRange(2, 3, 2, 4)});
  // After the first deletion the second block covers columns 3 and 4. Taking 4 away leaves it a
  // single cell, so it vanishes.
  ASSERT_TRUE(g.DeleteColumn(4));
  ExpectBlocks(g, {CCellRange(0, 1, 1, 2)});
  ASSERT_TRUE(g.DeleteColumn(0));
  ExpectBlocks(g, {CCellRange(0, 0, 1, 1)});
  // A block left with one cell is no block.
  CGridModel h(2, 3);
  h.MergeCells(0, 1, 0, 2);
  ASSERT_TRUE(h.DeleteColumn(2));
  ExpectBlocks(h, {});
}

TEST(GridDelete, NonFixedRowsAndAllItems) {
  CGridModel g(2, 2, 2, 0);
  // Both rows are fixed, so nothing is deleted, and that still counts as success.
  EXPECT_TRUE(g.DeleteNonFixedRows());
  EXPECT_EQ(g.GetRowCount(), 2);
  g.SetRowCount(7);
  g.SetItemState(5, 1, GVS_SELECTED);
  EXPECT_TRUE(g.DeleteNonFixedRows());
  EXPECT_EQ(g.GetRowCount(), 2);
  // The selected cell was in a deleted row, and its entry must go with it.
  EXPECT_TRUE(g.m_SelectedCellMap.empty());
  EXPECT_TRUE(g.DeleteAllItems());
  EXPECT_EQ(g.GetRowCount() + g.GetColumnCount() + g.GetFixedRowCount() + g.GetFixedColumnCount(), 0);
  EXPECT_EQ(g.GetCell(0, 0), nullptr);
}

TEST(GridDelete, ClearCellsSkipsHiddenAndReadOnlyCells) {
  CGridModel g(3, 3);
  RecordingOwner owner;
  g.SetOwner(&owner);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g.SetItemText(r, c, "x");
  // Width 0 is what makes column 1 hidden. Of nine cells that excludes three, and the read-only
  // one makes four, so five are emptied.
  g.SetColumnWidthRaw(1, 0);
  g.SetItemState(2, 2, GVS_READONLY);
  g.ClearCells(CCellRange(0, 0, 2, 2));
  EXPECT_EQ(g.GetItemText(0, 0), "");
  EXPECT_EQ(g.GetItemText(0, 1), "x");
  EXPECT_EQ(g.GetItemText(2, 2), "x");
  EXPECT_EQ(g.GetItemText(2, 0), "");
  // Each emptied cell was announced before and after.
  int ends = 0;
  for (const Note& n : owner.notes) ends += n.code == LVN_ENDLABELEDITW;
  EXPECT_EQ(ends, 5);
}

}  // namespace

// A new block over part of existing ones swallows them whole: blocks never overlap,
// whichever cell of an old block (its head or a covered one) the new one touches.
TEST(GridMerge, MergingOverPartOfABlockSwallowsIt) {
  struct Case {
    const char* what;
    CCellRange merge;
    std::vector<CCellRange> expect;
  };
  const Case cases[] = {
      {"over a covered cell", CCellRange(3, 3, 4, 4), {CCellRange(0, 0, 1, 1), CCellRange(2, 2, 4, 4)}},
      {"over the head", CCellRange(0, 0, 2, 2), {CCellRange(0, 0, 3, 3)}},
      {"over two blocks", CCellRange(1, 1, 2, 2), {CCellRange(0, 0, 3, 3)}},
      {"inside one", CCellRange(2, 2, 3, 2), {CCellRange(0, 0, 1, 1), CCellRange(2, 2, 3, 3)}},
  };
  // Merging (3, 3)-(4, 4) touches the last cell of the block at (2, 2), giving (2, 2)-(4, 4).
  // Merging (1, 1)-(2, 2) touches both blocks, giving (0, 0)-(3, 3). A merge wholly inside a block
  // leaves that block at its old size.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGridModel g(6, 6);
    g.MergeCells(0, 0, 1, 1);  // head at (0, 0)
    g.MergeCells(2, 2, 3, 3);
    g.MergeCells(c.merge);
    ExpectBlocks(g, c.expect);
  }
}
