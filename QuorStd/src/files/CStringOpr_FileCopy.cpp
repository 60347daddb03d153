// Copying, moving and deleting files and folder trees. Trees are walked without ever
// following a link: a link is copied or removed as the link it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "files/FilesInternal.h"
#include "platform/Entropy.h"

using namespace quorfiles;
namespace fs = std::filesystem;

namespace {

const char* const kCopyTitle = "正在复制文件...";

// Owner access to a real folder inside a tree, so that its content can be removed.
void MakeOwnerUsable(const std::string& dir) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IRWXU) != S_IRWXU)
    chmod(dir.c_str(), (st.st_mode & 07777) | S_IRWXU);
}

void EmptyTree(const std::string& dir) {
  std::vector<DirEntry> entries;
  if (!ReadDir(dir, entries)) return;
  for (const auto& e : entries) {
    std::string full = Combine(dir, e.name);
    if (e.kind == Kind::kDir) {
      MakeOwnerUsable(full);
      EmptyTree(full);
      rmdir(full.c_str());
    } else {
      unlink(full.c_str());
    }
  }
}

void SweepEmpty(const std::string& dir) {
  std::vector<DirEntry> entries;
  if (!ReadDir(dir, entries)) return;
  for (const auto& e : entries) {
    if (e.kind != Kind::kDir) continue;
    std::string full = Combine(dir, e.name);
    MakeOwnerUsable(full);
    SweepEmpty(full);
    rmdir(full.c_str());
  }
}

// The folder a tree operation works on, lexically normalised (so "a/link/.." is "a",
// never the parent of the link's target); refuses the empty text and the root.
bool TreeRoot(const std::string& folder, std::string& root) {
  std::string p = StripTrailing(Slashes(folder));
  if (p.empty() || HasDrive(p)) return false;
  p = StripTrailing(fs::path(p).lexically_normal().string());
  if (p.empty() || p == "/" || p == "." || p == "..") return false;
  std::string onDisk = ResolveCase(p);
  root = onDisk.empty() ? p : onDisk;
  return true;
}

// Removes a file, a link or a whole folder tree.
bool RemoveEntry(const std::string& path) {
  Kind k = KindOf(path);
  if (k == Kind::kMissing) return true;
  if (k == Kind::kDir) {
    MakeOwnerUsable(path);
    EmptyTree(path);
    return rmdir(path.c_str()) == 0;
  }
  return unlink(path.c_str()) == 0;
}

bool CopyTree(const std::string& src, const std::string& dst, LazyProgress& progress) {
  if (progress.Cancelled()) return false;
  switch (KindOf(src)) {
    case Kind::kFile:
      return CopyRegularFile(src, dst, false) && progress.Step(src);
    case Kind::kLink:
    case Kind::kLinkToDir: {
      std::error_code ec;
      fs::path target = fs::read_symlink(src, ec);
      if (ec) return false;
      Kind existing = KindOf(dst);
      if (existing == Kind::kDir) return false;
      if (existing != Kind::kMissing) unlink(dst.c_str());
      return symlink(target.c_str(), dst.c_str()) == 0 && progress.Step(src);
    }
    case Kind::kDir: {
      Kind existing = KindOf(dst);
      if (existing == Kind::kMissing) {
        if (mkdir(dst.c_str(), 0777) != 0) return false;
      } else if (existing != Kind::kDir) {
        return false;  // never write into a tree through a link at the target
      }
      std::vector<DirEntry> entries;
      if (!ReadDir(src, entries)) return false;
      bool ok = true;
      for (const auto& e : entries) {
        if (!CopyTree(Combine(src, e.name), Combine(dst, e.name), progress)) ok = false;
        if (progress.Cancelled()) return false;
      }
      return ok;
    }
    default:
      return false;
  }
}

// True when inner is outer or lies below it (lexically).
bool Within(const std::string& outer, const std::string& inner) {
  std::error_code ec;
  std::string o = StripTrailing(fs::absolute(outer, ec).lexically_normal().string());
  std::string i = StripTrailing(fs::absolute(inner, ec).lexically_normal().string());
  return i == o || (i.size() > o.size() && i.compare(0, o.size(), o) == 0 &&
                    (o == "/" || i[o.size()] == '/'));
}

