// A script run that calls a cheap registered script function 10^6 times, against the
// bare registry call the bridge makes for each of them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

constexpr int kCalls = 1000000;

void BM_ScriptCallsColorIndex(benchmark::State& state) {
  JScript script;
  JAction act;
  act.m_sName = "bench";
  act.m_asCode = {"local s = ''",
                  "for i = 1, " + std::to_string(kCalls) +
                      " do s = JCallFunction('ColorIndex', '1', 's') end",
                  "print(s)"};
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  for (auto _ : state) {
    CRunJScriptOut out(script);
    if (!CLuaScript::ExecuteScript(script, out) || out.m_sError != "255,0,0")
      state.SkipWithError(out.m_sError.c_str());
    RunningScript()->Reset();
    FrameGlobeInfo()->m_bBuildScript = 0;
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScriptCallsColorIndex)->Unit(benchmark::kMillisecond);

void BM_RegistryCallsColorIndex(benchmark::State& state) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::vector<std::string> params{"1"};
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) globe->RunFunction("QC_ColorIndex", params, nullptr, 1);
    benchmark::DoNotOptimize(globe->GetResultRef(0));
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_RegistryCallsColorIndex)->Unit(benchmark::kMillisecond);

// What a run without a window pays to pump between script steps: there is no Qt
// application, so nothing is pumped and nothing is loaded to find that out.
void BM_PumpWithoutApplication(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CRunningScript::PumpWaitingMessages());
}
BENCHMARK(BM_PumpWithoutApplication);

}  // namespace
