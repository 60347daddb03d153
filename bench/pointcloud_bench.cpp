// Loading a point cloud into a run: a script hands 10^6 points as one point list text to
// PointCloud (the cloud and its index are built point by point), then searches it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/NumText.h"

namespace {

JScript MakeScript(const std::string& code) {
  JScript script;
  JAction act;
  act.m_sName = "bench";
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = {code};
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  return script;
}

void BM_PointCloudLoad(benchmark::State& state) {
  std::vector<std::string> names;
  CRunJImage::InitTerrainDrawFunctions(names);
  const int n = static_cast<int>(state.range(0));
  // The points are made once, outside the timing, into a global of the Lua state; each
  // timed run loads them into a fresh cloud and asks one near search.
  JScript script = MakeScript(
      "math.randomseed(11) local t = {} for i = 1, " + std::to_string(n) +
      " do t[i] = string.format('%.3f,%.3f,%.3f', math.random() * 1000, math.random() * 1000, "
      "math.random() * 50) end local text = table.concat(t, ':') "
      "local c = os.clock() JCallFunction('PointCloud', 'c=|=' .. text .. '=|=1', '') "
      "local count = JGetResult(0) JCallFunction('PointCloudFind', 'c=|=500,500,25=|==|=-1=|=20', "
      "'') "
      "print((os.clock() - c) .. ' ' .. count)");
  double loadSeconds = 0;
  std::string count;
  for (auto _ : state) {
    CRunJScriptOut out(script);
    if (!CLuaScript::ExecuteScript(script, out)) {
      state.SkipWithError(out.m_sError.c_str());
      break;
    }
    const std::string printed = out.m_sPrinted;
    const auto tab = printed.find_first_of(" \t");
    loadSeconds = plat::CAtof(printed.c_str());
    count = tab == std::string::npos ? std::string() : printed.substr(tab + 1);
    if (count.empty()) state.SkipWithError(("unexpected output: " + printed).c_str());
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    FrameGlobeInfo()->m_bBuildScript = 0;
  }
  state.counters["load_and_find_s"] = loadSeconds;
  state.counters["points"] = plat::CAtof(count.c_str());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PointCloudLoad)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
