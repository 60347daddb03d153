#include "QuorGrid/CTableTitleParam.h"

#include "TableArchive.h"
#include "TableFile.h"

CTableTitleParam::CTableTitleParam() { ResetParam(); }

CTableTitleParam::CTableTitleParam(const CTableTitleParam& other) : CTableParam(other) {
  m_sTitleName = other.m_sTitleName;
  m_sVersion = other.m_sVersion;
  m_sType = other.m_sType;
  m_sNote = other.m_sNote;
  m_nTitleData = other.m_nTitleData;
  m_aTitleStr1 = other.m_aTitleStr1;
  m_aTitleStr2 = other.m_aTitleStr2;
  m_aTitleStr3 = other.m_aTitleStr3;
}

CTableTitleParam& CTableTitleParam::operator=(const CTableTitleParam& other) {
  if (this == &other) return *this;
  CTableParam::operator=(other);
  m_sTitleName = other.m_sTitleName;
  m_sVersion = other.m_sVersion;
  m_sType = other.m_sType;
  m_sNote = other.m_sNote;
  m_nTitleData = other.m_nTitleData;
  m_aTitleStr1 = other.m_aTitleStr1;
  m_aTitleStr2 = other.m_aTitleStr2;
  m_aTitleStr3 = other.m_aTitleStr3;
  return *this;
}

CTableTitleParam& CTableTitleParam::operator=(const CTableParam& table) {
  CTableParam::operator=(table);
  return *this;
}

CTableTitleParam::~CTableTitleParam() = default;

int CTableTitleParam::ResetParam() {
  m_sTitleName.clear();
  m_sType.clear();
  m_sNote.clear();
  m_sVersion = "1.0";
  m_nTitleData = 0;
  CTableParam::ResetParam(1);
  return 1;
}

int CTableTitleParam::ESerialize(plat::CArchive& ar) {
  CTableParam::ESerialize(ar, 0);
  if (ar.IsStoring()) {
    ar << int32_t{0};
    quorview::WriteArchiveText(ar, m_sTitleName);
    quorview::WriteArchiveText(ar, m_sVersion);
    quorview::WriteArchiveText(ar, m_sType);
    ar << static_cast<int32_t>(m_nTitleData);
    quorgrid::WriteTextList(ar, m_aTitleStr1);
    quorgrid::WriteTextList(ar, m_aTitleStr2);
    quorgrid::WriteTextList(ar, m_aTitleStr3);
    return 1;
  }
  int32_t schema = 0;
  ar >> schema;
  if (schema != 0) return 0;
  m_sTitleName = quorview::ReadArchiveText(ar);
  m_sVersion = quorview::ReadArchiveText(ar);
  m_sType = quorview::ReadArchiveText(ar);
  int32_t n = 0;
  ar >> n;
  m_nTitleData = n;
  quorgrid::ReadTextList(ar, m_aTitleStr1);
  quorgrid::ReadTextList(ar, m_aTitleStr2);
  quorgrid::ReadTextList(ar, m_aTitleStr3);
  return 1;
}

int CTableTitleParam::SaveFile(const std::string& path) {
  return quorgrid::SaveRecordFile(path, quorgrid::kTitleTemplateKind,
                                  [this](plat::CArchive& ar) { return ESerialize(ar); });
}

int CTableTitleParam::ReadFile(const std::string& path) {
  CTableTitleParam loaded;
  const int ok = quorgrid::LoadRecordFile(
      path, {quorgrid::kTitleTemplateKind},
      [&loaded](plat::CArchive& ar, const quorgrid::FileKind&) { return loaded.ESerialize(ar); });
  if (!ok) return 0;
  *this = loaded;
  return 1;
}
