// A plug-in built with the platform's usual "lib" prefix; it stays locked, so the host
// may not unload it before the end of the session.
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kInitAppMsg) acedRegCmds->addCommand("PREFIXED", "PREFIXED", "PREFIXED", 0, [] {});
  if (msg == AcRx::kUnloadAppMsg) acutPrintf("prefixed unload\n");
  return AcRx::kRetOK;
}
