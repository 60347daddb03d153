// Script functions that ask for files and folders through the dialog hook: a window
// session shows its dialogs, a run without a window answers "cancelled".
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Param;

namespace {

const char* const kAllFiles = "All Files (*.*)|*.*||";

void AnswerChoice(bool ok, const std::vector<std::string>& chosen) {
  if (!ok || chosen.empty()) {
    STDGlobeInfo()->SetResult("0");
    return;
  }
  std::string joined;
  for (size_t i = 0; i < chosen.size(); ++i) joined += (i ? "||" : "") + chosen[i];
  STDGlobeInfo()->SetResult("1");
  STDGlobeInfo()->AddResult(joined);
}

// A shortcut is answered as what it points to.
std::string Expand(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p(path);
  if (plat::AsciiLower(p.extension().string()) == ".lnk" || std::filesystem::is_symlink(p, ec)) {
    const std::filesystem::path t = std::filesystem::canonical(p, ec);
    if (!ec) return t.string();
  }
  return path;
}

}  // namespace

void CRunJImage::OpenFileDlg() {
  plat::FileDialogRequest req;
  req.open = qcfunc::ReadInt(Param(0)) != 0;
  req.defaultExt = Param(1);
  if (!req.defaultExt.empty() && req.defaultExt[0] == '.') req.defaultExt.erase(0, 1);
  const std::string name = Param(2), folder = Param(5);
  req.filter = Param(3).empty() ? kAllFiles : Param(3);
  req.title = Param(4);
  req.initialPath = folder.empty() ? name
                    : name.empty() ? folder
                                   : (std::filesystem::path(folder) / name).string();
  std::vector<std::string> chosen;
  const bool ok = plat::Ui().FileDialog(req, chosen);
  if (ok && !chosen.empty()) chosen.resize(1);
  AnswerChoice(ok, chosen);
}

void CRunJImage::OpenFilesDlg() {
  plat::FileDialogRequest req;
  req.open = true;
  req.multiSelect = true;
  req.defaultExt = Param(1);
  if (!req.defaultExt.empty() && req.defaultExt[0] == '.') req.defaultExt.erase(0, 1);
  req.initialPath = Param(2);
  req.filter = Param(3).empty() ? kAllFiles : Param(3);
  std::vector<std::string> chosen;
  AnswerChoice(plat::Ui().FileDialog(req, chosen), chosen);
}

void CRunJImage::OpenDirDlg() {
  plat::FileDialogRequest req;
  req.open = true;
  req.pickFolder = true;
  req.multiSelect = qcfunc::ReadInt(Param(0)) == 1;
  std::vector<std::string> chosen;
  const bool ok = plat::Ui().FileDialog(req, chosen);
  if (ok && !req.multiSelect && chosen.size() > 1) chosen.resize(1);
  for (std::string& c : chosen) c = Expand(c);
  STDGlobeInfo()->m_arySelectFile = chosen;
  AnswerChoice(ok, chosen);
}
