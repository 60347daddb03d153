#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"
#include "platform/UiHooks.h"

namespace {

// A shown 8 x 5 grid, one fixed row and column, cell (r, c) = "rRcC".
struct ClipWindow : ::testing::Test {
  std::unique_ptr<CGridCtrl> grid;
  void SetUp() override {
    quortest::WidgetApp();
    grid = std::make_unique<CGridCtrl>(8, 5, 1, 1);
    grid->resize(600, 400);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 5; ++c) grid->SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    grid->show();
    quortest::Settle(20);
  }
  QPoint CellCenter(int r, int c) {
    QRect rc;
    EXPECT_TRUE(grid->GetCellRect(r, c, &rc));
    return rc.center();
  }
};

TEST_F(ClipWindow, CopyPutsTextAndTheGridsOwnTypeOnTheSystemClipboard) {
  grid->SetItemBkColour(1, 1, 0x0000FF);
  grid->SetSelectedRange(CCellRange(1, 1, 2, 2), true, true);
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->text(), QString("r1c1\tr1c2\nr2c1\tr2c2"));
  EXPECT_TRUE(mime->hasFormat(CGridModel::GridMimeType()));

  // Paste elsewhere: texts and the copied cell's colour arrive.
  grid->SetSelectedRange(CCellRange(4, 2, 4, 2), true, true);
  QTest::keyClick(grid.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GetItemText(4, 2), "r1c1");
  EXPECT_EQ(grid->GetItemText(5, 3), "r2c2");
  EXPECT_EQ(grid->GetItemBkColour(4, 2), 0x0000FFu);

  // Another program puts the same-shaped plain text there: only text is pasted.
  auto* foreign = new QMimeData;
  foreign->setText("a\tb\nc\td");
  QGuiApplication::clipboard()->setMimeData(foreign);
  grid->SetSelectedRange(CCellRange(4, 2, 4, 2), true, true);
  grid->SetItemBkColour(4, 2, CLR_DEFAULT);
  QTest::keyClick(grid.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GetItemText(4, 2), "a");
  EXPECT_EQ(grid->GetItemText(5, 3), "d");
  EXPECT_EQ(grid->GetItemBkColour(4, 2), CLR_DEFAULT);
}

TEST_F(ClipWindow, CutWithAReadOnlyCellEmptiesTheOthers) {
  grid->SetItemState(2, 2, grid->GetItemState(2, 2) | GVS_READONLY);
  grid->SetSelectedRange(CCellRange(2, 1, 3, 3), true, true);
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(grid->GetItemText(2, 2), "r2c2");
  EXPECT_EQ(grid->GetItemText(2, 1), "");
  EXPECT_EQ(grid->GetItemText(2, 3), "");
  EXPECT_EQ(grid->GetItemText(3, 2), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("r2c1\tr2c2\tr2c3\nr3c1\tr3c2\tr3c3"));
}

TEST_F(ClipWindow, DroppingADraggedBlockMovesIt) {
  grid->EnableDragAndDrop(true);
  grid->SetSelectedRange(CCellRange(1, 1, 2, 1), true, true);
  grid->m_nDragSubMode = 0;
  const QPoint target = CellCenter(4, 3);
  QWidget* vp = grid->viewport();
  // The drag runs its own loop: the pointer moves and is let go inside it.
  QTimer::singleShot(50, [&] {
    std::unique_ptr<QMimeData> data(CGridCtrl::ToMimeData(grid->CopyTextFromGrid()));
    QDragEnterEvent enter(target, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(target, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    EXPECT_TRUE(grid->GetItemState(4, 3) & GVS_DROPHILITED);
    QDropEvent drop(target, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, target);
  });
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, CellCenter(1, 1));
  grid->OnBeginDrag();
  EXPECT_EQ(grid->GetItemText(4, 3), "r1c1");
  EXPECT_EQ(grid->GetItemText(5, 3), "r2c1");
  EXPECT_EQ(grid->GetItemState(4, 3) & GVS_DROPHILITED, 0u);
}

TEST_F(ClipWindow, HeaderClicksSortAscendingThenDescending) {
  grid->SetHeaderSort(true);
  const char* values[] = {"pear", "apple", "fig", "kiwi", "date", "plum", "lime"};
  for (int r = 1; r < 8; ++r) grid->SetItemText(r, 2, values[r - 1]);
  QWidget* vp = grid->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 2));
  quortest::Settle(10);
  EXPECT_EQ(grid->GetSortColumn(), 2);
  EXPECT_EQ(grid->GetItemText(1, 2), "apple");
  EXPECT_EQ(grid->GetItemText(7, 2), "plum");
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 2));
  quortest::Settle(10);
  EXPECT_EQ(grid->GetItemText(1, 2), "plum");
  EXPECT_EQ(grid->GetItemText(7, 2), "apple");
}

}  // namespace
