// Existence tests, listings, the overwrite question and folder creation.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "QuorStd/CStringOpr.h"
#include "files/FilesInternal.h"
#include "platform/Encoding.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

using namespace quorfiles;

namespace {

std::string Format1(const char* fmt, const std::string& arg) {
  int n = std::snprintf(nullptr, 0, fmt, arg.c_str());
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, fmt, arg.c_str());
  return out;
}

bool ListFiltered(LazyProgress& progress, const std::string& folderOrPattern,
                  std::vector<std::string>& out, const std::vector<std::string>& filters,
                  int recursive) {
  std::string arg = Slashes(folderOrPattern);
  std::string folder, name;
  if (HasWildcard(arg)) {
    folder = FolderPart(arg);
    name = NamePart(arg);
  } else {
    folder = arg;
    name = "*.*";
  }
  std::string dir;
  if (arg.empty() || !ResolveFolder(folder, dir)) return true;
  std::vector<DirEntry> entries;
  if (!ReadDir(dir, entries)) return true;
  std::vector<std::string> subFolders;
  for (const auto& e : entries) {
    if (!quorfiles::WildMatch(name, e.name)) continue;
    std::string full = Combine(dir, e.name);
    if (e.kind == Kind::kDir) {
      if (recursive) subFolders.push_back(full);
      continue;
    }
    if (e.kind == Kind::kLinkToDir) continue;
    bool take = filters.empty();
    for (const auto& f : filters) {
      if (SpecMatch(full, f) || plat::EqualsNoCase(f, ExtOf(full))) {
        take = true;
        break;
      }
    }
    if (take) {
      out.push_back(full);
      if (!progress.Step(full)) return false;
    }
  }
  for (const auto& sub : subFolders)
    if (!ListFiltered(progress, sub, out, filters, recursive)) return false;
  return true;
}

