#pragma once
// Point sets and the textbook triangulation procedure that the terrain tests compare
// the terrain's own triangulation with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "QuorView/CTriangle.h"
#include "QuorView/TerrainMesh.h"
#include "../../kernel/src/core/GeomPredicates.h"

namespace terrainfix {

using quor::terrain::Tri;

// Two faces over a square whose corners do not lie in one plane, so the elevation on
// the diagonal depends on which faces are meant.
inline CTriangle SquareModel() {
  JPoint3dArray sq(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(10, 10, 3), JPoint3d(0, 10, 4));
  CTriangle m(sq);
  m.Calculate();
  return m;
}

// Deterministic coordinates: whole multiples of 0.01 from a fixed generator.
inline std::vector<JPoint3d> RandomPoints(int n, uint32_t seed, double size = 1000.0) {
  std::mt19937 rng(seed);
  const uint32_t steps = static_cast<uint32_t>(size * 100);
  std::vector<JPoint3d> out;
  for (int i = 0; i < n; ++i) {
    const double x = (rng() % steps) / 100.0, y = (rng() % steps) / 100.0;
    out.emplace_back(x, y, 100.0 + std::sin(x / 50.0) * 10.0 + std::cos(y / 70.0) * 8.0);
  }
  return out;
}

inline std::vector<JPoint3d> GridPoints(int nx, int ny, double step) {
  std::vector<JPoint3d> out;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) out.emplace_back(i * step, j * step, (i * 7 + j * 3) % 11 * 0.5);
  return out;
}

inline JPoint3dArray ToArray(const std::vector<JPoint3d>& pts) {
  JPoint3dArray a;
  for (const auto& p : pts) a.Add(p);
  return a;
}

// Whether (px, py) lies strictly inside the circle through a, b, c, whichever way they
// turn; decided exactly.
inline bool StrictlyInCircle(double ax, double ay, double bx, double by, double cx, double cy,
                             double px, double py) {
  const double o = quorview::Orient2d(ax, ay, bx, by, cx, cy);
  const double in = quorview::InCircle(ax, ay, bx, by, cx, cy, px, py);
  return (o > 0 && in > 0) || (o < 0 && in < 0);
}

// The procedure as the terrain model's description states it, testing every face for
// every point, with the exact circle test that leaves a point on the circle outside (a
// point on top of one already placed is passed over). xy holds n points and then the
// three frame vertices. Returns the face count; faces[1..count] are the faces.
inline int LiteralTriangulate(const std::vector<double>& xy, int n, std::vector<Tri>& faces) {
  auto X = [&](int v) { return xy[2 * static_cast<size_t>(v - 1)]; };
  auto Y = [&](int v) { return xy[2 * static_cast<size_t>(v - 1) + 1]; };
  faces.assign(2, Tri());
  faces[1] = Tri{n + 1, n + 2, n + 3};
  int count = 1;
  struct Pair {
    int u, v;
    bool live;
  };
  std::vector<Pair> buf;
  std::vector<int> placed;
  for (int i = 1; i <= n; ++i) {
    buf.clear();
    // Points within 0.00001 in plan of a point already placed are one point.
    bool same = false;
    for (int v : placed) same = same || std::hypot(X(v) - X(i), Y(v) - Y(i)) < 0.00001;
    if (same) continue;
    placed.push_back(i);
    for (int j = 1; j <= count;) {
      const Tri t = faces[static_cast<size_t>(j)];
      if (StrictlyInCircle(X(t.p1), Y(t.p1), X(t.p2), Y(t.p2), X(t.p3), Y(t.p3), X(i), Y(i))) {
        buf.push_back({t.p1, t.p2, true});
        buf.push_back({t.p2, t.p3, true});
        buf.push_back({t.p3, t.p1, true});
        faces[static_cast<size_t>(j)] = faces[static_cast<size_t>(count)];
        --count;
      } else {
        ++j;
      }
    }
    for (size_t a = 0; a + 1 < buf.size(); ++a) {
      for (size_t b = a + 1; b < buf.size(); ++b) {
        if (!buf[a].live || !buf[b].live) continue;
        if (buf[a].u == buf[b].v && buf[a].v == buf[b].u) buf[a].live = buf[b].live = false;
      }
    }
    for (const Pair& p : buf) {
      if (!p.live) continue;
      ++count;
      if (static_cast<int>(faces.size()) <= count) faces.resize(static_cast<size_t>(count) + 1);
      faces[static_cast<size_t>(count)] = Tri{p.u, p.v, i};
    }
  }
  for (int j = 1; j <= count;) {
    const Tri t = faces[static_cast<size_t>(j)];
    if (t.p1 > n || t.p2 > n || t.p3 > n) {
      faces[static_cast<size_t>(j)] = faces[static_cast<size_t>(count)];
      --count;
    } else {
      ++j;
    }
  }
  return count;
}

inline std::vector<double> PlanWithFrame(const std::vector<JPoint3d>& pts) {
  const int n = static_cast<int>(pts.size());
  std::vector<double> xy(2 * pts.size() + 6);
  for (int i = 0; i < n; ++i) {
    xy[2 * static_cast<size_t>(i)] = pts[static_cast<size_t>(i)].x;
    xy[2 * static_cast<size_t>(i) + 1] = pts[static_cast<size_t>(i)].y;
  }
  double frame[6];
  quor::terrain::FrameVertices(xy.data(), n, quor::terrain::kFrameFactor, frame);
  for (int k = 0; k < 6; ++k) xy[2 * static_cast<size_t>(n) + k] = frame[k];
  return xy;
}

inline double Orient(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Area of the convex outline of the points (monotone chain).
inline double HullArea(std::vector<JPoint3d> p) {
  std::sort(p.begin(), p.end(), [](const JPoint3d& a, const JPoint3d& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<JPoint3d> h;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t base = h.size();
    for (const auto& q : p) {
      while (h.size() >= base + 2 && Orient(h[h.size() - 2], h.back(), q) <= 0) h.pop_back();
      h.push_back(q);
    }
    h.pop_back();
    std::reverse(p.begin(), p.end());
  }
  double a = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    const JPoint3d& u = h[i];
    const JPoint3d& v = h[(i + 1) % h.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

}  // namespace terrainfix
