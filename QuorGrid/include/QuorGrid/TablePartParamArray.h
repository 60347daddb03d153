#pragma once
// A list of table parts: the pages of a split table, or a grid's undo history.
#include <string>
#include <vector>

#include "QuorGrid/CTablePartParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "platform/CArray.h"

class QUORGRID_EXPORT TablePartParamArray : public plat::CArray<CTablePartParam> {
 public:
  TablePartParamArray() = default;
  TablePartParamArray(const TablePartParamArray&) = default;
  TablePartParamArray& operator=(const TablePartParamArray&) = default;
  ~TablePartParamArray() override = default;

  // Same count and equal parts in order.
  bool operator==(const TablePartParamArray& other) const;
  bool operator!=(const TablePartParamArray& other) const { return !(*this == other); }

  void Reset() { RemoveAll(); }
  // Schema 0, count, each part. Loading gives 0 at the first refused part.
  int ESerialize(plat::CArchive& ar);
  // Part list file: header 'Q' 18 18 19 19 19, version 10, the list. 1 on success.
  int SaveFile(const std::string& sPath);
  // 1 when the whole list was read; 0, with the list unchanged, otherwise.
  int ReadFile(const std::string& sPath);

  // The names of all parts in order (names is emptied first).
  void GetAllName(std::vector<std::string>& names) const;
  // A copy of the first part named sName (exact), or a default part.
  CTablePartParam GetItemByName(const std::string& sName) const;
  // Pages the table into parts of nRowsPerPart rows, each starting with the first
  // nTitleRows rows. The count of parts made; none (0) unless nRowsPerPart exceeds
  // nTitleRows and nTitleRows is not negative.
  int SpliteTable2Array(const CTableParam& table, int nRowsPerPart, int nTitleRows);
};
