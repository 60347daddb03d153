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
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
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

// The helpers have a namespace of their own: in a unity batch, file-local names of the
// sources beside this one share the anonymous namespace.
namespace {
namespace storeinstall {

using qcstore::kCaption;
constexpr int kMaxEntries = 10000;

void Tell(const std::string& text) {
  plat::Ui().MessageBox(text, kCaption, plat::MB_OK | plat::MB_ICONERROR);
}

// Path of name relative to root ("/"-separated, folders ending in "/"), or empty when
// name is not below root.
std::string RelativeBelow(const std::string& root, const std::string& name) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.compare(0, root.size(), root) != 0 || n.size() == root.size()) return std::string();
  const std::string rel = n.substr(root.size());
  if (ZipEntryPathBelow(root, rel).empty()) return std::string();
  return rel;
}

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
    if ((fi.version >> 8) == 3 && (mode & 0170000) == 0120000) {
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
  GetZipItemW(h, -1, &info);
  const int count = info.index;
  const std::set<std::string> links = LinkEntries(zip);
  struct Item {
    int index;
    std::string name, path;
    bool folder;
  };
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
    if (plat::EqualsNoCase(e.name, "QuorSetup.exe") || links.count(e.name)) continue;
    const std::string path = ZipEntryPathBelow(stage, e.name);
    if (path.empty() || e.name.find(':') != std::string::npos) {
      why = "包中含有不安全的路径：" + e.name;
      ok = false;
      break;
    }
    if (!e.folder && e.uncSize > 0) stated += static_cast<std::uint64_t>(e.uncSize);
    items.push_back({i, e.name, path, e.folder});
  }
  if (ok && stated > UnzipBudget(stage)) {
    why = "包解压后过大（" + std::to_string(stated >> 20) +
          " MB），超过允许的大小（设置 UnzipLimitMB）或剩余磁盘空间";
    ok = false;
  }
  for (const Item& it : items) {
    if (!ok) break;
    std::error_code ec;
    const fs::path folder = it.folder ? fs::path(it.path) : fs::path(it.path).parent_path();
    fs::create_directories(folder, ec);
    if (ec || !plat::IsInsideFolder(stage, it.path) ||
        UnzipItem(h, it.index, it.path, 0, ZIP_FILENAME) != ZR_OK) {
      why = "无法解压 " + it.name;
      ok = false;
      break;
    }
    std::string name = it.name;
    if (it.folder && !IsFolderName(name)) name += '/';
    names.push_back(name);
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos && slash + 1 < name.size()) {
      const std::string first = name.substr(0, slash + 1);
      if (!ContainsNoCase(names, first)) names.push_back(first);
    }
    // Read-only items would stop the swap and a later update.
    struct stat st;
    if (!it.folder && ::lstat(it.path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR) &&
        ::chmod(it.path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) {
      why = "无法解压 " + it.name;
      ok = false;
      break;
    }
  }
  CloseZipU(h);
  return ok;
}

// ---- file operations; each says whether it did what it was asked ----

