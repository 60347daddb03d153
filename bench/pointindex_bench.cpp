// The point list's octree index on a million points: building it from random and from
// sorted input (survey points along an alignment), and querying it. With peers, a
// static kd-tree (nanoflann) builds and answers on the same points in the same run.
// Builds run three times each: the first build in a fresh process pays for memory the
// process never had, which a single run charges to whichever side runs first.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/Octree.h"

#ifdef QUOR_BENCH_PEERS
#include <nanoflann.hpp>
#endif

namespace {

constexpr int kPoints = 1000000;

std::vector<JPoint3d> RandomPoints(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> xy(0, 10000), z(0, 100);
  std::vector<JPoint3d> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pts.emplace_back(500000 + xy(rng), 3000000 + xy(rng), z(rng));
  return pts;
}

std::vector<JPoint3d> SortedPoints(int n) {
  std::vector<JPoint3d> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pts.emplace_back(500000 + 0.5 * i, 3000000 + 0.25 * i, 20 + 0.001 * (i % 5000));
  return pts;
}

void Build(benchmark::State& state, const std::vector<JPoint3d>& pts) {
  for (auto _ : state) {
    JPoint3dArray list;
    for (const JPoint3d& p : pts) list.AddPoint(p, 1e-5);
    // A search, so that the whole index is built.
    benchmark::DoNotOptimize(list.FindPoint8(pts.front(), 1e-3));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}

void BM_BuildRandom(benchmark::State& state) {
  static const auto pts = RandomPoints(kPoints);
  Build(state, pts);
}
BENCHMARK(BM_BuildRandom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildSorted(benchmark::State& state) {
  static const auto pts = SortedPoints(kPoints);
  Build(state, pts);
}
BENCHMARK(BM_BuildSorted)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list's own storage without index (a point carries four texts beside its
// coordinates): the floor under building through the list.
void BM_ListOnlySorted(benchmark::State& state) {
  static const auto pts = SortedPoints(kPoints);
  for (auto _ : state) {
    JPoint3dArray list;
    for (const JPoint3d& p : pts) list.Add(p);
    benchmark::DoNotOptimize(list.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_ListOnlySorted)->Unit(benchmark::kMillisecond)->Iterations(3);

// The index alone, as the list drives it (the list's own copies of the points left out),
// which is what a kd-tree build compares with.
void IndexBuild(benchmark::State& state, const std::vector<JPoint3d>& pts) {
  for (auto _ : state) {
    Octree index;
    int idx = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) index.AddPoint8(pts[i], static_cast<int>(i), idx, 1e-5);
    benchmark::DoNotOptimize(index.FindPoint8(pts.front(), 1e-3));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}

void BM_IndexBuildRandom(benchmark::State& state) {
  static const auto pts = RandomPoints(kPoints);
  IndexBuild(state, pts);
}
BENCHMARK(BM_IndexBuildRandom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IndexBuildSorted(benchmark::State& state) {
  static const auto pts = SortedPoints(kPoints);
  IndexBuild(state, pts);
}
BENCHMARK(BM_IndexBuildSorted)->Unit(benchmark::kMillisecond)->Iterations(3);

JPoint3dArray& Indexed(bool sorted) {
  static std::unique_ptr<JPoint3dArray> lists[2];
  auto& l = lists[sorted ? 1 : 0];
  if (!l) {
    l = std::make_unique<JPoint3dArray>();
    for (const JPoint3d& p : sorted ? SortedPoints(kPoints) : RandomPoints(kPoints)) l->AddPoint(p, 1e-5);
    l->FindPoint8((*l)[0], 1e-3);
  }
  return *l;
}

// A point within r of the query (the coincidence test of every insertion).
void BM_FindPoint(benchmark::State& state) {
  JPoint3dArray& list = Indexed(state.range(0) != 0);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, list.GetSize() - 1);
  for (auto _ : state) {
    JPoint3d p = list[pick(rng)];
    p.x += 0.001;
    benchmark::DoNotOptimize(list.FindPoint8(p, 0.01));
  }
}
BENCHMARK(BM_FindPoint)->Arg(0)->Arg(1);

// Every point within r (about 30 of them in either cloud), as the terrain asks.
void BM_RadiusSearch(benchmark::State& state) {
  const bool sorted = state.range(0) != 0;
  JPoint3dArray& list = Indexed(sorted);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, list.GetSize() - 1);
  const double r = sorted ? 8.0 : 30.0;
  for (auto _ : state) benchmark::DoNotOptimize(list.FindNearPoint8(list[pick(rng)], r, -1));
}
BENCHMARK(BM_RadiusSearch)->Arg(0)->Arg(1);

#ifdef QUOR_BENCH_PEERS
// The peer gets the coordinates packed, as a caller of it would hold them.
struct Cloud {
  std::vector<std::array<double, 3>> pts;
  explicit Cloud(const std::vector<JPoint3d>& from) {
    pts.reserve(from.size());
    for (const JPoint3d& p : from) pts.push_back({p.x, p.y, p.z});
  }
  std::size_t kdtree_get_point_count() const { return pts.size(); }
  double kdtree_get_pt(std::size_t i, std::size_t d) const { return pts[i][d]; }
  template <class B>
  bool kdtree_get_bbox(B&) const {
    return false;
  }
};
using KdIndex = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 3>;

void PeerBuild(benchmark::State& state, const std::vector<JPoint3d>& pts) {
  const Cloud cloud(pts);
  for (auto _ : state) {
    KdIndex index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    benchmark::DoNotOptimize(index.m_size);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}

void BM_PeerBuildRandom(benchmark::State& state) {
  static const auto pts = RandomPoints(kPoints);
  PeerBuild(state, pts);
}
BENCHMARK(BM_PeerBuildRandom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeerBuildSorted(benchmark::State& state) {
  static const auto pts = SortedPoints(kPoints);
  PeerBuild(state, pts);
}
BENCHMARK(BM_PeerBuildSorted)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeerIndexBuildRandom(benchmark::State& state) {
  static const auto pts = RandomPoints(kPoints);
  PeerBuild(state, pts);
}
BENCHMARK(BM_PeerIndexBuildRandom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeerIndexBuildSorted(benchmark::State& state) {
  static const auto pts = SortedPoints(kPoints);
  PeerBuild(state, pts);
}
BENCHMARK(BM_PeerIndexBuildSorted)->Unit(benchmark::kMillisecond)->Iterations(3);

struct PeerIndexed {
  Cloud cloud;
  KdIndex index;
  explicit PeerIndexed(const std::vector<JPoint3d>& pts)
      : cloud(pts), index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10)) {
    index.buildIndex();
  }
};

PeerIndexed& PeerFor(bool sorted) {
  static std::unique_ptr<PeerIndexed> peers[2];
  auto& p = peers[sorted ? 1 : 0];
  if (!p) p = std::make_unique<PeerIndexed>(sorted ? SortedPoints(kPoints) : RandomPoints(kPoints));
  return *p;
}

// The nearest point to a query next to a stored point (the peer's coincidence test).
void BM_PeerFindPoint(benchmark::State& state) {
  PeerIndexed& peer = PeerFor(state.range(0) != 0);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(peer.cloud.pts.size()) - 1);
  for (auto _ : state) {
    const auto& p = peer.cloud.pts[static_cast<std::size_t>(pick(rng))];
    const double q[3] = {p[0] + 0.001, p[1], p[2]};
    uint32_t idx = 0;
    double d2 = 0;
    benchmark::DoNotOptimize(peer.index.knnSearch(q, 1, &idx, &d2));
    benchmark::DoNotOptimize(idx);
  }
}
BENCHMARK(BM_PeerFindPoint)->Arg(0)->Arg(1);

// Every point within r, sorted by distance.
void BM_PeerRadiusSearch(benchmark::State& state) {
  const bool sorted = state.range(0) != 0;
  PeerIndexed& peer = PeerFor(sorted);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(peer.cloud.pts.size()) - 1);
  const double r = sorted ? 8.0 : 30.0;
  std::vector<std::pair<uint32_t, double>> found;
  for (auto _ : state) {
    const auto& p = peer.cloud.pts[static_cast<std::size_t>(pick(rng))];
    benchmark::DoNotOptimize(peer.index.radiusSearch(p.data(), r * r, found, nanoflann::SearchParams()));
  }
}
BENCHMARK(BM_PeerRadiusSearch)->Arg(0)->Arg(1);
#endif

}  // namespace
