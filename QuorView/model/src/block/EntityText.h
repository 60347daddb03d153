#pragma once
// Number and point texts of the entities' text forms, and the mark between their fields.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3d.h"
#include "core/NumberText.h"
#include "point/PointText.h"

namespace quorblock {

inline constexpr const char* kSep = "=|=";

inline std::string Num(double v) { return quorview::NumText(v); }
inline std::string Pt(const JPoint3d& p) { return quorview::PointText(p); }
inline int ToInt(const std::string& s) { return quorview::ReadInt(s); }
inline double ToDouble(const std::string& s) { return quorview::ReadDouble(s); }

}  // namespace quorblock
