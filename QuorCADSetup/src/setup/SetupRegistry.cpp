#include "QuorCADSetup/SetupRegistry.h"

#include <cstdint>

namespace setupreg {

namespace {

struct Key {
  plat::HKEY h = nullptr;
  ~Key() {
    if (h) plat::RegCloseKey(h);
  }
};

}  // namespace

Read QueryText(plat::HKEY root, const std::string& key, const char* name, std::string& text) {
  text.clear();
  Key k;
  const std::int32_t open = plat::RegOpenKeyEx(root, key.c_str(), 0, plat::KEY_READ, &k.h);
  if (open == plat::ERROR_FILE_NOT_FOUND) return Read::Missing;
  if (open != plat::ERROR_SUCCESS) return Read::Failed;
  // Ask for the size first and read exactly that much; a value changed in between is
  // asked for again rather than cut.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::uint32_t type = 0, size = 0;
    std::int32_t rc = plat::RegQueryValueEx(k.h, name, &type, nullptr, &size);
    if (rc == plat::ERROR_FILE_NOT_FOUND) return Read::Missing;
    if (rc != plat::ERROR_SUCCESS) return Read::Failed;
    if (type != plat::REG_SZ && type != plat::REG_EXPAND_SZ) return Read::Failed;
    std::string buf(size, '\0');
    rc = plat::RegQueryValueEx(k.h, name, &type, buf.data(), &size);
    if (rc == plat::ERROR_MORE_DATA) continue;
    if (rc != plat::ERROR_SUCCESS) return Read::Failed;
    buf.resize(size);
    while (!buf.empty() && buf.back() == '\0') buf.pop_back();
    text = buf;
    return Read::Ok;
  }
  return Read::Failed;
}

bool SetText(plat::HKEY root, const std::string& key, const char* name, const std::string& text) {
  Key k;
  if (plat::RegCreateKeyEx(root, key.c_str(), 0, plat::KEY_ALL_ACCESS, &k.h) != plat::ERROR_SUCCESS) return false;
  return plat::RegSetValueEx(k.h, name, plat::REG_SZ, text.c_str(), static_cast<std::uint32_t>(text.size() + 1)) ==
         plat::ERROR_SUCCESS;
}

bool SetDword(plat::HKEY root, const std::string& key, const char* name, unsigned value) {
  Key k;
  if (plat::RegCreateKeyEx(root, key.c_str(), 0, plat::KEY_ALL_ACCESS, &k.h) != plat::ERROR_SUCCESS) return false;
  const std::uint32_t v = value;
  return plat::RegSetValueEx(k.h, name, plat::REG_DWORD, &v, 4) == plat::ERROR_SUCCESS;
}

bool DeleteValue(plat::HKEY root, const std::string& key, const char* name) {
  Key k;
  const std::int32_t open = plat::RegOpenKeyEx(root, key.c_str(), 0, plat::KEY_ALL_ACCESS, &k.h);
  if (open == plat::ERROR_FILE_NOT_FOUND) return true;
  if (open != plat::ERROR_SUCCESS) return false;
  const std::int32_t rc = plat::RegDeleteValue(k.h, name);
  return rc == plat::ERROR_SUCCESS || rc == plat::ERROR_FILE_NOT_FOUND;
}

bool SubKeys(plat::HKEY root, const std::string& key, std::vector<std::string>& names) {
  names.clear();
  Key k;
  if (plat::RegOpenKeyEx(root, key.c_str(), 0, plat::KEY_READ, &k.h) != plat::ERROR_SUCCESS) return false;
  for (std::uint32_t i = 0;; ++i) {
    std::string buf(256, '\0');
    std::uint32_t size = static_cast<std::uint32_t>(buf.size());
    std::int32_t rc = plat::RegEnumKeyEx(k.h, i, buf.data(), &size);
    if (rc == plat::ERROR_MORE_DATA) {
      buf.assign(size + 1, '\0');
      size = static_cast<std::uint32_t>(buf.size());
      rc = plat::RegEnumKeyEx(k.h, i, buf.data(), &size);
    }
    if (rc == plat::ERROR_NO_MORE_ITEMS) return true;
    if (rc != plat::ERROR_SUCCESS) return false;
    names.push_back(buf.substr(0, size));
  }
}

bool KeyExists(plat::HKEY root, const std::string& key) {
  Key k;
  return plat::RegOpenKeyEx(root, key.c_str(), 0, plat::KEY_READ, &k.h) == plat::ERROR_SUCCESS;
}

bool DeleteTree(plat::HKEY root, const std::string& key) {
  std::vector<std::string> subs;
  if (!KeyExists(root, key)) return true;
  if (!SubKeys(root, key, subs)) return false;
  for (const std::string& s : subs)
    if (!DeleteTree(root, key + "\\" + s)) return false;
  const std::size_t cut = key.find_last_of('\\');
  Key parent;
  const std::string up = cut == std::string::npos ? std::string() : key.substr(0, cut);
  const std::string last = cut == std::string::npos ? key : key.substr(cut + 1);
  if (plat::RegOpenKeyEx(root, up.c_str(), 0, plat::KEY_ALL_ACCESS, &parent.h) != plat::ERROR_SUCCESS) return false;
  return plat::RegDeleteKey(parent.h, last.c_str()) == plat::ERROR_SUCCESS;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t semi = text.find(';', start);
    const std::string piece = text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!piece.empty()) out.push_back(piece);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) {
    if (s.empty()) continue;
    if (!out.empty()) out += ';';
    out += s;
  }
  return out;
}

}  // namespace setupreg
