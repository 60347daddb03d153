// The window the current run writes to, shown, hidden and marked from the script, and
// the block and extended-data names that have no work inside the host yet.
#include "QuorCADStd/AcJScript.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptVarWnd.h"

namespace {

// The run's window when it is one of the script windows; null otherwise.
IScriptVarWnd* RunWindow() {
  int kind = -1;
  CRegWnd* wnd = RunningScript()->FindWnd(&kind);
  if (CRunningScript::JustWndType(wnd) < 0) return nullptr;
  return dynamic_cast<IScriptVarWnd*>(wnd);
}

}  // namespace

void AcJScript::FrameShow() {
  if (IScriptVarWnd* w = RunWindow()) w->ShowScriptWnd(true);
}

void AcJScript::FrameHide() {
  if (IScriptVarWnd* w = RunWindow()) w->ShowScriptWnd(false);
}

void AcJScript::FrameModify() {
  if (IScriptVarWnd* w = RunWindow()) w->SetModifyFlag(ParamInt(1) > 0 ? 1 : 0);
}

// Registered so that scripts written for them run; the registry clears the results before
// every call, so they answer with none.
void AcJScript::BlockMake() {}
void AcJScript::BlockSetAtt() {}
void AcJScript::BlockGetAtt() {}
void AcJScript::EntityGetXData() {}
void AcJScript::EntitySetXData() {}
