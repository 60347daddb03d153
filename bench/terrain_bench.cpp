// Terrain model: triangulation, elevation look-ups, contours and face splitting at
// sizes a survey gives.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "QuorView/CTriangle.h"
#include "QuorView/CTriangle3.h"
#include "QuorView/JContour.h"
#include "QuorView/JFace3dArray.h"

namespace {

JPoint3dArray RandomPts(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 10000);
  JPoint3dArray a;
  a.Vector().reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = u(rng), y = u(rng);
    a.Vector().emplace_back(x, y, 100 + 20 * std::sin(x / 700) + 15 * std::cos(y / 900));
  }
  return a;
}

JPoint3dArray GridPts(int n) {
  const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
  JPoint3dArray a;
  a.Vector().reserve(static_cast<size_t>(side) * side);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i)
      a.Vector().emplace_back(i * 5.0, j * 5.0, 100 + 20 * std::sin(i / 70.0) + 15 * std::cos(j / 90.0));
  return a;
}

void BM_TriangulateRandom(benchmark::State& state) {
  JPoint3dArray pts = RandomPts(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) {
    CTriangle m(pts);
    benchmark::DoNotOptimize(m.Calculate());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriangulateRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TriangulateGrid(benchmark::State& state) {
  JPoint3dArray pts = GridPts(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CTriangle m(pts);
    benchmark::DoNotOptimize(m.Calculate());
  }
  state.SetItemsProcessed(state.iterations() * pts.GetSize());
}
BENCHMARK(BM_TriangulateGrid)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 10^5 look-ups on a model of about 10^6 faces (500 000 points).
void BM_ElevationLookups(benchmark::State& state) {
  static CTriangle* model = [] {
    JPoint3dArray pts = RandomPts(500000, 2);
    auto* m = new CTriangle(pts);
    m->Calculate();
    double z;
    m->CalculateZ(z, JPoint3d(1, 1, 0));  // builds the face index
    return m;
  }();
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 10000);
  std::vector<JPoint3d> q;
  for (int i = 0; i < 100000; ++i) q.emplace_back(u(rng), u(rng), 0);
  for (auto _ : state) {
    int found = 0;
    for (const JPoint3d& p : q) {
      double z = 0;
      found += model->CalculateZ(z, p);
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["faces"] = model->m_nFaceLast;
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ElevationLookups)->Unit(benchmark::kMillisecond);

// Contours every 0.5 m over about 10^6 triangles.
void BM_Contours(benchmark::State& state) {
  JPoint3dArray pts = RandomPts(500000, 4);
  CTriangle3 tri(pts);
  tri.Calculate();
  for (auto _ : state) {
    JContour c;
    c.m_dInterval = 0.5;
    c.AddTriangle(tri);
    benchmark::DoNotOptimize(c.LineCount());
  }
  state.counters["triangles"] = tri.m_nTriangle;
}
BENCHMARK(BM_Contours)->Unit(benchmark::kMillisecond)->Iterations(1);

// Splitting every face of a 10^5-face surface at a platform level (the cut-and-fill
// passes build on this split; the slope passes themselves are not in the tree yet).
void BM_SplitAtPlatformLevel(benchmark::State& state) {
  JPoint3dArray pts = RandomPts(50000, 5);
  CTriangle m(pts);
  m.Calculate();
  JFace3dArray faces = m.GetAllFace();
  for (auto _ : state) {
    JFace3dArray out;
    int split = 0;
    for (int i = 0; i < faces.GetSize(); ++i) split += CTriangle::SplitFace1(out, faces[i], 105.0);
    benchmark::DoNotOptimize(split);
  }
  state.counters["faces"] = faces.GetSize();
}
BENCHMARK(BM_SplitAtPlatformLevel)->Unit(benchmark::kMillisecond);

}  // namespace
