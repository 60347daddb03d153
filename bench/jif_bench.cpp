// The native drawing file: writing and reading drawings of 10^4 to 10^6 mixed entities,
// plain and zipped. Time per entity should stay flat as the drawing grows, and a read
// should cost no more than the write of the same drawing: "Time" is wall time, "CPU" the
// process's CPU time (the write's wall time includes the disk, its CPU time does not).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"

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
        for (int k = 0; k < 8; ++k) pts.Add(JPoint3d(x + k * 0.1, y + std::sin(k), 0));
        e = new JPolyLine(pts, 0, 0.0, "P", 1.0);
        break;
      }
      default: e = new JText(JPoint3d(x, y, 0), "K" + std::to_string(i), 1, 1, "", 2.5, 0.8); break;
    }
    db.AddImgToDb(e);
  }
  db.m_LayerArray.push_back(JLayer("L", "lines", 1));
}

std::string BenchPath(const char* name) {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("jif_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir + "/" + name;
}

void BM_WriteJif(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int zipped = static_cast<int>(state.range(1));
  JDatabase db;
  Fill(db, n);
  const std::string path = BenchPath(zipped ? "w.zip.jif" : "w.jif");
  for (auto _ : state)
    if (!db.SaveFile(path, zipped)) state.SkipWithError("save failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetItemsProcessed(state.iterations() * n);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteJif)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

void BM_ReadJif(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int zipped = static_cast<int>(state.range(1));
  const std::string path = BenchPath(zipped ? "r.zip.jif" : "r.jif");
  {
    JDatabase db;
    Fill(db, n);
    db.SaveFile(path, zipped);
  }
  for (auto _ : state) {
    auto db = std::make_unique<JDatabase>();
    if (!db->ReadFile(path, "", 0) || db->m_ImageArray.GetSize() != n) state.SkipWithError("read failed");
    // Freeing the drawing is not reading it (the write side never frees one either).
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadJif)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
