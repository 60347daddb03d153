// Selection by window and by crossing window over a drawing of 10^6 lines at survey
// coordinates, through the host's acedSSGet as the plug-ins call it, and the walk a
// plug-in makes over such a selection: each member's name turned into its object id.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

constexpr int kSide = 1000;  // kSide x kSide short lines, 10 m apart

cadhost::Host& Drawing() {
  static std::unique_ptr<cadhost::Host> host;
  if (host) return *host;
  host = std::make_unique<cadhost::Host>();
  acDocManager->appContextNewDocument();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  db->setUndoRecording(false);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const double x = 500000 + 10.0 * i, y = 4000000 + 10.0 * j;
      auto* l = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 4, y + 3, 0));
      l->setDatabaseDefaults(db);
      ms->appendAcDbEntity(l);
      l->close();
    }
  ms->close();
  return *host;
}

void Select(benchmark::State& state, const char* mode) {
  Drawing();
  // A window over a quarter of the drawing, its edges through rows of lines.
  const ads_point a = {500000 + 2500 + 2, 4000000 + 2500 + 1, 0};
  const ads_point b = {500000 + 7500 + 2, 4000000 + 7500 + 1, 0};
  int32_t n = 0;
  for (auto _ : state) {
    ads_name ss;
    if (acedSSGet(mode, a, b, nullptr, ss) != RTNORM) state.SkipWithError("nothing selected");
    acedSSLength(ss, &n);
    acedSSFree(ss);
  }
  state.counters["selected"] = n;
  state.counters["entities"] = static_cast<double>(kSide) * kSide;
}

void BM_SelectWindow(benchmark::State& state) { Select(state, "W"); }
void BM_SelectCrossing(benchmark::State& state) { Select(state, "C"); }

// acedSSName and acdbGetObjectId for every member of a selection of 10^6 lines.
void BM_SelectionNamesToIds(benchmark::State& state) {
  Drawing();
  const ads_point a = {499990, 3999990, 0};
  const ads_point b = {500000 + 10.0 * kSide, 4000000 + 10.0 * kSide, 0};
  ads_name ss;
  if (acedSSGet("W", a, b, nullptr, ss) != RTNORM) {
    state.SkipWithError("nothing selected");
    return;
  }
  int32_t n = 0;
  acedSSLength(ss, &n);
  int64_t converted = 0;
  for (auto _ : state) {
    converted = 0;
    for (int32_t i = 0; i < n; ++i) {
      ads_name e;
      AcDbObjectId id;
      if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ++converted;
    }
    benchmark::DoNotOptimize(converted);
  }
  acedSSFree(ss);
  if (converted != n) state.SkipWithError("a name did not convert");
  state.counters["names"] = n;
  state.counters["names_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// acdbGetObjectId alone, over the names of 10^6 lines taken beforehand.
void BM_NamesToIds(benchmark::State& state) {
  Drawing();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead);
  std::vector<std::array<int64_t, 2>> names;
  for (AcDbObjectId id : ms->entityIds()) {
    ads_name n;
    acdbGetAdsName(n, id);
    names.push_back({n[0], n[1]});
  }
  ms->close();
  int64_t converted = 0;
  for (auto _ : state) {
    converted = 0;
    for (const auto& n : names) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, n.data()) == Acad::eOk) ++converted;
    }
    benchmark::DoNotOptimize(converted);
  }
  if (converted != static_cast<int64_t>(names.size())) state.SkipWithError("a name did not convert");
  state.counters["names_per_s"] =
      benchmark::Counter(static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SelectWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectCrossing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectionNamesToIds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NamesToIds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
