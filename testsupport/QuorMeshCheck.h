#pragma once
// Geometric checks of a solid's triangles, as its faces split into them: volume, surface
// area, closure (welded corners, a corner on an edge splitting it), strict closure as a
// reader of triangle files sees it (corners compared bit for bit), repeated triangles,
// triangles without area. Volumes are taken about a corner of the solid, so survey
// coordinates lose no digits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorView/JSolid.h"
#include "QuorView/MeshTriangles.h"

namespace quortest::mesh {

struct P {
  double x, y, z;
};

inline P Sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P Cross(P a, P b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Len(P a) { return std::sqrt(Dot(a, a)); }

using Triangle = std::array<P, 3>;

inline std::vector<Triangle> Triangles(const JSolid& s) {
  std::vector<Triangle> out;
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    const JVertexArray& v = s.m_Faces[f].m_aVertex;
    tris.clear();
    quor::FaceTriangles(v, tris);
    for (const auto& t : tris) {
      Triangle tri;
      for (std::size_t k = 0; k < 3; ++k) {
        const JPoint3d& p = v[t[k]].m_ptPos;
        tri[k] = {p.x, p.y, p.z};
      }
      out.push_back(tri);
    }
  }
  return out;
}

// Signed: positive when the faces look outward.
inline double Volume(const std::vector<Triangle>& tris) {
  if (tris.empty()) return 0;
  const P o = tris[0][0];
  double v = 0;
  for (const auto& t : tris) v += Dot(Sub(t[0], o), Cross(Sub(t[1], o), Sub(t[2], o)));
  return v / 6;
}
inline double Volume(const JSolid& s) { return Volume(Triangles(s)); }

inline double Area(const JSolid& s) {
  double a = 0;
  for (const auto& t : Triangles(s)) a += Len(Cross(Sub(t[1], t[0]), Sub(t[2], t[0]))) / 2;
  return a;
}

struct Report {
  int openEdges = 0;   // sub-edges without their opposite
  int duplicates = 0;  // triangles on the same three corners as an earlier one
};

// Closure with corners welded within tol; a corner lying on an edge splits it.
inline Report Check(const JSolid& s, double tol = 1e-6) {
  const auto tris = Triangles(s);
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
    for (std::size_t k = 0; k < 3; ++k) {
      const int a = t[k], b = t[(k + 1) % 3];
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

// Directed edges between corners compared bit for bit, each with how often it is used.
using DirectedEdges = std::map<std::array<double, 6>, int>;

inline DirectedEdges EdgesOf(const std::vector<Triangle>& tris) {
  DirectedEdges directed;
  for (const auto& t : tris)
    for (std::size_t k = 0; k < 3; ++k) {
      const P& a = t[k];
      const P& b = t[(k + 1) % 3];
      ++directed[{a.x, a.y, a.z, b.x, b.y, b.z}];
    }
  return directed;
}

// An edge is sound when it is used once and so is its reverse.
inline bool Unmatched(const DirectedEdges& directed, const DirectedEdges::value_type& edge) {
  const auto& e = edge.first;
  auto it = directed.find({e[3], e[4], e[5], e[0], e[1], e[2]});
  return edge.second != 1 || it == directed.end() || it->second != 1;
}

// Uses of edges not matched one to one by an edge the opposite way between the very
// same corners (as a slicer compares the corners of an STL file): a corner in the
// middle of another triangle's edge leaves that edge open.
inline int StrictOpenEdges(const JSolid& s) {
  const DirectedEdges directed = EdgesOf(Triangles(s));
  int open = 0;
  for (const auto& edge : directed)
    if (Unmatched(directed, edge)) open += edge.second;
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

// A built solid's shape at a glance: every edge in exactly two triangles running
// opposite ways (builders share their points), no triangle without area.
struct Shape {
  int triangles = 0;
  int badEdges = 0;   // directed edges used other than once, or without their reverse
  int flat = 0;       // triangles without area, relative to the solid's size
  double volume = 0;  // signed: positive when the faces look outward
  std::string firstBad;
};

inline Shape Inspect(const JSolid& s) {
  Shape out;
  const auto tris = Triangles(s);
  if (tris.empty()) return out;
  const P o = tris[0][0];
  double size = 0;
  for (const auto& t : tris)
    for (const auto& p : t) size = std::max(size, Len(Sub(p, o)));
  out.triangles = static_cast<int>(tris.size());
  out.volume = Volume(tris);
  for (const auto& t : tris) {
    const P a = Sub(t[0], o), b = Sub(t[1], o), c = Sub(t[2], o);
    if (Len(Cross(Sub(b, a), Sub(c, a))) <= 1e-12 * size * size) ++out.flat;
  }
  const DirectedEdges directed = EdgesOf(tris);
  for (const auto& edge : directed) {
    if (!Unmatched(directed, edge)) continue;
    if (out.badEdges++ == 0)
      out.firstBad = "(" + std::to_string(edge.first[0]) + "," + std::to_string(edge.first[1]) +
                     "," + std::to_string(edge.first[2]) + ") x" + std::to_string(edge.second);
  }
  return out;
}

}  // namespace quortest::mesh
