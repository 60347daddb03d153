#pragma once
// The title block of a table: fixed rows and columns and the heading-label texts
// (comma-separated lists whose first item is the first label).
#include <string>

#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CTableTitle {
 public:
  CTableTitle() = default;
  bool operator==(const CTableTitle& o) const {
    return m_nFixedRow == o.m_nFixedRow && m_nFixedCol == o.m_nFixedCol &&
           m_sRowTitle == o.m_sRowTitle && m_sColTitle == o.m_sColTitle;
  }
  bool operator!=(const CTableTitle& o) const { return !(*this == o); }

  // Counts to 0; both texts "0" with bFlag non-zero (labels shown), else empty.
  void Reset(int bFlag);
  bool hasTitleRow() const { return !m_sRowTitle.empty(); }
  bool hasTitleCol() const { return !m_sColTitle.empty(); }

  int m_nFixedRow = 0;
  int m_nFixedCol = 0;
  std::string m_sRowTitle;
  std::string m_sColTitle;
};
