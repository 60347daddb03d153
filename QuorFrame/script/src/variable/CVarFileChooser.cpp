#include "QuorFrame/CVarFileChooser.h"

#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"

namespace {
constexpr const char* kAllFilesFilter = "所有文件(*.*)|*.*||";

bool Ask(const plat::FileDialogRequest& req, std::string& chosen) {
  std::vector<std::string> paths;
  if (!plat::Ui().FileDialog(req, paths) || paths.empty() || paths[0].empty()) return false;
  chosen = paths[0];
  return true;
}
}  // namespace

bool CVarFileChooser::ChooseFile(bool open, const std::string& initialPath, std::string& chosen) {
  plat::FileDialogRequest req;
  req.open = open;
  req.filter = kAllFilesFilter;
  req.initialPath = initialPath;
  if (open) {
    req.defaultExt = "*";
  } else {
    std::string ext = CStringOpr::getExt(initialPath);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    req.defaultExt = ext;
  }
  return Ask(req, chosen);
}

bool CVarFileChooser::ChooseFolder(const std::string& initialPath, std::string& chosen) {
  plat::FileDialogRequest req;
  req.pickFolder = true;
  req.initialPath = initialPath;
  return Ask(req, chosen);
}
