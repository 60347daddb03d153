// Script documents changed by a running script: actions and variables copied between
// scripts or deleted, scripts written back or read again, and the running script's
// values pushed into the window that started the run.
#include <string>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcfunc/ScriptDocUtil.h"

using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

// Names of the copy's target compare without case for actions and variables alike, so
// a copy never leaves two items that differ only in case.
int FindVariableNoCase(const JVariableArray& vars, const std::string& name) {
  for (int i = 0; i < vars.GetSize(); ++i)
    if (plat::CompareNoCase(vars[i].m_sName, name) == 0) return i;
  return -1;
}

// Keeps the current action on the same action when one before it goes.
void ActionRemoved(JScript& script, int index) {
  if (index < script.m_nCurAction) --script.m_nCurAction;
  if (script.m_nCurAction >= script.m_actions.GetSize())
    script.m_nCurAction = script.m_actions.GetSize() - 1;
}

}  // namespace

void CRunJImage::QcfActCopy() {
  const std::string sourceKey = Param(0), name = Param(1), targetKey = Param(2), newName = Param(3);
  JScript* source = qcfunc::ScriptOfKey(sourceKey);
  if (!source) return;
  // The run's list keeps each document in place while others are added, so the
  // source stays valid while the target is read.
  JScript* target = qcfunc::ScriptOfKey(targetKey);
  if (!target) return;
  const int from = source->m_actions.FindByName(name, -1);
  if (from < 0) return;
  JAction copy = source->m_actions[from];
  copy.m_sName = newName;
  const int to = target->m_actions.FindByName(newName, -1);
  if (to >= 0)
    target->m_actions[to] = copy;
  else
    target->m_actions.Add(copy);
  qcfunc::SaveToKeyFile(targetKey, *target);
}

void CRunJImage::QcfActDel() {
  const std::string key = Param(0), name = Param(1);
  JScript* script = qcfunc::ScriptOfKey(key);
  if (!script) return;
  const int i = script->m_actions.FindByName(name, -1);
  if (i < 0) return;
  script->m_actions.RemoveAt(i);
  ActionRemoved(*script, i);
  qcfunc::SaveToKeyFile(key, *script);
}

void CRunJImage::QcfVarCopy() {
  const std::string sourceKey = Param(0), name = Param(1), targetKey = Param(2), newName = Param(3);
  JScript* source = qcfunc::ScriptOfKey(sourceKey);
  if (!source) return;
  JScript* target = qcfunc::ScriptOfKey(targetKey);
  if (!target) return;
  const int from = source->m_variables.FindVariableByName(name);
  if (from < 0) return;
  JVariable copy = source->m_variables[from];
  copy.m_sName = newName;
  const int to = FindVariableNoCase(target->m_variables, newName);
  if (to >= 0)
    target->m_variables.ElementAt(to) = copy;
  else
    target->m_variables.Add(copy);
  qcfunc::SaveToKeyFile(targetKey, *target);
}

void CRunJImage::QcfVarDel() {
  const std::string key = Param(0), name = Param(1);
  JScript* script = qcfunc::ScriptOfKey(key);
  if (!script) return;
  const int i = script->m_variables.FindVariableByName(name);
  if (i < 0) return;
  script->m_variables.RemoveAt(i);
  qcfunc::SaveToKeyFile(key, *script);
}

void CRunJImage::updateQcf() {
  const std::string key = Param(0);
  const int mode = ReadInt(Param(1));
  JScript* script = nullptr;
  std::string path;
  if (key.empty()) {
    script = qcfunc::ScriptOfKey(std::string());
    if (script) path = script->m_sFilePath;
  } else {
    const std::string file = qcfunc::ButtonFile(key);
    script = qcfunc::ScriptOfKey(file);
    path = file;
  }
  if (!script) return;
  path = qcfunc::AbsoluteToScript(path);
  if (path.empty()) return;
  if (mode == 0) {
    if (!CLuaRestricted::RefuseWrite("QC_updateQcf", path)) script->SaveFile(path, 0);
    return;
  }
  // Read aside: a file that no longer reads must not empty the document the run holds.
  JScript fresh;
  if (!fresh.ReadFile(path, 0)) return;
  const int current = script->m_nCurAction;
  *script = fresh;
  script->m_sFilePath = path;
  // The run goes on with the action it was running.
  if (current >= 0 && current < script->m_actions.GetSize()) script->m_nCurAction = current;
}

void CRunJImage::saveQcf() {
  const std::string param = Param(0);
  JScript* script = qcfunc::ScriptOfKey(std::string());
  if (!script) return;
  const std::string path =
      qcfunc::AbsoluteToScript(param.empty() ? script->m_sFilePath : qcfunc::ButtonFile(param));
  if (path.empty() || !CStringOpr::FindFile(path)) return;
  if (CLuaRestricted::RefuseWrite("QC_saveQcf", path)) return;
  script->SaveFile(path, 0);
}

void CRunJImage::UpdateDlg() {
  CRunningScript* rs = RunningScript();
  int type = -1;
  CRegWnd* wnd = rs->FindWnd(&type);
  if (!wnd) return;
  // A called script's variables are never shown in the caller's window.
  if (!rs->m_pCurScript || rs->m_pCurScript != rs->m_pScript) return;
  if (type == IScriptVarWnd::kRunFrame || type == IScriptVarWnd::kEditorFrame ||
      type == IScriptVarWnd::kScriptWindow)
    CRunningScript::UpdateViewFromData(wnd, rs->m_pCurScript->m_variables);
}
