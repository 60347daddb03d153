// The grid window used as a person uses it: typed edits undone with the keys, typed
// cells' editors ending like the text editor, clicks reaching cell buttons, font pairs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JButtonArray.h"
#include "QuorWidgetTest.h"

namespace {

// Parent window and notification owner of the grid in one object. It counts the ended edits the
// grid reports and answers them with endAnswer: 0 lets the new text in, -1 refuses it.
class EditEndOwner : public QWidget, public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    if (n.hdr.code == LVN_ENDLABELEDITW) {
      ++ends;
      return endAnswer;
    }
    return 0;
  }
  LRESULT endAnswer = 0;
  int ends = 0;
};

// 8 rows x 4 columns, one fixed row and column; rows 24 px, columns 140 px.
class GridWire : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    owner = std::make_unique<EditEndOwner>();
    owner->resize(520, 300);
    grid = new CGridCtrl(8, 4, 1, 1, owner.get());
    for (int r = 0; r < grid->GetRowCount(); ++r) grid->SetRowHeight(r, 24);
    for (int c = 0; c < grid->GetColumnCount(); ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 140);
    // The rows take 8 * 24 = 192 px and the columns 30 + 3 * 140 = 450 px, so the whole table fits
    // in 520 x 300 and the tests can click cells without scrolling.
    grid->setGeometry(0, 0, 520, 300);
    owner->show();
    grid->setFocus();
    quortest::Settle(30);
  }
  // The grid is a child widget of the owner, so Qt deletes it here too; the raw grid pointer must
  // not be used after this.
  void TearDown() override { owner.reset(); }

  QRect Rect(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(grid->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect;
  }
  void Click(const QPoint& pt) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, pt);
    quortest::Settle(30);
  }
  // A key to whatever has the keyboard now (the grid or an editor it opened).
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid->viewport();
    QTest::keyClick(target, key, mods);
    quortest::Settle(30);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      // The target is looked up again for each character, because the first one can open an editor
      // that takes the keyboard. With "new", the n goes to the grid, and e and w go to the editor.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
      QTest::keyClick(target, *p);
    }
    quortest::Settle(30);
  }
  // Drops the list of a list cell by its button and clicks the item with the text.
  void ChooseFromButton(int r, int c, const QString& item) {
    const QRect rect = Rect(r, c);
    // The point is 5 px in from the cell's top right corner, where the list button is.
    Click(QPoint(rect.right() - 5, rect.top() + 5));
    auto* combo = grid->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr) << "a click on the cell's button opens its list";
    ASSERT_TRUE(combo->view()->isVisible()) << "and drops it down";
    const int i = combo->findText(item);
    ASSERT_GE(i, 0) << item.toStdString();
    const QModelIndex index = combo->model()->index(i, 0);
    // An item outside the visible part of the list has no point to click, so it is scrolled into
    // view before its rectangle is read.
    combo->view()->scrollTo(index);
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {},
                      combo->view()->visualRect(index).center());
    quortest::Settle(60);
  }

  std::unique_ptr<EditEndOwner> owner;
  // Owned by owner through the Qt parent link.
  CGridCtrl* grid = nullptr;
};

TEST_F(GridWire, CtrlZPutsTypedTextBackAndCtrlYRedoesIt) {
  grid->SetItemText(2, 1, "old");
  grid->SetUndoEnabled(true);
  // The history starts empty here, so the count of 1 below is the typed edit alone.
  grid->ResetDo();
  Click(Rect(2, 1).center());
  ASSERT_EQ(grid->GetFocusCell(), CCellID(2, 1));
  Type("new");
  ASSERT_NE(grid->GetInPlaceEditor(), nullptr) << "typing opens the editor";
  Key(Qt::Key_Return);
  ASSERT_EQ(grid->GetItemText(2, 1), "new");
  ASSERT_EQ(grid->EnableUndo(), 1);

  // Return has ended the edit, so the key goes straight to the grid and not to whatever has the
  // focus.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetItemText(2, 1), "old");
  EXPECT_TRUE(grid->IsCellSelected(2, 1)) << "the selection comes back with the undo";
  EXPECT_EQ(grid->EnableRedo(), 1);

  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetItemText(2, 1), "new");
  EXPECT_EQ(grid->EnableRedo(), 0);
}

