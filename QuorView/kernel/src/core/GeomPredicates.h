#pragma once
// Exact plan predicates for decisions that decide topology (triangulation, point in
// face, booleans). A rounded determinant is used when its error bound proves its sign;
// otherwise the determinant is evaluated exactly as a floating-point expansion, so the
// answer is the sign of the true determinant of the given doubles.
//
// The rounded determinants are inline, the exact ones out of line; a caller built with
// fused multiply-adds only makes the rounded ones more accurate than their bounds assume.
//
// Exact as long as every coordinate is 0 or has a magnitude between 2^-100 and 2^100
// (see InPredicateRange); beyond that products can underflow or overflow.

#include <cmath>

namespace quorview {

namespace detail {
double Orient2dExact(double ax, double ay, double bx, double by, double cx, double cy);
double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy);
// Bounds on the error of the rounded determinants relative to their permanents.
inline constexpr double kEpsilon = 0x1p-53;
inline constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
inline constexpr double kCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;
}  // namespace detail

// Twice the signed area of a, b, c: > 0 when they turn counter-clockwise, < 0 clockwise,
// 0 when collinear. The sign is exact; the magnitude is an approximation.
inline double Orient2d(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  double sum;
  if (left > 0) {
    if (right <= 0) return det;
    sum = left + right;
  } else if (left < 0) {
    if (right >= 0) return det;
    sum = -left - right;
  } else {
    return det;
  }
  const double bound = detail::kOrientBound * sum;
  if (det >= bound || -det >= bound) return det;
  return detail::Orient2dExact(ax, ay, bx, by, cx, cy);
}

// > 0 when d lies inside the circle through a, b, c taken counter-clockwise, < 0
// outside, 0 on it; for a, b, c clockwise the sign flips. The sign is exact.
inline double InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy) {
  const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
  const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det =
      alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = detail::kCircleBound * permanent;
  if (det > bound || -det > bound) return det;
  return detail::InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

// Whether a coordinate lies where the two predicates above are exact.
bool InPredicateRange(double v);

}  // namespace quorview
