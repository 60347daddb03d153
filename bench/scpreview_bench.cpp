// A script window's button whose action draws 10^4 lines at survey coordinates into the
// window's 3-D preview: the press as a person makes it (the run, the hand-over to the
// preview, the fit and one repaint), beside the same run with no window at all and the
// preview's part alone (hand-over, fit, repaint), so the window's share shows. No peer
// program draws script results; the run alone is the measure of comparison.
// Needs a display (xvfb-run -a); without an OpenGL context the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLContext>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorView/ui/CGLView.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

void EnsureApp() {
  static QApplication* app = [] {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    static int argc = 1;
    static char name[] = "scpreview_bench";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One action: n short lines on a grid of 10 m cells, 100 to a row, at survey coordinates.
JScript LinesScript(int n) {
  JScript s;
  s.m_actions.RemoveAll();
  JAction act;
  act.m_sName = "draw";
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = {
      "local x0, y0 = 500000, 4000000",
      "for i = 0, " + std::to_string(n - 1) + " do",
      "  local x, y = x0 + (i % 100) * 10, y0 + (i // 100) * 10",
      "  outputimage(string.format('LINE=|=%.3f,%.3f,0=|=%.3f,%.3f,0=|=0=|=%d', x, y, x + 7, y + "
      "4, "
      "1 + i % 7))",
      "end",
  };
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  return s;
}

struct Window {
  std::unique_ptr<CDlgScriptWindow> wnd;
  CScWndButton* buttons = nullptr;
  CViewImage* view = nullptr;
};

Window Open(int n) {
  EnsureApp();
  JScript script = LinesScript(n);
  CRunJScriptOut out(script);
  out.m_saDialog = {"window=||=0,0,820,660,0,0,1", "view=||=0,0,800,600,0,0,3=||=3D,Model",
                    "button=||=0,610,800,30=||=Redraw,act::0>>1"};
  Window w;
  w.wnd = std::make_unique<CDlgScriptWindow>();
  CDlgScriptWindow::InitDlg(w.wnd.get(), script, out, nullptr, 0, 1);
  w.wnd->m_sWndName.clear();
  Settle();
  for (CDlgScriptWnd* p : w.wnd->m_arWnd) {
    if (auto* b = dynamic_cast<CScWndButton*>(p)) w.buttons = b;
    if (auto* v = dynamic_cast<CScWndPreview*>(p))
      w.view = dynamic_cast<CViewImage*>(v->GetView(0));
  }
  return w;
}

bool HasContext(CViewImage* view) {
  return view && view->m_3DCtrl.context() && view->m_3DCtrl.context()->isValid();
}

void BM_ButtonRedrawsPreview(benchmark::State& state) {
  Window w = Open(static_cast<int>(state.range(0)));
  if (!w.buttons || !HasContext(w.view)) {
    state.SkipWithError("no OpenGL context (run under xvfb-run -a)");
    return;
  }
  for (auto _ : state) {
    w.buttons->OnButtonRunScript(0);
    w.view->m_3DCtrl.repaint();
  }
  state.counters["entities"] = w.view->m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetSize();
}
BENCHMARK(BM_ButtonRedrawsPreview)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RunWithoutWindow(benchmark::State& state) {
  EnsureApp();
  JScript script = LinesScript(static_cast<int>(state.range(0)));
  int entities = 0;
  for (auto _ : state) {
    CRunJScriptOut out(script);
    out.m_nOutMode = 2;
    CLuaScript::ExecuteScript(script, out, nullptr, nullptr, nullptr);
    entities = out.m_db.m_ImageArray.GetSize();
    RunningScript()->SetRunWnd(std::string());
  }
  state.counters["entities"] = entities;
}
BENCHMARK(BM_RunWithoutWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PreviewTakesDrawing(benchmark::State& state) {
  Window w = Open(static_cast<int>(state.range(0)));
  if (!HasContext(w.view)) {
    state.SkipWithError("no OpenGL context (run under xvfb-run -a)");
    return;
  }
  JScript script = LinesScript(static_cast<int>(state.range(0)));
  CRunJScriptOut out(script);
  out.m_nOutMode = 2;
  CLuaScript::ExecuteScript(script, out, nullptr, nullptr, nullptr);
  RunningScript()->SetRunWnd(std::string());
  for (auto _ : state) {
    JDatabase copy = out.m_db;
    w.view->SetImages(copy, 1);
    w.view->m_3DCtrl.repaint();
  }
}
BENCHMARK(BM_PreviewTakesDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
