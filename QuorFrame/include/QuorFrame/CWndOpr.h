#pragma once
// Hands command lines to the CAD host. No CAD host is reachable on this machine yet, so
// a valid command is refused with 0 after it has been checked; the check stays when a
// host arrives, since paths of scripts go into these lines in double quotes.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CWndOpr {
 public:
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
