#include "QuorStd/CDataFile.h"

#include "SettingsText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

using quorstd::settings::FolderOf;
using quorstd::settings::FormatDouble;
using quorstd::settings::FormatInt;
using quorstd::settings::LeadingDouble;

namespace {

std::uint32_t Chars(const std::string& s) {
  return static_cast<std::uint32_t>(plat::CodePointCount(s));
}

}  // namespace

CDataFile::CDataFile() = default;

CDataFile::CDataFile(const std::string& path) { SetPath(path); }

CDataFile::~CDataFile() = default;

void CDataFile::SetPath(const std::string& path) {
  std::string dir = FolderOf(path);
  if (!dir.empty()) plat::MakeDirs(dir);
  m_sPath = path;
}

std::uint32_t CDataFile::GetData(const std::string& section, const std::string& key,
                                 const std::string& def, char* buffer, std::uint32_t size) const {
  return plat::GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), buffer, size,
                                       m_sPath.c_str());
}

std::uint32_t CDataFile::GetData(const std::string& section, const std::string& key,
                                 const std::string& def, std::string& value) const {
  if (!plat::ReadProfileString(m_sPath, section, key, value)) value = def;
  return Chars(value);
}

std::string CDataFile::GetData(const std::string& section, const std::string& key,
                               const std::string& def) const {
  std::string value;
  GetData(section, key, def, value);
  return value;
}

std::uint32_t CDataFile::GetData(const std::string& section, const std::string& key, int def,
                                 int& value) const {
  std::string text;
  if (!plat::ReadProfileString(m_sPath, section, key, text)) {
    value = def;
    return Chars(FormatInt(def));
  }
  value = plat::CLeadingInt(text);
  return Chars(text);
}

int CDataFile::GetData(const std::string& section, const std::string& key, int def) const {
  int value = 0;
  GetData(section, key, def, value);
  return value;
}

std::uint32_t CDataFile::GetData(const std::string& section, const std::string& key, double def,
                                 double& value) const {
  std::string text;
  if (!plat::ReadProfileString(m_sPath, section, key, text)) {
    value = def;
    return Chars(FormatDouble(def));
  }
  value = LeadingDouble(text);
  return Chars(text);
}

double CDataFile::GetData(const std::string& section, const std::string& key, double def) const {
  double value = 0.0;
  GetData(section, key, def, value);
  return value;
}

int CDataFile::GetData(const std::string& section, const std::string& key,
                       std::vector<std::string>& list) const {
  list.clear();
  int count = GetData(section, key + "Count", 0);
  if (count > kMaxListCount) return 0;
  if (count > 0) list.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i)
    list.push_back(GetData(section, key + FormatInt(i), std::string()));
  return 1;
}

int CDataFile::SetData(const std::string& section, const std::string& key,
                       const std::string& value) const {
  return plat::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                         m_sPath.c_str());
}

int CDataFile::SetData(const std::string& section, const std::string& key,
                       const char* value) const {
  return SetData(section, key, std::string(value ? value : ""));
}

int CDataFile::SetData(const std::string& section, const std::string& key, int value) const {
  return SetData(section, key, FormatInt(value));
}

int CDataFile::SetData(const std::string& section, const std::string& key, double value) const {
  return SetData(section, key, FormatDouble(value));
}

int CDataFile::SetData(const std::string& section, const std::string& key,
                       const std::vector<std::string>& list) const {
  // One rewrite of the file for the whole list. Items of an earlier, longer list stay
  // behind; the count bounds every read.
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(list.size() + 1);
  entries.emplace_back(key + "Count", FormatInt(static_cast<int>(list.size())));
  for (std::size_t i = 0; i < list.size(); ++i)
    entries.emplace_back(key + FormatInt(static_cast<int>(i + 1)), list[i]);
  return plat::WriteProfileStrings(m_sPath, section, entries) ? 1 : 0;
}

int CDataFile::ChangeStrToArr(const std::string& text, const std::string& delimiters,
                              std::vector<std::string>& parts) {
  parts.clear();
  std::u32string delims = plat::Utf8ToUtf32(delimiters);
  std::size_t pos = 0;
  std::size_t start = 0;
  auto flush = [&](std::size_t end) {
    if (end > start) parts.push_back(text.substr(start, end - start));
  };
  while (pos < text.size()) {
    std::size_t at = pos;
    char32_t cp = plat::DecodeUtf8(text, pos);
    if (delims.find(cp) != std::u32string::npos) {
      flush(at);
      start = pos;
    }
  }
  flush(text.size());
  return static_cast<int>(parts.size());
}

int CDataFile::delAppParam(const std::string& section) const {
  return plat::RemoveProfileEntries(m_sPath, section, nullptr) < 0 ? 0 : 1;
}

int CDataFile::delKeyParam(const std::string& section, const std::string& key) const {
  return plat::RemoveProfileEntries(m_sPath, section, key.c_str()) < 0 ? 0 : 1;
}
