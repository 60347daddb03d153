#pragma once
// Constants and point checks the QuorView geometry tests share. Test files take the names
// they use with using-declarations, so that several of them can share one translation unit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "QuorView/JPoint3d.h"

namespace quortest::viewgeom {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double k2Pi = 2 * std::numbers::pi;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// A point in shorthand, on the plane z = 0 unless given.
inline JPoint3d P(double x, double y, double z = 0) { return JPoint3d(x, y, z); }

inline void ExpectPoint(const JPoint3d& p, double x, double y, double z = 0, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Angles compared modulo a full turn.
inline double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, k2Pi);
  if (d > kPi) d -= k2Pi;
  if (d < -kPi) d += k2Pi;
  return std::fabs(d);
}

}  // namespace quortest::viewgeom
