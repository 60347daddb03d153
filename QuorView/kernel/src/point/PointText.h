#pragma once
// Number texts shared by the point and vector forms, and the point text of the entities.
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3d.h"
#include "core/NumberText.h"
#include "platform/NumText.h"

namespace quorview {

// x, y and z joined by ",", as the entities' texts write a point.
inline std::string PointText(const JPoint3d& p) {
  return NumText(p.x) + "," + NumText(p.y) + "," + NumText(p.z);
}

}  // namespace quorview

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
