#pragma once
// The host's window driven through its top-level window: a fixture that opens it over a
// new drawing, maps world points to window points and plays a person's steps from the
// event loop while a command runs. Sources name it inside their own namespace.
#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace cadstdwtest {

// A line in model space of the working drawing.
inline AcDbObjectId AppendLine(const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* line = new AcDbLine(a, b);
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, line);
  ms->close();
  line->close();
  return id;
}

class HostWindowFixture : public ::testing::Test {
 protected:
  // A new drawing of the host, made current; the fixture's drawing comes before the window.
  void NewDrawing() {
    quortest::GLApp();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  }
  void OpenWindow() {
    win = std::make_unique<cadhost::CadHostWindow>(host);
    win->resize(700, 560);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), quortest::kStateWaitMs));
    win->RunPending();  // the view fits the drawing
  }
  void TearDown() override { win.reset(); }

  // The window point over the world point, and how far one pixel reaches in the world.
  QPoint At(const AcGePoint3d& w) const {
    double dx = 0, dy = 0;
    win->View()->Display().ToDevice(w.x, w.y, dx, dy);
    return win->View()->mapTo(
        win.get(), QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
  }
  double Pixel() const { return 1.0 / win->View()->Display().Scale(); }

  // Starts the command and plays the steps one by one from the event loop, as a
  // person's hand comes from outside it, until the command has ended.
  void Run(const char* command, std::vector<std::function<void()>> steps) {
    host.SendString(std::string(command) + "\n");
    QTimer::singleShot(0, win.get(), [this] { win->RunPending(); });
    std::size_t done = 0;
    std::function<void()> next = [&] {
      if (done >= steps.size()) return;
      steps[done++]();
      QTimer::singleShot(5, win.get(), next);
    };
    QTimer::singleShot(20, win.get(), next);
    quortest::WaitFor([&] { return done == steps.size() && host.ActiveCommands().empty(); });
    ASSERT_EQ(done, steps.size());
    ASSERT_TRUE(host.ActiveCommands().empty()) << host.Output();
  }
  std::function<void()> MoveTo(const AcGePoint3d& w) {
    return [this, w] { QTest::mouseMove(win->windowHandle(), At(w)); };
  }
  // Press and release of the left button where the pointer is over w.
  std::function<void()> PressAt(const AcGePoint3d& w) {
    return [this, w] {
      quortest::ActivateForInput(win->window());
      QTest::mousePress(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, At(w));
      QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, At(w));
    };
  }

  cadhost::Host host;
  std::unique_ptr<cadhost::CadHostWindow> win;
};

}  // namespace cadstdwtest
