#pragma once
// The parameters of one cell: formula text, two stored integers, the cells that use
// it and the cells its formula used, its font, seven border lines and a bill record.
#include <string>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableLine.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/JFont.h"

class QUORGRID_EXPORT CellParam {
 public:
  static constexpr int kLineCount = 7;

  CellParam() = default;
  CellParam(const CellParam&) = default;
  explicit CellParam(const std::string& sFormula) { m_sFormula = sFormula; }
  CellParam& operator=(const CellParam&) = default;
  // Sets only the formula.
  CellParam& operator=(const std::string& sFormula) {
    m_sFormula = sFormula;
    return *this;
  }

  // Everything back to its default except the font, which keeps its value.
  void Reset();
  // The dependants list (cells whose formulas use this one).
  void AddID(const CCellID& id) { m_aID.AddID(id); }
  void DelID(const CCellID& id) { m_aID.DelID(id); }
  int HasID(const CCellID& id) const { return m_aID.HasID(id); }

  // Schema 1: formula, two ints, dependants, used cells, font, seven lines, bill.
  // Schema 0 records end after the two lists. A newer schema gives 0.
  int ESerialize(plat::CArchive& ar);

  std::string m_sFormula;
  int m_nData1 = -1;
  int m_nData2 = -1;
  CellIDArray m_aID;      // dependants
  CellIDArray m_aUsedID;  // cells the formula used at its last evaluation
  JFont m_Font;
  CTableLine m_Line[kLineCount];
  BillRecord m_Bill;
};
