#include <sys/stat.h>

#include "QuorStd/CFileNameHelper.h"
#include "QuorStd/CPath.h"
#include "QuorStd/CStringOpr.h"
#include "paths/PathText.h"
#include "platform/Encoding.h"

using quorpaths::IsSep;
using quorpaths::StripTrailingSeps;
using quorpaths::ToSlash;

namespace {

// Forbidden in file names on the suite's other platform, so names stay portable.
constexpr char kForbidden[] = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};

}  // namespace

int CStringOpr::getPath(const std::string& fileName, std::string& out) {
  CFileNameHelper h;
  h.setFullName(fileName);
  return h.getPath(out);
}

std::string CStringOpr::getPath(const std::string& fileName) {
  std::string out;
  getPath(fileName, out);
  return out;
}

int CStringOpr::getNameWithoutPath(const std::string& fileName, std::string& out) {
  CFileNameHelper h;
  h.setFullName(fileName);
  return h.getNameWithoutPath(out);
}

std::string CStringOpr::getNameWithoutPath(const std::string& fileName) {
  std::string out;
  getNameWithoutPath(fileName, out);
  return out;
}

int CStringOpr::getNameExtWithoutPath(const std::string& fileName, std::string& out) {
  CFileNameHelper h;
  h.setFullName(fileName);
  return h.getNameExtWithoutPath(out);
}

std::string CStringOpr::getNameExtWithoutPath(const std::string& fileName) {
  std::string out;
  getNameExtWithoutPath(fileName, out);
  return out;
}

int CStringOpr::getExt(const std::string& fileName, std::string& out) {
  CFileNameHelper h;
  h.setFullName(fileName);
  return h.getExt(out);
}

std::string CStringOpr::getExt(const std::string& fileName) {
  std::string out;
  getExt(fileName, out);
  return out;
}

void CStringOpr::SplitPath(const std::string& path, std::string* drive, std::string* dir,
                           std::string* name, std::string* ext) {
  // Separators are single bytes that never occur inside a UTF-8 sequence, so byte
  // searches cannot split a character.
  std::size_t driveLen = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
  std::size_t lastSep = path.find_last_of("/\\");
  std::size_t fileStart = driveLen;
  if (lastSep != std::string::npos && lastSep >= driveLen) fileStart = lastSep + 1;
  std::string file = path.substr(fileStart);
  std::size_t dot = file.rfind('.');
  if (drive) *drive = path.substr(0, driveLen);
  if (dir) *dir = ToSlash(path.substr(driveLen, fileStart - driveLen));
  if (name) *name = dot == std::string::npos ? file : file.substr(0, dot);
  if (ext) *ext = dot == std::string::npos ? std::string() : file.substr(dot);
}

std::string CStringOpr::ValidPath(const std::string& path) {
  std::string s = ToSlash(path);
  std::string out;
  out.reserve(s.size());
  // One left-to-right pass: each pair becomes one, so a run of three leaves two.
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') ++i;
  }
  return out;
}

std::string CStringOpr::RepairPath(const std::string& path) {
  std::string s = ToSlash(path);
  StripTrailingSeps(s);
  return s + "/";
}

std::string CStringOpr::combinePathString(const std::string& first, const std::string& second) {
  std::string a = ToSlash(first);
  StripTrailingSeps(a);
  std::string b = ToSlash(second);
  std::size_t start = b.find_first_not_of('/');
  return a + "/" + (start == std::string::npos ? std::string() : b.substr(start));
}

int CStringOpr::comparePathString(const std::string& a, const std::string& b, int bNoRepair) {
  std::string x = ValidPath(a);
  std::string y = ValidPath(b);
  if (!bNoRepair) {
    x = RepairPath(x);
    y = RepairPath(y);
  }
  return plat::EqualsNoCase(x, y) ? 1 : 0;
}

int CStringOpr::IsValidFileName(const std::string& name) {
  if (name.empty()) return 0;
  for (char c : kForbidden)
    if (name.find(c) != std::string::npos) return 0;
  return 1;
}

std::string CStringOpr::RepairInvalidPathName(std::string& name, const std::string& replacement) {
  for (char c : kForbidden) {
    std::string out;
    for (char ch : name) {
      if (ch == c)
        out += replacement;
      else
        out += ch;
    }
    name = out;
  }
  return name;
}

int CStringOpr::IsDirPath(const std::string& path) {
  if (path.empty()) return 0;
  std::string found;
  if (!quorpaths::Resolve(path, found)) return 1;
  struct stat st {};
  if (::stat(found.c_str(), &st) != 0) return 1;  // a dangling link names nothing yet
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

std::string CStringOpr::GetFilePath(const std::string& folder, const std::string& name,
                                    const std::string& ext, const std::string& addition) {
  std::string file = name + addition + ext;
  if (folder.empty()) return file;
  std::string dir = ToSlash(folder);
  StripTrailingSeps(dir);
  return dir + "/" + file;
}

std::string CStringOpr::GetAbsolutePath(const std::string& path, const std::string& baseFile) {
  CPath p(path, 0, 0);
  if (p.IsRelativePath()) return p.GetAbsolutePath(getPath(baseFile));
  if (p.IsFileName()) return getPath(baseFile) + path;
  return ToSlash(path);
}

std::string CStringOpr::GetRelativePath(const std::string& path, const std::string& baseFolder) {
  CPath p(path, 0, 0);
  std::string rel = p.GetRelativePath(baseFolder);
  return rel.empty() ? ToSlash(path) : rel;
}
