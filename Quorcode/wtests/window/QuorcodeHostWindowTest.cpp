// The plug-in in the host window as a person uses it: a script opened into a run frame
// is drawn with the placement jig by pointer moves and a click in the drawing, a double
// click on the drawing opens its frame again in edit mode, and a changed value redraws
// it in place. Everything goes through the top-level windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/ui/CQcScriptFrame.h"
#include "UiRecorder.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingScripts.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

std::string Module(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

const AcGePoint3d kSite(512345.25, 4012345.5, 0);

// Steps done one after another from a timer, each once its condition holds: a command
// that waits for input waits inside the event loop, so the test may not wait itself
// while it gives that input. True once every step ran (a step astray fails the test
// after 30 s instead of hanging it).
struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};
bool RunSteps(QWidget& owner, cadhost::Host& host, std::vector<Step> steps) {
  // A step may start a command that waits inside it: the timer fires again in that
  // wait and gives the next step.
  // (A timer does not fire again while its own slot runs: each tick sets the next one
  // first.)
  std::size_t next = 0;
  int running = 0;
  bool stop = false;
  std::function<void()> tick = [&] {
    if (stop) return;
    QTimer::singleShot(20, &owner, tick);
    if (next >= steps.size() || !steps[next].ready()) return;
    Step& s = steps[next++];
    ++running;
    s.act();
    --running;
  };
  QTimer::singleShot(20, &owner, tick);
  QTimer::singleShot(30000, &owner, [&] {
    stop = true;
    host.Input().Type("\x1b\x1b\x1b");
  });
  for (int i = 0;
       i < 3000 && !(next == steps.size() && running == 0 && host.ActiveCommands().empty()); ++i)
    QTest::qWait(10);
  stop = true;
  QTest::qWait(30);
  if (next != steps.size())
    ADD_FAILURE() << "stopped before step " << next << "\n" << host.Output();
  return next == steps.size() && host.ActiveCommands().empty();
}

// Types a line into the window's command line.
void TypeLine(cadhost::CadHostWindow& win, const std::string& text) {
  for (char c : text) QTest::keyClick(win.windowHandle(), c);
  QTest::keyClick(win.windowHandle(), Qt::Key_Return);
}

// The pixel of the window at a world point of the drawing view.
QPoint PixelOf(cadhost::CadHostWindow& win, const AcGePoint3d& p) {
  double dx = 0, dy = 0;
  win.View()->Display().ToDevice(p.x, p.y, dx, dy);
  return win.View()->mapTo(
      &win, QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
}

CQcScriptFrame* OpenFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<CQcScriptFrame*>(w); f && f->isVisible() && f->HasWindow()) return f;
  return nullptr;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) QTest::qWait(5);
  return done();
}

std::vector<AcDbObjectId> LiveScripts(AcDbDatabase* db) {
  std::vector<AcDbObjectId> out;
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    if (AcDbJScript3D::cast(e)) out.push_back(ids[i]);
    e->close();
  }
  return out;
}

// Each run of the test's script notes its L and whether it ran restricted.
std::vector<std::pair<std::string, bool>>& ProbedRuns() {
  static std::vector<std::pair<std::string, bool>> runs;
  return runs;
}
void RunProbe() {
  ProbedRuns().emplace_back(STDGlobeInfo()->GetParameter(0), CLuaRestricted::IsOn());
}

