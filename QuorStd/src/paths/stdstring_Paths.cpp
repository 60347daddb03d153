#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "QuorStd/stdstring.h"
#include "paths/PathText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;
using quorpaths::IsSep;
using quorpaths::ToSlash;

namespace {

constexpr const char* kSeps = "/\\";

// A path as the file system should see it: the entry it names ignoring letter case when
// one exists, else the text with "/" separators.
std::string Lookup(const std::string& path) {
  std::string found;
  return quorpaths::Resolve(path, found) ? found : ToSlash(path);
}

// Digit runs compare as numbers (a longer run is greater), other bytes as signed chars,
// and a name that is a prefix of another comes first.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && digit(a[ie])) ++ie;
      while (je < b.size() && digit(b[je])) ++je;
      if (ie - i != je - j) return ie - i < je - j;
      int c = a.compare(i, ie - i, b, j, je - j);
      if (c != 0) return c < 0;
      i = ie;
      j = je;
      continue;
    }
    signed char ca = static_cast<signed char>(a[i]);
    signed char cb = static_cast<signed char>(b[j]);
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  return i == a.size() && j < b.size();
}

}  // namespace

std::string stdstring::getFilePath(const std::string& name) {
  std::size_t sep = name.find_last_of(kSeps);
  return sep == std::string::npos ? std::string() : name.substr(0, sep);
}

std::string stdstring::getSimpleFileName(const std::string& name) {
  std::size_t sep = name.find_last_of(kSeps);
  return sep == std::string::npos ? name : name.substr(sep + 1);
}

std::string stdstring::getFileExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::size_t sep = name.find_last_of(kSeps);
  if (sep != std::string::npos && sep > dot) return std::string();
  return name.substr(dot + 1);
}

std::string stdstring::getFileExtensionIncludingDot(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::size_t sep = name.find_last_of(kSeps);
  if (sep != std::string::npos && sep > dot) return std::string();
  return name.substr(dot);
}

std::string stdstring::getLowerCaseFileExtension(const std::string& name) {
  return convertToLowerCase(getFileExtension(name));
}

std::string stdstring::getNameLessExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  std::size_t sep = name.find_last_of(kSeps);
  if (sep != std::string::npos && sep > dot) return name;
  return name.substr(0, dot);
}

