#pragma once
// Number readers of the shape-font text form: unreadable text reads as 0, as the C
// library's conversions do.
#include <cstdlib>
#include <string>

namespace shapefont {

inline long long DecimalValue(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// Hexadecimal digits from the start up to the first character that is not one.
inline long long HexValue(const std::string& s) {
  long long v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    v = (v * 16 + d) & 0xFFFFFFFFLL;
  }
  return v;
}

inline int ToInt(long long v) {
  if (v > 0x7FFFFFFFLL) return 0x7FFFFFFF;
  if (v < -0x7FFFFFFFLL - 1) return -0x7FFFFFFF - 1;
  return static_cast<int>(v);
}

}  // namespace shapefont
