#include "QuorCADSetup/CCADSetupGlobeInfo.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "QuorCADSetup/SetupDesktop.h"
#include "QuorCADSetup/SetupRegistry.h"
#include "cadhost/HostProfile.h"
#include "cadhost/SessionSettings.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;
using setupreg::Read;

namespace {

const char kCaption[] = "Quorvid软件";

bool IsDir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
std::string NoSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}
bool SameText(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }
bool SamePath(const std::string& a, const std::string& b) { return SameText(NoSlash(a), NoSlash(b)); }

void Tell(const std::string& text) { plat::Ui().MessageBox(text, kCaption, plat::MB_OK | plat::MB_ICONERROR); }

}  // namespace

JAcadProductArray::~JAcadProductArray() = default;

std::string JAcadProduct::HostRootKey() {
  const std::string key = cadhost::ProductRegistryKey();
  return key.substr(0, key.find_last_of('\\'));
}
std::string JAcadProduct::ProductKey() const {
  std::string k = HostRootKey() + "\\" + m_sRelease;
  if (!m_sProduct.empty()) k += "\\" + m_sProduct;
  return k;
}
std::string JAcadProduct::ApplicationKey(const std::string& appName) const {
  return ProductKey() + "\\Applications\\" + appName;
}
std::string JAcadProduct::ProfilesKey() const { return ProductKey() + "\\Profiles"; }
int JAcadProduct::GetGeneration() const {
  const std::size_t dot = m_sRelease.find('.');
  if (dot == std::string::npos || dot < 2) return -1;
  return std::atoi(m_sRelease.substr(1, dot - 1).c_str());
}
std::string JAcadProduct::GetDisplayName() const {
  std::string s = m_sProductName + "_" + m_sRelease;
  if (!m_sLanguage.empty()) s += "_" + m_sLanguage;
  return s;
}

CCADSetupGlobeInfo::CCADSetupGlobeInfo() = default;
CCADSetupGlobeInfo::~CCADSetupGlobeInfo() = default;

CCADSetupGlobeInfo& CADSetupGlobeInfo() {
  static CCADSetupGlobeInfo info;
  return info;
}

SetupStarter& CADSetupStarter() {
  static SetupStarter start = [](const std::string& program, const std::vector<std::string>& args) {
    return plat::StartProgram(program, args);
  };
  return start;
}

bool CCADSetupGlobeInfo::IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

std::string CCADSetupGlobeInfo::GetArxListFile() const { return plat::ConfigDir() + "/Acad.rx"; }

std::string CCADSetupGlobeInfo::ArxListFileToRead() const {
  const std::string user = GetArxListFile();
  struct stat st;
  return ::stat(user.c_str(), &st) == 0 ? user : GetShippedArxListFile();
}

bool CCADSetupGlobeInfo::EnsureUserArxList() const {
  const std::string user = GetArxListFile();
  struct stat st;
  if (::stat(user.c_str(), &st) == 0) return true;
  std::string text;
  plat::ReadWholeFile(GetShippedArxListFile(), text);  // none shipped: an empty list
  plat::MakeDirs(plat::ConfigDir());
  return plat::WriteFileAtomic(user, text);
}

namespace {
std::string Made(const std::string& folder) {
  plat::MakeDirs(folder);  // a read-only install keeps what it has
  return folder;
}
}  // namespace

std::string CCADSetupGlobeInfo::GetRootPath() const {
  const fs::path up = fs::path(NoSlash(m_sInstallPath)).parent_path();
  return NoSlash(up.string()) + "/";
}

std::string CCADSetupGlobeInfo::GetSupportPath() const { return Made(GetRootPath() + "Support/"); }
std::string CCADSetupGlobeInfo::GetShxFontPath() const { return Made(GetRootPath() + "Support/ShxFonts/"); }
std::string CCADSetupGlobeInfo::GetFontPath() const { return Made(GetRootPath() + "Support/Fonts/"); }
std::string CCADSetupGlobeInfo::GetMenuPath() const { return Made(GetRootPath() + "Support/Menu/"); }
std::string CCADSetupGlobeInfo::HostShapeFontFolder() { return plat::DataDir() + "/Support/ShxFonts/"; }

