// Terrain model: triangulation, elevation look-ups, contours and face splitting at
// sizes a survey gives. With peers, CGAL's Delaunay triangulation (exact predicates)
// meshes the same random and grid points in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "QuorView/CTriangle.h"
#include "QuorView/CTriangle3.h"
#include "QuorView/JContour.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/TerrainMesh.h"

#ifdef QUOR_BENCH_PEERS
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

// Generates random and grid terrain points and times the work done on them. The triangulation is
// measured as the whole CTriangle model, as the bare engine, and, when QUOR_BENCH_PEERS is
// defined, as the peer library, both separately and in alternating rounds. The later benchmarks
// build a triangulated surface first and time only what is done with it: elevation queries,
// contours, face splitting and slope passes. Fixed seeds matter throughout, because benchmarks
// that are to be compared must receive the same points.
JPoint3dArray RandomPts(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 10000);
  JPoint3dArray a;
  a.Vector().reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The two declarators are evaluated in order, x before y, so a seed gives the same pairs on
    // every run with the same standard library.
    const double x = u(rng), y = u(rng);
    // Heights stay between 65 and 135, that is 100 plus or minus 20 and 15. The levels 105 and 110
    // used further down therefore cut through the surface.
    a.Vector().emplace_back(x, y, 100 + 20 * std::sin(x / 700) + 15 * std::cos(y / 900));
  }
  return a;
}

