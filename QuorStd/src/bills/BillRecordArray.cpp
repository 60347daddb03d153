#include "QuorStd/BillRecordArray.h"

#include <algorithm>
#include <utility>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "bills/BillStore.h"
#include "platform/Archive.h"

namespace {

// A record needs at least its version word, a one-byte caption and its item count.
constexpr uint64_t kMinRecordBytes = 4 + 1 + 4;

}  // namespace

BillRecordArray::~BillRecordArray() = default;

bool BillRecordArray::operator==(const BillRecordArray& other) const {
  return static_cast<const std::vector<BillRecord>&>(*this) ==
         static_cast<const std::vector<BillRecord>&>(other);
}

void BillRecordArray::InsertAt(int nIndex, const BillRecord& record, int nCount) {
  if (nIndex < 0 || nCount <= 0) return;
  const BillRecord copy(record);  // the record may belong to this list
  if (nIndex > GetSize()) resize(static_cast<size_t>(nIndex));
  insert(begin() + nIndex, static_cast<size_t>(nCount), copy);
}

void BillRecordArray::RemoveAt(int nIndex, int nCount) {
  if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize()) return;
  nCount = std::min(nCount, GetSize() - nIndex);
  erase(begin() + nIndex, begin() + nIndex + nCount);
}

void BillRecordArray::Reset() {
  m_nCurSel = 0;
  clear();
}

int BillRecordArray::SaveAllDataToXML(const std::string& sSection, const std::string& sKey,
                                      CXMLFile xml) const {
  quorstd::bills::XmlKeys keys(xml);
  if (!keys.Set(sSection, sKey + "/m_nCurSel", m_nCurSel) ||
      !keys.Set(sSection, sKey + "/nCount", GetSize()))
    return 0;
  for (int i = 0; i < GetSize(); ++i)
    if (!quorstd::bills::SaveRecord(keys, sSection, (*this)[i],
                                    quorstd::bills::ItemPrefix(sKey, i)))
      return 0;
  return 1;
}

void BillRecordArray::LoadAllDataToXML(const std::string& sSection, const std::string& sKey,
                                       CXMLFile xml) {
  quorstd::bills::XmlKeys keys(xml);
  m_nCurSel = keys.GetInt(sSection, sKey + "/m_nCurSel", m_nCurSel);
  int count = keys.GetInt(sSection, sKey + "/nCount", 0);
  clear();
  // The counts decide (missing records and items read empty). The ceiling bounds the
  // records and the items of all records together, or a few elements could claim a
  // count for every record.
  if (count > CDataFile::kMaxListCount) return;
  std::size_t items = 0;
  for (int i = 0; i < count; ++i) {
    BillRecord record;
    quorstd::bills::LoadRecord(keys, sSection, record, quorstd::bills::ItemPrefix(sKey, i));
    items += record.size();
    if (items > static_cast<std::size_t>(CDataFile::kMaxListCount)) {
      clear();
      return;
    }
    push_back(std::move(record));
  }
}

int BillRecordArray::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0) << static_cast<int32_t>(m_nCurSel)
       << static_cast<int32_t>(GetSize());
    for (BillRecord& r : *this)
      if (!r.ESerialize(ar)) return 0;
    return 1;
  }
  int32_t version = -1;
  ar >> version;
  if (version != 0) return 0;
  int32_t curSel = 0;
  ar >> curSel;
  m_nCurSel = curSel;
  clear();
  int32_t count = 0;
  ar >> count;
  if (count < 0) throw plat::CArchiveException(plat::CArchiveException::badSize);
  ar.CheckCount(static_cast<uint64_t>(count), kMinRecordBytes);
  for (int32_t i = 0; i < count; ++i) {
    BillRecord record;
    if (!record.ESerialize(ar)) return 0;
    push_back(std::move(record));
  }
  return 1;
}