bool PathArgOk(const char* p) { return p && *p && std::strlen(p) <= kMaxPathBytes; }

// The entries a shell operation's source names: the entry itself, or those matching a
// wildcard in its last component.
std::vector<std::string> Sources(const std::string& from, bool filesOnly, bool& wildcard) {
  std::vector<std::string> out;
  std::string p = StripTrailing(Slashes(from));
  std::string name = NamePart(p);
  wildcard = HasWildcard(name);
  if (HasDrive(p)) return out;
  if (!wildcard) {
    std::string r = ResolveCase(p);
    if (!r.empty()) out.push_back(r);
    return out;
  }
  std::string dir;
  std::vector<DirEntry> entries;
  if (!ResolveFolder(FolderPart(p), dir) || !ReadDir(dir, entries)) return out;
  for (const auto& e : entries) {
    if (!quorfiles::WildMatch(name, e.name)) continue;
    if (filesOnly && (e.kind == Kind::kDir || e.kind == Kind::kLinkToDir)) continue;
    out.push_back(Combine(dir, e.name));
  }
  return out;
}

// Where one source goes: into the target folder when it is one (or when several sources
// go there), else to the target path itself.
std::string TargetFor(const std::string& src, const std::string& to, bool many, uint16_t flags) {
  Kind tk = KindOf(to);
  std::string dst =
      (many || tk == Kind::kDir || tk == Kind::kLinkToDir) ? Combine(to, NamePart(src)) : to;
  if ((flags & CStringOpr::FOF_RENAMEONCOLLISION) && EntryExists(dst))
    dst = UniqueFilePath(FolderPart(dst), TitleOf(dst), ExtOf(dst), true, "");
  return dst;  // empty when no free name was left
}

// Moves an entry into the user's trash (the desktop layout: Trash/files holds the entry,
// Trash/info a record of where it came from). False when it cannot go there, for example
// from another file system; the caller then deletes it, as the shell does where no
// recycle bin is at hand.
bool MoveToTrash(const std::string& path) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string dataHome =
      xdg && *xdg ? xdg : (home && *home ? std::string(home) + "/.local/share" : "");
  if (dataHome.empty()) return false;
  std::string trash = dataHome + "/Trash";
  std::string filesDir = trash + "/files", infoDir = trash + "/info";
  std::error_code ec;
  fs::create_directories(dataHome, ec);
  mkdir(trash.c_str(), 0700);
  mkdir(filesDir.c_str(), 0700);
  mkdir(infoDir.c_str(), 0700);
  std::string abs = StripTrailing(fs::absolute(path, ec).lexically_normal().string());
  if (ec || KindOf(filesDir) != Kind::kDir || KindOf(infoDir) != Kind::kDir) return false;

  std::time_t now = std::chrono::system_clock::to_time_t(plat::Now());
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  std::string record = "[Trash Info]\nPath=" + PercentEncode(abs) + "\nDeletionDate=" + date + "\n";

  std::string name = NamePart(abs);
  for (int i = 0; i < 10000; ++i) {
    std::string entry = i == 0 ? name : name + "." + std::to_string(i);
    std::string info = infoDir + "/" + entry + ".trashinfo";
    // The record claims the name first, so two deletions never pick the same one.
    int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool ok = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    ok = close(fd) == 0 && ok;
    std::string target = filesDir + "/" + entry;
    if (ok && EntryExists(target)) {
      unlink(info.c_str());
      continue;
    }
    if (ok && std::rename(abs.c_str(), target.c_str()) == 0) return true;
    unlink(info.c_str());
    return false;
  }
  return false;
}

enum class Op { kCopy, kMove };