bool IsThere(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

// A file or a link: what a release's item or a kept copy can be.
bool IsFileOrLink(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  return fs::is_regular_file(st) || fs::is_symlink(st);
}

// Removes the file or link at p; true when nothing is there afterwards.
bool RemoveFile(const fs::path& p) {
  if (!IsThere(p)) return true;
  if (IsFolder(p)) return false;
  std::error_code ec;
  fs::remove(p, ec);
  return !ec;
}

// Makes folder and the parents it lacks, appending those it made to made, outermost first.
bool MakeFolders(fs::path folder, std::vector<fs::path>& made) {
  if (!folder.has_filename()) folder = folder.parent_path();  // the "/" at the end
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (folder.parent_path() == folder || !MakeFolders(folder.parent_path(), made)) return false;
  if (!fs::create_directory(folder, ec)) return !ec && fs::is_directory(folder, ec);
  made.push_back(folder);
  return true;
}

// Copies the file or link at from over what is at to (a file or link), making to's folder.
bool CopyItem(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (ec || IsFolder(to)) return false;
  if (fs::is_symlink(fs::symlink_status(from, ec))) {
    if (!RemoveFile(to)) return false;
    fs::copy_symlink(from, to, ec);
    return !ec;
  }
  // A link at to is replaced, never followed.
  if (fs::is_symlink(fs::symlink_status(to, ec)) && !RemoveFile(to)) return false;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

// Moves a file into a folder that exists, across file systems too. On failure to may be
// left in part.
bool MoveItem(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (IsFolder(to) || (fs::is_symlink(fs::symlink_status(to, ec)) && !RemoveFile(to)))
    return false;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  return CopyItem(from, to) && RemoveFile(from);
}

// Removes folder and the empty folders below it, deepest first, appending each removed
// one to removed. Folders that hold files stay: they are the user's.
void RemoveEmptyTree(const fs::path& folder, std::vector<fs::path>& removed) {
  std::error_code ec;
  if (!IsFolder(folder)) return;
  std::vector<fs::path> dirs{folder};
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (fs::is_directory(it->symlink_status(ec))) dirs.push_back(it->path());
  std::sort(dirs.begin(), dirs.end(),
            [](const fs::path& a, const fs::path& b) { return a.string() > b.string(); });
  for (const fs::path& d : dirs)
    if (fs::remove(d, ec)) removed.push_back(d);
}

// Removes the store's own working files of an action; a note for the message about those
// that stay.
std::string Discard(const std::vector<std::string>& paths) {
  std::string note;
  for (const std::string& p : paths) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec || IsThere(p)) note += "\n未能删除临时文件：" + p;
  }
  return note;
}

std::string NowStamp() {
  return CStringOpr::FormatDateTime(plat::OleDateTime::GetCurrentTime(), "[%Y%m%d%H%M%S]");
}

std::string TitleOf(const std::string& zipName) {
  std::string t = zipName.substr(
      zipName.find_last_of('/') == std::string::npos ? 0 : zipName.find_last_of('/') + 1);
  const std::size_t dot = t.rfind('.');
  return dot == std::string::npos ? t : t.substr(0, dot);
}

// A fresh history folder for one action (ending in "/"), made here so that no other
// action takes it, in this second or from another process. Empty when none can be made.
std::string ClaimHistoryFolder(const std::string& title, const std::string& ver) {
  const std::string base = QcsArray::GetQcsHistory() + title + ver + NowStamp();
  for (int n = 0; n < 1000; ++n) {
    const std::string folder = n == 0 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::create_directory(folder, ec)) return folder + "/";
    if (!IsThere(folder)) return std::string();
  }
  return std::string();
}

// Where a replaced download is kept: a name no earlier one has.
std::string HistoryZipName(const std::string& title, const std::string& ver) {
  const std::string base = QcsArray::GetQcsHistorySetup() + title + ver;
  std::string name = base + ".zip";
  for (int n = 1; IsThere(name); ++n) name = base + "-" + std::to_string(n) + ".zip";
  return name;
}

// The installed release's files and folders that lie inside the package folder, made
// relative to it. Entries that would leave it are dropped (and never touched).
std::vector<std::string> InstalledBelow(const std::vector<std::string>& files,
                                        const std::string& packageFolder) {
  std::vector<std::string> rel;
  for (const std::string& f : files) {
    if (f.empty()) continue;
    const std::string r = RelativeBelow(packageFolder, f);
    if (!r.empty() && plat::IsInsideFolder(packageFolder, packageFolder + r)) rel.push_back(r);
  }
  return rel;
}

// Replaces the installed release's items in the package folder by a new release's,
// unpacked in stage (none for an uninstall). Every file it replaces or removes is first
// copied into the action's history folder, and Undo puts the package folder back as it
// was: the user's files are never lost to a failed action.
class ReleaseSwap {
 public:
  ReleaseSwap(std::string packageFolder, std::string stage, std::string history)
      : root_(std::move(packageFolder)), stage_(std::move(stage)), history_(std::move(history)) {}

