// The off-screen snapshot of an entity list: rendered through OpenGL in a Qt context
// without a window (Mesa under Xvfb) and drawn into a QImage through the painter device.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>

#include <memory>
#include <vector>

#include "QuorView/JGLRenderer.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JSolid.h"
#include "QuorGLTestApp.h"
#include "platform/PainterDC.h"
#include "platform/QtOffscreenGL.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

class QtTarget : public JOffscreenGL {
 public:
  bool Begin(int w, int h) override { return gl_.Begin(w, h); }
  bool End(std::vector<std::uint8_t>& rgba) override { return gl_.End(rgba); }

 private:
  plat::CQtOffscreenGL gl_;
};

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    {
      plat::CQtOffscreenGL probe;
      if (!probe.Begin(4, 4)) GTEST_SKIP() << "no OpenGL context can be made here";
    }
    libraryFactory = JGLRenderer::SetOffscreenFactory(
        []() -> std::unique_ptr<JOffscreenGL> { return std::make_unique<QtTarget>(); });
    replaced = true;
    // A square of two solid triangles and a red line above it.
    list.Add(new JSolid(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), JPoint3d(10, 10, 0)));
    list.Add(new JSolid(JPoint3d(0, 0, 0), JPoint3d(10, 10, 0), JPoint3d(0, 10, 0)));
    auto* line = new JLine(JPoint3d(0, 12, 0), JPoint3d(10, 12, 0), "");
    line->m_nColor = 1;
    list.Add(line);
    box.ptMin = JPoint3d(0, 0, 0);
    box.ptMax = JPoint3d(10, 12, 0);
  }
  // The window library's factory serves the tests after this one in the process.
  void TearDown() override {
    if (replaced) JGLRenderer::SetOffscreenFactory(libraryFactory);
  }
  JGLRenderer::OffscreenFactory libraryFactory = nullptr;
  bool replaced = false;

  QImage Snapshot(int colourOption) {
    QImage img(100, 80, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QPainter p(&img);
    plat::CPainterDC dc(&p);
    list.Render(&dc, JRect(0, 80, 100, 0), JPoint3d(), box, colourOption);
    p.end();
    return img;
  }

  JImageArray list;
  JBoundingBox box;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(SnapshotTest, PlanPictureFitsTheBoxOnTheOptionsBackground) {
  QImage white = Snapshot(1);
  EXPECT_EQ(white.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(white.pixel(98, 78), qRgb(255, 255, 255));
  const QRgb centre = white.pixel(50, 40 + 3);  // inside the square
  EXPECT_NE(centre, qRgb(255, 255, 255));
  EXPECT_NE(centre, qRgb(128, 128, 128));  // the picture covers the whole device

  QImage black = Snapshot(0);
  EXPECT_EQ(black.pixel(1, 1), qRgb(0, 0, 0));
  // The square stays inside the picture: a column left and right of it is background.
  EXPECT_EQ(black.pixel(5, 43), qRgb(0, 0, 0));
  EXPECT_EQ(black.pixel(94, 43), qRgb(0, 0, 0));
  EXPECT_NE(black.pixel(50, 43), qRgb(0, 0, 0));
  int reddish = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) {
      const QRgb c = black.pixel(x, y);
      reddish += qRed(c) > 100 && qGreen(c) < 60 && qBlue(c) < 60;
    }
  EXPECT_GT(reddish, 20);  // the line, lit by nothing, in its own colour
  EXPECT_TRUE(ui.diagnostics.empty());
}

TEST_F(SnapshotTest, TheViewKeepsItsListsAcrossASnapshot) {
  JRecordRenderer view;
  JBoundingBox b;
  {
    JRendererScope scope(&view);
    list.Render(JPoint3d(), b, 0, 0x1C00, 0);
  }
  std::vector<int> before;
  for (int i = 0; i < list.GetSize(); ++i) before.push_back(list.GetAt(i)->m_nDisplayList);
  ASSERT_EQ(view.LiveListCount(), 3);

  Snapshot(1);
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_EQ(list.GetAt(i)->m_nDisplayList, before[i]);
  EXPECT_EQ(view.LiveListCount(), 3);
  EXPECT_EQ(JRenderer::PendingReleaseCount(), 0);
  EXPECT_EQ(JRenderer::Current(), nullptr);
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);  // the snapshot's context is gone

  JRendererScope scope(&view);
  view.Clear();
  list.Render(JPoint3d(), b, 0, 0x1C00, 0);
  EXPECT_EQ(view.CalledLists(), (std::vector<int>{before[2], before[1], before[0]}));
}

}  // namespace
