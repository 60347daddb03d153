// The control library: script editor, rich-text and HTML controls, window framework
// and CAD-aware controls. At start-up it offers the CAD host's command line to the
// cores, which reach it by name only.
#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

// Parameter 0: one command line; result 0 "1" when the host took it.
void RunCadCommand() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string line = g->GetParameter(0);
  g->SetResult(CWndOpr::RunCommandAutoCADApp(line) ? "1" : "0");
}

void RegisterCtrlFunctions() { STDGlobeInfo()->AddFunction("QRCTRL_RUN_CAD_COMMAND", &RunCadCommand, 0); }

struct StartUp {
  StartUp() { STDAddStartUpStep(&RegisterCtrlFunctions); }
} g_startUp;

}  // namespace
