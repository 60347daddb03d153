// Starting the CAD host, waiting for the suite's plug-in in it, and handing it commands.
#include <QCoreApplication>

#include <chrono>
#include <exception>
#include <thread>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorCtrl/window/ICadHost.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/HostCommandLine.h"
#include "QuorStd/JArxFileArray.h"
#include "platform/NamedMutex.h"
#include "platform/UiHooks.h"

namespace {

ICadHost* g_host = nullptr;
CadStartOptions g_options;
thread_local bool t_appOleInit = false;

constexpr const char* kStartMutex = "QuorvidForAutoCADStart";
// The registry root of the CAD host the suite drives (QuorHost), releases below it.
constexpr const char* kHostRootKey = "Software\\Quorvid\\QuorHost";
constexpr const char* kTemplate = "acadiso.dwt";
constexpr const char* kLoadBar = "QR_LOADBAR ";
constexpr const char* kCannotStart = "无法启动AutoCAD";
constexpr const char* kStartCaption = "正在启动 AutoCAD...";
constexpr const char* kWaitText =
    "如果启动的 AutoCAD 中没有加载Quorvid AutoCAD 插件！\n\n请点击Cancel按钮或按Esc键停止！";

void Pump() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Folder of the host program as the configuration program registered it.
std::string HostLocation() {
  JArxFileArray list;
  list.LoadIni();
  std::string soft = list.GetSoftName();
  if (soft.empty()) soft = "QuorCAD";
  const std::string profileKey = "Software\\Quorvid\\" + soft + "\\DefaultAcadProfile";
  std::string appName, platform;
  CReg::QueryValueEx(plat::HKEY_LOCAL_MACHINE, profileKey, "AppName", appName);
  CReg::QueryValueEx(plat::HKEY_LOCAL_MACHINE, profileKey, "Platform", platform);
  std::vector<std::string> keys;
  CStringOpr::SpliteStrToAry(appName, "\\", keys);
  keys.resize(2);
  if (keys[0].empty()) return std::string();
  // The release's key under the host's own root, where the configuration program that
  // registered the suite writes the host's folder; a release of this host has no
  // product key below it.
  std::string product = std::string(kHostRootKey) + "\\" + keys[0];
  if (!keys[1].empty()) product += "\\" + keys[1];
  std::string location;
  CReg::QueryValueEx(plat::HKEY_LOCAL_MACHINE, product, "AcadLocation", location, platform == "1" ? 1 : 0);
  return location;
}

std::string HostProfile() {
  JArxFileArray list;
  list.LoadIni();
  std::string soft = list.GetSoftName();
  if (soft.empty()) soft = "QuorCAD";
  std::string parameter;
  CReg::QueryValueEx(plat::HKEY_LOCAL_MACHINE,
                     "Software\\Quorvid\\" + soft + "\\DefaultAcadProfile", "Parameter",
                     parameter);
  return parameter;
}

bool IsRectTextSet(const std::string& text, CWndRect& r) {
  if (text.empty()) return false;
  CWndOpr::SetDataByString(r, text);
  return !r.IsEmpty();
}

// Puts the plug-in's main tool bar back at its place relative to the host window.
void PlaceMainToolBar(ICadHost& host, const QRect& hostWindow) {
  CSTDGlobeInfo* gi = STDGlobeInfo();
  CDataFile frame(CStringOpr::combinePathString(gi->GetLocaPath(), "Frame.ini"));
  if (frame.GetData("FKEY_BASE_CFG", "SYS_B_CLASSISTOOLBAR_LOCK", 1) == 0) return;
  CDataFile sett(gi->GetSettFile());
  CWndRect b, fr;
  if (!IsRectTextSet(sett.GetData("CADSTDGlobeInfo", "rcMainToolBar", std::string()), b)) return;
  if (!IsRectTextSet(sett.GetData("CADSTDGlobeInfo", "rcAcadFrame", std::string()), fr)) return;
  const CWndRect w = CWndRect::FromQRect(hostWindow);
  CWndRect r;
  if (b.left / 2 + b.right / 2 <= fr.left / 2 + fr.right / 2) {
    r.left = w.left + (b.left - fr.left);
    r.right = r.left + b.Width();
  } else {
    r.right = w.right - (fr.right - b.right);
    r.left = r.right - b.Width();
  }
  if (b.top / 2 + b.bottom / 2 <= fr.top / 2 + fr.bottom / 2) {
    r.top = w.top + (b.top - fr.top);
    r.bottom = r.top + b.Height();
  } else {
    r.bottom = w.bottom - (fr.bottom - b.bottom);
    r.top = r.bottom - b.Height();
  }
  CWndOpr::MoveRectInWindow(r, 1);
  sett.SetData("MAIN_TOOLBAR", "Left", r.left);
  sett.SetData("MAIN_TOOLBAR", "Top", r.top);
  host.SendCommand(kLoadBar);
}

void UseDocument(ICadHost& host) {
  if (host.DocumentCount() == 0) host.AddDocument(kTemplate);
}

// Attaches to a running host or starts one and waits for the plug-in. 1 attached.
int GetAutoCADApp(ICadHost& host) {
  if (!CWndOpr::OleInit(1)) return 0;
  if (!host.Attach()) {
    if (!host.IsRegistered()) return 0;
    const std::string location = HostLocation();
    const std::string profile = HostProfile();
    std::string program = location.empty() ? std::string()
                                           : CStringOpr::combinePathString(location, "acad.exe");
    std::vector<std::string> argv{program};
    if (!profile.empty()) {
      argv.push_back("/p");
      argv.push_back(profile);
    }
    // A program that cannot start is said at once, not after a long wait.
    if (program.empty() || !host.StartProcess(argv)) {
      plat::Ui().MessageBox(kCannotStart, "", plat::MB_OK);
      return 0;
    }
    const CadStartOptions opt = CWndOpr::GetCadStartOptions();
    const int poll = opt.pollMs > 0 ? opt.pollMs : 1;
    const long passes = std::max(1, opt.timeoutMs / poll);
    // The program path is shown, so a person sees what is being started.
    plat::Ui().ProgressBegin(kStartCaption, program, 100);
    bool found = false;
    for (long pass = 1; pass <= passes; ++pass) {
      int err = 0;
      // The handle is closed before the sleep: a name held here would make the
      // plug-in's own create find it taken.
      { auto m = plat::NamedMutex::Create(kStartMutex, &err); }
      found = err == plat::kErrorAlreadyExists;
      Sleep(poll);
      if (!plat::Ui().ProgressStep((pass % 300) / 3, kWaitText)) {
        plat::Ui().ProgressEnd();
        return 0;
      }
      Pump();
      if (found) break;
      if (!host.ProcessRunning()) break;  // the program ended: no plug-in will come
    }
    if (found) Sleep(opt.settleMs);
    const bool attached = host.Attach();
    plat::Ui().ProgressEnd();
    if (!attached) {
      plat::Ui().MessageBox(kCannotStart, "", plat::MB_OK);
      return 0;
    }
    if (!found)
      plat::Ui().Diagnostic("AutoCAD started without the Quorvid plug-in (" +
                            std::string(kStartMutex) + " was not created)");
  }
  host.SetVisible(true);
  UseDocument(host);
  QRect main;
  if (!host.MainWindowRect(main)) return 1;
  host.BringToFront();
  host.SetWindowState(3);
  PlaceMainToolBar(host, main);
  return 1;
}

}  // namespace

