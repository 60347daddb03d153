// A plug-in that puts its own versions into the suite's function registry while it
// starts, as the CAD plug-ins replace the frame library's script functions. Built twice
// (tags A and B) so that two modules can replace the same name.
#include <string>

#include "QuorStd/CSTDGlobeInfo.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"

#ifndef HOSTTEST_TAG
#error HOSTTEST_TAG names the build
#endif

namespace {

const std::string kTag = HOSTTEST_TAG;

void Shared() { STDGlobeInfo()->SetResult("shared from " + kTag); }
void Own() { STDGlobeInfo()->SetResult("own " + kTag); }
void Late() { STDGlobeInfo()->SetResult("late " + kTag); }

// Registers a function after start-up, which the host does not record.
void RegisterLate() { STDGlobeInfo()->AddFunction("HOSTTEST_LATE_" + kTag, Late, 0); }

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    g->AddFunction("HOSTTEST_SHARED", Shared, 0);
    g->AddFunction("HOSTTEST_OWN_" + kTag, Own, 0);
    g->DelFunction("HOSTTEST_DOOMED", 0);
    // A command word of the suite's taken over, and one of its own.
    g->AddCmd("HostTestWord", "HOSTTEST_OWN_" + kTag);
    g->AddCmd("HostTestWord" + kTag, "HOSTTEST_OWN_" + kTag);
    acedRegCmds->addCommand(("HOSTFN_" + kTag).c_str(), ("REGLATE" + kTag).c_str(), ("REGLATE" + kTag).c_str(),
                            ACRX_CMD_MODAL, RegisterLate);
  }
  return AcRx::kRetOK;
}
