// Script functions on ZIP archives and folders.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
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

// True when path, with every link along it resolved, lies inside root (also resolved).
bool StaysInside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto ri = r.begin(), pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi)
    if (pi == p.end() || *ri != *pi) return false;
  return true;
}

}  // namespace

void CRunJImage::ZipFile() {
  const std::string archive = qcfile::GivenPath(Param(0));
  std::string source = qcfile::GivenPath(Param(1));
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  const std::string endText = Param(2);
  const int endPos = endText.empty() ? 100 : qcfunc::ReadInt(endText);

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
  if (target.empty() || !fs::is_directory(target, ec)) {
    Answer("0");
    return;
  }
  HZIP zip = OpenZipU(qcfile::GivenPath(Param(0)), 0, ZIP_FILENAME);
  if (!zip) {
    Answer("0");
    return;
  }
  ZIPENTRY info;
  GetZipItemW(zip, -1, &info);
  const int count = info.index;
  int failed = 0;
  // Names are checked one by one and written to absolute paths: the current folder is
  // never changed, and an entry that would leave the target folder is skipped.
  for (int i = 0; i < count; ++i) {
    ZIPENTRY e;
    if (GetZipItemW(zip, i, &e) != ZR_OK) {
      ++failed;
      continue;
    }
    const std::string path = ZipEntryPathBelow(target, e.name);
    if (path.empty() || !StaysInside(target, path)) {
      ++failed;
      continue;
    }
    if (e.folder) {
      fs::create_directories(path, ec);
      if (ec || !fs::is_directory(path, ec)) ++failed;
      continue;
    }
    fs::create_directories(fs::path(path).parent_path(), ec);
    // A link already at the place would be written through; put the file in its place.
    if (fs::is_symlink(fs::symlink_status(path, ec))) fs::remove(path, ec);
    if (!StaysInside(target, fs::path(path).parent_path()) ||
        UnzipItem(zip, i, path, 0, ZIP_FILENAME) != ZR_OK) {
      ++failed;
      continue;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
      ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
  }
  CloseZipU(zip);
  Answer(failed ? "0" : "1");
}

void CRunJImage::CopyDir() {
  std::string source = qcfile::GivenPath(Param(0));
  const std::string target = qcfile::GivenPath(Param(1));
  const int recursive = qcfunc::ReadInt(Param(2)) > 0 ? 1 : 0;
  std::error_code ec;
  if (source.empty() || target.empty()) {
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

void CRunJImage::OpenDir() { CStringOpr::OpenDirSelectFile(qcfile::GivenPath(Param(0)), 1); }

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
  std::error_code ec;
  fs::create_directories(folder, ec);
  Answer(fs::is_directory(folder, ec) ? "1" : "0");
}

void CRunJImage::ToUTF8() { Answer(Param(0)); }
