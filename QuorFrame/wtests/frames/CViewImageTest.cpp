// The 3-D drawing view on a real OpenGL context: what it takes from a database, what it
// hands back, how it fits, and what it shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "QuorGLTestApp.h"
#include "QuorWait.h"
#include "SceneSolids.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JSolid.h"

namespace {

using framestest::Box;
using framestest::IsBackground;

class ViewImageTest : public ::testing::TestWithParam<JPoint3d> {
 protected:
  // The application must exist before the fixture's widgets.
  static void SetUpTestSuite() { quortest::GLApp(); }
  void SetUp() override {
    view.resize(300, 200);
    view.show();
    quortest::SettleRounds();
    if (!view.m_3DCtrl.context() || !view.m_3DCtrl.context()->isValid())
      GTEST_SKIP() << "no OpenGL context on this display";
    view.m_3DCtrl.m_pGLView->m_bShowNavigation = view.m_3DCtrl.m_pGLView->m_bShowButtons = 0;
    // Two boxes 10 m apart and an erased one far off to the side.
    const JPoint3d at = GetParam();
    db.m_ImageArray.Add(Box(at, 2));
    db.m_ImageArray.Add(Box(JPoint3d(at.x + 10, at.y, 0), 2));
    db.m_ImageArray.Add(Box(JPoint3d(at.x + 500, at.y + 500, 0), 2, 1));
  }
  CGLView& gl() { return *view.m_3DCtrl.m_pGLView; }
  bool Drawn(int x, int y) { return !IsBackground(view.m_3DCtrl.grabFramebuffer().pixel(x, y)); }

