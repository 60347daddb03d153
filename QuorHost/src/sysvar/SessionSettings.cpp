#include "cadhost/SessionSettings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostProfile.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace cadhost {

namespace {

constexpr const char* kSupportPath = "SupportPath";

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// The current profile's variables in the registry store: the configuration program
// registers the suite's plug-in folders there, among the user's own.
std::string ProfileVariablesKey() {
  return std::string(ProductRegistryKey()) + "\\Profiles\\" + CurrentProfile() + "\\Variables";
}

bool ReadProfileText(const char* name, std::string& value) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, ProfileVariablesKey().c_str(), 0, plat::KEY_READ, &key) !=
      plat::ERROR_SUCCESS)
    return false;
  std::uint32_t type = 0, size = 0;
  bool ok = plat::RegQueryValueEx(key, name, &type, nullptr, &size) == plat::ERROR_SUCCESS && type == plat::REG_SZ;
  std::string data(size, '\0');
  ok = ok && plat::RegQueryValueEx(key, name, &type, data.data(), &size) == plat::ERROR_SUCCESS;
  plat::RegCloseKey(key);
  if (!ok) return false;
  data.resize(size);
  while (!data.empty() && data.back() == '\0') data.pop_back();
  value = data;
  return true;
}

void WriteProfileText(const char* name, const std::string& value) {
  plat::HKEY key = nullptr;
  if (plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, ProfileVariablesKey().c_str(), 0, plat::KEY_ALL_ACCESS, &key) !=
      plat::ERROR_SUCCESS)
    return;
  plat::RegSetValueEx(key, name, plat::REG_SZ, value.c_str(), static_cast<std::uint32_t>(value.size() + 1));
  plat::RegCloseKey(key);
}

constexpr const char* kTrustedPaths = "TRUSTEDPATHS";

}  // namespace

std::string SessionSettingsFile() { return plat::ConfigDir() + "/cadhost/session.ini"; }

const std::vector<std::string>& KeptVariables() {
  static const std::vector<std::string> names = {"FILEDIA",  "OSMODE", "PICKADD",     "PICKBOX",
                                                 "PICKFIRST", "SDI",    "TRUSTEDPATHS"};
  return names;
}

namespace {

// What each host's session started with, as the file's texts. A value the session did
// not change is written back as the file holds it when the session ends: another program
// may have changed it meanwhile (the configuration program registering the suite's
// trusted folders while a host runs), and that change is kept.
std::map<const Host*, std::map<std::string, std::string>>& StartValues() {
  static std::map<const Host*, std::map<std::string, std::string>> values;
  return values;
}

bool KeptText(Host& host, const std::string& name, std::string& text) {
  SysVarValue v;
  if (host.Vars().Get(name, v) != RTNORM) return false;
  text = v.type == RTSTR ? v.text : std::to_string(v.integer);
  return !HasLineBreak(text);
}

bool ReadFromFile(Host& host, const std::string& file) {
  std::string text;
  if (!plat::ReadWholeFile(file, text)) return false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || line[0] == '#' || line[0] == '[') continue;
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    if (name == kSupportPath) {
      host.Application().Preferences()->Files()->SetSupportPath(value);
      continue;
    }
    bool kept = false;
    for (const std::string& k : KeptVariables()) kept = kept || k == name;
    const SysVars::Def* def = kept ? host.Vars().Find(name) : nullptr;
    if (!def) continue;
    SysVarValue v;
    v.type = def->initial.type;
    if (v.type == RTSTR) {
      v.text = value;
    } else {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end) continue;
      v.integer = static_cast<int>(n);
    }
    host.Vars().Set(name, v);  // refused when out of range: the default stays
  }
  return true;
}

}  // namespace

