#pragma once
// Small point tests of the library's sources, one copy for every source that uses them.
#include <cmath>

#include "QuorView/JPoint3d.h"

namespace quorview {

// True when every coordinate is a number and finite.
inline bool FinitePoint(const JPoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Squared distance in space.
inline double Dist2(const JPoint3d& a, const JPoint3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace quorview
