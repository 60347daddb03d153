// The parameter dialog's windows that the value cells reach by name: a window session
// registers them when the window library loads; a run without windows has none, and a
// click that needs one changes nothing.
#include <QWidget>

#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

// The member list of a custom group variable, edited in a nested modal dialog.
void EditGroupMembers() {
  auto* req = static_cast<CParamGridCells::GroupEditRequest*>(STDGlobeInfo()->GetObject());
  if (!req || !req->vars) return;
  CDlgScriptParam dlg(static_cast<QWidget*>(req->parent));
  dlg.m_bPopup = 1;
  dlg.m_bShowTabs = 0;
  dlg.m_bFileBound = 0;
  JScript owner;
  dlg.m_pExtScript = &owner;
  dlg.m_script.m_variables = *req->vars;
  dlg.m_scriptOrig = dlg.m_script;
  dlg.m_sValueName = req->valueName;
  req->ok = dlg.exec() == QDialog::Accepted ? 1 : 0;
  if (!req->ok) return;
  *req->vars = dlg.m_script.m_variables;
  req->valueName = dlg.m_sValueName;
  req->setsChanged = dlg.m_bSetsChanged;
}

void RegisterParamDialogFunctions() {
  STDGlobeInfo()->AddFunction(CParamGridCells::kGroupEditorFunction, &EditGroupMembers, 0);
}

struct ParamDialogFunctionsStartUp {
  ParamDialogFunctionsStartUp() { STDAddStartUpStep(&RegisterParamDialogFunctions); }
} g_paramDialogFunctionsStartUp;

}  // namespace
