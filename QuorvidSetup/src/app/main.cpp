// QuorvidSetup takes its role from its own name: as QuorvidSetup the settings window;
// under another name a launcher of the model program of that name (a trailing "x64"
// picks the 64-bit folder). Packages are installed only from the settings window, right
// after their download was checked: a file that merely lies in the folder is never
// installed.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CSetupDlg.h"
#include "QuorvidSetup/SetupAddins.h"
#include "QuorvidSetup/SetupLauncher.h"
#include "SetupUiHost.h"
#include "platform/Display.h"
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
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(
          "usage: QuorvidSetup [uninstall]\n"
          "  (no word)   the settings window: updates, the other hosts' add-in switches\n"
          "  uninstall   ask, then switch the add-ins off in every host\n"
          "Under another program's name it starts that model program from the install.\n"
          "Exit status: 0 done, 1 failed, 3 no window could be opened.\n",
          stdout);
      return 0;
    }
  const SetupRole role = SetupRoleOf(title, word);
  if (role == SetupRole::Launcher)
    return plat::StartProgram(SetupLauncherTarget(folder, title), std::vector<std::string>(argv + 1, argv + argc))
               ? 0
               : 1;
  // Said rather than left to the window system, which ends the process with an abort.
  std::string why;
  if (!plat::DisplayAvailable(why)) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", title.c_str(), why.c_str());
    return 3;
  }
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
