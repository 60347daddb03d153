#include "cadhost/SessionSettings.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "platform/Folders.h"

namespace cadhost {

namespace {

constexpr const char* kSupportPath = "SupportPath";

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string SessionSettingsFile() { return plat::ConfigDir() + "/cadhost/session.ini"; }

const std::vector<std::string>& KeptVariables() {
  static const std::vector<std::string> names = {"FILEDIA",  "OSMODE", "PICKADD",     "PICKBOX",
                                                 "PICKFIRST", "SDI",    "TRUSTEDPATHS"};
  return names;
}

bool LoadSessionSettings(Host& host, const std::string& file) {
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

bool SaveSessionSettings(Host& host, const std::string& file) {
  std::string text = "[Variables]\n";
  for (const std::string& name : KeptVariables()) {
    SysVarValue v;
    if (host.Vars().Get(name, v) != RTNORM) continue;
    const std::string value = v.type == RTSTR ? v.text : std::to_string(v.integer);
    if (!HasLineBreak(value)) text += name + "=" + value + "\n";
  }
  const std::string support = host.Application().Preferences()->Files()->SupportPath();
  if (!HasLineBreak(support)) text += "[Files]\n" + std::string(kSupportPath) + "=" + support + "\n";
  plat::MakeDirs(std::filesystem::path(file).parent_path().string());
  return plat::WriteFileAtomic(file, text);
}

}  // namespace cadhost
