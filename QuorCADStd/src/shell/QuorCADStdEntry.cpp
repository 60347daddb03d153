// The module's entry: the host loads "QuorCADStd.arx" as this library. The plug-in's
// commands and settings join here as the shell grows.
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorCADStd/CAcComOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "cadhost/AcRxDynamicLinker.h"

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      AcDbPlan3D::rxInit();
      AcDbJScript3D::rxInit();
      // The frame library reaches the drawing-to-model conversion by this name.
      STDGlobeInfo()->AddFunction("ACADENTITY_TO_JIMAGE", &CAcJImage::AcDbEntity2JImage);
      CADSTDGlobeInfo()->Start();
      break;
    case AcRx::kUnloadAppMsg:
      // The reactor goes before the module's code does.
      CADSTDGlobeInfo()->Stop();
      CAcComOpr::uninitialize();  // the suite's tool bars are hidden, not deleted
      STDGlobeInfo()->DelFunction("ACADENTITY_TO_JIMAGE");
      AcDbJScript3D::rxUninit();
      AcDbPlan3D::rxUninit();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
