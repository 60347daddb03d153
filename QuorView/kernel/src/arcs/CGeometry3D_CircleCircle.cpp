/*
 * Finds where two circles cross or touch in plan, and narrows those points down to the parts that
 * lie on given arcs. InterCirCir supplies the candidates, and both arc versions pass them through
 * FilterPoints with their own tests.
 */
#include <cmath>

#include "QuorStd/CIntArray.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "arcs/ArcsMath.h"

using arcs::kTol;

JPoint3dArray CGeometry3D::InterCirCir(JPoint3d c1, double r1, JPoint3d c2, double r2) {
  JPoint3dArray out;
  if (!arcs::Finite(c1) || !arcs::Finite(c2) || !std::isfinite(r1) || !std::isfinite(r2) ||
      !(r1 > 0) || !(r2 > 0)) {
    return out;
  }
  // Solved in plan; heights follow the line from c1 to c2.
  const double dx = c2.x - c1.x;
  const double dy = c2.y - c1.y;
  const double dz = c2.z - c1.z;
  const double d = std::hypot(dx, dy);
  const double sum = r1 + r2;
  const double diff = std::fabs(r1 - r2);
  auto along = [&](double t) { return JPoint3d(c1.x + dx * t, c1.y + dy * t, c1.z + dz * t); };

  // Circles with a common centre return nothing, even when their radii match and they share every
  // point.
  if (d <= 1e-10) return out;
  // The touching bands come first and are symmetric, so tangent circles built from
  // rounded input keep their contact point on either side of the exact distance.
  if (std::fabs(d - sum) <= kTol) {
    out.Add(along(r1 / sum));
    return out;
  }
  // With (nearly) equal radii the circles cross near-perpendicular to c1-c2 instead.
  if (diff > kTol && std::fabs(d - diff) <= kTol) {
    // The contact lies beyond the smaller circle's centre. Radii 5 and 2 at distance 3 give 5/3 of
    // the way to c2; radii 2 and 5 give -2/3, behind c1.
    out.Add(along(r1 >= r2 ? r1 / d : -r1 / d));
    return out;
  }
  if (d > sum || d < diff) return out;

  // a is the distance from c1 to the common chord and h is half that chord. Two radii of 5 at
  // distance 6 give a = 3 and h = 4.
  double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  double h = 0;
  const double h2 = r1 * r1 - a * a;
  if (h2 < 0) {
    a = a > 0 ? r1 : -r1;
  } else {
    h = std::sqrt(h2);
  }
  if (!std::isfinite(a) || !std::isfinite(h)) return out;  // squares overflowed
  const JPoint3d m = along(a / d);
  // Left of c1->c2 first.
  const double lx = -dy / d * h;
  const double ly = dx / d * h;
  out.Add(JPoint3d(m.x + lx, m.y + ly, m.z));
  out.Add(JPoint3d(m.x - lx, m.y - ly, m.z));
  return out;
}

namespace {

// Rejected points are kept only when keepAll is 1, flagged 0. Flags are appended, so they match
// the result by index only if the array starts empty.
template <class OnFirst, class OnSecond>
JPoint3dArray FilterPoints(const JPoint3dArray& all, int keepAll, CIntArray* flags, OnFirst onFirst,
                           OnSecond onSecond) {
  JPoint3dArray out;
  for (int i = 0; i < all.GetSize(); ++i) {
    const JPoint3d& p = all[i];
    if (onFirst(p) && onSecond(p)) {
      if (flags) flags->push_back(1);
      out.Add(p);
    } else if (keepAll == 1) {
      if (flags) flags->push_back(0);
      out.Add(p);
    }
  }
  return out;
}

}  // namespace

// A crossing exactly at an arc end is rejected, because angInArc compares strictly.
JPoint3dArray CGeometry3D::InterArcCir(JPoint3d c1, double r1, double a1, double a2, JPoint3d c2,
                                       double r2, int all, CIntArray* flags) {
  return FilterPoints(
      InterCirCir(c1, r1, c2, r2), all, flags,
      [&](const JPoint3d& p) { return ptInArc(p, c1, r1, a1, a2) == 1; },
      [&](const JPoint3d& p) { return ptInCir(p, c2, r2) == 1; });
}

// With centres (0, 0) and (6, 0), radii 5 and arcs 0 to pi and pi/2 to pi, (3, 4) passes and (3,
// -4) fails.
JPoint3dArray CGeometry3D::InterArcArc(JPoint3d c1, double r1, double a11, double a12, JPoint3d c2,
                                       double r2, double a21, double a22, int all,
                                       CIntArray* flags) {
  return FilterPoints(
      InterCirCir(c1, r1, c2, r2), all, flags,
      [&](const JPoint3d& p) { return ptInArc(p, c1, r1, a11, a12) == 1; },
      [&](const JPoint3d& p) { return ptInArc(p, c2, r2, a21, a22) == 1; });
}
