#pragma once
// Geometry shared by the curve classes: points on circles in a plane given by its
// normal (arbitrary-axis rule), angles in that plane, exact boxes of arcs, bulges.
#include <algorithm>
#include <cmath>
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcGeMatrix3d.h"

namespace cadgeom {

inline AcGeVector3d planeX(const AcGeVector3d& n) {
  AcGeVector3d x(1, 0, 0);
  return x.transformBy(AcGeMatrix3d::planeToWorld(n));
}
inline AcGeVector3d planeY(const AcGeVector3d& n) {
  AcGeVector3d y(0, 1, 0);
  return y.transformBy(AcGeMatrix3d::planeToWorld(n));
}

inline AcGePoint3d circlePoint(const AcGePoint3d& c, const AcGeVector3d& n, double r, double a) {
  return c + planeX(n) * (r * std::cos(a)) + planeY(n) * (r * std::sin(a));
}

// The angle of p about c in the plane of n, in [0, 2 pi).
inline double planeAngle(const AcGePoint3d& c, const AcGeVector3d& n, const AcGePoint3d& p) {
  AcGeVector3d v = p - c;
  double a = std::atan2(v.dotProduct(planeY(n)), v.dotProduct(planeX(n)));
  return a < 0 ? a + 2 * M_PI : a;
}

inline double normalizeAngle(double a) {
  a = std::fmod(a, 2 * M_PI);
  return a < 0 ? a + 2 * M_PI : a;
}

// Adds the exact box of the arc c + r (u cos t + v sin t), t in [a0, a0 + sweep].
inline void addArc(AcDbExtents& e, const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double r,
                   double a0, double sweep) {
  auto at = [&](double t) { return c + u * (r * std::cos(t)) + v * (r * std::sin(t)); };
  e.addPoint(at(a0));
  e.addPoint(at(a0 + sweep));
  for (int axis = 0; axis < 3; ++axis) {
    double phi = std::atan2(v[axis], u[axis]);  // extreme of this coordinate
    for (int k = 0; k < 2; ++k) {
      double rel = normalizeAngle(phi + k * M_PI - a0);
      if (rel <= sweep) e.addPoint(at(a0 + rel));
    }
  }
}

// An arc between two plane points from its bulge: centre, radius, start angle and the
// signed sweep (positive counter-clockwise).
struct BulgeArc {
  AcGePoint2d center;
  double radius = 0, start = 0, sweep = 0;
};
inline BulgeArc bulgeArc(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
  BulgeArc r;
  double cx = b.x - a.x, cy = b.y - a.y, len = std::hypot(cx, cy);
  r.sweep = 4 * std::atan(bulge);
  double off = len * (1 - bulge * bulge) / (4 * bulge);
  r.center = AcGePoint2d((a.x + b.x) / 2 - cy / len * off, (a.y + b.y) / 2 + cx / len * off);
  r.radius = std::hypot(a.x - r.center.x, a.y - r.center.y);
  r.start = std::atan2(a.y - r.center.y, a.x - r.center.x);
  return r;
}

}  // namespace cadgeom
