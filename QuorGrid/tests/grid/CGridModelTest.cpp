/*
 * Checks the grid's structure: row, column and fixed counts, the state bits and default cells that
 * follow from them, the class behind each cell, virtual mode and the selection map. Changing a
 * count creates or destroys cells, and the cases verify that the data tied to them, such as focus,
 * colours and selection entries, keeps up. Cell classes come from a static table in CGridModel, so
 * cases that change it must put it back. In virtual mode cell contents come from a callback or the
 * owner when a cell is asked for.
 */
#include <gtest/gtest.h>

#include "GridTestCells.h"
#include "QuorGrid/grid/CGridModel.h"

using namespace gridtest;

namespace {

TEST(GridStructure, EmptyGridGrowsRowsForFixedRows) {
  CGridModel g;
  EXPECT_EQ(g.GetRowCount(), 0);
  EXPECT_EQ(g.GetColumnCount(), 0);
  EXPECT_EQ(g.GetCell(0, 0), nullptr);
  // Asking for more fixed rows than there are rows adds the missing ones instead of failing.
  EXPECT_TRUE(g.SetFixedRowCount(2));
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetFixedRowCount(), 2);
}

TEST(GridStructure, ShrinkingRowsLowersFixedCountAndDropsFocus) {
  // Six rows, four of them fixed. Cutting to three forces the fixed count down to three, since it
  // can't exceed the row count, and removes the focused row 5.
  CGridModel g(6, 3, 4, 0);
  g.m_idCurrentCell = CCellID(5, 1);
  ASSERT_TRUE(g.SetRowCount(3));
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetFixedRowCount(), 3);
  EXPECT_EQ(g.m_idCurrentCell, CCellID(-1, -1));
  EXPECT_EQ(g.GetCell(3, 0), nullptr);
  EXPECT_NE(g.GetCell(2, 2), nullptr);
  EXPECT_TRUE(g.GetModified());
}

TEST(GridStructure, FixedRowStateBitsFollowTheFixedCount) {
  CGridModel g(5, 3, 0, 1);
  ASSERT_TRUE(g.SetFixedRowCount(2));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(g.GetItemState(r, c) & GVS_FIXED) << r << "," << c;
      EXPECT_TRUE(g.GetItemState(r, c) & GVS_FIXEDROW) << r << "," << c;
    }
  // Gives the cell a colour of its own, so that its return to CLR_DEFAULT can be seen when row 1
  // stops being fixed.
  g.SetItemBkColour(1, 2, 0x123456);
  ASSERT_TRUE(g.SetFixedRowCount(1));
  // Row 1: the fixed column keeps GVS_FIXED, the others lose both and their colours.
  EXPECT_EQ(g.GetItemState(1, 0) & (GVS_FIXED | GVS_FIXEDROW | GVS_FIXEDCOL), GVS_FIXED | GVS_FIXEDCOL);
  EXPECT_EQ(g.GetItemState(1, 1) & (GVS_FIXED | GVS_FIXEDROW), 0u);
  EXPECT_EQ(g.GetItemState(1, 2) & (GVS_FIXED | GVS_FIXEDROW), 0u);
  EXPECT_EQ(g.GetItemBkColour(1, 2), CLR_DEFAULT);
  EXPECT_TRUE(g.GetItemState(0, 2) & GVS_FIXEDROW);
}

TEST(GridStructure, CellsAskTheirDefaultCellAndNewColumnsTakeTheFixedColumnWidth) {
  CGridModel g(2, 1);
  g.GetDefaultCell(false, true)->SetFormat(DT_LEFT);
  // Has to come before SetColumnCount: columns 1 and 2 take this width as they are created, though
  // neither is fixed.
  static_cast<CGridDefaultCell*>(g.GetDefaultCell(false, true))->SetWidth(77);
  ASSERT_TRUE(g.SetColumnCount(3));
  EXPECT_EQ(g.GetColumnWidth(1), 77);
  EXPECT_EQ(g.GetColumnWidth(2), 77);
  EXPECT_EQ(g.GetDefaultCell(false, false), g.GetCell(1, 1)->GetDefaultCell());
  EXPECT_EQ(g.GetDefaultCell(true, true), g.GetDefaultCell(true, true));
  // Each pair of flags has its own default cell, so a change to one must not show in another.
  EXPECT_NE(g.GetDefaultCell(true, false), g.GetDefaultCell(false, true));
}

