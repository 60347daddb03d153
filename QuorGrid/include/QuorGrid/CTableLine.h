#pragma once
// One border-line record of a cell. In the seventh record of cell (0, 0) the last
// integer holds the table's title count.
#include "QuorGrid/QuorGridExport.h"

namespace plat {
class CArchive;
}

class QUORGRID_EXPORT CTableLine {
 public:
  CTableLine() = default;
  bool operator==(const CTableLine& o) const {
    return m_nStyle == o.m_nStyle && m_nColor == o.m_nColor && m_dWidth == o.m_dWidth &&
           m_nFlag == o.m_nFlag;
  }
  bool operator!=(const CTableLine& o) const { return !(*this == o); }

  void Reset() { *this = CTableLine(); }
  // Schema 0, int, int, double, int. Loading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);

  int m_nStyle = 1;
  int m_nColor = 0;
  double m_dWidth = 0.0;
  int m_nFlag = 0;
};
