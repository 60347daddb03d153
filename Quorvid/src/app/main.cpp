// Quorvid, the main program: scripts in tabs, or one script run without a window.
#include <iostream>
#include <string>
#include <vector>

#include "app/QuorvidCore.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"
#include "ui/main/QuorvidApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  using namespace quorvid;
  const CommandLine cl = ParseCommandLine(args);
  switch (cl.shell) {
    case CommandLine::kHelp:
      std::cout << kUsage;
      return 0;
    case CommandLine::kBad:
      std::cerr << "Quorvid: " << cl.error << "\n" << kUsage;
      return kBadCommandLine;
    case CommandLine::kPrintTo:
      plat::SetUiHost(nullptr);  // messages go to standard error
      RegisterFunctions();
      return RunPrintTo(cl.script, cl.action);
    case CommandLine::kOpen:
    default:
      return RunWithWindow(argc, argv, cl.files);
  }
}