TEST(QuorcodeHostWindow, PlaceWithTheJigThenDoubleClickAndRedraw) {
  quortest::GLApp();
  ProbedRuns().clear();
  STDGlobeInfo()->AddFunction("QC_TestRunProbe", &RunProbe, 0);
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // The drawing's script is confirmed by the person once asked.
  plat::UiRecorder ui;
  ui.messageAnswers = {plat::IDYES, plat::IDYES, plat::IDYES};
  plat::ScopedUiHost scoped(&ui);
  const bool confirmedExisted = std::filesystem::exists(cadhost::ConfirmedScriptsFile());

  // A cross of half-width L around the point P, kept as the script entity. Each run is
  // noted and makes a folder named for L: a run from the file may, a re-edited drawn one
  // may not.
  const std::string dir = quortest::FreshDir("qcwindow");
  JScript s = quortest::MakeScript("/scripts/cross.qcf",
                                   {{"outputimage('LINE=|=' .. (P.x - L) .. ',' .. P.y .. ',0=|=' "
                                     ".. (P.x + L) .. ',' .. P.y .. ',0=|=0=|=3')",
                                     "outputimage('LINE=|=' .. P.x .. ',' .. (P.y - L) .. ',0=|=' "
                                     ".. P.x .. ',' .. (P.y + L) .. ',0=|=0=|=3')",
                                     "JCallFunction('TestRunProbe', L, '')",
                                     "JCallFunction('mkdir', '" + dir + "/made' .. L, '')"}});
  quortest::AddVariable(s, 0, "L", "1");
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  s.m_actions[0].m_bGrips = 1;
  ASSERT_TRUE(s.SaveFile(dir + "/cross.qcf", 0));
  {
    cadhost::CadHostWindow win(host);
    win.resize(720, 560);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    for (const char* m : {"QuorCADStd.arx", "Quorcode.arx", "QuorcodeUi.arx"})
      ASSERT_TRUE(acrxDynamicLinker->loadModule(Module(m).c_str(), false)) << m;
    win.View()->Display().SetView(kSite.x, kSite.y, 10.0);
    QLineEdit* line = win.CommandLine();
    QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      line->mapTo(&win, line->rect().center()));
    ASSERT_EQ(win.focusWidget(), line);
    auto idle = [&] { return host.ActiveCommands().empty() && host.Input().Empty(); };
    auto waiting = [&] { return !host.ActiveCommands().empty() && host.Input().Empty(); };
    CQcScriptFrame* frame = nullptr;
    const AcGePoint3d at = kSite + AcGeVector3d(6, -4, 0);
    ASSERT_TRUE(RunSteps(
        win, host,
        {
            {idle, [&] { TypeLine(win, "QC_OPEN"); }},
            {waiting, [&] { TypeLine(win, "\"" + dir + "/cross.qcf\""); }},
            // Draw: the jig follows the pointer, the click places P.
            {[&] {
               return idle() && (frame = OpenFrame()) != nullptr && frame->windowHandle() &&
                      frame->isVisible();
             },
             [&] {
               QPushButton* draw = frame->DrawButton();
               QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                 draw->mapTo(frame, draw->rect().center()));
             }},
            {waiting,
             [&] {
               QTest::mouseMove(win.windowHandle(), PixelOf(win, kSite + AcGeVector3d(2, 2, 0)));
             }},
            {waiting, [&] { QTest::mouseMove(win.windowHandle(), PixelOf(win, at)); }},
            {waiting,
             [&] {
               QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                 PixelOf(win, at));
             }},
        }));
    ASSERT_EQ(LiveScripts(db).size(), 1u);
    const AcDbObjectId first = LiveScripts(db)[0];
    {
      AcDbJScript3D* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, first, AcDb::kForRead), Acad::eOk);
      JPoint3d v;
      v.SetDataByString(e->GetScript().m_variables[1].m_sValue, ",");
      EXPECT_NEAR(v.x, at.x, 0.11) << "a pixel is a tenth";
      EXPECT_NEAR(v.y, at.y, 0.11);
      e->close();
    }

    // A double click on the drawing opens its run frame in edit mode, bound to it.
    frame->close();
    QTest::mouseDClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       PixelOf(win, at + AcGeVector3d(0.5, 0, 0)));
    CQcScriptFrame* again = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (again = OpenFrame()) != nullptr; }));
    EXPECT_EQ(again->m_bEditFlag, 1);
    ASSERT_EQ(again->m_aEditIds.length(), 1);
    EXPECT_EQ(again->m_aEditIds[0], first);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));

    // A changed value redraws the drawing in place and the frame goes.
    QLineEdit* len = again->Field("L");
    ASSERT_NE(len, nullptr);
    QTest::mouseDClick(again->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       len->mapTo(again, len->rect().center()));
    QTest::keyClick(again->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(again->windowHandle(), Qt::Key_3);
    EXPECT_EQ(len->text(), "3");
    QPushButton* redraw = again->DrawButton();
    ASSERT_TRUE(RunSteps(win, host, {{idle, [&] {
                                        QTest::mouseClick(
                                            again->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                            redraw->mapTo(again, redraw->rect().center()));
                                      }}}));
    ASSERT_TRUE(WaitFor([&] {
      const auto live = LiveScripts(db);
      return host.ActiveCommands().empty() && live.size() == 1 && live[0] != first;
    }));
    AcDbJScript3D* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, LiveScripts(db)[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->GetScript().GetValue("L"), "3");
    e->close();
    EXPECT_EQ(OpenFrame(), nullptr) << "the frame closes after an in-place redraw";
    // The frame's runs of the file were full ones and made their folder; every run of the
    // re-edited drawn script was restricted and made none.
    ASSERT_FALSE(ProbedRuns().empty());
    EXPECT_FALSE(ProbedRuns().front().second);
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/made" + ProbedRuns().front().first));
    int edited = 0;
    for (const auto& [l, restricted] : ProbedRuns()) {
      if (l != "3") continue;
      ++edited;
      EXPECT_TRUE(restricted);
    }
    EXPECT_GT(edited, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/made3"));

    for (const char* m : {"QuorcodeUi.arx", "Quorcode.arx", "QuorCADStd.arx"})
      acrxDynamicLinker->unloadModule(Module(m).c_str());
  }
  STDGlobeInfo()->DelFunction("QC_TestRunProbe");
  host.declinedDrawingScripts.clear();
  if (!confirmedExisted) std::filesystem::remove(cadhost::ConfirmedScriptsFile());
}