TEST_F(GridWire, ComboChoiceIsOneUndoStepAndTheOwnerCanRefuseIt) {
  grid->SetComboText(3, 2, "beta", {"alpha", "beta", "gamma"}, 2);
  grid->SetUndoEnabled(true);
  grid->ResetDo();
  grid->viewport()->repaint();
  ChooseFromButton(3, 2, QStringLiteral("gamma"));
  EXPECT_EQ(grid->GetItemText(3, 2), "gamma");
  EXPECT_EQ(owner->ends, 1) << "the owner is asked once";
  EXPECT_TRUE(grid->GetModified(3, 2));
  EXPECT_EQ(grid->viewport()->findChild<QComboBox*>(), nullptr);

  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetItemText(3, 2), "beta");

  // Refused by the owner: the old text and no modified mark.
  grid->ResetDo();
  // The first choice left its modified mark; without clearing it the last check could not tell a
  // refused choice from an accepted one.
  grid->SetModified(false, 3, 2);
  // From here on the owner answers each ended edit with a refusal.
  owner->endAnswer = -1;
  grid->viewport()->repaint();
  ChooseFromButton(3, 2, QStringLiteral("alpha"));
  EXPECT_EQ(grid->GetItemText(3, 2), "beta");
  EXPECT_FALSE(grid->GetModified(3, 2));
}

TEST_F(GridWire, TabOutOfATypedCellsEditorMovesOnAndEdits) {
  ASSERT_TRUE(grid->SetCellType(4, 1, GRIDCELL_NUMERIC));
  grid->SetItemText(4, 1, "7");
  grid->SetItemText(4, 2, "next");
  Click(Rect(4, 1).center());
  Type("42");
  ASSERT_NE(grid->viewport()->findChild<QLineEdit*>(), nullptr) << "the numeric cell's own editor";
  Key(Qt::Key_Tab);
  EXPECT_EQ(grid->GetItemText(4, 1), "42");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 2));
  // Cell (4, 2) is a plain text cell, so its editor is a CInPlaceEdit, unlike the line edit of the
  // numeric cell.
  auto* edit = dynamic_cast<CInPlaceEdit*>(grid->GetInPlaceEditor());
  ASSERT_NE(edit, nullptr) << "Tab opens the next cell's editor";
  EXPECT_EQ(edit->GetText(), "next");
  // Closes the editor that Tab opened, so the next part starts from a grid with no edit open.
  Key(Qt::Key_Escape);

  // Shift+Tab goes back.
  Click(Rect(4, 1).center());
  Type("5");
  // Column 1 is the first one after the fixed column, so a step back from (4, 1) wraps to the end
  // of row 3.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid->GetItemText(4, 1), "5");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3)) << "the last column of the row above";
}

// Both functions below write here, and their different texts tell which one ran.
std::vector<std::string> g_runs;
void OwnerButtons() { g_runs.push_back("owner:" + STDGlobeInfo()->GetParameter(0)); }
void TableNamedFunction() { g_runs.push_back("named"); }

