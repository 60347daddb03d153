// Booleans of mesh solids: two overlapping meshed spheres of about 1e4 and 1e5
// triangles each, a terrain slab of about 1e5 triangles cut by box solids, and a box
// with a through-cylinder whose caps lie in the box's faces (its result's triangles and
// the thinnest of them). Each run builds the operands afresh (the operation replaces the
// first one's faces). With QUOR_BENCH_PEERS the same operands go through CGAL's
// corefinement on a Surface_mesh in the same run: the suite and the peer take turns,
// several rounds, and the counters give the medians of both (suite_ms, peer_ms, suite_MB,
// peer_MB), their ratios (ratio, mem_ratio) and each result's volume and faces.
//
// Each run happens in a forked child, so that time and memory are the operation's
// own: the time is taken around the operation alone (manual time), and the memory is
// the child's highest resident size during the operation less its size before it
// (free memory is handed back and the high-water mark reset just before the operation
// starts).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Resident size now (VmRSS) or its high-water mark (VmHWM), in kB; -1 when unknown.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
  return -1;
}

struct Outcome {
  double seconds = 0;
  double peakMb = 0;
  double faces = 0;
  double volume = 0;
  double area = 0;
  double thinnest = 0;  // smallest triangle height, in micrometres
  bool ok = false;
  char why[160] = {};
};

