// QuorvidSetup takes its role from its own name: as QuorvidSetup the settings window;
// under another name a launcher of the model program of that name (a trailing "x64"
// picks the 64-bit folder). Packages are installed only from the settings window, right
// after their download was checked: a file that merely lies in the folder is never
// installed.
#include <strings.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "CSetupDlg.h"
#include "QuorvidSetup/SetupAddins.h"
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
  if (::strcasecmp(title.c_str(), "QuorvidSetup") != 0 && word != "uninstall") {
    const bool x64 = title.find("x64") != std::string::npos;
    std::string name = title;
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "x64") == 0) name.resize(name.size() - 3);
    const std::string program = folder + (x64 ? "/Sys20x64/" : "/Sys20/") + name;
    return plat::StartProgram(program, std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
  }
  QApplication app(argc, argv);
  SetupUiHost ui;
  JHostProductArray hosts;
  hosts.Scan();
  if (word == "uninstall") {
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
