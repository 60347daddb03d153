#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

AcArray<void*>* acrxLoadedApps() {
  auto* names = new AcArray<void*>;
  for (const std::string& app : acrxDynamicLinker->loadedApps()) names->append(acutNewString(app.c_str()));
  return names;
}
