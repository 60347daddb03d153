// Store package actions. A package is downloaded beside the store, checked against its
// published size and SHA-256, unpacked into a private folder inside the store folder
// with every name confined, and only then swapped into the package folder, keeping what
// it replaces in the history; any failure puts the old release back.
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuorFrame/CHttpFetch.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/QcsArray.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "platform/DateTime.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "store/StoreCaption.h"

namespace fs = std::filesystem;

namespace {

using qcstore::kCaption;
// Tested against the archive's entry count before any entry is read: 10000 passes, 10001 is
// refused.
constexpr int kMaxEntries = 10000;

void Tell(const std::string& text) {
  plat::Ui().MessageBox(text, kCaption, plat::MB_OK | plat::MB_ICONERROR);
}

// Path of name relative to root ("/"-separated, folders ending in "/"), or empty when
// name is not below root.
std::string RelativeBelow(const std::string& root, const std::string& name) {
  // The root must match letter for letter, and the root itself gives an empty result. With root
  // "/d/", "/d/a\b.qcf" becomes "a/b.qcf". A prefix match alone would accept "/d/../x", so the
  // remainder is checked as an entry name too.
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.compare(0, root.size(), root) != 0 || n.size() == root.size()) return std::string();
  const std::string rel = n.substr(root.size());
  if (ZipEntryPathBelow(root, rel).empty()) return std::string();
  return rel;
}

// The trailing slash is the only mark that tells folders from files in the name lists, so code
// that adds a folder must keep it.
bool IsFolderName(const std::string& n) { return !n.empty() && n.back() == '/'; }

bool EndsWithNoCase(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && plat::EqualsNoCase(s.substr(s.size() - t.size()), t);
}

bool ContainsNoCase(const std::vector<std::string>& list, const std::string& s) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& x) { return plat::EqualsNoCase(x, s); });
}