std::string stdstring::getNameLessAllExtensions(const std::string& name) {
  std::size_t sep = name.find_last_of(kSeps);
  std::size_t dot = name.find('.', sep == std::string::npos ? 0 : sep + 1);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string stdstring::getStrippedName(const std::string& name) {
  return getNameLessExtension(getSimpleFileName(name));
}

std::string stdstring::convertToLowerCase(const std::string& text) {
  return plat::AsciiLower(text);
}

void stdstring::toUpper(std::string& text) { text = plat::AsciiUpper(text); }

void stdstring::toLower(std::string& text) { text = plat::AsciiLower(text); }

bool stdstring::equalCaseInsensitive(const std::string& a, const std::string& b) {
  return plat::EqualsNoCase(a, b);
}

bool stdstring::equalCaseInsensitive(const std::string& a, const char* b) {
  return b != nullptr && plat::EqualsNoCase(a, b);
}

void stdstring::stringcopy(char* dst, const char* src, unsigned int size) {
  if (!dst || size == 0) return;
  std::size_t n = src ? ::strnlen(src, size - 1) : 0;
  if (n) std::memcpy(dst, src, n);
  std::memset(dst + n, 0, size - n);
}

FILE* stdstring::fopen(const std::string& path, const char* mode) {
  bool reading = mode && mode[0] == 'r';
  return std::fopen((reading ? Lookup(path) : ToSlash(path)).c_str(), mode);
}

std::string stdstring::getNativePathSeparator() { return "/"; }

bool stdstring::isFileNameNativeStyle(const std::string& name) {
  return name.find('\\') == std::string::npos;
}

std::string stdstring::convertFileNameToWindowsStyle(const std::string& name) {
  std::string s = name;
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string stdstring::convertFileNameToNativeStyle(const std::string& name) {
  return ToSlash(name);
}

std::string stdstring::convertFileNameToUnixStyle(const std::string& name) { return ToSlash(name); }

bool stdstring::containsServerAddress(const std::string& name) {
  return name.find("://") != std::string::npos;
}

std::string stdstring::getServerProtocol(const std::string& name) {
  std::size_t p = name.find("://");
  return p == std::string::npos ? std::string() : name.substr(0, p);
}

std::string stdstring::getServerAddress(const std::string& name) {
  std::size_t p = name.find("://");
  if (p == std::string::npos) return std::string();
  std::size_t start = p + 3;
  std::size_t slash = name.find('/', start);
  return name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
}

std::string stdstring::getServerFileName(const std::string& name) {
  std::size_t p = name.find("://");
  if (p == std::string::npos) return name;
  std::size_t slash = name.find('/', p + 3);
  return slash == std::string::npos ? std::string() : name.substr(slash + 1);
}

std::string stdstring::getPathRoot(const std::string& path) {
  if (!path.empty() && IsSep(path[0])) return "/";
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return std::string();
}

bool stdstring::isAbsolutePath(const std::string& path) {
  // "\x" is "/x" here, so a single leading "\" is absolute as well.
  if (!path.empty() && IsSep(path[0])) return true;
  return path.size() >= 2 && path[1] == ':';
}

std::string stdstring::concatPaths(const std::string& left, const std::string& right) {
  if (left.empty()) return right;
  if (left.back() == '/') return left + right;
  if (left.back() == '\\') return left.substr(0, left.size() - 1) + "/" + right;
  return left + "/" + right;
}

std::string stdstring::getPathRelative(const std::string& from, const std::string& to) {
  std::string rootFrom = getPathRoot(from);
  std::string rootTo = getPathRoot(to);
  if (!plat::EqualsNoCase(rootFrom, rootTo)) return std::string();
  std::string a = quorpaths::Canonicalize(ToSlash(from));
  std::string b = quorpaths::Canonicalize(ToSlash(to));
  std::size_t rootLen = quorpaths::RootLength(a);
  if (rootLen != quorpaths::RootLength(b)) return std::string();
  std::vector<std::string> fromParts = quorpaths::Components(a.substr(rootLen));
  std::vector<std::string> toParts = quorpaths::Components(b.substr(rootLen));
  std::size_t common = 0;
  while (common < fromParts.size() && common < toParts.size() &&
         plat::EqualsNoCase(fromParts[common], toParts[common]))
    ++common;
  std::string out;
  for (std::size_t i = common; i < fromParts.size(); ++i) {
    // A folder that "from" reaches by climbing has no name we could step back into.
    if (fromParts[i] == "..") return std::string();
    out += "../";
  }
  for (std::size_t i = common; i < toParts.size(); ++i) out += toParts[i] + "/";
  if (out.empty()) return ".";
  out.pop_back();
  return out;
}

void stdstring::getPathElements(const std::string& path, std::vector<std::string>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = path.find_first_of(kSeps, i);
    if (j == std::string::npos) j = path.size();
    if (j > i) out.push_back(path.substr(i, j - i));
    i = j + 1;
  }
}

std::string stdstring::getRealPath(const std::string& path) {
  std::string s = ToSlash(path);
  std::string full;
  if (s.size() >= 2 && s[1] == ':') {
    full = quorpaths::Canonicalize(s);
    if (full[0] >= 'a' && full[0] <= 'z') full[0] = static_cast<char>(full[0] - 'a' + 'A');
  } else if (!s.empty() && s[0] == '/') {
    full = quorpaths::Canonicalize(s);
  } else {
    std::string cwd = getCurrentWorkingDirectory();
    full = quorpaths::Canonicalize(cwd + "/" + s);
  }
  std::string found;
  if (quorpaths::Resolve(full, found)) return found;
  std::string folder = getFilePath(full);
  if (!folder.empty() && quorpaths::Resolve(folder, found))
    return found + "/" + getSimpleFileName(full);
  return full;
}

std::string stdstring::getCurrentWorkingDirectory() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool stdstring::setCurrentWorkingDirectory(const std::string& path) {
  if (path.empty()) return false;
  return ::chdir(Lookup(path).c_str()) == 0;
}

bool stdstring::fileExists(const std::string& path) {
  if (path.empty()) return false;
  return ::access(Lookup(path).c_str(), R_OK) == 0;
}

stdstring::FileType stdstring::fileType(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(Lookup(path).c_str(), &st) != 0) return FILE_NOT_FOUND;
  if (S_ISDIR(st.st_mode)) return DIRECTORY;
  if (S_ISREG(st.st_mode)) return REGULAR_FILE;
  return FILE_NOT_FOUND;
}

