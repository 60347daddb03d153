// Title templates: their record and file, and finding them in a folder by name or type.
#include "QuorGrid/CTableTitleParam.h"

#include <algorithm>

#include "QuorStd/CStringOpr.h"
#include "TableArchive.h"
#include "TableFile.h"

CTableTitleParam::CTableTitleParam() { ResetParam(); }

CTableTitleParam::CTableTitleParam(const CTableTitleParam& other) : CTableParam() { *this = other; }

CTableTitleParam& CTableTitleParam::operator=(const CTableTitleParam& other) {
  // Without this test, ResetParam would wipe the source of a self-assignment before anything was
  // copied.
  if (this == &other) return *this;
  ResetParam();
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

// Replaces the table part only; name, version, type and the title lists stay as they are.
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
  if (ar.IsStoring()) {
    if (!CTableParam::ESerialize(ar, 0)) return 0;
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
  // A refused table leaves the archive inside its record: what follows is no title.
  if (!CTableParam::ESerialize(ar, 0)) return 0;
  // The title fields carry a schema of their own, separate from the one in the table record before
  // them.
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

int CTableTitleParam::SaveFile(const std::string& sPath) {
  return quorgrid::SaveRecordFile(sPath, quorgrid::kTitleTemplateKind,
                                  [this](plat::CArchive& ar) { return ESerialize(ar); });
}

int CTableTitleParam::ReadFile(const std::string& sPath) {
  // Starting from a copy keeps the fields the record does not hold, such as m_sNote, at their
  // present values after a load.
  CTableTitleParam loaded(*this);
  const int ok = quorgrid::LoadRecordFile(
      sPath, {quorgrid::kTitleTemplateKind},
      [&loaded](plat::CArchive& ar, const quorgrid::FileKind&) { return loaded.ESerialize(ar); });
  if (ok) *this = loaded;
  return ok;
}

namespace {

// The template files of a folder, in name order so that "the first" is the same on
// every machine.
std::vector<std::string> TemplateFiles(const std::string& sFolder) {
  std::string folder = sFolder;
  // An empty folder gets no slash, so the pattern stays relative instead of pointing at the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::vector<std::string> files;
  CStringOpr::FindFile(files, folder + "*.qsf", 0);
  std::sort(files.begin(), files.end());
  return files;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int CTableTitleParam::GetTitleName(std::vector<std::string>& names, const std::string& sType,
                                   const std::string& sFolder) {
  names.clear();
  for (const std::string& file : TemplateFiles(sFolder)) {
    // A fresh object for each file, since ReadFile would carry unstored fields over from the
    // previous one.
    CTableTitleParam title;
    // A file of another kind is passed over silently; a damaged one is also reported by
    // LoadRecordFile, so listing a folder can show messages.
    if (!title.ReadFile(file)) continue;  // no template can be loaded from it
    if (!sType.empty() && sType != title.m_sType) continue;
    names.push_back(title.m_sTitleName.empty() ? FileNameOf(file) : title.m_sTitleName);
  }
  return 1;
}

int CTableTitleParam::GetTitleType(std::vector<std::string>& types, const std::string& sFolder) {
  types.clear();
  for (const std::string& file : TemplateFiles(sFolder)) {
    CTableTitleParam title;
    if (!title.ReadFile(file) || title.m_sType.empty()) continue;
    // The linear search keeps the types unique in order of first appearance; GetTitleName, in
    // contrast, lists equal names repeatedly.
    if (std::find(types.begin(), types.end(), title.m_sType) == types.end()) types.push_back(title.m_sType);
  }
  return 1;
}

int CTableTitleParam::GetTitleParam(CTableTitleParam& title, std::string& sPath, const std::string&,
                                    const std::string& sName, const std::string& sFolder) {
  if (sName.empty()) return 0;
  sPath.clear();
  // The search loads into title itself, so a match needs no second read; with equal names the
  // first file in sorted order wins.
  for (const std::string& file : TemplateFiles(sFolder)) {
    if (!title.ReadFile(file)) continue;
    if (title.m_sTitleName == sName) {
      sPath = file;
      return 1;
    }
  }
  return 0;
}
