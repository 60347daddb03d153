#include "cadhost/StartupModules.h"

#include <unistd.h>

#include <cstring>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JArxFileArray.h"
#include "cadhost/CadHost.h"

namespace cadhost {

std::vector<std::string> LoadListModules() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  std::string list = globe->GetUserConfigRoot() + "Acad.rx";
  if (::access(list.c_str(), F_OK) != 0) list = globe->GetShippedPath(list);
  std::vector<std::string> names, paths;
  if (!list.empty()) JArxFileArray::ReadModuleNames(list, names);  // a missing list is no list
  const std::string folder = JArxFileArray::GetModuleFolder();
  for (const std::string& n : names) {
    const std::string p = JArxFileArray::GetModulePath(folder, n);
    if (!p.empty()) paths.push_back(p);
  }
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