ICadHost::~ICadHost() = default;
ICadHost* CadHost() { return g_host; }
void SetCadHost(ICadHost* host) { g_host = host; }

void CWndOpr::SetCadStartOptions(const CadStartOptions& options) { g_options = options; }
CadStartOptions CWndOpr::GetCadStartOptions() { return g_options; }

int CWndOpr::FindAutoCADApp() {
  ICadHost* host = CadHost();
  if (!host) return 0;
  try {
    for (int i = 0; i < 5; ++i) {
      if (host->Attach()) return 1;
      Sleep(10);
    }
  } catch (...) {
  }
  return 0;
}

int CWndOpr::IsValidHostCommand(const std::string& sCommand, std::string* pWhy) {
  return quorhost::IsValidHostCommand(sCommand, pWhy);
}

std::string CWndOpr::QuoteCommandPath(const std::string& path) {
  return quorhost::IsValidCommandPath(path) ? "\"" + path + "\"" : std::string();
}

int CWndOpr::RunCommandAutoCADApp(const std::string& sCommand) {
  std::string why;
  if (!IsValidHostCommand(sCommand, &why)) {
    plat::Ui().Diagnostic("CAD host command refused (" + why + ")");
    return 0;
  }
  ICadHost* host = CadHost();
  if (!host) return 0;  // no host is installed for automation
  int result = 0;
  // The callers are menu and button handlers: a call the host refuses ends here.
  try {
    if (GetAutoCADApp(*host)) {
      UseDocument(*host);
      host->SendCommand(sCommand);
      result = 1;
    }
  } catch (const std::exception& e) {
    plat::Ui().MessageBox(std::string("AutoCAD 拒绝了命令：") + e.what(), "", plat::MB_OK | plat::MB_ICONERROR);
    result = 0;
  } catch (...) {
    plat::Ui().MessageBox("AutoCAD 拒绝了命令。", "", plat::MB_OK | plat::MB_ICONERROR);
    result = 0;
  }
  try {
    host->Detach();
  } catch (...) {
  }
  return result;
}

int CWndOpr::OleInit(int /*bShowMsg*/) {
  // No object layer needs starting here; the text stays for callers that show it:
  // "Initializtion COM DLL failing!".
  return 1;
}

int CWndOpr::OleUnInit(int bShowMsg) {
  if (t_appOleInit) {
    t_appOleInit = false;
    return 1;
  }
  if (bShowMsg) plat::Ui().MessageBox("No need to close!", "", plat::MB_OK);
  return 0;
}

void CWndOpr::SetAppOleInitialized(bool set) { t_appOleInit = set; }
