// The script function that has the plug-in's tab panel show the drawing's option sets.
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"

void AcJScript::RefreshCurrentOption() {
  const std::string choose = STDGlobeInfo()->GetParameter(0);
  STDGlobeInfo()->SetResult(CADSTDGlobeInfo()->RefreshTabPanel(choose) ? "1" : "0");
}
