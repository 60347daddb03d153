#include "paths/PathText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/Encoding.h"

namespace quorpaths {

std::string ToSlash(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::size_t RootLength(const std::string& s) {
  if (s.size() >= 2 && s[1] == ':') return (s.size() >= 3 && s[2] == '/') ? 3 : 2;
  if (!s.empty() && s[0] == '/') return 1;
  return 0;
}

std::vector<std::string> Components(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

std::string Canonicalize(const std::string& s) {
  std::size_t rootLen = RootLength(s);
  std::string root = s.substr(0, rootLen);
  bool rooted = !root.empty() && root.back() == '/';
  std::vector<std::string> stack;
  for (const std::string& c : Components(s.substr(rootLen))) {
    if (c == ".") continue;
    if (c == "..") {
      if (!stack.empty() && stack.back() != "..")
        stack.pop_back();
      else if (!rooted)
        stack.push_back(c);
      continue;
    }
    stack.push_back(c);
  }
  std::string out = root;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (i) out += '/';
    out += stack[i];
  }
  if (!stack.empty() && !s.empty() && s.back() == '/') out += '/';
  return out;
}

bool ExistsExact(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

namespace {

// The entry of dir whose name equals name ignoring case; the smallest such name so the
// answer does not depend on the order the folder lists its entries in.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& match) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (plat::EqualsNoCase(entry, name) && (!found || entry < match)) {
      match = entry;
      found = true;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

bool Resolve(const std::string& path, std::string& found) {
  std::string s = ToSlash(path);
  if (s.empty() || (s.size() >= 2 && s[1] == ':')) return false;
  if (ExistsExact(s)) {
    found = s;
    return true;
  }
  std::string cur = s[0] == '/' ? "/" : "";
  for (const std::string& c : Components(s)) {
    std::string next = cur + c;
    if (c != "." && c != ".." && !ExistsExact(next)) {
      std::string match;
      if (!FindNoCase(cur, c, match)) return false;
      next = cur + match;
    }
    cur = next + "/";
  }
  if (s.back() != '/' && cur.size() > 1) cur.pop_back();
  struct stat st {};
  if (::stat(cur.c_str(), &st) != 0 && ::lstat(cur.c_str(), &st) != 0) return false;
  found = cur;
  return true;
}

}  // namespace quorpaths
