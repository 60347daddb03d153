#include <algorithm>
#include <cctype>
#include <filesystem>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "core/FrameText.h"

namespace fs = std::filesystem;

namespace {

std::string TrimSlash(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Files below folder with the extension (its dot, any letter case), sorted by folder and
// then name. Folder links are not followed, so a link loop ends nothing; unreadable
// folders are skipped.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext) {
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fec;
    if (frametext::CLower(it->path().extension().string()) == ext && it->is_regular_file(fec))
      files.push_back(it->path().string());
  }
  const auto key = [](const std::string& p) {
    const fs::path f(p);
    return std::make_pair(frametext::CLower(f.parent_path().string()), frametext::CLower(f.filename().string()));
  };
  std::stable_sort(files.begin(), files.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  return files;
}

// Folder levels of an absolute folder ("/a/b" has two).
int DirCount(const std::string& folder) {
  int n = 0;
  for (const auto& part : fs::path(folder).relative_path())
    if (!part.empty()) ++n;
  return n;
}

}  // namespace

std::string CFrameParam::IndexMenuPath(const std::string& folder) {
  return TrimSlash(folder) + "/索引菜单.mni";
}

void CFrameParam::BuildIndexMenu(const std::string& folderIn, JImgMenuArray& menu) {
  const std::string folder = TrimSlash(folderIn);
  menu.clear();
  menu.m_nCurGroup = 0;
  menu.m_sMenuName =
      DirCount(folder) > 1 ? fs::path(folder).filename().string() : std::string(kIndexMenuName);

  JImgMenuItem group;
  group.m_nRowCount = 4;
  group.m_nColCount = 3;
  group.m_dCellWidth = 100.0;
  group.m_dCellHeight = 100.0;
  group.m_nBlackBack = 1;
  group.m_nColorful = 1;
  group.m_nShowTip = 1;
  group.m_nCurSel = 0;
  std::string groupKey;
  bool open = false;
  for (const std::string& file : ListFiles(folder, ".qcf")) {
    const fs::path rel = fs::path(file).lexically_relative(folder);
    // The group is the whole folder below the chosen one, so that folders sharing the
    // first characters of their names stay apart; only the tab's caption is cut.
    const std::string key = rel.parent_path().generic_string();
    if (!open || key != groupKey) {
      if (open && !group.m_aButtons.empty()) menu.push_back(group);
      group.m_aButtons.clear();
      const std::string holder = fs::path(file).parent_path().string();
      const std::string name = DirCount(holder) > 1 ? fs::path(holder).filename().string()
                                                    : std::string(kIndexGroup);
      group.m_sGroupName = CStringOpr::GetStringByLength(name, 12);
      group.m_sGroupTip = key.empty() ? name : key;
      groupKey = key;
      open = true;
    }
    CJButtonParam b;
    b.m_sName = rel.empty() ? file : rel.generic_string();
    b.m_sCaption = CStringOpr::getNameWithoutPath(file);
    b.m_sBitmap2 = CScriptPreviewCache::HasVariables(file) ? "0" : "1";
    b.m_sBitmap = "0";
    group.m_aButtons.push_back(b);
  }
  if (open && !group.m_aButtons.empty()) menu.push_back(group);
}

int CFrameParam::BulidMniMenu() {
  plat::FileDialogRequest req;
  req.pickFolder = true;
  req.title = kIndexFolderTitle;
  req.initialPath = STDGlobeInfo()->GetDownload();
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty() || chosen[0].empty()) return 0;
  const std::string folder = TrimSlash(chosen[0]);
  const std::string path = IndexMenuPath(folder);
  std::error_code ec;
  if (fs::exists(path, ec) &&
      plat::Ui().Question(path + "\n" + kIndexExistsText, "Quorvid软件",
                          plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) != plat::IDYES)
    return 0;
  JImgMenuArray menu;
  BuildIndexMenu(folder, menu);
  if (!menu.SaveToolbarFile(path)) {
    plat::Ui().MessageBox("无法写入索引菜单文件：\n" + path, "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  STDGlobeInfo()->RunFunction(FrameOpeners::kOpenMniMenu, path, "", "", "", "", "");
  return 1;
}

std::vector<std::string> CFrameParam::FolderMenuFiles(const std::string& folder) {
  std::vector<std::string> files = ListFiles(TrimSlash(folder), ".mni");
  const std::vector<std::string> scripts = ListFiles(TrimSlash(folder), ".qcf");
  files.insert(files.end(), scripts.begin(), scripts.end());
  return files;
}
