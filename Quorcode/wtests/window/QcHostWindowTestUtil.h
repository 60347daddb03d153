#pragma once
// A host window with the three plug-ins loaded, and the ways a person reaches it and the
// script windows over it: typing into its command line, pointer moves and clicks in its
// drawing view, clicks and keys through the script windows' own top-level windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CFrameParamWnd.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingScripts.h"
#include "cadhost/ui/CadHostWindow.h"
#include "platform/Profile.h"

namespace qcwin {

inline const AcGePoint3d kSite(512345.25, 4012345.5, 0);

inline std::string Module(const char* name) {
  return (quortest::StageDir() / "bin" / name).string();
}

// Steps done one after another from a timer, each once its condition holds: a command
// that waits for input waits inside the event loop, so the test may not wait itself
// while it gives that input. True once every step ran (a step astray fails the test
// at the bound instead of hanging it).
struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};
inline bool RunSteps(cadhost::CadHostWindow& owner, cadhost::Host& host, std::vector<Step> steps) {
  // The timers' context: it goes with this call, and its timers with it.
  QObject timers(&owner);
  std::size_t next = 0;
  int running = 0;
  bool stop = false, timedOut = false;
  // A timer does not fire again while its own slot runs: each tick sets the next first.
  std::function<void()> tick = [&] {
    if (stop) return;
    QTimer::singleShot(20, &timers, tick);
    if (next >= steps.size() || !steps[next].ready()) return;
    Step& s = steps[next++];
    ++running;
    s.act();
    --running;
  };
  QTimer::singleShot(20, &timers, tick);
  QTimer::singleShot(quortest::kStateWaitMs, &timers, [&] {
    stop = timedOut = true;
    host.Input().Type("\x1b\x1b\x1b");
    owner.RunPending();
  });
  quortest::WaitFor([&] { return next == steps.size() && running == 0 && host.ActiveCommands().empty(); });
  stop = true;
  QTest::qWait(30);
  if (timedOut) ADD_FAILURE() << "a command was still waiting at the bound\n" << host.Output();
  if (next != steps.size())
    ADD_FAILURE() << "stopped before step " << next << " (commands " << host.ActiveCommands().size()
                  << ", input " << (host.Input().Empty() ? "empty" : "queued") << ")\n"
                  << host.Output();
  return !timedOut && next == steps.size() && host.ActiveCommands().empty();
}

inline bool WaitFor(const std::function<bool()>& done) {
  quortest::WaitFor([&] { return done(); });
  return done();
}

// A left click on a widget, delivered to its top-level window.
inline void Click(QWidget* w, QPoint at = QPoint(-1, -1)) {
  QWidget* top = w->window();
  if (at == QPoint(-1, -1)) at = w->rect().center();
  quortest::ActivateForInput(top->window());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
}

// Keys to whatever has the focus in the widget's top-level window.
inline void Keys(QWidget* w, const std::string& text) {
  QWindow* top = w->window()->windowHandle();
  quortest::ActivateForInput(top);
  for (char c : text) QTest::keyClick(top, c);
}
inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  quortest::ActivateForInput(w->window());
  QTest::keyClick(w->window()->windowHandle(), key, mods);
}

// Types text into the value cell (row, 1) of a variable grid and ends it with Enter.
inline void TypeValue(CGridCtrl* grid, int row, const std::string& text) {
  QRect cell;
  ASSERT_TRUE(grid->GetCellRect(row, 1, &cell));
  Click(grid->viewport(), cell.center());
  Keys(grid, text);
  Key(grid, Qt::Key_Return);
  quortest::SettleRounds();
}

// Clicks an action button of the run frame's parameter dialog.
inline void ClickAction(CFrameParamWnd* f, int button) {
  CBtnTabCtrl* row = f->GetDialog()->TabRow(0);
  Click(row, row->tabRect(button).center());
}

// The host window over a new drawing with the three plug-ins loaded; the run frame's
// settings and the confirmed drawing scripts are put back afterwards.
class HostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    confirmedExisted = std::filesystem::exists(cadhost::ConfirmedScriptsFile());
    ClearFrameSettings();
    host = std::make_unique<cadhost::Host>();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    win = std::make_unique<cadhost::CadHostWindow>(*host);
    win->resize(720, 560);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), quortest::kStateWaitMs));
    for (const char* m : {"QuorCADStd.arx", "Quorcode.arx", "QuorcodeUi.arx"})
      ASSERT_TRUE(acrxDynamicLinker->loadModule(Module(m).c_str(), false)) << m;
    loaded = true;
    win->View()->Display().SetView(kSite.x, kSite.y, 10.0);
  }
  void TearDown() override {
    if (loaded)
      for (const char* m : {"QuorcodeUi.arx", "Quorcode.arx", "QuorCADStd.arx"})
        acrxDynamicLinker->unloadModule(Module(m).c_str());
    quortest::SettleRounds();
    win.reset();
    host->declinedDrawingScripts.clear();
    host.reset();
    if (!confirmedExisted) std::filesystem::remove(cadhost::ConfirmedScriptsFile());
    ClearFrameSettings();
  }
  static void ClearFrameSettings() {
    const std::string sett = FrameGlobeInfo()->GetSettFile();
    plat::RemoveProfileEntries(sett, CFrameParam::kSection, nullptr);
  }

  bool Idle() { return host->ActiveCommands().empty() && host->Input().Empty(); }
  bool Waiting() { return !host->ActiveCommands().empty() && host->Input().Empty(); }

  // Types a line into the host's command line.
  void TypeLine(const std::string& text) {
    quortest::ActivateForInput(win->window());
    for (char c : text) QTest::keyClick(win->windowHandle(), c);
    quortest::ActivateForInput(win->window());
    QTest::keyClick(win->windowHandle(), Qt::Key_Return);
  }
  void FocusCommandLine() {
    QLineEdit* line = win->CommandLine();
    quortest::ActivateForInput(win->window());
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      line->mapTo(win.get(), line->rect().center()));
  }
  // The pixel of the host window at a world point of the drawing view.
  QPoint PixelOf(const AcGePoint3d& p) {
    double dx = 0, dy = 0;
    win->View()->Display().ToDevice(p.x, p.y, dx, dy);
    return win->View()->mapTo(
        win.get(), QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
  }
  void MoveTo(const AcGePoint3d& p) { QTest::mouseMove(win->windowHandle(), PixelOf(p)); }
  void ClickAt(const AcGePoint3d& p) {
    quortest::ActivateForInput(win->window());
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, PixelOf(p));
  }
  bool Run(std::vector<Step> steps) { return RunSteps(*win, *host, std::move(steps)); }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::unique_ptr<cadhost::Host> host;
  std::unique_ptr<cadhost::CadHostWindow> win;
  AcDbDatabase* db = nullptr;
  bool loaded = false;
  bool confirmedExisted = false;
};

}  // namespace qcwin
