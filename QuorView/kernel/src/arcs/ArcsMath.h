#pragma once
// Constants and plan helpers shared by the arc, circle, fillet and clothoid sources.
#include <cmath>

#include "QuorView/JPoint3d.h"
#include "core/AngleConst.h"

namespace arcs {

using quorview::k2Pi;
using quorview::kHalfPi;
using quorview::kPi;
// Angles and distances closer than this are equal.
inline constexpr double kTol = 1e-5;

inline bool Finite(const JPoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

inline double PlanDist(const JPoint3d& a, const JPoint3d& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace arcs
