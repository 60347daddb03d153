#pragma once
// A table turned into drawing entities: one line per straight run of cell border, one
// text per line of cell text and one block reference per drawing-picture cell, placed
// with the table's top-left corner on an insertion point and every length multiplied
// by the scale (which is also the margin between a cell's border and its text).
// Outer border lines, inner border lines and texts go on layers of their own.
#include <string>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "platform/CArray.h"

// One corner of the table's grid and the border segments that leave it.
struct QUORGRID_EXPORT sPt {
  JPoint3d m_Pt;
  int m_nRowLine = 0;  // line-group indices; set only when a drawing is read back
  int m_nColLine = 0;
  int m_bUp = 0, m_bDown = 0, m_bLeft = 0, m_bRight = 0;

  // How many of the four segments leave the corner.
  int SegmentCount() const { return m_bUp + m_bDown + m_bLeft + m_bRight; }
};

// One grid line's corners, left to right.
class QUORGRID_EXPORT sPtArray : public plat::CArray<sPt, sPt> {
 public:
  sPtArray() = default;
  sPtArray(const sPtArray&) = default;
  sPtArray& operator=(const sPtArray&) = default;
  ~sPtArray() override = default;
};

// The table as corner points: rows + 1 grid lines from the top, each with columns + 1
// corners from the left.
class QUORGRID_EXPORT CDrawTableParam {
 public:
  CDrawTableParam() = default;
  CDrawTableParam(const CDrawTableParam&) = default;
  CDrawTableParam& operator=(const CDrawTableParam&) = default;
  virtual ~CDrawTableParam();

  int m_nRow = 0;
  int m_nCol = 0;
  plat::CArray<double, double> m_RowHeight;
  plat::CArray<double, double> m_ColWidth;
  plat::CArray<sPtArray, sPtArray&> m_PtArray;
};

class QUORGRID_EXPORT CDrawTable {
 public:
  CDrawTable() = default;
  explicit CDrawTable(double dScale) : m_dScale(dScale) {}
  CDrawTable(const CDrawTable&) = default;
  CDrawTable& operator=(const CDrawTable&) = default;
  virtual ~CDrawTable();

  // The drawing of the table (the caller owns it): horizontal border lines from the
  // top, vertical ones from the left, then per drawn cell its block or its text lines,
  // then clones of extraArray's entities. The table is first brought to its declared
  // size in place (its name and rectangle kept). nNoText suppresses the texts,
  // nDrawLine 0 the border lines; the last two arguments have no effect. A table
  // without rows or columns gives an empty list and stays untouched.
  JImageArray DrawTable(CTableParam& table, JPoint3d ptInsert, JImageArray& extraArray, int nNoText,
                        int nDrawLine, int n1, int n2);
  JImageArray DrawTable(CTableParam& table, JPoint3d ptInsert, int nNoText, int nDrawLine, int n1,
                        int n2);
  // The corner grid of the table at scale 1 with the top-left corner at the origin;
  // merges remove the segments inside them.
  void TurnDlgParamToPt(const CTableParam& table, CDrawTableParam& result) const;

  double m_dScale = 1.0;
  JLayer m_OutLineLayer;
  JLayer m_InLineLayer;
  JLayer m_TextLayer;
  JFont m_TextFont;
};
