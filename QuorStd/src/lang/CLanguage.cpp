#include "QuorStd/CLanguage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/QuorStdModule.h"
#include "core/StdText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultLanguage = "Chinese";
constexpr const char* kSection = "Setting";
constexpr const char* kKey = "Language";
constexpr const char* kTexts = "String";
// Values came through a 1000-character buffer.
constexpr std::size_t kMaxText = 999;

// The installation-wide setting lives in the base settings file.
std::string BaseSettingsFile() { return STDGlobeInfo()->GetSettFile(); }

using quorstd_detail::Slashes;

// A language name becomes a file name in the folder: it must stay a plain name.
bool UsableName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() + 4 > 255) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

using quorstd_detail::IsRegularFile;

bool IsIniName(const std::string& name) {
  return name.size() > 4 && plat::EqualsNoCase(name.substr(name.size() - 4), ".ini");
}

std::string Format(const char* format, const std::string& a, const std::string& b = {}) {
  const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, a.c_str(), b.c_str());
  out.resize(out.size() - 1);
  return out;
}

std::string ReadText(const std::string& file, const std::string& key, const std::string& def) {
  std::string value = def;
  plat::ReadProfileString(file, kTexts, key, value);
  return plat::Utf8Substr(value, 0, kMaxText);
}

struct LanguageFile {
  std::string name;      // file name in the folder
  std::string path;      // the user's copy, else the shipped one
  std::string declared;  // "Setting"/"Language"
};

// The folder with "/" separators and one trailing "/"; empty when none is set.
std::string LanguageFolderOf(const std::string& path) {
  std::string folder = Slashes(path);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The install tree's folder of the same name below Support/Language; empty when it is
// the user's folder itself or there is none.
std::string ShippedFolderOf(const std::string& folder) {
  if (folder.empty()) return {};
  const std::string base = fs::path(folder.substr(0, folder.size() - 1)).filename().string();
  if (base.empty() || base == "." || base == "..") return {};
  const std::string shipped = QuorStdModule::InstallRoot() + "/Support/Language/" + base + "/";
  std::error_code ec;
  if (!fs::is_directory(shipped, ec)) return {};
  if (fs::equivalent(shipped, folder, ec)) return {};
  return shipped;
}

// The file a look-up reads: the user's copy while it exists, else the shipped one.
std::string ReadablePath(const std::string& folder, const std::string& fileName) {
  const std::string own = folder + fileName;
  if (IsRegularFile(own)) return own;
  const std::string shipped = ShippedFolderOf(folder);
  if (!shipped.empty() && IsRegularFile(shipped + fileName)) return shipped + fileName;
  return own;
}

void AddIniFiles(const std::string& folder, std::vector<LanguageFile>& files) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsIniName(name) || !IsRegularFile(it->path().string())) continue;
    const bool known = std::any_of(files.begin(), files.end(),
                                   [&](const LanguageFile& f) { return f.name == name; });
    if (!known) files.push_back({name, it->path().string(), {}});
  }
}

// The language files of the folder and, where the user has no copy, of the install
// tree, in file-name order. Files that cannot be read or that declare a name no file
// could carry are reported and left out.
std::vector<LanguageFile> WalkLanguageFiles(const std::string& folder) {
  std::vector<LanguageFile> files;
  if (folder.empty()) return files;
  AddIniFiles(folder, files);
  const std::string shipped = ShippedFolderOf(folder);
  if (!shipped.empty()) AddIniFiles(shipped, files);
  std::sort(files.begin(), files.end(), [](const LanguageFile& a, const LanguageFile& b) {
    const int c = plat::CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });

  std::vector<LanguageFile> usable;
  for (LanguageFile& f : files) {
    std::string data;
    if (!plat::ReadWholeFile(f.path, data)) {
      plat::Ui().MessageBox(Format("无法读取语言文件%s。", f.path), "", plat::MB_OK);
      continue;
    }
    plat::ReadProfileString(f.path, kSection, kKey, f.declared);
    if (!f.declared.empty() && !UsableName(f.declared)) {
      plat::Ui().MessageBox(
          Format("语言文件%s声明的语言名“%s”不能用作文件名，已忽略该文件。", f.path, f.declared),
          "", plat::MB_OK);
      continue;
    }
    usable.push_back(std::move(f));
  }
  return usable;
}

}  // namespace

