// A selection asked with the host's prompt, made in the window as a person makes it at
// the origin and at survey coordinates: a window opened by two clicks in the view and a
// pick on a line, then Enter on the keyboard (which the window hands to its command line
// wherever the keys went) ends it with what was selected.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

#include "HostWindowSteps.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

struct Selected {
  int status = 12345;
  int32_t count = -1;
};
Selected g_selected;

void PromptedSelection() {
  ads_name ss;
  g_selected.status = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (g_selected.status == RTNORM) {
    acedSSLength(ss, &g_selected.count);
    acedSSFree(ss);
  }
}

void SelectionLine(const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* line = new AcDbLine(a, b);
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(line);
  ms->close();
  line->close();
}

class PromptedSelectionWindow : public ::testing::TestWithParam<AcGePoint3d> {};

TEST_P(PromptedSelectionWindow, AWindowAndAPickThenEnterEndTheSelection) {
  const AcGePoint3d base = GetParam();
  auto at = [&](double dx, double dy) { return base + AcGeVector3d(dx, dy, 0); };
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  ASSERT_EQ(acedRegCmds->addCommand("HOSTWINTEST", "SELTEST", "SELTEST", ACRX_CMD_MODAL, PromptedSelection),
            Acad::eOk);
  // Two short lines inside the window to be dragged, a third outside it to be picked.
  SelectionLine(at(-4, -2), at(-2, -1));
  SelectionLine(at(1, 1), at(3, 2));
  SelectionLine(at(10, -8), at(14, -8));
  g_selected = Selected();
  cadhost::CadHostWindow win(host);
  win.resize(700, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
  win.View()->Display().SetView(base.x, base.y, 10.0);
  win.View()->Invalidate();
  auto click = [&](const AcGePoint3d& p) -> hostwin::Step {
    return [&win, p] {
      QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, hostwin::WindowPixel(win, p.x, p.y));
      return true;
    };
  };
  auto printed = [&](const std::string& text, std::size_t times) -> hostwin::Step {
    return [&host, text, times] {
      std::size_t n = 0;
      for (std::size_t i = host.Output().find(text); i != std::string::npos; i = host.Output().find(text, i + 1)) ++n;
      return n >= times;
    };
  };
  const hostwin::StepRun run = hostwin::RunSteps(
      win, host,
      {hostwin::Send(win, host, "SELTEST\n"), hostwin::WaitUntil([&] { return !host.ActiveCommands().empty(); }),
       // Nothing under the first click: it is a window's first corner.
       click(at(-6, -4)), click(at(5, 4)), printed("2 found", 1), click(at(12, -8)), printed("1 found", 1),
       // Enter on the keyboard, wherever the window has put the keys.
       [&] {
         QTest::keyClick(win.windowHandle(), Qt::Key_Return);
         return true;
       },
       hostwin::WaitUntil([&] { return host.ActiveCommands().empty(); })});
  EXPECT_FALSE(run.timedOut) << "Enter did not end the selection\n" << host.Output();
  EXPECT_EQ(g_selected.status, RTNORM) << host.Output();
  EXPECT_EQ(g_selected.count, 3);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, PromptedSelectionWindow,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.5, 0)));

}  // namespace
