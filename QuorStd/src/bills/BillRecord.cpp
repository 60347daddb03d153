#include "QuorStd/BillRecord.h"

#include <algorithm>
#include <utility>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CMapString.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "arrays/SeparatedText.h"
#include "bills/BillStore.h"
#include "platform/Archive.h"
#include "platform/Encoding.h"
#include "settings/SettingsText.h"

using quorstd::bills::ItemPrefix;

namespace {

bool Matches(const std::string& a, const std::string& b, int bExact) {
  return bExact ? a == b : plat::EqualsNoCase(a, b);
}

std::string* Field(BillItem& item, int nField) {
  switch (nField) {
    case 0:
      return &item.m_sName;
    case 1:
      return &item.m_sValue;
    case 2:
      return &item.m_sInfo;
    default:
      return nullptr;
  }
}

const std::string* Field(const BillItem& item, int nField) {
  return Field(const_cast<BillItem&>(item), nField);
}

// Hands the count of texts a form could not hold to the caller and names them.
void Report(const std::vector<std::string>& lost, const std::string& sep, int* pnLost) {
  quorstd_detail::ReportUnheld("Bill record text", sep, lost);
  if (pnLost) *pnLost = static_cast<int>(lost.size());
}

// An item needs at least its version word and two one-byte string records.
constexpr uint64_t kMinItemBytes = 4 + 1 + 1;

}  // namespace

BillRecord::BillRecord(const std::vector<std::string>& aryName) {
  Reset();
  for (const std::string& name : aryName) push_back(BillItem(name, std::string(), std::string()));
}

BillRecord::BillRecord(const std::string& sText, int nField, const std::string& sSep) {
  SetDataString(sText, nField, sSep);
}

BillRecord::~BillRecord() = default;

bool BillRecord::operator==(const BillRecord& other) const {
  return static_cast<const std::vector<BillItem>&>(*this) ==
         static_cast<const std::vector<BillItem>&>(other);
}

void BillRecord::InsertAt(int nIndex, const BillItem& item, int nCount) {
  if (nIndex < 0 || nCount <= 0) return;
  if (nIndex > GetSize()) resize(static_cast<size_t>(nIndex));
  insert(begin() + nIndex, static_cast<size_t>(nCount), item);
}

void BillRecord::RemoveAt(int nIndex, int nCount) {
  if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize()) return;
  nCount = std::min(nCount, GetSize() - nIndex);
  erase(begin() + nIndex, begin() + nIndex + nCount);
}

void BillRecord::Reset() {
  m_sName.clear();
  clear();
}

void BillRecord::ValidCount(int nCount) {
  if (nCount > GetSize()) resize(static_cast<size_t>(nCount));
}

void BillRecord::SetName(int nPos, const std::string& sText) {
  if (nPos < 0) return;
  ValidCount(nPos + 1);
  (*this)[nPos].m_sName = sText;
}

void BillRecord::SetValue(int nPos, const std::string& sText) {
  if (nPos < 0) return;
  ValidCount(nPos + 1);
  (*this)[nPos].m_sValue = sText;
}

void BillRecord::SetInfo(int nPos, const std::string& sText) {
  if (nPos < 0) return;
  ValidCount(nPos + 1);
  (*this)[nPos].m_sInfo = sText;
}

BillItem BillRecord::GetItem(int nPos) const {
  if (nPos < 0 || nPos >= GetSize()) return BillItem();
  return (*this)[nPos];
}

int BillRecord::FindByName(const std::string& sName, int bExact) const {
  for (int i = 0; i < GetSize(); ++i)
    if (Matches((*this)[i].m_sName, sName, bExact)) return i;
  return -1;
}

void BillRecord::DelItemByName(const std::string& sName) {
  auto it = std::find_if(begin(), end(), [&](const BillItem& b) { return b.m_sName == sName; });
  if (it != end()) erase(it);
}

int BillRecord::GetValueByName(const std::string& sName, std::string& sValue, int bExact) const {
  int pos = FindByName(sName, bExact);
  if (pos < 0) return 0;
  sValue = (*this)[pos].m_sValue;
  return 1;
}

