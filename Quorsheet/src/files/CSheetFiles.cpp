#include "Quorsheet/CSheetFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"

namespace {

std::string FilesFolder(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

void WarnFiles(const std::string& text) { plat::Ui().MessageBox(text, "Quorsheet", plat::MB_OK | plat::MB_ICONWARNING); }

}  // namespace

std::string CSheetFiles::Folder() {
  const std::string folder = FilesFolder(STDGlobeInfo()->GetLocaPath() + "Table/");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

bool CSheetFiles::IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  if (name.find("..") != std::string::npos) return false;
  if (name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      return false;
  return true;
}

std::vector<CSheetFiles::Template> CSheetFiles::List(const std::string& folderIn) {
  const std::string folder = FilesFolder(folderIn);
  std::vector<std::string> files;
  CStringOpr::FindFile(files, folder + "*.qst", 0);
  std::sort(files.begin(), files.end());
  std::vector<Template> out;
  for (const std::string& f : files) {
    CTableTitleParam title;
    if (!title.ReadFile(f)) continue;
    Template t;
    t.path = f;
    t.name = title.m_sTitleName;
    t.type = title.m_sType;
    t.kind = title.m_nTitleData;
    if (!t.name.empty()) out.push_back(std::move(t));
  }
  return out;
}

std::vector<std::string> CSheetFiles::Types(const std::vector<Template>& all) {
  std::vector<std::string> types;
  for (const Template& t : all)
    if (!t.type.empty() && std::find(types.begin(), types.end(), t.type) == types.end()) types.push_back(t.type);
  return types;
}

std::vector<std::string> CSheetFiles::Names(const std::vector<Template>& all, const std::string& type) {
  std::vector<std::string> names;
  for (const Template& t : all)
    if (type.empty() || t.type == type) names.push_back(t.name);
  return names;
}

const CSheetFiles::Template* CSheetFiles::Find(const std::vector<Template>& all, const std::string& name) {
  if (name.empty()) return nullptr;
  for (const Template& t : all)
    if (t.name == name) return &t;
  return nullptr;
}

int CSheetFiles::SaveTemplate(CTableTitleParam& title, const std::string& folder) {
  if (!IsPlainName(title.m_sTitleName)) {
    WarnFiles(kBadName);
    return 0;
  }
  if (!title.SaveFile(FilesFolder(folder) + title.m_sTitleName + ".qst")) {
    WarnFiles("表头文件写入失败：" + title.m_sTitleName);
    return 0;
  }
  return 1;
}

int CSheetFiles::DeleteTemplate(const Template& t) {
  std::error_code ec;
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::remove(t.path, ec) || !std::filesystem::exists(t.path, ec)) return 1;
  }
  return 0;
}

int CSheetFiles::ReadTemplate(const Template& t, CTableTitleParam& title) { return title.ReadFile(t.path); }

int CSheetFiles::AutoSave(CTableParam& table, const std::string& folder) {
  return table.SaveFile(FilesFolder(folder) + kAutoSave);
}

int CSheetFiles::ReadAutoSave(CTableParam& table, const std::string& folder) {
  return table.LoadFile(FilesFolder(folder) + kAutoSave);
}

int CSheetFiles::OpenTable(CTableParam& table, const std::string& path) {
  CTableParam read;
  if (!read.LoadFile(path)) {
    WarnFiles("表格文件无法读取或已损坏：" + path);
    return 0;
  }
  table = std::move(read);
  return 1;
}
