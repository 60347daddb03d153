/*
 * Splits a full name once, in setFullName, into drive, folder, name and extension, which the
 * getters then join as asked. Each of these calls returns 1, so the result says nothing about
 * whether the path exists.
 */
#include "QuorStd/CFileNameHelper.h"

#include "QuorStd/CStringOpr.h"
#include "paths/PathText.h"

using quorpaths::IsSep;

CFileNameHelper::~CFileNameHelper() = default;

void CFileNameHelper::clear() {
  m_sExt.clear();
  m_sName.clear();
  m_sDir.clear();
  m_sDrive.clear();
}

int CFileNameHelper::setFullName(const std::string& fullName) {
  clear();
  m_sFullName = fullName;
  const std::string& s = fullName;
  // "//server/share/..." keeps its server as the drive part.
  if (s.size() >= 3 && IsSep(s[0]) && IsSep(s[1]) && !IsSep(s[2])) {
    // The search starts behind the two leading separators: "//srv/a/b.txt" gives sep 5, so "//srv"
    // becomes the drive and "/a/b.txt" goes to SplitPath.
    std::size_t sep = s.find_first_of("/\\", 2);
    if (sep == std::string::npos) {
      m_sDrive = quorpaths::ToSlash(s);
      return 1;
    }
    m_sDrive = quorpaths::ToSlash(s.substr(0, sep));
    CStringOpr::SplitPath(s.substr(sep), nullptr, &m_sDir, &m_sName, &m_sExt);
    return 1;
  }
  CStringOpr::SplitPath(s, &m_sDrive, &m_sDir, &m_sName, &m_sExt);
  return 1;
}

int CFileNameHelper::getPath(std::string& out) const {
  out = m_sDrive + m_sDir;
  return 1;
}

int CFileNameHelper::getNameWithoutPath(std::string& out) const {
  out = m_sName;
  return 1;
}

int CFileNameHelper::getNameExtWithoutPath(std::string& out) const {
  out = m_sName + m_sExt;
  return 1;
}

int CFileNameHelper::getExt(std::string& out) const {
  out = m_sExt;
  return 1;
}