bool CopyOrMove(Op op, const char* from, const char* to, uint16_t flags) {
  if (!PathArgOk(from) || !PathArgOk(to)) return false;
  bool wildcard = false;
  std::vector<std::string> srcs = Sources(from, (flags & CStringOpr::FOF_FILESONLY) != 0, wildcard);
  std::string t = StripTrailing(Slashes(to));
  if (srcs.empty() || HasDrive(t)) return false;
  bool many = wildcard || srcs.size() > 1;
  if (many && !CStringOpr::CreateFolderChain(t)) return false;
  LazyProgress progress(kCopyTitle, 0);
  bool ok = true;
  for (const auto& s : srcs) {
    std::string dst = TargetFor(s, t, many, flags);
    if (dst.empty() || dst.size() > kMaxPathBytes || Within(s, dst)) {
      ok = false;  // a folder into itself, or onto itself
      continue;
    }
    if (op == Op::kMove) {
      if (std::rename(s.c_str(), dst.c_str()) == 0) continue;
      if (errno != EXDEV) {
        ok = false;
        continue;
      }
      // Another file system: copy, and remove the source only once all of it arrived.
      if (CopyTree(s, dst, progress))
        ok = RemoveEntry(s) && ok;
      else
        ok = false;
    } else if (!CopyTree(s, dst, progress)) {
      ok = false;
    }
    if (progress.Cancelled()) return false;
  }
  return ok;
}

}  // namespace

int CStringOpr::CopyFileA(const std::string& sourcePattern, const std::string& target,
                          int recursive) {
  std::string sp = Slashes(sourcePattern), tp = Slashes(target);
  std::vector<std::string> files, folders;
  {
    LazyProgress listing(kListingTitle, 0);
    if (!ListPattern(listing, files, sp, recursive, &folders)) return 0;  // stopped by the user
  }
  std::string srcDir;
  ResolveFolder(FolderPart(sp), srcDir);
  const std::string prefix = Combine(srcDir, "");
  auto relative = [&prefix](const std::string& entry) {
    return entry.compare(0, prefix.size(), prefix) == 0 ? entry.substr(prefix.size()) : entry;
  };
  std::string dstFolder = FolderPart(tp);
  std::string dstName = NamePart(tp);
  CreateDirectorys(dstFolder);
  // Folder entries end in "/<name pattern>", which CreateDirectorys takes for a file name.
  for (const auto& f : folders) CreateDirectorys(Combine(dstFolder, relative(f)));
  if (quorfiles::IsValidFileName(dstName) && !files.empty())
    return CopyRegularFile(files.front(), tp, false) ? 1 : 0;
  LazyProgress progress(kCopyTitle, static_cast<int64_t>(files.size()));
  int copied = 0;
  for (const auto& f : files) {
    if (CopyRegularFile(f, Combine(dstFolder, relative(f)), false)) ++copied;
    if (!progress.Step(f)) break;
  }
  return copied;
}

void CStringOpr::CopyFilesAndDirs(std::vector<std::string>& items, const std::string& sourceBase,
                                  const std::string& targetBase, int rename,
                                  const std::string& nameFormat, int overwrite) {
  std::string sb = StripTrailing(Slashes(sourceBase));
  std::string tb = StripTrailing(Slashes(targetBase));
  if (sb.empty() || tb.empty() || HasDrive(tb)) return;
  LazyProgress progress(kCopyTitle, static_cast<int64_t>(items.size()));
  for (auto& item : items) {
    std::string it = Slashes(item);
    bool folderItem = !it.empty() && it.back() == '/';
    std::string rel;
    // Lists may come from downloaded packages: nothing outside the base, nothing
    // reached through a link.
    if (!ContainedRelative(sb, it, !folderItem, rel) || !NoLinkBelow(sb, rel, true)) continue;
    std::string dst = rel.empty() ? tb : Combine(tb, rel);
    if (folderItem && dst.back() != '/') dst += '/';
    if (rename) {
      dst = UniqueFilePath(FolderPart(dst), TitleOf(dst), ExtOf(dst), true, nameFormat);
      if (dst.empty()) continue;  // every name taken: never overwrite one
      item = dst;
    } else if (!overwrite && FindFile(dst)) {
      continue;
    }
    std::string dstRel;
    if (!ContainedRelative(tb, dst, false, dstRel) || !NoLinkBelow(tb, dstRel, true)) continue;
    if (!CreateDirectorys(dst)) continue;
    if (!folderItem) CopyRegularFile(Combine(sb, rel), dst, true);
    if (!progress.Step(dst)) break;
  }
}

