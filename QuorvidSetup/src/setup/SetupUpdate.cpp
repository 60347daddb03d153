/*
 * Checks a server for a package, downloads and verifies it, and swaps it in for the install
 * folder. CheckAndUpdate and InstallFresh read the version file first and then run
 * FetchAndInstall, either directly or through the caller's download runner. FetchAndInstall
 * verifies the temporary download before it unpacks into a staging copy, so the installed files
 * stay in place until the final renames. The version file and the package are fetched with the
 * same in-memory session login. The text helpers turn byte counts and times into what a progress
 * display shows.
 */
#include "QuorvidSetup/SetupUpdate.h"

#include <sodium.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QuorFrame/CHttpFetch.h"
#include "QuorvidSetup/SetupAddins.h"
#include "platform/UiHooks.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

const char kReleaseVersion[] = "5.5.50526";

std::string Ini(const char* key, const std::string& file) {
  char buf[4096] = {0};
  plat::GetPrivateProfileString("Update", key, "", buf, sizeof buf, file.c_str());
  return buf;
}

// Splits a dotted version into numbers: "5.5.50526" gives 5, 5 and 50526. Trailing spaces and line
// ends are ignored, but an empty part as in "5..1" or "5." makes the whole text unreadable.
bool ParseParts(const std::string& v, std::vector<unsigned long long>& parts) {
  parts.clear();
  std::string t = v;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  if (t.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = t.find('.', start);
    const std::string p = t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Eighteen digits fit in an unsigned long long, so stoull below cannot throw.
    if (p.empty() || p.size() > 18 || p.find_first_not_of("0123456789") != std::string::npos) return false;
    parts.push_back(std::stoull(p));
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

bool IsHex(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos; }

}  // namespace

std::string SetupUpdateSettings::SettingsFile() { return plat::ConfigDir() + "/QuorvidSetup.ini"; }

SetupUpdateSettings SetupUpdateSettings::FromSettings() {
  SetupUpdateSettings s;
  const std::string f = SettingsFile();
  s.server = Ini("Server", f);
  if (s.server.empty()) s.server = "https://www.quorvid.com";
  while (!s.server.empty() && s.server.back() == '/') s.server.pop_back();
  s.caFile = Ini("CAFile", f);
  s.publicKey = Ini("PublicKey", f);
  s.userName = Ini("UserName", f);
  const std::string c = Ini("ConnectTimeoutMs", f), r = Ini("ReadTimeoutMs", f);
  // A missing, zero, negative or non-numeric timeout leaves the value the settings object started
  // with.
  if (!c.empty() && std::atol(c.c_str()) > 0) s.connectTimeoutMs = std::atol(c.c_str());
  if (!r.empty() && std::atol(r.c_str()) > 0) s.readTimeoutMs = std::atol(r.c_str());
  return s;
}

// Returns 1, 0 or -1 for a above, equal to or below b, and -2 when either cannot be parsed. Parts
// are compared as numbers, so 5.10 is above 5.9, and missing parts count as 0, so 5.5 equals
// 5.5.0.
int CompareSetupVersions(const std::string& a, const std::string& b) {
  std::vector<unsigned long long> pa, pb;
  if (!ParseParts(a, pa) || !ParseParts(b, pb)) return -2;
  const std::size_t n = std::max(pa.size(), pb.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

SetupOffer CompareOffer(const std::string& installed, const std::string& server) {
  // The server version goes in first, so 1 means the server has the newer one.
  switch (CompareSetupVersions(server, installed)) {
    case 1: return SetupOffer::Newer;
    case 0: return SetupOffer::Same;
    case -1: return SetupOffer::Older;
    default: return SetupOffer::Unreadable;
  }
}

// The first line is the version; each later line holds kind, size, SHA-256 and an optional
// signature, separated by white space. A repeated kind replaces the earlier one. Fields read
// before a bad line stay filled, so the object is meant for use only after true.
bool SetupVersionFile::Parse(const std::string& text, std::string& why) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) {
    why = "版本文件是空的。";
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<unsigned long long> parts;
  if (!ParseParts(line, parts)) {
    why = "版本文件的第一行不是版本号。";
    return false;
  }
  version = line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind, size, sha, sig;
    l >> kind >> size >> sha >> sig;
    if (kind.empty()) continue;
    SetupPackageInfo* p = kind == "x64" ? &x64 : kind == "x86" ? &x86 : nullptr;
    // Fifteen digits keep stoll within range. A SHA-256 is 32 bytes, hence 64 hex digits, and a
    // signature is 64 bytes, hence 128.
    if (!p || size.empty() || size.find_first_not_of("0123456789") != std::string::npos || size.size() > 15 ||
        sha.size() != 64 || !IsHex(sha) || (!sig.empty() && (sig.size() != 128 || !IsHex(sig)))) {
      why = "版本文件中的软件包行无法读取：" + line;
      return false;
    }
    p->size = std::stoll(size);
    p->sha256 = sha;
    p->signature = sig;
  }
  return true;
}

std::string InstalledSetupVersion(const std::string& installFolder) {
  std::string v;
  if (plat::ReadWholeFile(installFolder + "/QuorModel.ver", v)) {
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    std::vector<unsigned long long> parts;
    if (ParseParts(v, parts)) return v;
  }
  // A missing or unparsable version file falls back to the built-in release version, so a
  // comparison always has a readable installed side.
  return kReleaseVersion;
}

// The tests run from cheap to costly: size, then hash, then signature. The first one that fails
// sets why and ends the check.
bool VerifySetupPackage(const std::string& file, const SetupPackageInfo& info, const std::string& publicKeyHex,
                        std::string& why) {
  if (info.size < 0 || info.sha256.empty()) {
    why = "服务器没有给出该软件包的大小和校验值，更新未安装。";
    return false;
  }
  struct stat st;
  if (::stat(file.c_str(), &st) != 0 || st.st_size != info.size) {
    why = "下载的软件包大小不符（应为 " + std::to_string(info.size) + " 字节），更新未安装。";
    return false;
  }
  if (!CAutoUpdater::VerifyFile(file, info.size, info.sha256)) {
    why = "下载的软件包 SHA-256 校验失败，更新未安装。";
    return false;
  }
  // With no public key in the settings, size and hash decide alone.
  if (publicKeyHex.empty()) return true;
  unsigned char key[crypto_sign_PUBLICKEYBYTES], sig[crypto_sign_BYTES];
  std::size_t klen = 0, slen = 0;
  // sodium_init returns 1 when it was already set up, so just a negative result is a failure. The
  // length test rejects a key that is valid hex but too short.
  if (sodium_init() < 0 ||
      sodium_hex2bin(key, sizeof key, publicKeyHex.c_str(), publicKeyHex.size(), nullptr, &klen, nullptr) != 0 ||
      klen != sizeof key) {
    why = "设置中的公钥无效，更新未安装。";
    return false;
  }
  if (info.signature.empty() ||
      sodium_hex2bin(sig, sizeof sig, info.signature.c_str(), info.signature.size(), nullptr, &slen, nullptr) != 0 ||
      slen != sizeof sig) {
    why = "软件包没有签名，更新未安装。";
    return false;
  }
  // The detached check takes the message as one block, so the whole package is read into memory.
  std::string data;
  if (!plat::ReadWholeFile(file, data) ||
      crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(data.data()), data.size(), key) != 0) {
    why = "软件包的签名验证失败，更新未安装。";
    return false;
  }
  return true;
}