bool stdstring::makeDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::string s = ToSlash(path);
  struct stat st {};
  if (::stat(s.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::vector<std::string> missing;
  for (std::string dir = s; !dir.empty(); dir = getFilePath(dir)) {
    if (::stat(dir.c_str(), &st) == 0) continue;
    if (errno != ENOENT && errno != ENOTDIR) return false;
    missing.push_back(dir);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (it->size() == 2 && (*it)[1] == ':') continue;
    if (::mkdir(it->c_str(), 0777) != 0 && (::stat(it->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
      return false;
  }
  return true;
}

bool stdstring::makeDirectoryForFile(const std::string& path) {
  return makeDirectory(getFilePath(path));
}

stdstring::CopyFileResult stdstring::copyFile(const std::string& source,
                                              const std::string& destination) {
  if (source.empty() || destination.empty()) return COPY_FILE_BAD_ARGUMENT;
  std::string dst = ToSlash(destination);
  if (ToSlash(source) == dst) return COPY_FILE_SOURCE_AND_DESTINATION_ARE_THE_SAME;
  std::string src;
  if (!quorpaths::Resolve(source, src)) return COPY_FILE_SOURCE_MISSING;
  // Names that differ only in letter case are different files here; only the file
  // system can tell whether two names (or links) reach the same file.
  std::error_code ec;
  if (quorpaths::ExistsExact(dst) && fs::equivalent(src, dst, ec))
    return COPY_FILE_SOURCE_AND_DESTINATION_ARE_THE_SAME;

  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return COPY_FILE_SOURCE_NOT_OPENED;
  struct stat st {};
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(in);
    return COPY_FILE_SOURCE_NOT_OPENED;
  }

  // Write beside the destination and rename over it, so a failed copy leaves an
  // existing destination as it was.
  makeDirectoryForFile(dst);
  struct stat dstSt {};
  bool dstExists = ::stat(dst.c_str(), &dstSt) == 0;
  if (dstExists && S_ISDIR(dstSt.st_mode)) {
    ::close(in);
    return COPY_FILE_DESTINATION_NOT_OPENED;
  }
  std::string tmp;
  int out = plat::OpenTempBeside(dst, tmp);
  if (out < 0) {
    ::close(in);
    return COPY_FILE_DESTINATION_NOT_OPENED;
  }

  CopyFileResult result = COPY_FILE_OK;
  char buf[10240];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = COPY_FILE_READ_FAILED;
      break;
    }
    if (n == 0) break;
    const char* p = buf;
    while (n > 0) {
      ssize_t w = ::write(out, p, static_cast<std::size_t>(n));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        result = COPY_FILE_WRITE_FAILED;
        break;
      }
      p += w;
      n -= w;
    }
    if (result != COPY_FILE_OK) break;
  }
  ::close(in);

  // A replaced file keeps its mode; a new one gets the usual 0666 & ~umask.
  if (dstExists) {
    ::fchmod(out, dstSt.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(out, 0666 & ~mask);
  }
  if (result == COPY_FILE_OK && ::fsync(out) != 0) result = COPY_FILE_WRITE_FAILED;
  if (::close(out) != 0 && result == COPY_FILE_OK) result = COPY_FILE_WRITE_FAILED;
  if (result == COPY_FILE_OK && std::rename(tmp.c_str(), dst.c_str()) != 0)
    result = COPY_FILE_WRITE_FAILED;
  if (result != COPY_FILE_OK) ::unlink(tmp.c_str());
  return result;
}

stdstring::DirectoryContents stdstring::getDirectoryContents(const std::string& folder) {
  DirectoryContents out;
  std::string dir = folder.empty() ? std::string(".") : Lookup(folder);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) out.push_back(e->d_name);
  ::closedir(d);
  return out;
}

stdstring::DirectoryContents stdstring::getSortedDirectoryContents(const std::string& folder) {
  DirectoryContents out = getDirectoryContents(folder);
  std::stable_sort(out.begin(), out.end(), NaturalLess);
  return out;
}

