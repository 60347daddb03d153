#include "Quorcode/ui/CFrmParam2ACAD.h"

#include "QuorCADStd/CAcOpr.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcPick.h"
#include "Quorcode/ui/CDlgScript2CAD.h"
#include "Quorcode/ui/CFrmScript2ACAD.h"
#include "Quorcode/ui/QcWndOps.h"
#include "platform/UiHooks.h"

CFrmParam2ACAD::CFrmParam2ACAD(QWidget* parent) : CFrameParamWnd(parent), CQcWnd(kFrmParam) {
  setObjectName(kFrmParamClass);
  // A tool window of the host: it stays over the drawing it draws into.
  setWindowFlag(Qt::Tool, parent != nullptr);
}

CFrmParam2ACAD::~CFrmParam2ACAD() = default;

CFrmParam2ACAD* CFrmParam2ACAD::Build(QWidget* parent) {
  CFrameParamWnd* frame = new CFrmParam2ACAD(parent);
  if (!CFrameParamWnd::LoadInitFrame(frame, parent, "") && !frame) return nullptr;
  return static_cast<CFrmParam2ACAD*>(frame);
}

void CFrmParam2ACAD::CreateFrame(CFrmParam2ACAD*& frm, QWidget* parent, const std::string& index) {
  frm = dynamic_cast<CFrmParam2ACAD*>(CQcGlobeInfo::GetWnd(kFrmParamClass, index));
  if (frm && frm->HasWindow()) {
    frm->showNormal();
  } else {
    frm = Build(parent);
    if (!frm) return;
    frm->Register(index);
  }
  frm->showNormal();
  frm->raise();
}

void CFrmParam2ACAD::OnRegistered() {
  CFrameParamWnd::m_sWndKey = WindowKey();
  if (CDlgScriptParam* dlg = GetDialog()) dlg->m_sWndKey = WindowKey();
}

// ---------------------------------------------------------------- runs

void CFrmParam2ACAD::OnRunScriptPre() {
  // The dialog reads its values back before every run: the run gets the drawing's
  // scales then.
  AdditionalScript();
  if (!m_bReadingForHost) qcwnd::PreRunHook();
}

int CFrmParam2ACAD::OnDrawimage(CRunJScriptOut& out) {
  m_EditOut = out;
  m_bRunAgain = 0;
  const std::string key = WindowKey();
  STDGlobeInfo()->SetParameter(key, 0);
  if (!HasWindow()) return 0;
  // A draw that redraws the drawing this frame re-edits closes the frame: decided from
  // this draw, not from what the previous draw left in the shared flag (that one has
  // not run yet when this answers).
  const bool closesMe = m_bEditFlag && m_aEditIds.length() > 0 &&
                        m_nEditAction == out.m_script.m_nCurAction;
  qcwnd::SendCommand("QC_DRAW_DRAW");
  if (closesMe) return 0;
  if (!QcGlobeInfo() || QcGlobeInfo()->GetWndByKey(key) != static_cast<CQcWnd*>(this)) return 0;
  out = m_EditOut;
  return 1;
}

void CFrmParam2ACAD::AdditionalScript() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  dlg->m_script.m_asRunLines1.clear();
  qc::AddOnlyACADScript(dlg->m_script.m_asRunLines1);
}

CViewDrawBase* CFrmParam2ACAD::GetNewViewDrawBase() { return new CViewImage; }

int CFrmParam2ACAD::NewDlgScriptWindow(JScript& script, CRunJScriptOut& out) {
  // Numbered keys: the lowest number no docked window has.
  int n = 0;
  for (;; ++n) {
    CQcWnd* w = CQcGlobeInfo::GetWnd(kDlgScriptClass, CStringOpr::TrimZero(n, -1, 1));
    if (!w || !w->HasWindow()) break;
  }
  m_pLastDocked =
      CDlgScript2CAD::Build(script, out, qcwnd::HostWindow(), 0, CStringOpr::TrimZero(n, -1, 1));
  return m_pLastDocked ? 1 : 0;
}

// ---------------------------------------------------------------- saving and the editor

int CFrmParam2ACAD::SaveScriptFile(int bCheck) {
  CDlgScriptParam* dlg = GetDialog();
  if (m_aEditIds.length() == 0 || !dlg) return CFrameParamWnd::SaveScriptFile(bCheck);
  return qcwnd::WriteBack(dlg->m_script, m_aEditIds, m_nEditAction, dlg->m_sFile, m_sRunPath);
}

