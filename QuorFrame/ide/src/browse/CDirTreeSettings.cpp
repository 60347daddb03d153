/*
 * Keeps a folder tree's start folder and current file in the settings file, in a section per host.
 * Load falls back to the shared section when the host has stored nothing, while Save writes to the
 * host's own section.
 */
#include "QuorFrame/CDirTreeSettings.h"

#include "QuorStd/CDataFile.h"

namespace {
// Never a path: tells an absent key from an empty one.
constexpr const char* kAbsent = "\x01";
}  // namespace

std::string CDirTreeSettings::Section(const std::string& host) {
  return host.empty() ? std::string(kSection) : std::string(kSection) + "." + host;
}

int CDirTreeSettings::Load(const std::string& settFile, const std::string& host,
                           std::string& startPath, std::string& curFile) {
  CDataFile file(settFile);
  for (const std::string& section : {Section(host), std::string(kSection)}) {
    const std::string start = file.GetData(section, kStartKey, kAbsent);
    // The start key alone decides: an empty stored path counts as found. When neither section has
    // the key, the caller's strings stay untouched.
    if (start == kAbsent) continue;
    startPath = start;
    curFile = file.GetData(section, kCurKey, "");
    return 1;
  }
  return 0;
}

int CDirTreeSettings::Save(const std::string& settFile, const std::string& host,
                           const std::string& startPath, const std::string& curFile) {
  CDataFile file(settFile);
  const std::string section = Section(host);
  const int a = file.SetData(section, kStartKey, startPath);
  const int b = file.SetData(section, kCurKey, curFile);
  return a && b ? 1 : 0;
}
