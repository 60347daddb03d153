#include "QuorView/MeshTriangles.h"

#include <cmath>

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

}  // namespace

int FaceTriangles(const JVertexArray& v, std::vector<CornerTriangle>& out) {
  const int n = v.GetSize();
  const std::size_t before = out.size();
  if (n < 3) return 0;
  if (n % 3 == 0) {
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
  std::vector<P2> p(static_cast<std::size_t>(n));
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
  std::vector<int> ring(static_cast<std::size_t>(n));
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
        blocked = Inside(p[ia], p[ib], p[ic], p[iq]);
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
