#pragma once
// Number text of the value lists, in the "C" locale: the suite's standard number text
// (six decimals, trailing zeros and point dropped, "-0" written as "0") and the
// run-time library's lenient text-to-number reading.
#include <climits>
#include <cstdlib>
#include <string>

#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

namespace quorstd_detail {

// Value lists store NaN and infinity as the C library's words, as they always have.
inline std::string StandardNumberText(double dValue) {
  return plat::CNumberText(dValue, plat::NonFinite::Words);
}

inline double LeadingDouble(const std::string& sText) {
  return plat::CStrtod(sText.c_str(), nullptr);
}

}  // namespace quorstd_detail
