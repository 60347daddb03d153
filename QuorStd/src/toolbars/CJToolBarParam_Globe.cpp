// The set's entry points that take their folders and module list from the global
// settings object.
#include <vector>

#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/CSTDGlobeInfo.h"

int CJToolBarParam::LoadToolbar(CJToolBarParam& set) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  std::string menu = globe->GetMenuPath();
  std::vector<std::string> modules;
  globe->GetAllArxFile(modules);  // unreadable: no module counts as loaded
  return LoadToolbar(set, menu, modules, globe->GetShippedPath(menu));
}

int CJToolBarParam::GetToolbarByLoadMoudle(CJToolBarParam& set) {
  std::vector<std::string> modules;
  STDGlobeInfo()->GetAllArxFile(modules);
  return GetToolbarByLoadMoudle(set, modules);
}
