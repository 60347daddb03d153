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
  // Read into a fresh database and take it over only when the whole record (and the
  // drawings its references name) came in, so a damaged record changes nothing here.
  JDatabase read;
  read.m_ImageArray.m_bShowProgress = m_ImageArray.m_bShowProgress;
  read.m_XRefArray.m_sFolder = m_XRefArray.m_sFolder;
  if (version >= 4) {
    read.m_sGUID = quorview::ReadArchiveText(ar);
    read.m_nHeaderA = ReadInt32(ar);
    read.m_sVersion = quorview::ReadArchiveText(ar);
  }
  read.m_nHeaderB = version >= 5 ? ReadInt32(ar) : -1;
  if (version >= 4 && headerOnly) {
    TakeOver(read);
    return 1;
  }

  if (!read.m_ImageArray.ESerialize(ar, &read)) return 0;
  if (!read.m_LayerArray.ESerialize(ar) || !read.m_FontArray.ESerialize(ar) ||
      !read.m_DimStyle.ESerialize(ar) || !read.m_DimScaleArray.ESerialize(ar))
    return 0;
  if (version >= 1 && (!read.m_MaterialArray.ESerialize(ar) || !read.m_XRefArray.ESerialize(ar)))
    return 0;
  if (version >= 2) read.LoadReferences();
  if (version == 3) {
    read.m_sGUID = quorview::ReadArchiveText(ar);
    read.m_nHeaderA = ReadInt32(ar);
    read.m_sVersion = quorview::ReadArchiveText(ar);
  }
  TakeOver(read);
  return 1;
}

void JDatabase::TakeOver(JDatabase& read) {
  const int progress = m_ImageArray.m_bShowProgress;
  m_ImageArray = std::move(read.m_ImageArray);
  m_ImageArray.m_bShowProgress = progress;
  m_ImageArray.SetDatabase(this);
  m_LayerArray = std::move(read.m_LayerArray);
  m_FontArray = std::move(read.m_FontArray);
  m_DimStyle = read.m_DimStyle;
  m_DimScaleArray = read.m_DimScaleArray;
  m_MaterialArray = std::move(read.m_MaterialArray);
  m_XRefArray = std::move(read.m_XRefArray);
  m_sGUID = std::move(read.m_sGUID);
  m_nHeaderA = read.m_nHeaderA;
  m_nHeaderB = read.m_nHeaderB;
  m_sVersion = std::move(read.m_sVersion);
  m_mapGuid = std::move(read.m_mapGuid);
  m_mapBlock = std::move(read.m_mapBlock);
  m_aId1 = std::move(read.m_aId1);
  m_aId2 = std::move(read.m_aId2);
  m_nCurMaterial = -1;
  m_sCurMaterial.clear();
  m_nCurDrawMode = -1;
  m_sName.clear();
  m_sText1.clear();
  m_sText2.clear();
  m_sPaperLayout = std::move(read.m_sPaperLayout);
  m_dLineTypeScale = read.m_dLineTypeScale;
  m_LineTypes = std::move(read.m_LineTypes);
}
