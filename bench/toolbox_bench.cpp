// Intersecting 10^5 segment pairs with the toolbox's plan and space forms; points against a
// long outline (a daylight line of thousands of corners), as the terrain asks for each face.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"

namespace {

constexpr int kPairs = 100000;

struct Pair {
  JPoint3d a, b, c, d;
};

// Segments of a few metres scattered over a survey-size site at terrain heights.
const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> pos(0, 1000), step(-5, 5), height(80, 120);
    const double ox = 512000, oy = 3456000;
    std::vector<Pair> out;
    out.reserve(kPairs);
    for (int i = 0; i < kPairs; ++i) {
      const double x = ox + pos(rng), y = oy + pos(rng), z = height(rng);
      Pair p;
      p.a = JPoint3d(x, y, z);
      p.b = JPoint3d(x + step(rng), y + step(rng), z + step(rng));
      p.c = JPoint3d(x + step(rng), y + step(rng), z);
      p.d = JPoint3d(x + step(rng), y + step(rng), z + step(rng));
      out.push_back(p);
    }
    return out;
  }();
  return pairs;
}

void BM_PlanIntersect(benchmark::State& state) {
  const auto& pairs = Pairs();
  JPoint3d out;
  for (auto _ : state) {
    int hits = 0;
    for (const Pair& p : pairs) hits += CGeometry3D::GetLineIntersect(p.a, p.b, p.c, p.d, out) == 1;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_PlanIntersect)->Unit(benchmark::kMillisecond);

void BM_SpaceIntersect(benchmark::State& state) {
  const auto& pairs = Pairs();
  JPoint3d out;
  for (auto _ : state) {
    int hits = 0;
    for (const Pair& p : pairs) hits += CGeometry3D::GetLineIntersect3D(p.a, p.b, p.c, p.d, out) == 1;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_SpaceIntersect)->Unit(benchmark::kMillisecond);

// A wavy ring of 5000 corners at survey coordinates, asked about 1000 points: each call
// reads the caller's outline where it stands.
void BM_PointsAgainstLongOutline(benchmark::State& state) {
  constexpr int kCorners = 5000, kPoints = 1000;
  const double ox = 512000, oy = 3456000;
  JPoint3dArray ring;
  for (int i = 0; i < kCorners; ++i) {
    const double a = 2 * M_PI * i / kCorners, r = 300 + 20 * std::sin(40 * a);
    ring.Add(JPoint3d(ox + r * std::cos(a), oy + r * std::sin(a), 95));
  }
  std::vector<JPoint3d> points;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> pos(-350, 350);
  for (int i = 0; i < kPoints; ++i) points.emplace_back(ox + pos(rng), oy + pos(rng), 95);
  for (auto _ : state) {
    int inside = 0;
    for (const JPoint3d& p : points) inside += CGeometry3D::PtInRegion(ring, p, 0.01) == 1;
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PointsAgainstLongOutline)->Unit(benchmark::kMillisecond);

}  // namespace
