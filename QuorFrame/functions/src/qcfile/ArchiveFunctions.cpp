// Script functions on ZIP archives and folders.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "qcfile/FileArgs.h"
#include "qcfunc/QcFuncUtil.h"

namespace fs = std::filesystem;
using qcfunc::Answer;
using qcfunc::Param;

namespace {

// Every regular file below folder, in name order; links are neither listed nor entered,
// so an archive never picks up files from outside the folder.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return files;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::file_status st = it->symlink_status(ec);
    if (ec) continue;
    if (fs::is_regular_file(st)) files.push_back(it->path().generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void CRunJImage::ZipFile() {
  const std::string archive = qcfile::GivenPath(Param(0));
  std::string source = qcfile::GivenPath(Param(1));
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  const std::string endText = Param(2);
  const int endPos = endText.empty() ? 100 : qcfunc::ReadInt(endText);

  // A folder that is not there is a failure, not an empty archive.
  std::error_code ec;
  if (CLuaRestricted::RefuseWrite("QC_ZipFile", archive)) {
    Answer("0");
    return;
  }
  if (source.empty() || !fs::is_directory(source, ec)) {
    plat::Ui().Diagnostic("ZipFile: the folder " + source + " to pack is not there; no archive was written");
    Answer("0");
    return;
  }
  const std::vector<std::string> files = FilesBelow(source);
  const double step = files.empty() ? endPos : static_cast<double>(endPos) / files.size();

  HZIP zip = CreateZipZ(archive, 0, ZIP_FILENAME);
  if (!zip) {
    Answer("0");
    return;
  }
  int failed = 0;
  bool seen = false, stopped = false;
  int base = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string name = qcfile::RelativeTo(source, files[i]);
    CBatchProgressWnd* wnd = FindBatchProgressWnd();
    if (wnd && !wnd->IsCancelled()) {
      if (!seen) base = wnd->GetPos();
      seen = true;
      wnd->AppendLog("\n正在压缩 " + name);
      wnd->SetPos(i + 1 == files.size() ? endPos : base + static_cast<int>(i * step));
      wnd->PumpMessages(1);
    } else if (seen) {
      stopped = true;
      break;
    }
    if (ZipAdd(zip, name, files[i], 0, ZIP_FILENAME) != ZR_OK) ++failed;
  }
  // An archive that misses files is not a success, though it keeps what was added.
  if (CloseZipZ(zip) != ZR_OK) ++failed;
  Answer(stopped || failed ? "0" : "1");
}

void CRunJImage::UnZipFile() {
  std::string target = qcfile::GivenPath(Param(1));
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  std::error_code ec;
  const std::string archive = qcfile::GivenPath(Param(0));
  if (CLuaRestricted::RefuseWrite("QC_UnZipFile", target)) {
    Answer("0");
    return;
  }
  // The target folder is the caller's to make: unpacking never creates where it goes.
  if (target.empty() || !fs::is_directory(target, ec)) {
    plat::Ui().Diagnostic("UnZipFile: the target folder " + target + " is not there; nothing of " + archive +
                          " was written");
    Answer("0");
    return;
  }
  HZIP zip = OpenZipU(archive, 0, ZIP_FILENAME);
  if (!zip) {
    plat::Ui().Diagnostic("UnZipFile: " + archive + " is no archive that can be read; nothing was written");
    Answer("0");
    return;
  }
  ZIPENTRY info;
  GetZipItemW(zip, -1, &info);
  const int count = info.index;
  // The reader never gives more than an entry's stated size, so the sum of the stated
  // sizes bounds what is written; an archive over the budget writes nothing.
  std::uint64_t stated = 0;
  for (int i = 0; i < count; ++i) {
    ZIPENTRY e;
    if (GetZipItemW(zip, i, &e) == ZR_OK && !e.folder && e.uncSize > 0)
      stated += static_cast<std::uint64_t>(e.uncSize);
  }
  const std::uint64_t budget = UnzipBudget(target);
  if (stated > budget) {
    CloseZipU(zip);
    plat::Ui().Diagnostic(plat::CFormat("UnZipFile: %s would unpack to %.0f MB, more than the %.0f MB "
                                        "allowed (setting UnzipLimitMB, free space); nothing was written",
                                        archive.c_str(), stated / 1048576.0, budget / 1048576.0));
    Answer("0");
    return;
  }
  int failed = 0;
  bool broken = false;
  // What this call made, so a run cut short by a write failure leaves nothing behind.
  std::vector<std::string> madeFiles, madeDirs;
  auto makeDirs = [&](const fs::path& dir) {
    std::vector<fs::path> missing;
    for (fs::path d = dir; !d.empty() && !fs::exists(fs::symlink_status(d, ec)); d = d.parent_path()) {
      missing.push_back(d);
      if (d == d.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    for (const fs::path& d : missing) madeDirs.push_back(d.string());
  };
  // Names are checked one by one and written to absolute paths: the current folder is
  // never changed, and an entry that would leave the target folder is skipped.
  for (int i = 0; i < count && !broken; ++i) {
    ZIPENTRY e;
    if (GetZipItemW(zip, i, &e) != ZR_OK) {
      ++failed;
      continue;
    }
    const std::string path = ZipEntryPathBelow(target, e.name);
    if (path.empty() || !plat::IsInsideFolder(target, path)) {
      ++failed;
      continue;
    }
    if (e.folder) {
      makeDirs(path);
      if (!fs::is_directory(path, ec)) ++failed;
      continue;
    }
    makeDirs(fs::path(path).parent_path());
    // A link already at the place would be written through; put the file in its place.
    if (fs::is_symlink(fs::symlink_status(path, ec))) fs::remove(path, ec);
    if (!plat::IsInsideFolder(target, fs::path(path).parent_path().string())) {
      ++failed;
      continue;
    }
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    const ZRESULT rc = UnzipItem(zip, i, path, 0, ZIP_FILENAME);
    if (rc != ZR_OK) {
      ++failed;
      // A file that cannot be written (a full disk) ends the unpacking.
      if (rc == ZR_WRITE || rc == ZR_NOFILE) broken = true;
      continue;
    }
    if (!existed) madeFiles.push_back(path);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
      ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
  }
  CloseZipU(zip);
  if (broken) {
    for (const std::string& f : madeFiles) fs::remove(f, ec);
    // Deepest first, and only folders left empty.
    std::sort(madeDirs.begin(), madeDirs.end(), std::greater<>());
    for (const std::string& d : madeDirs) fs::remove(d, ec);
    plat::Ui().Diagnostic("UnZipFile: " + archive + " could not be unpacked into " + target +
                          "; what was written is removed");
  }
  Answer(failed ? "0" : "1");
}

void CRunJImage::CopyDir() {
  std::string source = qcfile::GivenPath(Param(0));
  const std::string target = qcfile::GivenPath(Param(1));
  const int recursive = qcfunc::ReadInt(Param(2)) > 0 ? 1 : 0;
  std::error_code ec;
  if (source.empty() || target.empty() || CLuaRestricted::RefuseWrite("QC_CopyDir", target)) {
    Answer("0");
    return;
  }
  std::string to = target;
  // A folder is copied into a folder, also one not there yet and written without "/".
  if (fs::is_directory(source, ec)) {
    while (source.size() > 1 && source.back() == '/') source.pop_back();
    source += "/*";
    if (to.back() != '/') to += '/';
  } else if (fs::is_directory(to, ec) && to.back() != '/') {
    to += '/';
  }
  Answer(qcfunc::Num(CStringOpr::CopyFileA(source, to, recursive)));
}

// The desktop opener starts whatever program the desktop picks for the target.
void CRunJImage::OpenDir() {
  if (CLuaRestricted::RefuseProgram("QC_OpenDir")) return;
  CStringOpr::OpenDirSelectFile(qcfile::GivenPath(Param(0)), 1);
}

void CRunJImage::DirFile() {
  std::string folder = qcfile::ScriptPath(Param(0));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Only the number 1 switches sub-folders on (2 does not).
  const int recursive = qcfunc::ReadInt(Param(1)) == 1 ? 1 : 0;
  std::vector<std::string> files;
  std::error_code ec;
  if (!folder.empty() && fs::is_directory(folder, ec))
    CStringOpr::getFilesInFolder(folder.c_str(), files, recursive, Param(2));
  for (std::string& f : files) f = qcfile::RelativeTo(folder, f);
  Answer(qcfile::JoinList(files));
}

void CRunJImage::DirDir() {
  std::string folder = qcfile::ScriptPath(Param(0));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::vector<std::string> dirs;
  std::error_code ec;
  if (!folder.empty() && fs::is_directory(folder, ec))
    CStringOpr::getSubFolderInFolder(folder.c_str(), dirs);
  for (std::string& d : dirs) d = qcfile::RelativeTo(folder, d);
  std::sort(dirs.begin(), dirs.end());
  Answer(qcfile::JoinList(dirs));
}

void CRunJImage::MkDir() {
  std::string path = qcfile::ScriptPath(Param(0));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) {
    Answer("0");
    return;
  }
  // A name with an extension is a file: only the folders above it are made.
  const bool isFile = fs::path(path).has_extension();
  const std::string folder = isFile ? fs::path(path).parent_path().string() : path;
  if (CLuaRestricted::RefuseWrite("QC_mkdir", folder)) {
    Answer("0");
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  Answer(fs::is_directory(folder, ec) ? "1" : "0");
}

void CRunJImage::ToUTF8() { Answer(Param(0)); }
