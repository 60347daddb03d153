#include <algorithm>
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "arcs/ArcsMath.h"

namespace {

// Sums sign-alternating terms first * step^k / div[k] for k below the count used:
// the leading term always, term k only while the count exceeds k.
double Series(double first, double step, const double* div, int available, int count) {
  const int used = std::min(std::max(count, 2), available);
  double sum = 0;
  double power = first;
  double sign = 1;
  for (int k = 0; k < used; ++k) {
    sum += sign * power / div[k];
    power *= step;
    sign = -sign;
  }
  return sum;
}

}  // namespace

JPoint3d CGeometry3D::ClothoidPtByLc(double l, double ls, double r, int terms) {
  static const double kDivX[] = {1, 40, 3456, 599040, 175472640, 7.80337152e10};
  static const double kDivY[] = {6, 336, 42240, 9676800, 3530096640, 1.8802409472e12};
  const double a2 = r * ls;
  // No clothoid without a parameter: the origin rather than infinities.
  if (!std::isfinite(l) || !std::isfinite(a2) || a2 == 0) return JPoint3d(0, 0, 0);
  // Term k of x is l^(4k+1) / A^(4k), of y l^(4k+3) / A^(4k+2); the ratio between
  // consecutive terms is l^4 / A^4.
  const double step = (l * l * l * l) / (a2 * a2);
  const double x = Series(l, step, kDivX, 6, terms);
  const double y = Series(l * l * l / a2, step, kDivY, 6, terms);
  if (!std::isfinite(x) || !std::isfinite(y)) return JPoint3d(0, 0, 0);  // overflowed
  return JPoint3d(x, y, 0);
}

JPoint3d CGeometry3D::ClothoidCirCen(double ls, double r, int terms) {
  static const double kDivQ[] = {2, 240, 34560, 8386560, 3158507520};
  static const double kDivP[] = {24, 2688, 506880, 154828800, 70601932800};
  if (!std::isfinite(ls) || !std::isfinite(r) || r == 0) return JPoint3d(0, 0, 0);
  const double step = (ls * ls) / (r * r);
  const double q = Series(ls, step, kDivQ, 5, terms);
  const double p = Series(ls * ls / r, step, kDivP, 5, terms);
  if (!std::isfinite(q) || !std::isfinite(p)) return JPoint3d(0, 0, 0);  // overflowed
  return JPoint3d(q, p, 0);
}

double CGeometry3D::ClothoidA(double l, double r) {
  const double a2 = std::fabs(l * r);
  return std::isfinite(a2) ? std::sqrt(a2) : 0;
}

double CGeometry3D::ClothoidR(double l, double a) {
  if (!std::isfinite(l) || !std::isfinite(a) || std::fabs(l) < arcs::kTol) return 0;
  return a * a / l;
}

double CGeometry3D::ClothoidLs(double a, double r) {
  if (!std::isfinite(a) || !std::isfinite(r) || std::fabs(r) < arcs::kTol) return 0;
  return a * a / std::fabs(r);
}

double CGeometry3D::ClothoidAngle(double ls, double r, int /*count*/) {
  const JPoint3d end = ClothoidPtByLc(ls, ls, r, 3);
  const JPoint3d center = ClothoidCirCen(ls, r, 3) + JPoint3d(0, r, 0);
  if (!arcs::Finite(center)) return arcs::kHalfPi;
  return GetAngle(center, end, 1) + arcs::kHalfPi;
}
