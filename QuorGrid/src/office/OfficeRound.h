#pragma once
// Sizes go between drawing units and the worksheet's points rounded half up.
#include <cmath>

namespace gridoffice {

inline double Round(double v) { return std::trunc(v + 0.5); }

}  // namespace gridoffice
