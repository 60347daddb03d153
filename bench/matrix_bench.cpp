// Transforming 10^7 points by one matrix: point by point, and through the point list.
#include <benchmark/benchmark.h>

#include <vector>

#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"

namespace {

// Times one matrix over ten million points held in two ways. Placement builds the matrix and
// FillPoints the same coordinates for both, outside the timing. One benchmark calls Transform for
// each element of a plain vector, the other once for the whole list.
constexpr int kPoints = 10'000'000;

JMatrix Placement() {
  JMatrix m;
  m.Rotating(JPoint3d(100, 200, 0), 0.7, JVector(0.2, 0.1, 1, 0));
  // Set after the rotation, so that Rotating cannot overwrite it.
  m.m[2][3] = 12.5;
  return m;
}

void FillPoints(std::vector<JPoint3d>& pts) {
  pts.reserve(kPoints);
  // For i = 1500 the point is (1.5, 250, 5).
  for (int i = 0; i < kPoints; ++i) pts.emplace_back(i * 0.001, (i % 1000) * 0.5, (i % 37) * 0.25);
}

void BM_TransformPointByPoint(benchmark::State& state) {
  const JMatrix m = Placement();
  std::vector<JPoint3d> pts;
  FillPoints(pts);
  for (auto _ : state) {
    // Nothing resets the points between passes, so a pass starts from what the last one left.
    for (JPoint3d& p : pts) m.Transform(p);
    benchmark::DoNotOptimize(pts.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformPointByPoint)->Unit(benchmark::kMillisecond);

void BM_TransformPointList(benchmark::State& state) {
  const JMatrix m = Placement();
  JPoint3dArray list;
  FillPoints(list.Vector());
  for (auto _ : state) {
    m.Transform(list);
    benchmark::DoNotOptimize(list.GetData());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformPointList)->Unit(benchmark::kMillisecond);

}  // namespace
