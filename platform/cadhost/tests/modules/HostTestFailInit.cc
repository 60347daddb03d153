// A plug-in whose start fails after it registered a command: the host must take the
// command away again and not keep the module.
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kInitAppMsg) {
    acedRegCmds->addCommand("FAILINIT", "HALFDONE", "HALFDONE", 0, [] {});
    return AcRx::kRetError;
  }
  return AcRx::kRetOK;
}