bool CCADSetupGlobeInfo::InstallFonts() {
  std::vector<std::string> copied, failed;
  // Shape fonts go to the host, so only when there is one to take them.
  setupdesk::CopyFonts(GetShxFontPath(), m_aProducts.empty() ? std::string() : HostShapeFontFolder(), GetFontPath(),
                       setupdesk::UserFontFolder(), copied, failed);
  if (failed.empty()) return true;
  std::string text = "以下字体文件无法安装：";
  for (const std::string& f : failed) text += "\n" + f;
  m_sError = text;
  Tell(text);
  return false;
}

bool CCADSetupGlobeInfo::HasScriptProgram() const { return IsFile(GetScriptProgram()); }

std::vector<std::string> CCADSetupGlobeInfo::TrustedFolders(const std::string& installPath) const {
  std::vector<std::string> out;
  if (installPath.empty()) return out;
  out.push_back(NoSlash(installPath));
  const std::string shared = installPath + "Sys";
  if (IsDir(shared)) out.push_back(shared);
  return out;
}

void CCADSetupGlobeInfo::Init(const std::string& installFolder) {
  std::string folder = installFolder.empty() ? fs::path(plat::ProgramFile()).parent_path().string() : installFolder;
  m_sInstallPath = NoSlash(folder) + "/";
  m_sAppName = "QuorCAD";
  m_sLoaderFile = "LoadQuorCAD.so";
  m_sProfileValue = "LoadQuorCAD";
  m_bAppNameChanged = 0;
  m_bLoaderKept = 1;
  m_sError.clear();
  m_aArxFiles.clear();
  m_bListDamaged = false;
  std::string listText;
  const std::string listFile = ArxListFileToRead();
  if (plat::ReadWholeFile(listFile, listText)) {
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < listText.size()) {
      std::size_t nl = listText.find('\n', start);
      if (nl == std::string::npos) nl = listText.size();
      const std::string line = listText.substr(start, nl - start);
      if (line.find_first_not_of(" \t\r") != std::string::npos) ++lines;
      start = nl + 1;
    }
    const int read = m_aArxFiles.LoadIni(listFile);
    if (!read || m_aArxFiles.size() != lines || listText.find('\0') != std::string::npos) {
      m_bListDamaged = true;
      m_sError = "加载列表 " + listFile + " 已损坏，本次不会改写它。";
      Tell(m_sError);
    }
  }
  // Names from the list become registry keys and file names: only plain names are taken.
  const std::string soft = m_aArxFiles.GetSoftName();
  if (!soft.empty() && !SameText(soft, m_sAppName)) {
    if (IsSafeName(soft)) {
      m_bAppNameChanged = 1;
      m_sAppName = soft;
    } else {
      m_sError = "加载列表中的软件名称 \"" + soft + "\" 无效，仍使用 " + m_sAppName + "。";
      Tell(m_sError);
    }
  }
  const std::string loader = m_aArxFiles.GetLoadArxName();
  if (!loader.empty() && !SameText(loader, m_sLoaderFile)) {
    if (IsSafeName(loader)) {
      m_bLoaderKept = 0;
      m_sLoaderFile = loader;
      m_sProfileValue = fs::path(loader).stem().string();
    } else {
      m_sError = "加载列表中的加载模块名称 \"" + loader + "\" 无效，仍使用 " + m_sLoaderFile + "。";
      Tell(m_sError);
    }
  }
  Scan();
}