namespace {

bool CopyTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // Links are copied as links, not as the files they point to.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  return !ec;
}

// Deletes the staging folder on every early return; an empty path turns that off.
struct Staging {
  fs::path path;
  ~Staging() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

bool InstallSetupPackage(const std::string& zip, const std::string& installFolder, const std::string& version,
                         std::string& why) {
  fs::path install = fs::path(installFolder);
  // A trailing slash leaves an empty file name. Without this step "/opt/Q/" plus ".staging-7"
  // would put the staging folder inside the install instead of beside it.
  if (install.filename().empty()) install = install.parent_path();
  std::error_code ec;
  if (!fs::is_directory(install, ec)) {
    why = "安装文件夹不存在：" + install.string();
    return false;
  }
  HZIP h = OpenZipU(zip, 0, ZIP_FILENAME);
  if (!h) {
    why = "下载的软件包不是可读的 ZIP 文件，更新未安装。";
    return false;
  }
  struct Close {
    HZIP h;
    ~Close() { CloseZipU(h); }
  } close{h};
  ZIPENTRY all;
  // Index -1 asks about the archive as a whole, and the index field then carries the number of
  // entries.
  GetZipItemW(h, -1, &all);
  const int count = all.index;
  Staging stage;
  // Staging sits beside the install folder so that the swap can be done by renaming. The process
  // id keeps two running setups apart.
  stage.path = install.string() + ".staging-" + std::to_string(::getpid());
  fs::remove_all(stage.path, ec);
  // Every name is checked before anything is written, so a bad entry stops the whole
  // package rather than half of it.
  std::vector<ZIPENTRY> entries;
  for (int i = 0; i < count; ++i) {
    ZIPENTRY e;
    if (GetZipItemW(h, i, &e) != ZR_OK) {
      why = "软件包已损坏，更新未安装。";
      return false;
    }
    if (ZipEntryPathBelow(stage.path.string(), e.name).empty()) {
      why = "软件包中的条目 \"" + e.name + "\" 指向安装文件夹之外，更新未安装。";
      return false;
    }
    entries.push_back(e);
  }
  // The package is unpacked over a copy of the current install, so files it does not contain
  // survive the update.
  if (!CopyTree(install, stage.path)) {
    why = "无法准备临时安装文件夹 " + stage.path.string() + "，更新未安装。";
    return false;
  }
  const fs::path realStage = fs::canonical(stage.path, ec);
  for (int i = 0; i < count; ++i) {
    const ZIPENTRY& e = entries[static_cast<std::size_t>(i)];
    const std::string target = ZipEntryPathBelow(stage.path.string(), e.name);
    // A folder of the install that is a link would carry the entry elsewhere.
    const fs::path realParent = fs::weakly_canonical(fs::path(target).parent_path(), ec);
    // This runs for each entry just before it is unpacked, so folders created by earlier entries
    // are resolved too.
    if (ec || !plat::IsInsideFolder(realStage.string(), realParent.string())) {
      why = "软件包中的条目 \"" + e.name + "\" 指向安装文件夹之外，更新未安装。";
      return false;
    }
    if (e.folder) {
      fs::create_directories(target, ec);
      continue;
    }
    fs::create_directories(fs::path(target).parent_path(), ec);
    // A link left where a file goes would carry the write out of the folder.
    fs::remove(target, ec);
    const ZRESULT r = UnzipItem(h, i, target, 0, ZIP_FILENAME);
    if (r != ZR_OK) {
      why = r == ZR_UNSAFE ? "软件包中的条目 \"" + e.name + "\" 指向安装文件夹之外，更新未安装。"
                           : "软件包中的条目 \"" + e.name + "\" 无法解压，更新未安装。";
      return false;
    }
  }
  // Written after unpacking, so it replaces any file of that name from the package.
  // InstalledSetupVersion reads it at the next check.
  if (!plat::WriteFileAtomic((stage.path / "QuorModel.ver").string(), version + "\n")) {
    why = "无法写入临时安装文件夹，更新未安装。";
    return false;
  }
  // The swap: the old install moves aside, the complete new one takes its name, and the
  // old one goes only after that succeeded.
  const fs::path old = install.string() + ".old-" + std::to_string(::getpid());
  fs::remove_all(old, ec);
  fs::rename(install, old, ec);
  if (ec) {
    why = "无法替换安装文件夹（" + ec.message() + "），更新未安装。";
    return false;
  }
  fs::rename(stage.path, install, ec);
  if (ec) {
    // The undo has its own error code because ec still holds the reason for the message below.
    std::error_code back;
    fs::rename(old, install, back);
    why = "无法替换安装文件夹（" + ec.message() + "），更新未安装。";
    return false;
  }
  // The staging folder now carries the install's name, so its destructor has nothing left to
  // delete.
  stage.path.clear();
  // The new install is already in place, so a failure to delete the old one does not change the
  // result.
  fs::remove_all(old, ec);
  return true;
}

namespace {

// The login the person gave in this session; never written anywhere.
struct SessionLogin {
  std::string server, user, password;
};
SessionLogin& Session() {
  static SessionLogin login;
  return login;
}

// Runs a transfer, and again with a login while the server answers 401 and the person
// gives one (three tries). The login goes only to https servers (the transfer refuses
// it otherwise) and only into the request, never into a message.
CHttpFetch::Result WithLogin(const SetupUpdateSettings& s, DownloadOptions o,
                             const std::function<CHttpFetch::Result(const DownloadOptions&)>& run, std::string& why) {
  SessionLogin& session = Session();
  // The remembered login is reused just for the server it was given for.
  if (session.server == s.server && !session.user.empty()) {
    o.userName = session.user;
    o.password = session.password;
  }
  CHttpFetch::Result r = run(o);
  // With the first run above, this makes at most four requests.
  for (int tries = 0; r.status == 401 && tries < 3; ++tries) {
    std::string user = o.userName.empty() ? s.userName : o.userName, password;
    // An asker that was never set, a refused prompt and an empty user name all end the attempts.
    // The 401 result is returned with why filled in.
    if (!SetupAskLogin() || !SetupAskLogin()(s.server, user, password) || user.empty()) {
      why = "更新服务器要求登录（用户名和密码），没有登录就不能下载。";
      return r;
    }
    o.userName = user;
    o.password = password;
    r = run(o);
    // A login is remembered only after a transfer with it succeeded, so a mistyped one is not
    // offered again.
    if (r.ok) session = {s.server, user, password};
  }
  if (r.status == 401) why = "更新服务器不接受此用户名和密码。";
  std::fill(o.password.begin(), o.password.end(), '\0');
  return r;
}

}  // namespace

// Returns a reference to the one stored callback, so the user interface can assign its prompt here
// and WithLogin finds it.
SetupLoginAsker& SetupAskLogin() {
  static SetupLoginAsker asker;
  return asker;
}

void ForgetSetupLogin() {
  SessionLogin& s = Session();
  // The characters are overwritten first, as assigning a new object need not clear the old memory.
  std::fill(s.password.begin(), s.password.end(), '\0');
  s = SessionLogin();
}

bool FetchVersionFile(const SetupUpdateSettings& s, SetupVersionFile& v, std::string& why) {
  if (s.server.rfind("https://", 0) != 0) {
    why = "更新服务器必须使用 https 地址：" + s.server;
    return false;
  }
  DownloadOptions o;
  o.caFile = s.caFile;
  o.connectTimeoutMs = s.connectTimeoutMs;
  o.readTimeoutMs = s.readTimeoutMs;
  // A version file is short text, so the body is limited to 65536 bytes.
  o.maxTextBytes = 1 << 16;
  std::string body, login;
  const CHttpFetch::Result r = WithLogin(
      s, o,
      [&](const DownloadOptions& with) {
        CHttpFetch fetch(with);
        return fetch.ToText(s.VersionUrl(), body);
      },
      login);
  if (!r.ok) {
    // A login message says more than the plain transfer error, so it is shown when there is one.
    why = login.empty() ? "网络连接失败! " + r.error : login;
    return false;
  }
  return v.Parse(body, why);
}

namespace {

// Running model programs keep their old files open; the person decides whether they end.
void AskToEndModelPrograms() {
  for (;;) {
    const std::vector<int> pids = FindProcesses("QuorModel");
    if (pids.empty()) return;
    std::string list;
    for (int p : pids) list += (list.empty() ? "" : ", ") + std::to_string(p);
    const int a = plat::Ui().Question("有 " + std::to_string(pids.size()) + " 个 QuorModel 进程正在运行（进程号 " + list +
                                          "）！中止这些进程吗？\n**选择中止前请务必在 QuorModel 中保存，避免数据丢失！**",
                                      "Quorvid软件", plat::MB_ABORTRETRYIGNORE | plat::MB_ICONWARNING, plat::IDIGNORE);
    // Retry looks for the processes again, so programs closed in the meantime drop off the list.
    // Abort sends SIGTERM to those listed, and every other answer goes on without touching them.
    if (a == plat::IDRETRY) continue;
    if (a == plat::IDABORT)
      for (int p : pids) ::kill(p, SIGTERM);
    return;
  }
}

}  // namespace

SetupUpdateResult FetchAndInstall(const SetupUpdateSettings& s, const SetupVersionFile& v, bool x64,
                                  const std::string& installFolder, const SetupProgress& progress) {
  SetupUpdateResult res;
  const SetupPackageInfo& info = x64 ? v.x64 : v.x86;
  if (s.server.rfind("https://", 0) != 0) {
    res.message = "更新服务器必须使用 https 地址：" + s.server;
    return res;
  }
  // A negative size is taken to mean that the version file had no package for this architecture.
  if (info.size < 0) {
    res.message = std::string("服务器上没有 ") + (x64 ? "64" : "32") + " 位的软件包。";
    return res;
  }
  DownloadOptions o;
  o.caFile = s.caFile;
  o.connectTimeoutMs = s.connectTimeoutMs;
  o.readTimeoutMs = s.readTimeoutMs;
  // Never more than the package line announced.
  o.maxFileBytes = info.size;
  bool cancelled = false;
  const std::string file = plat::UniqueTempPath("Data", ".cab");
  // Deletes the download on every way out, success included.
  struct Remove {
    std::string f;
    ~Remove() { ::unlink(f.c_str()); }
  } remove{file};
  std::string login;
  const CHttpFetch::Result r = WithLogin(
      s, o,
      [&](const DownloadOptions& with) {
        CHttpFetch fetch(with);
        fetch.m_fnProgress = [&](std::int64_t done, std::int64_t total) {
          // If the server sends no length, the announced size stands in for it so that progress
          // can still be computed. Once set, cancelled stays set and each later call asks the
          // transfer to stop.
          if (progress && !progress(done, total > 0 ? total : info.size)) cancelled = true;
          return !cancelled;
        };
        return fetch.ToFile(s.PackageUrl(x64), file);
      },
      login);
  // Tested before r.ok so that stopping on request is reported as a cancel and not as a failed
  // download.
  if (cancelled) {
    res.cancelled = true;
    res.message = "下载已取消，没有更改已安装的文件。";
    return res;
  }
  if (!r.ok) {
    res.message = (login.empty() ? "下载失败：" + r.error + "。" : login) + "没有更改已安装的文件。";
    return res;
  }
  std::string why;
  if (!VerifySetupPackage(file, info, s.publicKey, why)) {
    res.message = why;
    return res;
  }
  // Asked only once the package has passed its checks, so nobody has to close programs for a
  // download that is then refused.
  AskToEndModelPrograms();
  if (!InstallSetupPackage(file, installFolder, v.version, why)) {
    res.message = why;
    return res;
  }
  res.ok = true;
  res.message = "已安装 " + v.version + "。";
  return res;
}

#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace {
const char kSetupCaption[] = "Quorvid软件";

std::string Fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}
}  // namespace