std::string BillRecord::GetValueByName(const std::string& sName, int bExact,
                                       const std::string& sDef) const {
  std::string value = sDef;
  GetValueByName(sName, value, bExact);
  return value;
}

std::string BillRecord::GetValue(const std::string& sName, const std::string& sDef) const {
  return GetValueByName(sName, 1, sDef);
}

int BillRecord::GetNameByValue(const std::string& sValue, std::string& sName) const {
  for (const BillItem& b : *this) {
    if (b.m_sValue == sValue) {
      sName = b.m_sName;
      return 1;
    }
  }
  return 0;
}

std::string BillRecord::GetNameByValue(const std::string& sValue) const {
  std::string name;
  GetNameByValue(sValue, name);
  return name;
}

int BillRecord::GetInfoByNameValue(const std::string& sName, const std::string& sValue,
                                   std::string& sInfo, int bExact) const {
  for (const BillItem& b : *this) {
    if (Matches(b.m_sName, sName, bExact) && Matches(b.m_sValue, sValue, bExact)) {
      sInfo = b.m_sInfo;
      return 1;
    }
  }
  return 0;
}

std::string BillRecord::GetInfoByNameValue(const std::string& sName, const std::string& sValue,
                                           int bExact, const std::string& sDef) const {
  std::string info = sDef;
  GetInfoByNameValue(sName, sValue, info, bExact);
  return info;
}

int BillRecord::GetInfoByValue(const std::string& sValue, std::string& sInfo, int bExact) const {
  for (const BillItem& b : *this) {
    if (Matches(b.m_sValue, sValue, bExact)) {
      sInfo = b.m_sInfo;
      return 1;
    }
  }
  return 0;
}

std::string BillRecord::GetInfoByValue(const std::string& sValue, int bExact,
                                       const std::string& sDef) const {
  std::string info = sDef;
  GetInfoByValue(sValue, info, bExact);
  return info;
}

namespace {

// Sets the target of every matching item (the first only without bAll); 1 when one
// matched, else the new item is appended and the result is 0.
template <class Match, class Apply>
int SetByKey(BillRecord& rec, int bAll, Match match, Apply apply, const BillItem& added) {
  bool found = false;
  for (BillItem& b : rec) {
    if (!match(b)) continue;
    apply(b);
    found = true;
    if (!bAll) return 1;
  }
  if (found) return 1;
  rec.push_back(added);
  return 0;
}

}  // namespace

int BillRecord::SetValueByName(const std::string& sName, const std::string& sValue, int bAll) {
  return SetByKey(
      *this, bAll, [&](const BillItem& b) { return b.m_sName == sName; },
      [&](BillItem& b) { b.m_sValue = sValue; }, BillItem(sName, sValue, std::string()));
}

int BillRecord::SetNameByValue(const std::string& sValue, const std::string& sName, int bAll) {
  return SetByKey(
      *this, bAll, [&](const BillItem& b) { return b.m_sValue == sValue; },
      [&](BillItem& b) { b.m_sName = sName; }, BillItem(sName, sValue, std::string()));
}

int BillRecord::SetInfoByNameValue(const std::string& sInfo, const std::string& sName,
                                   const std::string& sValue, int bAll) {
  return SetByKey(
      *this, bAll, [&](const BillItem& b) { return b.m_sName == sName && b.m_sValue == sValue; },
      [&](BillItem& b) { b.m_sInfo = sInfo; }, BillItem(sName, sValue, sInfo));
}

int BillRecord::SetInfoByValue(const std::string& sInfo, const std::string& sValue, int bAll) {
  return SetByKey(
      *this, bAll, [&](const BillItem& b) { return b.m_sValue == sValue; },
      [&](BillItem& b) { b.m_sInfo = sInfo; }, BillItem(std::string(), sValue, sInfo));
}

int BillRecord::SetInfoByNameValue(const BillItem& item, int bAll) {
  const BillItem copy(item);  // the item may belong to this record
  return SetInfoByNameValue(copy.m_sInfo, copy.m_sName, copy.m_sValue, bAll);
}