  // False, naming the item that stopped it in failed, when the swap did not complete.
  bool Run(const std::vector<std::string>& oldItems, const std::vector<std::string>& newItems,
           std::string& failed) {
    std::vector<std::string> affected;
    for (const std::string& r : oldItems)
      if (!IsFolderName(r)) affected.push_back(r);
    for (const std::string& n : newItems)
      if (!IsFolderName(n)) affected.push_back(n);
    std::set<std::string> kept;
    for (const std::string& r : affected) {
      if (kept.count(r) || !IsFileOrLink(root_ + r)) continue;
      if (!CopyItem(root_ + r, history_ + r)) return failed = r, false;
      kept_.push_back(r);
      kept.insert(r);
    }
    // Only what has a copy is ever removed.
    const std::set<std::string> incoming(newItems.begin(), newItems.end());
    for (const std::string& r : oldItems) {
      if (IsFolderName(r) || incoming.count(r) || !kept.count(r)) continue;
      if (!RemoveFile(root_ + r)) return failed = r, false;
    }
    for (const std::string& n : newItems) {
      const std::string to = root_ + n;
      if (!plat::IsInsideFolder(root_, to)) return failed = n, false;
      if (IsFolderName(n)) {
        if (!MakeFolders(to, made_)) return failed = n, false;
        continue;
      }
      if (!MakeFolders(fs::path(to).parent_path(), made_)) return failed = n, false;
      placed_.push_back(n);
      if (!MoveItem(stage_ + n, to)) return failed = n, false;
    }
    return true;
  }

  // Removes the folders of the old release that the new one has not, when empty.
  void DropFolders(const std::vector<std::string>& oldItems,
                   const std::vector<std::string>& newItems) {
    std::vector<std::string> folders;
    for (const std::string& r : oldItems)
      if (IsFolderName(r) && !ContainsNoCase(newItems, r)) folders.push_back(r);
    std::sort(folders.rbegin(), folders.rend());
    for (const std::string& f : folders) RemoveEmptyTree(root_ + f, dropped_);
  }

  // Puts back what Run and DropFolders changed; false when something could not be.
  bool Undo() {
    bool ok = true;
    // A folder where a new file was to go is the user's: the move never replaced it.
    for (auto n = placed_.rbegin(); n != placed_.rend(); ++n)
      if (!IsFolder(root_ + *n)) ok = RemoveFile(root_ + *n) && ok;
    for (auto f = made_.rbegin(); f != made_.rend(); ++f) {
      std::error_code ec;
      fs::remove(*f, ec);
      ok = ok && !ec;
    }
    for (const std::string& r : kept_) ok = CopyItem(history_ + r, root_ + r) && ok;
    for (auto f = dropped_.rbegin(); f != dropped_.rend(); ++f) {
      std::error_code ec;
      fs::create_directory(*f, ec);
      ok = ok && IsFolder(*f);
    }
    placed_.clear(), made_.clear(), dropped_.clear();
    return ok;
  }

 private:
  std::string root_, stage_, history_;
  std::vector<std::string> kept_;  // copied into the history before anything changed
  std::vector<std::string> placed_;  // new files moved in, the last perhaps in part
  std::vector<fs::path> made_;     // folders made for new items, outermost first
  std::vector<fs::path> dropped_;  // empty folders removed, deepest first
};

struct Download {
  bool ok = false;
  bool cancelled = false;
  std::string error;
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
    const int64_t pct = total > 0 ? done * 100 / total : 0;
    if (!plat::Ui().ProgressStep(pct, std::string())) d.cancelled = true;
    return !d.cancelled;
  };
  const CHttpFetch::Result r = fetch.ToFile(url, target);
  d.ok = r.ok;
  d.error = r.error;
  plat::Ui().ProgressEnd();
  return d;
}