void CCADSetupGlobeInfo::Scan() {
  m_aProducts.clear();
  m_aProducts.m_default = JAcadProduct();
  std::vector<std::string> releases;
  setupreg::SubKeys(plat::HKEY_CURRENT_USER, JAcadProduct::HostRootKey(), releases);
  const bool haveHost = IsFile(GetHostProgram());
  // The host installed beside this program is offered before it ever ran (it writes its
  // release's key at its first start).
  const std::string key = cadhost::ProductRegistryKey();
  const std::string installed = key.substr(key.find_last_of('\\') + 1);
  if (haveHost && std::find(releases.begin(), releases.end(), installed) == releases.end())
    releases.push_back(installed);
  for (const std::string& release : releases) {
    JAcadProduct p;
    p.m_sRelease = release;
    if (p.GetGeneration() < 0 || !haveHost) continue;
    p.m_sAcadLocation = NoSlash(m_sInstallPath);
    p.m_sProductName = "QuorHost";
    std::vector<std::string> profiles;
    setupreg::SubKeys(plat::HKEY_CURRENT_USER, p.ProfilesKey(), profiles);
    for (const std::string& name : profiles) {
      JAcadProfile prof;
      prof.m_sName = name;
      std::string v;
      setupreg::QueryText(plat::HKEY_CURRENT_USER, p.ProfilesKey() + "\\" + name, m_sProfileValue.c_str(), v);
      prof.m_bLoad = v == "FALSE" ? 0 : 1;
      p.m_aProfiles.push_back(prof);
    }
    // A release without profiles yet has the one a session uses when none is chosen.
    if (p.m_aProfiles.empty()) p.m_aProfiles.push_back(JAcadProfile{cadhost::DefaultProfileName(), 1});
    m_aProducts.push_back(p);
  }
  if (!m_aProducts.empty()) m_aProducts.m_default = m_aProducts.front();
  ReadDefault();
}

void CCADSetupGlobeInfo::ReadDefault() {
  const std::string key = GetRegKey() + "\\DefaultAcadProfile";
  JAcadProduct& d = m_aProducts.m_default;
  std::string v;
  if (setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, key, "AppName", v) == Read::Ok) {
    const std::size_t cut = v.find('\\');
    const std::string release = v.substr(0, cut), product = cut == std::string::npos ? "" : v.substr(cut + 1);
    // A stored default names a release that is still there; otherwise the scan's stays.
    for (const JAcadProduct& p : m_aProducts)
      if (p.m_sRelease == release && p.m_sProduct == product) d = p;
  }
  if (setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, key, "Parameter", v) == Read::Ok) d.m_sProfile = v;
  // A missing platform keeps the scanned one: reading it as 0 would start a host that
  // is not there.
  if (setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, key, "Platform", v) == Read::Ok && !v.empty())
    d.m_nPlatform = std::atoi(v.c_str());
}

bool CCADSetupGlobeInfo::SaveDefault() {
  const std::string key = GetRegKey() + "\\DefaultAcadProfile";
  const JAcadProduct& d = m_aProducts.m_default;
  bool ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, key, "AppName", d.m_sRelease + "\\" + d.m_sProduct);
  ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, key, "Parameter", d.m_sProfile) && ok;
  ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, key, "Platform", std::to_string(d.m_nPlatform)) && ok;
  return ok;
}

namespace {

// Removes the entries equal to any of folders (letter case ignored), keeping the rest
// in their order.
bool RemoveFolders(std::vector<std::string>& list, const std::vector<std::string>& folders) {
  bool changed = false;
  for (const std::string& f : folders)
    for (auto it = list.begin(); it != list.end(); ++it)
      if (SamePath(*it, f)) {
        list.erase(it);
        changed = true;
        break;
      }
  return changed;
}

struct TrustedEdit {
  std::string key;
  std::string value;
};

constexpr const char* kTrustedPaths = "TRUSTEDPATHS";

// The folders of ours the list does not hold yet: what adding them adds.
std::vector<std::string> Missing(const std::vector<std::string>& list, const std::vector<std::string>& ours) {
  std::vector<std::string> out;
  for (const std::string& f : ours) {
    bool there = false;
    for (const std::string& s : list) there = there || SamePath(s, f);
    for (const std::string& s : out) there = there || SamePath(s, f);
    if (!there) out.push_back(f);
  }
  return out;
}

// The list with the folders of remove taken out and those of add appended where missing.
std::string EditedList(const std::string& text, const std::vector<std::string>& remove,
                       const std::vector<std::string>& add) {
  std::vector<std::string> list = setupreg::SplitList(text);
  RemoveFolders(list, remove);
  for (const std::string& f : Missing(list, add)) list.push_back(f);
  return setupreg::JoinList(list);
}

// Which trusted-path entries registration itself added, list by list ("session" for the
// host's session list, else a profile's key): unregistering takes those away and leaves
// an entry the user had made before as it was. Kept under the suite's own key as
// "list|folder" items joined by line ends.
constexpr const char* kTrustAdded = "TrustedPathsAdded";
constexpr const char* kSessionList = "session";

std::vector<std::string> AddedMarks(const std::string& regKey, bool& known) {
  std::string text;
  known = setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, regKey, kTrustAdded, text) == Read::Ok;
  // Not registered at all: nothing in any list is registration's.
  std::string installed;
  if (!known && setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, regKey, "InstallPath", installed) == Read::Missing)
    known = true;
  std::vector<std::string> marks;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) marks.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return marks;
}

