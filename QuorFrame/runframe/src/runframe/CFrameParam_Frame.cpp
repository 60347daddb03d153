#include <filesystem>

#include "QuorFrame/CFrameParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

std::string LowerExt(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

int CFrameParam::NextFrameNumber() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  int n = 0;
  while (g->WndLookUp(kKind, FrameNumberText(n))) ++n;
  return n;
}

std::string CFrameParam::FrameNumberText(int n) { return std::to_string(n); }

std::string CFrameParam::Caption(const std::string& file) {
  return file.empty() ? std::string(kCaption) : std::string(kCaption) + " - [" + file + "]";
}

std::string CFrameParam::ResolveStartFile(const std::string& file, const std::string& settFile) {
  if (file != kLastFile) return file;
  std::string last = kLastFile;
  plat::ReadProfileString(settFile, kSection, "Last_FilePath", last);
  return last;
}

int CFrameParam::LoadFileKind(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return -1;
  const std::string ext = LowerExt(path);
  return ext == ".qcf" || ext == ".mni" ? 1 : 0;
}

std::string CFrameParam::CurSelectFilePath(bool hasTree, const std::string& treePath,
                                           const std::string& dialogScriptPath) {
  if (!hasTree) return std::string();
  const std::string ext = LowerExt(treePath);
  if (ext == ".qcf" || ext == ".mni") return treePath;
  std::error_code ec;
  if (!dialogScriptPath.empty() && fs::is_regular_file(dialogScriptPath, ec))
    return dialogScriptPath;
  return treePath;
}