// The button's command is itself the name of a registered function, so a grid that ran commands
// directly would leave "named" in g_runs. The click is tried first without and then with an owner
// function.
TEST_F(GridWire, BoundButtonClickRunsOnlyTheOwnersButtonFunction) {
  STDGlobeInfo()->AddFunction("WIRETEST_OWNER", &OwnerButtons);
  STDGlobeInfo()->AddFunction("WIRETEST_NAMED", &TableNamedFunction);
  g_runs.clear();
  CBtnDataBase buttons;
  buttons.SetGrid(grid);
  grid->m_bButtonCell = true;

  // A table whose cell carries one push button: caption "Go", 8 drawing units wide,
  // right-aligned, its command naming a registered function.
  JButtonArray list;
  list.push_back(CJButtonParam("Go", "8", "WIRETEST_NAMED", "", "", ""));
  CTableParam table;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) table.InsertItem(r, c, sCellText("t"));
  table.m_nRow = 3;
  table.m_nCol = 3;
  table.ReviseParam();
  // Row 1, column 1 of the table, counted from 0. The table is bound at grid cell (1, 1), so this
  // item turns up at grid cell (2, 2).
  sCellText* cell = table.GetItemPtr(1) ? &(*table.GetItemPtr(1))[1] : nullptr;
  ASSERT_NE(cell, nullptr);
  cell->m_sText = "press";
  cell->m_aOption = {sCellText::GetButtonString(list)};
  grid->UpdateViewFromData(CCellID(1, 1), table);
  // Sizes are set again after the binding, so the click points below rest on known cells of 140 x
  // 24 px.
  for (int r = 0; r < grid->GetRowCount(); ++r) grid->SetRowHeight(r, 24);
  for (int c = 1; c < grid->GetColumnCount(); ++c) grid->SetColumnWidth(c, 140);

  auto* btn = dynamic_cast<CGridBtnCellBase*>(grid->GetCell(2, 2));
  ASSERT_NE(btn, nullptr) << "the binding makes a button cell";
  EXPECT_EQ(grid->GetCellType(2, 2), GRIDCELL_BUTTONCOMBO);
  ASSERT_EQ(btn->GetDrawCtlNbr(), 1);
  EXPECT_EQ(btn->GetDrawCtlBtnText(0), "Go");
  // The 8 drawing units from the table come out as 40 px, which is 5 px a unit.
  EXPECT_EQ(btn->GetDrawCtlWidth(0), 40);
  EXPECT_EQ(btn->GetDrawCtlAlign(0), CGridBtnCellBase::CTL_ALIGN_RIGHT);
  grid->viewport()->repaint();
  quortest::Settle(30);

  const QRect rect = Rect(2, 2);
  const QPoint onButton(rect.right() - 15, rect.center().y());
  // No button function of the owner: the command from the table runs nothing.
  Click(onButton);
  EXPECT_TRUE(g_runs.empty());
  EXPECT_FALSE(btn->GetDrawCtlState(0) & DFCS_PUSHED) << "the release lets the button up";

  grid->m_strBtnFunction = "WIRETEST_OWNER";
  Click(onButton);
  ASSERT_EQ(g_runs.size(), 1u);
  // The owner's function gets the table's command as parameter 0 and decides itself what to do
  // with it.
  EXPECT_EQ(g_runs[0], "owner:WIRETEST_NAMED");
  // A click on the cell's text runs nothing.
  Click(QPoint(rect.left() + 10, rect.center().y()));
  EXPECT_EQ(g_runs.size(), 1u);
  grid->m_strBtnFunction.clear();
  // Both names go out of the shared registry, so later tests do not find them.
  STDGlobeInfo()->DelFunction("WIRETEST_OWNER");
  STDGlobeInfo()->DelFunction("WIRETEST_NAMED");
}


// A grid that counts the edits ended back into it; the count outlives the grid.
int g_endsIntoGrid = 0;
class CountingGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  // Counts first and then lets the base class end the edit as usual, so the grid behaves as it
  // would without the counter.
  void OnEndEditCell(int nRow, int nCol, const std::string& str) override {
    ++g_endsIntoGrid;
    CGridCtrl::OnEndEditCell(nRow, nCol, str);
  }
};

