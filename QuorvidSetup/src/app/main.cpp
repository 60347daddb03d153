// QuorvidSetup takes its role from its own name: as QuorvidSetup the settings window;
// under another name a launcher of the model program of that name (a trailing "x64"
// picks the 64-bit folder). Packages are installed only from the settings window, right
// after their download was checked: a file that merely lies in the folder is never
// installed.
#include <QApplication>
#include <filesystem>
#include <string>

#include "CSetupDlg.h"
#include "QuorvidSetup/SetupAddins.h"
#include "QuorvidSetup/SetupLauncher.h"
#include "SetupUiHost.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path self = plat::ProgramFile();
  const std::string folder = self.parent_path().string();
  const std::string title = self.stem().string();
  std::string word;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-' && argv[i][0] != '/') {
      word = argv[i];
      break;
    }
  const SetupRole role = SetupRoleOf(title, word);
  if (role == SetupRole::Launcher)
    return plat::StartProgram(SetupLauncherTarget(folder, title), std::vector<std::string>(argv + 1, argv + argc))
               ? 0
               : 1;
  QApplication app(argc, argv);
  SetupUiHost ui;
  JHostProductArray hosts;
  hosts.Scan();
  if (role == SetupRole::Uninstall) {
    if (plat::Ui().MessageBox("是所有 Revit 上都不加载本软件吗？", "Quorvid软件", plat::MB_YESNO) == plat::IDYES) {
      hosts.SetAllLoad(0);
      std::string why;
      return hosts.Apply(folder, why) ? 0 : 1;
    }
    return 0;
  }
  CSetupDlg dlg(folder, hosts);
  dlg.exec();
  return 0;
}
