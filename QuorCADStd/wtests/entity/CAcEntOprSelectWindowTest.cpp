// A pick made with the mouse in the host's window, through its top-level window: the
// entity under the click and the point of the click.
#include <gtest/gtest.h>

#include "../HostWindowFixture.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcEdCommandStack.h"

namespace entselect_wtest {

int g_status = 99;
AcDbObjectId g_picked;
AcGePoint3d g_point;

void PickOne() { g_status = CAcEntOpr::GetSelId("\nPick an entity: ", g_picked, &g_point); }

AcDbObjectId Line(const AcGePoint3d& a, const AcGePoint3d& b) { return cadstdwtest::AppendLine(a, b); }

class CAcEntOprSelectWindow : public cadstdwtest::HostWindowFixture {
 protected:
  void SetUp() override {
    NewDrawing();
    // Two short lines and a long one across the drawing, at site coordinates.
    a = Line(AcGePoint3d(500010, 4000010, 0), AcGePoint3d(500030, 4000010, 0));
    b = Line(AcGePoint3d(500010, 4000030, 0), AcGePoint3d(500030, 4000040, 0));
    across = Line(AcGePoint3d(500000, 4000090, 0), AcGePoint3d(500100, 4000100, 0));
    ASSERT_EQ(acedRegCmds->addCommand("QRSELTEST", "QRPICK", "QRPICK", ACRX_CMD_MODAL, PickOne),
              Acad::eOk);
    OpenWindow();
  }
  void TearDown() override {
    win.reset();
    acedRegCmds->removeGroup("QRSELTEST");
  }

  std::function<void()> ClickAt(const AcGePoint3d& w) {
    return [this, w] {
      MoveTo(w)();
      PressAt(w)();
    };
  }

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
