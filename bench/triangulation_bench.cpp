// Ear clipping of large simple outlines: a star of 10^5 corners (alternating tips and
// notches with jitter) and a comb of 10^5 corners (long thin teeth on a strip). With
// peers, CGAL's constrained Delaunay triangulation cuts the same outlines in the same
// run (the outline as a closed constraint, then the faces inside it marked).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3dArray.h"

#ifdef QUOR_BENCH_PEERS
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <deque>
#include <vector>
#endif

namespace {

// Times the triangulation of two large outlines, and checks every pass by its triangle count: a
// simple outline of n corners always gives n - 2 triangles. Star and Comb build the outlines
// before timing, and Run hands them to CGeometry3D. When QUOR_BENCH_PEERS is defined, PeerRun
// gives the same corners to CGAL, where CountInside supplies the count to check.
constexpr int kCorners = 100000;

// The angle grows with every corner, so the outline cannot cross itself whatever the jitter. Tips
// lie at radius 800 to 1000 and notches at 480 to 600. The fixed seed gives both libraries the
// same star.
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

// Makes 2 + 4 * teeth corners, so the size is rounded down: 100000 gives 24999 teeth and 99998
// corners. The corners run clockwise, while the star's run counter-clockwise.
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
    // The result holds three points per triangle, so 100000 corners must give 299994 points.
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

#ifdef QUOR_BENCH_PEERS
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<int, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;

// Faces inside the outline: those reached from the infinite face across an odd number
// of constraints.
int CountInside(Cdt& cdt) {
  // -1 marks a face as not yet visited. The infinite faces need it too, since the search starts
  // from one of them.
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = -1;
  std::deque<std::pair<Cdt::Face_handle, int>> queue{{cdt.infinite_face(), 0}};
  int inside = 0;
  while (!queue.empty()) {
    auto [f, level] = queue.front();
    queue.pop_front();
    // A face can be queued from several neighbours before it is visited; the first visit sets its
    // level and later ones are dropped.
    if (f->info() != -1) continue;
    f->info() = level;
    if (level % 2 == 1) ++inside;
    for (int i = 0; i < 3; ++i) {
      Cdt::Face_handle n = f->neighbor(i);
      if (n->info() != -1) continue;
      // Edge (f, i) is the one shared with neighbor(i). Crossing a constraint queues at the back
      // and any other edge at the front, so a whole level is finished before the next begins and
      // each face gets its lowest crossing count.
      if (cdt.is_constrained(Cdt::Edge(f, i)))
        queue.emplace_back(n, level + 1);
      else
        queue.emplace_front(n, level);
    }
  }
  return inside;
}

void PeerRun(benchmark::State& state, const JPoint3dArray& outline) {
  std::vector<K::Point_2> pts;
  for (const JPoint3d& p : outline) pts.emplace_back(p.x, p.y);
  for (auto _ : state) {
    Cdt cdt;
    // The last argument joins the last corner to the first. Left open, the outline would let the
    // search walk in at level 0 and nothing would count as inside.
    cdt.insert_constraint(pts.begin(), pts.end(), true);
    const int inside = CountInside(cdt);
    if (inside != outline.GetSize() - 2) {
      state.SkipWithError("triangulation failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * outline.GetSize());
}

void BM_PeerTriangulateStar(benchmark::State& state) { PeerRun(state, Star(kCorners)); }
BENCHMARK(BM_PeerTriangulateStar)->Unit(benchmark::kMillisecond);

void BM_PeerTriangulateComb(benchmark::State& state) { PeerRun(state, Comb(kCorners)); }
BENCHMARK(BM_PeerTriangulateComb)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
