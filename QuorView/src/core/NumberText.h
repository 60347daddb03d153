#pragma once
// Numbers in the entities' text forms and property values. Scripts move entities by
// reading these texts and writing them back, so a number is written in the shortest
// form that reads back to the same double ("%f" would drop everything below 1e-6);
// "-0" is "0", and NaN or infinity, which no reader takes, are written as "0".
// Numbers are read the way the C library's atof/atoi read them: the leading number,
// 0 when there is none; integers saturate.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "QuorView/JPoint3d.h"
#include "platform/NumText.h"

namespace quorview {

inline std::string NumText(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

// x, y and z joined by ",".
inline std::string PointText(const JPoint3d& p) {
  return NumText(p.x) + "," + NumText(p.y) + "," + NumText(p.z);
}

inline double ReadDouble(const std::string& s) { return plat::CStrtod(s.c_str(), nullptr); }

inline int ReadInt(const std::string& s) {
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace quorview
