#include "LoadQuorCAD/LoadList.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "QuorStd/JArxFile.h"

namespace loadquorcad {

namespace {

// A load list is a few lines; anything far larger is not one.
constexpr std::size_t kMaxListBytes = 1 << 20;

bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    if (i + more >= s.size() && more > 0) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

// Code page 936 to UTF-8; false when the bytes are not valid there either.
bool FromGbk(const std::string& in, std::string& out) {
  iconv_t cd = ::iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(in.size() * 2 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const std::size_t rc = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  ::iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) return false;
  out.resize(out.size() - dstLeft);
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::string RefusalOf(const std::string& name) {
  if (name.find('"') != std::string::npos || name.find('\'') != std::string::npos) return "it holds a quote";
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return "it is an absolute path";
  if (name.size() > 1 && name[1] == ':') return "it names a drive";
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return "it climbs out of the plug-in folder";
  return std::string();
}

ModuleKind KindOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of("/\\");
  const std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                              ? std::string()
                              : Upper(name.substr(dot));
  // ".so" is this platform's own name for what ".arx" and ".dbx" stand for.
  if (ext == ".ARX" || ext == ".DBX" || ext == ".SO") return ModuleKind::kModule;
  if (ext == ".DVB") return ModuleKind::kVba;
  if (ext == ".DLL") return ModuleKind::kDotNet;
  return ModuleKind::kLisp;
}

LoadList ReadLoadList(const std::string& path) {
  LoadList list;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    list.problem = "Could not open file " + path + ".";
    return list;
  }
  std::string bytes;
  char buf[8192];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxListBytes) break;
  }
  list.result = LoadList::Result::kDamaged;
  if (in.bad()) {
    list.problem = "Unable to load arx list " + path + ": the file cannot be read.";
    return list;
  }
  if (bytes.size() > kMaxListBytes) {
    list.problem = "Unable to load arx list " + path + ": it is far too large to be a load list.";
    return list;
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (bytes.find('\0') != std::string::npos) {
    list.problem = "Unable to load arx list " + path + ": it is not a text file.";
    return list;
  }
  std::string text;
  if (IsUtf8(bytes)) {
    text = bytes;
  } else if (!FromGbk(bytes, text)) {
    list.problem = "Unable to load arx list " + path + ": its text is neither UTF-8 nor GBK.";
    return list;
  }
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Lists written on Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    JArxFile entry;
    if (!JArxFile::ParseLine(line, entry) || !entry.IsLoad()) continue;
    std::stringstream names(entry.m_sName);
    for (std::string name; std::getline(names, name, ',');) {
      if (name.empty()) continue;
      const std::string why = RefusalOf(name);
      if (why.empty())
        list.names.push_back(name);
      else
        list.refused.push_back(name + " (" + why + ")");
    }
  }
  list.result = LoadList::Result::kRead;
  return list;
}

}  // namespace loadquorcad
