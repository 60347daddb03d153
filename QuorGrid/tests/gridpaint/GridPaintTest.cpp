#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>

#include "GridPaintFixture.h"
#include "QuorView/ImageSetup.h"

using gridtest::Layout;
using gridtest::Paint;
using gridtest::Rgb;

namespace {

// Pixels of one colour inside a rectangle.
int Count(const QImage& img, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

// Pixels that are neither of two colours (text ink) inside a rectangle.
int Ink(const QImage& img, const QRect& area, QRgb a, QRgb b) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = img.pixel(x, y) & 0xFFFFFF;
      if (p != (a & 0xFFFFFF) && p != (b & 0xFFFFFF)) ++n;
    }
  return n;
}

}  // namespace

class GridPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gridtest::EnsureApp();
    Layout(g);
  }
  CGridModel g{40, 12, 1, 1};
  const QRgb line = Rgb(0xC0C0C0);
  const QRgb white = qRgb(255, 255, 255);
};

TEST_F(GridPaintTest, GridLinesLieOnTheCellEdgesAndCellsAreFilled) {
  const QImage img = Paint(g);
  QRect r;
  ASSERT_TRUE(g.GetCellRect(2, 3, &r));
  // The right and bottom pixels of a scrolling cell are its grid lines.
  EXPECT_EQ(img.pixel(r.right(), r.center().y()), line);
  EXPECT_EQ(img.pixel(r.center().x(), r.bottom()), line);
  EXPECT_EQ(img.pixel(r.center().x(), r.center().y()), white);
  EXPECT_EQ(Count(img, QRect(QPoint(r.left(), r.top()), QPoint(r.right() - 1, r.bottom() - 1)), line), 0);
  // Nothing is left unpainted in the client area.
  const QRect client = g.GetClientRect();
  EXPECT_EQ(Count(img, client, qRgb(255, 0, 255)), 0);
  // No lines at all in mode 0.
  g.SetGridLines(0);
  const QImage none = Paint(g);
  EXPECT_EQ(Count(none, QRect(QPoint(24, 20), QPoint(client.right(), client.bottom())), line), 0);
}

TEST_F(GridPaintTest, TextIsDrawnInsideItsCell) {
  g.SetItemText(3, 2, "WWW");
  g.SetItemFgColour(3, 2, 0x0000FF);  // red text
  const QImage img = Paint(g);
  QRect r;
  ASSERT_TRUE(g.GetCellRect(3, 2, &r));
  const int inside = Count(img, r, qRgb(255, 0, 0));
  EXPECT_GT(inside, 5);
  EXPECT_EQ(Count(img, QRect(0, 0, 300, 200), qRgb(255, 0, 0)), inside);
  // Centred: as much ink left of the middle as right of it, give or take a column.
  const int left = Count(img, QRect(QPoint(r.left(), r.top()), QPoint(r.center().x(), r.bottom())), qRgb(255, 0, 0));
  EXPECT_NEAR(left, inside - left, inside / 4 + 2);
}

TEST_F(GridPaintTest, AMergedBlockIsDrawnOnceWithoutInnerLines) {
  g.MergeCells(2, 2, 3, 4);
  g.SetItemBkColour(2, 2, 0x00FF00);
  g.SetItemText(2, 2, "block");
  const QImage img = Paint(g);
  QRect block;
  ASSERT_TRUE(g.GetCellRect(2, 2, &block));
  // Inside the block no grid line is left; its background covers it all.
  const QRect inner(QPoint(block.left(), block.top()), QPoint(block.right() - 1, block.bottom() - 1));
  EXPECT_EQ(Count(img, inner, line), 0);
  EXPECT_GT(Count(img, inner, qRgb(0, 255, 0)), inner.width() * inner.height() / 2);
  // The text appears once, centred in the block, not in each covered cell.
  const int ink = Ink(img, inner, qRgb(0, 255, 0), line);
  EXPECT_GT(ink, 5);
  QRect first;
  ASSERT_TRUE(g.GetCellRect(3, 2, &first));  // a covered cell's own square
  EXPECT_EQ(Ink(img, first.adjusted(0, 0, -1, -1), qRgb(0, 255, 0), line), 0);
}