TEST(GridStructure, CreatedCellsKnowFixedStateAndDefaultFormat) {
  CGridModel g(3, 3, 1, 1);
  // Column 3 is not fixed, so its cell in row 0 is fixed by its row alone and follows the default
  // cell for that pair of flags.
  g.GetDefaultCell(true, false)->SetFormat(DT_RIGHT);
  g.SetColumnCount(4);
  EXPECT_EQ(g.GetItemFormat(0, 3), DT_RIGHT);
  EXPECT_EQ(g.GetItemState(0, 3) & (GVS_FIXED | GVS_FIXEDROW | GVS_FIXEDCOL), GVS_FIXED | GVS_FIXEDROW);
  EXPECT_EQ(g.GetItemState(2, 0) & (GVS_FIXED | GVS_FIXEDROW | GVS_FIXEDCOL), GVS_FIXED | GVS_FIXEDCOL);
  EXPECT_EQ(g.GetItemState(2, 2), 0u);
}

TEST(GridCellType, CodesReplaceTheCellKeepingItsContents) {
  RegisteredCells reg;
  CGridModel g(3, 3);
  g.SetItemText(1, 1, "keep");
  g.SetItemBkColour(1, 1, 0x00FF00);
  g.SetItemFormat(1, 1, DT_LEFT | DT_BOTTOM);
  EXPECT_FALSE(g.SetCellType(1, 1, 9));
  // The refused code 9 must leave the old cell in place.
  EXPECT_EQ(g.GetCellType(1, 1), GRIDCELL_TEXT);
  ASSERT_TRUE(g.SetCellType(1, 1, GRIDCELL_CHECK));
  // The cell is now a different object, so text, colours, format and the link to the grid all have
  // to be carried over. Pointers to the old cell must not be kept across SetCellType.
  EXPECT_NE(dynamic_cast<CheckCell*>(g.GetCell(1, 1)), nullptr);
  EXPECT_EQ(g.GetCellType(1, 1), GRIDCELL_CHECK);
  EXPECT_EQ(g.GetItemText(1, 1), "keep");
  EXPECT_EQ(g.GetItemBkColour(1, 1), 0x00FF00u);
  EXPECT_EQ(g.GetItemFormat(1, 1), DT_LEFT | DT_BOTTOM);
  EXPECT_EQ(g.GetCell(1, 1)->GetGrid(), &g);
  // A class derived from a listed class counts as that class; others give -1.
  ASSERT_TRUE(g.SetCellType(0, 0, PLAT_RUNTIME_CLASS(FancyComboCell)));
  EXPECT_EQ(g.GetCellType(0, 0), GRIDCELL_COMBO);
  ASSERT_TRUE(g.SetCellType(0, 1, PLAT_RUNTIME_CLASS(CGridDefaultCell)));
  EXPECT_EQ(g.GetCellType(0, 1), GRIDCELL_TEXT);
  EXPECT_EQ(g.GetCellType(5, 5), -1);
  // CObject is not a grid cell class, so it can't stand in a cell even though it has a runtime
  // class.
  EXPECT_FALSE(g.SetCellType(0, 0, PLAT_RUNTIME_CLASS(plat::CObject)));
}

TEST(GridCellType, UnregisteredCodeIsRefused) {
  // The library registers every code when it loads; take one out for this test.
  const plat::CRuntimeClass* registered = CGridModel::GetCellClass(GRIDCELL_DATETIME);
  CGridModel::RegisterCellClass(GRIDCELL_DATETIME, nullptr);
  CGridModel g(1, 1);
  EXPECT_FALSE(g.SetCellType(0, 0, GRIDCELL_DATETIME));
  EXPECT_EQ(g.GetCellType(0, 0), GRIDCELL_TEXT);
  // The table outlives this test, so the class goes back in for later ones. The checks above use
  // EXPECT, which lets this line run even after one fails.
  CGridModel::RegisterCellClass(GRIDCELL_DATETIME, registered);
}

TEST(GridCellType, QueriesOpenNoUndoScope) {
  RecordingGrid g(3, 3);
  // Building the grid may already have counted scopes, so counting starts here.
  g.scopes = 0;
  for (int i = 0; i < 5; ++i) {
    (void)g.GetCellType(1, 1);
    (void)g.GetItemText(1, 1);
    (void)g.GetItemState(1, 1);
    (void)g.GetItemFont(1, 1);
    (void)g.GetModified(1, 1);
    CCellRange r(1, 1, 1, 1);
    g.GetMergeCellBySelect(r);
  }
  EXPECT_EQ(g.scopes, 0);
  g.SetItemFormat(1, 1, DT_LEFT);
  // One write opens exactly one scope, which also proves that the counter works and the zero above
  // means something.
  EXPECT_EQ(g.scopes, 1);
}