int BillRecord::SetInfoByValue(const BillItem& item, int bAll) {
  const BillItem copy(item);
  return SetInfoByValue(copy.m_sInfo, copy.m_sValue, bAll);
}

int BillRecord::SetData(const BillRecord& other) {
  const int count = other.GetSize();
  if (empty() || GetSize() == count) {
    if (this != &other) *this = other;
    return count;
  }
  for (const BillItem& b : other) {
    int pos = FindByName(b.m_sName, 0);
    if (pos >= 0)
      (*this)[pos] = b;
    else
      push_back(b);
  }
  return count;
}

void BillRecord::Fill(const std::string& sText, int nField, int nLast) {
  ValidCount(nLast + 1);
  for (BillItem& b : *this)
    if (std::string* f = Field(b, nField)) *f = sText;
}

void BillRecord::Fill(const BillItem& item, int nLast) {
  const BillItem copy(item);
  std::fill(begin(), end(), copy);
  if (nLast >= GetSize()) resize(static_cast<size_t>(nLast) + 1, copy);
}

int BillRecord::GetDataList(std::vector<std::string>& ary, int nField, const std::string& sSep,
                            int* pnLost) const {
  ary.clear();
  std::vector<std::string> lost;
  for (const BillItem& b : *this) {
    if (const std::string* f = Field(b, nField))
      ary.push_back(*f);
    else
      ary.push_back(quorstd::bills::ItemForm(b, sSep, &lost));
  }
  Report(lost, sSep, pnLost);
  return ary.empty() ? 0 : 1;
}

int BillRecord::SetDataList(const std::vector<std::string>& ary, int nField,
                            const std::string& sSep) {
  for (int i = 0; i < static_cast<int>(ary.size()); ++i) {
    switch (nField) {
      case 0:
        SetName(i, ary[i]);
        break;
      case 1:
        SetValue(i, ary[i]);
        break;
      case 2:
        SetInfo(i, ary[i]);
        break;
      default:
        ValidCount(i + 1);
        (*this)[i].SetValue(ary[i], sSep);
        break;
    }
  }
  return ary.empty() ? 0 : 1;
}

std::string BillRecord::GetDataString(const std::string& sItemSep, const std::string& sFieldSep,
                                      int* pnLost) const {
  std::vector<std::string> lost;
  std::vector<std::string> forms;
  forms.reserve(size());
  for (const BillItem& b : *this) forms.push_back(quorstd::bills::ItemForm(b, sFieldSep, &lost));
  std::vector<std::string> lostItems;
  std::string text = quorstd_detail::JoinFitted(forms, sItemSep, &lostItems);
  Report(lost, sFieldSep, nullptr);
  Report(lostItems, sItemSep, nullptr);
  if (pnLost) *pnLost = static_cast<int>(lost.size() + lostItems.size());
  return text;
}

std::string BillRecord::GetDataString(int nField, const std::string& sSep, int* pnLost) const {
  if (pnLost) *pnLost = 0;
  if (nField < 0 || nField > 2) {
    std::string text;
    for (int i = 1; i < GetSize(); ++i) text += sSep;
    return text;
  }
  std::vector<std::string> fields;
  fields.reserve(size());
  for (const BillItem& b : *this) fields.push_back(*Field(b, nField));
  std::vector<std::string> lost;
  std::string text = quorstd_detail::JoinFitted(fields, sSep, &lost);
  Report(lost, sSep, pnLost);
  return text;
}

int BillRecord::SetDataString(const std::string& sText, const std::string& sItemSep,
                              const std::string& sFieldSep) {
  std::vector<std::string> parts;
  if (!CStringOpr::SpliteStrToAry(sText, sItemSep, parts)) return 0;
  reserve(size() + parts.size());
  for (const std::string& part : parts) {
    BillItem item;
    item.SetValue(part, sFieldSep);
    push_back(std::move(item));
  }
  return 1;
}

int BillRecord::SetDataString(const std::string& sText, int nField, const std::string& sSep) {
  std::vector<std::string> parts;
  if (!CStringOpr::SpliteStrToAry(sText, sSep, parts)) return 0;
  if (nField >= 0 && nField <= 2) {
    ValidCount(static_cast<int>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) *Field((*this)[i], nField) = parts[i];
  }
  return 1;
}

