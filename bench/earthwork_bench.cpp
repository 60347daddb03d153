// A script that triangulates 10^5 survey points, splits the surface at a platform
// border and computes the platform's fill slopes and volumes; and the sample site
// design's whole job (terrain, platform and slopes, contours, road, texts, files) run in
// this process, on its own survey and on a larger one.
#include <benchmark/benchmark.h>

#include "SurveyHill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

constexpr double kLo = 400, kHi = 600, kHeight = 8;  // the platform square and its level

// "QC_BenchPline": the platform border into the run's output; its id.
void BenchPline() {
  JPoint3dArray pts;
  pts.SetDataByString(plat::CFormat("%g,%g:%g,%g:%g,%g:%g,%g", kLo, kLo, kHi, kLo, kHi, kHi, kLo, kHi), ":");
  JDatabase& db = RunningScript()->m_pOut->m_db;
  STDGlobeInfo()->SetResult(std::to_string(db.AddImgToDb(new JPolyLine(pts, 1, 0, "0", 1))));
}

// "QC_BenchFaces": the level ground of a 1:1 fill slope for every outside face near the
// platform, written as the rows the dig/fill function takes ("face;row" per line).
void BenchFaces() {
  CTriangle* m = RunningScript()->m_pOut->GetCalcAs<CTriangle>("DEM_" + STDGlobeInfo()->GetParameter(0));
  auto* s = m ? dynamic_cast<JSolid*>(m->GetResultImage(2, "SOLID", nullptr, nullptr)) : nullptr;
  std::string text;
  for (int f = 0; s && f < s->m_Faces.GetSize(); ++f) {
    std::string row;
    bool near = true;
    for (int c = 0; c < 3 && near; ++c) {
      const JPoint3d& p = s->m_Faces[f].m_aVertex[c].m_ptPos;
      const double dx = std::max({kLo - p.x, p.x - kHi, 0.0}), dy = std::max({kLo - p.y, p.y - kHi, 0.0});
      const double d = std::max(dx, dy);
      near = d <= 3 * kHeight;
      row += plat::CFormat("%s%.6f:%.6f", c ? ":" : "", d, kHeight - d);
    }
    if (near) text += plat::CFormat("%d;", f) + row + "\n";
  }
  STDGlobeInfo()->SetResult(text);
}

void BM_ScriptPlatformEarthwork(benchmark::State& state) {
  STDGlobeInfo()->AddFunction("QC_BenchPline", &BenchPline);
  STDGlobeInfo()->AddFunction("QC_BenchFaces", &BenchFaces);
  CRunJImage::InitModelFunctions();
  const int side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0))));
  // The survey points: a slightly jittered grid over 1000 x 1000 with rolling ground.
  std::string pts;
  uint32_t seed = 7;
  auto jitter = [&seed] { seed = seed * 1664525u + 1013904223u; return (seed >> 8) / 33554432.0; };
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const double x = i * 1000.0 / side + jitter(), y = j * 1000.0 / side + jitter();
      pts += plat::CFormat("%s%.3f,%.3f,%.3f", pts.empty() ? "" : "\n", x, y,
                           2 * std::sin(x / 90) + std::cos(y / 70));
    }
  JScript script;
  JVariable ground(1, pts, "ground", "");
  script.m_variables.Add(ground);
  JAction act;
  act.m_sName = "bench";
  act.m_asCode = {
      "local dem = 'ground'",
      "JCallFunction('DEMCalc', dem .. '=|=0', '')",
      "local b = JCallFunction('BenchPline', '', 's')",
      "JCallFunction('DEMCalc', dem .. '=|=1=|=' .. b, '')",
      "for f, row in string.gmatch(JCallFunction('BenchFaces', dem, 's'), '(%d+);([^\\n]+)') do",
      "  JCallFunction('DEMDigFill', dem .. '=|=' .. f .. '=|=' .. row .. '=|=1', '')",
      "end",
      "local pts, pieces, ids = JCallFunction('DEMCalc', dem .. '=|=3=|=' .. b .. '=|=1', 'sss')",
      "print(ids)"};
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  for (auto _ : state) {
    CRunJScriptOut out(script);
    if (!CLuaScript::ExecuteScript(script, out) || out.m_sError.empty() || out.m_sError == "\n")
      state.SkipWithError(("no slope: " + out.m_sError).c_str());
    RunningScript()->Reset();
    FrameGlobeInfo()->m_bBuildScript = 0;
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_ScriptPlatformEarthwork)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace fs = std::filesystem;

// The bench program lives in <build>/bench; the install tree is staged in <build>/stage.
fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }


// The sample's job: site.lua of the staged sample (or the file QUOR_SITE_SCRIPT names,
// to time another version of it) with the survey of hill.xyz (argument 0) or n generated
// points, its files written into a temporary folder.
void BM_SiteSampleJob(benchmark::State& state) {
  CRunJImage::InitModelFunctions();
  const char* other = std::getenv("QUOR_SITE_SCRIPT");
  const fs::path code = other ? fs::path(other) : Stage() / "samples" / "site" / "site.lua";
  std::string text;
  if (FILE* f = std::fopen(code.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  std::string pattern = (fs::temp_directory_path() / "quor-earthwork-bench.XXXXXX").string();
  if (text.empty() || !mkdtemp(pattern.data())) {
    state.SkipWithError("no sample script or no temporary folder");
    return;
  }
  const fs::path dir = pattern;
  fs::path data = Stage() / "samples" / "site";
  if (state.range(0) > 0) {
    data = dir;
    if (!quorbench::WriteHill(dir / "hill.xyz", state.range(0))) {
      state.SkipWithError("the survey points could not be written");
      return;
    }
  }
  setenv("QUOR_SITE_DATA", data.c_str(), 1);
  setenv("QUOR_SITE_OUT", dir.c_str(), 1);
  JScript script;
  JAction act;
  act.m_sName = "site";
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    act.m_asCode.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  for (auto _ : state) {
    CRunJScriptOut out(script);
    if (!CLuaScript::ExecuteScript(script, out)) state.SkipWithError(("the job failed: " + out.m_sError).c_str());
    RunningScript()->Reset();
    FrameGlobeInfo()->m_bBuildScript = 0;
  }
  unsetenv("QUOR_SITE_DATA");
  unsetenv("QUOR_SITE_OUT");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SiteSampleJob)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
