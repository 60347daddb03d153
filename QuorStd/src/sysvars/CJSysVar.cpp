#include "QuorStd/CJSysVar.h"

#include <locale.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Encoding.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "FKEY_BASE_CFG";

struct IntDefault {
  const char* name;
  int value;
};
struct DoubleDefault {
  const char* name;
  double value;
};

constexpr IntDefault kIntDefaults[] = {
    {"SYS_B_CLASSISTOOLBAR", 1}, {"SYS_B_PROFRM", 1},       {"SYS_B_AUTOCADTOOLBAR", 0},
    {"SYS_B_STATUSTOOLBAR", 1},  {"DWG_B_STATATT", 1},      {"DWG_N_STATNORP", 1},
    {"SYS_N_BARVIRKEY", 81},     {"SYS_N_BARMODKEY", 3},    {"SYS_N_PROFRMVIRKEY", 50},
    {"SYS_N_PROFRMMODKEY", 3},   {"SYS_N_FULLVIRKEY", 115}, {"SYS_N_FULLMODKEY", 4},
    {"SYS_B_CUSTOMFULL", 1},     {"SYS_B_FULLCMDVIEW", 0},  {"SYS_B_CLASSISTOOLBAR_LOCK", 1},
    {"DWG_PREVIEW_MODE", 0},     {"SYS_QC_DRAW_GROUP", 1},  {"SYS_QC_DRAW_VIEW", 0},
    {"SYS_QS_DRAW_GROUP", 0},
};

constexpr DoubleDefault kDoubleDefaults[] = {
    {"SYS_QS_PRECISON", 0.01},
    {"DWG_D_DRAW_SCALE", 1.0},
    {"DWG_D_PLOT_SCALE", 1.0},
};

// The leading integer of a stored text (blanks, sign, digits; clamped); false when the
// text holds no number at all.
bool ParseInt(const std::string& text, int& value) {
  const char* p = text.c_str();
  char* end = nullptr;
  long long v = std::strtoll(p, &end, 10);
  if (end == p) return false;
  value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  return true;
}

bool ParseDouble(const std::string& text, double& value) {
  // Read in the "C" form whatever locale the process runs in.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  const char* p = text.c_str();
  char* end = nullptr;
  double v = strtod_l(p, &end, cLocale);
  if (end == p) return false;
  value = v;
  return true;
}

// The section's entries by key (letter case folded; the first of equal keys wins), with
// values as single reads give them.
std::unordered_map<std::string, std::string> ReadSection(const std::string& file) {
  std::unordered_map<std::string, std::string> entries;
  std::error_code ec;
  std::uintmax_t bytes = std::filesystem::file_size(plat::ProfilePath(file), ec);
  // Nothing of that size is a settings file.
  if (ec || bytes > (1u << 28)) return entries;
  // Decoded text is at most twice the file's bytes (code page 936 or UTF-16 to UTF-8);
  // grow anyway while the list comes back cut.
  std::vector<char> buffer(static_cast<std::size_t>(bytes) * 2 + 16);
  while (plat::GetPrivateProfileSection(kSection, buffer.data(),
                                        static_cast<std::uint32_t>(buffer.size()),
                                        file.c_str()) == buffer.size() - 2) {
    if (buffer.size() > (1u << 30)) return entries;
    buffer.resize(buffer.size() * 2);
  }
  for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) {
    std::string_view entry(p);
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string value(entry.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    entries.emplace(plat::AsciiLower(entry.substr(0, eq)), std::move(value));
  }
  return entries;
}

bool ReadText(const std::string& name, std::string& text) {
  return plat::ReadProfileString(CJSysVar::GetSettingFile(), kSection, name, text);
}

}  // namespace

CJSysVar::~CJSysVar() = default;

std::string CJSysVar::GetSettingFile() { return STDGlobeInfo()->GetCfgsFile(); }

int CJSysVar::GetDefaultVar(const std::string& sName, int& nValue) {
  for (const IntDefault& d : kIntDefaults)
    if (sName == d.name) {
      nValue = d.value;
      break;
    }
  return 1;
}

int CJSysVar::GetDefaultVar(const std::string& sName, double& dValue) {
  for (const DoubleDefault& d : kDoubleDefaults)
    if (sName == d.name) {
      dValue = d.value;
      break;
    }
  return 1;
}

int CJSysVar::GetDefaultVar(const std::string&, std::string&) { return 1; }

int CJSysVar::GetDefaultVar(const std::string&, std::vector<std::string>&) { return 1; }

int CJSysVar::GetVar(const std::string& sName, int& nValue) {
  GetDefaultVar(sName, nValue);
  std::string text;
  if (!ReadText(sName, text)) return 1;
  return ParseInt(text, nValue) ? 1 : 0;
}

int CJSysVar::GetVar(const std::string& sName, double& dValue) {
  GetDefaultVar(sName, dValue);
  std::string text;
  if (!ReadText(sName, text)) return 1;
  return ParseDouble(text, dValue) ? 1 : 0;
}

int CJSysVar::GetVar(const std::string& sName, std::string& sValue) {
  ReadText(sName, sValue);
  return 1;
}

int CJSysVar::GetVar(const std::string& sName) {
  int value = 0;
  GetVar(sName, value);
  return value;
}

int CJSysVar::GetVar(const std::string& sName, std::vector<std::string>& aryValue) {
  // One read of the section for the whole list: a file written moments ago is checked
  // byte for byte on every look-up, which would make a long list quadratic.
  std::unordered_map<std::string, std::string> entries = ReadSection(GetSettingFile());
  auto count = entries.find(plat::AsciiLower(sName));
  if (count == entries.end()) return 1;
  int nCount = -1;
  if (!ParseInt(count->second, nCount)) return 0;
  if (nCount < 0) return 1;
  // The count decides (a missing item reads empty); one beyond any real list is damage.
  if (nCount > CDataFile::kMaxListCount) return 0;
  aryValue.clear();
  aryValue.reserve(static_cast<std::size_t>(nCount));
  for (int i = 0; i < nCount; ++i) {
    auto item = entries.find(plat::AsciiLower(sName + std::to_string(i)));
    aryValue.push_back(item == entries.end() ? std::string() : item->second);
  }
  return 1;
}

int CJSysVar::SetVar(const std::string& sName, int nValue) {
  return CDataFile(GetSettingFile()).SetData(kSection, sName, nValue) ? 1 : 0;
}

int CJSysVar::SetVar(const std::string& sName, double dValue) {
  return CDataFile(GetSettingFile()).SetData(kSection, sName, dValue) ? 1 : 0;
}

int CJSysVar::SetVar(const std::string& sName, const std::string& sValue) {
  return CDataFile(GetSettingFile()).SetData(kSection, sName, sValue) ? 1 : 0;
}

int CJSysVar::SetVar(const std::string& sName, const char* sValue) {
  return SetVar(sName, std::string(sValue ? sValue : ""));
}

int CJSysVar::SetVar(const std::string& sName, const std::vector<std::string>& aryValue) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(aryValue.size() + 1);
  entries.emplace_back(sName, std::to_string(aryValue.size()));
  for (std::size_t i = 0; i < aryValue.size(); ++i)
    entries.emplace_back(sName + std::to_string(i), aryValue[i]);
  std::string file = GetSettingFile();
  return plat::WriteProfileStrings(file, kSection, entries) ? 1 : 0;
}
