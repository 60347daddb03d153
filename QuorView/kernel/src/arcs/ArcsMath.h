#pragma once
// Constants and plan helpers shared by the arc, circle, fillet and clothoid sources.
#include <cmath>

#include "QuorView/JPoint3d.h"

namespace arcs {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
// Angles and distances closer than this are equal.
inline constexpr double kTol = 1e-5;

inline bool Finite(const JPoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

inline double PlanDist(const JPoint3d& a, const JPoint3d& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace arcs
