// Re-running 100 script entities (each running its script and turning the output into
// its kept entities) beside running the same 100 scripts headless into a collector: the
// ratio is what keeping and converting the output costs on top of the run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"

namespace {

constexpr int kEntities = 100;

// Builds a script that outputs n vertical lines of height 5, spaced 2 apart. The Lua loop includes
// its upper bound, hence n - 1: for n = 10, i runs from 0 to 9 and x from 0 to 18.
JScript Row(int n) {
  JScript s;
  JAction act;
  act.m_sName = "draw";
  act.m_asCode = {"for i = 0, n - 1 do",
                  "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')",
                  "end"};
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  // The value is passed as text under the name n, which the script's loop reads as its bound.
  JVariable v(0, std::to_string(n), "n", "");
  s.m_variables.Add(v);
  return s;
}

// The running script and the frame globals are shared by the whole process, so both benchmarks
// clear them after each pass, inside the timed loop, and bear the same cost.
void ResetRun() {
  RunningScript()->Reset();
  RunningScript()->m_bActive = 0;
  FrameGlobeInfo()->m_bBuildScript = 0;
}

void BM_RerunScriptEntities(benchmark::State& state) {
  cadhost::Host host;
  AcDbPlan3D::rxInit();
  AcDbJScript3D::rxInit();
  {
    // The inner block destroys the database and its script entities before the rxUninit calls
    // below take their classes away.
    AcDbDatabase db(true, true);
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < kEntities; ++i) {
      auto* e = new AcDbJScript3D;
      e->SetScript(Row(static_cast<int>(state.range(0))));
      e->SetCenter(AcGePoint3d(500000 + 10.0 * i, 4000000, 0));
      AcDbObjectId id;
      ms->appendAcDbEntity(id, e);
      e->close();
      // The entity is closed after it is appended, so the timed loop keeps ids and reopens each
      // one for write; that open and close are part of the measured time.
      ids.push_back(id);
    }
    ms->close();
    for (auto _ : state) {
      for (const AcDbObjectId& id : ids) {
        AcDbJScript3D* e = nullptr;
        acdbOpenObject(e, id, AcDb::kForWrite);
        e->SetReDraw(1);
        benchmark::DoNotOptimize(e->ReDraw(1));
        e->close();
      }
      ResetRun();
    }
  }
  AcDbJScript3D::rxUninit();
  AcDbPlan3D::rxUninit();
  state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_RunScriptsHeadless(benchmark::State& state) {
  JScript script = Row(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < kEntities; ++i) {
      // Each run gets its own copy, so nothing a run changes in the script reaches the next one.
      // The collector is built on the same copy that is executed.
      JScript copy(script);
      CRunJScriptOut out(copy);
      out.m_nOutMode = 2;
      benchmark::DoNotOptimize(CLuaScript::ExecuteScript(copy, out));
    }
    ResetRun();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}

// Both benchmarks take the same arguments, so their times compare pair by pair: 10 means 1,000
// output lines a pass, 200 means 20,000.
BENCHMARK(BM_RerunScriptEntities)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunScriptsHeadless)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
