/*
 * Hands the editor's draw, edit, code and preview commands to the host, each time leaving the
 * window's key in parameter 0 before the command is sent. A preview import is split in two:
 * OnImportPreview hides the editor and sends the command, and FinishImportPreview does the
 * selection and shows the editor again. Saving an editor bound to entities writes into the drawing
 * and then renews the open window registered under those entities' key, which takes over the
 * editor's binding.
 */
#include "Quorcode/ui/CFrmScript2ACAD.h"

#include "QuorCADStd/CAcOpr.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcPick.h"
#include "Quorcode/QcScriptFields.h"
#include "Quorcode/ui/CDlgScript2CAD.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "Quorcode/ui/QcWndOps.h"
#include "platform/UiHooks.h"

CFrmScript2ACAD::CFrmScript2ACAD(QWidget* parent) : CFrameScript(parent), CQcWnd(kFrmScript) {
  setObjectName(kFrmScriptClass);
  setWindowFlag(Qt::Tool, parent != nullptr);
}

CFrmScript2ACAD::~CFrmScript2ACAD() = default;

CFrmScript2ACAD* CFrmScript2ACAD::Build(QWidget* parent) {
  CFrameScript* frame = new CFrmScript2ACAD(parent);
  if (!CFrameScript::LoadInitFrame(frame, parent)) return nullptr;
  return static_cast<CFrmScript2ACAD*>(frame);
}

void CFrmScript2ACAD::CreateFrame(CFrmScript2ACAD*& frm, QWidget* parent,
                                  const std::string& index) {
  frm = dynamic_cast<CFrmScript2ACAD*>(CQcGlobeInfo::GetWnd(kFrmScriptClass, index));
  // A window that is still registered but already closed counts as missing and is replaced under
  // the same index.
  if (!frm || !frm->HasWindow()) {
    frm = Build(parent);
    // There is no return value: a null frm is how the caller learns that the build failed.
    if (!frm) return;
    frm->Register(index);
  }
  frm->showNormal();
  frm->raise();
}

// ---------------------------------------------------------------- runs and commands

void CFrmScript2ACAD::OnRunScriptPre() { qcwnd::PreRunHook(); }

int CFrmScript2ACAD::OnDrawimage(CRunJScriptOut& out) {
  m_EditOut = out;
  m_bRunAgain = 0;
  const std::string key = WindowKey();
  STDGlobeInfo()->SetParameter(key, 0);
  qcwnd::SendCommand("QC_SCRIPT_DRAW");
  // An empty key skips the registry check, and the edit flag alone then decides the answer.
  if (!key.empty()) {
    CQcWnd* w = QcGlobeInfo() ? QcGlobeInfo()->GetWndByKey(key) : nullptr;
    if (!w || !w->HasWindow()) return 0;
  }
  if (m_bEditFlag) return 0;
  out = m_EditOut;
  return 1;
}

void CFrmScript2ACAD::OnEditimage() {
  STDGlobeInfo()->SetParameter(WindowKey(), 0);
  qcwnd::SendCommand("QC_SCRIPT_EDIT");
}

void CFrmScript2ACAD::OnCodeImage() {
  STDGlobeInfo()->SetParameter(WindowKey(), 0);
  qcwnd::SendCommand("QC_CODE");
}

void CFrmScript2ACAD::AdditionalScript() {
  // Emptied first, or the host's lines would pile up with each call.
  Script().m_asRunLines1.clear();
  qc::AddOnlyACADScript(Script().m_asRunLines1);
}

CViewDrawBase* CFrmScript2ACAD::GetNewViewDrawBase() { return new CViewImage(m_pTabOutput); }

void CFrmScript2ACAD::OnCloseFrame() {
  qcwnd::PreRunHook();
  qcwnd::DropTemporary(m_bEditFlag, FilePath());
  // The frame library's own bookkeeping only knows the keys it gave out itself.
  const std::string key = WindowKey();
  // The key is split into class and index at the separator, and the 3 below relies on a separator
  // of three characters. Without a separator the whole key becomes first and second stays empty.
  const size_t at = key.find(CWndRegistry::kSeparator);
  const std::string first = key.substr(0, at);
  const std::string second = at == std::string::npos ? std::string() : key.substr(at + 3);
  // The entry is removed only while it still points to this editor, so another window that has
  // taken the key keeps its place.
  if (!key.empty() && STDGlobeInfo()->WndLookUp(first, second) == RegObject())
    STDGlobeInfo()->WndRemoveKey(first, second, 0);
  CFrameScript::OnCloseFrame();
}

// ---------------------------------------------------------------- saving

