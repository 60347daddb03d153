// The rectangle jig and the drag in the host's window, driven with the mouse through
// the top-level window: the corners and the moved entity are where the button went down.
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

#include "QuorCADStd/CAcDragOpr.h"
#include "QuorGLTestApp.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

AcGePoint3d g_low, g_high, g_base;
int g_rectStatus = 99, g_dragStatus = 99, g_flag = -1;
AcDbObjectId g_line;

void AskRectangle() { g_rectStatus = CAcDragOpr::SelectRect(g_low, g_high, "", &g_flag, ""); }
void DragLine() {
  AcArray<AcDbObjectId> ids;
  ids.append(g_line);
  g_dragStatus = CAcDragOpr::Draggen("\nPlace: ", ids, g_base);
}

AcDbObjectId AddLine(const AcGePoint3d& a, const AcGePoint3d& b) {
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

AcGePoint3d StartOf(AcDbObjectId id) {
  AcDbLine* l = nullptr;
  EXPECT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  const AcGePoint3d p = l ? l->startPoint() : AcGePoint3d();
  if (l) l->close();
  return p;
}

class CAcDragOprWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    g_line = AddLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500100, 4000100, 0));
    ASSERT_EQ(
        acedRegCmds->addCommand("QRDRAGTEST", "QRRECT", "QRRECT", ACRX_CMD_MODAL, AskRectangle),
        Acad::eOk);
    ASSERT_EQ(acedRegCmds->addCommand("QRDRAGTEST", "QRDRAG", "QRDRAG", ACRX_CMD_MODAL, DragLine),
              Acad::eOk);
    win = std::make_unique<cadhost::CadHostWindow>(host);
    win->resize(700, 560);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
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
    for (int i = 0; i < 2000 && !(done == steps.size() && host.ActiveCommands().empty()); ++i)
      QTest::qWait(5);
    ASSERT_EQ(done, steps.size());
    ASSERT_TRUE(host.ActiveCommands().empty()) << host.Output();
  }
  std::function<void()> MoveTo(const AcGePoint3d& w) {
    return [this, w] { QTest::mouseMove(win->windowHandle(), At(w)); };
  }
  std::function<void()> ClickAt(const AcGePoint3d& w) {
    return [this, w] {
      QTest::mousePress(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, At(w));
      QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, At(w));
    };
  }
  static void ExpectWithin(const AcGePoint3d& got, double x, double y, double tol,
                           const char* what) {
    EXPECT_NEAR(got.x, x, tol) << what;
    EXPECT_NEAR(got.y, y, tol) << what;
  }

  cadhost::Host host;
  std::unique_ptr<cadhost::CadHostWindow> win;
};

TEST_F(CAcDragOprWindow, ARectangleDrawnRightToLeftWithTheMouse) {
  const AcGePoint3d first(500080, 4000030, 0), second(500020, 4000070, 0);
  g_rectStatus = 99;
  Run("QRRECT", {MoveTo(first + AcGeVector3d(5, 5, 0)), MoveTo(first), ClickAt(first),
                 MoveTo(second + AcGeVector3d(10, 0, 0)), MoveTo(second), ClickAt(second)});
  ASSERT_EQ(g_rectStatus, 0);
  EXPECT_EQ(g_flag, 1);
  const double tol = Pixel();
  ExpectWithin(g_low, second.x, first.y, tol, "low");
  ExpectWithin(g_high, first.x, second.y, tol, "high");
}

TEST_F(CAcDragOprWindow, ALineDraggedWithTheMouseLandsWhereTheButtonWentDown) {
  const AcGePoint3d to(500060, 4000020, 0);
  g_base = AcGePoint3d(500000, 4000000, 0);
  g_dragStatus = 99;
  Run("QRDRAG", {MoveTo(AcGePoint3d(500010, 4000010, 0)), MoveTo(AcGePoint3d(500040, 4000015, 0)),
                 MoveTo(to), ClickAt(to)});
  ASSERT_EQ(g_dragStatus, RTNORM);
  const double tol = Pixel();
  ExpectWithin(g_base, to.x, to.y, tol, "base point");
  ExpectWithin(StartOf(g_line), to.x, to.y, tol, "line start");
}

}  // namespace
