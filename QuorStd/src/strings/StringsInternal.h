#pragma once
// Helpers shared by the string utility sources of this folder.
#include <cstdarg>
#include <string>

#include "platform/NumText.h"

namespace quorstrings {

// printf into a std::string of whatever length the conversion needs; numbers in the
// "C" form whatever the process locale.
__attribute__((format(printf, 1, 2))) inline std::string Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = plat::CFormatV(fmt, ap);
  va_end(ap);
  return out;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace quorstrings
