#include "SettingsText.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/NumText.h"

namespace quorstd::settings {
std::string FormatInt(int value) { return std::to_string(value); }

std::string FormatDouble(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

double LeadingDouble(std::string_view text) {
  // The C library's reading in the "C" locale, whatever the process's locale is.
  std::string s(text);
  return plat::CStrtod(s.c_str(), nullptr);
}

std::string FolderOf(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

bool IsXmlName(const std::string& s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

}  // namespace quorstd::settings
