#pragma once
// Numbers in the entities' text forms and property values, as scripts and stored
// texts have always read them: "%f" (six decimals) in the C locale, then trailing
// zeros and a bare decimal point removed, "-0" written as "0". NaN and infinity, which
// no reader takes, are written as "0". Numbers are read the way the C library's
// atof/atoi read them, in the C locale: the leading number, 0 when there is none;
// integers saturate.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/NumText.h"

namespace quorview {

// The entities' number text: the standard one, with "0" for NaN and infinity.
inline std::string NumText(double v) { return plat::CNumberText(v, plat::NonFinite::Zero); }

// The standard number text to the given decimals, except that a value that rounds to
// zero keeps its sign ("-0"), as the point's and the matrix's own text forms write it.
inline std::string FixedText(double v, int decimals = 6) {
  std::string s = plat::CNumberText(v, plat::NonFinite::Words, decimals);
  return s == "0" && std::signbit(v) ? std::string("-0") : s;
}

inline double ReadDouble(const std::string& s) { return plat::CStrtod(s.c_str()); }

inline int ReadInt(const std::string& s) { return plat::CLeadingInt(s); }

}  // namespace quorview
