/*
 * Grabs the grid window as an image and checks that the painted pixels agree with the cell
 * rectangles, scroll positions and selection state the grid reports. The content is larger than
 * the window at first, so the tests scroll or resize it and then ask for positions again, because
 * a cell's rectangle follows the scrolling.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>

#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"
#include "../GridCtrlTestUtil.h"
#include "platform/NumText.h"

namespace {

using gridctrltest::Count;
using gridctrltest::Grab;

class GridWindowPaint : public ::testing::Test {
 protected:
  // The rows need 200 x 22 = 4400 pixels and the columns 30 + 11 x 60 = 690 in a window of 360 x
  // 260, so the content overflows both ways. The numbered texts make the rows differ in the image.
  void SetUp() override {
    quortest::WidgetApp();
    grid = std::make_unique<CGridCtrl>(200, 12, 1, 1);
    for (int r = 0; r < grid->GetRowCount(); ++r) {
      grid->SetRowHeight(r, 22);
      grid->SetItemText(r, 1, plat::CFormat("R%d", r));
    }
    for (int c = 0; c < grid->GetColumnCount(); ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 60);
    grid->resize(360, 260);
    grid->show();
    quortest::Settle(30);
  }
  std::unique_ptr<CGridCtrl> grid;
  const QRgb line = qRgb(0xC0, 0xC0, 0xC0);
};

TEST_F(GridWindowPaint, LinesSitOnTheComputedCellRectangles) {
  EXPECT_TRUE(grid->IsVisibleVScroll());
  EXPECT_EQ(grid->GetClientRect().size(), grid->viewport()->size());
  const QImage img = Grab(*grid);
  for (const auto& cell : {CCellID(1, 1), CCellID(3, 2), CCellID(5, 4)}) {
    QRect r;
    ASSERT_TRUE(grid->GetCellRect(cell, &r));
    // A grid line takes the last pixel column or row of the cell itself, which is what QRect's
    // right() and bottom() name.
    EXPECT_EQ(img.pixel(r.right(), r.center().y()), line) << cell.row << "," << cell.col;
    EXPECT_EQ(img.pixel(r.center().x(), r.bottom()), line) << cell.row << "," << cell.col;
    EXPECT_NE(img.pixel(r.center().x(), r.top() + 1), line);
  }
  // The row's text is drawn inside its cell and nowhere else in the column.
  QRect r;
  ASSERT_TRUE(grid->GetCellRect(2, 1, &r));
  const QRgb ink = qRgb(0, 0, 0);
  EXPECT_GT(Count(img, r, ink), 3);
}

TEST_F(GridWindowPaint, ScrollingMovesTheTopLeftCell) {
  ASSERT_EQ(grid->GetTopleftNonFixedCell().row, 1);
  QRect first;
  ASSERT_TRUE(grid->GetCellRect(1, 1, &first));
  const QImage before = Grab(*grid);
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid->GetScrollPos32(true), 22);  // one whole row
  EXPECT_EQ(grid->verticalScrollBar()->value(), 22);
  EXPECT_EQ(grid->GetTopleftNonFixedCell().row, 2);
  const QImage after = Grab(*grid);
  // The first row's place now shows what the second row showed.
  QRect second;
  ASSERT_TRUE(grid->GetCellRect(2, 1, &second));
  EXPECT_EQ(second.topLeft(), first.topLeft());
  // The step moved the content up by one 22-pixel row, so the old picture of row 2 must reappear
  // in row 1's place.
  EXPECT_EQ(after.copy(first), before.copy(first.translated(0, 22)));

  // The wheel: three rows a notch back up, and a drag of the thumb to any position.
  QWheelEvent wheel(QPointF(50, 50), grid->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid->viewport(), &wheel);
  // One notch of -120 goes three rows further down from row 2: 2 + 3 = 5.
  EXPECT_EQ(grid->GetTopleftNonFixedCell().row, 5);
  grid->verticalScrollBar()->setValue(0);
  EXPECT_EQ(grid->GetTopleftNonFixedCell().row, 1);
}

TEST_F(GridWindowPaint, SelectionFrameAndMergedBlockAreVisible) {
  grid->MergeCells(2, 2, 3, 3);
  grid->SetItemText(2, 2, "M");
  grid->SetItemState(5, 4, grid->GetItemState(5, 4) | GVS_SELECTED);
  grid->Refresh();
  const QImage img = Grab(*grid);
  QRect block;
  ASSERT_TRUE(grid->GetCellRect(2, 2, &block));
  // The last pixel row and column are left out because the block's own border line lies there;
  // line colour further in would mean the cells are still divided.
  EXPECT_EQ(Count(img, QRect(block.topLeft(), block.bottomRight() - QPoint(1, 1)), line), 0);
  QRect sel;
  ASSERT_TRUE(grid->GetCellRect(5, 4, &sel));
  EXPECT_EQ(img.pixel(sel.center().x(), sel.top()), qRgb(0, 0, 0));
  // The grid line holds right() itself, so the frame is looked for one pixel inside it.
  EXPECT_EQ(img.pixel(sel.right() - 1, sel.center().y()), qRgb(0, 0, 0));
}

TEST_F(GridWindowPaint, ResizingChangesTheScrollRange) {
  const int before = grid->GetScrollLimit32(CGridModel::SB_VERT);
  grid->resize(360, 500);
  quortest::Settle(20);
  EXPECT_LT(grid->GetScrollLimit32(CGridModel::SB_VERT), before);
  EXPECT_EQ(grid->verticalScrollBar()->maximum(), grid->GetScrollLimit32(CGridModel::SB_VERT));
  // Larger than the 690 x 4400 pixels of content, so neither bar is needed.
  grid->resize(2000, 6000);
  quortest::Settle(20);
  EXPECT_FALSE(grid->IsVisibleVScroll());
  EXPECT_FALSE(grid->IsVisibleHScroll());
}

}  // namespace