std::string Mark(const std::string& list, const std::string& folder) { return list + "|" + folder; }

bool Marked(const std::vector<std::string>& marks, const std::string& list, const std::string& folder) {
  for (const std::string& m : marks) {
    const std::size_t bar = m.find('|');
    if (bar != std::string::npos && m.compare(0, bar, list) == 0 && SamePath(m.substr(bar + 1), folder)) return true;
  }
  return false;
}

// The folders of ours to take out of a list: those registration added, or all of ours
// when it noted nothing (a registration that kept no note).
std::vector<std::string> OursToRemove(const std::vector<std::string>& ours, const std::vector<std::string>& marks,
                                      bool known, const std::string& list) {
  if (!known) return ours;
  std::vector<std::string> out;
  for (const std::string& f : ours)
    if (Marked(marks, list, f)) out.push_back(f);
  return out;
}

// The host keeps the user's own trusted folders in its session file; a profile whose
// registry holds no list of its own uses that one. Registration edits the suite's
// entries there too, leaving the user's as they are.
bool EditSessionTrust(const std::vector<std::string>& remove, const std::vector<std::string>& add) {
  std::string text;
  cadhost::ReadKeptVariable(kTrustedPaths, text);
  const std::string edited = EditedList(text, remove, add);
  return edited == text || cadhost::WriteKeptVariable(kTrustedPaths, edited);
}

}  // namespace

bool CCADSetupGlobeInfo::RegisterProduct() {
  m_sError.clear();
  std::string old;
  const Read oldRead = setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "InstallPath", old);
  if (oldRead == Read::Failed) {
    m_sError = "无法读取注册信息（" + GetRegKey() + "），注册未进行，没有更改任何设置。";
    Tell(m_sError);
    return false;
  }
  if (oldRead == Read::Ok) m_sOldInstallPath = old;

  // Every trusted-path list is read before anything is written: one that cannot be read
  // stops the registration, so no list loses the user's entries.
  const std::vector<std::string> ours = TrustedFolders(m_sInstallPath);
  const std::vector<std::string> previous =
      SamePath(m_sOldInstallPath, m_sInstallPath) ? std::vector<std::string>() : TrustedFolders(m_sOldInstallPath);
  // A profile without a list of its own has the user's list of the host's sessions: the
  // suite's entries join that one, never replace it.
  std::string session;
  cadhost::ReadKeptVariable(kTrustedPaths, session);
  bool marksKnown = false;
  std::vector<std::string> marks = AddedMarks(GetRegKey(), marksKnown);
  auto note = [&marks](const std::string& list, const std::string& text, const std::vector<std::string>& ours) {
    for (const std::string& f : Missing(setupreg::SplitList(text), ours))
      if (!Marked(marks, list, f)) marks.push_back(Mark(list, f));
  };
  std::vector<TrustedEdit> edits;
  for (const JAcadProduct& p : m_aProducts)
    for (const JAcadProfile& prof : p.m_aProfiles) {
      TrustedEdit e;
      e.key = p.ProfilesKey() + "\\" + prof.m_sName + "\\Variables";
      std::string text;
      const Read r = setupreg::QueryText(plat::HKEY_CURRENT_USER, e.key, kTrustedPaths, text);
      if (r == Read::Failed) {
        m_sError = "无法读取配置 " + prof.m_sName + " 的 TRUSTEDPATHS，注册未进行，没有更改任何设置。";
        Tell(m_sError);
        return false;
      }
      if (r == Read::Missing) text = session;
      note(e.key, text, ours);
      e.value = EditedList(text, previous, ours);
      if (e.value != text || r == Read::Missing) edits.push_back(e);
    }

  bool ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid", "CurVer", m_sAppName);
  ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "ProductName", "Quorvid") && ok;
  ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "Version", "5.6.60105") && ok;
  ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "InstallPath", m_sInstallPath) && ok;
  for (const JAcadProduct& p : m_aProducts) {
    // Where the host's program lies, as a host's own installation records it: the
    // suite's starters find the program to start there.
    ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, p.ProductKey(), "AcadLocation", p.m_sAcadLocation) && ok;
    ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, p.ProductKey(), "ProductName", p.m_sProductName) && ok;
    const std::string app = p.ApplicationKey(m_sAppName);
    ok = setupreg::SetDword(plat::HKEY_LOCAL_MACHINE, app, "LOADCTRLS", 2) && ok;
    ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, app, "LOADER", LoaderPath()) && ok;
    ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, app + "\\Commands", m_sAppName.c_str(), m_sAppName) && ok;
    ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, app + "\\Groups", m_sAppName.c_str(), m_sAppName) && ok;
    for (const JAcadProfile& prof : p.m_aProfiles)
      ok = setupreg::SetText(plat::HKEY_CURRENT_USER, p.ProfilesKey() + "\\" + prof.m_sName, m_sProfileValue.c_str(),
                             prof.m_bLoad ? "TRUE" : "FALSE") &&
           ok;
  }
  for (const TrustedEdit& e : edits)
    ok = setupreg::SetText(plat::HKEY_CURRENT_USER, e.key, kTrustedPaths, e.value) && ok;
  if (!m_aProducts.empty()) {
    note(kSessionList, session, ours);
    ok = EditSessionTrust(previous, ours) && ok;
  }
  std::string joined;
  for (const std::string& m : marks) joined += (joined.empty() ? "" : "\n") + m;
  ok = setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), kTrustAdded, joined) && ok;
  ok = SaveDefault() && ok;
  if (!ok) {
    m_sError = "部分注册信息无法写入。";
    Tell(m_sError);
  }
  if (m_aProducts.m_bInstallFonts) ok = InstallFonts() && ok;
  return ok;
}

