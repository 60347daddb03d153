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

// Orient2d of a, b and c for two sets of a and b at once (element 0 and 1 of each array;
// c is shared), in the two lanes of a vector, with the same signs as Orient2d.
inline void Orient2d2(const double ax[2], const double ay[2], const double bx[2], const double by[2], double cx,
                      double cy, double out[2]) {
  typedef double V __attribute__((vector_size(16)));
  typedef long long M __attribute__((vector_size(16)));
  const V vcx = {cx, cx}, vcy = {cy, cy};
  const V left = (V{ax[0], ax[1]} - vcx) * (V{by[0], by[1]} - vcy);
  const V right = (V{ay[0], ay[1]} - vcy) * (V{bx[0], bx[1]} - vcx);
  const V det = left - right;
  const M noSign = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL};
  auto abs = [&](V v) { return reinterpret_cast<V>(reinterpret_cast<M>(v) & noSign); };
  // Where left and right differ in sign, or one is 0, the rounded difference is its
  // sum's size and passes this bound, as Orient2d returns it at once.
  const V bound = V{detail::kOrientBound, detail::kOrientBound} * (abs(left) + abs(right));
  // |det| >= bound is det >= bound or -det >= bound, for both lanes at once.
  const M sure = abs(det) >= bound;
  out[0] = det[0];
  out[1] = det[1];
  if (__builtin_expect((sure[0] & sure[1]) != 0, 1)) return;
  for (int k = 0; k < 2; ++k)
    if (!sure[k]) out[k] = detail::Orient2dExact(ax[k], ay[k], bx[k], by[k], cx, cy);
}

// InCircle of a, b, c and d for two sets of a, b, c at once (element 0 and 1 of each
// array; d is shared), in the two lanes of a vector: the same operations in the same
// order, so the same signs, for about the cost of one.
inline void InCircle2(const double ax[2], const double ay[2], const double bx[2], const double by[2],
                      const double cx[2], const double cy[2], double dx, double dy, double out[2]) {
  typedef double V __attribute__((vector_size(16)));
  typedef long long M __attribute__((vector_size(16)));
  const V vdx = {dx, dx}, vdy = {dy, dy};
  const V adx = V{ax[0], ax[1]} - vdx, bdx = V{bx[0], bx[1]} - vdx, cdx = V{cx[0], cx[1]} - vdx;
  const V ady = V{ay[0], ay[1]} - vdy, bdy = V{by[0], by[1]} - vdy, cdy = V{cy[0], cy[1]} - vdy;
  const V bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const V cdxady = cdx * ady, adxcdy = adx * cdy;
  const V adxbdy = adx * bdy, bdxady = bdx * ady;
  const V alift = adx * adx + ady * ady;
  const V blift = bdx * bdx + bdy * bdy;
  const V clift = cdx * cdx + cdy * cdy;
  const V det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const M noSign = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL};
  auto abs = [&](V v) { return reinterpret_cast<V>(reinterpret_cast<M>(v) & noSign); };
  const V permanent = (abs(bdxcdy) + abs(cdxbdy)) * alift + (abs(cdxady) + abs(adxcdy)) * blift +
                      (abs(adxbdy) + abs(bdxady)) * clift;
  const V bound = V{detail::kCircleBound, detail::kCircleBound} * permanent;
  // |det| > bound is det > bound or -det > bound; both lanes are tested at once, as
  // nearly always both pass.
  const M sure = abs(det) > bound;
  out[0] = det[0];
  out[1] = det[1];
  if (__builtin_expect((sure[0] & sure[1]) != 0, 1)) return;
  for (int k = 0; k < 2; ++k)
    if (!sure[k]) out[k] = detail::InCircleExact(ax[k], ay[k], bx[k], by[k], cx[k], cy[k], dx, dy);
}

// Whether a coordinate lies where the predicates above are exact.
bool InPredicateRange(double v);

}  // namespace quorview
