// Booleans of mesh solids: two overlapping meshed spheres of about 1e4 and 1e5
// triangles each, and a terrain slab of about 1e5 triangles cut by box solids. Each
// run builds the operands afresh (the operation replaces the first one's faces); the
// faces of the result are reported as a counter. With QUOR_BENCH_PEERS the same
// operands go through CGAL's corefinement on a Surface_mesh, for the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#ifdef QUOR_BENCH_PEERS
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <map>
#include <vector>

#include "QuorView/MeshTriangles.h"
#endif

#include "QuorView/BoolOperator.h"
#include "QuorView/JSolid.h"

namespace {

std::unique_ptr<JSolid> Sphere(double cx, double cy, double cz, double r, int rings, int segments) {
  auto s = std::make_unique<JSolid>();
  auto at = [&](int i, int j) {
    const double th = M_PI * i / rings, ph = 2 * M_PI * j / segments;
    return JPoint3d(cx + r * std::sin(th) * std::cos(ph), cy + r * std::sin(th) * std::sin(ph),
                    cz + r * std::cos(th));
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const JPoint3d a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (i > 0) s->m_Faces.Add(JFace3d(a, b, d));
      if (i + 1 < rings) s->m_Faces.Add(JFace3d(b, c, d));
    }
  }
  return s;
}

void Quad(JSolid& s, JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d) {
  s.m_Faces.Add(JFace3d(a, b, c));
  s.m_Faces.Add(JFace3d(a, c, d));
}

std::unique_ptr<JSolid> Box(double x0, double y0, double z0, double x1, double y1, double z1) {
  auto s = std::make_unique<JSolid>();
  Quad(*s, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});
  Quad(*s, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
  Quad(*s, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
  Quad(*s, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
  Quad(*s, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
  Quad(*s, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});
  return s;
}

// A closed slab under a rolling surface of n x n squares (2 n^2 triangles on top).
std::unique_ptr<JSolid> Terrain(int n) {
  auto s = std::make_unique<JSolid>();
  const double size = 100.0, bottom = -20.0;
  auto h = [&](int i, int j) {
    const double x = size * i / n, y = size * j / n;
    return 5 * std::sin(x * 0.13) * std::cos(y * 0.11) + 0.02 * x;
  };
  auto p = [&](int i, int j) { return JPoint3d(size * i / n, size * j / n, h(i, j)); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) Quad(*s, p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1));
  for (int k = 0; k < n; ++k) {
    // The four sides, each a strip of quadrilaterals down to the bottom.
    const JPoint3d a0 = p(k, 0), a1 = p(k + 1, 0);
    Quad(*s, a0, {a0.x, a0.y, bottom}, {a1.x, a1.y, bottom}, a1);
    const JPoint3d b0 = p(n, k), b1 = p(n, k + 1);
    Quad(*s, b0, {b0.x, b0.y, bottom}, {b1.x, b1.y, bottom}, b1);
    const JPoint3d c0 = p(k + 1, n), c1 = p(k, n);
    Quad(*s, c0, {c0.x, c0.y, bottom}, {c1.x, c1.y, bottom}, c1);
    const JPoint3d d0 = p(0, k + 1), d1 = p(0, k);
    Quad(*s, d0, {d0.x, d0.y, bottom}, {d1.x, d1.y, bottom}, d1);
  }
  // The bottom: a fan from its centre to every corner of the sides, so that the slab
  // is closed without corners in the middle of an edge (the peer needs that).
  const JPoint3d mid(size / 2, size / 2, bottom);
  auto rim = [&](int k) {
    const int side = k / n, t = k % n;
    const int i = side == 0 ? t : side == 1 ? n : side == 2 ? n - t : 0;
    const int j = side == 0 ? 0 : side == 1 ? t : side == 2 ? n : n - t;
    return JPoint3d(size * i / n, size * j / n, bottom);
  };
  for (int k = 0; k < 4 * n; ++k) s->m_Faces.Add(JFace3d(mid, rim((k + 1) % (4 * n)), rim(k)));
  return s;
}

// Enclosed volume of the result (faces fanned from their first corner), to set beside
// the peer's.
double Volume(const JSolid& s) {
  double v = 0;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    const JVertexArray& c = s.m_Faces[f].m_aVertex;
    const JPoint3d& a = c[0].m_ptPos;
    for (int k = 1; k + 1 < c.GetSize(); ++k) {
      const JPoint3d& b = c[k].m_ptPos;
      const JPoint3d& d = c[k + 1].m_ptPos;
      v += a.x * (b.y * d.z - b.z * d.y) + a.y * (b.z * d.x - b.x * d.z) + a.z * (b.x * d.y - b.y * d.x);
    }
  }
  return v / 6;
}

