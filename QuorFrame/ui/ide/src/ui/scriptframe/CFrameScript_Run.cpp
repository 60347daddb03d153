// Runs started from the editor frame: the frame hands its views to the editor run as
// its sink, and shows the results on the output bar's pages.
#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QStatusBar>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CEditRun.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/CViewOutput.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorView/ui/CQuor3DCtrl.h"

// Runs the script being edited and receives its results. OnRunScript refuses a second run, brings
// the document up to date with the views, and passes a sink to CEditRun; the methods after it show
// drawings, text, tables and variables in whichever views exist. Esc and the checked execute
// command last only as long as the run.
int CFrameScript::OnRunScript(int mode) {
  // One run at a time: a key pressed again while the run pumps its messages does
  // nothing.
  if (CEditRun::AnyRunInProgress()) return CEditRun::kBusy;
  OnRunScriptPre();
  // Must come before the CEditRun below, which is given m_doc.m_script and would otherwise run
  // without the latest edits.
  UpdateDataFromView(m_doc.m_script, 1);
  EditRunSink sink;
  sink.frame = this;
  sink.output = m_pViewOutput;
  sink.watch = m_pViewWatch;
  // Left null without a variable pane, so a run can tell that there are no values to read or show.
  sink.variables = m_pViewVariable ? this : nullptr;

  // Esc cancels the run; the run pumps messages, so the key reaches the frame.
  auto* cancel = new QAction(this);
  cancel->setShortcut(QKeySequence(Qt::Key_Escape));
  cancel->setShortcutContext(Qt::WindowShortcut);
  connect(cancel, &QAction::triggered, this, [this] { CancelRun(); });
  addAction(cancel);
  if (QAction* run = CommandAction(ID_SCRIPT_EXECUTE)) {
    run->setCheckable(true);
    run->setChecked(true);
  }

  int result = CEditRun::kFailed;
  {
    // The inner block destroys the run before the Esc action is removed and the execute command is
    // unchecked.
    CEditRun run(m_doc.m_script, m_doc.m_script.m_nCurAction, sink, m_doc.m_sFilePath, m_sWndKey);
    switch (mode) {
      case kRunRebuild: result = run.Compile(0, true); break;
      case kRunDrawImage: result = run.RunInPlace(); break;
      default: result = run.Compile(1); break;
    }
  }
  // Removing the action frees Esc at once; the object itself is deleted later, from the event
  // loop.
  removeAction(cancel);
  cancel->deleteLater();
  if (QAction* run = CommandAction(ID_SCRIPT_EXECUTE)) run->setChecked(false);
  return result;
}

// Does nothing when no run is current.
void CFrameScript::CancelRun() {
  if (CEditRun* run = CEditRun::Current()) run->Cancel();
}

void CFrameScript::SetStatusText(int, const std::string& text) { SetPaneText(text); }

bool CFrameScript::ShowDrawing(JDatabase& db, int bFitAll) {
  if (!m_pViewDraw) return false;
  m_pViewDraw->SetImages(db, bFitAll);
  return true;
}

// With load false this only reports whether there is a page for rich text.
bool CFrameScript::ShowRichText(const std::string& rtf, bool load) {
  if (!m_pViewWord) return false;
  if (load) m_pViewWord->LoadRTF(rtf);
  return true;
}

bool CFrameScript::ShowTable(const CTableParam& table) {
  if (!m_pViewTable) return false;
  // The argument is const, so the view is given a copy to work on.
  CTableParam copy(table);
  m_pViewTable->UpdateViewFromData(copy);
  return true;
}

void CFrameScript::ShowPage(int page) {
  if (m_barOutput) m_barOutput->show();
  if (m_pTabOutput) m_pTabOutput->SetCurView(page);
}

void CFrameScript::BringToTop() {
  show();
  raise();
  activateWindow();
}

// The preview is emptied before the control is handed out; null means no drawing view or no
// control in it.
CQuor3DCtrl* CFrameScript::Run3DCtrl() {
  CQuor3DCtrl* ctrl = m_pViewDraw ? m_pViewDraw->Get3DCtrl() : nullptr;
  if (ctrl) {
    JImageArray none;
    ctrl->UpdatePreview(none);
  }
  return ctrl;
}

int CFrameScript::OnDrawimage(CRunJScriptOut& out) {
  CFrameParam::RunScriptOutExeMethods(out);
  return 1;
}

bool CFrameScript::PreviewImageMenu(const std::string& menuFile,
                                    const std::vector<std::string>& lines) {
  return CDlgImgMenu::PreviewMenuLines(menuFile, lines);
}

void CFrameScript::ActivateFrame() {
  setEnabled(true);
  BringToTop();
}

void CFrameScript::ReadVariables(JVariableArray& vars) {
  if (m_pViewVariable) m_pViewVariable->UpdateDataFromView(vars, -1, 1);
}

// Replaces the pane's own array and then redraws from it; the document's m_variables are not
// touched here.
void CFrameScript::ShowVariables(const JVariableArray& vars) {
  if (!m_pViewVariable) return;
  m_pViewVariable->m_arVariable = vars;
  m_pViewVariable->UpdateViewFromData(m_pViewVariable->m_arVariable, -1, 1);
}
