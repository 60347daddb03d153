/*
 * Keeps a docked script window tied to the drawing: a run is parked in m_EditOut and drawn later
 * by a host command, with the window's registry key left in parameter 0. CreateDlg looks a window
 * up by class and index, and has one built and registered only when no open one is found.
 * m_aEditIds decides where a save goes: to the base class when it is empty, into the drawing
 * otherwise.
 */
#include "Quorcode/ui/CDlgScript2CAD.h"

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/ui/QcWndOps.h"

CDlgScript2CAD::CDlgScript2CAD(QWidget* parent)
    : CDlgScriptWindow(kTemplateWindow, parent), CQcWnd(kDlgScript) {
  setObjectName(kDlgScriptClass);
}

CDlgScript2CAD::~CDlgScript2CAD() = default;

int CDlgScript2CAD::OpenDlg(CDlgScript2CAD*& dlg, JScript& script, QWidget* parent, int mode,
                            const std::string& index) {
  CRunJScriptOut out(script);
  if (!CRunJImage::IsScriptWindow(out)) return 0;
  return CreateDlg(dlg, script, out, parent, mode, index);
}

CDlgScript2CAD* CDlgScript2CAD::Build(JScript& script, CRunJScriptOut& out, QWidget* parent,
                                      int mode, const std::string& key) {
  auto* made = new CDlgScript2CAD(parent);
  CDlgScriptWindow::InitDlg(made, script, out, parent, mode, 1);
  // Tested before Register, so a window that did not open is deleted without ever taking the key.
  if (!made->CDlgScriptWindow::HasWindow()) {
    delete made;
    return nullptr;
  }
  made->Register(key);
  return made;
}

int CDlgScript2CAD::CreateDlg(CDlgScript2CAD*& dlg, JScript& script, CRunJScriptOut& out,
                              QWidget* parent, int mode, const std::string& index) {
  auto* found = dynamic_cast<CDlgScript2CAD*>(CQcGlobeInfo::GetWnd(kDlgScriptClass, index));
  if (found && found->HasWindow()) {
    dlg = found;
    // Only the script is swapped; m_aEditIds, m_nEditAction and m_bEditFlag stay, so a bound
    // window goes on saving into the same entities.
    dlg->m_Script = out.m_script;
    dlg->UpdateViewFromData();
    dlg->showNormal();
  } else {
    CDlgScript2CAD* made = Build(script, out, parent, mode, index);
    // dlg is left as the caller passed it, so the result has to be tested before dlg is used.
    if (!made) return 0;
    // An m_nRun5 of 1 opens the window as a re-edit, which makes OnDrawimage answer 0; any other
    // value leaves the flag at 0.
    made->m_bEditFlag = out.m_script.m_nRun5 == 1 ? 1 : 0;
    dlg = made;
  }
  dlg->raise();
  return 1;
}

void CDlgScript2CAD::OnRunScriptPre() { qcwnd::PreRunHook(); }

void CDlgScript2CAD::OnCloseFrame() {
  qcwnd::PreRunHook();
  qcwnd::DropTemporary(m_bEditFlag, m_Script.m_sFilePath);
  CDlgScriptWindow::OnCloseFrame();
}

int CDlgScript2CAD::OnDrawimage(CRunJScriptOut& out) {
  // The output and the key must both be in place before SendCommand, as the host reads the command
  // only after this handler returns.
  m_EditOut = out;
  m_bRunAgain = 0;
  const std::string key = WindowKey();
  STDGlobeInfo()->SetParameter(key, 0);
  qcwnd::SendCommand("QC_DRAW_DRAW");
  // The draw runs once this handler has returned: a window that re-edits a drawing is
  // replaced by that draw, so its run stops here.
  if (key.empty() || !QcGlobeInfo()) return 0;
  CQcWnd* self = QcGlobeInfo()->GetWndByKey(key);
  if (!self || !self->HasWindow()) return 0;
  if (m_bEditFlag) return 0;
  out = m_EditOut;
  return 1;
}

void CDlgScript2CAD::AdditionalScript() {
  m_Script.m_asRunLines1.clear();
  qc::AddOnlyACADScript(m_Script.m_asRunLines1);
}

int CDlgScript2CAD::SaveScriptFile(int bCheck) {
  if (m_aEditIds.length() == 0) return CDlgScriptWindow::SaveScriptFile(bCheck);
  return qcwnd::WriteBack(m_Script, m_aEditIds, m_nEditAction, m_Script.m_sFilePath, m_sRunPath);
}

int CDlgScript2CAD::OnSaveScriptFile() {
  // A window bound to a drawing saves into the drawing, never over the script's file.
  if (m_aEditIds.length() > 0) return SaveScriptFile(0);
  return CDlgScriptWindow::OnSaveScriptFile();
}

void CDlgScript2CAD::ShowWindow(int command) { qcwnd::ShowAs(this, command); }

void CDlgScript2CAD::RunScript() { CDlgScriptWindow::RunScript(-1, 0, 1); }

JScript CDlgScript2CAD::GetScript() {
  UpdateDataFromView();
  return m_Script;
}

void CDlgScript2CAD::ShowScript(const JScript& script) {
  m_Script.m_variables = script.m_variables;
  UpdateViewFromData();
}

void CDlgScript2CAD::SetEditScript(const JScript& scriptIn, const std::string& file) {
  // Kept before file replaces the path: for a script from a.js with file b.js, m_sRunPath is a.js
  // while m_Script names b.js. WriteBack needs the first when the second is a temporary copy.
  m_sRunPath = scriptIn.m_sFilePath;
  JScript script(scriptIn);
  if (!file.empty()) script.m_sFilePath = file;
  CRunJScriptOut out(script);
  const bool described = CRunJImage::IsScriptWindow(out) != 0;
  out.m_script.m_sFilePath = script.m_sFilePath;
  if (CDlgScriptWindow::HasWindow()) {
    // Shown again with the new script; the edit fields stay.
    m_Script = out.m_script;
    UpdateViewFromData();
    return;
  }
  // A script that describes no window still gets one here, with an empty dialog list.
  if (!described) out.m_saDialog.clear();
  CDlgScriptWindow::InitDlg(this, script, out, parentWidget(), 0, 1);
  // The frame library names a new window itself; this one keeps its registry key.
  m_sWndName = WindowKey();
}