void BM_Spheres(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  const int rings = static_cast<int>(state.range(1));
  const int segments = 2 * rings;
  int faces = 0;
  double volume = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto a = Sphere(0, 0, 0, 1, rings, segments);
    auto b = Sphere(0.6, 0.3, 0.2, 0.9, rings, segments);
    state.ResumeTiming();
    std::string why;
    if (!BoolOperator::booleanOper(method, a.get(), b.get(), &why)) state.SkipWithError(why.c_str());
    faces = a->m_Faces.GetSize();
    volume = Volume(*a);
  }
  state.counters["volume"] = volume;
  state.counters["input faces"] = 2.0 * rings * segments - 2 * segments;
  state.counters["result faces"] = faces;
}
// About 1e4 and 1e5 triangles per sphere.
BENCHMARK(BM_Spheres)
    ->ArgsProduct({{0, 1, 2}, {50, 158}})
    ->ArgNames({"method", "rings"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_TerrainBoxes(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  int faces = 0;
  double volume = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto slab = Terrain(224);  // 100352 triangles on top
    auto pit = Box(20, 20, -8, 45, 40, 12);
    auto mound = Box(60, 55, -3, 90, 75, 15);
    state.ResumeTiming();
    std::string why;
    bool ok = BoolOperator::booleanOper(method, slab.get(), pit.get(), &why);
    if (method != BspTree::Intersection)
      ok = ok && BoolOperator::booleanOper(method, slab.get(), mound.get(), &why);
    if (!ok) state.SkipWithError(why.c_str());
    faces = slab->m_Faces.GetSize();
    volume = Volume(*slab);
  }
  state.counters["volume"] = volume;
  state.counters["result faces"] = faces;
}
BENCHMARK(BM_TerrainBoxes)->DenseRange(0, 2)->ArgName("method")->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef QUOR_BENCH_PEERS
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The solid's triangles as a Surface_mesh, corners equal to 1e-9 m made one (the
// sphere's seam meets itself only to rounding).
Surface ToSurface(const JSolid& s) {
  Surface m;
  std::map<std::array<long long, 3>, Surface::Vertex_index> ids;
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    const JVertexArray& v = s.m_Faces[f].m_aVertex;
    tris.clear();
    quor::FaceTriangles(v, tris);
    for (const auto& t : tris) {
      Surface::Vertex_index c[3];
      for (int k = 0; k < 3; ++k) {
        const JPoint3d& p = v[t[static_cast<std::size_t>(k)]].m_ptPos;
        const std::array<long long, 3> key{std::llround(p.x * 1e9), std::llround(p.y * 1e9),
                                           std::llround(p.z * 1e9)};
        auto it = ids.find(key);
        if (it == ids.end()) it = ids.emplace(key, m.add_vertex(Kernel::Point_3(p.x, p.y, p.z))).first;
        c[k] = it->second;
      }
      m.add_face(c[0], c[1], c[2]);
    }
  }
  return m;
}

bool PeerBoolean(BspTree::Method method, Surface& a, Surface& b, Surface& out) {
  switch (method) {
    case BspTree::Union: return PMP::corefine_and_compute_union(a, b, out);
    case BspTree::Intersection: return PMP::corefine_and_compute_intersection(a, b, out);
    default: return PMP::corefine_and_compute_difference(a, b, out);
  }
}

void BM_Spheres_Peer(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  const int rings = static_cast<int>(state.range(1));
  std::size_t faces = 0;
  double volume = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Surface a = ToSurface(*Sphere(0, 0, 0, 1, rings, 2 * rings));
    Surface b = ToSurface(*Sphere(0.6, 0.3, 0.2, 0.9, rings, 2 * rings));
    Surface out;
    state.ResumeTiming();
    if (!PeerBoolean(method, a, b, out)) state.SkipWithError("failed");
    faces = out.number_of_faces();
    volume = CGAL::to_double(PMP::volume(out));
  }
  state.counters["volume"] = volume;
  state.counters["result faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_Spheres_Peer)
    ->ArgsProduct({{0, 1, 2}, {50, 158}})
    ->ArgNames({"method", "rings"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_TerrainBoxes_Peer(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  std::size_t faces = 0;
  double volume = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Surface slab = ToSurface(*Terrain(224));
    Surface pit = ToSurface(*Box(20, 20, -8, 45, 40, 12));
    Surface mound = ToSurface(*Box(60, 55, -3, 90, 75, 15));
    Surface out, out2;
    state.ResumeTiming();
    bool ok = PeerBoolean(method, slab, pit, out);
    if (method != BspTree::Intersection) ok = ok && PeerBoolean(method, out, mound, out2);
    if (!ok) state.SkipWithError("failed");
    const Surface& r = method != BspTree::Intersection ? out2 : out;
    faces = r.number_of_faces();
    volume = CGAL::to_double(PMP::volume(r));
  }
  state.counters["volume"] = volume;
  state.counters["result faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_TerrainBoxes_Peer)->DenseRange(0, 2)->ArgName("method")->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
