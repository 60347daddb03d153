#include "QuorView/MeshTriangles.h"

#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "QuorView/JFace3d.h"
#include "QuorView/JVertexArray.h"

namespace quor {

namespace {

struct P2 {
  double x, y;
};

double Cross(const P2& a, const P2& b, const P2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Strictly inside the counter-clockwise triangle abc.
bool Inside(const P2& a, const P2& b, const P2& c, const P2& p) {
  return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

// A corner p on the edge uv of an ear (between its ends) whose outline goes on into
// the ear from there (toward w or x, its neighbours): the ear would cover that notch.
bool EntersFromEdge(const P2& u, const P2& v, const P2& p, const P2& w, const P2& x) {
  if (Cross(u, v, p) != 0) return false;
  const double t = (p.x - u.x) * (v.x - u.x) + (p.y - u.y) * (v.y - u.y);
  const double len = (v.x - u.x) * (v.x - u.x) + (v.y - u.y) * (v.y - u.y);
  if (!(t > 0 && t < len)) return false;
  const P2 d{v.x - u.x, v.y - u.y};
  auto inward = [&](const P2& q) { return d.x * (q.y - p.y) - d.y * (q.x - p.x) > 0; };
  return inward(w) || inward(x);
}

// A corner's position as a key: equal positions, equal keys (0 and -0 alike).
struct PosKey {
  double x, y, z;
  bool operator==(const PosKey& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator<(const PosKey& o) const {
    return x != o.x ? x < o.x : y != o.y ? y < o.y : z < o.z;
  }
};

PosKey KeyOf(const JPoint3d& p) { return {p.x + 0.0, p.y + 0.0, p.z + 0.0}; }

struct EdgeKey {
  PosKey a, b;  // a < b
  bool operator==(const EdgeKey& o) const { return a == o.a && b == o.b; }
};

struct EdgeHash {
  std::size_t operator()(const EdgeKey& e) const {
    std::size_t h = 0;
    for (double d : {e.a.x, e.a.y, e.a.z, e.b.x, e.b.y, e.b.z}) h = h * 1000003u ^ std::hash<double>()(d);
    return h;
  }
};

// Whether a face of 3k corners says it is a list of k triangles: each triple of
// consecutive corners shares an edge (two corners at the same places) with another, as
// the triangles of a cut surface do. The corners of one polygon never lie twice at one
// place, so a hexagon, a 9-gon or a bridged outline with a hole reads as the polygon
// it is.
bool IsTriangleList(const JVertexArray& v) {
  const int n = v.GetSize();
  if (n < 6 || n % 3 != 0) return false;
  std::unordered_map<EdgeKey, int, EdgeHash> owner;  // edge -> the first triple that has it
  std::vector<char> shared(static_cast<std::size_t>(n / 3), 0);
  owner.reserve(static_cast<std::size_t>(n));
  for (int t = 0; t < n / 3; ++t) {
    for (int k = 0; k < 3; ++k) {
      PosKey a = KeyOf(v[3 * t + k].m_ptPos), b = KeyOf(v[3 * t + (k + 1) % 3].m_ptPos);
      if (a == b) continue;
      if (b < a) std::swap(a, b);
      auto [it, fresh] = owner.try_emplace(EdgeKey{a, b}, t);
      if (!fresh && it->second != t) shared[static_cast<std::size_t>(t)] = shared[static_cast<std::size_t>(it->second)] = 1;
    }
  }
  for (char c : shared)
    if (!c) return false;
  return true;
}

}  // namespace

int FaceTriangles(const JVertexArray& v, std::vector<CornerTriangle>& out) {
  const int n = v.GetSize();
  const std::size_t before = out.size();
  if (n < 3) return 0;
  if (IsTriangleList(v)) {
    for (int i = 0; i < n; i += 3) out.push_back({i, i + 1, i + 2});
    return static_cast<int>(out.size() - before);
  }
  // Newell normal: the projection plane drops its largest component.
  double nx = 0, ny = 0, nz = 0;
  for (int i = 0; i < n; ++i) {
    const auto& a = v[i].m_ptPos;
    const auto& b = v[(i + 1) % n].m_ptPos;
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
  }
  const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
  if (!(ax + ay + az > 0) || !std::isfinite(ax + ay + az)) {
    // No plane (collinear or non-finite corners): nothing to cover.
    return 0;
  }
  // Kept from face to face: a solid is read face by face, mostly triangles, and two
  // allocations each would cost more than the cutting.
  thread_local std::vector<P2> p;
  thread_local std::vector<int> ring;
  p.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto& q = v[i].m_ptPos;
    if (az >= ax && az >= ay)
      p[i] = nz > 0 ? P2{q.x, q.y} : P2{q.y, q.x};
    else if (ax >= ay)
      p[i] = nx > 0 ? P2{q.y, q.z} : P2{q.z, q.y};
    else
      p[i] = ny > 0 ? P2{q.z, q.x} : P2{q.x, q.z};
  }
  // The projection keeps the outline counter-clockwise, so ears are left turns.
  ring.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ring[i] = i;
  int guard = 2 * n;
  while (ring.size() > 3 && guard-- > 0) {
    const int m = static_cast<int>(ring.size());
    bool cut = false;
    for (int k = 0; k < m; ++k) {
      const int ia = ring[(k + m - 1) % m], ib = ring[k], ic = ring[(k + 1) % m];
      if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;
      bool blocked = false;
      for (int j = 0; j < m && !blocked; ++j) {
        const int iq = ring[j];
        if (iq == ia || iq == ib || iq == ic) continue;
        const P2 &w = p[ring[(j + m - 1) % m]], &x = p[ring[(j + 1) % m]];
        blocked = Inside(p[ia], p[ib], p[ic], p[iq]) || EntersFromEdge(p[ia], p[ib], p[iq], w, x) ||
                  EntersFromEdge(p[ib], p[ic], p[iq], w, x) || EntersFromEdge(p[ic], p[ia], p[iq], w, x);
      }
      if (blocked) continue;
      out.push_back({ia, ib, ic});
      ring.erase(ring.begin() + k);
      cut = true;
      break;
    }
    if (!cut) break;
  }
  if (ring.size() == 3) {
    // A remainder of three collinear corners has no area: a corner lying on an edge.
    if (Cross(p[ring[0]], p[ring[1]], p[ring[2]]) != 0) out.push_back({ring[0], ring[1], ring[2]});
  } else if (ring.size() > 3) {
    // Self-touching remainder: close it with a fan so no area is lost.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.push_back({ring[0], ring[i], ring[i + 1]});
  }
  return static_cast<int>(out.size() - before);
}

int FaceTriangles(const JFace3d& face, std::vector<CornerTriangle>& out) {
  return FaceTriangles(face.m_aVertex, out);
}

}  // namespace quor
