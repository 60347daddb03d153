// The rectangle jig and the drag in the host's window, driven with the mouse through
// the top-level window: the corners and the moved entity are where the button went down.
#include <gtest/gtest.h>

#include "../HostWindowFixture.h"
#include "QuorCADStd/CAcDragOpr.h"
#include "cadhost/AcEdCommandStack.h"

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

using cadstdwtest::AppendLine;

AcGePoint3d StartOf(AcDbObjectId id) {
  AcDbLine* l = nullptr;
  EXPECT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  const AcGePoint3d p = l ? l->startPoint() : AcGePoint3d();
  if (l) l->close();
  return p;
}

class CAcDragOprWindow : public cadstdwtest::HostWindowFixture {
 protected:
  void SetUp() override {
    NewDrawing();
    g_line = AppendLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500100, 4000100, 0));
    ASSERT_EQ(
        acedRegCmds->addCommand("QRDRAGTEST", "QRRECT", "QRRECT", ACRX_CMD_MODAL, AskRectangle),
        Acad::eOk);
    ASSERT_EQ(acedRegCmds->addCommand("QRDRAGTEST", "QRDRAG", "QRDRAG", ACRX_CMD_MODAL, DragLine),
              Acad::eOk);
    OpenWindow();
  }
  void TearDown() override {
    win.reset();
    acedRegCmds->removeGroup("QRDRAGTEST");
  }
  std::function<void()> ClickAt(const AcGePoint3d& w) { return PressAt(w); }
  static void ExpectWithin(const AcGePoint3d& got, double x, double y, double tol,
                           const char* what) {
    EXPECT_NEAR(got.x, x, tol) << what;
    EXPECT_NEAR(got.y, y, tol) << what;
  }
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
