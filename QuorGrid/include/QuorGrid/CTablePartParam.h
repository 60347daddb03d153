#pragma once
// A table cut from a cell range of a larger table (a page of a split table, or an undo
// step of a grid), with where it came from.
#include <string>
#include <utility>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CTablePartParam : public CTableParam {
 public:
  static constexpr int kArchiveRecordMinBytes = 16;

  CTablePartParam() = default;
  CTablePartParam(const CTablePartParam&) = default;
  CTablePartParam(CTablePartParam&&) noexcept = default;
  // A part with default origin, name and counts holding the table.
  explicit CTablePartParam(const CTableParam& table) : CTableParam(table) {}
  explicit CTablePartParam(CTableParam&& table) noexcept : CTableParam(std::move(table)) {}
  CTablePartParam& operator=(const CTablePartParam&) = default;
  CTablePartParam& operator=(CTablePartParam&&) noexcept = default;
  CTablePartParam& operator=(const CTableParam& table);
  ~CTablePartParam() override = default;

  // Equality is that of the table part.
  bool operator==(const CTablePartParam& other) const { return CTableParam::operator==(other); }
  bool operator!=(const CTablePartParam& other) const { return !(*this == other); }

  // The full table record, then schema 0, origin row and column, whole-grid flag,
  // name, two doubles and the grid's counts. Loading gives 0 for a refused table or
  // another schema.
  int ESerialize(plat::CArchive& ar);

  int m_nOriginRow = -1;
  int m_nOriginCol = -1;
  int m_bWholeGrid = 0;
  std::string m_sPartName;
  double m_dValue1 = 0.0;
  double m_dValue2 = 0.0;
  int m_nGridRows = 1;
  int m_nGridCols = 0;
};
