#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorView/JLine.h"
#include "QuorView/ui/CViewCtrl.h"

namespace {

struct Sent {
  unsigned message;
  std::uintptr_t first;
  void* second;
};

class ViewCtrlTest : public ::testing::Test {
 protected:
  // The application must exist before the fixture's widgets.
  static void SetUpTestSuite() { quortest::GLApp(); }
  void SetUp() override {
    quortest::GLApp();
    ctrl.resize(100, 100);
    ctrl.m_notifyParent = [this](unsigned m, std::uintptr_t a, void* b) { sent.push_back({m, a, b}); };
    // Entities spanning 100 × 50 units.
    item.m_Database.m_ImageArray.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(100, 50, 0), "0"));
    item.m_bFitAll = 1;
    ctrl.UpdatePreview(item);
    ctrl.Init();
  }
  ImageSetup item;
  CViewCtrl ctrl;
  std::vector<Sent> sent;
};

TEST(CViewCtrlStates, ViewStateTable) {
  struct Case {
    int colour, black, state;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{1, 0, 1}, Case{0, 1, 2}, Case{0, 0, 3}}) {
    EXPECT_EQ(CViewCtrl::GetViewStateByColor(c.colour, c.black), c.state);
    int colour = -1, black = -1;
    CViewCtrl::GetColorByViewState(colour, black, c.state);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(black, c.black);
  }
  int colour = -1, black = -1;
  CViewCtrl::GetColorByViewState(colour, black, 7);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(black, 0);
}

TEST_F(ViewCtrlTest, FitsWithAMarginAndCentres) {
  EXPECT_NEAR(ctrl.GetZoomLevel(), 1.03, 1e-9);
  ctrl.m_ptMouse = QPoint(50, 50);
  const JPoint3d c = ctrl.GetMouseCurrentPoint();
  EXPECT_NEAR(c.x, 50, 1e-9);
  EXPECT_NEAR(c.y, 25, 1e-9);
}

TEST_F(ViewCtrlTest, WheelZoomsAboutTheMouseAndDragPans) {
  const double z = ctrl.GetZoomLevel();
  ctrl.m_ptMouse = QPoint(30, 70);
  const JPoint3d before = ctrl.GetMouseCurrentPoint();
  ctrl.OnWheel(120, QPoint(30, 70), false);
  EXPECT_NEAR(ctrl.GetZoomLevel(), z / 1.5, 1e-9);
  const JPoint3d after = ctrl.GetMouseCurrentPoint();
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  ctrl.OnWheel(-120, QPoint(30, 70), true);
  EXPECT_NEAR(ctrl.GetZoomLevel(), z / 1.5 * 1.05, 1e-9);
  // Outside the client area the zoom is refused.
  ctrl.m_ptMouse = QPoint(300, 10);
  EXPECT_EQ(ctrl.SetZoomLevel(2), 0);

  const double zoom = ctrl.GetZoomLevel();
  const double left = ctrl.m_rcWorld.left;
  ctrl.OnLButtonDown(QPoint(40, 40));
  ctrl.OnMouseMove(QPoint(50, 40));
  ctrl.OnLButtonUp(QPoint(50, 40));
  EXPECT_NEAR(ctrl.m_rcWorld.left, left - 10 * zoom, 1e-9);
  EXPECT_EQ(ctrl.m_nMouseState, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ViewCtrlTest, RectangleDragTellsTheParent) {
  QLabel info;
  ctrl.m_pInfoWnd = &info;
  ctrl.m_nRectMode = 1;
  int x0 = 0, y0 = 0;
  // The client points of plan (0, 0) and (10, 5).
  const double zoom = ctrl.GetZoomLevel();
  const double left = ctrl.m_rcWorld.left, bottom = ctrl.m_rcWorld.bottom;
  x0 = static_cast<int>(std::lround((0 - left) / zoom));
  y0 = static_cast<int>(std::lround(100 - (0 - bottom) / zoom));
  const int x1 = static_cast<int>(std::lround((10 - left) / zoom));
  const int y1 = static_cast<int>(std::lround(100 - (5 - bottom) / zoom));
  ctrl.OnLButtonDown(QPoint(x0, y0));
  EXPECT_EQ(ctrl.m_nRectMode, 2);
  ctrl.OnMouseMove(QPoint(x1, y1));
  ctrl.OnLButtonUp(QPoint(x1, y1));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, 32863u);
  EXPECT_EQ(sent[0].second, &ctrl);
  JRect rc;
  ASSERT_EQ(ctrl.GetRect(rc), 1);
  EXPECT_NEAR(rc.minPoint().x, 0, zoom);
  EXPECT_NEAR(rc.minPoint().y, 0, zoom);
  EXPECT_NEAR(rc.maxPoint().x, 10, zoom);
  EXPECT_NEAR(rc.maxPoint().y, 5, zoom);
  EXPECT_FALSE(info.text().isEmpty());

  ctrl.OnRButtonDown(QPoint(1, 1));
  ctrl.OnLButtonDblClk(QPoint(1, 1));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].message, CViewCtrl::kRightButtonDown);
  EXPECT_EQ(sent[1].second, nullptr);
  EXPECT_EQ(sent[2].message, CViewCtrl::kLeftDoubleClick);

  CViewCtrl empty;
  JRect none;
  EXPECT_EQ(empty.GetRect(none), 0);
  EXPECT_EQ(empty.SetRect(JRect(1, 4, 3, 2)), 1);
  ASSERT_EQ(empty.GetRect(none), 1);
  EXPECT_NEAR(none.Width(), 2, 1e-4);
  EXPECT_NEAR(none.Height(), 2, 1e-4);
  EXPECT_EQ(empty.m_pRectLine->m_Points.GetSize(), 5);
}

TEST_F(ViewCtrlTest, PaintsTheItemOnItsBackground) {
  ctrl.m_nViewState = 1;  // colours on white
  QImage white = ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(white.pixel(2, 2), qRgb(255, 255, 255));
  int ink = 0;
  for (int y = 0; y < white.height(); ++y)
    for (int x = 0; x < white.width(); ++x) ink += white.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(ink, 20);  // the diagonal line
  ctrl.m_nViewState = 2;  // white on black
  QImage black = ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(black.pixel(2, 2), qRgb(0, 0, 0));
}

}  // namespace