  CViewImage view;
  JDatabase db;
};

TEST_P(ViewImageTest, ControlFillsTheViewInPlan) {
  EXPECT_EQ(view.Get3DCtrl(), &view.m_3DCtrl);
  EXPECT_EQ(view.m_3DCtrl.geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(gl().m_camera.m_vRotate.x, 0);
  EXPECT_EQ(gl().m_camera.m_vRotate.y, 0);
  EXPECT_EQ(gl().m_camera.m_vRotate.z, 0);
  view.resize(240, 180);
  quortest::SettleRounds();
  EXPECT_EQ(view.m_3DCtrl.geometry(), QRect(0, 0, 240, 180));
}

TEST_P(ViewImageTest, ShowsTheEntitiesThatAreNotErasedAndHandsThemBack) {
  const JPoint3d at = GetParam();
  view.SetImages(db, 1);
  ASSERT_EQ(gl().m_database.m_ImageArray.GetSize(), 2);
  // Copies: the source keeps its own.
  EXPECT_NE(gl().m_database.m_ImageArray.GetAt(0), db.m_ImageArray.GetAt(0));
  EXPECT_EQ(db.m_ImageArray.GetSize(), 3);

  JDatabase back;
  view.GetImages(back);
  ASSERT_EQ(back.m_ImageArray.GetSize(), 2);
  const JBoundingBox b = back.m_ImageArray.GetBox();
  // Boxes are centred on their positions.
  EXPECT_NEAR(b.XMin(), at.x - 1, 1e-6);
  EXPECT_NEAR(b.XMax(), at.x + 11, 1e-6);
  const JRect r = view.GetImagesRect();
  EXPECT_NEAR(r.Width(), 12, 1e-6);
  EXPECT_NEAR(r.Height(), 2, 1e-6);

  // Fitted: both boxes in the picture, the gap between them and the corners empty.
  const QImage img = view.m_3DCtrl.grabFramebuffer();
  int left = 0, right = 0;
  for (int x = 0; x < img.width() / 2; ++x) left += !IsBackground(img.pixel(x, img.height() / 2));
  for (int x = img.width() / 2; x < img.width(); ++x)
    right += !IsBackground(img.pixel(x, img.height() / 2));
  EXPECT_GT(left, 3);
  EXPECT_GT(right, 3);
  EXPECT_TRUE(IsBackground(img.pixel(img.width() / 2, img.height() / 2)));
  EXPECT_TRUE(IsBackground(img.pixel(2, 2)));
}

TEST_P(ViewImageTest, FitOnlyWhenAskedAndToAGivenRectangle) {
  const JPoint3d at = GetParam();
  view.SetImages(db, 1);
  const JCamera fitted = gl().m_camera;
  EXPECT_NEAR(fitted.m_ptTarget.x, (at.x + 5) * 1000, 1e-3);

  // Without a fit the camera stays where it was, wherever the new drawing lies.
  JDatabase moved;
  moved.m_ImageArray.Add(Box(JPoint3d(at.x + 1000, at.y, 0), 2));
  view.SetImages(moved, 0);
  EXPECT_EQ(gl().m_camera.m_ptTarget.x, fitted.m_ptTarget.x);
  EXPECT_EQ(gl().m_camera.m_dDistance, fitted.m_dDistance);
  view.SetImages(moved, 1);
  EXPECT_NEAR(gl().m_camera.m_ptTarget.x, (at.x + 1000) * 1000, 1e-3);

  // An empty rectangle means the extent of the entities, written back to the caller.
  view.SetImages(db, 0);
  JRect none;
  view.SetImagesRect(none);
  EXPECT_NEAR(none.minPoint().x, at.x - 1, 1e-6);
  EXPECT_NEAR(none.maxPoint().x, at.x + 11, 1e-6);
  EXPECT_NEAR(gl().m_camera.m_ptTarget.x, (at.x + 5) * 1000, 1e-3);

  // A given rectangle is shown as it is: the second box alone.
  JRect second(at.x + 8, at.y + 2, at.x + 12, at.y - 2);
  view.SetImagesRect(second);
  EXPECT_NEAR(gl().m_camera.m_ptTarget.x, (at.x + 10) * 1000, 1e-3);
  EXPECT_NEAR(gl().m_camera.m_ptTarget.y, at.y * 1000, 1e-3);
  EXPECT_TRUE(Drawn(150, 100));
  EXPECT_FALSE(Drawn(2, 100));

  // An empty view and an empty rectangle: nothing moves.
  JDatabase nothing;
  view.SetImages(nothing, 0);
  const JCamera before = gl().m_camera;
  JRect stillNone;
  view.SetImagesRect(stillNone);
  EXPECT_EQ(gl().m_camera.m_ptTarget.x, before.m_ptTarget.x);
  EXPECT_EQ(gl().m_camera.m_dDistance, before.m_dDistance);
}

TEST_P(ViewImageTest, PreviewFileIsKeptForTheOwner) {
  EXPECT_TRUE(view.m_sPreviewFile.empty());
  view.UpdatePreview("/data/路线.qcf", 0);
  EXPECT_EQ(view.m_sPreviewFile, "/data/路线.qcf");
}

// What the screen shows at a point of w (the top-level window's pixels, as a person sees them).
QRgb OnScreen(QWidget* w, QPoint at) {
  QWidget* top = w->window();
  return top->screen()->grabWindow(top->winId()).toImage().pixel(w->mapTo(top, at));
}

TEST(ViewImageWaitingForItsWindow, MakesItsContextOnlyOnceTheWindowIsOnScreen) {
  quortest::GLApp();
  CViewImage view;
  view.WaitForWindowBeforeGL();
  view.resize(300, 200);
  view.show();
  // Shown but not yet on screen: the control has no size, hence no context or picture.
  EXPECT_TRUE(view.m_3DCtrl.size().isEmpty());
  EXPECT_EQ(view.m_3DCtrl.context(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, quortest::kStateWaitMs));
  quortest::SettleRounds();
  EXPECT_EQ(view.m_3DCtrl.geometry(), QRect(0, 0, 300, 200));
  if (!view.m_3DCtrl.context() || !view.m_3DCtrl.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this display";
  // From then on sizes are taken at once.
  view.resize(240, 180);
  quortest::SettleRounds();
  EXPECT_EQ(view.m_3DCtrl.geometry(), QRect(0, 0, 240, 180));
  // The screen shows the control's picture, edge to edge, once the window has put its
  // new frame on the display (the window system's copy comes a moment later).
  const QImage frame = view.m_3DCtrl.grabFramebuffer();
  const QPoint points[] = {QPoint(2, 2), QPoint(120, 90), QPoint(237, 177)};
  quortest::WaitFor([&] {
    for (const QPoint p : points)
      if ((OnScreen(&view, p) & 0xffffff) != (frame.pixel(p) & 0xffffff)) return false;
    return true;
  });
  for (const QPoint p : points)
    EXPECT_EQ(OnScreen(&view, p) & 0xffffff, frame.pixel(p) & 0xffffff) << p.x() << "," << p.y();
}

TEST(ViewImageWaitingForItsWindow, AViewAddedToAWindowOnScreenTakesItsSizeAtOnce) {
  quortest::GLApp();
  // The window already holds an OpenGL view, so adding another does not remake it.
  QWidget top;
  top.resize(420, 240);
  CViewImage first(&top);
  first.setGeometry(210, 10, 200, 150);
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top, quortest::kStateWaitMs));
  quortest::SettleRounds();
  auto* view = new CViewImage(&top);
  view->WaitForWindowBeforeGL();
  view->setGeometry(10, 10, 200, 150);
  view->show();
  EXPECT_EQ(view->m_3DCtrl.geometry(), QRect(0, 0, 200, 150));
  quortest::SettleRounds();
  EXPECT_EQ(view->m_3DCtrl.geometry(), QRect(0, 0, 200, 150));
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, ViewImageTest,
                         ::testing::Values(JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0)));

}  // namespace