void CStringOpr::DeleteFilesAndDirs(std::vector<std::string>& items, const std::string& base) {
  std::string b = StripTrailing(Slashes(base));
  if (b.empty()) return;
  std::vector<std::string> folders;
  for (const auto& item : items) {
    std::string it = Slashes(item);
    bool folderItem = !it.empty() && it.back() == '/';
    std::string rel;
    if (!ContainedRelative(b, it, !folderItem, rel)) continue;
    std::string full = rel.empty() ? b : Combine(b, rel);
    if (folderItem) {
      if (NoLinkBelow(b, rel, true)) folders.push_back(full);
    } else if (NoLinkBelow(b, rel, false) && KindOf(full) != Kind::kDir) {
      unlink(full.c_str());  // a link goes as itself
    }
  }
  for (const auto& f : folders) DeleteEmptyDirectory(f);
}

void CStringOpr::DeleteDirectory(const std::string& folder, int removeItself) {
  std::string root;
  if (!TreeRoot(folder, root)) return;
  Kind k = KindOf(root);
  if (k == Kind::kLink || k == Kind::kLinkToDir) {
    if (removeItself) unlink(root.c_str());
    return;
  }
  if (k != Kind::kDir) return;
  EmptyTree(root);
  if (removeItself) rmdir(root.c_str());
}

void CStringOpr::DeleteEmptyDirectory(const std::string& folder) {
  std::string root;
  if (!TreeRoot(folder, root) || KindOf(root) != Kind::kDir) return;
  SweepEmpty(root);
  rmdir(root.c_str());
}

void CStringOpr::DeleteFiles(std::vector<std::string>& files) {
  for (const auto& f : files) {
    std::string p = Slashes(f);
    std::string onDisk = ResolveCase(p);
    if (!onDisk.empty() && KindOf(onDisk) != Kind::kDir) unlink(onDisk.c_str());
  }
}

bool CStringOpr::_CopyFile(const char* from, const char* to, uint16_t flags) {
  return CopyOrMove(Op::kCopy, from, to, flags);
}

bool CStringOpr::_MoveFile(const char* from, const char* to, uint16_t flags) {
  return CopyOrMove(Op::kMove, from, to, flags);
}

bool CStringOpr::_ReNameFile(const char* from, const char* to, uint16_t) {
  if (!PathArgOk(from) || !PathArgOk(to)) return false;
  std::string src = ResolveCase(StripTrailing(Slashes(from)));
  std::string t = StripTrailing(Slashes(to));
  if (src.empty() || HasWildcard(NamePart(src)) || HasDrive(t)) return false;
  // A bare new name stays in the source's folder.
  if (t.find('/') == std::string::npos) t = Combine(FolderPart(src), t);
  // Renaming never replaces another entry (a change of letter case only is allowed).
  std::string existing = ResolveCase(t);
  if (!existing.empty() && existing != src) return false;
  return std::rename(src.c_str(), t.c_str()) == 0;
}

bool CStringOpr::_DeleteFile(const char* path, uint16_t flags) {
  if (!PathArgOk(path)) return false;
  bool wildcard = false;
  std::vector<std::string> targets = Sources(path, (flags & FOF_FILESONLY) != 0, wildcard);
  if (targets.empty()) return false;
  bool ok = true;
  for (const auto& t : targets) {
    std::string root;
    // The root and the current folder are never deleted as a whole.
    if (KindOf(t) == Kind::kDir && !TreeRoot(t, root)) {
      ok = false;
      continue;
    }
    if ((flags & FOF_ALLOWUNDO) && MoveToTrash(t)) continue;
    if (!RemoveEntry(t)) ok = false;
  }
  return ok;
}
