// The placement jig's work per mouse sample: the point value written, the script run
// again and its output rebuilt as the preview. A small script must keep up with 30
// samples a second; the sample site design shows what a large one costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "Quorcode/CJigJScript3D.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }

JScript SmallScript() {
  JScript s;
  JAction act;
  act.m_sName = "A0";
  act.m_asCode = {"for i = 0, 9 do",
                  "  outputimage('LINE=|=' .. (P.x + i) .. ',' .. P.y .. ',0=|=' .. (P.x + i) .. "
                  "',' .. (P.y + 5) ..",
                  "              ',0=|=0=|=3')", "end"};
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  return s;
}

// The staged sample with its code as the run's extra lines, drawn as for a plan view
// (no files written).
bool SiteScript(JScript& s) {
  const fs::path dir = Stage() / "samples" / "site";
  if (!s.ReadFile((dir / "site.qcf").string(), 0)) return false;
  std::ifstream in(dir / "site.lua");
  std::string line;
  s.m_asRunLines1 = {"SITE_IN_WINDOW = 'plan'"};
  while (std::getline(in, line)) s.m_asRunLines1.push_back(line);
  setenv("QUOR_SITE_DATA", dir.c_str(), 1);
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  return true;
}

void RunSamples(benchmark::State& state, JScript script) {
  cadhost::Host host;
  AcDbDatabase db(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  CJigJScript3D jig;
  jig.m_ptBase = AcGePoint3d(512345.25, 4012345.5, 0);
  jig.m_pEnt = new CJigJScript3DEnt;
  jig.m_pEnt->m_script = script;
  jig.m_pEnt->m_ptBase = jig.m_ptBase;
  jig.m_nVarIndex = script.m_variables.FindPointVar(0, 0);
  double dx = 0;
  for (auto _ : state) {
    dx += 0.25;
    jig.m_ptCur = jig.m_ptBase + AcGeVector3d(dx, 0.5 * dx, 0);
    jig.update();
    benchmark::DoNotOptimize(jig.m_pEnt->m_aEnts.length());
  }
  if (jig.m_pEnt->m_aEnts.length() == 0) state.SkipWithError("the script drew nothing");
  state.counters["sample_ms"] =
      benchmark::Counter(1e-3 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

void BM_JigSampleSmallScript(benchmark::State& state) { RunSamples(state, SmallScript()); }
BENCHMARK(BM_JigSampleSmallScript)->Unit(benchmark::kMillisecond);

void BM_JigSampleSiteScript(benchmark::State& state) {
  JScript s;
  if (!SiteScript(s)) {
    state.SkipWithError("the staged sample site script is missing");
    return;
  }
  RunSamples(state, s);
}
BENCHMARK(BM_JigSampleSiteScript)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
