#pragma once
// The one bound on how finely curves are cut into pieces (arcs, circles, smoothed
// polylines), so that a huge radius or a tiny "SmoothLen" from a script cannot ask for
// millions of pieces.
#include <algorithm>
#include <cmath>

namespace quorview {

constexpr int kMaxCurveSegments = 50000;

// The smoothing rule of curves: pieces for the sweep a0..a1 (radians) of a circle of
// the given radius, about `perTurn` pieces a full turn, and none longer than `longest`
// when longest > 1e-5. The longest piece is floored at |radius| * sweep /
// kMaxCurveSegments, and the count lies in 1..kMaxCurveSegments. step receives the piece
// angle; callers put point i at a0 + i * step and the last point exactly at a1, so with
// a length-driven step the last piece differs from the others.
inline int CurveSegmentCount(double& step, double radius, double a0, double a1, double perTurn,
                             double longest) {
  const double kPi = 3.14159265358979323846;
  const double sweep = a1 - a0;
  if (!std::isfinite(sweep)) {
    step = 0;
    return 1;
  }
  double n = std::trunc(perTurn / 2 / kPi * sweep - 0.5) + 1;
  if (!(n >= 1)) n = 1;  // also a NaN count
  n = std::min(n, static_cast<double>(kMaxCurveSegments));
  step = sweep / n;
  const double r = std::fabs(radius);
  if (longest > 1e-5 && std::isfinite(r) && longest < std::fabs(step) * r) {
    const double len = std::max(longest, r * std::fabs(sweep) / kMaxCurveSegments);
    step = std::copysign(len / r, sweep);
    n = std::trunc(std::fabs(sweep / step) - 0.5) + 1;
    if (!(n >= 1)) n = 1;
    if (n > kMaxCurveSegments) {
      n = kMaxCurveSegments;
      step = sweep / n;
    }
  }
  return static_cast<int>(n);
}

}  // namespace quorview
