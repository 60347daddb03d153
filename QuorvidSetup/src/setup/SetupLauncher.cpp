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

#include <sys/stat.h>

namespace {
bool IsDir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool DropTail(std::string& s, const std::string& tail) {
  if (s.size() < tail.size() || s.compare(s.size() - tail.size(), tail.size(), tail) != 0) return false;
  s.resize(s.size() - tail.size());
  return true;
}
}  // namespace

int SetupInstallState(const std::string& installFolder) {
  if (IsDir(installFolder + "/Sys20x64")) return 1;
  if (IsDir(installFolder + "/Sys20")) return 0;
  return -1;
}

std::string SetupFolderWithSuffix(const std::string& current, bool makeFolder, bool x64) {
  std::string base = current;
  if (!DropTail(base, "/")) DropTail(base, "\\");
  DropTail(base, "x64");
  DropTail(base, "QuorModel");
  if (base.empty() || (base.back() != '/' && base.back() != '\\')) base += "/";
  if (makeFolder) base += std::string("QuorModel") + (x64 ? "x64" : "") + "/";
  return base;
}
