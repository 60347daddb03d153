/*
 * Lists drawing files and carries out the commands on them and their folders: rename, delete,
 * copy, paste, new folder, remove folder. The commands return a result code and put a message into
 * err when one is given. Paste is built on Copy and Remove: a cut is a copy followed by deleting
 * the source, so the source stays until the copy is complete. The clipboard belongs to the caller,
 * and Paste clears its cut entry once that is used up.
 */
#include "QuorFrame/CDwgFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "core/FrameText.h"

namespace fs = std::filesystem;

namespace {

// Returns the code it is given, so a caller can store the message and leave in one statement.
int Fail(std::string* err, int code, const std::string& why) {
  if (err) *err = why;
  return code;
}

std::string TrimDwgPath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

// Accepts a single path component, so a name joined to a folder cannot lead out of it.
bool CDwgFileOps::IsValidName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

bool CDwgFileOps::IsDwgFile(const std::string& path) {
  const std::string p = TrimDwgPath(path);
  if (p.size() <= 4 || plat::AsciiLower(p.substr(p.size() - 4)) != kExt) return false;
  std::error_code ec;
  // A path that does not exist still counts as a drawing; just an existing folder with such an
  // ending is turned down.
  return !fs::is_directory(p, ec);
}

// A drawing's path gives its parent, "" when it has none; another path is taken as a folder and
// comes back trimmed.
std::string CDwgFileOps::FolderOf(const std::string& path) {
  const std::string p = TrimDwgPath(path);
  if (!IsDwgFile(p)) return p;
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

// "a\\b/" and "c" give "a/b/c". An empty folder adds no slash, which would make the name absolute.
std::string CDwgFileOps::Join(const std::string& folder, const std::string& name) {
  std::string f = TrimDwgPath(folder);
  if (f.empty()) return name;
  if (f.back() != '/') f += '/';
  return f + name;
}

std::string CDwgFileOps::FileNameOf(const std::string& path) {
  const std::string p = TrimDwgPath(path);
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool CDwgFileOps::ListFolder(const std::string& folder, std::vector<DwgFileEntry>& out,
                             std::string* err) {
  out.clear();
  std::error_code ec;
  fs::directory_iterator it(TrimDwgPath(folder), ec);
  // Code 0 compared with != 0 is false, so this stores the message and reports failure at once.
  if (ec) return Fail(err, 0, ec.message()) != 0;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.size() <= 4 || plat::AsciiLower(name.substr(name.size() - 4)) != kExt) continue;
    struct stat st {};
    // stat follows links, so a link to a regular file is listed with the size and time of its
    // target. An entry that has vanished meanwhile is skipped.
    if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    DwgFileEntry e;
    e.name = name;
    e.path = Join(folder, name);
    e.size = static_cast<uint64_t>(st.st_size);
    e.mtime = st.st_mtime;
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const DwgFileEntry& a, const DwgFileEntry& b) {
    const std::string la = plat::AsciiLower(a.name), lb = plat::AsciiLower(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  // Tested after the sort, so when reading breaks off, out still holds the entries read so far in
  // order, although the result is false.
  if (ec) return Fail(err, 0, ec.message()) != 0;
  return true;
}

std::string CDwgFileOps::SizeText(uint64_t bytes) {
  char buf[32];
  // Units of 1000 bytes, rounded down: 1999 bytes show as "1KB", 999 as "0KB".
  std::snprintf(buf, sizeof buf, "%lluKB", static_cast<unsigned long long>(bytes / 1000));
  return buf;
}

std::string CDwgFileOps::TimeText(std::time_t t) {
  std::tm tm {};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

int CDwgFileOps::Rename(const std::string& folder, const std::string& oldName,
                        const std::string& newName, std::string* err) {
  if (!IsValidName(oldName) || !IsValidName(newName))
    return Fail(err, kBadName, "文件名不能为空，也不能含有路径分隔符或“..”。");
  const std::string from = Join(folder, oldName), to = Join(folder, newName);
  if (from == to) return kOk;
  std::error_code ec;
  // The status of the link itself is asked for, so a link whose target is gone can still be
  // renamed.
  if (!fs::exists(fs::symlink_status(from, ec))) return Fail(err, kMissing, "文件不存在：" + from);
  // A rename that only changes letter case names the same file on some file systems.
  if (fs::exists(fs::symlink_status(to, ec))) {
    if (!fs::equivalent(from, to, ec)) return Fail(err, kExists, "已有同名文件：" + to);
    if (::rename(from.c_str(), to.c_str()) != 0)
      return Fail(err, kFailed, std::string("重命名失败：") + std::strerror(errno));
    return kOk;
  }
  // renameat2 with RENAME_NOREPLACE would close the window between the check and the
  // rename; link + unlink does the same on every file system that has hard links.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return kOk;
  }
  // The new name was taken between the check above and the link; link never replaces an existing
  // entry.
  if (errno == EEXIST) return Fail(err, kExists, "已有同名文件：" + to);
  // Other link failures, such as a file system without hard links, end in a plain rename.
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Fail(err, kFailed, std::string("重命名失败：") + std::strerror(errno));
  return kOk;
}

int CDwgFileOps::Remove(const std::string& path, std::string* err) {
  std::error_code ec;
  // A link is judged and deleted as itself, not as its target. Folders are refused explicitly
  // because fs::remove would delete an empty one.
  const auto st = fs::symlink_status(path, ec);
  if (!fs::exists(st)) return Fail(err, kMissing, "文件不存在：" + path);
  if (fs::is_directory(st)) return Fail(err, kFailed, "不是文件：" + path);
  if (!fs::remove(path, ec)) return Fail(err, kFailed, "删除失败：" + ec.message());
  return kOk;
}

// The data goes into a temporary file that is renamed over dst at the end. Until then an existing
// dst keeps its old content, and a failed copy removes the temporary file. It lies beside dst
// because a rename cannot cross file systems.
int CDwgFileOps::Copy(const std::string& src, const std::string& dst, bool bOverwrite,
                      std::string* err) {
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return Fail(err, kMissing, "文件不存在：" + src);
  if (fs::exists(dst, ec)) {
    // Compares the files and not the spelling, so a link to the source is recognised as well.
    if (fs::equivalent(src, dst, ec)) return Fail(err, kSameFile, "不能把文件复制到它自己上：" + dst);
    if (!bOverwrite) return Fail(err, kExists, "已有同名文件：" + dst);
  }
  const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(err, kFailed, std::string("无法读取：") + std::strerror(errno));
  std::string temp;
  const int out = plat::OpenTempBeside(dst, temp);
  if (out < 0) {
    ::close(in);
    return Fail(err, kFailed, "无法写入：" + dst);
  }
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // write may take fewer bytes than offered, so the rest is offered again from done onwards.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // Flushed before the rename, so that the name does not move to data that has not reached the
  // disk.
  if (ok && ::fsync(out) != 0) ok = false;
  // Closed even after an earlier failure, and checked because a delayed write error can show up
  // here.
  if (::close(out) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), dst.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(err, kFailed, "复制失败：" + dst);
  }
  return kOk;
}

int CDwgFileOps::Paste(DwgClipboard& clip, const std::string& folder,
                       const std::string& selectedName,
                       const std::function<bool(const std::string&)>& confirmOverwrite,
                       std::string* target, std::string* err) {
  // A cut takes precedence when both sources are set.
  const bool cut = !clip.cutSrc.empty();
  const std::string src = cut ? clip.cutSrc : clip.copySrc;
  if (src.empty()) return Fail(err, kMissing, "没有要粘贴的图纸。");
  if (!selectedName.empty() && !IsValidName(selectedName))
    return Fail(err, kBadName, "文件名不能含有路径分隔符或“..”。");
  // With a drawing selected, its name is the target: pasting /x/a.dwg into /d with b.dwg selected
  // goes to /d/b.dwg.
  const std::string name = selectedName.empty() ? FileNameOf(src) : selectedName;
  const std::string dst = Join(folder, name);
  // Set before the remaining checks, so the caller knows the path even when the paste is cancelled
  // or fails.
  if (target) *target = dst;
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) {
    if (cut) clip.cutSrc.clear();
    return Fail(err, kMissing, "文件不存在：" + src);
  }
  if (fs::exists(dst, ec)) {
    if (fs::equivalent(src, dst, ec)) {
      // Moving a drawing onto itself leaves it where it is.
      if (cut) {
        clip.cutSrc.clear();
        return kOk;
      }
      return Fail(err, kSameFile, "不能把图纸粘贴到它自己上：" + dst);
    }
    // Without a callback the answer is no. The clipboard is left as it was, so the paste can be
    // repeated, and err gets no message.
    if (!confirmOverwrite || !confirmOverwrite(dst)) return kCancelled;
  }
  const int rc = Copy(src, dst, true, err);
  // A failed copy returns before the cut is cleared, so the source is neither deleted nor
  // forgotten.
  if (rc != kOk) return rc;
  if (cut) {
    std::string why;
    // Cleared before the delete: if that fails, the copy already exists and the cut must not run
    // again.
    clip.cutSrc.clear();
    if (Remove(src, &why) != kOk) return Fail(err, kFailed, "已复制，但原图纸未能删除：" + why);
  }
  return kOk;
}

int CDwgFileOps::NewFolder(const std::string& parent, const std::string& name, std::string* err) {
  if (!IsValidName(name)) return Fail(err, kBadName, "目录名不能含有路径分隔符或“..”。");
  const std::string path = Join(parent, name);
  if (::mkdir(path.c_str(), 0777) != 0) {
    // This also covers a plain file that has the wanted name.
    if (errno == EEXIST) return Fail(err, kExists, "目录已存在：" + path);
    return Fail(err, kFailed, std::string("无法创建目录：") + std::strerror(errno));
  }
  return kOk;
}

int CDwgFileOps::RemoveEmptyFolder(const std::string& folder, std::string* err) {
  if (::rmdir(TrimDwgPath(folder).c_str()) != 0) {
    // POSIX allows either code for a folder that is not empty.
    if (errno == ENOTEMPTY || errno == EEXIST) return Fail(err, kExists, "目录不是空的：" + folder);
    return Fail(err, kFailed, std::string("无法删除目录：") + std::strerror(errno));
  }
  return kOk;
}