void BillRecord::GetMap(CMapString& map) const {
  for (const BillItem& b : *this) map.SetAt(b.m_sName, b.m_sValue);
}

void BillRecord::Sort(int bAscending, int nField) {
  const int n = GetSize();
  std::vector<double> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    keys[i] = quorstd::settings::LeadingDouble((*this)[i].GetItem(nField));
  // The exchange order decides where items with equal keys end up, so it is kept.
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (bAscending ? keys[i] > keys[j] : keys[i] < keys[j]) {
        std::swap(keys[i], keys[j]);
        std::swap((*this)[i], (*this)[j]);
      }
    }
  }
}

int BillRecord::SaveDataToINI(const std::string& sSection, const std::string& sKey,
                              const std::string& sPath) const {
  quorstd::bills::IniBatch batch;
  batch.Add(sKey + "m_sName", m_sName);
  batch.Add(sKey + "nCount", GetSize());
  for (int i = 0; i < GetSize(); ++i)
    quorstd::bills::AddItem(batch, (*this)[i], ItemPrefix(sKey, i));
  return batch.Commit(sPath, sSection);
}

void BillRecord::LoadDataToINI(const std::string& sSection, const std::string& sKey,
                               const std::string& sPath) {
  quorstd::bills::IniSection ini(sPath, sSection);
  int count = ini.GetInt(sKey + "nCount", -1);
  // The count decides (missing item keys read empty); one beyond any real bill is
  // damage and leaves the record as it was.
  if (count == -1 || count > CDataFile::kMaxListCount) return;
  ini.Get(sKey + "m_sName", m_sName);
  clear();
  if (count > 0) reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    BillItem item;
    quorstd::bills::LoadItem(ini, item, ItemPrefix(sKey, i));
    push_back(std::move(item));
  }
}

int quorstd::bills::SaveRecord(XmlKeys& xml, const std::string& section, const BillRecord& record,
                               const std::string& prefix) {
  if (!xml.Set(section, prefix + "/m_sName", record.m_sName) ||
      !xml.Set(section, prefix + "/nCount", record.GetSize()))
    return 0;
  for (int i = 0; i < record.GetSize(); ++i)
    if (!SaveItem(xml, section, record[i], ItemPrefix(prefix, i))) return 0;
  return 1;
}

void quorstd::bills::LoadRecord(XmlKeys& xml, const std::string& section, BillRecord& record,
                                const std::string& prefix) {
  xml.Get(section, prefix + "/m_sName", record.m_sName);
  int count = xml.GetInt(section, prefix + "/nCount", 0);
  record.clear();
  if (count > CDataFile::kMaxListCount) return;
  for (int i = 0; i < count; ++i) {
    BillItem item;
    LoadItem(xml, section, item, ItemPrefix(prefix, i));
    record.push_back(std::move(item));
  }
}

int BillRecord::SaveAllDataToXML(const std::string& sSection, const std::string& sKey,
                                 CXMLFile xml) const {
  quorstd::bills::XmlKeys keys(xml);
  return quorstd::bills::SaveRecord(keys, sSection, *this, sKey);
}

void BillRecord::LoadAllDataToXML(const std::string& sSection, const std::string& sKey,
                                  CXMLFile xml) {
  quorstd::bills::XmlKeys keys(xml);
  quorstd::bills::LoadRecord(keys, sSection, *this, sKey);
}

int BillRecord::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0) << m_sName << static_cast<int32_t>(GetSize());
    for (BillItem& b : *this)
      if (!b.ESerialize(ar)) return 0;
    return 1;
  }
  int32_t version = -1;
  ar >> version;
  if (version != 0) return 0;
  ar >> m_sName;
  clear();
  int32_t count = 0;
  ar >> count;
  if (count < 0) throw plat::CArchiveException(plat::CArchiveException::badSize);
  ar.CheckCount(static_cast<uint64_t>(count), kMinItemBytes);
  for (int32_t i = 0; i < count; ++i) {
    BillItem item;
    if (!item.ESerialize(ar)) return 0;
    push_back(std::move(item));
  }
  return 1;
}
