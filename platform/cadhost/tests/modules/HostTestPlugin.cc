// A plug-in as the suite's plug-ins are built: it registers a command group when the
// host starts it and removes the group when it is unloaded; one command in a second
// group it leaves for the host to take away.
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

namespace {

void Hello() {
  ads_point p;
  if (acedGetPoint(nullptr, "\nPoint: ", p) == RTNORM) acutPrintf("hello %.3f,%.3f\n", p[0], p[1]);
}

void Forgotten() { acutPrintf("forgotten ran\n"); }

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      acedRegCmds->addCommand("HOSTTEST", "HELLO", "HELLO", ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, Hello);
      acedRegCmds->addCommand("HOSTTEST_EXTRA", "FORGOTTEN", "FORGOTTEN", ACRX_CMD_MODAL, Forgotten);
      acutPrintf("init %s\n", acedGetAppName());
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("HOSTTEST");
      acutPrintf("unload\n");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
