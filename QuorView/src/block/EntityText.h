#pragma once
// Number and point texts of the block and dimension text forms. A value is written in
// the suite's six-decimal form when that reads back exactly, and otherwise in the
// shortest form that does, so scripts that move entities through their texts lose
// nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3d.h"

namespace quorblock {

inline std::string Num(double v) {
  std::string text = CStringOpr::TrimZero(v, -1, 1);
  if (!std::isfinite(v) || std::strtod(text.c_str(), nullptr) == v) return text;
  char buf[40];
  for (int digits = 7; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

inline std::string Pt(const JPoint3d& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }

// Numbers read as the C library reads them: unreadable text gives 0.
inline int ToInt(const std::string& s) {
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
inline double ToDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

}  // namespace quorblock
