#include "linker/WindowModules.h"

#include "cadhost/AcadApplication.h"

namespace cadhost {

std::string WindowModuleName(const std::string& modulePath, const std::string& appName) {
  std::string stem = appName;
  const std::size_t dot = stem.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : stem.substr(dot);
  if (dot != std::string::npos) stem.erase(dot);
  // "libX.so" is this platform's file of "X.arx".
  if (ext == ".so" && stem.rfind("lib", 0) == 0) stem.erase(0, 3);
  if (stem.empty() || (stem.size() > 2 && stem.compare(stem.size() - 2, 2, "Ui") == 0)) return std::string();
  const std::size_t slash = modulePath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : modulePath.substr(0, slash + 1);
  return folder + stem + "Ui.arx";
}

void LoadWindowModule(AcRxDynamicLinker& linker, const AcRxDynamicLinker::Module& plugin, bool printit) {
  if (!acedGetAcadFrame()->HasWindow()) return;
  const std::string name = WindowModuleName(plugin.path, plugin.appName);
  if (name.empty() || linker.resolve(name).empty()) return;
  linker.loadModule(name.c_str(), printit);
}

bool UnloadWindowModule(AcRxDynamicLinker& linker, const AcRxDynamicLinker::Module& plugin) {
  const std::string name = WindowModuleName(plugin.path, plugin.appName);
  if (name.empty()) return true;
  const std::string path = linker.resolve(name);
  if (path.empty() || !linker.find(path.c_str())) return true;
  return linker.unloadModule(path.c_str());
}

}  // namespace cadhost
