#include "QuorStd/CReg.h"

#include <cstring>

#include "platform/Encoding.h"

namespace {

constexpr std::uint32_t kFullAccess = 0xF003F;
constexpr std::uint32_t kReadAccess = 0x20019;
constexpr std::uint32_t kValueChars = 260;  // the value buffer of a query
constexpr std::size_t kKeyNameChars = 128;  // the name buffer of a listing
constexpr std::uint32_t kNameBytes = 1024;  // any key name in UTF-8

std::uint32_t Access(std::uint32_t base, int view64) {
  return view64 == 1 ? base | plat::KEY_WOW64_64KEY : base;
}

// Closes a key on every path out of a call.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key) plat::RegCloseKey(key);
  }
  plat::HKEY key = nullptr;
};

std::int32_t SetRaw(plat::HKEY root, const std::string& keyPath, const std::string& valueName,
                    std::uint32_t type, const void* data, std::uint32_t size, int view64) {
  OpenKey k;
  std::int32_t st = plat::RegCreateKeyEx(root, keyPath.c_str(), plat::REG_OPTION_NON_VOLATILE,
                                         Access(kFullAccess, view64), &k.key);
  if (st != plat::ERROR_SUCCESS) return st;
  return plat::RegSetValueEx(k.key, valueName.c_str(), type, data, size);
}

std::int32_t DelTreeStep(plat::HKEY parent, const std::string& path, std::uint32_t access) {
  std::int32_t st;
  {
    OpenKey k;
    st = plat::RegOpenKeyEx(parent, path.c_str(), 0, access, &k.key);
    if (st != plat::ERROR_SUCCESS) return st;
    for (;;) {
      char name[kNameBytes];
      std::uint32_t size = sizeof name;
      if (plat::RegEnumKeyEx(k.key, 0, name, &size) != plat::ERROR_SUCCESS) break;
      st = DelTreeStep(k.key, name, kFullAccess);
      if (st != plat::ERROR_SUCCESS) return st;
    }
  }
  std::string p = path;
  while (!p.empty() && p.back() == '\\') p.pop_back();
  std::size_t slash = p.rfind('\\');
  if (slash == std::string::npos) return plat::RegDeleteKey(parent, p.c_str());
  OpenKey owner;
  st = plat::RegOpenKeyEx(parent, p.substr(0, slash).c_str(), 0, access, &owner.key);
  if (st != plat::ERROR_SUCCESS) return st;
  return plat::RegDeleteKey(owner.key, p.c_str() + slash + 1);
}

}  // namespace

std::int32_t CReg::SetValue(plat::HKEY root, const std::string& keyPath, const std::string& value,
                            const std::string& valueName, int view64) {
  return SetRaw(root, keyPath, valueName, plat::REG_SZ, value.c_str(),
                static_cast<std::uint32_t>(value.size() + 1), view64);
}

std::int32_t CReg::SetValue(plat::HKEY root, const std::string& keyPath, std::int32_t value,
                            const std::string& valueName, int view64) {
  return SetRaw(root, keyPath, valueName, plat::REG_DWORD, &value, sizeof value, view64);
}

std::int32_t CReg::DelValue(plat::HKEY root, const std::string& keyPath,
                            const std::string& valueName, int view64) {
  OpenKey k;
  std::int32_t st = plat::RegCreateKeyEx(root, keyPath.c_str(), plat::REG_OPTION_NON_VOLATILE,
                                         Access(kFullAccess, view64), &k.key);
  if (st != plat::ERROR_SUCCESS) return st;
  return plat::RegDeleteValue(k.key, valueName.c_str());
}

std::int32_t CReg::QueryValueEx(plat::HKEY root, const std::string& keyPath,
                                const std::string& valueName, std::string& value, int view64,
                                std::uint32_t* type) {
  OpenKey k;
  std::int32_t st =
      plat::RegOpenKeyEx(root, keyPath.c_str(), 0, Access(kReadAccess, view64), &k.key);
  if (st != plat::ERROR_SUCCESS) return st;
  std::uint32_t t = 0, size = 0;
  st = plat::RegQueryValueEx(k.key, valueName.c_str(), &t, nullptr, &size);
  if (st != plat::ERROR_SUCCESS) return st;
  std::string data(size, '\0');
  st = plat::RegQueryValueEx(k.key, valueName.c_str(), &t, data.data(), &size);
  if (st != plat::ERROR_SUCCESS) return st;
  data.resize(size);
  std::string text;
  if (t == plat::REG_DWORD && size == 4) {
    std::int32_t v = 0;
    std::memcpy(&v, data.data(), 4);
    text = std::to_string(v);
  } else if (t == plat::REG_QWORD && size == 8) {
    std::int64_t v = 0;
    std::memcpy(&v, data.data(), 8);
    text = std::to_string(v);
  } else {
    // The query's buffer holds 260 characters, terminator included.
    std::size_t units = t == plat::REG_SZ || t == plat::REG_EXPAND_SZ || t == plat::REG_MULTI_SZ
                            ? plat::CodePointCount(data)
                            : data.size();
    if (units > kValueChars) return plat::ERROR_MORE_DATA;
    text = data.substr(0, data.find('\0'));
  }
  value = text;
  if (type) *type = t;
  return plat::ERROR_SUCCESS;
}

std::int32_t CReg::enumKeyName(plat::HKEY root, const std::string& keyPath,
                               std::vector<std::string>& names, int view64) {
  OpenKey k;
  if (plat::RegOpenKeyEx(root, keyPath.c_str(), 0, Access(kReadAccess, view64), &k.key) !=
      plat::ERROR_SUCCESS)
    return 0;
  names.clear();
  for (std::uint32_t i = 0;; ++i) {
    char name[kNameBytes];
    std::uint32_t size = sizeof name;
    if (plat::RegEnumKeyEx(k.key, i, name, &size) != plat::ERROR_SUCCESS) break;
    if (plat::CodePointCount(std::string_view(name, size)) >= kKeyNameChars) break;
    names.emplace_back(name, size);
  }
  return 1;
}

std::int32_t CReg::DelTreeKey(plat::HKEY root, const std::string& keyPath, int view64) {
  // An empty path would name the whole hive: refused rather than emptied.
  if (keyPath.find_first_not_of('\\') == std::string::npos) return plat::ERROR_INVALID_PARAMETER;
  return DelTreeStep(root, keyPath, Access(kFullAccess, view64));
}
