#include "QuorFrame/JLod.h"

#include <cstdint>

#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "platform/Archive.h"
#include "platform/Encoding.h"

PLAT_IMPLEMENT_SERIAL(JLod, JGroup, 1)

namespace {

JImage* NewLod() { return new JLod; }

}  // namespace

JLod::JLod() = default;

JLod::JLod(const std::string& text1, const std::string& text2, JPoint3d pos, JQuat rotate,
           JPoint3d scale, JQuat scaleOrient)
    : JGroup(pos, rotate, scale, scaleOrient), m_sLodText1(text1), m_sLodText2(text2) {}

JLod::JLod(const JLod& other) : JGroup(other) {
  m_sLodText1 = other.m_sLodText1;
  m_sLodText2 = other.m_sLodText2;
  m_nLodIndex = other.m_nLodIndex;
}

JLod::~JLod() = default;

JLod& JLod::operator=(const JLod& other) {
  if (this == &other) return *this;
  JGroup::operator=(other);
  m_sLodText1 = other.m_sLodText1;
  m_sLodText2 = other.m_sLodText2;
  m_nLodIndex = other.m_nLodIndex;
  return *this;
}

void JLod::cloneData(JLod* target, int deep, int) const {
  if (!target || target == this) return;
  JGroup::cloneData(target, deep);
  target->m_sLodText1 = m_sLodText1;
  target->m_sLodText2 = m_sLodText2;
  target->m_nLodIndex = m_nLodIndex;
}

JImage* JLod::clone() const {
  auto* lod = new JLod;
  cloneData(lod, 1, 1);
  return lod;
}

std::string JLod::IsA() const { return desc(); }

void JLod::RxInit() { JDatabase::newJImageRxClass(desc(), &NewLod); }

int JLod::ESerialize(plat::CArchive& ar) {
  using quorview::ReadArchiveText;
  using quorview::WriteArchiveText;
  if (ar.IsStoring()) {
    ar << int32_t{kRecordVersion};
    // The children go with the record: nothing else can bring them back.
    if (!JGroup::ESerialize(ar, 1)) return 0;
    WriteArchiveText(ar, m_sLodText1);
    WriteArchiveText(ar, m_sLodText2);
    ar << int32_t{m_nLodIndex};
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > kRecordVersion) return 0;
  if (!JGroup::ESerialize(ar, 1)) return 0;
  m_sLodText1 = ReadArchiveText(ar);
  m_sLodText2 = ReadArchiveText(ar);
  if (version >= 1) {
    int32_t index = 0;
    ar >> index;
    m_nLodIndex = index;
  }
  return 1;
}

std::string JLod::GetValue(const std::string& key) {
  const std::string head = KeyHead(key, nullptr);
  std::string value;
  if (GetPlacementValue(head, value)) return value;
  if (plat::CompareNoCase(head, "ID") == 0) return std::to_string(m_nId);
  return std::string();
}

int JLod::SetValue(const std::string& key, const std::string& value) {
  m_nWork1 = 1;  // the changed flag
  return SetPlacementValue(KeyHead(key, nullptr), value) ? 1 : 0;
}

std::string JLod::GetEnt(const std::string& key) {
  std::string value = GetValue(key);
  return value.empty() ? JImage::GetEnt(key) : value;
}

int JLod::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  const int r = SetValue(key, value);
  return r ? r : JImage::SetEnt(key, value);
}
