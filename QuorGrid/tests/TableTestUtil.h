#pragma once
// Small builders and readers of tables shared by the table tests.
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"

namespace tabletest {

// A table whose rows hold the given texts, brought to size (the widest row).
inline CTableParam TableOf(const std::vector<std::vector<std::string>>& rows) {
  CTableParam t;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      t.InsertItem(static_cast<int>(r), static_cast<int>(c), sCellText(rows[r][c]));
  t.ReviseItemRC();
  return t;
}

// A rows x cols table whose cell (r, c) holds "r,c".
inline CTableParam Grid(int rows, int cols) {
  CTableParam t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t.GetItemPtr(r, c)->m_sText = std::to_string(r) + "," + std::to_string(c);
  return t;
}

inline std::vector<std::vector<std::string>> TextsOf(const CTableParam& t) {
  std::vector<std::vector<std::string>> out;
  for (const RowCell& row : t) {
    out.emplace_back();
    for (const sCellText& cell : row) out.back().push_back(cell.m_sText);
  }
  return out;
}

inline std::vector<double> Sizes(const CDoubleArray& a) { return std::vector<double>(a.begin(), a.end()); }

inline std::vector<sUnion> Unions(const UnionArray& a) { return a.Vector(); }

}  // namespace tabletest
