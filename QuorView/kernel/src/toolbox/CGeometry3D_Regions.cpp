// A point against a closed region, and two regions through their corners.
#include <algorithm>
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "ToolboxConst.h"

using namespace toolbox;

namespace {

// Signed turn from u to v seen from the tested point, negated as the winding sum
// counts it; a zero cross product (straight on or straight back) adds nothing.
double Turn(double ux, double uy, double vx, double vy) {
  const double cross = ux * vy - uy * vx;
  if (cross == 0 || std::isnan(cross)) return 0;
  return -std::atan2(cross, ux * vx + uy * vy);
}

}  // namespace

int CGeometry3D::PtInRegion(const JPoint3dArray& region, const JPoint3d& pt, double tol) {
  const int size = region.GetSize();
  if (size < 3) return 0;
  // A region given open is closed by the edge back to its first point; the caller's
  // list is read where it stands, not copied.
  const int n = region.IsClose(tol) ? size : size + 1;
  auto at = [&](int i) -> const JPoint3d& { return region[i < size ? i : 0]; };

  const V3 p = ToV3(pt);
  for (int i = 0; i + 1 < n; ++i)
    if (NearSegment(ToV3(at(i)), ToV3(at(i + 1)), p, tol)) return 2;

  if (n == 4) {
    int above = 0, below = 0;
    for (int k = 0; k < 3; ++k) {
      const double s = GetAreaFromPt3(at(k), at(k + 1), pt);
      if (s > 0) ++above;
      if (s < 0) ++below;
    }
    return above == 3 || below == 3 ? 1 : 0;
  }

  double minX = region[0].x, maxX = minX, minY = region[0].y, maxY = minY;
  for (int i = 1; i < size; ++i) {
    minX = std::min(minX, region[i].x);
    maxX = std::max(maxX, region[i].x);
    minY = std::min(minY, region[i].y);
    maxY = std::max(maxY, region[i].y);
  }
  if (pt.x < minX - tol || pt.x > maxX + tol || pt.y < minY - tol || pt.y > maxY + tol) return 0;

  double sum = 0;
  for (int i = 0; i + 1 < n; ++i)
    sum += Turn(at(i).x - pt.x, at(i).y - pt.y, at(i + 1).x - pt.x, at(i + 1).y - pt.y);
  sum += Turn(at(n - 1).x - pt.x, at(n - 1).y - pt.y, at(0).x - pt.x, at(0).y - pt.y);
  return std::fabs(std::fabs(sum) - k2Pi) < 0.001 ? 1 : 0;
}

int CGeometry3D::RegionInRegion(const JPoint3dArray& r1, const JPoint3dArray& r2, double tol) {
  for (int i = 0; i < r2.GetSize(); ++i)
    if (PtInRegion(r1, r2[i], tol) == 1) return 1;
  return 0;
}

int CGeometry3D::RegionInterRegion(const JPoint3dArray& r1, const JPoint3dArray& r2, double tol) {
  bool inside = false, outside = false;
  for (int i = 0; i < r2.GetSize(); ++i) {
    const int r = PtInRegion(r1, r2[i], tol);
    if (r == 1) inside = true;
    if (r == 0) outside = true;
    if (inside && outside) return 1;
  }
  return 0;
}
