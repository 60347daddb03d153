#pragma once
// Separated text lists inside the library: the suite's split (empty pieces kept, an
// empty text gives none), and a join that refuses what that split cannot give back.
#include <optional>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"

namespace quorstd_detail {

inline std::vector<std::string> SplitKeepEmpty(const std::string& sText, const std::string& sSep) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(sText, sSep, parts);
  return parts;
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
