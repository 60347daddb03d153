// The module's entry: the host loads "Quorcode.arx" as this library.
#include "QuorCADStd/AcDbJScript3D.h"
#include "Quorcode/CAcDClickScriptEnt.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "shell/QcCommands.h"

namespace {
// Follows the host's load and unload messages: loading registers the commands, sets up the shared
// info object and hangs a double-click handler on the script entity's class; unloading takes these
// back. g_dclick keeps the handler between the two messages, as this module owns it.
CAcDClickScriptEnt* g_dclick = nullptr;

AcRxClass* DoubleClickClass() {
  static AcRxClass* cls = nullptr;
  // A failed lookup is not cached: cls stays null and the next call asks again.
  if (!cls)
    cls = AcRxClass::cast(acrxClassDictionary ? acrxClassDictionary->at("AcDbDoubleClickEdit")
                                              : nullptr);
  return cls;
}
}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      qccmd::RegisterCommands();
      qccmd::MakeGlobeInfo();
      const AcRxDynamicLinker::Module* m = acrxDynamicLinker->findByAppId(appId);
      QcGlobeInfo()->Init(m ? m->path : std::string());
      if (AcRxClass* pe = DoubleClickClass(); pe && AcDbJScript3D::desc()) {
        g_dclick = new CAcDClickScriptEnt;
        AcDbJScript3D::desc()->addX(pe, g_dclick);
      }
      break;
    }
    case AcRx::kUnloadAppMsg:
      qccmd::RemoveCommands();
      if (g_dclick) {
        // The detach comes before the delete below, or the class would be left pointing at freed
        // memory.
        if (AcRxClass* pe = DoubleClickClass(); pe && AcDbJScript3D::desc())
          AcDbJScript3D::desc()->delX(pe);
        delete g_dclick;
        g_dclick = nullptr;
      }
      if (QcGlobeInfo()) QcGlobeInfo()->Close();
      qccmd::DropGlobeInfo();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
