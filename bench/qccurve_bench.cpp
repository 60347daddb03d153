// Curve functions of the script library called as the registry calls them: crossings
// of two long polylines, thinning a dense polyline, and feet of perpendiculars on an
// alignment corner with transitions.
#include <benchmark/benchmark.h>

#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JPolyLine.h"

namespace {

// A zigzag of n segments along x, amplitude a, shifted by dy.
JPolyLine* Zigzag(int n, double a, double dy) {
  JPoint3dArray pts;
  for (int i = 0; i <= n; ++i) pts.Add(JPoint3d(i, dy + (i % 2 ? a : -a), 0));
  return new JPolyLine(pts, 0, 0, "0", 1);
}

void Params(std::initializer_list<std::string> values) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetParameter();
  int i = 0;
  for (const std::string& v : values) g->SetParameter(v, i++);
}

void BM_CurveIntersectPolylines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JScript script;
  CRunJScriptOut out(script);
  RunningScript()->m_pOut = &out;
  out.m_db.AddImgToDb(Zigzag(n, 1, 0));
  out.m_db.AddImgToDb(Zigzag(n, -1, 0.5));  // opposite phase: one crossing a segment
  std::string count;
  for (auto _ : state) {
    Params({"0", "1", "0"});
    CRunJImage::CurveIntersect();
    count = STDGlobeInfo()->GetResult(0);
  }
  RunningScript()->m_pOut = nullptr;
  state.counters["points"] = std::stod(count);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CurveIntersectPolylines)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CurveMergePoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JScript script;
  CRunJScriptOut out(script);
  RunningScript()->m_pOut = &out;
  for (auto _ : state) {
    state.PauseTiming();
    out.m_db.m_ImageArray.Reset();
    const int id = out.m_db.AddImgToDb(Zigzag(n, 0.001, 0));
    Params({std::to_string(id), "0.5"});
    state.ResumeTiming();
    CRunJImage::CurveMergePoint();
  }
  RunningScript()->m_pOut = nullptr;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CurveMergePoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AlignmentFoot(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    const double x = 20 + (i++ % 200);
    Params(
        {std::to_string(x) + ",30", "0,0", "150,0", "250,120", "200", "60", "40", "0", "0", "4"});
    CRunJImage::JDLc();
    benchmark::DoNotOptimize(STDGlobeInfo()->GetResult(1));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlignmentFoot)->Unit(benchmark::kMicrosecond);

}  // namespace