// An image-menu button that runs its script at once: the script runs, its output
// follows the pointer with the jig and a click places it.
TEST(QuorcodeHostWindow, AnImageMenuButtonRunsItsScriptAndTheJigPlacesIt) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  JScript s = quortest::MakeScript("/scripts/mark.qcf",
                                   {{"outputimage('LINE=|=' .. P.x .. ',' .. P.y .. ',0=|=' .. "
                                     "(P.x + 2) .. ',' .. P.y .. ',0=|=0=|=3')"}});
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  const std::string dir = quortest::FreshDir("qcmenuwin");
  ASSERT_TRUE(s.SaveFile(dir + "/mark.qcf", 0));
  {
    cadhost::CadHostWindow win(host);
    win.resize(720, 560);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    for (const char* m : {"QuorCADStd.arx", "Quorcode.arx", "QuorcodeUi.arx"})
      ASSERT_TRUE(acrxDynamicLinker->loadModule(Module(m).c_str(), false)) << m;
    win.View()->Display().SetView(kSite.x, kSite.y, 10.0);
    auto idle = [&] { return host.ActiveCommands().empty() && host.Input().Empty(); };
    auto waiting = [&] { return !host.ActiveCommands().empty() && host.Input().Empty(); };
    const AcGePoint3d at = kSite + AcGeVector3d(-5, 3, 0);
    ASSERT_TRUE(RunSteps(
        win, host,
        {
            // What the menu window does when its button is pressed.
            {idle,
             [&] {
               STDGlobeInfo()->RunFunction("QC_OpenRunScript", "mark|" + dir + "/mark.qcf||||1|0");
             }},
            {waiting,
             [&] {
               QTest::mouseMove(win.windowHandle(), PixelOf(win, at + AcGeVector3d(1, 1, 0)));
             }},
            {waiting, [&] { QTest::mouseMove(win.windowHandle(), PixelOf(win, at)); }},
            {waiting,
             [&] {
               QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                 PixelOf(win, at));
             }},
        }));
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    ASSERT_EQ(ids.length(), 1);
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(l->startPoint().x, at.x, 0.11) << "a pixel is a tenth";
    EXPECT_NEAR(l->startPoint().y, at.y, 0.11);
    EXPECT_NEAR(l->endPoint().x - l->startPoint().x, 2.0, 1e-9);
    l->close();
    for (const char* m : {"QuorcodeUi.arx", "Quorcode.arx", "QuorCADStd.arx"})
      acrxDynamicLinker->unloadModule(Module(m).c_str());
  }
}

}  // namespace
