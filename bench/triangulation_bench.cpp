// Ear clipping of large simple outlines: a star of 10^5 corners (alternating tips and
// notches with jitter) and a comb of 10^5 corners (long thin teeth on a strip).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3dArray.h"

namespace {

constexpr int kCorners = 100000;

JPoint3dArray Star(int corners) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> jitter(0.8, 1.0);
  JPoint3dArray pts;
  pts.Reserve(corners);
  for (int i = 0; i < corners; ++i) {
    const double a = 2 * M_PI * i / corners;
    const double r = (i % 2 ? 600.0 : 1000.0) * jitter(rng);
    pts.Add(JPoint3d(r * std::cos(a), r * std::sin(a), 0));
  }
  return pts;
}

JPoint3dArray Comb(int corners) {
  const int teeth = (corners - 2) / 4;
  JPoint3dArray pts;
  pts.Reserve(corners);
  pts.Add(JPoint3d(0, 0, 0));
  for (int t = 0; t < teeth; ++t) {
    pts.Add(JPoint3d(2 * t, 1, 0));
    pts.Add(JPoint3d(2 * t, 50, 0));
    pts.Add(JPoint3d(2 * t + 1, 50, 0));
    pts.Add(JPoint3d(2 * t + 1, 1, 0));
  }
  pts.Add(JPoint3d(2 * teeth, 0, 0));
  return pts;
}

void Run(benchmark::State& state, const JPoint3dArray& outline) {
  for (auto _ : state) {
    JPoint3dArray triangles;
    const int ok = CGeometry3D::TriangleProcess(outline, triangles);
    if (!ok || triangles.GetSize() != 3 * (outline.GetSize() - 2)) {
      state.SkipWithError("triangulation failed");
      break;
    }
    benchmark::DoNotOptimize(triangles.GetData());
  }
  state.SetItemsProcessed(state.iterations() * outline.GetSize());
}

void BM_TriangulateStar(benchmark::State& state) { Run(state, Star(kCorners)); }
BENCHMARK(BM_TriangulateStar)->Unit(benchmark::kMillisecond);

void BM_TriangulateComb(benchmark::State& state) { Run(state, Comb(kCorners)); }
BENCHMARK(BM_TriangulateComb)->Unit(benchmark::kMillisecond);

}  // namespace
