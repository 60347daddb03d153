#pragma once
// Number text of the value lists, in the "C" locale: the suite's standard number text
// (six decimals, trailing zeros and point dropped, "-0" written as "0") and the
// run-time library's lenient text-to-number reading.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorstd_detail {

inline std::string StandardNumberText(double dValue) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%f", dValue);
  std::string sText(buf);
  if (sText.find('.') != std::string::npos) {
    while (!sText.empty() && sText.back() == '0') sText.pop_back();
    while (!sText.empty() && sText.back() == '.') sText.pop_back();
  }
  if (sText == "-0") sText = "0";
  return sText;
}

// The leading integer of the text, 0 when there is none; saturates at the limits of
// 32 bits as the run-time conversion does.
inline int LeadingInt(const std::string& sText) {
  errno = 0;
  const long long n = std::strtoll(sText.c_str(), nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

inline double LeadingDouble(const std::string& sText) {
  return std::strtod(sText.c_str(), nullptr);
}

}  // namespace quorstd_detail
