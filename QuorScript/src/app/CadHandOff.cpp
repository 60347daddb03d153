#include "app/CadHandOff.h"

#include <cstdlib>
#include <vector>

#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

namespace quorscript {

namespace {


// Keeps the script reader's message box (meant for a window) off the console while a
// file is only looked at.
class HandOffQuietUi : public plat::HeadlessUiHost {
 public:
  HandOffQuietUi() : previous_(&plat::Ui()) {
    echo = false;
    plat::SetUiHost(this);
  }
  ~HandOffQuietUi() override { plat::SetUiHost(previous_ == this ? nullptr : previous_); }
  HandOffQuietUi(const HandOffQuietUi&) = delete;
  HandOffQuietUi& operator=(const HandOffQuietUi&) = delete;

 private:
  plat::UiHost* previous_;
};

}  // namespace

int IsOpenExeLocal() {
  const std::string key = "Software\\Quorvid\\" + STDGlobeInfo()->GetSoftName();
  std::string value;
  CReg::QueryValueEx(plat::HKEY_LOCAL_MACHINE, key, "OpenExe", value, 0, nullptr);
  if (!value.empty() && std::atoi(value.c_str()) != 1) return 0;
  return 1;
}

int IsCadScript(const std::string& path, const std::string& root) {
  const std::string base = root.empty() ? STDGlobeInfo()->m_sRootPath : root;
  std::vector<std::string> folders;
  CStringOpr::getSubFolderInFolder(base.c_str(), folders);
  for (const std::string& folder : folders) {
    const std::string name = plat::AsciiLower(CStringOpr::getNameExtWithoutPath(folder));
    if (name.size() <= 3 || name.compare(0, 3, "sys") != 0) continue;
    JScript script;
    {
      HandOffQuietUi quiet;
      if (!script.ReadFile(path, 0)) return 0;
    }
    return script.GetAction(-1).m_nKind == 0 ? 1 : 0;
  }
  return 0;
}

std::string HostCommandFor(StartKind kind, const std::string& path) {
  if (path.empty()) return std::string();
  switch (kind) {
    case StartKind::kEditor:
      return "QC_MODIFY \"" + path + "\" ";
    case StartKind::kImageMenu:
      return "QC_MENU \"" + path + "\"  ";
    case StartKind::kRunFrame:
    default:
      return "QC_OPEN \"" + path + "\" \" \" ";
  }
}

bool ShouldOfferToHost(StartKind kind, const std::string& path, const std::string& root) {
  if (path.empty() || !CHostCommand::IsValidCommandPath(path)) return false;
  if (IsOpenExeLocal()) return false;
  // Image menus are not put to the plug-in test.
  if (kind == StartKind::kImageMenu) return true;
  return IsCadScript(path, root) != 0;
}

int HandToHost(StartKind kind, const std::string& path, const std::string& root) {
  if (!ShouldOfferToHost(kind, path, root)) return 0;
  return CHostCommand::RunCommandAutoCADApp(HostCommandFor(kind, path)) ? 1 : 0;
}

}  // namespace quorscript
