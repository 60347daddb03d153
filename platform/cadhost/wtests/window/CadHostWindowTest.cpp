// The host window as a person uses it: a command typed into the command line, its
// points typed while it waits, and the line it draws seen in the view.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

bool Dark(QRgb c) { return qGray(c) < 128; }

bool AnyDarkAround(const QImage& img, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && Dark(img.pixel(px, py))) return true;
    }
  return false;
}

TEST(CadHostWindowTest, ALineTypedIntoTheCommandLineShowsInTheView) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.resize(700, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));

  // Each answer is typed a moment after the one before (a timer, as a person's keys come
  // from outside the event loop), so the command really waits for it in between.
  const std::vector<std::string> lines = {"LINE", "500000,4000000", "500100,4000100", ""};
  std::size_t typed = 0;
  std::function<void()> typeNext = [&] {
    if (typed >= lines.size()) return;
    QTest::keyClicks(win.CommandLine(), QString::fromStdString(lines[typed]));
    QTest::keyClick(win.CommandLine(), Qt::Key_Return);
    ++typed;
    QTimer::singleShot(5, &win, typeNext);
  };
  QTimer::singleShot(5, &win, typeNext);
  for (int i = 0; i < 2000 && !(typed == lines.size() && host.ActiveCommands().empty() && host.Input().Empty()); ++i)
    QTest::qWait(5);
  ASSERT_EQ(typed, lines.size());
  ASSERT_TRUE(host.ActiveCommands().empty());
  QTest::qWait(20);

  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead),
            Acad::eOk);
  EXPECT_EQ(ms->numEntities(), 1);
  ms->close();
  EXPECT_TRUE(win.History()->toPlainText().contains("Specify next point"));

  const QImage img = win.View()->grab().toImage();
  ASSERT_FALSE(img.isNull());
  const int w = img.width(), h = img.height();
  // The view fitted the drawing: the diagonal runs through the middle, bottom left to
  // top right; away from it the view is white.
  EXPECT_TRUE(AnyDarkAround(img, w / 2, h / 2, 2));
  double dx = 0, dy = 0;
  win.View()->Display().ToDevice(500025, 4000025, dx, dy);
  EXPECT_TRUE(AnyDarkAround(img, static_cast<int>(dx), static_cast<int>(dy), 2));
  EXPECT_FALSE(AnyDarkAround(img, w / 4, h / 4, 3));
  EXPECT_FALSE(AnyDarkAround(img, 3 * w / 4, 3 * h / 4, 3));
}

}  // namespace
