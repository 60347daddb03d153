// Script editor frame: opening a script of 10^4 code lines (one action, and the same
// lines over ten actions) into an open frame and drawing it, and a new frame opening it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <string>

#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "bench_scriptframe";
  static char* argv[] = {arg0, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Settings and crash copies of the run stay in its own folder.
  static const std::string config = plat::ProcessTempDir() + "/config";
  setenv("QUORVID_CONFIG_DIR", config.c_str(), 1);
  static QApplication app(argc, argv);
  static plat::HeadlessUiHost quiet;
  quiet.echo = false;
  plat::SetUiHost(&quiet);
  STDGlobeInfo()->m_bNoWindow = 0;
  return app;
}

// 10^4 lines of typical Lua, spread over the given number of actions.
std::string ScriptFile(int actions) {
  const std::string path = plat::ProcessTempDir() + "/bench" + std::to_string(actions) + ".qcf";
  JScript s;
  const int per = 10000 / actions;
  for (int a = 0; a < actions; ++a) {
    JAction act;
    act.m_sName = "动作" + std::to_string(a);
    for (int i = 0; i < per; ++i)
      act.m_asCode.push_back("local w" + std::to_string(i) + " = math.max(width * " +
                             std::to_string(i) + ", 0.5) -- 宽度 " + std::to_string(i));
    s.m_actions.Add(act);
  }
  s.m_nCurAction = 0;
  s.SaveFile(path, 0);
  return path;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void BM_OpenIntoFrame(benchmark::State& state) {
  App();
  const std::string file = ScriptFile(static_cast<int>(state.range(0)));
  const std::string other = ScriptFile(static_cast<int>(state.range(0)) == 1 ? 10 : 1);
  CFrameScript* frame = nullptr;
  CFrameScript::CreateFrame(frame, nullptr, 0);
  if (!frame) {
    state.SkipWithError("no frame");
    return;
  }
  frame->resize(1100, 760);
  bool flip = false;
  for (auto _ : state) {
    // Alternate files: opening the open file again does nothing.
    frame->SetFilePath(flip ? other : file);
    frame->grab();
    flip = !flip;
  }
  frame->close();
  Settle();
}
BENCHMARK(BM_OpenIntoFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_NewFrameOpens(benchmark::State& state) {
  App();
  const std::string file = ScriptFile(1);
  for (auto _ : state) {
    CFrameScript* frame = nullptr;
    CFrameScript::CreateFrame(frame, nullptr, 0);
    if (!frame) {
      state.SkipWithError("no frame");
      return;
    }
    frame->SetFilePath(file);
    frame->grab();
    frame->close();
    Settle();
  }
}
BENCHMARK(BM_NewFrameOpens)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