bool CCADSetupGlobeInfo::UnregisterProduct() {
  m_sError.clear();
  const std::vector<std::string> ours = TrustedFolders(m_sInstallPath);
  bool marksKnown = false;
  const std::vector<std::string> marks = AddedMarks(GetRegKey(), marksKnown);
  std::vector<std::string> releases;
  setupreg::SubKeys(plat::HKEY_CURRENT_USER, JAcadProduct::HostRootKey(), releases);
  // Plan first: a value that cannot be read stops the removal before anything goes.
  std::vector<std::string> appKeys, switchKeys;
  std::vector<TrustedEdit> edits;
  for (const std::string& release : releases) {
    JAcadProduct p;
    p.m_sRelease = release;
    const std::string app = p.ApplicationKey(m_sAppName);
    std::string loader;
    const Read r = setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, app, "LOADER", loader);
    if (r == Read::Failed) {
      m_sError = "无法读取 " + app + " 的 LOADER，没有删除任何注册信息。";
      Tell(m_sError);
      return false;
    }
    // Only an entry that names our loader is ours to remove.
    if (r == Read::Ok && plat::IsInsideFolder(NoSlash(m_sInstallPath), loader)) appKeys.push_back(app);
    std::vector<std::string> profiles;
    setupreg::SubKeys(plat::HKEY_CURRENT_USER, p.ProfilesKey(), profiles);
    for (const std::string& name : profiles) {
      switchKeys.push_back(p.ProfilesKey() + "\\" + name);
      TrustedEdit e;
      e.key = p.ProfilesKey() + "\\" + name + "\\Variables";
      std::string text;
      const Read t = setupreg::QueryText(plat::HKEY_CURRENT_USER, e.key, kTrustedPaths, text);
      if (t == Read::Failed) {
        m_sError = "无法读取配置 " + name + " 的 TRUSTEDPATHS，没有删除任何注册信息。";
        Tell(m_sError);
        return false;
      }
      std::vector<std::string> list = setupreg::SplitList(text);
      if (RemoveFolders(list, OursToRemove(ours, marks, marksKnown, e.key))) {
        e.value = setupreg::JoinList(list);
        edits.push_back(e);
      }
    }
  }
  bool ok = setupreg::DeleteTree(plat::HKEY_LOCAL_MACHINE, GetRegKey());
  std::string cur;
  if (setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid", "CurVer", cur) == Read::Ok &&
      SameText(cur, m_sAppName))
    ok = setupreg::DeleteValue(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid", "CurVer") && ok;
  for (const std::string& k : appKeys) ok = setupreg::DeleteTree(plat::HKEY_LOCAL_MACHINE, k) && ok;
  for (const std::string& k : switchKeys)
    ok = setupreg::DeleteValue(plat::HKEY_CURRENT_USER, k, m_sProfileValue.c_str()) && ok;
  for (const TrustedEdit& e : edits) ok = setupreg::SetText(plat::HKEY_CURRENT_USER, e.key, kTrustedPaths, e.value) && ok;
  ok = EditSessionTrust(OursToRemove(ours, marks, marksKnown, kSessionList), {}) && ok;
  if (!ok) {
    m_sError = "部分注册信息无法删除。";
    Tell(m_sError);
  }
  return ok;
}