TEST(GridItemType, FontNameTypeMakesADropDownList) {
  RegisteredCells reg;
  CGridModel g(2, 2);
  ASSERT_TRUE(g.SetItemType(1, 1, 4));
  EXPECT_EQ(g.GetCellType(1, 1), GRIDCELL_COMBO);
  // SetItemType changes the class and then sets up the new cell: style 3 lands in ComboCell's
  // override, and the type number 4 can be read back.
  EXPECT_EQ(g.GetCell(1, 1)->GetStyle(), 3u);
  EXPECT_EQ(g.GetCell(1, 1)->GetType(), 4);
  EXPECT_FALSE(g.SetItemType(2, 0, 1));
}

TEST(GridVirtualMode, CellsComeFromTheOwnerAndEachPositionHasItsOwn) {
  CGridModel g;
  RecordingOwner owner;
  g.SetOwner(&owner);
  g.SetVirtualMode(true);
  EXPECT_FALSE(g.IsEditable());
  g.SetRowCount(100);
  g.SetColumnCount(3);
  g.SetFixedRowCount(1);
  g.SetItemState(4, 2, GVS_SELECTED);
  g.m_idCurrentCell = CCellID(5, 1);

  CGridCellBase* a = g.GetCell(4, 2);
  // The pointer fetched first must survive this second fetch, so the grid can't reuse one scratch
  // cell for all positions.
  CGridCellBase* b = g.GetCell(5, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both stay valid and distinct: comparing two cells (as sorting does) works.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetText(), "r4c2");
  EXPECT_EQ(b->GetText(), "r5c1");
  // The owner fills in text and nothing else; selection, focus and fixed state must come from the
  // grid's own data.
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsFocused());
  EXPECT_TRUE(g.GetCell(0, 0)->IsFixedRow());
  EXPECT_EQ(a->GetGrid(), &g);

  // There is no stored cell to change, so each way of writing is refused, whether by cell, class,
  // text or record.
  EXPECT_FALSE(g.SetCell(1, 1, nullptr));
  EXPECT_FALSE(g.SetCellType(1, 1, PLAT_RUNTIME_CLASS(CGridCell)));
  EXPECT_FALSE(g.SetItemText(1, 1, "x"));
  GV_ITEM item;
  item.row = item.col = 1;
  item.mask = GVF_TEXT;
  item.strText = "x";
  EXPECT_FALSE(g.SetItem(&item));

  // Many positions later the memory is bounded and the cells still answer.
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(g.GetItemText(r, c), "r" + std::to_string(r) + "c" + std::to_string(c));
}

TEST(GridVirtualMode, CallbackIsAskedBeforeTheOwner) {
  CGridModel g;
  RecordingOwner owner;
  g.SetOwner(&owner);
  g.SetVirtualMode(true);
  g.SetRowCount(2);
  g.SetColumnCount(2);
  g.SetCallbackFunc(
      [](GV_DISPINFO* info, LPARAM lp) {
        info->item.strText = "cb" + std::to_string(lp);
        info->item.crBkClr = 0x0000FF;
        return 1;
      },
      7);
  // The 7 given at registration comes back as lp, hence "cb7". The callback returned 1, and the
  // owner's request count stays at zero.
  EXPECT_EQ(g.GetItemText(1, 1), "cb7");
  EXPECT_EQ(g.GetItemBkColour(1, 1), 0x0000FFu);
  EXPECT_EQ(owner.displayRequests, 0);
}

TEST(GridSelectionMap, RowsPast65535DoNotAlias) {
  CGridModel g(65536 + 10, 2);
  // Rows 65541 and 5 share their low 16 bits, since 65541 - 65536 = 5. A map key with just 16 bits
  // for the row would take them for one cell.
  ASSERT_TRUE(g.SetItemState(65536 + 5, 1, GVS_SELECTED));
  EXPECT_FALSE(g.IsCellInSelectionMap(5, 1));
  EXPECT_TRUE(g.IsCellInSelectionMap(65536 + 5, 1));
  ASSERT_TRUE(g.SetItemState(5, 1, GVS_SELECTED));
  EXPECT_EQ(g.m_SelectedCellMap.size(), 2u);
  // Deselecting row 5 must leave the entry for row 65541, which then makes up the whole selected
  // range.
  g.SetItemState(5, 1, 0);
  EXPECT_TRUE(g.IsCellInSelectionMap(65536 + 5, 1));
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(65541, 1, 65541, 1));
  // Destroying a cell drops it from the map.
  g.SetRowCount(100);
  EXPECT_TRUE(g.m_SelectedCellMap.empty());
}

}  // namespace
