#pragma once
// Solids for the boolean tests and the geometric checks of their results: volume,
// surface area, closure (every edge met by the opposite edge, corners lying on an edge
// counted as splitting it), strict closure as a reader of triangle files sees it, and
// repeated triangles.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "QuorView/JSolid.h"
#include "QuorView/MeshTriangles.h"

namespace meshcheck {

struct P {
  double x, y, z;
};

inline P Sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P Cross(P a, P b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Len(P a) { return std::sqrt(Dot(a, a)); }

inline std::vector<std::array<P, 3>> Triangles(const JSolid& s) {
  std::vector<std::array<P, 3>> out;
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    const JVertexArray& v = s.m_Faces[f].m_aVertex;
    tris.clear();
    quor::FaceTriangles(v, tris);
    for (const auto& t : tris) {
      std::array<P, 3> tri;
      for (int k = 0; k < 3; ++k) {
        const JPoint3d& p = v[t[static_cast<std::size_t>(k)]].m_ptPos;
        tri[static_cast<std::size_t>(k)] = {p.x, p.y, p.z};
      }
      out.push_back(tri);
    }
  }
  return out;
}

inline double Volume(const JSolid& s) {
  double v = 0;
  for (const auto& t : Triangles(s)) v += Dot(t[0], Cross(t[1], t[2]));
  return v / 6;
}

inline double Area(const JSolid& s) {
  double a = 0;
  for (const auto& t : Triangles(s)) a += Len(Cross(Sub(t[1], t[0]), Sub(t[2], t[0]))) / 2;
  return a;
}

struct Report {
  int openEdges = 0;   // sub-edges without their opposite
  int duplicates = 0;  // triangles on the same three corners as an earlier one
};

inline Report Check(const JSolid& s, double tol = 1e-6) {
  const auto tris = Triangles(s);
  // Welded corners.
  std::vector<P> corners;
  auto idOf = [&](P p) {
    for (std::size_t i = 0; i < corners.size(); ++i)
      if (Len(Sub(corners[i], p)) < tol) return static_cast<int>(i);
    corners.push_back(p);
    return static_cast<int>(corners.size() - 1);
  };
  std::vector<std::array<int, 3>> ids;
  for (const auto& t : tris) ids.push_back({idOf(t[0]), idOf(t[1]), idOf(t[2])});

  Report r;
  std::set<std::array<int, 3>> seen;
  std::map<std::pair<int, int>, int> directed;
  for (const auto& t : ids) {
    std::array<int, 3> key = t;
    std::sort(key.begin(), key.end());
    if (key[0] == key[1] || key[1] == key[2]) continue;  // no area, no edges
    if (!seen.insert(key).second) ++r.duplicates;
    for (int k = 0; k < 3; ++k) {
      const int a = t[static_cast<std::size_t>(k)], b = t[static_cast<std::size_t>((k + 1) % 3)];
      const P pa = corners[static_cast<std::size_t>(a)], pb = corners[static_cast<std::size_t>(b)];
      const P d = Sub(pb, pa);
      const double L2 = Dot(d, d);
      std::vector<std::pair<double, int>> along{{0.0, a}, {1.0, b}};
      for (std::size_t c = 0; c < corners.size(); ++c) {
        if (static_cast<int>(c) == a || static_cast<int>(c) == b) continue;
        const double u = Dot(Sub(corners[c], pa), d) / L2;
        if (u <= 0 || u >= 1) continue;
        const P foot = {pa.x + u * d.x, pa.y + u * d.y, pa.z + u * d.z};
        if (Len(Sub(foot, corners[c])) < tol) along.push_back({u, static_cast<int>(c)});
      }
      std::sort(along.begin(), along.end());
      for (std::size_t i = 0; i + 1 < along.size(); ++i)
        ++directed[{along[i].second, along[i + 1].second}];
    }
  }
  for (const auto& [edge, n] : directed) {
    auto it = directed.find({edge.second, edge.first});
    const int back = it == directed.end() ? 0 : it->second;
    if (back != n) r.openEdges += std::abs(n - back);
  }
  return r;
}

// Edges not matched one to one by an edge the opposite way between the very same
// corners (compared bit for bit, as a slicer compares the corners of an STL file): a
// corner in the middle of another triangle's edge leaves that edge open.
inline int StrictOpenEdges(const JSolid& s) {
  using Key = std::array<double, 6>;
  std::map<Key, int> directed;
  for (const auto& t : Triangles(s))
    for (int k = 0; k < 3; ++k) {
      const P& a = t[static_cast<std::size_t>(k)];
      const P& b = t[static_cast<std::size_t>((k + 1) % 3)];
      ++directed[{a.x, a.y, a.z, b.x, b.y, b.z}];
    }
  int open = 0;
  for (const auto& [e, n] : directed) {
    auto it = directed.find({e[3], e[4], e[5], e[0], e[1], e[2]});
    const int back = it == directed.end() ? 0 : it->second;
    // Also counts an edge met by more than one partner.
    if (n != 1 || back != 1) open += n;
  }
  return open;
}

// The smallest height of any triangle (twice its area over its longest edge): a sliver
// of no area shows as a height at rounding level.
inline double ThinnestTriangle(const JSolid& s) {
  double h = INFINITY;
  for (const auto& t : Triangles(s)) {
    const double l = std::max({Len(Sub(t[1], t[0])), Len(Sub(t[2], t[1])), Len(Sub(t[0], t[2]))});
    h = std::min(h, Len(Cross(Sub(t[1], t[0]), Sub(t[2], t[0]))) / l);
  }
  return h;
}

inline void Quad(JSolid& s, JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d) {
  JPoint3dArray pts(a, b, c, d);
  s.m_Faces.Add(JFace3d(JVertexArray(pts)));
}

// A box with outward faces; with n > 1 each side is cut into n x n quadrilaterals.
inline JSolid* Box(double x0, double y0, double z0, double x1, double y1, double z1, int n = 1) {
  auto* s = new JSolid;
  auto lerp = [](double a, double b, int i, int n) { return a + (b - a) * i / n; };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double ua = lerp(x0, x1, i, n), ub = lerp(x0, x1, i + 1, n);
      const double va = lerp(y0, y1, j, n), vb = lerp(y0, y1, j + 1, n);
      const double ya = lerp(y0, y1, i, n), yb = lerp(y0, y1, i + 1, n);
      const double za = lerp(z0, z1, j, n), zb = lerp(z0, z1, j + 1, n);
      const double xa = lerp(x0, x1, j, n), xb = lerp(x0, x1, j + 1, n);
      const double zza = lerp(z0, z1, i, n), zzb = lerp(z0, z1, i + 1, n);
      // bottom and top
      Quad(*s, {ua, va, z0}, {ua, vb, z0}, {ub, vb, z0}, {ub, va, z0});
      Quad(*s, {ua, va, z1}, {ub, va, z1}, {ub, vb, z1}, {ua, vb, z1});
      // x sides
      Quad(*s, {x0, ya, za}, {x0, ya, zb}, {x0, yb, zb}, {x0, yb, za});
      Quad(*s, {x1, ya, za}, {x1, yb, za}, {x1, yb, zb}, {x1, ya, zb});
      // y sides
      Quad(*s, {xa, y0, zza}, {xb, y0, zza}, {xb, y0, zzb}, {xa, y0, zzb});
      Quad(*s, {xa, y1, zza}, {xa, y1, zzb}, {xb, y1, zzb}, {xb, y1, zza});
    }
  }
  return s;
}

