#pragma once
// Number texts shared by the point and vector forms.
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "core/NumberText.h"
#include "platform/NumText.h"

namespace quorview_point {

// Like the C library's atof: the leading number of the text, 0 when there is none.
inline double ReadNumber(const std::string& text) { return plat::CStrtod(text.c_str()); }

inline std::string NumberText(double v) { return quorview::NumText(v); }

// Splits at sep (empty means ","); no part for an empty text.
inline std::vector<std::string> SplitParts(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, sep.empty() ? std::string(",") : sep, parts);
  return parts;
}

}  // namespace quorview_point