void OpenInstalled(const QcsItem& inst) {
  auto first = [&](const char* ext) -> std::string {
    for (const std::string& f : inst.m_aFile)
      if (!IsFolderName(f) && EndsWithNoCase(f, ext)) return f;
    return std::string();
  };
  std::string file = first(".mni");
  const char* function = "QC_OpenMniMenu";
  if (file.empty() || !CStringOpr::FindFile(file)) {
    file = first(".qcf");
    function = "QC_OpenRunScript";
  }
  if (file.empty() || !CStringOpr::FindFile(file)) return;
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

// What one action on a package works with.
struct StoreAction {
  std::string key;
  std::string zipName;        // the package's download, as the store keeps it
  std::string title;          // zipName without its extension: names the history entries
  QcsArray catalogue;         // the online catalogue
  QcsArray local;             // the installed packages
  int localIndex = -1;        // the package's entry in local, or -1
  QcsItem listed;             // the package's catalogue entry
  QcsItem installed;          // what is installed of it (empty when nothing)
  std::string packageFolder;  // where packages are unpacked
  std::string keptZip;        // the installed release's download
  std::vector<std::string> installedItems;  // its items, relative to packageFolder

  // The newest release of the package's group later than the installed one, or -1.
  int NewerRelease() const { return catalogue.NeedUpdateByID(key, installed.m_sVer); }
};

bool LoadAction(const std::string& key, const std::string& zipName, StoreAction& act) {
  act.key = key;
  if (!QcsArray::GetWebQcsList(act.catalogue)) return false;
  QcsArray::GetLocalQcsList(act.local);
  const int listed = act.catalogue.Find(key);
  if (listed < 0) {
    Tell("商店目录中没有这个包：" + key);
    return false;
  }
  act.listed = act.catalogue[listed];
  act.localIndex = act.local.Find(key);
  if (act.localIndex >= 0) act.installed = act.local[act.localIndex];
  // A name that is no safe file name falls back to the key, which always is.
  act.zipName = zipName;
  if (act.zipName.empty())
    act.zipName = CQcStoreSite::IsValidZipName(act.listed.m_sName + ".zip")
                      ? act.listed.m_sName + ".zip"
                      : key + ".zip";
  act.title = TitleOf(act.zipName);
  act.packageFolder = STDGlobeInfo()->GetDownload();
  act.keptZip = QcsArray::GetQcsDownLoad() + act.zipName;
  act.installedItems = InstalledBelow(act.installed.m_aFile, act.packageFolder);
  return true;
}

// Moves the installed release's download into the history; retired receives where it
// went (empty when there was none).
bool RetireKeptZip(const StoreAction& act, std::string& retired) {
  retired.clear();
  if (!IsThere(act.keptZip)) return true;
  const std::string to = HistoryZipName(act.title, act.installed.GetValidPathVer());
  if (!IsFolder(fs::path(to).parent_path()) || !MoveItem(act.keptZip, to)) return false;
  retired = to;
  return true;
}

bool PutBackKeptZip(const StoreAction& act, const std::string& retired) {
  return retired.empty() || MoveItem(retired, act.keptZip);
}

// The history folder of an action that kept nothing is dropped.
void DropIfEmpty(const std::string& history) {
  std::error_code ec;
  if (fs::is_empty(history, ec)) fs::remove(history, ec);
}

// Downloads release, checks it, unpacks it and puts it in the installed release's place,
// recording it in the local list. On any failure nothing installed is changed.
bool InstallRelease(StoreAction& act, QcsItem release) {
  const std::string problem = CQcStoreSite::ServerProblem(CQcStoreSite::Server());
  if (!problem.empty()) {
    Tell(problem);
    return false;
  }
  const std::string& name = release.m_sName;
  // Without a published size and hash nothing tells a damaged or swapped package apart.
  if ((release.m_nSize < 0 || release.m_sSha256.empty()) &&
      !CQcStoreSite::AllowUncheckedPackages()) {
    Tell("商店目录没有公布 “" + name + "” 的大小和 SHA-256，无法校验，未安装。\n要安装未经校验的包，请在 " +
         FrameGlobeInfo()->GetSettFile() + " 的 [" + CQcStoreSite::kSection + "] 中设置 " +
         CQcStoreSite::kUncheckedKey + "=1。");
    return false;
  }

  // ---- download and check, before anything installed is touched ----
  std::uint64_t bound = CQcStoreSite::MaxPackageBytes();
  if (release.m_nSize >= 0)
    bound = std::min<std::uint64_t>(bound, static_cast<std::uint64_t>(release.m_nSize) + 1);
  const std::string download = QcsArray::GetQcsDownLoad() + "." + act.zipName + ".new";
  if (!RemoveFile(download)) {
    Tell("无法删除上次未完成的下载：" + download);
    return false;
  }
  const std::string url = CQcStoreSite::PackageUrl(release.m_sID);
  const Download d = Fetch(url, download, bound, name);
  if (!d.ok) {
    const std::string note = Discard({download});
    if (!d.cancelled || !note.empty())
      Tell("下载 “" + name + "” 失败，已安装的版本保持不变。\n" + url +
           (d.error.empty() ? std::string() : "\n" + d.error) + note);
    return false;
  }
  if (!CAutoUpdater::VerifyFile(download, release.m_nSize, release.m_sSha256)) {
    Tell("下载的 “" + name + "” 与商店目录公布的大小或 SHA-256 不符，未安装。" +
         Discard({download}));
    return false;
  }

  // ---- unpack into a private folder inside the store ----
  const std::string stage = QcsArray::GetQcsCache() + "stage-" + CStringOpr::GetGUID() + "/";
  std::vector<std::string> names;
  std::vector<fs::path> stageFolders;
  std::string why = "无法创建文件夹 " + stage;
  if (!MakeFolders(stage, stageFolders) || !Unpack(download, stage, names, why)) {
    Tell("无法安装 “" + name + "”：" + why + "。已安装的版本保持不变。" +
         Discard({stage, download}));
    return false;
  }

  // ---- swap, keeping what is replaced; then the download and the list ----
  const std::string history = ClaimHistoryFolder(act.title, act.installed.GetValidPathVer());
  if (history.empty()) {
    Tell("无法安装 “" + name + "”：无法在商店的历史文件夹中建立备份：" +
         QcsArray::GetQcsHistory() + "\n已安装的版本保持不变。" + Discard({stage, download}));
    return false;
  }
  ReleaseSwap swap(act.packageFolder, stage, history);
  std::string failed, retired;
  std::string trouble;  // what went wrong after the swap
  bool ok = swap.Run(act.installedItems, names, failed);
  if (ok) swap.DropFolders(act.installedItems, names);
  if (ok && !RetireKeptZip(act, retired)) {
    ok = false;
    trouble = "无法把原来的安装包移入历史文件夹：" + act.keptZip;
  }
  if (ok && !MoveItem(download, act.keptZip)) {
    ok = false;
    trouble = "无法保存下载的文件：" + act.keptZip;
    if (!PutBackKeptZip(act, retired)) trouble += "\n原来的安装包在 " + retired;
  }
  QcsItem record = release;
  if (ok) {
    record.m_aFile.clear();
    for (const std::string& n : names) record.m_aFile.push_back(act.packageFolder + n);
    // The local list holds no published size or hash: they describe the download.
    record.m_nSize = -1;
    record.m_sSha256.clear();
    QcsArray local = act.local;
    if (act.localIndex >= 0)
      local[act.localIndex] = record;
    else
      local.push_back(record);
    if (!QcsArray::SetLocalQcsList(local)) {
      ok = false;
      trouble = "无法写入商店包列表：" + QcsArray::GetQcsListFile();
      if (!RemoveFile(act.keptZip) || !PutBackKeptZip(act, retired))
        trouble += "\n原来的安装包未能放回：" + act.keptZip;
    } else {
      act.local = local;
      if (act.localIndex < 0) act.localIndex = local.GetSize() - 1;
    }
  }
  if (!ok) {
    const bool back = swap.Undo();
    std::string text = "无法安装 “" + name + "”" +
                       (failed.empty() ? std::string() : "（" + failed + "）") +
                       (trouble.empty() ? std::string() : "：" + trouble);
    if (back) {
      text += "\n已恢复原来的版本。";
      text += Discard({history});
    } else {
      text += "\n未能完全恢复原来的版本；被替换的文件保存在 " + history;
    }
    Tell(text + Discard({stage, download}));
    return false;
  }
  DropIfEmpty(history);
  const std::string note = Discard({stage});
  if (!note.empty()) Tell("“" + name + "” 已安装。" + note);
  act.installed = record;
  act.installedItems = InstalledBelow(record.m_aFile, act.packageFolder);
  return true;
}

// "down": installs the listed release, again when it is installed.
bool DownPackage(StoreAction& act, std::string&) { return InstallRelease(act, act.listed); }

// "update": installs the newest release of the package's group; with none newer, the
// installed one again.
bool UpdatePackage(StoreAction& act, std::string& nextUrl) {
  const int newer = act.NewerRelease();
  if (!InstallRelease(act, newer >= 0 ? act.catalogue[newer] : act.listed)) return false;
  nextUrl = CQcStoreSite::StorePage();
  return true;
}

// "open": installs the listed release unless it is installed and nothing newer is out,
// then opens it.
bool OpenPackage(StoreAction& act, std::string&) {
  if ((act.localIndex < 0 || act.NewerRelease() >= 0) && !InstallRelease(act, act.listed))
    return false;
  OpenInstalled(act.installed);
  return true;
}

// "uninstall": removes the installed release's items, keeping them in the history, and
// its entry in the local list. On any failure every removed file is put back.
bool UninstallPackage(StoreAction& act, std::string& nextUrl) {
  const std::string& name = act.installed.m_sName.empty() ? act.listed.m_sName
                                                          : act.installed.m_sName;
  const std::string history = ClaimHistoryFolder(act.title, act.installed.GetValidPathVer());
  if (history.empty()) {
    Tell("无法卸载 “" + name + "”：无法在商店的历史文件夹中建立备份：" +
         QcsArray::GetQcsHistory());
    return false;
  }
  ReleaseSwap swap(act.packageFolder, std::string(), history);
  std::string failed, retired, trouble;
  bool ok = swap.Run(act.installedItems, {}, failed);
  if (ok) swap.DropFolders(act.installedItems, {});
  if (ok && !RetireKeptZip(act, retired)) {
    ok = false;
    trouble = "无法把安装包移入历史文件夹：" + act.keptZip;
  }
  if (ok) {
    QcsArray local = act.local;
    if (act.localIndex >= 0) local.erase(local.begin() + act.localIndex);
    if (!QcsArray::SetLocalQcsList(local)) {
      ok = false;
      trouble = "无法写入商店包列表：" + QcsArray::GetQcsListFile();
      if (!PutBackKeptZip(act, retired)) trouble += "\n安装包在 " + retired;
    }
  }
  if (!ok) {
    const bool back = swap.Undo();
    std::string text = "无法卸载 “" + name + "”" +
                       (failed.empty() ? std::string() : "（" + failed + "）") +
                       (trouble.empty() ? std::string() : "：" + trouble);
    if (back)
      text += "\n已恢复它的文件。" + Discard({history});
    else
      text += "\n未能恢复它的全部文件；它们保存在 " + history;
    Tell(text);
    return false;
  }
  DropIfEmpty(history);
  nextUrl = CQcStoreSite::StorePage();
  return true;
}

}  // namespace storeinstall
}  // namespace

