// Commands a test loads beside QuorCADStd.arx to run a script as the script plug-in
// does (run, then its output drawn into the drawing), and a suite command that prints
// the argument list a script's command gave it. Built as its own module.
#include <string>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

namespace {

void RunScript() {
  ACHAR path[1024];
  if (acedGetString(1, "\nScript file: ", path, sizeof path) != RTNORM) return;
  std::string file = path;
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  JScript script;
  if (!script.ReadFile(file, 0)) {
    acutPrintf("\ncannot read %s", file.c_str());
    return;
  }
  acutPrintf("\ndrawn %d\n", AcJScript::DrawScriptImage(script).length());
}

void Arguments() {
  std::string text = "args";
  for (int i = 0; i < CADSTDGlobeInfo()->GetACmdParameterCount(); ++i) text += "[" + CADSTDGlobeInfo()->GetACmdParameter(i) + "]";
  acutPrintf("\n%s\n", text.c_str());
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acedRegCmds->addCommand("QR_FUNCS", "QR_FUNCSRUN", "QR_FUNCSRUN", ACRX_CMD_MODAL, RunScript);
      acedRegCmds->addCommand("QR_FUNCS", "QR_FUNCSARGS", "QR_FUNCSARGS", ACRX_CMD_MODAL, Arguments);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("QR_FUNCS");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
