#include "cadhost/StartupModules.h"

#include <algorithm>
#include <cstdint>

#include "cadhost/HostProfile.h"
#include "platform/Registry.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JArxFileArray.h"
#include "cadhost/CadHost.h"

namespace cadhost {

namespace {

// The applications registered for this release that load when a session starts
// (LOADCTRLS bit 2), by their LOADER files: how a configuration program makes the
// host load the suite's loader.
std::vector<std::string> RegisteredStartupModules() {
  std::vector<std::string> out;
  const std::string apps = std::string(ProductRegistryKey()) + "\\Applications";
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyEx(plat::HKEY_LOCAL_MACHINE, apps.c_str(), 0, plat::KEY_READ, &key) != plat::ERROR_SUCCESS)
    return out;
  for (std::uint32_t i = 0;; ++i) {
    char name[256];
    std::uint32_t size = sizeof name;
    if (plat::RegEnumKeyEx(key, i, name, &size) != plat::ERROR_SUCCESS) break;
    plat::HKEY app = nullptr;
    if (plat::RegOpenKeyEx(key, name, 0, plat::KEY_READ, &app) != plat::ERROR_SUCCESS) continue;
    std::uint32_t type = 0, flags = 0, n = sizeof flags;
    const bool atStart = plat::RegQueryValueEx(app, "LOADCTRLS", &type, &flags, &n) == plat::ERROR_SUCCESS &&
                         type == plat::REG_DWORD && (flags & 2) != 0;
    char loader[4096] = {};
    n = sizeof loader - 1;
    const bool hasLoader = plat::RegQueryValueEx(app, "LOADER", &type, loader, &n) == plat::ERROR_SUCCESS &&
                           type == plat::REG_SZ && loader[0] != '\0';
    plat::RegCloseKey(app);
    if (atStart && hasLoader) out.emplace_back(loader);
  }
  plat::RegCloseKey(key);
  return out;
}

// The file's name without folder, "lib" prefix and extension, in capitals.
std::string ModuleStem(const std::string& file) {
  std::string name = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && name.compare(dot, std::string::npos, ".so") == 0 && name.rfind("lib", 0) == 0)
    name.erase(0, 3);
  name = name.substr(0, name.find_last_of('.'));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

std::vector<std::string> LoadListModules() { return LoadListModules({}); }

std::vector<std::string> LoadListModules(const std::vector<std::string>& loads) {
  // The one load list: the user's copy once there is one, the install's until then.
  const std::string list = STDGlobeInfo()->GetRxFileToRead();
  const std::vector<std::string> registered = RegisteredStartupModules();

  // When the list's loader comes into the session it loads the list itself, as the
  // profile's switch says; loading the list here too would load it with the switch off.
  const std::string loaderStem = list.empty() ? std::string() : ModuleStem(JArxFileArray::ReadSoftName(list, 101));
  bool loaderComes = false;
  for (const std::vector<std::string>* group : {&registered, &loads})
    for (const std::string& m : *group) {
      const std::string stem = ModuleStem(m);
      loaderComes = loaderComes || stem == "LOADQUORCAD" || stem == loaderStem;
    }

  std::vector<std::string> names, paths;
  if (!list.empty() && !loaderComes) JArxFileArray::ReadModuleNames(list, names);  // a missing list is no list
  const std::string folder = JArxFileArray::GetModuleFolder();
  for (const std::string& n : names) {
    // Script and assembly lines of the list are the loader's to run; a session loads
    // only modules (a LISP file is no module, and would end the start as one missing).
    std::string ext = n.substr(n.find_last_of('.') == std::string::npos ? n.size() : n.find_last_of('.'));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".arx" && ext != ".dbx" && ext != ".so") continue;
    const std::string p = JArxFileArray::GetModulePath(folder, n);
    if (!p.empty()) paths.push_back(p);
  }
  for (const std::string& m : registered)
    if (std::find(paths.begin(), paths.end(), m) == paths.end()) paths.push_back(m);
  return paths;
}

std::vector<std::string> LoadOptions(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--load") == 0 || std::strcmp(argv[i], "-load") == 0) out.push_back(argv[++i]);
  return out;
}

bool LoadStartupModules(Host& host, const std::vector<std::string>& modules) {
  for (const std::string& m : modules) {
    if (host.Linker().loadModule(m.c_str(), false)) continue;
    host.Fail("\"" + m + "\" was not loaded.");
    return false;
  }
  return true;
}

}  // namespace cadhost
