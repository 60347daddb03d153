// Action and value-set commands of the editor frame that run a dialog.
#include "QuorFrame/ui/CEditCmdUi.h"

#include "QuorFrame/CScriptActionCmd.h"
#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptAct.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptPath.h"
#include "platform/UiHooks.h"

int CEditCmdUi::ActionNew(IScriptEditHost& host, QWidget* parent) {
  CDlgScriptAct dlg(parent);
  dlg.m_action = JAction();
  dlg.m_arPosition = CScriptActionCmd::PositionList(host.EditScript(), true);
  dlg.m_nPosition = 0;
  if (dlg.DoModal() != plat::IDOK) return 0;
  host.ReadViews(1);
  CScriptActionCmd::NewAction(host.EditScript(), dlg.m_action, dlg.m_nPosition);
  host.ShowScript(1);
  host.SetModified(1);
  return 1;
}

int CEditCmdUi::ActionEdit(IScriptEditHost& host, QWidget* parent) {
  host.ReadViews(0);
  JScript& script = host.EditScript();
  const int page = host.CurrentPage();
  CDlgScriptAct dlg(parent);
  dlg.m_bEdit = 1;
  dlg.m_arPosition = CScriptActionCmd::PositionList(script, false);
  dlg.m_action = CScriptActionCmd::EditStart(script, page);
  dlg.m_nPosition = page >= 0 && page < script.m_actions.GetSize() ? page : -1;
  if (dlg.DoModal() != plat::IDOK) return 0;
  host.ReadViews(1);
  const int withText =
      CScriptActionCmd::EditAction(host.EditScript(), page, dlg.m_action, dlg.m_nPosition);
  host.ShowScript(withText);
  host.SetModified(1);
  return 1;
}

int CEditCmdUi::ValueSets(IScriptEditHost& host, QWidget* owner) {
  host.ReadViews(0);
  JScript& script = host.EditScript();
  CDlgScriptDefVar dlg(owner);
  JVariable layout;  // a group with a choice table: the value-set layout
  layout.m_nType = 2;
  layout.m_nStat = 2;
  dlg.m_var = layout;
  dlg.m_nMode = 0;
  dlg.m_bShowAutoPreview = 1;
  dlg.m_arrVar = script.m_variables;
  dlg.m_bAutoPreviewResult = script.m_nOption == 1 ? 1 : 0;
  if (dlg.DoModal() != plat::IDOK) return 0;
  // The views are not shown again: the next reading takes the sets from the script.
  CScriptActionCmd::ApplyValueSets(script, dlg.m_arrVar, dlg.m_bAutoPreviewResult != 0);
  host.SetModified(1);
  return 1;
}

int CEditCmdUi::Include(IScriptEditHost& host, const std::function<void()>& run, QWidget* parent) {
  if (host.EditScript().m_callScripts.GetSize() == 0 && run) run();
  CDlgScriptPath dlg(parent);
  if (dlg.DoModal() != plat::IDOK) return 0;
  host.SetModified(1);
  return 1;
}
