#include "QuorStd/CSTDGlobeInfo.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <clocale>
#include <cmath>
#include <filesystem>

#include "QuorStd/CCmdLineRunner.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/QuorStdModule.h"
#include "QuorStd/STDStartUp.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Exactly one trailing "/" (a text of slashes only stays the root "/").
std::string OneTrailingSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s + "/";
}

std::string MadeFolder(const std::string& sFolder) {
  plat::MakeDirs(sFolder);
  return sFolder;
}

bool IsFile(const std::string& sPath) {
  std::error_code ec;
  return fs::is_regular_file(sPath, ec);
}

}  // namespace

CSTDGlobeInfo::CSTDGlobeInfo() = default;

CSTDGlobeInfo::~CSTDGlobeInfo() {
  if (m_bInitDone) Close();
  DelAllCalc();
}

// ---- start-up and shut-down ----

void CSTDGlobeInfo::Init() {
  m_bInitDone = true;
  // Texts follow the user's locale; numbers stay in the "C" form everywhere, also
  // when an application object made before took the numeric category from the user.
  for (int category : {LC_CTYPE, LC_COLLATE, LC_TIME, LC_MONETARY, LC_MESSAGES})
    std::setlocale(category, "");
  plat::KeepNumericC();

  SetModuleFile(QuorStdModule::LibraryFile());
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&STDGlobeInfo), &info)) m_hInstStd = info.dli_fbase;

  m_language.m_sPath = MadeFolder(GetLangPath() + "QuorSTD/");

  int nError = 0;
  m_hMutex = plat::NamedMutex::Create(kMutexName, &nError);

  AddFunction(kFindFileName, &CSTDGlobeInfo::findfile);
  // A runner registered earlier (the CAD plug-in's) wins over the default.
  if (!HasFunction(kRunCommandName))
    AddFunction(kRunCommandName, &CCmdLineRunner::RunPlatformCommand);

  InitSupportPath();

  double dScale = CDataFile(GetCfgsFile()).GetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", 1.0);
  ValidDivisor(dScale);
  m_dTrueTypeScale = dScale;
}

void CSTDGlobeInfo::Close() {
  WndBatchDestroy(std::string());
  m_hMutex.reset();
}

void CSTDGlobeInfo::SetModuleFile(const std::string& sFile) {
  m_sModuleFile = Slashed(sFile);
  size_t nSlash = m_sModuleFile.rfind('/');
  m_sModulePath = nSlash == std::string::npos ? m_sModuleFile : m_sModuleFile.substr(0, nSlash + 1);
  std::string sParent = m_sModulePath;
  while (!sParent.empty() && sParent.back() == '/') sParent.pop_back();
  nSlash = sParent.rfind('/');
  m_sRootPath = nSlash == std::string::npos ? m_sModulePath : sParent.substr(0, nSlash + 1);
}

// ---- folders ----

std::string CSTDGlobeInfo::GetUserConfigRoot() const { return plat::ConfigDir() + "/"; }
std::string CSTDGlobeInfo::GetUserDataRoot() const { return plat::DataDir() + "/"; }

std::string CSTDGlobeInfo::InstallFolder(const std::string& sRel) const {
  return MadeFolder(m_sRootPath + sRel);
}
std::string CSTDGlobeInfo::ConfigFolder(const std::string& sRel) const {
  return MadeFolder(GetUserConfigRoot() + sRel);
}
std::string CSTDGlobeInfo::DataFolder(const std::string& sRel) const {
  return MadeFolder(GetUserDataRoot() + sRel);
}

std::string CSTDGlobeInfo::GetShippedPath(const std::string& sUserPath) const {
  std::string sPath = Slashed(sUserPath);
  for (const std::string& sRoot : {GetUserConfigRoot(), GetUserDataRoot()}) {
    if (sPath.compare(0, sRoot.size(), sRoot) == 0) return m_sRootPath + sPath.substr(sRoot.size());
    // The root folder itself, written without its slash.
    if (sPath + "/" == sRoot) return m_sRootPath;
  }
  return std::string();
}

std::string CSTDGlobeInfo::GetSysPath() const { return InstallFolder("Sys/"); }
std::string CSTDGlobeInfo::GetHelpPath() const { return InstallFolder("Help/"); }
std::string CSTDGlobeInfo::GetScriptHelpPath() const { return InstallFolder("Help/ScriptHelp/"); }
std::string CSTDGlobeInfo::GetLDrawsPath() const { return InstallFolder("Library/"); }
std::string CSTDGlobeInfo::GetLibsPath() const { return GetLDrawsPath(); }
std::string CSTDGlobeInfo::GetFramesPath() const { return InstallFolder("Library/Frame/"); }
std::string CSTDGlobeInfo::GetLBlockPath() const { return InstallFolder("Library/Block/"); }
std::string CSTDGlobeInfo::GetLDictsPath() const { return InstallFolder("Library/Dict/"); }
std::string CSTDGlobeInfo::GetLDictCommPath() const {
  return InstallFolder("Library/Dict/Common/");
}
std::string CSTDGlobeInfo::GetLDictReplPath() const {
  return InstallFolder("Library/Dict/Replace/");
}
std::string CSTDGlobeInfo::GetLDictTranPath() const {
  return InstallFolder("Library/Dict/Translation/");
}
std::string CSTDGlobeInfo::GetLOtherPath() const { return InstallFolder("Library/Other/"); }
std::string CSTDGlobeInfo::GetLScripPath() const { return InstallFolder("Library/Script/"); }
std::string CSTDGlobeInfo::GetLSettsPath() const { return InstallFolder("Library/Setting/"); }
std::string CSTDGlobeInfo::GetLTablePath() const { return InstallFolder("Library/Table/"); }
std::string CSTDGlobeInfo::GetSuppPath() const { return InstallFolder("Support/"); }
std::string CSTDGlobeInfo::GetFontPath() const { return InstallFolder("Support/Fonts/"); }
std::string CSTDGlobeInfo::GetLangPath() const { return ConfigFolder("Support/Language/"); }
std::string CSTDGlobeInfo::GetLocaPath() const { return ConfigFolder("Support/Location/"); }
std::string CSTDGlobeInfo::GetMenuPath() const { return ConfigFolder("Support/Menu/"); }
std::string CSTDGlobeInfo::GetMenuICONPath() const { return ConfigFolder("Support/Menu/Images/"); }
std::string CSTDGlobeInfo::GetSampPath() const { return InstallFolder("Support/Sample/"); }
std::string CSTDGlobeInfo::GetQcStore() const { return DataFolder("Support/QcStore/"); }
std::string CSTDGlobeInfo::GetScriPath() const { return InstallFolder("Support/Script/"); }
std::string CSTDGlobeInfo::GetSysLuaPath() const { return InstallFolder("Support/Lua/"); }
std::string CSTDGlobeInfo::GetShxsPath() const { return InstallFolder("Support/ShxFonts/"); }

