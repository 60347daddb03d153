/*
 * Turns file names and references from model data into names and paths confined to a chosen
 * folder, and reads whole files under a size cap. SafeFileName reduces a reference to a bare name,
 * and UniqueFileName builds on it to keep names distinct within a set the caller owns.
 * ResolveInside keeps subfolders instead, checking the path first as text and then with links
 * resolved. Failure comes back as an empty string or false.
 */
#include "QuorView/ModelFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace quor {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool WindowsAbsolute(const std::string& r) {
  if (r.size() >= 2 && std::isalpha(static_cast<unsigned char>(r[0])) && r[1] == ':') return true;
  return !r.empty() && (r[0] == '/' || r[0] == '\\');
}

// Inside means equal to the root or below it, component by component.
bool Within(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;
    if (q == p.end() || *r != *q) return false;
  }
  return true;
}

}  // namespace

// Drops folders, a drive prefix, control characters, colons and trailing spaces, so
// "C:\maps\wood.png " gives "wood.png". Bytes of 0x80 and above stay, which keeps UTF-8 names
// whole.
std::string SafeFileName(const std::string& name) {
  std::string s = name;
  const auto cut = s.find_last_of("/\\");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') s = s.substr(2);
  std::string out;
  for (unsigned char c : s)
    if (c >= 0x20 && c != 0x7F && c != ':') out.push_back(static_cast<char>(c));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty() || out == "." || out == "..") return "";
  return out;
}

std::string UniqueFileName(const std::string& name, std::set<std::string>& used) {
  const std::string base = SafeFileName(name);
  if (base.empty()) return "";
  std::string stem = base, ext;
  const auto dot = base.find_last_of('.');
  // A leading dot starts no extension: a second ".png" becomes ".png_1".
  if (dot != std::string::npos && dot > 0) {
    stem = base.substr(0, dot);
    ext = base.substr(dot);
  }
  std::string candidate = base;
  // Names are compared in lower case, so "Wood.png" followed by "wood.png" yields "wood_1.png" for
  // the second.
  for (int n = 1; used.count(Lower(candidate)); ++n) candidate = stem + "_" + std::to_string(n) + ext;
  used.insert(Lower(candidate));
  return candidate;
}

std::string ResolveInside(const std::string& folder, const std::string& reference) {
  std::string ref = reference;
  std::replace(ref.begin(), ref.end(), '\\', '/');
  // Joining an absolute path with operator/ would discard the root, so such references are refused
  // first.
  if (ref.empty() || WindowsAbsolute(ref)) return "";
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(folder.empty() ? "." : folder, ec), ec);
  if (ec) return "";
  const fs::path joined = (root / ref).lexically_normal();
  if (!Within(root, joined)) return "";
  // Symbolic links may still lead out: resolve what exists and check again.
  const fs::path real = fs::weakly_canonical(joined, ec);
  if (ec || !Within(root, real)) return "";
  return joined.string();
}

bool ReadFileCapped(const std::string& path, std::vector<unsigned char>& out, std::uint64_t maxBytes) {
  out.clear();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const auto size = fs::file_size(path, ec);
  // The size is checked before the buffer is allocated.
  if (ec || size > maxBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace quor
