// Polyline offset and intersection on polylines of 10^4 vertices: a zigzag with a
// straight or an arc segment in turn (constant and per-segment offset), and two
// zigzags crossing each other about once per segment (intersection). Merging: line
// segments of random walks, shuffled and turned at random, joined back into their
// walks; with peers, GEOS's line merge joins the same segments in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "QuorStd/CDoubleArray.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"

#ifdef QUOR_BENCH_PEERS
#include <geos_c.h>
#endif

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

// Walks of 100 unit steps each, far apart, cut into segments that are shuffled and
// turned at random.
std::vector<std::pair<JPoint3d, JPoint3d>> WalkSegments(int segments) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI);
  std::vector<std::pair<JPoint3d, JPoint3d>> out;
  out.reserve(static_cast<std::size_t>(segments));
  constexpr int kSteps = 100;
  for (int w = 0; out.size() < static_cast<std::size_t>(segments); ++w) {
    JPoint3d p(1000.0 * (w % 100), 1000.0 * (w / 100), 0);
    for (int k = 0; k < kSteps && out.size() < static_cast<std::size_t>(segments); ++k) {
      const double a = angle(rng);
      const JPoint3d q(p.x + std::cos(a), p.y + std::sin(a), 0);
      out.emplace_back(p, q);
      p = q;
    }
  }
  std::shuffle(out.begin(), out.end(), rng);
  for (auto& s : out)
    if (rng() % 2) std::swap(s.first, s.second);
  return out;
}

void BM_MergeWalks(benchmark::State& state) {
  const auto segs = WalkSegments(static_cast<int>(state.range(0)));
  std::size_t merged = 0;
  for (auto _ : state) {
    state.PauseTiming();
    JImageArray list;
    for (const auto& [a, b] : segs) list.Add(new JLine(a, b, ""));
    state.ResumeTiming();
    JPolyLine::MergePline(list, 1e-6, 0);
    merged = static_cast<std::size_t>(list.GetSize());
    state.PauseTiming();
    list.Reset();
    state.ResumeTiming();
  }
  state.counters["polylines"] = static_cast<double>(merged);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeWalks)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef QUOR_BENCH_PEERS
void BM_PeerMergeWalks(benchmark::State& state) {
  const auto segs = WalkSegments(static_cast<int>(state.range(0)));
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::vector<GEOSGeometry*> lines;
  lines.reserve(segs.size());
  for (const auto& [a, b] : segs) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 2, 2);
    GEOSCoordSeq_setXY_r(ctx, seq, 0, a.x, a.y);
    GEOSCoordSeq_setXY_r(ctx, seq, 1, b.x, b.y);
    lines.push_back(GEOSGeom_createLineString_r(ctx, seq));
  }
  GEOSGeometry* all =
      GEOSGeom_createCollection_r(ctx, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size()));
  int merged = 0;
  for (auto _ : state) {
    GEOSGeometry* m = GEOSLineMerge_r(ctx, all);
    merged = GEOSGetNumGeometries_r(ctx, m);
    GEOSGeom_destroy_r(ctx, m);
  }
  state.counters["polylines"] = merged;
  state.SetItemsProcessed(state.iterations() * state.range(0));
  GEOSGeom_destroy_r(ctx, all);
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_PeerMergeWalks)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
