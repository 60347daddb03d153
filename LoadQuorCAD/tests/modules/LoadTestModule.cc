// A plug-in the loader's tests put into a load list: it says when it starts and goes,
// where it started (folder and support path), and it changes the support path while it
// starts, as a careless module might. Built once per tag.
#include <unistd.h>

#include <string>

#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/acedads.h"

#ifndef LOADTEST_TAG
#error LOADTEST_TAG names the build
#endif

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  IAcadPreferencesFiles* files = acedGetAcadApplication()->Preferences()->Files();
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    char cwd[4096] = "?";
    if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '?';
    acutPrintf("module %s started in %s with support path %s\n", LOADTEST_TAG, cwd, files->SupportPath().c_str());
    files->SetSupportPath(files->SupportPath() + ";/tmp/changed-by-" LOADTEST_TAG);
  } else if (msg == AcRx::kUnloadAppMsg) {
    acutPrintf("module %s unloaded\n", LOADTEST_TAG);
  }
  return AcRx::kRetOK;
}
