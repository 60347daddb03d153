/*
 * Holds one entry of name, value and info and moves it between separated text, string arrays, INI
 * sections, XML and binary archives. SetValue splits text and leaves the assignment to SetArray,
 * which folds surplus pieces into the info. The INI and XML paths build on the helpers of
 * quorstd::bills, except that INI loading reads its three keys directly.
 */
#include "QuorStd/BillItem.h"

#include <cstdio>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "arrays/SeparatedText.h"
#include "bills/BillStore.h"
#include "platform/Archive.h"

BillItem::BillItem(const std::string& sName, const std::string& sValue, const std::string& sInfo)
    : m_sName(sName), m_sValue(sValue), m_sInfo(sInfo) {}

BillItem::BillItem(const std::string& sName, int nValue, const std::string& sInfo)
    : m_sName(sName), m_sInfo(sInfo) {
  // The longest int, -2147483648, takes 11 characters and a terminator, so 16 are enough.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", nValue);
  m_sValue = buf;
}

BillItem::~BillItem() = default;

bool BillItem::operator==(const BillItem& other) const {
  // m_sInfo takes no part, so items differing only there are equal.
  return m_sName == other.m_sName && m_sValue == other.m_sValue;
}

std::string BillItem::GetItem(int nIndex) const {
  if (nIndex == 1) return m_sValue;
  if (nIndex == 2) return m_sInfo;
  // Every index other than 1 and 2 gives the name, negative ones included.
  return m_sName;
}

std::string BillItem::GetValue(const std::string& sSep) const { return GetValue(sSep, nullptr); }

std::string BillItem::GetValue(const std::string& sSep, int* pnLost) const {
  std::vector<std::string> lost;
  std::string text = quorstd::bills::ItemForm(*this, sSep, &lost);
  // Fields that could not keep the separator are reported here, and their number goes to pnLost
  // when it is given.
  quorstd_detail::ReportUnheld("Bill item text", sSep, lost);
  if (pnLost) *pnLost = static_cast<int>(lost.size());
  return text;
}

void BillItem::SetValue(const std::string& sText, const std::string& sSep) {
  std::vector<std::string> parts;
  if (CStringOpr::SpliteStrToAry(sText, sSep, parts)) SetArray(parts, sSep);
}

void BillItem::GetArray(std::vector<std::string>& ary, const std::string& sSep) const {
  ary.clear();
  ary.push_back(m_sName);
  ary.push_back(m_sValue);
  // Without a separator the info stays one element. Otherwise it is split, so the info "a;b" with
  // ";" makes an array of four: name, value, a, b.
  if (sSep.empty()) {
    ary.push_back(m_sInfo);
    return;
  }
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(m_sInfo, sSep, parts);
  ary.insert(ary.end(), parts.begin(), parts.end());
}

void BillItem::SetArray(const std::vector<std::string>& ary, const std::string& sSep) {
  // A shorter array sets only the leading fields; the remaining ones keep their values.
  if (ary.size() > 0) m_sName = ary[0];
  if (ary.size() > 1) m_sValue = ary[1];
  if (ary.size() > 2) {
    // Everything from the third element on belongs to the info, which reverses the split made in
    // GetArray.
    std::vector<std::string> rest(ary.begin() + 2, ary.end());
    m_sInfo = CStringOpr::MergeAryToStr(rest, sSep, 1);
  }
}

int BillItem::SaveDataToINI(const std::string& sSection, const std::string& sKey,
                            const std::string& sPath) const {
  // The fields are gathered in a batch first, and Commit then writes them to the section in one
  // call.
  quorstd::bills::IniBatch batch;
  quorstd::bills::AddItem(batch, *this, sKey);
  return batch.Commit(sPath, sSection);
}

void BillItem::LoadDataToINI(const std::string& sSection, const std::string& sKey,
                             const std::string& sPath) {
  CDataFile file(sPath);
  // The field name is appended to sKey, so "A" reads "Am_sName", and the current value is passed
  // along as the fallback.
  m_sName = file.GetData(sSection, sKey + "m_sName", m_sName);
  m_sValue = file.GetData(sSection, sKey + "m_sValue", m_sValue);
  m_sInfo = file.GetData(sSection, sKey + "m_sInfo", m_sInfo);
}

int BillItem::SaveAllDataToXML(const std::string& sSection, const std::string& sKey,
                               CXMLFile xml) const {
  quorstd::bills::XmlKeys keys(xml);
  return quorstd::bills::SaveItem(keys, sSection, *this, sKey);
}

void BillItem::LoadAllDataToXML(const std::string& sSection, const std::string& sKey,
                                CXMLFile xml) {
  quorstd::bills::XmlKeys keys(xml);
  quorstd::bills::LoadItem(keys, sSection, *this, sKey);
}

int BillItem::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    // The order written here must match the order read below, and the leading number tells the
    // reader which fields follow.
    ar << static_cast<int32_t>(1) << m_sName << m_sValue << m_sInfo;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  // An unknown version is refused before any field changes.
  if (version < 0 || version > 1) return 0;
  ar >> m_sName >> m_sValue;
  // Version 0 data has no info, so m_sInfo keeps what it held before the load.
  if (version >= 1) ar >> m_sInfo;
  return 1;
}
