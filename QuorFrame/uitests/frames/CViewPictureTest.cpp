// The picture view as it is seen: the picture at its own size or stretched to the view.
#include <gtest/gtest.h>

#include <QImage>

#include "QuorFrame/ui/CViewImageTable.h"
#include "QuorFrame/ui/CViewPicture.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorWidgetTest.h"

namespace {

// A picture whose left half is red and right half blue.
QImage Halves(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  return img;
}

class ViewPictureTest : public ::testing::Test {
 protected:
  // The application must exist before the fixture's widgets.
  static void SetUpTestSuite() { quortest::WidgetApp(); }
  void SetUp() override {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(300, 200);
    view.show();
    quortest::Settle();
  }
  QImage Shown() { return view.grab().toImage(); }
  CViewPicture view;
};

TEST_F(ViewPictureTest, StretchedPictureFillsTheView) {
  view.InitBitmap(Halves(20, 10), 1);
  EXPECT_EQ(view.m_stcPicture.pixmap().size(), QSize(300, 200));
  const QImage img = Shown();
  // The static sits one pixel up and left of the view.
  EXPECT_EQ(img.pixel(140, 100) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(img.pixel(160, 100) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(img.pixel(297, 197) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ViewPictureTest, UnstretchedPictureKeepsItsSize) {
  view.InitBitmap(Halves(20, 10), 0);
  EXPECT_EQ(view.m_stcPicture.pixmap().size(), QSize(20, 10));
  const QImage img = Shown();
  EXPECT_EQ(img.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(img.pixel(15, 3) & 0xFFFFFF, 0x0000FFu);
  EXPECT_NE(img.pixel(100, 100) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ViewPictureTest, NullPictureKeepsTheOldOneAndNoPictureShowsNothing) {
  view.InitBitmap(1);
  EXPECT_TRUE(view.m_stcPicture.pixmap().isNull());
  view.InitBitmap(Halves(20, 10), 0);
  view.InitBitmap(QImage(), 1);
  EXPECT_EQ(view.m_hBitmap.size(), QSize(20, 10));
  EXPECT_EQ(view.m_stcPicture.pixmap().size(), QSize(20, 10));
}

TEST_F(ViewPictureTest, AnswersTheDrawingOperationsEmpty) {
  JDatabase db;
  db.m_ImageArray.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0"));
  view.GetImages(db);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 1);  // left as it was
  view.SetImages(db, 1);
  EXPECT_EQ(view.Get3DCtrl(), nullptr);
  CViewImageTable table;
  table.resize(50, 40);
  EXPECT_EQ(table.size(), QSize(50, 40));
}

}  // namespace
