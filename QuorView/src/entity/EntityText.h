#pragma once
// Number and text helpers of the entity base's text forms.
#include <charconv>
#include <cstdlib>
#include <string>

#include "QuorView/JPoint3d.h"

namespace quorview_entity {

// The shortest text that reads back (strtod) to the same double, so values that scripts
// read and write again lose nothing ("%f" drops everything below 1e-6); "-0" is "0".
inline std::string NumberText(double v) {
  if (v == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

inline std::string PointText(const JPoint3d& p) {
  return NumberText(p.x) + "," + NumberText(p.y) + "," + NumberText(p.z);
}

// Like the C library's atoi: optional blanks and sign, then digits; 0 when none.
inline int LeadingInt(const std::string& text) {
  const char* s = text.c_str();
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (v > 2147483647L) return 2147483647;
  if (v < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

inline double LeadingDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

inline bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace quorview_entity
