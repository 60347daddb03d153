#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "../GridNote.h"

namespace {

// Sizes known to the test, in a client area of 300 x 200.
void SizeCells(CGridModel& g, int w = 50, int h = 20) {
  for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumnWidthRaw(c, c < g.GetFixedColumnCount() ? 24 : w);
  for (int r = 0; r < g.GetRowCount(); ++r) g.SetRowHeightRaw(r, h);
  g.SetClientSize(300, 200);
}

using gridtest::Note;

class AnsweringOwner : public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    notes.push_back({n.hdr.code, n.iRow, n.iColumn});
    if (n.hdr.code == LVN_BEGINLABELEDITW) return beginAnswer;
    if (n.hdr.code == LVN_ENDLABELEDITW) return endAnswer;
    return 0;
  }
  int Count(int code) const {
    int n = 0;
    for (const Note& x : notes) n += x.code == code;
    return n;
  }
  std::vector<Note> notes;
  LRESULT beginAnswer = 0;
  LRESULT endAnswer = 0;
};

// A grid whose cells refuse a text.
class RefusingGrid : public CGridModel {
 public:
  using CGridModel::CGridModel;
  bool ValidateEdit(int, int, const std::string& str) override { return str != "bad"; }
  void GridDoing(int, int, int, int) override { ++scopes; }
  int scopes = 0;
};

TEST(GridSelection, RangeSelectsDeselectsAndMovesTheFocus) {
  CGridModel g(6, 5, 1, 1);
  g.SetSelectedRange(2, 2, 3, 4);
  EXPECT_EQ(g.GetSelectedCount(), 6);
  EXPECT_TRUE(g.IsCellSelected(3, 4));
  EXPECT_TRUE(g.GetItemState(2, 2) & GVS_SELECTED);
  EXPECT_FALSE(g.IsCellSelected(1, 2));
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 2, 3, 4));
  // The focus is the last cell that became selected, row by row.
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 4));
  EXPECT_TRUE(g.GetItemState(3, 4) & GVS_FOCUSED);

  // Bounds in the fixed area are raised to the first non-fixed row and column.
  g.SetSelectedRange(0, 0, 1, 1);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 1, 1, 1));
  EXPECT_FALSE(g.IsCellSelected(2, 2));

  // Negative bounds only deselect; nothing selected gives (rows, cols, -1, -1).
  g.SetSelectedRange(-1, -1, -1, -1);
  EXPECT_EQ(g.GetSelectedCount(), 0);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(6, 5, -1, -1));
  EXPECT_FALSE(g.GetSelectedCellRange().IsValid());

  g.SetSelectedRange(1, 1, 5, 4);
  g.SetSelectedRange(2, 2, 3, 3, false, false);  // deselect a part only
  EXPECT_EQ(g.GetSelectedCount(), 20 - 4);
  EXPECT_FALSE(g.IsCellSelected(2, 3));

  g.ResetSelectedRange();
  EXPECT_EQ(g.GetSelectedCount(), 0);
  EXPECT_EQ(g.GetFocusCell(), CCellID(-1, -1));
  EXPECT_FALSE(g.GetItemState(5, 4) & GVS_SELECTED);
}

TEST(GridSelection, SelectAllCoversAWholeLargeTable) {
  // 100000 x 2 = 200000 cells, four times what one selection once changed; rows past
  // 65535 stay distinct from the low rows.
  CGridModel g(100001, 3, 1, 1);
  g.OnKeyDown(CGridModel::VK_HOME, false, true);  // any focus
  g.OnKeyDown('A', false, true);
  EXPECT_EQ(g.GetSelectedCount(), 200000);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 1, 100000, 2));
  EXPECT_TRUE(g.IsCellSelected(100000, 2));
  EXPECT_TRUE(g.IsCellSelected(65537, 1));
  g.SetSelectedRange(65537, 1, 65537, 1, false, false);
  EXPECT_FALSE(g.IsCellSelected(65537, 1));
  EXPECT_TRUE(g.IsCellSelected(1, 1));
  EXPECT_EQ(g.GetSelectedCount(), 199999);
}

