#pragma once
// The application profile the script editor remembers its find, replace and page-setup
// choices in: sections of a settings file in the per-user settings folder, named after
// the application ("<application name>.ini", "Quorvid.ini" without a name).
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CEditorProfile {
 public:
  // The settings file; a name without a folder lies in the per-user settings folder.
  static std::string File();
  // Overrides the file (empty restores the default).
  static void SetFile(const std::string& sFile);
  static int GetProfileInt(const std::string& section, const std::string& key, int nDefault);
  static std::string GetProfileString(const std::string& section, const std::string& key,
                                      const std::string& sDefault = std::string());
  static bool WriteProfileInt(const std::string& section, const std::string& key, int nValue);
  static bool WriteProfileString(const std::string& section, const std::string& key, const std::string& sValue);
};
