#pragma once
// Splitting and joining of separated text lists inside the library. The split keeps
// empty pieces: "a,,b" gives three pieces, "a," ends in an empty piece, an empty text
// gives none and an empty separator gives the whole text.
#include <optional>
#include <string>
#include <vector>

namespace quorstd_detail {

inline std::vector<std::string> SplitKeepEmpty(const std::string& sText, const std::string& sSep) {
  std::vector<std::string> parts;
  if (sText.empty()) return parts;
  if (sSep.empty()) {
    parts.push_back(sText);
    return parts;
  }
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type hit = sText.find(sSep, start);
    if (hit == std::string::npos) {
      parts.push_back(sText.substr(start));
      return parts;
    }
    parts.push_back(sText.substr(start, hit - start));
    start = hit + sSep.size();
  }
}

// Joins the fields with the separator, or gives nothing when splitting the joined text
// again would not give back the same fields (a field holding the separator, or one that
// runs into it). An empty field list joins to an empty text.
inline std::optional<std::string> JoinSplittable(const std::vector<std::string>& aryField,
                                                 const std::string& sSep) {
  std::string sText;
  for (size_t i = 0; i < aryField.size(); ++i) {
    if (i > 0) sText += sSep;
    sText += aryField[i];
  }
  if (aryField.empty()) return sText;
  if (SplitKeepEmpty(sText, sSep) != aryField) return std::nullopt;
  return sText;
}

}  // namespace quorstd_detail
