// QuorCADSetup: the command words "start", "quorcode", "all" and "null" run without a
// window; otherwise the main dialog (and the question of "uninstall") need one.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "CCADSetupDlg.h"
#include "QuorCADSetup/CadSetupStart.h"
#include "SetupUiHost.h"
#include "platform/Display.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(
          "usage: QuorCADSetup [start|quorcode|all|null|uninstall]\n"
          "  start      start the default QuorHost profile\n"
          "  quorcode   like start; the script program when no QuorHost is found\n"
          "  all        register the loader in every QuorHost release and profile\n"
          "  null       remove that registration\n"
          "  uninstall  ask, then as null\n"
          "Without a word: the main dialog.\n"
          "Exit status: 0 done, 1 failed, 3 no window could be opened.\n",
          stdout);
      return 0;
    }
    if (a == "start" || a == "quorcode" || a == "all" || a == "null") return RunCadSetup(args, nullptr);
  }
  // Said rather than left to the window system, which ends the process with an abort.
  std::string why;
  if (!plat::DisplayAvailable(why)) {
    std::fprintf(stderr, "QuorCADSetup: cannot open a window: %s\n", why.c_str());
    return 3;
  }
  QApplication app(argc, argv);
  SetupUiHost ui;
  return RunCadSetup(args, &RunCadSetupDialog);
}