void CFrmParam2ACAD::EditScriptByFrameScript() {
  CDlgScriptParam* dlg = GetDialog();
  AcArray<AcDbObjectId> ids = m_aEditIds;
  std::string key = qc::GetScriptEntKey(ids);
  if (key.empty() && dlg) key = dlg->m_sFile;
  auto* editor = QcGlobeInfo() ? dynamic_cast<CFrmScript2ACAD*>(QcGlobeInfo()->FindFrmScript(key))
                               : nullptr;
  if (editor)
    editor->raise();
  else
    CFrmScript2ACAD::CreateFrame(editor, qcwnd::HostWindow(), "");
  if (!dlg || !editor) return;
  if (m_aEditIds.length() == 0 && CStringOpr::FindFile(dlg->m_sFile)) {
    editor->SetFilePath(dlg->m_sFile);
    editor->Doc().m_sDlgPath = dlg->m_sEditParam;
    return;
  }
  dlg->UpdateDataFromView(0);
  editor->CFrameScript::SetEditScript(dlg->m_script, dlg->m_sFile);
  editor->Doc().m_sDlgPath = dlg->m_sEditParam;
  editor->m_ptEdit = m_ptEdit;
  editor->m_aEditIds = m_aEditIds;
  editor->m_nEditAction = m_nEditAction;
  editor->m_bEditFlag = m_bEditFlag;
  editor->SetRunPath(m_sRunPath);
  const std::string title = "编辑 - [" + key + "] - " + editor->windowTitle().toStdString() +
                            editor->FilePath();
  editor->Doc().m_sCaption = title;
  editor->SetWindowTitle(title);
}

// ---------------------------------------------------------------- preview

void CFrmParam2ACAD::OnImportPreview() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  dlg->UpdateDataFromView(0);
  if (dlg->m_script.havePreview() &&
      plat::Ui().Question(kReplacePreviewText, kCaption, plat::MB_YESNO, plat::IDNO) !=
          plat::IDYES)
    return;
  ShowWindow(0);
  // The host reads the drawing's input in a command: the selection goes on there.
  STDGlobeInfo()->SetParameter(WindowKey(), 0);
  qcwnd::SendCommand(qcwnd::kPreviewImportCommand);
}

void CFrmParam2ACAD::FinishImportPreview() {
  CDlgScriptParam* dlg = GetDialog();
  JScript taken = dlg ? dlg->m_script : JScript();
  const bool got = dlg && qcwnd::TakePreviewFromDrawing(taken);
  ShowWindow(5);
  if (!got) return;
  dlg->m_script.m_preview = taken.m_preview;
  dlg->m_script.m_preview.m_rcView.clear();
  dlg->m_script.SaveFile(dlg->m_sFile, 0);
  dlg->m_scriptOrig = dlg->m_script;
  dlg->UpdateViewFromData(0, -1);
  if (m_pTabView) m_pTabView->SetCurView(0);
}

void CFrmParam2ACAD::OnWizardPreview() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  const JAction act = dlg->m_script.GetAction(-1);
  // A report's preview is taken only from the picture page the script already shows.
  if (act.m_nKind == JAction::kDrawing ||
      (dlg->m_script.havePreview() && m_pTabView && m_pTabView->GetCurView() == 0))
    CFrameParamWnd::OnWizardPreview();
}

// ---------------------------------------------------------------- closing

void CFrmParam2ACAD::OnCloseFrame() {
  qcwnd::PreRunHook();
  // The dialog may be gone already: the path is the one this frame was given.
  qcwnd::DropTemporary(m_bEditFlag, m_sEditFile);
  CFrameParamWnd::OnCloseFrame();
}

// ---------------------------------------------------------------- the plug-in's view

void CFrmParam2ACAD::ShowWindow(int command) { qcwnd::ShowAs(this, command); }

void CFrmParam2ACAD::RunScript() {
  if (CDlgScriptParam* dlg = GetDialog()) {
    OnRunScriptPre();
    dlg->OnRunScript(0, 1, true);
  }
}

JScript CFrmParam2ACAD::GetScript() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return JScript();
  // Read while a command asks (the jig, QC_CODE): that command is not cancelled.
  m_bReadingForHost = true;
  dlg->UpdateDataFromView(0);
  m_bReadingForHost = false;
  return dlg->m_script;
}

void CFrmParam2ACAD::ShowScript(const JScript& script) {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  dlg->m_script.m_variables = script.m_variables;
  dlg->UpdateViewFromData(1, -1);
}

void CFrmParam2ACAD::SetEditScript(const JScript& script, const std::string& file) {
  m_sRunPath = script.m_sFilePath;
  m_sEditFile = file.empty() ? script.m_sFilePath : file;
  JScript copy(script);
  // The copy goes by this frame's own rule (its edit flag), not as the frame library's
  // temporary binding.
  CFrameParamWnd::SetEditScript(copy, file, 0);
}