bool QcsArray::DownQcStore(const std::string& key, const std::string& zipNameIn,
                           std::string& nextUrl, const std::string& modeIn) {
  nextUrl.clear();
  if (key.empty()) return false;
  if (!CQcStoreSite::IsValidKey(key)) {
    storeinstall::Tell("商店包标识无效：" + key);
    return false;
  }
  if (!zipNameIn.empty() && !CQcStoreSite::IsValidZipName(zipNameIn)) {
    storeinstall::Tell("商店包文件名无效：" + zipNameIn);
    return false;
  }
  const std::string mode = modeIn.empty() ? "open" : modeIn;
  if (mode == "save") return storeinstall::SaveCopy(key, zipNameIn);
  using Run = bool (*)(storeinstall::StoreAction&, std::string&);
  static const struct {
    const char* mode;
    Run run;
  } kActions[] = {{"open", &storeinstall::OpenPackage},
                  {"down", &storeinstall::DownPackage},
                  {"update", &storeinstall::UpdatePackage},
                  {"uninstall", &storeinstall::UninstallPackage}};
  Run run = nullptr;
  for (const auto& a : kActions)
    if (mode == a.mode) run = a.run;
  if (!run) {
    storeinstall::Tell("未知的商店操作 “" + mode + "”，什么也没有做。");
    return false;
  }
  storeinstall::StoreAction act;
  return storeinstall::LoadAction(key, zipNameIn, act) && run(act, nextUrl);
}