// Whether an existing entry can be replaced by a file renamed over it.
bool CanReplace(const std::string& path) {
  std::string onDisk = ResolveCase(StripTrailing(Slashes(path)));
  if (onDisk.empty()) return true;
  Kind k = KindOf(onDisk);
  if (k == Kind::kDir || k == Kind::kLinkToDir) return false;
  std::string folder = FolderPart(onDisk);
  return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

namespace quorfiles {

bool ListPattern(LazyProgress& progress, std::vector<std::string>& out, const std::string& pattern,
                 int recursive, std::vector<std::string>* folders) {
  std::string p = Slashes(pattern);
  std::string folder = FolderPart(p);
  std::string name = NamePart(p);
  if (name.empty()) name = "*.*";
  std::string dir;
  if (!ResolveFolder(folder, dir)) return true;
  std::vector<DirEntry> entries;
  if (!ReadDir(dir, entries)) return true;
  for (const auto& e : entries) {
    if (!quorfiles::WildMatch(name, e.name)) continue;
    std::string full = Combine(dir, e.name);
    if (e.kind == Kind::kDir) {
      if (!recursive) continue;
      std::string sub = full + "/" + name;
      if (folders) folders->push_back(sub);
      if (!ListPattern(progress, out, sub, recursive, folders)) return false;
    } else if (e.kind != Kind::kLinkToDir) {
      out.push_back(full);
      if (!progress.Step(full)) return false;
    }
  }
  return true;
}

}  // namespace quorfiles

int CStringOpr::FindFile(const std::string& path) {
  std::string p = StripTrailing(Slashes(path));
  if (p.empty() || HasDrive(p)) return 0;
  std::string name = NamePart(p);
  if (!HasWildcard(name)) return ResolveCase(p).empty() ? 0 : 1;
  std::string dir;
  if (!ResolveFolder(FolderPart(p), dir)) return 0;
  std::vector<DirEntry> entries;
  if (!ReadDir(dir, entries)) return 0;
  // A search of "folder/*" also meets the folder's own "." entry, so callers testing a
  // folder with such a pattern see it even when it is empty.
  if (StripTrailing(dir) != "/" && quorfiles::WildMatch(name, ".")) return 1;
  for (const auto& e : entries)
    if (quorfiles::WildMatch(name, e.name)) return 1;
  return 0;
}

int CStringOpr::FindFile(std::vector<std::string>& out, const std::string& pattern, int recursive,
                         std::vector<std::string>* folders) {
  LazyProgress progress(kListingTitle, 0);
  ListPattern(progress, out, pattern, recursive, folders);
  return static_cast<int>(out.size());
}

int CStringOpr::getFilesInFolder(const char* folderOrPattern, std::vector<std::string>& out,
                                 const std::vector<std::string>& filters, int recursive) {
  if (!folderOrPattern) return static_cast<int>(out.size());
  LazyProgress progress(kListingTitle, 0);
  ListFiltered(progress, folderOrPattern, out, filters, recursive);
  return static_cast<int>(out.size());
}

int CStringOpr::getFilesInFolder(const char* folderOrPattern, std::vector<std::string>& out,
                                 int recursive, const std::string& filters) {
  std::vector<std::string> list;
  if (!filters.empty()) {
    size_t start = 0;
    for (;;) {
      size_t bar = filters.find('|', start);
      list.push_back(filters.substr(start, bar == std::string::npos ? bar : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  return getFilesInFolder(folderOrPattern, out, list, recursive);
}

int CStringOpr::getSubFolderInFolder(const char* folder, std::vector<std::string>& out) {
  out.clear();
  if (!folder || !*folder) return 0;
  std::string dir;
  if (!ResolveFolder(Slashes(folder), dir)) return 0;
  std::vector<DirEntry> entries;
  if (!ReadDir(dir, entries)) return 0;
  for (const auto& e : entries)
    if (e.kind == Kind::kDir || e.kind == Kind::kLinkToDir) out.push_back(Combine(dir, e.name));
  return static_cast<int>(out.size());
}

int CStringOpr::IsFile(const std::string& path, const std::string& ending) {
  std::string p = Slashes(path);
  if (NamePart(p).empty()) return 0;
  if (ending.empty()) return 1;
  if (ending.size() > p.size()) return 0;
  return plat::EqualsNoCase(std::string_view(p).substr(p.size() - ending.size()), ending) ? 1 : 0;
}

int CStringOpr::OpenDirSelectFile(const std::string& path, int open) {
  std::string p = Slashes(path);
  while (p.find("//") != std::string::npos) p.replace(p.find("//"), 2, "/");
  if (p.empty()) return 0;
  Kind k = KindOf(ResolveCase(StripTrailing(p)));
  bool isFolder = k == Kind::kMissing || k == Kind::kDir || k == Kind::kLinkToDir;
  if (isFolder) {
    if (open) {
      std::string target = k == Kind::kMissing ? FolderPart(StripTrailing(p)) : p;
      plat::OpenWithDesktop(target.empty() ? "." : target);
    }
    return 1;
  }
  if (FindFile(p)) {
    // No portable way to select a file in a file manager: show the folder holding it.
    if (open) {
      std::string folder = FolderPart(ResolveCase(p));
      plat::OpenWithDesktop(folder.empty() ? "." : folder);
    }
    return 1;
  }
  return 0;
}

int CStringOpr::JustFileIsExsit(std::string& path, int ask) {
  if (!FindFile(path)) return 1;
  if (!ask) return 0;
  int answer = plat::Ui().MessageBox(Format1("%s已存在，覆盖吗？", path), "",
                                     plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);
  if (answer != plat::IDYES) return 0;
  // The old file is not deleted here: callers write a temporary file and rename it over
  // the old one, so a failed write never loses it.
  if (CanReplace(path)) return 1;
  plat::Ui().MessageBox(Format1("%s文件无法覆盖，请查看文件是否正被打开！", path), "", plat::MB_OK);
  return 0;
}

int CStringOpr::CreateDirectorys(const std::string& path) {
  std::string p = Slashes(path);
  if (HasDrive(p)) return 0;
  if (p.empty() || EntryExists(StripTrailing(p))) return 1;
  std::string folder = FolderPart(p);
  std::string cur = (!folder.empty() && folder[0] == '/') ? "/" : "";
  size_t i = 0;
  while (i < folder.size()) {
    size_t j = folder.find('/', i);
    if (j == std::string::npos) j = folder.size();
    std::string comp = folder.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    cur = cur.empty() ? comp : (cur == "/" ? "/" + comp : cur + "/" + comp);
    if (!EntryExists(cur) && mkdir(cur.c_str(), 0777) != 0 && !EntryExists(cur)) return 0;
  }
  if (cur.empty()) return 1;
  Kind k = KindOf(cur);
  return k == Kind::kDir || k == Kind::kLinkToDir ? 1 : 0;
}

int CStringOpr::CreateFolderChain(const std::string& folder) {
  std::string f = StripTrailing(Slashes(folder));
  if (f.empty()) return 0;
  if (!CreateDirectorys(f == "/" ? f : f + "/")) return 0;
  Kind k = KindOf(f);
  return k == Kind::kDir || k == Kind::kLinkToDir ? 1 : 0;
}

int CStringOpr::RemoveSame(std::vector<std::string>& list, int caseSensitive) {
  int removed = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = list.size() - 1; j > i; --j) {
      bool same = caseSensitive ? list[j] == list[i] : plat::EqualsNoCase(list[j], list[i]);
      if (same) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
        ++removed;
      }
    }
  }
  return removed;
}
