#pragma once
// The file and folder choosers that variable cells open (variable grid, parameter grid):
// one request set-up, asked through the platform's file dialog hook.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CVarFileChooser {
 public:
  // Opens (open) or saves a file of any kind, starting at initialPath; a save proposes
  // the extension of initialPath. False when nothing was chosen.
  static bool ChooseFile(bool open, const std::string& initialPath, std::string& chosen);
  // Picks a folder, starting at initialPath. False when nothing was chosen.
  static bool ChooseFolder(const std::string& initialPath, std::string& chosen);
};
