// A pick made with the mouse in the host's window, through its top-level window: the
// entity under the click and the point of the click.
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

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorGLTestApp.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace entselect_wtest {

int g_status = 99;
AcDbObjectId g_picked;
AcGePoint3d g_point;

void PickOne() { g_status = CAcEntOpr::GetSelId("\nPick an entity: ", g_picked, &g_point); }

AcDbObjectId Line(const AcGePoint3d& a, const AcGePoint3d& b) {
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

class CAcEntOprSelectWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    // Two short lines and a long one across the drawing, at site coordinates.
    a = Line(AcGePoint3d(500010, 4000010, 0), AcGePoint3d(500030, 4000010, 0));
    b = Line(AcGePoint3d(500010, 4000030, 0), AcGePoint3d(500030, 4000040, 0));
    across = Line(AcGePoint3d(500000, 4000090, 0), AcGePoint3d(500100, 4000100, 0));
    ASSERT_EQ(acedRegCmds->addCommand("QRSELTEST", "QRPICK", "QRPICK", ACRX_CMD_MODAL, PickOne),
              Acad::eOk);
    win = std::make_unique<cadhost::CadHostWindow>(host);
    win->resize(700, 560);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    win->RunPending();  // the view fits the drawing
  }
  void TearDown() override {
    win.reset();
    acedRegCmds->removeGroup("QRSELTEST");
  }

  QPoint At(const AcGePoint3d& w) const {
    double dx = 0, dy = 0;
    win->View()->Display().ToDevice(w.x, w.y, dx, dy);
    return win->View()->mapTo(
        win.get(), QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
  }
  double Pixel() const { return 1.0 / win->View()->Display().Scale(); }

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
    for (int i = 0; i < 2000 && !(done == steps.size() && host.ActiveCommands().empty()); ++i)
      QTest::qWait(5);
    ASSERT_EQ(done, steps.size());
    ASSERT_TRUE(host.ActiveCommands().empty()) << host.Output();
  }
  std::function<void()> ClickAt(const AcGePoint3d& w) {
    return [this, w] {
      QTest::mouseMove(win->windowHandle(), At(w));
      QTest::mousePress(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, At(w));
      QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, At(w));
    };
  }

  cadhost::Host host;
  std::unique_ptr<cadhost::CadHostWindow> win;
  AcDbObjectId a, b, across;
};

TEST_F(CAcEntOprSelectWindow, AClickPicksTheLineUnderIt) {
  const AcGePoint3d on(500070, 4000097, 0);  // on the long line
  g_status = 99;
  Run("QRPICK", {ClickAt(on)});
  ASSERT_EQ(g_status, 1) << host.Output();
  EXPECT_EQ(g_picked, across);
  EXPECT_NEAR(g_point.x, on.x, 2 * Pixel());
  EXPECT_NEAR(g_point.y, on.y, 2 * Pixel());
}

}  // namespace entselect_wtest
