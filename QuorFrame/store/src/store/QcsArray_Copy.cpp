// Copies with a backup of every replaced file, for whole folder trees too.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "QuorFrame/QcsArray.h"
#include "QuorStd/ZipKit.h"
#include "platform/Encoding.h"
#include "core/FrameText.h"

namespace fs = std::filesystem;

namespace {

// An empty path stays empty; adding the slash would turn it into the root folder.
std::string WithSlash(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

bool CopyOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  // copy_file follows a link at the destination and would overwrite the file it points to, so the
  // link itself is removed first.
  if (fs::is_symlink(fs::symlink_status(to, ec))) fs::remove(to, ec);
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

// Copies one file and returns 0 on failure. The folders must already end in a separator, since the
// name is appended directly; the tree overload adds it itself. Mode 5 leaves an existing target
// alone and still returns 5; any other mode returns 3 on success.
int QcsArray::CopyBackupFile(const std::string& name, const std::string& srcDir,
                             const std::string& dstDir, const std::string& backupDir, int mode) {
  // The name stays inside the three folders.
  if (name.empty() || ZipEntryPathBelow("/x/", name).empty()) return 0;
  const std::string target = dstDir + name;
  std::error_code ec;
  // The link's own status is asked for, so a link whose target is gone still counts as present.
  const bool exists = fs::exists(fs::symlink_status(target, ec));
  if (exists && mode == 5) return mode;
  // A file is replaced only once its copy is kept.
  if (!backupDir.empty() && exists) {
    fs::create_directory(backupDir, ec);
    if (!CopyOver(target, backupDir + name)) return 0;
  }
  if (mode != 5) mode = 3;
  return CopyOver(srcDir + name, target) ? mode : 0;
}

// Copies the files of one folder first, then recurses into its subfolders. A file that cannot be
// backed up or copied goes into failed and the rest continue.
int QcsArray::CopyBackupFile(std::vector<std::string>& failed, std::vector<std::string>& copied,
                             const std::string& srcIn, const std::string& dstIn,
                             const std::string& backupIn, int mode, const std::string& pattern) {
  if (srcIn.empty() || dstIn.empty()) return 0;
  const std::string src = WithSlash(srcIn), dst = WithSlash(dstIn);
  const std::string backup = backupIn.empty() ? std::string() : WithSlash(backupIn);
  std::error_code ec;
  std::vector<std::string> folders;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  // Directory iteration has no defined order; sorting makes the order of copying and of both
  // result lists repeatable.
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    const fs::file_status st = e.symlink_status(ec);
    // Links are neither copied nor entered: they could lead out of the tree.
    if (fs::is_symlink(st)) continue;
    if (fs::is_directory(st)) {
      if (plat::EqualsNoCase(name, "$.UpDateSysData") || plat::EqualsNoCase(name, "$.UpDateMenu"))
        continue;
      folders.push_back(name);
      continue;
    }
    // For fnmatch "*.*" demands a dot and would miss a name like "README", so it is widened to
    // "*".
    if (!fs::is_regular_file(st) ||
        fnmatch(pattern == "*.*" ? "*" : pattern.c_str(), name.c_str(), 0) != 0)
      continue;
    if (name == "QuorSetup.exe" || name == "$.UpDateReadme.txt") continue;
    const std::string target = dst + name;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists && mode == 5) continue;
    // A file is replaced only once its copy is kept.
    if (!backup.empty() && exists) {
      fs::create_directory(backup, ec);
      if (!CopyOver(target, backup + name)) {
        failed.push_back(target);
        continue;
      }
    }
    // Once a file has been replaced the mode stays 3, also for the subfolders and the result. Mode
    // 5 never gets here with an existing target.
    if (exists && mode != 3) mode = 3;
    if (CopyOver(src + name, target))
      copied.push_back(target);
    else
      failed.push_back(target);
  }
  for (const std::string& d : folders) {
    // A folder made here takes a lower-case name, as the suite's updates always did.
    std::string to = dst + d;
    // An existing folder is used under its own spelling; only a missing "Menu" is created as
    // "menu".
    if (!fs::exists(to, ec)) to = dst + plat::AsciiLower(d);
    fs::create_directory(to, ec);
    std::string b;
    if (!backup.empty()) {
      b = backup + plat::AsciiLower(d);
      fs::create_directory(b, ec);
    }
    // The caller's pattern filters the top folder only; below it every file name matches.
    if (CopyBackupFile(failed, copied, src + d, to, b, mode, "*.*") == 0) return 0;
  }
  return mode;
}
