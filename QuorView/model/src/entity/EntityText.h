#pragma once
// Number and text helpers of the entity base's text forms.
#include <charconv>
#include <cstdlib>
#include <string>

#include "QuorView/JPoint3d.h"
#include "core/NumberText.h"
#include "point/PointText.h"

namespace quorview_entity {

inline std::string NumberText(double v) { return quorview::NumText(v); }
inline std::string PointText(const JPoint3d& p) { return quorview::PointText(p); }
inline double LeadingDouble(const std::string& text) { return quorview::ReadDouble(text); }

// The next entity constructed on this thread makes no GUID (it is about to be read).
void SkipNextGuid(bool skip);

inline bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace quorview_entity
