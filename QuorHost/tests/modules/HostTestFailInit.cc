// A plug-in whose start fails after it registered a command and replaced a suite
// function: the host must take both back and not keep the module.
#include "QuorStd/CSTDGlobeInfo.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kInitAppMsg) {
    acedRegCmds->addCommand("FAILINIT", "HALFDONE", "HALFDONE", 0, [] {});
    STDGlobeInfo()->AddFunction("HOSTTEST_SHARED", [] { STDGlobeInfo()->SetResult("half done"); }, 0);
    return AcRx::kRetError;
  }
  return AcRx::kRetOK;
}
