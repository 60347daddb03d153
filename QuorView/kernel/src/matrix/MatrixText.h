#pragma once
// Number reading and writing shared by the matrix, rectangle and box text forms.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/NumberText.h"
#include "platform/NumText.h"

namespace quorview_matrix {

// Reads the leading number like the C library's atof; unreadable text gives 0, and so
// do "nan" and "inf", which no stored form may carry.
inline double ReadNumber(const std::string& text) {
  const double v = plat::CStrtod(text.c_str());
  return std::isfinite(v) ? v : 0.0;
}

// A value that is about to be written: never a NaN or an infinity.
inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace quorview_matrix
