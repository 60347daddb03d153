#pragma once
// Hands command lines to the CAD host. The core cannot link the control library that
// starts and drives the host: it runs the registered "QRCTRL_RUN_CAD_COMMAND", which a
// window session registers, and refuses with 0 without it. Every line is checked first,
// since paths of scripts go into these lines in double quotes.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CHostCommand {
 public:
  static constexpr const char* kRunnerName = "QRCTRL_RUN_CAD_COMMAND";
  // 1 when the command was handed to the host, 0 when it was refused or no host could
  // be reached. A command with a control character, or with a '"' inside a quoted
  // path, is refused and reported through the diagnostic hook.
  static int RunCommandAutoCADApp(const std::string& sCommand);
  // 1 when the text is a single command line whose quoted fields hold no '"' of their
  // own: the quotes pair up and each closing quote ends a field.
  static int IsValidHostCommand(const std::string& sCommand, std::string* pWhy = nullptr);
  // 1 when a path may be written into a quoted host command field.
  static int IsValidCommandPath(const std::string& sPath);
};
