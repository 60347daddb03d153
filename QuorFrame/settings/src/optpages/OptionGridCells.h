#pragma once
// Cell looks and the number reader the option page grids share.
#include <cstdint>
#include <string>

#include "QuorGrid/grid/GridDefs.h"
#include "platform/NumText.h"

namespace optgrid {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0xE0E0E0;
// The combo style of a cell whose text is one of its choices only.
constexpr uint32_t kDropDownList = 3;

// A number cell: text that is no number reads as 0.
inline double ReadNumber(const std::string& text) {
  double v = 0;
  const char* first = text.c_str();
  while (*first == ' ') ++first;
  if (!plat::CReadDouble(first, text.c_str() + text.size(), v)) return 0;
  return v;
}

}  // namespace optgrid
