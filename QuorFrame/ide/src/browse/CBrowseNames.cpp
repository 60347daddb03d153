/*
 * Works on names and paths as text: checks a name typed for a new entry, turns it into a path in
 * the shown folder, and splits paths into folder and last component. NewPath asks CheckNewName
 * first and builds nothing from a refused name. CurrentFolder relies on IsFile, which judges by
 * the ending alone and never looks at the disk.
 */
#include "QuorFrame/CBrowseNames.h"

#include <cctype>

#include "QuorStd/CStringOpr.h"
#include "core/FrameText.h"

namespace {

// The last character is kept, so "/" stays the root, while "C:\\" becomes "C:".
std::string StripTrailing(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

}  // namespace

// An empty result means the name is accepted; otherwise it is the message to show.
std::string CBrowseNames::CheckNewName(const std::string& name) {
  if (name.find_first_not_of(" \t") == std::string::npos) return "名称不能为空。";
  // Taken as unsigned, since the bytes of a UTF-8 name could otherwise be negative and pass for
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "名称中不能有控制字符。";
  // The name is one component of the shown folder: a separator or ".." would place the
  // new file or folder somewhere else.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return "名称“" + name + "”中不能有路径分隔符（/ 或 \\）。";
  if (name == "." || name == "..") return "名称不能是“" + name + "”。";
  return std::string();
}

std::string CBrowseNames::DefaultNewName(const std::string& ext) {
  const std::string e = frametext::CLower(ext);
  if (e == ".qcf") return "模型1";
  if (e == ".txt") return "文本1";
  if (e == ".lua") return "脚本1";
  if (e == ".mni") return "菜单1";
  return "文件1";
}

std::string CBrowseNames::NewPath(const std::string& folder, const std::string& name,
                                  const std::string& ext, std::string* error) {
  const std::string why = CheckNewName(name);
  if (!why.empty()) {
    if (error) *error = why;
    return std::string();
  }
  if (folder.empty()) {
    if (error) *error = "没有选定文件夹。";
    return std::string();
  }
  std::string path = CStringOpr::GetFilePath(folder, name, ext, 1, "");
  if (path.empty() && error) *error = "文件夹中没有可用的名称：" + name + ext;
  return path;
}

int CBrowseNames::IsFile(const std::string& path, const std::vector<std::string>& exts) {
  const std::string p = frametext::CLower(path);
  for (const std::string& ext : exts) {
    const std::string e = frametext::CLower(ext);
    // The path must be longer than the ending: "a.txt" matches ".txt", a bare ".txt" does not.
    if (!e.empty() && p.size() > e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0)
      return 1;
  }
  return 0;
}

// With ".txt" listed, "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives "". A path with
// another ending is taken as a folder and comes back unchanged.
std::string CBrowseNames::CurrentFolder(const std::string& curFile,
                                        const std::vector<std::string>& exts) {
  if (!IsFile(curFile, exts)) return curFile;
  const size_t cut = curFile.find_last_of("/\\");
  if (cut == std::string::npos) return std::string();
  return cut == 0 ? std::string("/") : curFile.substr(0, cut);
}

std::string CBrowseNames::LastComponent(const std::string& path) {
  const std::string p = StripTrailing(path);
  if (p == "/" || p == "\\") return std::string();
  const size_t cut = p.find_last_of("/\\");
  std::string last = cut == std::string::npos ? p : p.substr(cut + 1);
  // A drive root ("C:") has no name of its own.
  if (last.size() == 2 && last[1] == ':') return std::string();
  return last;
}
