#include "QuorvidSetup/SetupLauncher.h"

#include <strings.h>

SetupRole SetupRoleOf(const std::string& title, const std::string& word) {
  if (word == "uninstall") return SetupRole::Uninstall;
  return ::strcasecmp(title.c_str(), "QuorvidSetup") == 0 ? SetupRole::Settings : SetupRole::Launcher;
}

std::string SetupLauncherTarget(const std::string& installFolder, const std::string& title) {
  std::string name = title;
  const bool x64 = name.size() > 3 && name.compare(name.size() - 3, 3, "x64") == 0;
  if (x64) name.resize(name.size() - 3);
  std::string folder = installFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + (x64 ? "/Sys20x64/" : "/Sys20/") + name;
}
