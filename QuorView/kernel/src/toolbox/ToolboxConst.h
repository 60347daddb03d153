#pragma once
// Constants and the plain-coordinate cores shared by the toolbox sources. The
// public members take points by value; the hot paths (intersections, regions)
// call these cores so that no point with its texts is copied per test.
#include <cmath>

#include "QuorView/JPoint3d.h"
#include "core/AngleConst.h"

namespace toolbox {

using quorview::k2Pi;
using quorview::kHalfPi;
using quorview::kPi;
inline constexpr double k3HalfPi = 4.71238898038469;

inline bool Finite(const JPoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct V3 {
  double x, y, z;
};

inline V3 ToV3(const JPoint3d& p) { return {p.x, p.y, p.z}; }
inline V3 Flat(const JPoint3d& p) { return {p.x, p.y, 0}; }
inline bool Finite(const V3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
// Point equality of the suite: every coordinate within 1e-6.
inline bool Same(const V3& a, const V3& b) {
  return !(std::fabs(a.x - b.x) > 1e-6 || std::fabs(a.y - b.y) > 1e-6 ||
           std::fabs(a.z - b.z) > 1e-6);
}

// Squared distance; a sum that is not a number reads as 0.
inline double Len2(const V3& a, const V3& b, int is3d) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double sum = dx * dx + dy * dy;
  if (is3d) {
    const double dz = b.z - a.z;
    sum += dz * dz;
  }
  return std::isnan(sum) ? 0 : sum;
}

inline double Len(const V3& a, const V3& b, int is3d) {
  const double sum = Len2(a, b, is3d);
  return sum > 0 ? std::sqrt(sum) : 0;
}

// Plan direction of (dx, dy) in [0, 2pi); differences below 1e-6 (or not numbers)
// count as none; flag 0 gives the opposite direction.
inline double PlanAngle(double dx, double dy, int dirFlag) {
  if (!(std::fabs(dx) >= 1e-6)) dx = 0;
  if (!(std::fabs(dy) >= 1e-6)) dy = 0;
  double angle;
  if (dx > 0) {
    angle = std::atan(dy / dx);
    if (dy < 0) angle += k2Pi;
  } else if (dx < 0) {
    angle = std::atan(dy / dx) + kPi;
  } else if (dy > 0) {
    angle = kHalfPi;
  } else if (dy < 0) {
    angle = k3HalfPi;
  } else {
    angle = 0;
  }
  if (std::isnan(angle)) angle = 0;  // infinite differences
  if (dirFlag == 0) angle += kPi;
  if (angle > k2Pi)
    angle -= k2Pi;
  else if (k2Pi - angle <= 1e-6)
    angle = 0;
  return angle;
}

// Slope of a->b; a vertical line gets 1e10 and vertical = 1.
inline void Slope(const V3& a, const V3& b, double& slope, int& vertical) {
  const double angle = PlanAngle(b.x - a.x, b.y - a.y, 1);
  if (std::fabs(angle - kHalfPi) <= 1e-5 || std::fabs(angle - k3HalfPi) <= 1e-5) {
    slope = 1e10;
    vertical = 1;
    return;
  }
  vertical = 0;
  slope = std::tan(angle);
  if (std::fabs(slope) < 1e-5) slope = 0;
}

// 1 on segment ab (the detour a-p-b below tol, in space), 0 on the line beyond an
// end, -1 off the line or for coordinates that are not numbers.
inline int InLine(const V3& a, const V3& b, const V3& p, double tol) {
  // Lengths of points that are not numbers read as 0, which would put them on
  // every segment.
  if (!Finite(a) || !Finite(b) || !Finite(p)) return -1;
  const double ab = Len(a, b, 1), ap = Len(a, p, 1), bp = Len(b, p, 1);
  if (std::fabs(ap + bp - ab) < tol) return 1;
  if (std::fabs(ap + ab - bp) < tol || std::fabs(bp + ab - ap) < tol) return 0;
  return -1;
}

// Whether p lies closer than tol to the segment ab, measured in space: a band of one width
// along the whole edge, whatever its length. Offsets are taken from a, so survey-size
// coordinates keep their digits; coordinates that are not numbers are on no segment.
inline bool NearSegment(const V3& a, const V3& b, const V3& p, double tol) {
  if (!Finite(a) || !Finite(b) || !Finite(p) || !(tol > 0)) return false;
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
  const double uu = ux * ux + uy * uy + uz * uz;
  double t = uu > 0 ? (wx * ux + wy * uy + wz * uz) / uu : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const double dx = wx - t * ux, dy = wy - t * uy, dz = wz - t * uz;
  return dx * dx + dy * dy + dz * dz < tol * tol;
}

}  // namespace toolbox