TEST(GridSelection, RowAndColumnListsAndWholeRows) {
  CGridModel g(5, 4, 1, 1);
  g.SetSelectedRange(1, 1, 2, 3);
  std::vector<int> rows, cols;
  g.GetSelectRows(rows);
  g.GetSelectCols(cols);
  EXPECT_EQ(rows, (std::vector<int>{1, 2}));
  EXPECT_EQ(cols, (std::vector<int>{1, 1, 2, 2, 3, 3}));  // once per selected cell
  std::vector<CCellID> cells;
  g.GetSelectCells(cells);
  EXPECT_EQ(cells.size(), 6u);

  g.SetFocusCell(2, 2);
  g.SetSelectRows({3, 9});
  EXPECT_EQ(g.GetSelectedCount(), 4);  // fixed column included, bad row skipped
  EXPECT_TRUE(g.IsCellSelected(3, 0));
  EXPECT_FALSE(g.IsCellSelected(1, 1));
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));
}

TEST(GridSelection, DisabledSelectionChangesNothing) {
  CGridModel g(4, 4, 1, 1);
  g.SetSelectedRange(1, 1, 2, 2);
  g.EnableSelection(false);
  EXPECT_EQ(g.GetSelectedCount(), 0);
  g.SetSelectedRange(1, 1, 3, 3);
  g.SelectAllCells();
  EXPECT_EQ(g.GetSelectedCount(), 0);
  EXPECT_FALSE(g.IsCellSelected(1, 1));
}

TEST(GridSelection, FocusRulesAndMergedBlocks) {
  CGridModel g(6, 6, 1, 1);
  EXPECT_EQ(g.SetFocusCell(2, 2), CCellID(-1, -1));
  // Out of range (not -1, -1) keeps the focus; a fixed cell is raised to non-fixed.
  EXPECT_EQ(g.SetFocusCell(9, 9), CCellID(2, 2));
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));
  g.SetFocusCell(0, 0);
  EXPECT_EQ(g.GetFocusCell(), CCellID(1, 1));
  EXPECT_FALSE(g.GetItemState(2, 2) & GVS_FOCUSED);
  // A cell inside a merged block focuses the block's head; selecting it takes the block.
  g.MergeCells(3, 3, 4, 5);
  g.SetFocusCell(4, 4);
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 3));
  g.SetSelectedRange(4, 4, 4, 4);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(3, 3, 4, 5));
  g.SetFocusCell(-1, -1);
  EXPECT_EQ(g.GetFocusCell(), CCellID(-1, -1));
}

TEST(GridSelection, HotZonesOfDividersHandleAndBorder) {
  CGridModel g(6, 6, 1, 1);
  SizeCells(g);
  // Column 1 spans x 24..73 in the heading row (y < 20).
  EXPECT_TRUE(g.MouseOverColumnResizeArea(QPoint(73, 5)));
  EXPECT_TRUE(g.MouseOverColumnResizeArea(QPoint(75, 5)));  // left band of column 2
  EXPECT_FALSE(g.MouseOverColumnResizeArea(QPoint(50, 5)));
  EXPECT_FALSE(g.MouseOverColumnResizeArea(QPoint(73, 30)));  // not in the heading row
  EXPECT_TRUE(g.MouseOverRowResizeArea(QPoint(5, 39)));
  EXPECT_FALSE(g.MouseOverRowResizeArea(QPoint(5, 30)));
  EXPECT_FALSE(g.MouseOverRowResizeArea(QPoint(40, 39)));

  // Only selected cells have a fill handle and a drag border.
  EXPECT_FALSE(g.MouseOverCopyArea(QPoint(72, 38)));
  g.SetSelectedRange(1, 1, 1, 1);
  EXPECT_TRUE(g.MouseOverCopyArea(QPoint(72, 38)));
  EXPECT_FALSE(g.MouseOverCopyArea(QPoint(60, 38)));
  EXPECT_TRUE(g.MouseOverDragArea(QPoint(50, 21 + 2)));  // top band
  EXPECT_FALSE(g.MouseOverDragArea(QPoint(50, 30)));     // the middle
  g.m_bFillHandle = false;
  EXPECT_TRUE(g.MouseOverDragArea(QPoint(50, 30)));
  EXPECT_EQ(g.GetPointClicked(1, 1, QPoint(50, 30)), QPoint(26, 10));
  EXPECT_EQ(g.GetPointClicked(99, 1, QPoint(50, 30)), QPoint(0, 0));
}

