/*
 * Stores the folder pane's labels as numbered keys in a settings file and chooses the ones a pane
 * starts with. Initial calls Load on the settings file, then on the defaults file, and takes
 * BuiltIn when both give nothing. The title functions share CBrowseNames::LastComponent and differ
 * in what they fall back to. The last two functions deal with showing a script file's folder on
 * the desktop.
 */
#include "QuorFrame/CSideLabels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "QuorFrame/CBrowseNames.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"

namespace {

// An empty path stays empty, because it has a meaning of its own and must not turn into the root.
// The separator is added so that the root is passed on as a folder.
std::string Resolve(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return path;
  std::string base = root;
  if (base.back() != '/') base += '/';
  const std::string abs = CStringOpr::GetAbsolutePath(path, base);
  return abs.empty() ? path : abs;
}

}  // namespace

// Key(2, "sTitle") gives "LEFTVIEWSTATE_2_sTitle". The longest int needs 11 characters, so the
// prefix fits the buffer.
std::string CSideLabels::Key(int index, const std::string& field) {
  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "LEFTVIEWSTATE_%d_", index);
  return prefix + field;
}

int CSideLabels::Load(const std::string& file, const std::string& section,
                      const std::string& installRoot, std::vector<CSideLabel>& labels,
                      int& active) {
  labels.clear();
  CDataFile data(file);
  int count = data.GetData(section, kCountKey, 0);
  active = data.GetData(section, kCurKey, 0);
  // A count out of range becomes 0 rather than being cut to the limit: 300 reads no labels, and
  // Initial moves on to its next source. The active index is not checked here.
  if (count < 0 || count > kMaxLabels) count = 0;
  for (int i = 0; i < count; ++i) {
    CSideLabel l;
    l.startPath = Resolve(data.GetData(section, Key(i, "sStartPath"), ""), installRoot);
    l.curFile = Resolve(data.GetData(section, Key(i, "sCurFile"), ""), installRoot);
    l.title = data.GetData(section, Key(i, "sTitle"), "");
    labels.push_back(std::move(l));
  }
  return static_cast<int>(labels.size());
}

int CSideLabels::Save(const std::string& file, const std::string& section,
                      const std::vector<CSideLabel>& labels, int active) {
  CDataFile data(file);
  int ok = data.SetData(section, kCountKey, static_cast<int>(labels.size()));
  // The right side of &= is evaluated even after a failure, so the remaining keys are still
  // written.
  ok &= data.SetData(section, kCurKey, active);
  for (size_t i = 0; i < labels.size(); ++i) {
    const int n = static_cast<int>(i);
    ok &= data.SetData(section, Key(n, "sStartPath"), labels[i].startPath);
    ok &= data.SetData(section, Key(n, "sCurFile"), labels[i].curFile);
    ok &= data.SetData(section, Key(n, "sTitle"), labels[i].title);
  }
  return ok ? 1 : 0;
}

std::vector<CSideLabel> CSideLabels::BuiltIn() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  return {{"网络", g->GetDownload(), ""}, {"用户", g->GetLScripPath(), ""},
          {"例子", g->GetSampPath(), ""}};
}

std::string CSideLabels::DefaultsPath() {
  std::string folder = STDGlobeInfo()->GetLocaPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kDefaultsFile;
}

std::vector<CSideLabel> CSideLabels::Initial(const std::string& settFile,
                                             const std::string& section, int& active) {
  const std::string root = STDGlobeInfo()->m_sRootPath;
  std::vector<CSideLabel> labels;
  Load(settFile, section, root, labels, active);
  if (labels.empty()) {
    // The index in the defaults file is dropped; active keeps what the settings file gave. A
    // stored 2 without stored labels thus selects the third built-in label, if the defaults file
    // has none either.
    int ignored = 0;
    Load(DefaultsPath(), section, root, labels, ignored);
  }
  if (labels.empty()) labels = BuiltIn();
  if (active < 0 || active >= static_cast<int>(labels.size())) active = 0;
  return labels;
}

std::string CSideLabels::TitleForNew(const std::string& path) {
  const std::string last = CBrowseNames::LastComponent(path);
  return last.empty() ? std::string("新建图库") : last;
}

std::string CSideLabels::TitleForSet(const std::string& path) {
  const std::string last = CBrowseNames::LastComponent(path);
  if (!last.empty()) return last;
  return path.empty() ? std::string("新建图库") : path;
}

// "/" and "C:" have no last component but do have a folder part, so they become their own title;
// an empty path gets the fixed one.
std::string CSideLabels::TitleForOpen(const std::string& path) {
  const std::string last = CBrowseNames::LastComponent(path);
  if (!last.empty()) return last;
  return path.find_first_of("/\\:") != std::string::npos ? path : std::string("新建目录");
}

int CSideLabels::CanExploreFile(const std::string& filePath) {
  std::string folder = CStringOpr::getPath(filePath);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // With an error code the check does not throw for a folder that cannot be queried; it counts as
  // absent.
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec) ? 1 : 0;
}

int CSideLabels::ExploreFile(const std::string& filePath) {
  if (filePath.empty() || !CStringOpr::FindFile(filePath)) return 0;
  return CStringOpr::OpenDirSelectFile(filePath, 1);
}
