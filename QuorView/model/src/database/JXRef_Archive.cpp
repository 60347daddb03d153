// Archive records of external references, as the drawing record embeds them.
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JXRef.h"
#include "QuorView/RecordList.h"
#include "platform/Archive.h"

namespace {
// Smallest reference record: version, empty file text, kind, empty name, three point
// records and four words.
constexpr uint64_t kXRefMinBytes = 4 + 1 + 4 + 1 + 3 * 28 + 4 * 4;
}  // namespace

int JXRef::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{1};
    quorview::WriteArchiveText(ar, m_sFile);
    ar << static_cast<int32_t>(m_nType);
    quorview::WriteArchiveText(ar, m_sName);
    if (!m_ptPosition.ESerialize(ar) || !m_ptRotate.ESerialize(ar) || !m_ptScale.ESerialize(ar))
      return 0;
    ar << static_cast<int32_t>(m_nViewMode) << static_cast<int32_t>(m_nFaceCount)
       << static_cast<int32_t>(m_nPointCount) << static_cast<int32_t>(m_nDisplayStyle);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0 && version != 1) return 0;
  m_sFile = quorview::ReadArchiveText(ar);
  int32_t kind = 0;
  ar >> kind;
  m_nType = kind;
  m_sName = quorview::ReadArchiveText(ar);
  if (!m_ptPosition.ESerialize(ar) || !m_ptRotate.ESerialize(ar) || !m_ptScale.ESerialize(ar))
    return 0;
  int32_t view = 0, faces = 0, points = 0, style = 0;
  ar >> view >> faces >> points >> style;
  m_nViewMode = view;
  m_nFaceCount = faces;
  m_nPointCount = points;
  // The fourth word of a version-0 record meant something else: texture and mesh.
  m_nDisplayStyle = version == 0 ? 257 : style;
  return 1;
}

std::string JXRef::GetValidName() {
  if (m_sName.empty()) m_sName = CStringOpr::getNameWithoutPath(m_sFile);
  return m_sName;
}

bool JXRef::operator==(const JXRef& o) const {
  return m_sFile == o.m_sFile && m_nType == o.m_nType && m_sName == o.m_sName &&
         m_ptPosition == o.m_ptPosition && m_ptRotate == o.m_ptRotate &&
         m_ptScale == o.m_ptScale && m_nViewMode == o.m_nViewMode &&
         m_nFaceCount == o.m_nFaceCount && m_nPointCount == o.m_nPointCount &&
         m_nDisplayStyle == o.m_nDisplayStyle;
}

int JXRefArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeRecordList(ar, *this, kXRefMinBytes);
}