SetupUpdateResult CheckAndUpdate(const SetupUpdateSettings& s, const std::string& installFolder, bool x64,
                                 const SetupDownloadRunner& runDownload) {
  SetupUpdateResult res;
  SetupVersionFile v;
  std::string why;
  if (!FetchVersionFile(s, v, why)) {
    res.message = why;
    plat::Ui().MessageBox(why, kSetupCaption, plat::MB_OK | plat::MB_ICONERROR);
    return res;
  }
  const std::string installed = InstalledSetupVersion(installFolder);
  switch (CompareOffer(installed, v.version)) {
    case SetupOffer::Newer: {
      const int a = plat::Ui().MessageBox(
          "最新版为" + v.version + "，是否下载更新?\n是——下载更新软件\n否——阅读最新版更新内容", kSetupCaption,
          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
      // No opens the release notes and then ends as a cancel, like every answer but Yes.
      if (a == plat::IDNO) plat::OpenWithDesktop(s.NotesUrl());
      if (a != plat::IDYES) {
        res.cancelled = true;
        return res;
      }
      break;
    }
    case SetupOffer::Same:
      if (plat::Ui().MessageBox("您的已经是最新版了！确定重新安装吗？", kSetupCaption,
                                plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
        res.cancelled = true;
        return res;
      }
      break;
    case SetupOffer::Older:
      res.message = "服务器上的版本 " + v.version + " 比已安装的 " + installed + " 旧，不会降级安装。";
      plat::Ui().MessageBox(res.message, kSetupCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
      return res;
    case SetupOffer::Unreadable:
      res.message = "无法比较版本 " + installed + " 与 " + v.version + "。";
      plat::Ui().MessageBox(res.message, kSetupCaption, plat::MB_OK | plat::MB_ICONERROR);
      return res;
  }
  // The job captures local variables by reference, so a runner has to finish it before returning.
  auto work = [&](const SetupProgress& progress) { return FetchAndInstall(s, v, x64, installFolder, progress); };
  res = runDownload ? runDownload(work) : work(SetupProgress());
  // A cancel was the person's own choice and shows no error box.
  if (!res.ok && !res.cancelled)
    plat::Ui().MessageBox(res.message, kSetupCaption, plat::MB_OK | plat::MB_ICONERROR);
  return res;
}

int DownloadPercent(std::int64_t received, std::int64_t length) {
  if (length <= 0) return 0;
  // Going through long double keeps the multiplication from overflowing. The result is cut, not
  // rounded, so 999 of 1000 bytes gives 99.
  return static_cast<int>(static_cast<long double>(received) * 100 / length);
}

std::string DownloadSizeText(std::int64_t bytes) {
  // 1023 gives "1023 Bytes", 1536 gives "1.5 KB" and 1048576 gives "1.00 MB".
  if (bytes < 1024) return std::to_string(bytes) + " Bytes";
  if (bytes <= 1048575) return Fmt("%0.1f", bytes / 1024.0) + " KB";
  return Fmt("%0.2f", bytes / 1048576.0) + " MB";
}

std::string DownloadTimeLeftText(std::int64_t received, std::int64_t length, double elapsedMs) {
  if (received <= 0 || length <= 0) return std::string();
  // Assumes the average speed so far continues. With 1000 of 4000 bytes after 30000 ms, 30000 *
  // 3000 / 1000 / 1000 is 90 seconds, shown as 1 minute 30.
  const long double left = static_cast<long double>(elapsedMs) * static_cast<long double>(length - received) /
                          static_cast<long double>(received) / 1000;
  const long long secs = left > 0 ? static_cast<long long>(left) : 0;
  std::string t;
  if (secs <= 59) {
    t = std::to_string(secs) + " 秒";
  } else {
    t = std::to_string(secs / 60) + " 分";
    if (secs % 60) t += " " + std::to_string(secs % 60) + " 秒";
  }
  return t + " (" + DownloadSizeText(received) + " 的 " + DownloadSizeText(length) + " 复制)";
}

std::string DownloadRateText(double bytesPerMs) {
  // 5 bytes per ms is 4.88 KB per second and keeps two decimals; 100 is 97.66 and is shown as 98.
  // Below 1 KB the figure goes back to bytes, so 0.5 shows 500.
  const double kb = bytesPerMs * 1000.0 / 1024.0;
  if (kb >= 1) return Fmt(kb >= 10 ? "%0.0f" : "%0.2f", kb) + " KB/秒";
  return Fmt("%0.0f", kb * 1024) + " Bytes/秒";
}

SetupUpdateResult InstallFresh(const SetupUpdateSettings& s, const std::string& folder, bool x64,
                               const SetupDownloadRunner& runDownload) {
  SetupUpdateResult res;
  SetupVersionFile v;
  std::string why;
  // InstallSetupPackage refuses a folder that does not exist, so it is made first; after that a
  // fresh install takes the same path as an update, without comparing versions.
  if (!plat::MakeDirs(folder)) {
    res.message = "无法创建文件夹 " + folder + "。";
  } else if (!FetchVersionFile(s, v, why)) {
    res.message = why;
  } else {
    auto work = [&](const SetupProgress& progress) { return FetchAndInstall(s, v, x64, folder, progress); };
    res = runDownload ? runDownload(work) : work(SetupProgress());
  }
  if (!res.ok && !res.cancelled)
    plat::Ui().MessageBox(res.message, kSetupCaption, plat::MB_OK | plat::MB_ICONERROR);
  return res;
}
