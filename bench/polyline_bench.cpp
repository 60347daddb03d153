// Polyline offset and intersection on polylines of 10^4 vertices: a zigzag with a
// straight or an arc segment in turn (constant and per-segment offset), and two
// zigzags crossing each other about once per segment (intersection).
#include <benchmark/benchmark.h>

#include <cmath>

#include "QuorStd/CDoubleArray.h"
#include "QuorView/JPolyLine.h"

namespace {

constexpr int kVertices = 10000;

// A zigzag along x; with arcs, every other segment is a shallow arc.
JPolyLine Zigzag(double phase, double amplitude, bool arcs) {
  JPolyLine pl;
  for (int i = 0; i < kVertices; ++i) {
    pl.m_Points.Add(JPoint3d(i * 10.0, ((i + static_cast<int>(phase)) % 2) * amplitude, 0));
    pl.m_Bulges.push_back(arcs && i % 2 == 0 ? 0.2 : 0.0);
  }
  return pl;
}

void BM_OffsetConstant(benchmark::State& state) {
  const JPolyLine source = Zigzag(0, 4, state.range(0) != 0);
  for (auto _ : state) {
    JPolyLine pl(source);
    benchmark::DoNotOptimize(pl.Offset(1.5));
    benchmark::DoNotOptimize(pl.m_Points.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_OffsetConstant)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OffsetPerSegment(benchmark::State& state) {
  const JPolyLine source = Zigzag(0, 4, state.range(0) != 0);
  CDoubleArray starts, ends;
  for (int i = 0; i < kVertices; ++i) {
    starts.push_back(1.0 + (i % 3) * 0.5);
    ends.push_back(1.0 + ((i + 1) % 3) * 0.5);
  }
  for (auto _ : state) {
    JPolyLine pl(source);
    benchmark::DoNotOptimize(pl.Offset(starts, ends, 0.5, 1.0));
    benchmark::DoNotOptimize(pl.m_Points.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_OffsetPerSegment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Intersection(benchmark::State& state) {
  JPolyLine a = Zigzag(0, 4, false);
  JPolyLine b = Zigzag(1, 4, false);
  std::size_t crossings = 0;
  for (auto _ : state) {
    const JPoint3dArray xs = a.Inter(&b, 0);
    crossings = static_cast<std::size_t>(xs.GetSize());
    benchmark::DoNotOptimize(crossings);
  }
  state.counters["crossings"] = static_cast<double>(crossings);
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Intersection)->Unit(benchmark::kMillisecond);

}  // namespace
