#include "AreaIndex.h"

#include <algorithm>
#include <cmath>

#include "../entities/BodyMesh.h"

namespace cadbody {

std::shared_ptr<const AreaIndex> AreaIndex::Build(const BrepData& d) {
  if (d.closed || d.boundary.empty() || d.t.size() < 3) return nullptr;
  // The plane of the area: the mean normal of its triangles.
  AcGeVector3d n(0, 0, 0);
  for (size_t i = 0; i + 2 < d.t.size(); i += 3)
    n += (d.v[d.t[i + 1]] - d.v[d.t[i]]).crossProduct(d.v[d.t[i + 2]] - d.v[d.t[i]]);
  if (n.length() == 0) return nullptr;
  auto ix = std::make_shared<AreaIndex>();
  ix->m_n = n.normal();
  ix->m_origin = d.v[d.t[0]];
  ix->m_ex = ix->m_n.perpVector().normal();
  ix->m_ey = ix->m_n.crossProduct(ix->m_ex).normal();
  // Every corner in the plane, or the area is left to the triangles.
  for (const AcGePoint3d& p : d.v)
    if (std::fabs((p - ix->m_origin).dotProduct(ix->m_n)) > d.tol) return nullptr;
  double ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (const auto& loop : d.boundary)
    for (size_t i = 0; i < loop.size(); ++i) {
      const AcGeVector3d a = d.v[loop[i]] - ix->m_origin, b = d.v[loop[(i + 1) % loop.size()]] - ix->m_origin;
      Segment s{a.dotProduct(ix->m_ex), a.dotProduct(ix->m_ey), b.dotProduct(ix->m_ex), b.dotProduct(ix->m_ey)};
      ylo = std::min({ylo, s.y1, s.y2});
      yhi = std::max({yhi, s.y1, s.y2});
      ix->m_segs.push_back(s);
    }
  if (ix->m_segs.empty()) return nullptr;
  // About one band per edge: a band then holds the few edges that cross it.
  const int count = static_cast<int>(std::clamp<size_t>(ix->m_segs.size(), 1, 1 << 16));
  ix->m_y0 = ylo;
  ix->m_band = std::max((yhi - ylo) / count, 1e-300);
  ix->m_bands.assign(static_cast<size_t>(count), {});
  for (int i = 0; i < static_cast<int>(ix->m_segs.size()); ++i) {
    const Segment& s = ix->m_segs[static_cast<size_t>(i)];
    const int a = ix->BandOf(std::min(s.y1, s.y2)), b = ix->BandOf(std::max(s.y1, s.y2));
    for (int k = a; k <= b; ++k) ix->m_bands[static_cast<size_t>(k)].push_back(i);
  }
  return ix;
}

int AreaIndex::BandOf(double y) const {
  const double k = std::floor((y - m_y0) / m_band);
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(m_bands.size() - 1)));
}

int AreaIndex::Locate(const AcGePoint3d& p, double tol) const {
  const AcGeVector3d d = p - m_origin;
  const double h = d.dotProduct(m_n);
  if (std::fabs(h) > tol) return -1;
  const double x = d.dotProduct(m_ex), y = d.dotProduct(m_ey);
  // On the boundary: an edge within tol, counting the height above the plane.
  const double reach = tol * tol - h * h;
  auto near = [&](const Segment& s) {
    const double sx = s.x2 - s.x1, sy = s.y2 - s.y1, l = sx * sx + sy * sy;
    const double t = l > 0 ? std::clamp(((x - s.x1) * sx + (y - s.y1) * sy) / l, 0.0, 1.0) : 0;
    const double ex = x - s.x1 - sx * t, ey = y - s.y1 - sy * t;
    return ex * ex + ey * ey <= reach;
  };
  // Inside when a ray along +x crosses the boundary an odd number of times; edges are
  // taken half-open in y so a corner on the ray counts once.
  auto crosses = [&](const Segment& s) {
    if ((s.y1 <= y) == (s.y2 <= y)) return false;
    return s.x1 + (y - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1) > x;
  };
  const bool spanned = y >= m_y0 && y <= m_y0 + m_band * static_cast<double>(m_bands.size());
  const int lo = BandOf(y - tol), hi = BandOf(y + tol), at = BandOf(y);
  bool in = false;
  if (lo == hi) {
    // Most points: one band answers both questions in one pass.
    for (const int i : m_bands[static_cast<size_t>(at)]) {
      const Segment& s = m_segs[static_cast<size_t>(i)];
      if (near(s)) return 0;
      if (crosses(s)) in = !in;
    }
    return spanned && in ? 1 : -1;
  }
  for (int k = lo; k <= hi; ++k)
    for (const int i : m_bands[static_cast<size_t>(k)])
      if (near(m_segs[static_cast<size_t>(i)])) return 0;
  if (!spanned) return -1;
  for (const int i : m_bands[static_cast<size_t>(at)])
    if (crosses(m_segs[static_cast<size_t>(i)])) in = !in;
  return in ? 1 : -1;
}

const AreaIndex* AreaIndexOf(const BrepData& d) {
  if (!d.areaIndexTried) {
    d.areaIndexTried = true;
    d.areaIndex = AreaIndex::Build(d);
  }
  return d.areaIndex.get();
}

}  // namespace cadbody
