#include "qcfile/FileArgs.h"

#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "qcfunc/QcFuncUtil.h"

namespace qcfile {

namespace fs = std::filesystem;

static std::string Slashes(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string GivenPath(const std::string& path) {
  std::string p = Slashes(path);
  if (p.empty() || p[0] == '/') return p;
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return p;
  return (cwd / p).lexically_normal().string();
}

std::string ScriptPath(const std::string& path) {
  const std::string p = Slashes(path);
  if (p.empty() || p[0] == '/') return p;
  const std::string abs = qcfunc::AbsoluteToScript(p);
  return abs.empty() ? GivenPath(p) : abs;
}

std::string RelativeTo(const std::string& folder, const std::string& path) {
  std::string rel = fs::path(path).lexically_relative(fs::path(folder)).generic_string();
  if (rel.empty()) rel = path;
  // Leading "./" and separators go; a dot that begins a name (".hidden") stays.
  size_t i = 0;
  for (;;) {
    if (rel.compare(i, 2, "./") == 0) i += 2;
    else if (i < rel.size() && rel[i] == '/') ++i;
    else break;
  }
  return rel.substr(i);
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += "=|=";
    out += items[i];
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  CStringOpr::SpliteStrToAry(text, sep, out);
  return out;
}

}  // namespace qcfile
