#pragma once
// Angles moved by whole turns into a range, counted rather than stepped: an angle far
// outside a turn (a damaged file's, say) takes no longer than one near it.
#include <cmath>

namespace cadge {

// a + k * 2 pi for the least whole k that makes it not less than `from`.
inline double AtOrAbove(double a, double from) {
  if (!(a < from)) return a;
  if (!std::isfinite(a) || !std::isfinite(from)) return from;
  const double r = a + std::ceil((from - a) / (2 * M_PI)) * (2 * M_PI);
  return r < from ? from : r;  // rounding far from zero
}

// a - k * 2 pi for the least whole k that makes it less than `limit`.
inline double Below(double a, double limit) {
  if (a < limit) return a;
  if (!std::isfinite(a) || !std::isfinite(limit)) return limit - 2 * M_PI;
  const double r = a - (std::floor((a - limit) / (2 * M_PI)) + 1) * (2 * M_PI);
  return r < limit ? r : limit - 2 * M_PI;
}

}  // namespace cadge