// Names of entries stored as symbolic links (Unix attributes); they are never unpacked.
std::set<std::string> LinkEntries(const std::string& zip) {
  std::set<std::string> links;
  unzFile uf = unzOpen64(zip.c_str());
  if (!uf) return links;
  for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
    unz_file_info64 fi{};
    char name[1024];
    if (unzGetCurrentFileInfo64(uf, &fi, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      break;
    const unsigned long mode = fi.external_fa >> 16;
    // The high byte of the version field is the host system, 3 for Unix. Only then do the upper 16
    // attribute bits hold a file mode, whose type bits 0120000 mean a symbolic link.
    if ((fi.version >> 8) == 3 && (mode & 0170000) == 0120000) {
      // minizip ends the name with a zero only when it fits, so the length is taken from the entry
      // and capped at 1023.
      std::string n(name, std::min<size_t>(fi.size_filename, sizeof name - 1));
      std::replace(n.begin(), n.end(), '\\', '/');
      links.insert(n);
    }
  }
  unzClose(uf);
  return links;
}

// Unpacks zip into stage (a fresh folder). names receives the unpacked items in archive
// order, each followed by its first folder when new, as the local list records them.
// Nothing is written unless every name is safe and the stated sizes fit the budget.
bool Unpack(const std::string& zip, const std::string& stage, std::vector<std::string>& names,
            std::string& why) {
  HZIP h = OpenZipU(zip, 0, ZIP_FILENAME);
  if (!h) return why = "下载的文件不是有效的 zip 包", false;
  ZIPENTRY info;
  // Index -1 asks for the archive as a whole, and index then holds the number of entries.
  GetZipItemW(h, -1, &info);
  const int count = info.index;
  const std::set<std::string> links = LinkEntries(zip);
  struct Item {
    int index;
    std::string name, path;
    bool folder;
  };
  // The first loop only checks and collects. Writing waits for the second loop, so a bad last
  // entry is found while the stage is still empty.
  std::vector<Item> items;
  std::uint64_t stated = 0;
  bool ok = count <= kMaxEntries;
  if (!ok) why = "包中的文件过多";
  for (int i = 0; ok && i < count; ++i) {
    ZIPENTRY e;
    if (GetZipItemW(h, i, &e) != ZR_OK) {
      why = "zip 包已损坏";
      ok = false;
      break;
    }
    // These entries are passed over without failing the package, and they never reach names, so
    // they are neither moved nor recorded.
    if (plat::EqualsNoCase(e.name, "QuorSetup.exe") || links.count(e.name)) continue;
    const std::string path = ZipEntryPathBelow(stage, e.name);
    if (path.empty() || e.name.find(':') != std::string::npos) {
      why = "包中含有不安全的路径：" + e.name;
      ok = false;
      break;
    }
    // A negative size would turn into a huge unsigned number, so only positive sizes are added.
    if (!e.folder && e.uncSize > 0) stated += static_cast<std::uint64_t>(e.uncSize);
    items.push_back({i, e.name, path, e.folder});
  }
  if (ok && stated > UnzipBudget(stage)) {
    // The shift turns bytes into whole megabytes: 3145728 >> 20 is 3.
    why = "包解压后过大（" + std::to_string(stated >> 20) +
          " MB），超过允许的大小（设置 UnzipLimitMB）或剩余磁盘空间";
    ok = false;
  }
  for (std::size_t k = 0; ok && k < items.size(); ++k) {
    const Item& it = items[k];
    std::error_code ec;
    fs::create_directories(it.folder ? fs::path(it.path) : fs::path(it.path).parent_path(), ec);
    // This check follows the creation of the parent folders, so it sees the path as it stands on
    // disk just before the write.
    if (!plat::IsInsideFolder(stage, it.path) || UnzipItem(h, it.index, it.path, 0, ZIP_FILENAME) != ZR_OK) {
      why = "无法解压 " + it.name;
      ok = false;
      break;
    }
    std::string name = it.name;
    if (it.folder && !IsFolderName(name)) name += '/';
    names.push_back(name);
    // For "a/b/c.qcf" the list gets that name and then "a/", but not "a/b/". A name that is only
    // "a/" has nothing after its slash and adds no second record.
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos && slash + 1 < name.size()) {
      const std::string first = name.substr(0, slash + 1);
      if (!ContainsNoCase(names, first)) names.push_back(first);
    }
    // Read-only items would stop the swap and a later update.
    struct stat st;
    if (!it.folder && ::lstat(it.path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
      ::chmod(it.path.c_str(), (st.st_mode & 07777) | S_IWUSR);
  }
  CloseZipU(h);
  return ok;
}

bool CopyFileOver(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  // Copying onto a link would write into the file it points to, so the link itself is removed
  // first.
  if (fs::is_symlink(fs::symlink_status(to, ec))) fs::remove(to, ec);
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

// Moves a file, across file systems too.
bool MoveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (fs::is_symlink(fs::symlink_status(to, ec))) fs::remove(to, ec);
  // A rename cannot cross file systems, so on failure the file is copied and the source deleted.
  // The move counts as done once the copy stands, even if the source could not be removed.
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (!CopyFileOver(from, to)) return false;
  fs::remove(from, ec);
  return true;
}

// Removes folder and the empty folders below it, deepest first; folders holding files stay.
void RemoveEmptyTree(const fs::path& folder) {
  std::error_code ec;
  // The link itself is examined, not its target, so a link to a folder is left alone.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
  std::vector<fs::path> dirs{folder};
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (fs::is_directory(it->symlink_status(ec))) dirs.push_back(it->path());
  // A child's path starts with its parent's and is longer, so descending order puts "a/b" before
  // "a", and a parent is tried once its children are gone.
  std::sort(dirs.begin(), dirs.end(),
            [](const fs::path& a, const fs::path& b) { return a.string() > b.string(); });
  for (const fs::path& d : dirs) fs::remove(d, ec);  // fails (and stays) when not empty
}

std::string NowStamp() {
  return CStringOpr::FormatDateTime(plat::OleDateTime::GetCurrentTime(), "[%Y%m%d%H%M%S]");
}

std::string TitleOf(const std::string& zipName) {
  std::string t = zipName.substr(
      zipName.find_last_of('/') == std::string::npos ? 0 : zipName.find_last_of('/') + 1);
  // Only the last extension goes: "x/pack.v2.zip" gives "pack.v2".
  const std::size_t dot = t.rfind('.');
  return dot == std::string::npos ? t : t.substr(0, dot);
}

// A history folder for this action, never one an earlier action used.
std::string BackupFolder(const std::string& title, const std::string& ver) {
  const std::string base = QcsArray::GetQcsHistory() + title + ver + NowStamp();
  std::string b = base + "/";
  std::error_code ec;
  // Two actions within the same second share a stamp, and the second one gets "-1" appended. The
  // folder is only named here; CopyFileOver creates it with the first file kept.
  for (int n = 1; fs::exists(b, ec); ++n) b = base + "-" + std::to_string(n) + "/";
  return b;
}

// The installed release's files and folders that lie inside the package folder R, made
// relative to it. Entries that would leave R are dropped (and never touched).
std::vector<std::string> InstalledBelow(const std::vector<std::string>& files,
                                        const std::string& R) {
  std::vector<std::string> rel;
  for (const std::string& f : files) {
    if (f.empty()) continue;
    // Undoes the R + name form in which the install step records files, so the rest of the code
    // can join the same name to R, B or the stage.
    const std::string r = RelativeBelow(R, f);
    if (!r.empty() && plat::IsInsideFolder(R, R + r)) rel.push_back(r);
  }
  return rel;
}

// Keeps a copy in B of every file of rel that exists in R. False when one cannot be kept.
bool BackUp(const std::vector<std::string>& rel, const std::string& R, const std::string& B,
            std::vector<std::string>& kept) {
  for (const std::string& r : rel) {
    if (IsFolderName(r)) continue;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(R + r, ec);
    // Files already missing, and links, are skipped without an error. kept lists exactly what was
    // copied, which is what a rollback can restore.
    if (!fs::is_regular_file(st)) continue;
    if (!CopyFileOver(R + r, B + r)) return false;
    kept.push_back(r);
  }
  return true;
}

// Cancelling is held apart from failing, so callers can stay silent when the user stopped the
// download.
struct Download {
  bool ok = false;
  bool cancelled = false;
};

Download Fetch(const std::string& url, const std::string& target, std::uint64_t maxBytes,
               const std::string& what) {
  DownloadOptions options = DownloadOptions::FromSettings();
  options.connectTimeoutMs = options.readTimeoutMs = CQcStoreSite::TimeoutSeconds() * 1000;
  options.maxFileBytes = static_cast<std::int64_t>(maxBytes);
  CHttpFetch fetch(options);
  Download d;
  plat::Ui().ProgressBegin("下载 " + what, plat::kProgressHint, 100);
  fetch.m_fnProgress = [&](std::int64_t done, std::int64_t total) {
    // An unknown total shows as 0 percent instead of dividing by zero; 50 of 200 bytes gives 25.
    const int64_t pct = total > 0 ? done * 100 / total : 0;
    // Once set, the flag is never cleared, so each later call also returns false.
    if (!plat::Ui().ProgressStep(pct, std::string())) d.cancelled = true;
    return !d.cancelled;
  };
  d.ok = fetch.ToFile(url, target).ok;
  plat::Ui().ProgressEnd();
  return d;
}

void OpenInstalled(const QcsItem& inst) {
  auto first = [&](const char* ext) -> std::string {
    for (const std::string& f : inst.m_aFile)
      if (!IsFolderName(f) && EndsWithNoCase(f, ext)) return f;
    return std::string();
  };
  // A menu file is preferred to a script; the first match in list order is taken. The script is
  // tried when no menu is listed or the listed one is not on disk.
  std::string file = first(".mni");
  const char* function = "QC_OpenMniMenu";
  if (file.empty() || !CStringOpr::FindFile(file)) {
    file = first(".qcf");
    function = "QC_OpenRunScript";
  }
  if (file.empty() || !CStringOpr::FindFile(file)) return;
  // Nothing is run until the user agrees to this very file.
  if (!CQcStoreSite::ConfirmRun(inst, file)) return;
  CJButtonParam button;
  button.m_sName = file;
  STDGlobeInfo()->RunFunction(function, button.GetString("|"), "", "", "", "", "");
}

bool SaveCopy(const std::string& key, const std::string& zipName) {
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "zip";
  req.initialPath = zipName;
  req.filter = "ZIP 文件(*.zip)|*.zip||";
  std::vector<std::string> chosen;
  // Closing the dialog without a choice counts as success, since nothing was attempted.
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return true;
  std::string path = chosen[0];
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string problem = CQcStoreSite::ServerProblem(CQcStoreSite::Server());
  if (!problem.empty()) {
    Tell(problem);
    return false;
  }
  const Download d =
      Fetch(CQcStoreSite::PackageUrl(key), path, CQcStoreSite::MaxPackageBytes(), zipName);
  if (!d.ok) {
    if (!d.cancelled) Tell("下载失败：" + CQcStoreSite::PackageUrl(key));
    return false;
  }
  CStringOpr::OpenDirSelectFile(path, 1);
  return true;
}

}  // namespace

// Runs one store action on the package with this key. An empty mode means "open", and a mode
// outside the four known ones only saves a copy of the zip. nextUrl is filled after a finished
// "uninstall" or "update" and is empty otherwise. False means that the action was refused,
// cancelled or failed.
bool QcsArray::DownQcStore(const std::string& key, const std::string& zipNameIn,
                           std::string& nextUrl, const std::string& modeIn) {
  nextUrl.clear();
  if (key.empty()) return false;
  // Key and zip name become part of a URL and of file paths further down, so both are checked
  // before any use.
  if (!CQcStoreSite::IsValidKey(key)) {
    Tell("商店包标识无效：" + key);
    return false;
  }
  std::string zipName = zipNameIn;
  if (!zipName.empty() && !CQcStoreSite::IsValidZipName(zipName)) {
    Tell("商店包文件名无效：" + zipName);
    return false;
  }
  const std::string mode = modeIn.empty() ? "open" : modeIn;
  if (mode != "open" && mode != "down" && mode != "update" && mode != "uninstall")
    return SaveCopy(key, zipName);

  QcsArray W, L;
  if (!GetWebQcsList(W)) return false;
  GetLocalQcsList(L);
  const int w = W.Find(key);
  if (w < 0) {
    Tell("商店目录中没有这个包：" + key);
    return false;
  }
  QcsItem web = W[w];
  const int j = L.Find(key);
  // Without a local record this is a default item, and j stays -1 as the sign that a new record
  // must be added later.
  QcsItem inst = j >= 0 ? L[j] : QcsItem();
  // A name that is no safe file name falls back to the key, which always is.
  if (zipName.empty())
    zipName =
        CQcStoreSite::IsValidZipName(web.m_sName + ".zip") ? web.m_sName + ".zip" : key + ".zip";
  const int k = W.NeedUpdateByID(key, inst.m_sVer);
  std::string packageKey = key;
  // An update may come from a catalogue item with another key. packageKey follows that item for
  // the download, while j still points to the old local record, which is then replaced.
  if (mode == "update" && k != -1) {
    web = W[k];
    packageKey = web.m_sID;
  }
  const std::string R = STDGlobeInfo()->GetDownload();
  const std::string title = TitleOf(zipName);
  const std::string Z = GetQcsDownLoad() + zipName;
  const std::vector<std::string> oldRel = InstalledBelow(inst.m_aFile, R);
  std::error_code ec;

  if (mode == "uninstall") {
    const std::string B = BackupFolder(title, inst.GetValidPathVer());
    std::vector<std::string> kept;
    // The backup is complete before the first file is removed, so a failure here leaves the
    // installed release as it was.
    if (!BackUp(oldRel, R, B, kept)) {
      Tell("无法备份 “" + inst.m_sName + "” 的文件，未卸载。");
      return false;
    }
    if (fs::exists(fs::symlink_status(Z, ec)))
      fs::rename(Z, GetQcsHistorySetup() + title + inst.GetValidPathVer() + ".zip", ec);
    // Files go before folders, because RemoveEmptyTree deletes only what is already empty. A
    // recorded file name that is now a folder is left in place.
    for (const std::string& r : oldRel)
      if (!IsFolderName(r) && !fs::is_directory(fs::symlink_status(R + r, ec)))
        fs::remove(R + r, ec);
    std::vector<std::string> dirs;
    for (const std::string& r : oldRel)
      if (IsFolderName(r)) dirs.push_back(r);
    // Sorting through reverse iterators gives descending order, so "a/b/" is handled before "a/".
    std::sort(dirs.rbegin(), dirs.rend());
    for (const std::string& d : dirs) RemoveEmptyTree(R + d);
    if (j >= 0) L.erase(L.begin() + j);
    if (!SetLocalQcsList(L)) {
      Tell("无法写入商店包列表：" + GetQcsListFile());
      return false;
    }
    nextUrl = CQcStoreSite::StorePage();
    return true;
  }

  // Only "open" with no update found skips the installation; "down" and "update" always download
  // and swap.
  if (!(k == -1 && mode == "open")) {
    // ---- download and check, before anything installed is touched ----
    const std::string problem = CQcStoreSite::ServerProblem(CQcStoreSite::Server());
    if (!problem.empty()) {
      Tell(problem);
      return false;
    }
    // A published size of 1000 lowers the limit to 1001 bytes, so a far larger reply is not stored
    // in full. A negative size means none was published, and the general limit stays.
    std::uint64_t bound = CQcStoreSite::MaxPackageBytes();
    if (web.m_nSize >= 0)
      bound = std::min<std::uint64_t>(bound, static_cast<std::uint64_t>(web.m_nSize) + 1);
    // The download gets a name of its own, so the zip kept from the last installation stays
    // untouched until the new one has passed its check.
    const std::string fresh = GetQcsDownLoad() + "." + zipName + ".new";
    fs::remove(fresh, ec);
    const std::string url = CQcStoreSite::PackageUrl(packageKey);
    const Download d = Fetch(url, fresh, bound, web.m_sName);
    if (!d.ok) {
      fs::remove(fresh, ec);
      if (!d.cancelled) Tell("下载 “" + web.m_sName + "” 失败，已安装的版本保持不变。\n" + url);
      return false;
    }
    if (!CAutoUpdater::VerifyFile(fresh, web.m_nSize, web.m_sSha256)) {
      fs::remove(fresh, ec);
      Tell("下载的 “" + web.m_sName + "” 与商店目录公布的大小或 SHA-256 不符，未安装。");
      return false;
    }
    // The earlier zip is filed in the history under the installed version, which frees the name
    // for the rename below.
    if (fs::exists(fs::symlink_status(Z, ec)))
      fs::rename(Z, GetQcsHistorySetup() + title + inst.GetValidPathVer() + ".zip", ec);
    fs::rename(fresh, Z, ec);
    if (ec) {
      fs::remove(fresh, ec);
      Tell("无法保存下载的文件：" + Z);
      return false;
    }

    // ---- unpack into a private folder inside the store ----
    const std::string stage = GetQcsCache() + "stage-" + CStringOpr::GetGUID() + "/";
    fs::create_directories(stage, ec);
    std::vector<std::string> names;
    std::string why;
    if (!Unpack(Z, stage, names, why)) {
      fs::remove_all(stage, ec);
      Tell("无法安装 “" + web.m_sName + "”：" + why + "。已安装的版本保持不变。");
      return false;
    }

    // ---- swap: keep what is replaced, move the new release in, undo on failure ----
    const std::string B = BackupFolder(title, inst.GetValidPathVer());
    // Incoming names are included because a new file may replace one the old release never owned.
    // With old a, b and new b, c the list is a, b, b, c; the second copy of b is harmless, and c
    // is kept only if it already exists.
    std::vector<std::string> affected = oldRel;
    for (const std::string& n : names)
      if (!IsFolderName(n)) affected.push_back(n);
    std::vector<std::string> kept;
    bool ok = BackUp(affected, R, B, kept);
    std::vector<std::string> moved;
    std::string failedName;
    if (ok) {
      const std::set<std::string> incoming(names.begin(), names.end());
      // Only files the new release no longer has are deleted here. In the example a goes, while b
      // is replaced by the move.
      for (const std::string& r : oldRel)
        if (!IsFolderName(r) && !incoming.count(r) &&
            !fs::is_directory(fs::symlink_status(R + r, ec)))
          fs::remove(R + r, ec);
      for (const std::string& n : names) {
        if (IsFolderName(n)) {
          if (plat::IsInsideFolder(R, R + n)) fs::create_directories(R + n, ec);
          continue;
        }
        if (!plat::IsInsideFolder(R, R + n) || !MoveFile(stage + n, R + n)) {
          failedName = n;
          ok = false;
          break;
        }
        // Added only after the move succeeded, so the undo step deletes nothing but files that
        // were put there.
        moved.push_back(n);
      }
    }
    if (!ok) {
      // New files must go before the kept ones return. In reverse order, a file present in both
      // releases would be restored and then deleted.
      for (const std::string& n : moved) fs::remove(R + n, ec);
      for (const std::string& r : kept) CopyFileOver(B + r, R + r);
      fs::remove_all(stage, ec);
      Tell("无法安装 “" + web.m_sName + "”" +
           (failedName.empty() ? std::string() : "（" + failedName + "）") +
           "，已恢复原来的版本。");
      return false;
    }
    // Folders the new release no longer lists go only where they are empty, so files added by the
    // user keep theirs.
    for (const std::string& r : oldRel)
      if (IsFolderName(r) && !ContainsNoCase(names, r)) RemoveEmptyTree(R + r);
    fs::remove_all(stage, ec);

    web.m_aFile.clear();
    // Stored with R in front, the form InstalledBelow expects at the next update or removal.
    for (const std::string& n : names) web.m_aFile.push_back(R + n);
    // The local list holds no published size or hash: they describe the download.
    web.m_nSize = -1;
    web.m_sSha256.clear();
    if (j >= 0)
      L[j] = web;
    else
      L.push_back(web);
    // The new files are already in place, so a list that cannot be written is reported without
    // undoing the installation.
    if (!SetLocalQcsList(L)) Tell("无法写入商店包列表：" + GetQcsListFile());
    // OpenInstalled below must search the new release's files, not the replaced ones.
    inst = web;
  }

  if (mode == "update") {
    nextUrl = CQcStoreSite::StorePage();
    return true;
  }
  if (mode == "open") OpenInstalled(inst);
  return true;
}
