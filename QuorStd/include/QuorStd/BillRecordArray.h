#pragma once
// Several bills side by side (the pages of a bill editor) with the selected one. The
// selection is kept as it is, even beyond the last record.
#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT BillRecordArray : public std::vector<BillRecord> {
 public:
  BillRecordArray() = default;
  BillRecordArray(const BillRecordArray&) = default;
  BillRecordArray(BillRecordArray&&) noexcept = default;
  BillRecordArray& operator=(const BillRecordArray&) = default;
  BillRecordArray& operator=(BillRecordArray&&) noexcept = default;
  virtual ~BillRecordArray();

  // Records compared pairwise; the selection is not compared.
  bool operator==(const BillRecordArray& other) const;
  bool operator!=(const BillRecordArray& other) const { return !(*this == other); }

  // The class library's array operations.
  int GetSize() const { return static_cast<int>(size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return empty(); }
  BillRecord GetAt(int nIndex) const { return at(static_cast<size_t>(nIndex)); }
  BillRecord& ElementAt(int nIndex) { return at(static_cast<size_t>(nIndex)); }
  void SetAt(int nIndex, const BillRecord& record) { at(static_cast<size_t>(nIndex)) = record; }
  int Add(const BillRecord& record) {
    push_back(record);
    return GetSize() - 1;
  }
  void InsertAt(int nIndex, const BillRecord& record, int nCount = 1);
  void RemoveAt(int nIndex, int nCount = 1);
  void RemoveAll() { clear(); }

  void Reset();

  // <prefix>/m_nCurSel, <prefix>/nCount and the records under <prefix>Item<i>. A
  // missing count empties the list on load and keeps the selection.
  int SaveAllDataToXML(const std::string& sSection, const std::string& sKey, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sSection, const std::string& sKey, CXMLFile xml);

  // Version 0: selection, record count, records. 0 for another version word (list
  // unchanged) or a record that fails (records read before it stay).
  int ESerialize(plat::CArchive& ar);

  int m_nCurSel = 0;
};