// ---- keyboard ----

TEST(GridKeys, ArrowsTabHomeEndAndPagesMoveTheFocus) {
  CGridModel g(8, 5, 1, 1);
  SizeCells(g);
  g.SetFocusCell(1, 1);
  struct Step {
    unsigned key;
    bool shift, ctrl;
    CCellID expect;
  };
  const Step steps[] = {
      {CGridModel::VK_DOWN, false, false, {2, 1}},  {CGridModel::VK_RIGHT, false, false, {2, 2}},
      {CGridModel::VK_UP, false, false, {1, 2}},    {CGridModel::VK_UP, false, false, {1, 2}},
      {CGridModel::VK_LEFT, false, false, {1, 1}},  {CGridModel::VK_LEFT, false, false, {1, 1}},
      {CGridModel::VK_END, false, false, {1, 4}},   {CGridModel::VK_TAB, false, false, {2, 1}},
      {CGridModel::VK_TAB, true, false, {1, 4}},    {CGridModel::VK_HOME, false, false, {1, 1}},
      {CGridModel::VK_END, false, true, {7, 4}},    {CGridModel::VK_HOME, false, true, {1, 1}},
      {CGridModel::VK_NEXT, false, false, {7, 1}},  // 200 px show all rows: no scroll, last row
      {CGridModel::VK_PRIOR, false, false, {1, 1}},
  };
  for (const Step& s : steps) {
    g.OnKeyDown(s.key, s.shift, s.ctrl);
    EXPECT_EQ(g.GetFocusCell(), s.expect) << "key " << s.key;
    // A plain move selects the target alone.
    EXPECT_EQ(g.GetSelectedCount(), 1) << "key " << s.key;
  }
  // Tab at the last column of the last row goes nowhere.
  g.SetFocusCell(7, 4);
  g.OnKeyDown(CGridModel::VK_TAB, false, false);
  EXPECT_EQ(g.GetFocusCell(), CCellID(7, 4));
}

TEST(GridKeys, HiddenRowsAndColumnsAreSkippedAndShiftStretches) {
  CGridModel g(6, 6, 1, 1);
  SizeCells(g);
  g.SetRowHeightRaw(2, 0);
  g.SetColumnWidthRaw(2, 0);
  g.SetFocusCell(1, 1);
  g.OnKeyDown(CGridModel::VK_DOWN, false, false);
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 1));
  g.OnKeyDown(CGridModel::VK_RIGHT, false, false);
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 3));
  g.OnKeyDown(CGridModel::VK_RIGHT, true, false);
  g.OnKeyDown(CGridModel::VK_DOWN, true, false);
  EXPECT_EQ(g.GetFocusCell(), CCellID(4, 4));
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(3, 3, 4, 4));
  EXPECT_EQ(g.GetSelectedCount(), 4);
}

TEST(GridKeys, PageDownMovesByTheRowsScrolled) {
  CGridModel g(100, 3, 1, 1);
  SizeCells(g);
  g.ResetScrollBars();
  g.SetFocusCell(1, 1);
  g.OnKeyDown(CGridModel::VK_NEXT, false, false);
  const CCellID after = g.GetFocusCell();
  EXPECT_GT(after.row, 5);
  EXPECT_LT(after.row, 99);
  EXPECT_EQ(g.GetTopleftNonFixedCell(true).row - 1, after.row - 1);
  EXPECT_TRUE(g.IsCellVisible(after));
}

TEST(GridKeys, SelectionNotificationsOnEveryMove) {
  AnsweringOwner owner;
  CGridModel g(4, 4, 1, 1);
  g.SetOwner(&owner);
  g.SetFocusCell(1, 1);
  g.OnKeyDown(CGridModel::VK_DOWN, false, false);
  ASSERT_EQ(owner.Count(LVN_ITEMCHANGING), 1);
  ASSERT_EQ(owner.Count(LVN_ITEMCHANGED), 1);
  EXPECT_EQ(owner.notes.back().row, 2);
}