// A window closed or destroyed while a cell is edited: its editor must not end back into
// a grid that is going (the button cell's helper, like a dialog member, is gone first).
TEST(GridWireClose, AnEditorOpenWhileItsWindowGoesEndsWithoutCallingBack) {
  quortest::WidgetApp();
  // Both kinds of cell go through the same steps; the button cell also depends on a helper object
  // that is destroyed before the grid.
  for (const bool buttonCell : {false, true}) {
    SCOPED_TRACE(buttonCell ? "button cell" : "text cell");
    auto owner = std::make_unique<EditEndOwner>();
    owner->resize(400, 200);
    auto* grid = new CountingGrid(4, 3, 1, 1, owner.get());
    grid->setGeometry(0, 0, 400, 200);
    // Held by pointer so that the test can destroy it at a chosen moment, ahead of the window.
    auto buttons = std::make_unique<CBtnDataBase>();
    if (buttonCell) {
      buttons->SetGrid(grid);
      grid->SetCellType(1, 1, GRIDCELL_BUTTON);
      auto* btn = dynamic_cast<CGridBtnCellBase*>(grid->GetCell(1, 1));
      ASSERT_NE(btn, nullptr);
      btn->SetBtnDataBase(buttons.get());
    }
    grid->SetItemText(1, 1, "press");
    owner->show();
    owner->activateWindow();
    grid->setFocus();
    quortest::Settle(30);
    grid->SetFocusCell(1, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    quortest::Settle(30);
    // A QPointer turns null when its widget is deleted, so the test can ask later whether the
    // editor still exists without touching a dead object.
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid->viewport()->isAncestorOf(editor)) << "F2 opens the cell's editor";

    // Another window taking the keyboard leaves the edit open.
    g_endsIntoGrid = 0;
    // The second window lives until the end of the loop body, so it is still there while the first
    // one is destroyed.
    QWidget other;
    other.show();
    other.activateWindow();
    quortest::Settle(30);
    EXPECT_EQ(g_endsIntoGrid, 0);
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    // The keyboard returns to the grid's window first, so the window goes with its edit still
    // open.
    owner->activateWindow();
    quortest::Settle(30);

    buttons.reset();
    // Deletes the grid and its open editor as children of the owner. The count is a global, so it
    // can still be read afterwards.
    owner.reset();
    quortest::Settle(30);
    EXPECT_EQ(g_endsIntoGrid, 0) << "no edit ends into the grid while it goes";
  }
}

TEST_F(GridWire, ChoosingAFontSwitchesItsBigFontCell) {
  ASSERT_TRUE(grid->SetItemShxFont(1, 1, 0, "txt.shx", {"txt.shx", "simplex.shx"}));
  ASSERT_TRUE(grid->SetItemShxFont(1, 2, 1, "gbcbig.shx", {"gbcbig.shx"}));
  // Ties the font cell (1, 1) to the big font cell (1, 2); from then on a choice in the first
  // rewrites the second.
  ASSERT_TRUE(grid->AddShxFont(1, 1, 1, 2));
  grid->viewport()->repaint();
  quortest::Settle(30);

  // The first family the list offers after the shape fonts: a TrueType font.
  const QRect rect = Rect(1, 1);
  Click(QPoint(rect.right() - 5, rect.top() + 5));
  auto* combo = grid->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  ASSERT_GT(combo->count(), 2) << "no scalable font families installed";
  // Items 0 and 1 are the two shape fonts given above, so item 2 is the first one the list adds
  // itself.
  const QString trueType = combo->itemText(2);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  quortest::Settle(60);
  // The first Escape may close just the dropped list and leave the combo open. A second one ends
  // the edit, so that ChooseFromButton starts with a fresh click on the button.
  if (auto* still = grid->viewport()->findChild<QComboBox*>())
    QTest::keyClick(still, Qt::Key_Escape);
  quortest::Settle(60);

  grid->viewport()->repaint();
  ChooseFromButton(1, 1, trueType);
  EXPECT_EQ(grid->GetItemText(1, 1), trueType.toStdString());
  EXPECT_EQ(grid->GetItemText(1, 2), CGridModel::kShxUnavailable);
  EXPECT_FALSE(grid->IsCellEditable(1, 2)) << "a TrueType font has no big font";

  grid->viewport()->repaint();
  ChooseFromButton(1, 1, QStringLiteral("simplex.shx"));
  // Back on a shape font the big font cell can be edited again, but it shows the unused text and
  // not the earlier gbcbig.shx.
  EXPECT_EQ(grid->GetItemText(1, 2), CGridModel::kShxUnused);
  EXPECT_TRUE(grid->IsCellEditable(1, 2));
}

}  // namespace