JPoint3dArray GridPts(int n) {
  // The root is cut to a whole number, so a request for 100000 gives 316 x 316 = 99856 points.
  // Callers count items with GetSize() for this reason, not with the requested size.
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
  int faces = 0;
  for (auto _ : state) {
    CTriangle m(pts);
    faces = m.Calculate();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = faces;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriangulateRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TriangulateGrid(benchmark::State& state) {
  JPoint3dArray pts = GridPts(static_cast<int>(state.range(0)));
  int faces = 0;
  for (auto _ : state) {
    CTriangle m(pts);
    faces = m.Calculate();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = faces;
  state.SetItemsProcessed(state.iterations() * pts.GetSize());
}
BENCHMARK(BM_TriangulateGrid)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A grid in random order: four points on one circle in every cell, met in any order.
void BM_TriangulateShuffledGrid(benchmark::State& state) {
  JPoint3dArray pts = GridPts(static_cast<int>(state.range(0)));
  // The fixed seed gives the same shuffled order whenever the function is entered again, so
  // repeated runs stay comparable.
  std::shuffle(pts.Vector().begin(), pts.Vector().end(), std::mt19937(7));
  for (auto _ : state) {
    CTriangle m(pts);
    benchmark::DoNotOptimize(m.Calculate());
  }
  state.SetItemsProcessed(state.iterations() * pts.GetSize());
}
BENCHMARK(BM_TriangulateShuffledGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The triangulation alone, without the model around it (point copies, elevation set,
// point-face lists, outline completion): what the peer below does.
void EngineRun(benchmark::State& state, const JPoint3dArray& pts) {
  const int n = pts.GetSize();
  // Holds x, y pairs for the n points and room for three more vertices at the end: 10000 points
  // take 20006 doubles, the last six starting at index 20000.
  std::vector<double> xy(2 * static_cast<size_t>(n) + 6);
  for (int i = 0; i < n; ++i) {
    xy[2 * static_cast<size_t>(i)] = pts[i].x;
    xy[2 * static_cast<size_t>(i) + 1] = pts[i].y;
  }
  // The frame vertices must be in place before Triangulate reads the array. It is still given n,
  // the count without them.
  quor::terrain::FrameVertices(xy.data(), n, quor::terrain::kFrameFactor, &xy[2 * static_cast<size_t>(n)]);
  std::vector<quor::terrain::Tri> faces;
  int count = 0;
  for (auto _ : state) {
    count = quor::terrain::Triangulate(xy.data(), n, faces);
    benchmark::DoNotOptimize(count);
  }
  state.counters["faces"] = count;
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_TriangulateEngineRandom(benchmark::State& state) {
  EngineRun(state, RandomPts(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_TriangulateEngineRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TriangulateEngineGrid(benchmark::State& state) {
  EngineRun(state, GridPts(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TriangulateEngineGrid)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

#ifdef QUOR_BENCH_PEERS
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<K>;

void PeerRun(benchmark::State& state, const JPoint3dArray& pts) {
  std::vector<K::Point_2> in;
  in.reserve(static_cast<size_t>(pts.GetSize()));
  // The conversion stays outside the timed loop, and z is dropped because the peer triangulates in
  // the plane.
  for (int i = 0; i < pts.GetSize(); ++i) in.emplace_back(pts[i].x, pts[i].y);
  size_t faces = 0;
  for (auto _ : state) {
    Delaunay dt;
    dt.insert(in.begin(), in.end());
    faces = dt.number_of_faces();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = static_cast<double>(faces);
  state.SetItemsProcessed(state.iterations() * pts.GetSize());
}

void BM_PeerDelaunayRandom(benchmark::State& state) {
  PeerRun(state, RandomPts(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_PeerDelaunayRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PeerDelaunayGrid(benchmark::State& state) {
  PeerRun(state, GridPts(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PeerDelaunayGrid)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The terrain model against the peer on the same points in one run: they take turns,
// five rounds, and the counters give both medians and their ratio, so that a loaded
// machine slows both alike. Grid points come row by row, as a grid survey lists them.
double Milliseconds(const std::function<void()>& run) {
  const auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  // Sorting works on the by-value copy, so the caller's order is kept. Five values give index 2,
  // the middle one; an even count gives the upper of the two middle values. The list must not be
  // empty.
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void AgainstPeer(benchmark::State& state, JPoint3dArray pts) {
  std::vector<K::Point_2> in;
  in.reserve(static_cast<size_t>(pts.GetSize()));
  for (int i = 0; i < pts.GetSize(); ++i) in.emplace_back(pts[i].x, pts[i].y);
  std::vector<double> suite, peer;
  int faces = 0;
  size_t peerFaces = 0;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      // Both lambdas build, fill and destroy their triangulation, so setup and clean-up count for
      // both sides. The peer's point conversion was done beforehand.
      suite.push_back(Milliseconds([&] {
        CTriangle m(pts);
        faces = m.Calculate();
      }));
      peer.push_back(Milliseconds([&] {
        Delaunay dt;
        dt.insert(in.begin(), in.end());
        peerFaces = dt.number_of_faces();
      }));
    }
  }
  const double s = Median(suite), p = Median(peer);
  state.counters["suite_ms"] = s;
  state.counters["peer_ms"] = p;
  // A ratio above 1 means the terrain model was slower: 12 ms against 10 ms gives 1.2. A peer
  // median of 0 gives 0 instead of a division by zero.
  state.counters["ratio"] = p > 0 ? s / p : 0;
  state.counters["faces"] = faces;
  state.counters["peer_faces"] = static_cast<double>(peerFaces);
}

void BM_GridAgainstPeer(benchmark::State& state) { AgainstPeer(state, GridPts(static_cast<int>(state.range(0)))); }
// One iteration already holds five rounds of both sides, so the time reported for it is their sum;
// the comparison is in the counters.
BENCHMARK(BM_GridAgainstPeer)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RandomAgainstPeer(benchmark::State& state) {
  AgainstPeer(state, RandomPts(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_RandomAgainstPeer)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);
#endif

// 10^5 look-ups on a model of about 10^6 faces (500 000 points).
void BM_ElevationLookups(benchmark::State& state) {
  // Built on the first call and kept for the life of the process, because the library may enter
  // this function several times while it settles the iteration count.
  static CTriangle* model = [] {
    JPoint3dArray pts = RandomPts(500000, 2);
    auto* m = new CTriangle(pts);
    m->Calculate();
    double z;
    // Asking once here keeps that one-time cost out of the first timed pass.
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
      // The return values are summed and the sum is kept alive below, so the compiler cannot drop
      // the look-ups.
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
    // With heights from 65 to 135, a step of 0.5 allows at most 141 levels.
    c.m_dInterval = 0.5;
    c.AddTriangle(tri);
    benchmark::DoNotOptimize(c.LineCount());
  }
  state.counters["triangles"] = tri.m_nTriangle;
}
BENCHMARK(BM_Contours)->Unit(benchmark::kMillisecond)->Iterations(1);

// Splitting every face of a 10^5-face surface at a platform level.
void BM_SplitAtPlatformLevel(benchmark::State& state) {
  // A Delaunay mesh has nearly twice as many triangles as points, hence 50000 points for about
  // 10^5 faces.
  JPoint3dArray pts = RandomPts(50000, 5);
  CTriangle m(pts);
  m.Calculate();
  JFace3dArray faces = m.GetAllFace();
  for (auto _ : state) {
    // A new output list for each pass keeps pieces from earlier passes from piling up.
    JFace3dArray out;
    int split = 0;
    for (int i = 0; i < faces.GetSize(); ++i) split += CTriangle::SplitFace1(out, faces[i], 105.0);
    benchmark::DoNotOptimize(split);
  }
  state.counters["faces"] = faces.GetSize();
}
BENCHMARK(BM_SplitAtPlatformLevel)->Unit(benchmark::kMillisecond);

// Cut and fill slopes of a 2000 m square platform at 110 m over a 10^5-face terrain:
// every face outside the platform queued for both passes with the level ground of 1:1.5
// slopes rising (cut) and falling (fill) from the border, then both passes and the
// slope outlines.
void BM_CutAndFillSlopes(benchmark::State& state) {
  JPoint3dArray pts = RandomPts(50000, 6);
  CTriangle base(pts);
  base.Calculate();
  const JFace3dArray faces = base.GetAllFace();
  JPoint3dArray sq(JPoint3d(4000, 4000, 110), JPoint3d(6000, 4000, 110), JPoint3d(6000, 6000, 110),
                   JPoint3d(4000, 6000, 110));
  JPolyLine border(sq, 1, -1.0, "", 1.0);
  auto outside = [](const JPoint3d& p) {
    // Distance in plan from the square, 0 inside it or on its border. For (3700, 6400), dx is 300
    // and dy is 400, which gives 500.
    const double dx = std::max({4000 - p.x, 0.0, p.x - 6000});
    const double dy = std::max({4000 - p.y, 0.0, p.y - 6000});
    return std::hypot(dx, dy);
  };
  long pieces = 0, outlines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The model and its queues are built anew for every iteration with the timer stopped, so both
    // passes start from the same input each time.
    CTriangle m(pts);
    auto* solid = dynamic_cast<JSolid*>(m.GetResultImage(2, "SOLID", nullptr, nullptr));
    for (int i = 0; i < faces.GetSize(); ++i) {
      const JFace3d& f = faces[i];
      double d[3];
      bool in = true;
      for (int k = 0; k < 3; ++k) {
        d[k] = outside(f.m_aVertex[k].m_ptPos);
        in = in && d[k] == 0;
      }
      // Skips a face only when all three corners are on the platform. A face that crosses the
      // border is queued whole, with distance 0 at its inner corners.
      if (in) continue;
      // This number identifies the face from here on: it goes into the face lists and is the key
      // of the ground maps.
      const int n = solid->AddFace(f);
      for (int fill = 0; fill <= 1; ++fill) {
        CDoubleArray row;
        for (int k = 0; k < 3; ++k) {
          row.push_back(f.m_aVertex[k].m_ptPos.x);
          // Each corner adds its x and the slope level there, six numbers a face. A corner 30 m
          // out gets 110 + 20 = 130 for cut and 110 - 20 = 90 for fill.
          row.push_back(110 + (fill ? -1 : 1) * d[k] / 1.5);
        }
        (fill ? m.m_aFillFace : m.m_aCutFace).push_back(n);
        auto& rows = fill ? m.m_aFillGround : m.m_aCutGround;
        // The row must be added before the map entry is written, because the entry stores size - 1
        // as the row's index: the third row is stored as 2.
        rows.push_back(row);
        (fill ? m.m_mapFillGround : m.m_mapCutGround)[n] = static_cast<int>(rows.size()) - 1;
      }
    }
    state.ResumeTiming();
    // Declared outside the loop, so the fill pass, which runs first, and the cut pass share it;
    // made and lines start empty in each pass.
    CIntArray split;
    JFace3dArray unused;
    for (int fill = 1; fill >= 0; --fill) {
      CIntArray made;
      JImageArray lines, out, none;
      m.CalRampLine2(unused, made, split, lines, fill);
      // Takes the lines object that CalRampLine2 was given just before, so the two calls must keep
      // this order and the same fill value.
      m.CreateSlopeEnt(out, none, &border, &border, unused, lines, fill);
      pieces += static_cast<long>(made.size());
      outlines += out.GetSize() / 2;
    }
  }
  state.counters["faces"] = faces.GetSize();
  // The totals run over all iterations, and kAvgIterations divides them by the iteration count:
  // 300 pieces in 3 iterations are shown as 100.
  state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
  state.counters["outlines"] = benchmark::Counter(static_cast<double>(outlines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CutAndFillSlopes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
