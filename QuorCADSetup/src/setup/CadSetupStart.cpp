#include "QuorCADSetup/CadSetupStart.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/NamedMutex.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "Quorvid软件";

bool IsFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  s.erase(0, s.find_first_not_of(ws));
  const std::size_t e = s.find_last_not_of(ws);
  s.erase(e == std::string::npos ? 0 : e + 1);
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

void Tell(const std::string& text) { plat::Ui().MessageBox(text, kCaption, plat::MB_OK | plat::MB_ICONWARNING); }

std::string Resolve(const std::string& name, const std::string& folder) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  return n[0] == '/' ? n : folder + n;
}

}  // namespace

std::string RedirectScriptFile(const std::string& line, const std::string& installFolder) {
  std::string s = Trim(line);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  // One file and nothing else: no further quotes, no switch in front, no words after.
  if (s.empty() || s.find('"') != std::string::npos || s[0] == '-') return std::string();
  const std::string low = Lower(s);
  if (!EndsWith(low, ".qcf") && !EndsWith(low, ".mni")) return std::string();
  const std::string path = Resolve(s, installFolder);
  return IsFile(path) ? path : std::string();
}

std::string RedirectProgram(const std::string& line, const std::string& installFolder) {
  std::string s = Trim(line);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  if (s.empty() || s.find('"') != std::string::npos || s[0] == '-') return std::string();
  std::string path = Resolve(s, installFolder);
  // Windows lists name programs with ".exe"; the program here has none.
  if (!IsFile(path) && EndsWith(Lower(path), ".exe")) path.resize(path.size() - 4);
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  const fs::path root = fs::weakly_canonical(installFolder, ec);
  if (ec || !IsFile(real.string()) || ::access(real.c_str(), X_OK) != 0) return std::string();
  if (!plat::IsInsideFolder(root.string(), real.string())) return std::string();
  return real.string();
}

bool StartDefaultHost(CCADSetupGlobeInfo& g) {
  if (g.m_aProducts.empty()) {
    Tell("您的计算机没有安装 QuorHost 软件！\n请安装后重新运行设置！");
    return false;
  }
  const JAcadProduct& d = g.m_aProducts.m_default;
  std::vector<std::string> args = {"--profile", d.m_sProfile};
  if (!CADSetupStarter()(g.GetHostProgram(), args)) {
    Tell("无法启动 " + g.GetHostProgram() + "。");
    return false;
  }
  return true;
}

bool OpenScriptProgram(CCADSetupGlobeInfo& g, const std::string& file) {
  if (!g.HasScriptProgram()) return false;
  std::vector<std::string> args;
  if (file.empty()) {
    const std::string sample = g.m_sInstallPath + "../Support/Sample/机械冲头.qcf";
    args = {"/p", sample};
  } else {
    args = {file};
  }
  return CADSetupStarter()(g.GetScriptProgram(), args);
}

int RunCadSetup(const std::vector<std::string>& args, const CadSetupDialogRunner& dialog,
                const std::string& installFolder) {
  static std::unique_ptr<plat::NamedMutex> running = plat::NamedMutex::Create("QuorvidForAutoCADSetup");
  CCADSetupGlobeInfo& g = CADSetupGlobeInfo();
  g.Init(installFolder);
  std::string word;
  for (const std::string& a : args)
    if (!a.empty() && a[0] != '/' && a[0] != '-') {
      word = a;
      break;
    }

  if (word.empty() && g.HasScriptProgram()) {
    const std::string rx = g.m_sInstallPath + "QuorCADSetup.rx";
    for (const std::string& line : Lines(rx)) {
      const std::string low = Lower(line);
      if (low.find(".qcf") == std::string::npos && low.find(".mni") == std::string::npos) continue;
      const std::string file = RedirectScriptFile(line, g.m_sInstallPath);
      if (file.empty()) {
        Tell("转向文件 " + rx + " 中的这一行不是一个存在的脚本或菜单文件，已拒绝：\n" + line);
        return 1;
      }
      return OpenScriptProgram(g, file) ? 0 : 1;
    }
  }
  if (word.empty()) {
    const std::string ini = g.m_sInstallPath + "QuorCADSetup.ini";
    for (const std::string& line : Lines(ini)) {
      if (Lower(line).find(".exe") == std::string::npos) continue;
      const std::string program = RedirectProgram(line, g.m_sInstallPath);
      if (program.empty()) {
        Tell("设置文件 " + ini + " 中的程序不在安装文件夹内或不存在，已拒绝：\n" + line);
        return 1;
      }
      return CADSetupStarter()(program, {}) ? 0 : 1;
    }
  }
  if (word == "start" || word == "quorcode") {
    if (g.m_aProducts.empty() && word == "quorcode") return OpenScriptProgram(g, std::string()) ? 0 : 1;
    return StartDefaultHost(g) ? 0 : 1;
  }
  if (word == "all") {
    g.ApplySwitches(0, -1, 0, 0);
    return g.RegisterProduct() ? 0 : 1;
  }
  if (word == "uninstall") {
    if (plat::Ui().Question("是所有QuorHost上都不加载本软件吗？", kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION,
                            plat::IDNO) != plat::IDYES)
      return 0;
    word = "null";
  }
  if (word == "null") {
    g.ApplySwitches(1, -1, 1, 0);
    return g.UnregisterProduct() ? 0 : 1;
  }
  CadSetupChoice choice;
  if (!dialog || !dialog(g, choice)) return 0;
  g.ApplySwitches(choice.associateQcf ? 0 : 1, choice.openScriptMode, choice.associateMni ? 0 : 1,
                  choice.runOutside ? 1 : 0);
  // Registered first, so that the host started now already loads with the new choices.
  const bool ok = g.RegisterProduct();
  if (ok && choice.startNow && !g.m_aProducts.empty()) StartDefaultHost(g);
  return ok ? 0 : 1;
}
