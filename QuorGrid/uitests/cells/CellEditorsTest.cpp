/*
 * Opens the editors of combo, numeric, date and text cells on a shown grid, works them with
 * synthetic mouse and key events, and reads the outcome back from the cell or the grid. Check,
 * link and tree cells are clicked in the viewport instead, at points computed from the cell. The
 * edit tests share one order: prepare the cell, call Edit, find the editor widget, end it with a
 * key or a click, then check what was stored.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/grid/cells/CGridTreeCell.h"
#include "QuorGrid/grid/cells/CGridURLCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"

namespace {

class CellEditors : public ::testing::Test {
 protected:
  // The columns take 30 + 160 + 160 = 350 of the 420 pixels and the rows 6 x 24 = 144 of the 260,
  // so every cell can be clicked without scrolling.
  void SetUp() override {
    quortest::WidgetApp();
    grid = std::make_unique<CGridCtrl>(6, 3, 1, 1);
    for (int r = 0; r < 6; ++r) grid->SetRowHeight(r, 24);
    for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 160);
    grid->resize(420, 260);
    grid->show();
    quortest::Settle(30);
  }
  QRect Rect(int r, int c) {
    QRect rect;
    grid->GetCellRect(r, c, &rect);
    return rect;
  }
  // Searches all descendants of the viewport by type and gives nullptr when there is none, so the
  // same call also proves that an editor is gone, not merely hidden.
  template <class T>
  T* Editor() {
    return grid->viewport()->findChild<T*>();
  }
  std::unique_ptr<CGridCtrl> grid;
};

TEST_F(CellEditors, ComboDropsDownAndTheChosenItemBecomesTheText) {
  grid->SetComboText(1, 1, "beta", {"alpha", "beta", "gamma"}, 2);
  CGridCellBase* cell = grid->GetCell(1, 1);
  ASSERT_TRUE(cell->Edit(1, 1, Rect(1, 1), QPoint(), 0, 1));
  quortest::Settle(50);
  auto* combo = Editor<QComboBox>();
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->view()->isVisible()) << "the list drops down at once";
  EXPECT_EQ(combo->currentText(), QStringLiteral("beta"));
  const QModelIndex gamma = combo->model()->index(2, 0);
  QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, combo->view()->visualRect(gamma).center());
  quortest::Settle(50);
  EXPECT_EQ(grid->GetItemText(1, 1), "gamma");
  EXPECT_FALSE(cell->IsEditing());
  EXPECT_EQ(Editor<QComboBox>(), nullptr) << "the editor is gone";
}

TEST_F(CellEditors, ColourListShowsMoreButStoresNothingNew) {
  grid->SetComboText(1, 1, "1", {"1", "2"}, 2);
  CGridCellBase* cell = grid->GetCell(1, 1);
  cell->SetType(3);
  ASSERT_TRUE(cell->Edit(1, 1, Rect(1, 1), QPoint(), 0, 1));
  quortest::Settle(50);
  auto* combo = Editor<QComboBox>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), QString::fromUtf8(kMoreColoursItem));
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  quortest::Settle(50);
  // The first Escape goes to the list and may leave the combo itself open, so a second one is sent
  // only if the combo still exists.
  if (Editor<QComboBox>()) QTest::keyClick(Editor<QComboBox>(), Qt::Key_Escape);
  quortest::Settle(50);
  std::vector<std::string> options;
  dynamic_cast<CGridCellCombo*>(cell)->GetOptions(options);
  EXPECT_EQ(options, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(grid->GetItemText(1, 1), "1");
}

TEST_F(CellEditors, NumericCellRefusesLetters) {
  ASSERT_TRUE(grid->SetCellType(2, 1, GRIDCELL_NUMERIC));
  grid->SetItemText(2, 1, "7");
  // The last argument is the key that opens the editor: '4' replaces the old 7, then "2ab5x" adds
  // 2 and 5 while a, b and x are refused, which gives 425.
  ASSERT_TRUE(grid->GetCell(2, 1)->Edit(2, 1, Rect(2, 1), QPoint(), 0, '4'));
  auto* edit = Editor<QLineEdit>();
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "2ab5x");
  EXPECT_EQ(edit->text(), QStringLiteral("425"));
  QTest::keyClick(edit, Qt::Key_Return);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetItemText(2, 1), "425");
  EXPECT_EQ(grid->m_nLastEditKey, 0x0Du);
}

TEST_F(CellEditors, DateTimeEditorWritesItsDateText) {
  ASSERT_TRUE(grid->SetCellType(3, 1, GRIDCELL_DATETIME));
  auto* cell = dynamic_cast<CGridCellDateTime*>(grid->GetCell(3, 1));
  ASSERT_NE(cell, nullptr);
  cell->Init(0);
  // Local time goes in here and fromSecsSinceEpoch reads local time back below, so the result does
  // not hang on the machine's time zone.
  cell->SetTime(QDateTime(QDate(2023, 12, 30), QTime(10, 0)).toSecsSinceEpoch());
  ASSERT_TRUE(cell->Edit(3, 1, Rect(3, 1), QPoint(), 0, 1));
  auto* editor = Editor<QDateTimeEdit>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("30/12/2023"));
  editor->setDate(QDate(2024, 1, 2));
  QTest::keyClick(editor, Qt::Key_Tab);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetItemText(3, 1), "02/01/2024");
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(*cell->GetTime()).date(), QDate(2024, 1, 2));
}

TEST_F(CellEditors, CheckCellTogglesOnClick) {
  grid->SetCheckText(4, 1, 0, "tick");
  grid->viewport()->repaint();
  quortest::Settle(30);
  auto* cell = dynamic_cast<CGridCellCheck*>(grid->GetCell(4, 1));
  ASSERT_NE(cell, nullptr);
  const QPoint box = cell->GetCheckPlacement().center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  EXPECT_EQ(cell->GetCheck(), 1);
  // The tick is drawn: dark pixels inside the box.
  const QImage img = grid->viewport()->grab().toImage();
  int dark = 0;
  // Three pixels are cut off on each side to keep the box's border out of the count, so that dark
  // pixels mean the tick.
  const QRect b = cell->GetCheckPlacement().adjusted(3, 3, -3, -3);
  for (int y = b.top(); y <= b.bottom(); ++y)
    for (int x = b.left(); x <= b.right(); ++x) dark += qGray(img.pixel(x, y)) < 80;
  EXPECT_GT(dark, 5);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  EXPECT_EQ(cell->GetCheck(), 0);
}

TEST_F(CellEditors, LinkClickOpensOnlyAllowedSchemes) {
  std::vector<std::string> opened;
  // The opener is set on the class, not on one cell, and the lambda refers to the local vector, so
  // it has to be taken out before that vector goes.
  CGridURLCell::SetOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  ASSERT_TRUE(grid->SetCellType(1, 2, PLAT_RUNTIME_CLASS(CGridURLCell)));
  grid->SetItemFormat(1, 2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  grid->SetItemText(1, 2, "https://example.org");
  ASSERT_TRUE(grid->SetCellType(2, 2, PLAT_RUNTIME_CLASS(CGridURLCell)));
  grid->SetItemFormat(2, 2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  grid->SetItemText(2, 2, "file:///etc/passwd");
  grid->viewport()->repaint();
  quortest::Settle(30);
  // The refused scheme is clicked first, while the list is still empty, so an entry could only
  // come from this click.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Rect(2, 2).topLeft() + QPoint(20, 10));
  EXPECT_TRUE(opened.empty());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Rect(1, 2).topLeft() + QPoint(20, 10));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://example.org");
  CGridURLCell::SetOpener(nullptr);
}

TEST_F(CellEditors, TreeBoxCollapsesChildRows) {
  CTreeColumn tree;
  // One byte for each of rows 1 to 4: the two 0x82 rows hang under the first 0x81 row, while row 4
  // stands beside it and must stay visible.
  const uint8_t levels[] = {0x81, 0x82, 0x82, 0x81};
  grid->SetDefCellHeight(24);
  ASSERT_TRUE(tree.TreeSetup(grid.get(), 1, 4, 1, levels, true, false));
  for (int r = 1; r < 5; ++r) grid->SetItemText(r, 1, "");
  grid->viewport()->repaint();
  quortest::Settle(30);
  auto* cell = tree.TreeCell(1);
  ASSERT_NE(cell, nullptr);
  const QPoint box = Rect(1, 1).topLeft() + cell->TreeGetBoxRelCoords().center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  quortest::Settle(30);
  // A collapsed row stays in the grid with height 0, so the row numbers do not shift.
  EXPECT_EQ(grid->GetRowHeight(2), 0);
  EXPECT_EQ(grid->GetRowHeight(3), 0);
  EXPECT_GT(grid->GetRowHeight(4), 0);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  EXPECT_GT(grid->GetRowHeight(2), 0);
}

}  // namespace

namespace {

namespace {
// Edits cell (r, c) with its own editor, types, and cancels with Esc.
template <class T>
void TypeAndCancel(CGridCtrl& grid, int r, int c, T* (*find)(CGridCtrl&)) {
  QRect rect;
  grid.GetCellRect(r, c, &rect);
  // A failed ASSERT leaves only this helper; the calling test runs on with its own checks.
  ASSERT_TRUE(grid.GetCell(r, c)->Edit(r, c, rect, QPoint(), 0, 1));
  quortest::Settle(30);
  T* editor = find(grid);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "12");
  QTest::keyClick(editor, Qt::Key_Escape);
  quortest::Settle(30);
}
}  // namespace

// Esc puts back what the cell held and leaves no undo step; a date cell made from a text
// cell keeps its text and gains no date (the picker shows one only as a stand-in).
TEST_F(CellEditors, EscLeavesTheCellAndTheHistoryAsTheyWere) {
  grid->SetItemText(2, 1, "kept");
  grid->SetItemText(3, 1, "meeting");
  ASSERT_TRUE(grid->SetCellType(3, 1, GRIDCELL_DATETIME));
  auto* date = dynamic_cast<CGridCellDateTime*>(grid->GetCell(3, 1));
  ASSERT_NE(date, nullptr);
  // Read after the change of type, so the comparison is with what the date cell held just before
  // the edit.
  const std::string dateText = grid->GetItemText(3, 1);
  const int64_t time = *date->GetTime();
  grid->SetUndoEnabled(true);
  // Empties the history after the set-up, so that a step found later can only come from the edits.
  grid->ResetDo();

  // T is named because it cannot be deduced from a lambda; having no captures, the lambda then
  // converts to the function pointer.
  TypeAndCancel<QWidget>(*grid, 2, 1, [](CGridCtrl& g) { return g.GetInPlaceEditor(); });
  EXPECT_EQ(grid->GetItemText(2, 1), "kept");
  EXPECT_EQ(grid->EnableUndo(), 0) << "a cancelled edit is no step";

  TypeAndCancel<QDateTimeEdit>(*grid, 3, 1, [](CGridCtrl& g) { return g.viewport()->findChild<QDateTimeEdit*>(); });
  EXPECT_EQ(grid->GetItemText(3, 1), dateText);
  EXPECT_EQ(*date->GetTime(), time);
  EXPECT_EQ(grid->EnableUndo(), 0);
}

}  // namespace
