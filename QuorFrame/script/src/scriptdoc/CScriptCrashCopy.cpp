#include "QuorFrame/CScriptCrashCopy.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "AutoSaveScript.";
constexpr const char* kMagic = "QuorAutoSave1\n";

std::string SafeKey(const std::string& key) {
  std::string out;
  for (char c : key) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    out += plain ? c : '_';
  }
  return out;
}

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string CScriptCrashCopy::PathFor(const std::string& frameKey) {
  return STDGlobeInfo()->GetLocaPath() + kPrefix + std::to_string(getpid()) + "." +
         SafeKey(frameKey) + ".qcf";
}

int CScriptCrashCopy::Write(const JScript& script, const std::string& filePath,
                            const std::string& frameKey) {
  JScript copy = script;
  std::string bytes;
  if (!copy.SaveToBytes(bytes, false)) return 0;
  const std::string path = PathFor(frameKey);
  plat::MakeDirs(fs::path(path).parent_path().string());
  // The path line cannot hold a line break of its own.
  std::string where = filePath;
  std::replace(where.begin(), where.end(), '\n', ' ');
  return plat::WriteFileAtomic(path, kMagic + where + "\n" + bytes) ? 1 : 0;
}

void CScriptCrashCopy::Remove(const std::string& frameKey) {
  std::error_code ec;
  fs::remove(PathFor(frameKey), ec);
}

std::vector<std::string> CScriptCrashCopy::FindLeftovers() {
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  const std::string dir = STDGlobeInfo()->GetLocaPath();
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file(ec)) continue;
    if (name != kLegacyName) {
      if (name.rfind(kPrefix, 0) != 0 || name.size() < 5 ||
          name.compare(name.size() - 4, 4, ".qcf") != 0)
        continue;
      const std::string rest = name.substr(std::string(kPrefix).size());
      char* end = nullptr;
      const long pid = std::strtol(rest.c_str(), &end, 10);
      if (end == rest.c_str() || *end != '.') continue;
      // A running program's copy belongs to its run.
      if (ProcessAlive(pid)) continue;
    }
    found.emplace_back(e.last_write_time(ec), e.path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

int CScriptCrashCopy::Read(const std::string& copy, JScript& script, std::string& filePath) {
  std::string bytes;
  filePath.clear();
  if (!plat::ReadWholeFile(copy, bytes)) return 0;
  const std::string magic = kMagic;
  if (bytes.compare(0, magic.size(), magic) == 0) {
    const size_t eol = bytes.find('\n', magic.size());
    if (eol == std::string::npos) return 0;
    filePath = bytes.substr(magic.size(), eol - magic.size());
    bytes.erase(0, eol + 1);
  }
  try {
    script.Reset();
    if (script.ReadFromBytes(bytes, 0)) return 1;
  } catch (const std::exception&) {
  }
  script.Reset();
  filePath.clear();
  return 0;
}
