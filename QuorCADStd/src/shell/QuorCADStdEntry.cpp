// The module's entry: the host loads "QuorCADStd.arx" as this library. The plug-in's
// commands and settings join here as the shell grows.
#include "QuorCADStd/CAcComOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "cadhost/AcRxDynamicLinker.h"

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      // The custom entity classes register here: AcDbPlan3D::rxInit() and
      // AcDbJScript3D::rxInit() (the plot range entity is not registered).
      CADSTDGlobeInfo()->Start();
      break;
    case AcRx::kUnloadAppMsg:
      // The reactor goes before the module's code does.
      CADSTDGlobeInfo()->Stop();
      CAcComOpr::uninitialize();  // the suite's tool bars are hidden, not deleted
      // The custom entity classes are removed here, in reverse order of registration.
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