// ---- editing ----

TEST(GridEditing, RefusalsPutBackTheOldTextAndMarks) {
  AnsweringOwner owner;
  RefusingGrid g(4, 4, 1, 1);
  g.SetOwner(&owner);
  g.SetItemText(1, 1, "old");
  g.SetModified(false);
  g.SetModified(false, 1, 1);

  // The owner accepts: stored and marked, in one undo scope.
  g.OnEndEditCell(1, 1, "new");
  EXPECT_EQ(g.GetItemText(1, 1), "new");
  EXPECT_TRUE(g.GetModified(1, 1));
  EXPECT_EQ(g.scopes, 1);

  g.SetModified(false);
  g.SetModified(false, 1, 1);
  owner.endAnswer = -1;
  g.OnEndEditCell(1, 1, "vetoed");
  EXPECT_EQ(g.GetItemText(1, 1), "new");
  EXPECT_FALSE(g.GetModified(1, 1));
  EXPECT_FALSE(g.GetModified());

  // The cell's own check refuses before the owner is asked.
  owner.endAnswer = 0;
  const size_t before = owner.notes.size();
  g.OnEndEditCell(1, 1, "bad");
  EXPECT_EQ(g.GetItemText(1, 1), "new");
  EXPECT_EQ(owner.notes.size(), before);
  EXPECT_FALSE(g.GetModified(1, 1));

  // Without an editor, through the same checks; a vetoed start changes nothing.
  EXPECT_TRUE(g.ValidateAndModifyCellContents(1, 1, "direct"));
  EXPECT_EQ(g.GetItemText(1, 1), "direct");
  owner.beginAnswer = -1;
  EXPECT_FALSE(g.ValidateAndModifyCellContents(1, 1, "nope"));
  EXPECT_EQ(g.GetItemText(1, 1), "direct");
  g.SetItemState(2, 2, GVS_READONLY);
  owner.beginAnswer = 0;
  EXPECT_FALSE(g.ValidateAndModifyCellContents(2, 2, "ro"));
  EXPECT_EQ(g.GetItemText(2, 2), "");
}

TEST(GridEditing, FormulaCellsEditTheirFormulaAndTipsShowIt) {
  CGridModel g(3, 3, 1, 1);
  g.SetItemText(1, 1, "tip text");
  EXPECT_EQ(g.GetTitleTipText(1, 1), "tip text");
  CellParam f;
  f.m_sFormula = "=A1+1";
  g.GetCell(1, 1)->SetFormula(f, 1);
  g.m_nFormulaTipMode = 1;
  EXPECT_EQ(g.GetTitleTipText(1, 1), "=A1+1");
  g.GetCell(1, 1)->SetType(6);
  g.OnEndEditCell(1, 1, "=A1+2");
  EXPECT_EQ(g.GetCell(1, 1)->GetFormula().m_sFormula, "=A1+2");
}

// ---- buttons ----

std::vector<std::string> g_received;
void ReceiveButton() { g_received.push_back(STDGlobeInfo()->GetParameter(0)); }
void Dangerous() { g_received.push_back("DANGER"); }

TEST(GridButtons, CommandsRunOnlyThroughTheOwnersFunction) {
  STDGlobeInfo()->AddFunction("GRIDTEST_BUTTON", &ReceiveButton);
  STDGlobeInfo()->AddFunction("GRIDTEST_DANGER", &Dangerous);
  g_received.clear();
  CGridModel g(2, 2);
  // No owner function: a command from table data names a registered function, and
  // runs nothing.
  EXPECT_FALSE(g.RunButtonCommand("GRIDTEST_DANGER"));
  EXPECT_FALSE(g.RunButtonCommand("GRIDTEST_DANGER>x"));
  EXPECT_TRUE(g_received.empty());
  g.m_strBtnFunction = "GRIDTEST_BUTTON";
  EXPECT_TRUE(g.RunButtonCommand("GRIDTEST_DANGER"));
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0], "GRIDTEST_DANGER");  // a parameter of the owner's function
}

}  // namespace
