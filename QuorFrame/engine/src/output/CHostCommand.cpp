#include "QuorFrame/CHostCommand.h"

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/HostCommandLine.h"
#include "platform/UiHooks.h"

int CHostCommand::IsValidCommandPath(const std::string& sPath) { return quorhost::IsValidCommandPath(sPath); }

int CHostCommand::IsValidHostCommand(const std::string& sCommand, std::string* pWhy) {
  return quorhost::IsValidHostCommand(sCommand, pWhy);
}

int CHostCommand::RunCommandAutoCADApp(const std::string& sCommand) {
  std::string why;
  if (!IsValidHostCommand(sCommand, &why)) {
    plat::Ui().Diagnostic("CAD host command refused (" + why + ")");
    return 0;
  }
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (!g->HasFunction(kRunnerName)) return 0;  // no window session: no host to reach
  if (!g->RunFunction(kRunnerName, sCommand)) return 0;
  return g->GetResult(0) == "1" ? 1 : 0;
}
