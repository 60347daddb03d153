// The database record: identity and version words, the entity list and the tables, the
// materials and the external references. Drawings named by the references are placed
// by the file reader, not here; their inserted entities are left out when writing.
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "platform/Archive.h"
#include "RecordDepth.h"

namespace {

int32_t ReadInt32(plat::CArchive& ar) {
  int32_t v = 0;
  ar >> v;
  return v;
}

}  // namespace

int JDatabase::ESerialize(plat::CArchive& ar, int headerOnly) {
  quorview::RecordDepth depth;
  if (depth.TooDeep()) return 0;

  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kRecordVersion);
    quorview::WriteArchiveText(ar, m_sGUID);
    ar << static_cast<int32_t>(m_nHeaderA);
    quorview::WriteArchiveText(ar, m_sVersion);
    ar << static_cast<int32_t>(m_nHeaderB);
    // Entities that reading inserted from referenced drawings carry the reference's
    // name as their tag; they come back from the references, so they are not stored.
    std::vector<std::string> names;
    for (JXRef& x : m_XRefArray) names.push_back(x.GetValidName());
    int ok = 0;
    if (names.empty()) {
      ok = m_ImageArray.ESerialize(ar, this);
    } else {
      JImageArray kept;
      kept = m_ImageArray;
      kept.DelByXData(names, 0, 1, -1);
      ok = kept.ESerialize(ar, this);
    }
    if (!ok) return 0;
    if (!m_LayerArray.ESerialize(ar) || !m_FontArray.ESerialize(ar) || !m_DimStyle.ESerialize(ar) ||
        !m_DimScaleArray.ESerialize(ar) || !m_MaterialArray.ESerialize(ar) ||
        !m_XRefArray.ESerialize(ar))
      return 0;
    return 1;
  }

  const int32_t version = ReadInt32(ar);
  if (version < 0 || version > kRecordVersion) return 0;
  const int progress = m_ImageArray.m_bShowProgress;
  Reset();
  m_ImageArray.m_bShowProgress = progress;
  if (version >= 4) {
    m_sGUID = quorview::ReadArchiveText(ar);
    m_nHeaderA = ReadInt32(ar);
    m_sVersion = quorview::ReadArchiveText(ar);
  }
  m_nHeaderB = version >= 5 ? ReadInt32(ar) : -1;
  if (version >= 4 && headerOnly) return 1;

  if (!m_ImageArray.ESerialize(ar, this)) return 0;
  if (!m_LayerArray.ESerialize(ar) || !m_FontArray.ESerialize(ar) || !m_DimStyle.ESerialize(ar) ||
      !m_DimScaleArray.ESerialize(ar))
    return 0;
  if (version >= 1 && (!m_MaterialArray.ESerialize(ar) || !m_XRefArray.ESerialize(ar))) return 0;
  if (version == 3) {
    m_sGUID = quorview::ReadArchiveText(ar);
    m_nHeaderA = ReadInt32(ar);
    m_sVersion = quorview::ReadArchiveText(ar);
  }
  return 1;
}