// Runs setup (builds the operands, returns the operation), then the operation, in a
// forked child; op fills faces, volume, ok and why.
template <class Setup>
Outcome InChild(Setup&& setup) {
  Outcome r;
  int fd[2];
  if (pipe(fd) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    Outcome o;
    auto op = setup();
    // Memory the setup freed goes back to the system, so that reusing it counts.
    malloc_trim(0);
    const long before = StatusKb("VmRSS");
    {
      std::ofstream clear("/proc/self/clear_refs");
      clear << "5";  // resets VmHWM to the current size
    }
    const auto t0 = std::chrono::steady_clock::now();
    op(o);
    const auto t1 = std::chrono::steady_clock::now();
    const long peak = StatusKb("VmHWM");
    o.seconds = std::chrono::duration<double>(t1 - t0).count();
    o.peakMb = (peak >= 0 && before >= 0) ? (peak - before) / 1024.0 : -1;
    const ssize_t w = write(fd[1], &o, sizeof o);
    _exit(w == static_cast<ssize_t>(sizeof o) ? 0 : 1);
  }
  close(fd[1]);
  if (pid < 0 || read(fd[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) {
    r = Outcome();
    std::snprintf(r.why, sizeof r.why, "the child did not report");
  }
  close(fd[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

constexpr int kRounds = 5;

// Runs suite and, when given, peer (each a run in a child) in turns, and reports the
// medians; the iteration's time is the suite's median.
void Besides(benchmark::State& state, const std::function<Outcome()>& suite, const std::function<Outcome()>& peer) {
  for (auto _ : state) {
    std::vector<double> ms[2], mb[2];
    Outcome last[2];
    for (int round = 0; round < kRounds; ++round) {
      for (int who = 0; who < (peer ? 2 : 1); ++who) {
        const Outcome o = who == 0 ? suite() : peer();
        if (!o.ok) {
          state.SkipWithError(o.why[0] ? o.why : who == 0 ? "the suite failed" : "the peer failed");
          return;
        }
        ms[who].push_back(o.seconds * 1e3);
        mb[who].push_back(o.peakMb);
        last[who] = o;
      }
    }
    const double sMs = Median(ms[0]), sMb = Median(mb[0]);
    state.SetIterationTime(sMs / 1e3);
    state.counters["suite_ms"] = sMs;
    state.counters["suite_MB"] = sMb;
    state.counters["volume"] = last[0].volume;
    state.counters["faces"] = last[0].faces;
    if (last[0].thinnest > 0) {
      state.counters["area"] = last[0].area;
      state.counters["thinnest_um"] = last[0].thinnest;
    }
    if (!peer) continue;
    const double pMs = Median(ms[1]), pMb = Median(mb[1]);
    state.counters["peer_ms"] = pMs;
    state.counters["peer_MB"] = pMb;
    state.counters["ratio"] = pMs > 0 ? sMs / pMs : 0;
    state.counters["mem_ratio"] = pMb > 0 ? sMb / pMb : 0;
    state.counters["peer_volume"] = last[1].volume;
    state.counters["peer_faces"] = last[1].faces;
    if (last[1].thinnest > 0) state.counters["peer_thinnest_um"] = last[1].thinnest;
  }
}

// Area and the smallest height of a triangle (twice its area over its longest edge)
// of triangles given by their corners, about a corner so far coordinates keep digits.
struct TriangleStats {
  double area = 0, thinnest = INFINITY;
  void Add(const double a[3], const double b[3], const double c[3]) {
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double w[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double n = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
    const double longest = std::max({std::hypot(u[0], u[1], u[2]), std::hypot(v[0], v[1], v[2]), std::hypot(w[0], w[1], w[2])});
    area += n / 2;
    if (longest > 0) thinnest = std::min(thinnest, n / longest);
  }
};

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

// A 10 m box and a cylinder of radius 3 through it, its caps in the box's top and
// bottom, at the origin and at 4e7 m: arguments method, sides of the cylinder, far.
std::unique_ptr<JSolid> Cylinder(double cx, double cy, double z0, double z1, double r, int n) {
  auto s = std::make_unique<JSolid>();
  auto at = [&](int k, double z) {
    const double a = 2 * M_PI * (k % n) / n;
    return JPoint3d(cx + r * std::cos(a), cy + r * std::sin(a), z);
  };
  JPoint3dArray bottom, top;
  for (int k = 0; k < n; ++k) {
    bottom.Add(at(n - k, z0));
    top.Add(at(k, z1));
  }
  s->m_Faces.Add(JFace3d(JVertexArray(bottom)));
  s->m_Faces.Add(JFace3d(JVertexArray(top)));
  for (int k = 0; k < n; ++k) Quad(*s, at(k, z0), at(k + 1, z0), at(k + 1, z1), at(k, z1));
  return s;
}
JPoint3d CapsOrigin(bool far) { return far ? JPoint3d(3.95e7, 4.0e6, 120) : JPoint3d(0, 0, 0); }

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

#endif

// Outcomes of the three cases, the suite's and the peer's, each a run in a child.
Outcome SuiteSpheres(BspTree::Method method, int rings) {
  return InChild([&] {
    std::shared_ptr<JSolid> a = Sphere(0, 0, 0, 1, rings, 2 * rings);
    std::shared_ptr<JSolid> b = Sphere(0.6, 0.3, 0.2, 0.9, rings, 2 * rings);
    return [a, b, method](Outcome& r) {
      std::string why;
      r.ok = BoolOperator::booleanOper(method, a.get(), b.get(), &why);
      std::snprintf(r.why, sizeof r.why, "%s", why.c_str());
      r.faces = a->m_Faces.GetSize();
      r.volume = Volume(*a);
    };
  });
}

Outcome SuiteTerrain(BspTree::Method method) {
  return InChild([&] {
    std::shared_ptr<JSolid> slab = Terrain(224);  // 100352 triangles on top
    std::shared_ptr<JSolid> pit = Box(20, 20, -8, 45, 40, 12);
    std::shared_ptr<JSolid> mound = Box(60, 55, -3, 90, 75, 15);
    return [slab, pit, mound, method](Outcome& r) {
      std::string why;
      r.ok = BoolOperator::booleanOper(method, slab.get(), pit.get(), &why);
      if (method != BspTree::Intersection)
        r.ok = r.ok && BoolOperator::booleanOper(method, slab.get(), mound.get(), &why);
      std::snprintf(r.why, sizeof r.why, "%s", why.c_str());
      r.faces = slab->m_Faces.GetSize();
      r.volume = Volume(*slab);
    };
  });
}

Outcome SuiteCaps(BspTree::Method method, int n, const JPoint3d& o) {
  return InChild([&] {
    std::shared_ptr<JSolid> box = Box(o.x, o.y, o.z, o.x + 10, o.y + 10, o.z + 10);
    std::shared_ptr<JSolid> drill = Cylinder(o.x + 5, o.y + 5, o.z, o.z + 10, 3, n);
    return [box, drill, method, o](Outcome& out) {
      std::string why;
      out.ok = BoolOperator::booleanOper(method, box.get(), drill.get(), &why);
      std::snprintf(out.why, sizeof out.why, "%s", why.c_str());
      out.faces = box->m_Faces.GetSize();
      TriangleStats t;
      double v = 0;
      for (int f = 0; f < box->m_Faces.GetSize(); ++f) {
        const JVertexArray& c = box->m_Faces[f].m_aVertex;
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
          const JPoint3d q = c[k].m_ptPos - o;
          p[k][0] = q.x;
          p[k][1] = q.y;
          p[k][2] = q.z;
        }
        t.Add(p[0], p[1], p[2]);
        v += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) + p[0][1] * (p[1][2] * p[2][0] - p[1][0] * p[2][2]) +
             p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
      }
      out.area = t.area;
      out.thinnest = t.thinnest * 1e6;
      out.volume = v / 6;
    };
  });
}

#ifdef QUOR_BENCH_PEERS
Outcome PeerSpheres(BspTree::Method method, int rings) {
  return InChild([&] {
    auto a = std::make_shared<Surface>(ToSurface(*Sphere(0, 0, 0, 1, rings, 2 * rings)));
    auto b = std::make_shared<Surface>(ToSurface(*Sphere(0.6, 0.3, 0.2, 0.9, rings, 2 * rings)));
    return [a, b, method](Outcome& r) {
      Surface out;
      r.ok = PeerBoolean(method, *a, *b, out);
      r.faces = static_cast<double>(out.number_of_faces());
      r.volume = CGAL::to_double(PMP::volume(out));
    };
  });
}

Outcome PeerTerrain(BspTree::Method method) {
  return InChild([&] {
    auto slab = std::make_shared<Surface>(ToSurface(*Terrain(224)));
    auto pit = std::make_shared<Surface>(ToSurface(*Box(20, 20, -8, 45, 40, 12)));
    auto mound = std::make_shared<Surface>(ToSurface(*Box(60, 55, -3, 90, 75, 15)));
    return [slab, pit, mound, method](Outcome& r) {
      Surface out, out2;
      r.ok = PeerBoolean(method, *slab, *pit, out);
      if (method != BspTree::Intersection) r.ok = r.ok && PeerBoolean(method, out, *mound, out2);
      const Surface& res = method != BspTree::Intersection ? out2 : out;
      r.faces = static_cast<double>(res.number_of_faces());
      r.volume = CGAL::to_double(PMP::volume(res));
    };
  });
}

Outcome PeerCaps(BspTree::Method method, int n, const JPoint3d& o) {
  return InChild([&] {
    auto box = std::make_shared<Surface>(ToSurface(*Box(o.x, o.y, o.z, o.x + 10, o.y + 10, o.z + 10)));
    auto drill = std::make_shared<Surface>(ToSurface(*Cylinder(o.x + 5, o.y + 5, o.z, o.z + 10, 3, n)));
    return [box, drill, method, o](Outcome& out) {
      Surface res;
      out.ok = PeerBoolean(method, *box, *drill, res);
      out.faces = static_cast<double>(res.number_of_faces());
      TriangleStats t;
      double v = 0;
      for (auto f : res.faces()) {
        double c[3][3];
        int k = 0;
        for (auto h : CGAL::halfedges_around_face(res.halfedge(f), res)) {
          const auto& p = res.point(res.target(h));
          if (k < 3) {
            c[k][0] = CGAL::to_double(p.x()) - o.x;
            c[k][1] = CGAL::to_double(p.y()) - o.y;
            c[k][2] = CGAL::to_double(p.z()) - o.z;
          }
          ++k;
        }
        t.Add(c[0], c[1], c[2]);
        v += c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) + c[0][1] * (c[1][2] * c[2][0] - c[1][0] * c[2][2]) +
             c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
      }
      out.area = t.area;
      out.thinnest = t.thinnest * 1e6;
      out.volume = v / 6;
    };
  });
}
#define QUOR_PEER(call) [&] { return call; }
#else
#define QUOR_PEER(call) std::function<Outcome()>()
#endif

void BM_Spheres(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  const int rings = static_cast<int>(state.range(1));
  Besides(state, [&] { return SuiteSpheres(method, rings); }, QUOR_PEER(PeerSpheres(method, rings)));
  state.counters["input faces"] = 2.0 * rings * (2 * rings) - 2 * (2 * rings);
}
// About 1e4 and 1e5 triangles per sphere.
BENCHMARK(BM_Spheres)
    ->ArgsProduct({{0, 1, 2}, {50, 158}})
    ->ArgNames({"method", "rings"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

void BM_TerrainBoxes(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  Besides(state, [&] { return SuiteTerrain(method); }, QUOR_PEER(PeerTerrain(method)));
}
BENCHMARK(BM_TerrainBoxes)->DenseRange(0, 2)->ArgName("method")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_CoplanarCaps(benchmark::State& state) {
  const auto method = static_cast<BspTree::Method>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const JPoint3d o = CapsOrigin(state.range(2) != 0);
  Besides(state, [&] { return SuiteCaps(method, n, o); }, QUOR_PEER(PeerCaps(method, n, o)));
}
BENCHMARK(BM_CoplanarCaps)
    ->ArgsProduct({{1, 2}, {34, 64}, {0, 1}})
    ->ArgNames({"method", "sides", "far"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
