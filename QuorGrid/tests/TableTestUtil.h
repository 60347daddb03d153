#pragma once
// A table's texts, sizes and merges as plain values, to compare with expectations.
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"

namespace tabletest {

inline std::vector<std::vector<std::string>> TextsOf(const CTableParam& t) {
  std::vector<std::vector<std::string>> out;
  for (const RowCell& row : t) {
    out.emplace_back();
    for (const sCellText& cell : row) out.back().push_back(cell.m_sText);
  }
  return out;
}

inline std::vector<double> Sizes(const CDoubleArray& a) { return std::vector<double>(a.begin(), a.end()); }

inline std::vector<sUnion> Unions(const UnionArray& a) { return std::vector<sUnion>(a.begin(), a.end()); }

}  // namespace tabletest
