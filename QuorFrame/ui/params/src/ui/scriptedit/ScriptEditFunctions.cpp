// The variable editors that the core and the parameter grids reach by name: a window
// session registers them when the window library loads; a run without windows has
// none, and a click that would open one changes nothing.
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "platform/UiHooks.h"

namespace {

// The group table of a variable in the editor's setting-groups mode; the object is a
// CParamGridCells::DefVarEditRequest. Result 0 "1" when the editor ended with OK.
void EditGroupTable() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* req = static_cast<CParamGridCells::DefVarEditRequest*>(g->GetObject());
  if (!req || !req->var || !req->arrVar) {
    g->SetResult("0");
    return;
  }
  CDlgScriptDefVar dlg(static_cast<QWidget*>(req->parent));
  dlg.m_nMode = 1;
  dlg.m_var = *req->var;
  dlg.m_arrVar = *req->arrVar;
  dlg.m_pVar = req->var;
  if (req->script) {
    dlg.m_script = *req->script;
    dlg.m_nVarIndex = req->varIndex;
  }
  req->ok = dlg.DoModal() == plat::IDOK ? 1 : 0;
  if (req->ok) *req->arrVar = dlg.m_arrVar;
  g->SetResult(req->ok ? "1" : "0");
}

void RegisterScriptEditFunctions() {
  STDGlobeInfo()->AddFunction(CParamGridCells::kDefVarEditorFunction, &EditGroupTable, 0);
}

struct ScriptEditFunctionsStartUp {
  ScriptEditFunctionsStartUp() { STDAddStartUpStep(&RegisterScriptEditFunctions); }
} g_scriptEditFunctionsStartUp;

}  // namespace