int CFrmScript2ACAD::SaveScriptFile(int check) {
  if (m_aEditIds.length() == 0) return CFrameScript::SaveScriptFile(check);
  // A real file is saved as well; the plug-in's temporary copy is not worth it.
  if (FilePath().find(".~~tmp") == std::string::npos) CFrameScript::SaveScriptFile(check);
  // One copy serves both the write-back and the refresh, so the drawing and its window get the
  // same script.
  JScript script = Script();
  qcwnd::WriteBack(script, m_aEditIds, m_nEditAction, FilePath(), m_sRunPath);
  RefreshDrawingWindow(script);
  return 1;
}

void CFrmScript2ACAD::RefreshDrawingWindow(const JScript& scriptIn) {
  AcArray<AcDbObjectId> ids = m_aEditIds;
  const std::string key = qc::GetScriptEntKey(ids);
  JScript script(scriptIn);
  CRunJScriptOut out(script);
  // Set before CreateDlg sees the output, which turns this 1 into the new window's edit flag.
  out.m_script.m_nRun5 = 1;
  if (CRunJImage::IsScriptWindow(out)) {
    auto* dlg = dynamic_cast<CDlgScript2CAD*>(CQcGlobeInfo::GetWnd(kDlgScriptClass, key));
    // A drawing without a docked window gets none opened by a save.
    if (!dlg) return;
    // With the old window gone, CreateDlg builds a new one from the new dialog description; an
    // open window would only have its script swapped.
    dlg->DestroyWindow();
    dlg = nullptr;
    if (CDlgScript2CAD::CreateDlg(dlg, script, out, qcwnd::HostWindow(), 0, key) && dlg) {
      dlg->m_bEditFlag = 1;
      dlg->m_ptEdit = qc::InsertPoint(script);
      // Without the ids the new window would count as unbound and save through the base class
      // instead of into the drawing.
      dlg->m_aEditIds = m_aEditIds;
      dlg->m_nEditAction = m_nEditAction;
    }
    return;
  }
  auto* frm = dynamic_cast<CFrmParam2ACAD*>(CQcGlobeInfo::GetWnd(kFrmParamClass, key));
  if (!frm || !frm->HasWindow()) return;
  // Given again even when it shows the same file: the script is the saved one now.
  frm->LoadFile(script, frm->GetDialog() ? frm->GetDialog()->m_sFile : std::string());
  frm->SetTitle(key);
  frm->m_ptEdit = qc::InsertPoint(script);
  frm->m_aEditIds = m_aEditIds;
  // The frame compares this action with the one being drawn to tell whether a draw replaces its
  // own drawing.
  frm->m_nEditAction = m_nEditAction;
  frm->ShowWindow(5);
}

// ---------------------------------------------------------------- preview

void CFrmScript2ACAD::OnImportPreview() {
  JScript& script = Script();
  // The fields are read back first, so the preview test and the later import work on what the
  // editor shows now.
  UpdateDataFromView(script, 0);
  if (script.havePreview() &&
      plat::Ui().Question(CFrmParam2ACAD::kReplacePreviewText, CFrmParam2ACAD::kCaption,
                          plat::MB_YESNO, plat::IDNO) != plat::IDYES)
    return;
  ShowWindow(0);
  STDGlobeInfo()->SetParameter(WindowKey(), 0);
  qcwnd::SendCommand(qcwnd::kPreviewImportCommand);
}

void CFrmScript2ACAD::FinishImportPreview() {
  JScript& script = Script();
  // The selection fills a copy, and only its preview is taken over, so a cancelled selection
  // changes nothing in the editor's script.
  JScript taken = script;
  const bool got = qcwnd::TakePreviewFromDrawing(taken);
  // Shown before the result is tested, or a cancelled selection would leave the editor hidden.
  ShowWindow(5);
  if (!got) return;
  script.m_preview = taken.m_preview;
  script.m_preview.m_rcView.clear();
  script.SaveFile(FilePath(), 0);
  UpdateViewFromData(script, 1);
  if (m_pTabOutput) m_pTabOutput->SetCurView(0);
}

// ---------------------------------------------------------------- the plug-in's view

void CFrmScript2ACAD::ShowWindow(int command) { qcwnd::ShowAs(this, command); }

void CFrmScript2ACAD::RunScript() { OnRunScript(kRunDrawImage); }

JScript CFrmScript2ACAD::GetScript() {
  UpdateDataFromView(Script(), 1);
  JScript s = Script();
  // Set on the returned copy only: the caller sees the path of the file being edited, and the
  // editor's own script keeps its path.
  s.m_sFilePath = FilePath();
  return s;
}

// Only the variables are taken over from the script; its code and path are ignored.
void CFrmScript2ACAD::ShowScript(const JScript& script) { ShowVariables(script.m_variables); }

void CFrmScript2ACAD::SetEditScript(const JScript& script, const std::string& file) {
  m_sRunPath = script.m_sFilePath;
  CFrameScript::SetEditScript(script, file);
}