CLanguage::Dialog::~Dialog() = default;

CLanguage::CLanguage() = default;
CLanguage::CLanguage(const CLanguage& other) = default;
CLanguage& CLanguage::operator=(const CLanguage& other) = default;
CLanguage::~CLanguage() = default;

std::string CLanguage::GetCurLanguage() const {
  std::string name;
  if (!plat::ReadProfileString(BaseSettingsFile(), kSection, kKey, name) || !UsableName(name))
    return kDefaultLanguage;
  return name;
}

int CLanguage::SetCurLanguage(const std::string& name) const {
  if (!UsableName(name)) return 0;
  const std::string file = BaseSettingsFile();
  plat::MakeDirs(fs::path(file).parent_path().string());
  return plat::WritePrivateProfileString(kSection, kKey, name.c_str(), file.c_str()) ? 1 : 0;
}

std::string CLanguage::GetCurLanguagePath() const {
  return LanguageFolderOf(m_sPath) + GetCurLanguage() + ".ini";
}

int CLanguage::LoadLanguage(const std::string& name) {
  std::string language = name.empty() ? GetCurLanguage() : name;
  const std::string folder = LanguageFolderOf(m_sPath);
  bool found = false;
  for (const LanguageFile& f : WalkLanguageFiles(folder))
    if (f.declared == language) {
      found = true;
      break;
    }
  if (!found) {
    if (!folder.empty()) {
      plat::MakeDirs(folder);
      // Only files that are missing: the user's own texts are never replaced.
      const std::pair<int, const char*> defaults[] = {{kEnglishResource, "English.ini"},
                                                      {kChineseResource, "Chinese.ini"}};
      for (const auto& [resource, fileName] : defaults) {
        const std::string path = folder + fileName;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) MakeResource(resource, path);
      }
    }
    language = kDefaultLanguage;
  }
  SetCurLanguage(language);
  return found ? 1 : 0;
}

void CLanguage::LoadAllLanguage(std::vector<std::string>& names, std::string& current) const {
  names.clear();
  for (const LanguageFile& f : WalkLanguageFiles(LanguageFolderOf(m_sPath)))
    if (!f.declared.empty()) names.push_back(f.declared);
  current = GetCurLanguage();
}

int CLanguage::LoadString(const std::string& key, std::string& text) const {
  const std::string file = ReadablePath(LanguageFolderOf(m_sPath), GetCurLanguage() + ".ini");
  std::string value = ReadText(file, key, text);
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
  text = std::move(out);
  return 1;
}

std::string CLanguage::LoadString(const std::string& key) const {
  std::string text = "Not found";
  LoadString(key, text);
  return text;
}

void CLanguage::SetDialogStrings(Dialog& dialog, unsigned resourceId) const {
  const std::string file = ReadablePath(LanguageFolderOf(m_sPath), GetCurLanguage() + ".ini");
  char key[64];
  std::snprintf(key, sizeof key, "IDD%u_Title", resourceId);
  const std::string title = ReadText(file, key, {});
  if (!title.empty()) dialog.SetWindowText(title);
  const std::vector<int> ids = dialog.ChildIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::snprintf(key, sizeof key, "IDD%u_%d", resourceId, ids[i]);
    const std::string text = ReadText(file, key, {});
    if (!text.empty()) dialog.SetChildText(i, text);
  }
}

int CLanguage::MakeResource(int resourceId, const std::string& path) const {
  const char* fileName = resourceId == kEnglishResource   ? "English.ini"
                         : resourceId == kChineseResource ? "Chinese.ini"
                                                          : nullptr;
  if (!fileName) return 0;
  const std::string shipped = ShippedFolderOf(LanguageFolderOf(m_sPath));
  std::string data;
  if (shipped.empty() || !plat::ReadWholeFile(shipped + fileName, data)) return 0;
  return plat::WriteFileAtomic(Slashes(path), data) ? 1 : 0;
}