// ---- settings files ----

std::string CSTDGlobeInfo::SettingsFile(const std::string& sName) const {
  std::string sFile = GetLocaPath() + sName;
  if (!IsFile(sFile)) {
    std::string sShipped = GetShippedPath(sFile);
    std::string sData;
    if (!sShipped.empty() && IsFile(sShipped) && plat::ReadWholeFile(sShipped, sData))
      plat::WriteFileAtomic(sFile, sData);
  }
  return sFile;
}

std::string CSTDGlobeInfo::GetSettFile() const { return SettingsFile("QuorStd.ini"); }
std::string CSTDGlobeInfo::GetCfgsFile() const { return SettingsFile("QuorCADCfg.ini"); }
std::string CSTDGlobeInfo::GetDefaultCfgsFile() const { return SettingsFile("QRDefaultCfg.ini"); }

// ---- other names ----

std::string CSTDGlobeInfo::GetHelpFile(int n) const {
  const char* pName = n == 1 ? "Quorsheet.chm" : n == 2 ? "Quorcode.chm" : "Quorvid.chm";
  return GetHelpPath() + pName;
}

std::string CSTDGlobeInfo::GetQuorKey() const { return "Software\\Quorvid"; }

std::string CSTDGlobeInfo::GetRxFilePath() const { return GetUserConfigRoot() + "Acad.rx"; }

std::string CSTDGlobeInfo::GetRxFileToRead() const {
  const std::string sUser = GetRxFilePath();
  return IsFile(sUser) ? sUser : m_sRootPath + "Acad.rx";
}

std::string CSTDGlobeInfo::GetDownload() const {
  std::string sDefault = DataFolder("Support/Download/");
  std::string sValue =
      Slashed(CDataFile(GetSettFile()).GetData("SETTING", "DOWNLOADPATH", sDefault));
  // An empty entry would name the file-system root.
  if (sValue.empty()) sValue = sDefault;
  sValue = OneTrailingSlash(sValue);
  plat::MakeDirs(sValue);
  return sValue;
}

void CSTDGlobeInfo::SetDownload(const std::string& sFolder) const {
  CDataFile(GetSettFile()).SetData("SETTING", "DOWNLOADPATH", sFolder);
  plat::MakeDirs(Slashed(sFolder));
}

void CSTDGlobeInfo::ValidDivisor(double& dValue) {
  if (std::fabs(dValue) < 1e-5) dValue = 1.0;
}

// ---- command-line runner ----

void CSTDGlobeInfo::RunPlatformCommand() { CCmdLineRunner::RunPlatformCommand(); }

int CSTDGlobeInfo::RunFunctionLine(const std::string& sLine, const std::string& sSep, int nStep) {
  return CCmdLineRunner::RunFunctionLine(sLine, sSep, nStep);
}

// ---- the global object ----

namespace {

std::vector<void (*)()>& StartUpSteps() {
  static std::vector<void (*)()> steps;
  return steps;
}

bool g_bStartUpDone = false;

}  // namespace

extern "C" {

CSTDGlobeInfo* STDGlobeInfo() {
  static CSTDGlobeInfo g_info;
  // Start-up runs on first use rather than at load time, so a program (or a test) can
  // point the per-user folders elsewhere before anything is read. The flag is set
  // before Init runs, because start-up steps reach the object again.
  static bool s_bStarted = false;
  if (!s_bStarted) {
    s_bStarted = true;
    g_info.Init();
    // Steps may add further steps; those run here too.
    for (std::size_t i = 0; i < StartUpSteps().size(); ++i) StartUpSteps()[i]();
    g_bStartUpDone = true;
  }
  return &g_info;
}

void STDAddStartUpStep(void (*pStep)()) {
  if (!pStep) return;
  if (g_bStartUpDone) {
    pStep();
    return;
  }
  StartUpSteps().push_back(pStep);
}

int IsWow64() {
  if (sizeof(void*) != 4) return 0;
  utsname name{};
  if (uname(&name) != 0) {
    plat::Ui().MessageBox("IsWow64 error!", "", plat::MB_OK);
    return 0;
  }
  std::string sMachine = name.machine;
  return sMachine == "x86_64" || sMachine == "aarch64" || sMachine == "ppc64" ||
                 sMachine == "ppc64le" || sMachine == "s390x"
             ? 1
             : 0;
}

int GetOSVerIs64Bit() {
  utsname name{};
  if (uname(&name) != 0) return 0;
  std::string sMachine = name.machine;
  return sMachine == "x86_64" || sMachine == "ia64" ? 1 : 0;
}

}  // extern "C"
