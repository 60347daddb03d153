#pragma once
// A bill: an ordered list of name/value/information items with a caption. Look-ups
// take the first match; names need not be unique. Records carry bills of quantities,
// property bills and font lists between every deliverable, and are kept in settings
// files, XML documents and archives.
//
// Field selectors: 0 name, 1 value, 2 information.
#include <string>
#include <vector>

#include "QuorStd/BillItem.h"
#include "QuorStd/QuorStdExport.h"

class CMapString;

class QUORSTD_EXPORT BillRecord : public std::vector<BillItem> {
 public:
  BillRecord() = default;
  // One item per name, values and information empty.
  explicit BillRecord(const std::vector<std::string>& aryName);
  BillRecord(const std::string& sText, int nField, const std::string& sSep);
  BillRecord(const BillRecord&) = default;
  BillRecord(BillRecord&&) noexcept = default;
  BillRecord& operator=(const BillRecord&) = default;
  BillRecord& operator=(BillRecord&&) noexcept = default;
  virtual ~BillRecord();

  // Same count and pairwise equal items; the caption is not compared.
  bool operator==(const BillRecord& other) const;
  bool operator!=(const BillRecord& other) const { return !(*this == other); }

  // The class library's array operations.
  int GetSize() const { return static_cast<int>(size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return empty(); }
  BillItem GetAt(int nIndex) const { return at(static_cast<size_t>(nIndex)); }
  BillItem& ElementAt(int nIndex) { return at(static_cast<size_t>(nIndex)); }
  void SetAt(int nIndex, const BillItem& item) { at(static_cast<size_t>(nIndex)) = item; }
  int Add(const BillItem& item) {
    push_back(item);
    return GetSize() - 1;
  }
  void InsertAt(int nIndex, const BillItem& item, int nCount = 1);
  void RemoveAt(int nIndex, int nCount = 1);
  void RemoveAll() { clear(); }

  void Reset();
  // Appends empty items until at least nCount exist.
  void ValidCount(int nCount);
  void SetName(int nPos, const std::string& sText);
  void SetValue(int nPos, const std::string& sText);
  void SetInfo(int nPos, const std::string& sText);
  // An empty item outside the record.
  BillItem GetItem(int nPos) const;

  // bExact 0 ignores Latin letter case. -1 when no item matches.
  int FindByName(const std::string& sName, int bExact = 1) const;
  void DelItemByName(const std::string& sName);
  int GetValueByName(const std::string& sName, std::string& sValue, int bExact = 1) const;
  std::string GetValueByName(const std::string& sName, int bExact, const std::string& sDef) const;
  std::string GetValue(const std::string& sName, const std::string& sDef = std::string()) const;
  int GetNameByValue(const std::string& sValue, std::string& sName) const;
  std::string GetNameByValue(const std::string& sValue) const;
  int GetInfoByNameValue(const std::string& sName, const std::string& sValue, std::string& sInfo,
                         int bExact = 1) const;
  std::string GetInfoByNameValue(const std::string& sName, const std::string& sValue, int bExact,
                                 const std::string& sDef) const;
  int GetInfoByValue(const std::string& sValue, std::string& sInfo, int bExact = 1) const;
  std::string GetInfoByValue(const std::string& sValue, int bExact, const std::string& sDef) const;

  // Keys match exactly. Each sets the first match (every match with bAll) and returns
  // 1; with no match the item is appended and the result is 0.
  int SetValueByName(const std::string& sName, const std::string& sValue, int bAll = 0);
  int SetNameByValue(const std::string& sValue, const std::string& sName, int bAll = 0);
  int SetInfoByNameValue(const std::string& sInfo, const std::string& sName,
                         const std::string& sValue, int bAll = 0);
  int SetInfoByValue(const std::string& sInfo, const std::string& sValue, int bAll = 0);
  int SetInfoByNameValue(const BillItem& item, int bAll = 0);
  int SetInfoByValue(const BillItem& item, int bAll = 0);

  // Copies other when this is empty or of the same length; otherwise replaces items of
  // the same name (letter case ignored) and appends the rest. Returns other's count.
  int SetData(const BillRecord& other);
  // Grows the record to at least nLast + 1 items, then sets the field of every item.
  void Fill(const std::string& sText, int nField, int nLast);
  void Fill(const BillItem& item, int nLast);

  // Text forms. Every item is written; a text holding a separator it is joined with
  // (which would shift the fields after it) is written without the separator's
  // characters. *pnLost (when given) counts those texts, and the diagnostic hook names
  // them.
  int GetDataList(std::vector<std::string>& ary, int nField, const std::string& sSep,
                  int* pnLost = nullptr) const;
  int SetDataList(const std::vector<std::string>& ary, int nField, const std::string& sSep);
  std::string GetDataString(const std::string& sItemSep, const std::string& sFieldSep,
                            int* pnLost = nullptr) const;
  std::string GetDataString(int nField, const std::string& sSep, int* pnLost = nullptr) const;
  // Appends one item per part; 0 for an empty text.
  int SetDataString(const std::string& sText, const std::string& sItemSep,
                    const std::string& sFieldSep);
  int SetDataString(const std::string& sText, int nField, const std::string& sSep);

  // Entry name -> value for every item; the map is not cleared, the last name wins.
  void GetMap(CMapString& map) const;
  // Exchange sort on the field read as a number (no number counts 0, leading digits
  // do); two items with equal keys are never exchanged with each other.
  void Sort(int bAscending = 1, int nField = 1);

  // <prefix>m_sName, <prefix>nCount and the items under <prefix>Item<i>. Save returns
  // 1, or 0 (file left as it was) when it cannot be written or a text holds a line
  // break. Load leaves the record alone when the count key is missing.
  int SaveDataToINI(const std::string& sSection, const std::string& sKey,
                    const std::string& sPath) const;
  void LoadDataToINI(const std::string& sSection, const std::string& sKey,
                     const std::string& sPath);
  // <prefix>/m_sName, <prefix>/nCount and the items under <prefix>Item<i>. A missing
  // count empties the record on load.
  int SaveAllDataToXML(const std::string& sSection, const std::string& sKey, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sSection, const std::string& sKey, CXMLFile xml);

  // Version 0: caption, item count, items. 0 for another version word or an item that
  // fails (items read before it stay).
  int ESerialize(plat::CArchive& ar);

  std::string m_sName;
};
