#pragma once
// The loader's state: its folders, taken from its own module file (the plug-in folder
// holds it, the install root is the folder above, the shared folder is the root's
// "Sys/"), the support folders it added from "SupportPath.ini", and the module list of
// the last load list it read whole.
#include <string>
#include <vector>

#define LOADQUORCAD_EXPORT __attribute__((visibility("default")))

class LOADQUORCAD_EXPORT CLoadGlobeInfo {
 public:
  virtual ~CLoadGlobeInfo();

  // Takes the folders from the loader's module file and appends the existing folders of
  // "SupportPath.ini" that the support path lacks.
  void Init(const std::string& loaderFile);
  // Takes exactly the folders Init added out of the support path again.
  void Close();
  // The user's copy of the load list, which the configuration program and the host edit
  // and read; the install's own list until the user has one.
  std::string GetArxListFile() const;
  std::string GetSharedPath() const { return m_sRootPath + "Sys/"; }

  std::string m_sRootPath;  // ends in "/"
  std::string m_sArxPath;   // ends in "/"
  std::string m_sArxName;   // the module's name without folder and extension
  std::vector<std::string> m_aAddedPaths;
  // The module names of the last load list read whole, in its order.
  std::vector<std::string> m_aModules;
};

LOADQUORCAD_EXPORT CLoadGlobeInfo* LoadGlobeInfo();

// One pass over the module list: a load pass (load non-zero) reads the list first and
// loads, an unload pass unloads in reverse order. Without force it runs only when the
// current profile's switch says "TRUE". 1 after a pass, 0 when the switch refused it.
LOADQUORCAD_EXPORT int LoadModules(int force, int load);

namespace loadquorcad {

// The support file search path of the host, one folder an element.
std::vector<std::string> GetSupportPath();
void SetSupportPath(const std::vector<std::string>& folders);
// Appends each folder the path lacks (compared without case) and lists it in added.
void AddSupportPath(const std::vector<std::string>& folders, std::vector<std::string>& added);
// The current profile's value of the switch (its value name is the module's name); ""
// when it cannot be read.
std::string ReadProfileSwitch(const std::string& valueName);

}  // namespace loadquorcad
