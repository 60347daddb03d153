#pragma once
// Constants and small guards shared by the toolbox sources.
#include <cmath>

#include "QuorView/JPoint3d.h"

namespace toolbox {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double k3HalfPi = 4.71238898038469;

inline bool Finite(const JPoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace toolbox