int CCADSetupGlobeInfo::GetOpenScript() const {
  std::string v;
  setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenScript", v);
  const int n = std::atoi(v.c_str());
  return n == -1 ? 0 : n;
}
bool CCADSetupGlobeInfo::IsQcfAssociated() const {
  std::string v;
  setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenQcf", v);
  return v != "1";
}
bool CCADSetupGlobeInfo::IsMniAssociated() const {
  std::string v;
  setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenMni", v);
  return v != "1";
}
bool CCADSetupGlobeInfo::IsRunOutside() const {
  std::string v;
  setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenExe", v);
  return v.empty() || v == "1";
}

namespace {

// The script program's file type: the store's keys (the program's path quoted, so a
// folder with blanks names no other program), and the desktop entry and MIME type the
// desktop opens it by.
bool WriteFileType(const setupdesk::FileType& type, const std::string& program, bool editor, int icon,
                   std::string& why) {
  const std::string key = type.ext;
  bool ok = setupreg::SetText(plat::HKEY_CLASSES_ROOT, key + "\\DefaultIcon", nullptr, program + "," + std::to_string(icon));
  ok = setupreg::SetText(plat::HKEY_CLASSES_ROOT, key + "\\shell\\open\\command", nullptr,
                         "\"" + program + "\"" + (editor ? " /p" : "") + " \"%1\"") &&
       ok;
  if (!ok) why = "注册表中的 " + key + " 无法写入";
  std::vector<std::string> args;
  if (editor) args.push_back("/p");
  return setupdesk::Associate(type, program, args, why) && ok;
}

bool RemoveFileType(const setupdesk::FileType& type, std::string& why) {
  const bool ok = setupreg::DeleteTree(plat::HKEY_CLASSES_ROOT, type.ext);
  if (!ok) why = "注册表中的 " + std::string(type.ext) + " 无法删除";
  return setupdesk::Dissociate(type, why) && ok;
}

}  // namespace

void CCADSetupGlobeInfo::ApplySwitches(int removeQcf, int mode, int removeMni, int runOutside) {
  if (!HasScriptProgram()) return;
  const int openMode = mode == -1 ? GetOpenScript() : mode;
  std::string why;
  bool ok = removeQcf ? RemoveFileType(setupdesk::QcfType(), why)
                      : WriteFileType(setupdesk::QcfType(), GetScriptProgram(), openMode == 1, 1, why);
  ok = (removeMni ? RemoveFileType(setupdesk::MniType(), why)
                  : WriteFileType(setupdesk::MniType(), GetScriptProgram(), false, 0, why)) &&
       ok;
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenScript", std::to_string(mode));
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenQcf", std::to_string(removeQcf));
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenMni", std::to_string(removeMni));
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, GetRegKey(), "OpenExe", std::to_string(runOutside));
  if (!ok) {
    m_sError = "文件关联未能全部完成：" + why;
    Tell(m_sError);
  }
}
