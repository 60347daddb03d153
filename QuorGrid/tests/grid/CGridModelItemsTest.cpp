/*
 * Exercises CGridModel cell by cell: writing and reading through GV_ITEM records and per-field
 * calls, the modified marks those writes leave, and the notifications an owner gets. The cases
 * build a small grid, act on it and read the result back through its getters. Typed cells depend
 * on a class table, so cases that need them hold a RegisteredCells object before making the grid.
 * Owner cases attach a RecordingOwner, whose preset answers decide whether an edit goes through.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GridTestCells.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridFont.h"
#include "QuorLocaleTest.h"

using namespace gridtest;

namespace {

TEST(GridItems, SetItemWritesMaskedFieldsAndMarksModified) {
  CGridModel g(3, 3);
  // Clears the mark first, so that the modified checks below can be credited to SetItem.
  g.SetModified(false);
  GV_ITEM item;
  item.row = 1;
  item.col = 2;
  item.mask = GVF_TEXT | GVF_STATE;
  item.strText = "abc";
  item.nState = GVS_SELECTED | GVS_READONLY;
  item.crBkClr = 0x112233;  // not in the mask
  ASSERT_TRUE(g.SetItem(&item));
  EXPECT_EQ(g.GetItemText(1, 2), "abc");
  EXPECT_TRUE(g.IsCellInSelectionMap(1, 2));
  EXPECT_TRUE(g.GetModified(1, 2));
  EXPECT_TRUE(g.GetModified());
  EXPECT_FALSE(g.IsCellEditable(1, 2));
  EXPECT_NE(g.GetItemBkColour(1, 2), 0x112233u);
  EXPECT_FALSE(g.SetItem(nullptr));
  // Nothing but the row changes, so this refusal comes from row 7 lying outside the three rows.
  item.row = 7;
  EXPECT_FALSE(g.SetItem(&item));
}

TEST(GridItems, GetItemCopiesTheWholeFontDescription) {
  CGridModel g(2, 2);
  LOGFONTW lf;
  lf.lfHeight = -13;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfCharSet = 134;
  GridFont::SetFaceName(lf, "宋体");
  ASSERT_TRUE(g.SetItemFont(1, 1, &lf));
  GV_ITEM item;
  item.row = item.col = 1;
  item.mask = GVF_FONT | GVF_MARGIN | GVF_IMAGE;
  ASSERT_TRUE(g.GetItem(&item));
  // The byte comparison also covers fields the test never set and the face name past its
  // terminator, so the structure has to travel whole.
  EXPECT_EQ(std::memcmp(&item.lfFont, &lf, sizeof(LOGFONTW)), 0);
  EXPECT_EQ(GridFont::FaceName(item.lfFont), "宋体");
  EXPECT_EQ(item.iImage, -1);
  EXPECT_EQ(item.nMargin, g.GetDefaultCell(false, false)->GetMargin());
  item.row = 9;
  EXPECT_FALSE(g.GetItem(&item));
}

TEST(GridItems, MissingCellsGiveEmptyAnswers) {
  CGridModel g(1, 1);
  // A 1 x 1 grid has no cell at (3, 3): readers give neutral values, the font falls back to the
  // non-fixed default cell, and writers return false.
  EXPECT_EQ(g.GetItemText(3, 3), "");
  EXPECT_EQ(g.GetItemImage(3, 3), -1);
  EXPECT_EQ(g.GetItemData(3, 3), 0);
  EXPECT_EQ(g.GetItemState(-1, 0), 0u);
  EXPECT_EQ(g.GetItemFont(3, 3), g.GetDefaultCell(false, false)->GetFont());
  EXPECT_FALSE(g.SetItemText(3, 3, "x"));
  EXPECT_FALSE(g.SetItemData(3, 3, 1));
  EXPECT_FALSE(g.IsItemEditing(3, 3));
}

TEST(GridItems, FormulaCellTakesTextAsFormula) {
  CGridModel g(2, 2);
  g.SetItemText(1, 1, "12");
  g.GetCell(1, 1)->SetType(6);
  EXPECT_EQ(g.GetItemText(1, 1), "12");
  // Once the type is 6, new text lands in the cell's formula, and GetItemText hands that same
  // string back.
  ASSERT_TRUE(g.SetItemText(1, 1, "=A1+1"));
  EXPECT_EQ(g.GetCell(1, 1)->GetFormula().m_sFormula, "=A1+1");
  EXPECT_EQ(g.GetItemText(1, 1), "=A1+1");
}

TEST(GridItems, RtfTextMakesARichCellWhoseViewFormIsPlain) {
  // Declared before the grid and so destroyed after it, which keeps the classes registered for the
  // grid's whole life.
  RegisteredCells reg;
  CGridModel g(2, 2);
  const std::string rtf = "{\\rtf1 hello}";
  ASSERT_TRUE(g.SetItemText(1, 0, rtf));
  EXPECT_EQ(g.GetCellType(1, 0), GRIDCELL_RICH);
  EXPECT_EQ(g.GetItemText(1, 0, 1), rtf);
  // RichCell cuts between the last space, at index 6, and the closing brace, at 12, which leaves
  // the five characters of "hello".
  EXPECT_EQ(g.GetItemText(1, 0, 0), "hello");
  // Carried into a plain cell, the plain text goes along.
  ASSERT_TRUE(g.SetCellType(1, 0, GRIDCELL_TEXT));
  EXPECT_EQ(g.GetItemText(1, 0), "hello");
}

class GridItemsComma : public quortest::CommaLocaleTest {};

TEST_F(GridItemsComma, TextFmtFormatsNumbersInTheCLocale) {
  CGridModel g(1, 1);
  // Under a locale with a decimal comma, plain printf formatting would give "1,50".
  ASSERT_TRUE(g.SetItemTextFmt(0, 0, "%.2f|%d", 1.5, 3));
  EXPECT_EQ(g.GetItemText(0, 0), "1.50|3");
}

TEST(GridModified, CellAndGridMarks) {
  CGridModel g(4, 4);
  g.SetModified(true, 1, 1);
  g.SetModified(true, 2, 2);
  // Without a position the call clears the cells' marks as well as the grid's.
  g.SetModified(false);
  EXPECT_FALSE(g.GetModified(1, 1));
  EXPECT_FALSE(g.GetModified(2, 2));
  EXPECT_FALSE(g.GetModified());
  g.SetModified(true, 2, 3);
  EXPECT_TRUE(g.GetModified(2, 3));
  EXPECT_TRUE(g.GetModified());
  // With a position it clears that cell alone; the grid stays marked.
  g.SetModified(false, 2, 3);
  EXPECT_FALSE(g.GetModified(2, 3));
  EXPECT_TRUE(g.GetModified());
}

TEST(GridModified, ChangingTheSortColumnForgetsTheSort) {
  CGridModel g(4, 4);
  g.SetSortColumn(2);
  g.SetModified(true, 1, 1);
  EXPECT_EQ(g.GetSortColumn(), 2);
  // Column 2 is the sorted one, so marking (1, 2) resets the sort to -1, while (1, 1) before it
  // did not.
  g.SetModified(true, 1, 2);
  EXPECT_EQ(g.GetSortColumn(), -1);
  g.SetSortColumn(1);
  g.SetItemText(3, 0, "x");
  EXPECT_EQ(g.GetSortColumn(), 1);
  g.SetRowCount(5);
  EXPECT_EQ(g.GetSortColumn(), -1);
}

TEST(GridShortcuts, CheckAndComboCells) {
  RegisteredCells reg;
  CGridModel g(2, 2);
  ASSERT_TRUE(g.SetCheckText(0, 1, 1, "on", 2));
  EXPECT_EQ(g.GetCheckText(0, 1), 1);
  // The cast holds because SetCheckText has just replaced the cell with the registered CheckCell.
  EXPECT_EQ(static_cast<CheckCell*>(g.GetCell(0, 1))->mode, 2);
  EXPECT_EQ(g.GetItemText(0, 1), "on");
  EXPECT_EQ(g.GetCheckText(1, 1), 0);

  const std::vector<std::string> opts{"a", "b", "c"};
  ASSERT_TRUE(g.SetComboText(1, 1, 1, opts, 3));
  EXPECT_EQ(g.GetItemText(1, 1), "b");
  EXPECT_EQ(g.GetComboText(1, 1, opts), 1);
  auto* combo = dynamic_cast<ComboCell*>(g.GetCell(1, 1));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->options, opts);
  EXPECT_EQ(combo->style, 3u);
  // Index 5 is past the three options, so the text becomes empty and looking it up in the list
  // gives -1.
  ASSERT_TRUE(g.SetComboText(1, 1, 5, opts, 3));
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_EQ(g.GetComboText(1, 1, opts), -1);
  EXPECT_FALSE(g.SetComboText(4, 4, "a", opts, 3));
}

TEST(GridNotify, OwnerReceivesAndParentAnswerIsReturned) {
  CGridModel g(2, 2);
  EXPECT_EQ(g.SendMessageToParent(1, 1, NM_CLICK), 0);
  RecordingOwner owner;
  owner.beginAnswer = -1;
  g.SetOwner(&owner);
  g.SetDlgCtrlID(42);
  EXPECT_EQ(g.SendMessageToParent(1, 0, LVN_BEGINLABELEDITW), -1);
  // The cell passes on the position it is given, (0, 1), and not its own, (0, 0).
  EXPECT_EQ(g.GetCell(0, 0)->SendMessageToParent(0, 1, NM_DBLCLK), 0);
  ASSERT_EQ(owner.notes.size(), 2u);
  EXPECT_EQ(owner.notes[0], (Note{LVN_BEGINLABELEDITW, 1, 0}));
  EXPECT_EQ(owner.notes[1], (Note{NM_DBLCLK, 0, 1}));
}

TEST(GridNotify, EditChecksHonourTheOwnersVeto) {
  CGridModel g(2, 2);
  RecordingOwner owner;
  g.SetOwner(&owner);
  g.SetItemText(1, 1, "old");

  owner.beginAnswer = -1;
  EXPECT_FALSE(g.ValidateAndModifyCellContents(1, 1, "new"));
  EXPECT_EQ(g.GetItemText(1, 1), "old");

  owner.beginAnswer = 0;
  // The edit may now begin, but a -1 at its end still keeps the old text.
  owner.endAnswer = -1;
  EXPECT_FALSE(g.ValidateAndModifyCellContents(1, 1, "new"));
  EXPECT_EQ(g.GetItemText(1, 1), "old");

  owner.endAnswer = 0;
  g.SetModified(false);
  EXPECT_TRUE(g.ValidateAndModifyCellContents(1, 1, "new"));
  EXPECT_EQ(g.GetItemText(1, 1), "new");
  EXPECT_TRUE(g.GetModified(1, 1));

  g.SetItemState(0, 0, GVS_READONLY);
  owner.notes.clear();
  EXPECT_FALSE(g.ValidateAndModifyCellContents(0, 0, "x"));
  // A read-only cell is refused before the owner is asked at all.
  EXPECT_TRUE(owner.notes.empty());
}

TEST(GridDefaults, DefCellSizesReachAllFourDefaultCells) {
  CGridModel g;
  g.SetDefCellHeight(21);
  g.SetDefCellWidth(55);
  g.SetDefCellMargin(4);
  // The flags select the default cell for a fixed row and a fixed column, so both loops together
  // visit all four.
  for (bool fr : {false, true})
    for (bool fc : {false, true}) {
      auto* d = static_cast<CGridDefaultCell*>(g.GetDefaultCell(fr, fc));
      EXPECT_EQ(d->GetHeight(), 21);
      EXPECT_EQ(d->GetWidth(), 55);
      EXPECT_EQ(d->GetMargin(), 4u);
    }
  g.SetRowCount(2);
  EXPECT_EQ(g.GetRowHeight(1), 21);
}

}  // namespace