bool LoadSessionSettings(Host& host, const std::string& file) {
  const bool read = ReadFromFile(host, file);
  // The profile's trusted folders, as registration left them, win over the session's.
  std::string value;
  if (ReadProfileText(kTrustedPaths, value) && !HasLineBreak(value))
    host.Vars().Set(kTrustedPaths, SysVarValue::Text(value));
  std::map<std::string, std::string>& start = StartValues()[&host];
  start.clear();
  for (const std::string& name : KeptVariables())
    if (KeptText(host, name, value)) start[name] = value;
  return read;
}

void ForgetSessionSettings(const Host& host) { StartValues().erase(&host); }

bool SaveSessionSettings(Host& host, const std::string& file) {
  std::map<std::string, std::string> start;
  if (auto it = StartValues().find(&host); it != StartValues().end()) {
    start = std::move(it->second);
    StartValues().erase(it);
  }
  const auto unchanged = [&](const std::string& name, const std::string& now) {
    const auto at = start.find(name);
    return at != start.end() && at->second == now;
  };
  std::string text = "[Variables]\n";
  bool trustChanged = true;
  for (const std::string& name : KeptVariables()) {
    std::string value;
    if (!KeptText(host, name, value)) continue;
    std::string inFile;
    if (unchanged(name, value)) {
      if (name == kTrustedPaths) trustChanged = false;
      if (ReadKeptVariable(name, inFile, file) && !HasLineBreak(inFile)) value = inFile;
    }
    text += name + "=" + value + "\n";
  }
  // A profile that holds a list (registration gave it one) keeps the session's, when the
  // session changed it; other profiles keep theirs in the session file alone.
  SysVarValue trusted;
  std::string registered;
  if (trustChanged && ReadProfileText(kTrustedPaths, registered) &&
      host.Vars().Get(kTrustedPaths, trusted) == RTNORM && !HasLineBreak(trusted.text))
    WriteProfileText(kTrustedPaths, trusted.text);
  const std::string support = host.Application().Preferences()->Files()->SupportPath();
  if (!HasLineBreak(support)) text += "[Files]\n" + std::string(kSupportPath) + "=" + support + "\n";
  plat::MakeDirs(std::filesystem::path(file).parent_path().string());
  return plat::WriteFileAtomic(file, text);
}

namespace {

// The file's lines, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size() - 1;
    out.push_back(text.substr(start, nl - start + 1));
    start = nl + 1;
  }
  return out;
}

// The line names the variable (as LoadSessionSettings reads it).
bool NamesVariable(const std::string& line, const std::string& name) {
  return line.compare(0, name.size() + 1, name + "=") == 0;
}

}  // namespace

bool ReadKeptVariable(const std::string& name, std::string& value, const std::string& file) {
  std::string text;
  if (!plat::ReadWholeFile(file, text)) return false;
  for (std::string line : Lines(text)) {
    if (!NamesVariable(line, name)) continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    value = line.substr(name.size() + 1);
    return true;
  }
  return false;
}

bool WriteKeptVariable(const std::string& name, const std::string& value, const std::string& file) {
  if (name.empty() || name.find('=') != std::string::npos || HasLineBreak(name) || HasLineBreak(value)) return false;
  std::string text;
  plat::ReadWholeFile(file, text);  // none yet: the variables' section is made
  std::vector<std::string> lines = Lines(text);
  const std::string line = name + "=" + value + "\n";
  bool done = false;
  for (std::string& l : lines)
    if (!done && NamesVariable(l, name)) {
      l = line;
      done = true;
    }
  if (!done) {
    auto at = lines.begin();
    for (; at != lines.end(); ++at)
      if (at->compare(0, 11, "[Variables]") == 0) break;
    if (at == lines.end())
      lines.insert(lines.begin(), {"[Variables]\n", line});
    else
      lines.insert(at + 1, line);
  }
  std::string out;
  for (const std::string& l : lines) out += l.empty() || l.back() == '\n' ? l : l + "\n";
  plat::MakeDirs(std::filesystem::path(file).parent_path().string());
  return plat::WriteFileAtomic(file, out);
}

}  // namespace cadhost
