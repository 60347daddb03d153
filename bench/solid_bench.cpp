// Extrusion and revolution of outlines of 10^4 points: a star profile (alternating tips
// and notches) extruded by height, swept along an L-shaped path, and revolved a full
// turn and a quarter turn about an axis beside it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace {

constexpr int kPoints = 10000;
constexpr double kPi = 3.141592653589793;

JPolyLine Star(double cx) {
  JPoint3dArray pts;
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * kPi * i / kPoints;
    const double r = (i % 2) ? 0.8 : 1.0;
    pts.Add(JPoint3d(cx + r * std::cos(a), 0, 1 + r * std::sin(a)));
  }
  return JPolyLine(pts, 1, -1, "", 1);
}

JPolyLine FlatStar() {
  JPoint3dArray pts;
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * kPi * i / kPoints;
    const double r = (i % 2) ? 0.8 : 1.0;
    pts.Add(JPoint3d(r * std::cos(a), r * std::sin(a), 0));
  }
  return JPolyLine(pts, 1, -1, "", 1);
}

void BM_ExtrudeByHeight(benchmark::State& state) {
  JPolyLine profile = FlatStar();
  for (auto _ : state) {
    JSolid s;
    benchmark::DoNotOptimize(s.CreateExtrude(&profile, 10.0, 0.0, 24.0, 1.0));
    benchmark::DoNotOptimize(s.GetFaceCount());
  }
}
BENCHMARK(BM_ExtrudeByHeight)->Unit(benchmark::kMillisecond);

void BM_ExtrudeAlongPath(benchmark::State& state) {
  JPolyLine profile = FlatStar();
  JPoint3dArray path(JPoint3d(0, 0, 0), JPoint3d(0, 0, 10), JPoint3d(10, 0, 10));
  JPolyLine pathLine(path, 0, -1, "", 1);
  for (auto _ : state) {
    JSolid s;
    benchmark::DoNotOptimize(s.CreateExtrude(&profile, &pathLine, 0.0, 24.0, 1.0));
  }
}
BENCHMARK(BM_ExtrudeAlongPath)->Unit(benchmark::kMillisecond);

void BM_Revolve(benchmark::State& state) {
  JPolyLine profile = Star(5);
  const double sweep = state.range(0) == 0 ? 2 * kPi : kPi / 2;
  for (auto _ : state) {
    JSolid s;
    benchmark::DoNotOptimize(
        s.revolve(&profile, JPoint3d(0, 0, 0), JVector(0, 0, 1, 0), sweep, 24.0, 1000.0));
  }
}
BENCHMARK(BM_Revolve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