stdstring::DirectoryContents stdstring::expandWildcardsInFilename(const std::string& pattern) {
  DirectoryContents out;
  std::string folder = getFilePath(pattern);
  std::string namePart = folder.empty() && (pattern.empty() || !IsSep(pattern[0]))
                             ? pattern
                             : pattern.substr(folder.size() + 1);
  // Without a "*" the name must match whole.
  std::string left = namePart, right;
  std::size_t star = namePart.find('*');
  if (star != std::string::npos) {
    left = namePart.substr(0, star);
    right = namePart.substr(star + 1);
  }
  // "/x" keeps "/" as its folder.
  if (folder.empty() && !pattern.empty() && IsSep(pattern[0])) folder = "/";
  if (folder.empty()) folder = getCurrentWorkingDirectory();
  std::string prefix = IsSep(folder.back()) ? ToSlash(folder) : ToSlash(folder) + "/";
  for (const std::string& entry : getDirectoryContents(folder)) {
    if (entry == "." || entry == "..") continue;
    // Names compare ignoring case; the two ends may not overlap ("ab*ba" is not "aba").
    if (entry.size() < left.size() + right.size()) continue;
    if (star == std::string::npos && entry.size() != left.size()) continue;
    if (!plat::EqualsNoCase(std::string_view(entry).substr(0, left.size()), left)) continue;
    if (!plat::EqualsNoCase(std::string_view(entry).substr(entry.size() - right.size()), right))
      continue;
    out.push_back(prefix + entry);
  }
  return out;
}

void stdstring::convertStringPathIntoFilePathList(const std::string& paths, FilePathList& list) {
  std::size_t start = 0;
  for (;;) {
    std::size_t semi = paths.find(';', start);
    if (semi == std::string::npos) {
      if (start < paths.size()) list.push_back(paths.substr(start));
      return;
    }
    list.push_back(paths.substr(start, semi - start));
    start = semi + 1;
  }
}

bool stdstring::containsCurrentWorkingDirectoryReference(const FilePathList& list) {
  for (const std::string& p : list)
    if (p.empty() || p == ".") return true;
  return false;
}

std::string stdstring::findFileInPath(const std::string& name, const FilePathList& list,
                                      CaseSensitivity caseSensitivity) {
  if (name.empty()) return name;
  if (!isFileNameNativeStyle(name))
    return findFileInPath(convertFileNameToNativeStyle(name), list, caseSensitivity);
  for (const std::string& entry : list) {
    std::string candidate = entry.empty() ? name : concatPaths(entry, name);
    if (candidate.size() < PATH_MAX) candidate = getRealPath(candidate);
    if (fileExists(candidate)) return candidate;
  }
  return std::string();
}

std::string stdstring::findFileInDirectory(const std::string& name, const std::string& folder,
                                           CaseSensitivity caseSensitivity) {
  std::string search = folder;
  std::string wanted = name;
  std::string namePath = getFilePath(name);
  if (!namePath.empty()) {
    if (folder == "." || folder == "./" || folder == ".\\")
      search = "./" + namePath;
    else if (folder.empty())
      search = namePath;
    else if (IsSep(folder.back()))
      search = folder + namePath;
    else
      search = folder + "/" + namePath;
    wanted = getSimpleFileName(name);
  }
  if (search.size() > 2 && IsSep(search.back())) search.pop_back();

  bool listCurrent = search.empty() || search == "." || search == "./" || search == ".\\";
  std::string listed = listCurrent ? "." : (search == "/" || search == "\\") ? "/" : search;
  DirectoryContents entries = getDirectoryContents(listed);
  // An exact match wins over one that differs only in letter case.
  auto match = std::find(entries.begin(), entries.end(), wanted);
  if (match == entries.end() && caseSensitivity == CASE_INSENSITIVE)
    match = std::find_if(entries.begin(), entries.end(),
                         [&](const std::string& e) { return plat::EqualsNoCase(e, wanted); });
  if (match == entries.end()) return std::string();
  if (listCurrent) return *match;
  std::string base = ToSlash(search);
  if (base == "/" || base.back() == '/') return base + *match;
  return base + "/" + *match;
}
