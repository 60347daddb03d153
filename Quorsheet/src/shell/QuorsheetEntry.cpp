// The module's entry: the host loads "Quorsheet.arx" as this library.
#include "Quorsheet/CQSGlobeInfo.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "shell/SheetCommands.h"

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      sheetcmd::RegisterCommands();
      // The object has to exist before Init is reached through QSGlobeInfo(), so this comes first.
      sheetcmd::MakeGlobeInfo();
      const AcRxDynamicLinker::Module* m = acrxDynamicLinker->findByAppId(appId);
      QSGlobeInfo()->Init(m ? m->path : std::string());
      break;
    }
    case AcRx::kUnloadAppMsg:
      sheetcmd::RemoveCommands();
      // Close needs the object to take back the registered function and close the windows, so it
      // runs before DropGlobeInfo deletes it.
      if (QSGlobeInfo()) QSGlobeInfo()->Close();
      sheetcmd::DropGlobeInfo();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
