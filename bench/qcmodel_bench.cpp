// A script that triangulates n scattered points into a textured surface solid, and one
// that meshes a grid, both through the Lua host and the function registry.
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
#include "QuorView/JSolid.h"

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

void RunScript(benchmark::State& state, JScript& script, int items) {
  CRunJImage::InitModelFunctions();
  long faces = 0;
  for (auto _ : state) {
    CRunJScriptOut out(script);
    if (!CLuaScript::ExecuteScript(script, out)) {
      state.SkipWithError(out.m_sError.c_str());
      break;
    }
    // The last entity is the solid the script built.
    auto* solid = dynamic_cast<JSolid*>(out.m_db.OpenId(out.m_db.m_ImageArray.GetSize() - 1));
    faces = solid ? solid->m_Faces.GetSize() : 0;
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    FrameGlobeInfo()->m_bBuildScript = 0;
  }
  state.counters["faces"] = static_cast<double>(faces);
  state.SetItemsProcessed(state.iterations() * items);
}

// Points are made by the script, as a point list text, then triangulated.
void BM_TriangleScript(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JScript script = MakeScript(
      "math.randomseed(7) local t = {} for i = 1, " + std::to_string(n) +
      " do t[i] = string.format('%.3f,%.3f,%.3f', math.random() * 1000, math.random() * 1000, "
      "math.random() * 50) end JCallFunction('Triangle', table.concat(t, ':'), 's')");
  RunScript(state, script, n);
}
BENCHMARK(BM_TriangleScript)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A square grid of points meshed into 8 triangles per cell; the grid comes from a solid
// whose faces are its rows.
void BM_AddMeshScript(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JScript script =
      MakeScript("local rows = {} for i = 0, " + std::to_string(n - 1) +
                 " do local r = {} for j = 0, " + std::to_string(n - 1) +
                 " do r[#r + 1] = j .. ',' .. i .. ',' .. ((i * j) % 7) end rows[#rows + 1] = "
                 "table.concat(r, ':') end "
                 "JCallFunction('setFace', '-1=|=' .. table.concat(rows, ';') .. '=|=0', 's') "
                 "JCallFunction('AddMesh', '-1=|=0', 's')");
  RunScript(state, script, (n - 1) * (n - 1));
}
BENCHMARK(BM_AddMeshScript)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The same grid through the registry alone, without the Lua host building the text.
void BM_AddMeshDirect(benchmark::State& state) {
  CRunJImage::InitModelFunctions();
  const int n = static_cast<int>(state.range(0));
  std::string rows;
  for (int i = 0; i < n; ++i) {
    if (i) rows += ";";
    for (int j = 0; j < n; ++j)
      rows += (j ? ":" : "") + std::to_string(j) + "," + std::to_string(i) + ",0";
  }
  for (auto _ : state) {
    CRunJScriptOut out;
    RunningScript()->m_pOut = &out;
    STDGlobeInfo()->RunFunction("QC_setFace", std::vector<std::string>{"-1", rows, "0"});
    STDGlobeInfo()->RunFunction("QC_AddMesh", std::vector<std::string>{"-1", "0"});
    RunningScript()->m_pOut = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * (n - 1) * (n - 1));
}
BENCHMARK(BM_AddMeshDirect)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
