#include "files/FilesInternal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace quorfiles {

std::string Slashes(std::string_view p) {
  std::string s(p);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::string StripTrailing(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string FolderPart(const std::string& p) {
  size_t k = p.find_last_of("/\\");
  return k == std::string::npos ? std::string() : p.substr(0, k + 1);
}

std::string NamePart(const std::string& p) {
  size_t k = p.find_last_of("/\\");
  return k == std::string::npos ? p : p.substr(k + 1);
}

std::string ExtOf(const std::string& p) {
  std::string n = NamePart(p);
  size_t d = n.rfind('.');
  return d == std::string::npos ? std::string() : n.substr(d);
}

std::string TitleOf(const std::string& p) {
  std::string n = NamePart(p);
  size_t d = n.rfind('.');
  return d == std::string::npos ? n : n.substr(0, d);
}

std::string Combine(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string f = folder;
  while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  size_t skip = 0;
  while (skip < name.size() && (name[skip] == '/' || name[skip] == '\\')) ++skip;
  return f + "/" + name.substr(skip);
}

std::string PercentEncode(std::string_view path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool HasDrive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

namespace {

char32_t FoldAscii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool MatchCodePoints(const std::u32string& pat, const std::u32string& txt) {
  size_t p = 0, t = 0, starP = std::u32string::npos, starT = 0;
  while (t < txt.size()) {
    if (p < pat.size() && (pat[p] == U'?' || FoldAscii(pat[p]) == FoldAscii(txt[t]))) {
      ++p;
      ++t;
    } else if (p < pat.size() && pat[p] == U'*') {
      starP = p++;
      starT = t;
    } else if (starP != std::u32string::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == U'*') ++p;
  return p == pat.size();
}

}  // namespace

bool WildMatch(std::string_view pattern, std::string_view text) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (MatchCodePoints(plat::Utf8ToUtf32(pattern), plat::Utf8ToUtf32(text))) return true;
  // "name.*" also takes "name" itself, as the directory search does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      text.find('.') == std::string_view::npos)
    return MatchCodePoints(plat::Utf8ToUtf32(pattern.substr(0, pattern.size() - 2)),
                           plat::Utf8ToUtf32(text));
  return false;
}

bool SpecMatch(std::string_view path, std::string_view spec) {
  size_t start = 0;
  while (start <= spec.size()) {
    size_t end = spec.find(';', start);
    if (end == std::string_view::npos) end = spec.size();
    std::string_view one = spec.substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    if (!one.empty() && WildMatch(one, path)) return true;
    start = end + 1;
  }
  return false;
}

bool IsValidFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

bool EntryExists(const std::string& p) {
  struct stat st {};
  return !p.empty() && lstat(p.c_str(), &st) == 0;
}

Kind KindOf(const std::string& p) {
  struct stat st {};
  if (p.empty() || lstat(p.c_str(), &st) != 0) return Kind::kMissing;
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    return (stat(p.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) ? Kind::kLinkToDir
                                                                      : Kind::kLink;
  }
  if (S_ISDIR(st.st_mode)) return Kind::kDir;
  if (S_ISREG(st.st_mode)) return Kind::kFile;
  return Kind::kOther;
}

std::string ResolveCase(const std::string& p) {
  if (p.empty()) return std::string();
  if (EntryExists(p)) return p;
  std::string cur = p[0] == '/' ? "/" : "";
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    auto join = [&cur](const std::string& c) {
      return cur.empty() ? c : (cur == "/" ? "/" + c : cur + "/" + c);
    };
    std::string cand = join(comp);
    if (comp == "." || comp == ".." || EntryExists(cand)) {
      cur = cand;
      continue;
    }
    DIR* d = opendir(cur.empty() ? "." : cur.c_str());
    if (!d) return std::string();
    std::string found;
    while (dirent* e = readdir(d)) {
      if (plat::EqualsNoCase(e->d_name, comp)) {
        found = e->d_name;
        break;
      }
    }
    closedir(d);
    if (found.empty()) return std::string();
    cur = join(found);
  }
  return cur;
}

bool ResolveFolder(const std::string& folderPart, std::string& onDisk) {
  onDisk.clear();
  if (folderPart.empty()) return true;
  if (HasDrive(folderPart)) return false;
  onDisk = ResolveCase(StripTrailing(Slashes(folderPart)));
  return !onDisk.empty();
}

bool ReadDir(const std::string& dir, std::vector<DirEntry>& out) {
  out.clear();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    out.push_back({n, KindOf(Combine(dir, n))});
  }
  closedir(d);
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
    int c = plat::CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return true;
}

bool CopyRegularFile(const std::string& src, const std::string& dst, bool addOwnerWrite) {
  if (src.empty() || dst.empty() || src.size() > kMaxPathBytes || dst.size() > kMaxPathBytes)
    return false;
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  std::string tmp;
  int out = plat::OpenTempBeside(dst, tmp);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    const char* p = buf;
    while (n > 0) {
      ssize_t w = write(out, p, static_cast<size_t>(n));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      p += w;
      n -= w;
    }
    if (!ok) break;
  }
  close(in);
  mode_t mode = (st.st_mode & 0777) | (addOwnerWrite ? S_IWUSR : 0);
  if (ok && fchmod(out, mode) != 0) ok = false;
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (ok) futimens(out, times);
  if (close(out) != 0) ok = false;
  // rename replaces a link at dst rather than writing through it.
  if (ok && std::rename(tmp.c_str(), dst.c_str()) != 0) ok = false;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

namespace {

std::vector<std::string> Components(const fs::path& p) {
  std::vector<std::string> out;
  for (const auto& c : p) {
    std::string s = c.string();
    if (s.empty() || s == ".") continue;
    out.push_back(s);
  }
  return out;
}

}  // namespace

bool ContainedRelative(const std::string& base, const std::string& item, bool mustBeBelow,
                       std::string& rel) {
  rel.clear();
  std::string it = Slashes(item);
  std::string b = Slashes(base);
  if (b.empty() || HasDrive(it) || HasDrive(b) || it.size() > kMaxPathBytes) return false;
  std::error_code ec;
  fs::path basePath = fs::absolute(fs::path(b), ec).lexically_normal();
  if (ec) return false;
  fs::path full = (!it.empty() && it[0] == '/') ? fs::path(it) : basePath / it;
  full = full.lexically_normal();
  std::vector<std::string> bc = Components(basePath), fc = Components(full);
  if (fc.size() < bc.size() || !std::equal(bc.begin(), bc.end(), fc.begin())) return false;
  for (size_t i = bc.size(); i < fc.size(); ++i) {
    if (fc[i] == "..") return false;
    if (!rel.empty()) rel += "/";
    rel += fc[i];
  }
  return !(mustBeBelow && rel.empty());
}

bool NoLinkBelow(const std::string& base, const std::string& rel, bool includeLast) {
  std::string cur = StripTrailing(Slashes(base));
  size_t i = 0;
  while (i < rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    std::string comp = rel.substr(i, j - i);
    bool last = j >= rel.size();
    i = j + 1;
    if (comp.empty()) continue;
    cur = Combine(cur, comp);
    if (last && !includeLast) break;
    struct stat st {};
    if (lstat(cur.c_str(), &st) != 0) return true;  // nothing exists further down
    if (S_ISLNK(st.st_mode)) return false;
  }
  return true;
}

std::string UniqueFilePath(const std::string& folder, const std::string& title,
                           const std::string& ext, bool unique, const std::string& addition) {
  return CStringOpr::GetFilePath(folder, title, ext, unique ? 1 : 0, addition);
}

LazyProgress::LazyProgress(std::string title, int64_t total)
    : title_(std::move(title)), total_(total) {
  if (total_ >= kProgressAfter) scope_ = std::make_unique<plat::ProgressScope>(title_, total_);
}

LazyProgress::~LazyProgress() = default;

bool LazyProgress::Step(const std::string& text) {
  if (cancelled_) return false;
  ++done_;
  if (!scope_ && done_ >= kProgressAfter)
    scope_ = std::make_unique<plat::ProgressScope>(title_, total_);
  if (scope_ && !scope_->Step(done_, text, 50)) cancelled_ = true;
  return !cancelled_;
}

}  // namespace quorfiles
