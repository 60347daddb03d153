#pragma once
// One entry of a bill: a name, a value (numbers as decimal text) and a free information
// text that may carry sub-fields joined by the separator of the text form. Items are
// plain values, copied everywhere.
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class CXMLFile;
namespace plat {
class CArchive;
}

class QUORSTD_EXPORT BillItem {
 public:
  BillItem() = default;
  BillItem(const std::string& sName, const std::string& sValue, const std::string& sInfo);
  BillItem(const std::string& sName, int nValue, const std::string& sInfo);
  BillItem(const BillItem&) = default;
  BillItem(BillItem&&) noexcept = default;
  BillItem& operator=(const BillItem&) = default;
  BillItem& operator=(BillItem&&) noexcept = default;
  virtual ~BillItem();

  // Names and values compared exactly; the information text is not compared.
  bool operator==(const BillItem& other) const;
  bool operator!=(const BillItem& other) const { return !(*this == other); }

  // 1 the value, 2 the information, anything else the name.
  std::string GetItem(int nIndex) const;

  // Text form name<sep>value<sep>info. The information text may hold the separator;
  // reading rejoins it. A name or value that holds the separator (or would run into
  // it) is written without the separator's characters, so that the other texts keep
  // their places: *pnLost (when given) counts such texts, and the diagnostic hook
  // names them.
  std::string GetValue(const std::string& sSep) const;
  std::string GetValue(const std::string& sSep, int* pnLost) const;
  void SetValue(const std::string& sText, const std::string& sSep);
  // Name, value, then the information text whole (empty separator) or split at it.
  void GetArray(std::vector<std::string>& ary, const std::string& sSep) const;
  // Elements 0 and 1 set the name and value; elements 2.. rejoined set the information.
  void SetArray(const std::vector<std::string>& ary, const std::string& sSep);

  // Keys <prefix>m_sName, <prefix>m_sValue, <prefix>m_sInfo of the section. Save
  // returns 1, or 0 when the file cannot be written or a text holds a line break.
  int SaveDataToINI(const std::string& sSection, const std::string& sKey,
                    const std::string& sPath) const;
  // Missing keys keep the current texts.
  void LoadDataToINI(const std::string& sSection, const std::string& sKey,
                     const std::string& sPath);
  // The same three keys in an XML document (copies share the document). 1 or 0.
  int SaveAllDataToXML(const std::string& sSection, const std::string& sKey, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sSection, const std::string& sKey, CXMLFile xml);

  // Version 1: the three texts. Reads versions 0 (no information text) and 1; 0 for
  // any other version word, nothing more read.
  int ESerialize(plat::CArchive& ar);

  std::string m_sName;
  std::string m_sValue;
  std::string m_sInfo;
};
