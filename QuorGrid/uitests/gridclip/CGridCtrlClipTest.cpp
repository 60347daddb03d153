/*
 * Drives copy, cut, paste, block dragging and header sorting through real key and mouse events on
 * a shown grid, and checks the cells and the system clipboard afterwards. Each cell starts with a
 * text naming its row and column, so a moved or copied cell shows where it came from. For
 * dragging, a derived grid replaces the system's drag loop and sends the drag events back to its
 * own viewport. A last test calls the drag image function directly and counts its pixels.
 */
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
    // EXPECT and not ASSERT, because a failed ASSERT returns without a value and so cannot stand
    // in a function that returns a QPoint.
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
  // The selection is one cell, yet the whole 2 x 2 block is pasted from it, reaching (5, 3).
  QTest::keyClick(grid.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GetItemText(4, 2), "r1c1");
  EXPECT_EQ(grid->GetItemText(5, 3), "r2c2");
  EXPECT_EQ(grid->GetItemBkColour(4, 2), 0x0000FFu);

  // Another program puts the same-shaped plain text there: only text is pasted.
  auto* foreign = new QMimeData;
  foreign->setText("a\tb\nc\td");
  // The clipboard takes ownership of the new object, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(foreign);
  grid->SetSelectedRange(CCellRange(4, 2, 4, 2), true, true);
  // Removes the colour left by the first paste; otherwise the check below could not tell whether
  // the second paste brought one.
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
  // The read-only cell's text is copied with the rest; it is only spared from being emptied.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("r2c1\tr2c2\tr2c3\nr3c1\tr3c2\tr3c3"));
}

// The offscreen platform has no system drag loop, so this grid stands in for it: the
// drag it starts is delivered to its own viewport as Qt drag events at the release point.
class DragLoopGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  // Runs the whole drag before it returns: enter, move and drop go to the viewport in the order Qt
  // would send them, and the result tells the grid, as the source, whether the block was copied,
  // moved or refused. The events only point to the mime data, so it has to live until the drop is
  // done.
  int DoDragDrop(const ClipFormats& data, int) override {
    ++drags;
    std::unique_ptr<QMimeData> mime(ToMimeData(data));
    QWidget* vp = viewport();
    const Qt::DropActions acts = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(target, acts, mime.get(), Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(target, acts, mime.get(), Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &move);
    // Read between move and drop, since the highlight is expected to be gone once the drop is
    // over.
    hilited = GetItemState(GetCellFromPt(target, false).row, GetCellFromPt(target, false).col) & GVS_DROPHILITED;
    QDropEvent drop(target, acts, mime.get(), Qt::LeftButton, mods);
    // Hands on the action the grid chose while handling the move, as a new drop event would not
    // know it.
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(vp, &drop);
    if (!drop.isAccepted()) return DROPEFFECT_NONE;
    return drop.dropAction() == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  // In viewport coordinates. It must be set, like mods, before the mouse press that starts the
  // drag.
  QPoint target;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  int drags = 0;
  bool hilited = false;
};

TEST_F(ClipWindow, DraggingABlockWithTheMouseMovesOrCopiesIt) {
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "move");
    // A new grid for each round, so that the cells emptied by the move do not reach the copy
    // round.
    DragLoopGrid g(8, 5, 1, 1);
    g.resize(600, 400);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 5; ++c) g.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    g.EnableDragAndDrop(true);
    g.show();
    quortest::Settle(20);
    g.SetSelectedRange(CCellRange(1, 1, 2, 1), true, true);
    QRect from, to;
    ASSERT_TRUE(g.GetCellRect(1, 1, &from));
    ASSERT_TRUE(g.GetCellRect(4, 3, &to));
    g.target = to.center();
    g.mods = copy ? Qt::ControlModifier : Qt::NoModifier;
    QWidget* vp = g.viewport();
    // Pressed on the selection's edge, the drag area; then moved.
    const QPoint edge(from.left() + 1, from.center().y());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, edge);
    // The drag runs to its end inside these mouse calls, not at the release point given here: the
    // drop lands at g.target. The block's top cell (1, 1) goes to (4, 3) and (2, 1) to (5, 3).
    QTest::mouseMove(vp, edge + QPoint(10, 10));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, edge + QPoint(10, 10));
    ASSERT_EQ(g.drags, 1);
    EXPECT_TRUE(g.hilited);
    EXPECT_EQ(g.GetItemText(4, 3), "r1c1");
    EXPECT_EQ(g.GetItemText(5, 3), "r2c1");
    EXPECT_EQ(g.GetItemState(4, 3) & GVS_DROPHILITED, 0u);
    EXPECT_EQ(g.GetItemText(1, 1), copy ? "r1c1" : "");
    EXPECT_EQ(g.GetItemText(2, 1), copy ? "r2c1" : "");
  }
}

TEST_F(ClipWindow, HeaderClicksSortAscendingThenDescending) {
  grid->SetHeaderSort(true);
  const char* values[] = {"pear", "apple", "fig", "kiwi", "date", "plum", "lime"};
  for (int r = 1; r < 8; ++r) grid->SetItemText(r, 2, values[r - 1]);
  QWidget* vp = grid->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 2));
  quortest::Settle(10);
  EXPECT_EQ(grid->GetSortColumn(), 2);
  // In order the seven values are apple, date, fig, kiwi, lime, pear, plum, so the first and last
  // rows are enough to show the direction.
  EXPECT_EQ(grid->GetItemText(1, 2), "apple");
  EXPECT_EQ(grid->GetItemText(7, 2), "plum");
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 2));
  quortest::Settle(10);
  EXPECT_EQ(grid->GetItemText(1, 2), "plum");
  EXPECT_EQ(grid->GetItemText(7, 2), "apple");
}

}  // namespace

namespace {

// CreateDragImage is protected; owners that derive from the grid call it.
struct DragImageGrid : CGridCtrl {
  using CGridCtrl::CGridCtrl;
  using CGridCtrl::CreateDragImage;
};

TEST(DragImage, TheFocusCellDrawnWithItsBackgroundLeftOut) {
  quortest::WidgetApp();
  DragImageGrid grid(4, 3, 1, 1);
  grid.resize(400, 200);
  grid.SetItemText(2, 1, "WWWW");
  grid.show();
  quortest::Settle(20);
  QPoint hot;
  EXPECT_TRUE(grid.CreateDragImage(&hot).isNull()) << "no focus cell yet";
  grid.SetFocusCell(2, 1);
  QRect rc;
  ASSERT_TRUE(grid.GetCellRect(2, 1, &rc));
  // A format with an alpha channel is needed, because the loop below tells background from text by
  // transparency.
  const QImage img = grid.CreateDragImage(&hot).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(img.size(), rc.size());
  // The hot spot is the image's full size, one pixel beyond its lower right corner.
  EXPECT_EQ(hot, QPoint(rc.width(), rc.height()));
  int clear = 0, ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      // Fully transparent pixels are the background left out; of the others, those with a colour
      // sum under 200 of 765 count as text.
      if (p.alpha() == 0) ++clear;
      else if (p.red() + p.green() + p.blue() < 200) ++ink;
    }
  EXPECT_GT(clear, img.width() * img.height() / 2) << "the white back is the mask";
  EXPECT_GT(ink, 10) << "the text is drawn";
}

}  // namespace
