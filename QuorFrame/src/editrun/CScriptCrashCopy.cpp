#include "QuorFrame/CScriptCrashCopy.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"

namespace {

constexpr const char* kPrefix = "AutoSaveScript-";
constexpr const char* kExt = ".qcf";
// The copy is a small record in front of the script file's own bytes.
constexpr const char* kMagic = "QuorvidCrashCopy 1\n";

std::string FrameTag(const std::string& key) {
  std::string tag;
  for (unsigned char c : key) tag += (std::isalnum(c) || c == '_') ? static_cast<char>(c) : '_';
  if (tag.size() > 40) tag.resize(40);
  // Keys that differ only in characters a file name cannot show keep distinct copies.
  char hash[20];
  std::snprintf(hash, sizeof hash, "%08zx", std::hash<std::string>{}(key)&0xffffffffu);
  return tag + "_" + hash;
}

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The pid in "AutoSaveScript-<pid>-<tag>.qcf", or -1.
long PidOf(const std::string& name) {
  const std::string prefix = kPrefix;
  if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + 4) return -1;
  if (name.compare(name.size() - 4, 4, kExt) != 0) return -1;
  std::size_t i = prefix.size();
  long pid = 0;
  std::size_t digits = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i, ++digits) {
    if (digits >= 9) return -1;
    pid = pid * 10 + (name[i] - '0');
  }
  if (digits == 0 || i >= name.size() || name[i] != '-') return -1;
  return pid;
}

}  // namespace

CScriptCrashCopy::CScriptCrashCopy(const std::string& frameKey) {
  m_sPath = STDGlobeInfo()->GetLocaPath() + kPrefix + std::to_string(::getpid()) + "-" +
            FrameTag(frameKey) + kExt;
}

CScriptCrashCopy::~CScriptCrashCopy() = default;

bool CScriptCrashCopy::Write(JScript& script, const std::string& sourcePath) {
  // A copy: storing advances the document's save stamp, which must stay the editor's.
  JScript copy = script;
  std::string body;
  if (!copy.SaveToBytes(body, false)) return false;
  std::string data = kMagic;
  data += std::to_string(sourcePath.size());
  data += '\n';
  data += sourcePath;
  data += body;
  const std::string dir = std::filesystem::path(m_sPath).parent_path().string();
  if (!plat::MakeDirs(dir)) return false;
  if (!plat::WriteFileAtomic(m_sPath, data)) return false;
  // The copy holds the user's code: readable by the user only.
  ::chmod(m_sPath.c_str(), 0600);
  return true;
}

void CScriptCrashCopy::Remove() {
  std::error_code ec;
  std::filesystem::remove(m_sPath, ec);
}

std::vector<std::string> CScriptCrashCopy::FindLeftovers() {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code ec;
  const std::string dir = STDGlobeInfo()->GetLocaPath();
  const long self = static_cast<long>(::getpid());
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = PidOf(name);
    // Copies of running processes (this one included) belong to runs in progress.
    if (pid < 0 || pid == self || ProcessAlive(pid)) continue;
    std::error_code tec;
    if (!it->is_regular_file(tec)) continue;
    found.emplace_back(it->last_write_time(tec), it->path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(f.second);
  return paths;
}

bool CScriptCrashCopy::Read(const std::string& copyPath, JScript& script, std::string& sourcePath) {
  std::string data;
  if (!plat::ReadWholeFile(copyPath, data)) return false;
  const std::string magic = kMagic;
  if (data.compare(0, magic.size(), magic) != 0) return false;
  std::size_t pos = magic.size();
  const std::size_t eol = data.find('\n', pos);
  if (eol == std::string::npos || eol == pos || eol - pos > 9) return false;
  std::size_t len = 0;
  for (std::size_t i = pos; i < eol; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(data[i]))) return false;
    len = len * 10 + static_cast<std::size_t>(data[i] - '0');
  }
  pos = eol + 1;
  if (len > data.size() - pos) return false;
  sourcePath = data.substr(pos, len);
  if (!script.ReadFromBytes(data.substr(pos + len), 0)) return false;
  script.m_sFilePath = sourcePath;
  return true;
}