// A closed triangle mesh of a sphere: `rings` latitude bands, `segments` around.
inline JSolid* Sphere(double cx, double cy, double cz, double r, int rings, int segments) {
  auto* s = new JSolid;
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

// An n-sided prism standing on z0 up to z1 (a cylinder as the solid primitives mesh
// it): caps are single polygons with their corners exactly in the cap planes, while the
// wall's corners sit up to `off` (1e-15 in the plate case) above or below them.
inline JSolid* Cylinder(double cx, double cy, double z0, double z1, double r, int n, double off) {
  auto* s = new JSolid;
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
  for (int k = 0; k < n; ++k) {
    const double e0 = off * ((k % 3) - 1), e1 = off * (((k + 1) % 3) - 1);
    Quad(*s, at(k, z0 + e0), at(k + 1, z0 + e1), at(k + 1, z1 - e1), at(k, z1 - e0));
  }
  return s;
}

// A closed terrain slab: an n x n grid of squares of side `cell` from (x0, y0), each cut
// into the triangles (i, j)-(i+1, j)-(i+1, j+1) and (i, j)-(i+1, j+1)-(i, j+1), on
// heights h(i, j), with vertical sides down to `bottom` and a bottom of two triangles
// whose edges meet the sides' corners in the middle (as surveyed slabs are built).
template <class H>
inline JSolid* Terrain(double x0, double y0, double cell, int n, double bottom, H h) {
  auto* s = new JSolid;
  auto p = [&](int i, int j) { return JPoint3d(x0 + cell * i, y0 + cell * j, h(i, j)); };
  auto down = [&](JPoint3d q) { return JPoint3d(q.x, q.y, bottom); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      s->m_Faces.Add(JFace3d(p(i, j), p(i + 1, j), p(i + 1, j + 1)));
      s->m_Faces.Add(JFace3d(p(i, j), p(i + 1, j + 1), p(i, j + 1)));
    }
  for (int k = 0; k < n; ++k) {
    Quad(*s, p(k, 0), down(p(k, 0)), down(p(k + 1, 0)), p(k + 1, 0));
    Quad(*s, p(n, k), down(p(n, k)), down(p(n, k + 1)), p(n, k + 1));
    Quad(*s, p(k + 1, n), down(p(k + 1, n)), down(p(k, n)), p(k, n));
    Quad(*s, p(0, k + 1), down(p(0, k + 1)), down(p(0, k)), p(0, k));
  }
  const JPoint3d a = down(p(0, 0)), b = down(p(n, 0)), c = down(p(n, n)), d = down(p(0, n));
  s->m_Faces.Add(JFace3d(a, d, c));
  s->m_Faces.Add(JFace3d(a, c, b));
  return s;
}

// Volume under the terrain's triangles down to z over the squares [i0, i1) x [j0, j1):
// a prism over a triangle holds its area times the mean of its corner heights.
template <class H>
inline double VolumeUnder(double cell, int i0, int i1, int j0, int j1, double z, H h) {
  double v = 0;
  for (int i = i0; i < i1; ++i)
    for (int j = j0; j < j1; ++j)
      v += cell * cell / 2 *
           ((h(i, j) + h(i + 1, j) + h(i + 1, j + 1)) / 3 + (h(i, j) + h(i + 1, j + 1) + h(i, j + 1)) / 3 - 2 * z);
  return v;
}

}  // namespace meshcheck
