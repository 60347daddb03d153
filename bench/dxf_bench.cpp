// DXF export and import of a drawing of n mixed entities (lines, circles, arcs,
// polylines, texts), n up to 10^6; the time per entity should stay flat as n grows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "platform/Folders.h"

namespace {

void Fill(JDatabase& db, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = i % 1000, y = i / 1000;
    JImage* e = nullptr;
    switch (i % 5) {
      case 0: e = new JLine(JPoint3d(x, y, 0), JPoint3d(x + 1, y + 0.5, 2), "L"); break;
      case 1: e = new JCircle(JPoint3d(x, y, 1), 0.4, "C"); break;
      case 2: e = new JArc(JPoint3d(x, y, 0), 0.7, 0.1, 2.5, 0, "A"); break;
      case 3: {
        JPoint3dArray pts;
        for (int k = 0; k < 4; ++k) pts.Add(JPoint3d(x + k * 0.1, y + k * 0.2, 0));
        e = new JPolyLine(pts, 0, 0.0, "P", 1.0);
        break;
      }
      default: e = new JText(JPoint3d(x, y, 0), "t", 0, 3, "", 1.0, 1.0); break;
    }
    db.AddImgToDb(e);
  }
}

std::string PathFor(int n) {
  return plat::ProcessTempDir() + "/bench_" + std::to_string(n) + ".dxf";
}

void BM_DxfExport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JDatabase db;
  Fill(db, n);
  const std::string path = PathFor(n);
  for (auto _ : state) {
    if (!JDatabaseDxf::SaveDxf(db, path, CIntArray())) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

void BM_DxfImport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = PathFor(n);
  {
    JDatabase db;
    Fill(db, n);
    JDatabaseDxf::SaveDxf(db, path, CIntArray());
  }
  for (auto _ : state) {
    JDatabase db;
    if (!JDatabaseDxf::ReadDxf(db, path)) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_DxfExport)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DxfImport)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