TEST_F(GridPaintTest, OnlyVisibleCellsAreTouched) {
  Paint(g);
  const CCellRange vis = g.GetVisibleNonFixedCellRange();
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      const bool shown = (r < 1 || (r >= vis.GetMinRow() && r <= vis.GetMaxRow())) &&
                         (c < 1 || (c >= vis.GetMinCol() && c <= vis.GetMaxCol()));
      EXPECT_EQ(g.GetCell(r, c)->m_nLastRow >= 0, shown) << r << "," << c;
    }
}

TEST_F(GridPaintTest, SelectionFrameAndHighlight) {
  for (int r = 2; r <= 3; ++r)
    for (int c = 2; c <= 3; ++c) g.SetItemState(r, c, g.GetItemState(r, c) | GVS_SELECTED);
  const QImage img = Paint(g);
  QRect a, b;
  ASSERT_TRUE(g.GetCellRect(2, 2, &a));
  ASSERT_TRUE(g.GetCellRect(3, 3, &b));
  const QRect frame(a.topLeft(), b.bottomRight());
  // A black outer frame one pixel in from the right and bottom, white inside it.
  EXPECT_EQ(img.pixel(frame.center().x(), frame.top()), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(frame.left(), frame.center().y()), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(frame.right() - 1, frame.center().y()), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(frame.center().x(), frame.bottom() - 1), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(frame.center().x(), frame.top() + 1), white);
  // Selected cells show the highlight colour.
  EXPECT_NE(img.pixel(a.center()), white);
  EXPECT_EQ(img.pixel(a.center()), img.pixel(b.center()));
}

TEST_F(GridPaintTest, DiagonalHeadingsAndColourCells) {
  g.SetRowHeightRaw(2, 60);
  g.SetColumnWidthRaw(2, 90);
  g.SetItemText(2, 2, "a-||-b");
  const QImage img = Paint(g);
  QRect r;
  ASSERT_TRUE(g.GetCellRect(2, 2, &r));
  // The diagonal runs from the top-left to the bottom-right corner in the line colour.
  const int x = r.left() + r.width() / 2;
  const int y = r.top() + (x - r.left()) * (r.height() - 1) / (r.width() - 1);
  EXPECT_GT(Count(img, QRect(x - 1, y - 1, 3, 3), line), 0);

  g.SetItemType(4, 2, 3);
  g.SetItemText(4, 2, "1");  // CAD colour 1: red swatch
  const QImage swatch = Paint(g);
  ASSERT_TRUE(g.GetCellRect(4, 2, &r));
  EXPECT_GT(Count(swatch, r, qRgb(255, 0, 0)), 20);
}

TEST_F(GridPaintTest, PictureCellsDecodeTheirBytes) {
  QImage pic(8, 8, QImage::Format_RGB32);
  pic.fill(qRgb(0, 0, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(pic.save(&buffer, "PNG"));
  ImageSetup setup;
  setup.m_arImage.assign(bytes.begin(), bytes.end());
  CGridCellBase* cell = g.GetCell(2, 2);
  cell->SetPreImage(setup);
  g.SetItemType(2, 2, 5);
  const QImage img = Paint(g);
  QRect r;
  ASSERT_TRUE(g.GetCellRect(2, 2, &r));
  EXPECT_EQ(img.pixel(r.center()), qRgb(0, 0, 255));

  // Without bytes: only the white box.
  cell->GetPreImagePtr()->m_arImage.clear();
  const QImage empty = Paint(g);
  EXPECT_EQ(empty.pixel(r.center()), white);
}

TEST_F(GridPaintTest, DisallowedDrawingPaintsNothing) {
  g.SetRedraw(false);
  const QImage img = Paint(g);
  EXPECT_EQ(Count(img, QRect(0, 0, 300, 200), qRgb(255, 0, 255)), 300 * 200);
}
