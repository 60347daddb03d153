#include "QuorFrame/ui/CViewParams.h"

#include <QResizeEvent>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CStringOpr.h"

CViewParamsFrame::~CViewParamsFrame() = default;

CViewParams::CViewParams(QWidget* parent) : QWidget(parent) {}

CViewParams::~CViewParams() {
  if (CDlgScriptParam* dlg = m_pDialog.data()) {
    if (dlg->HasWindow()) dlg->DestroyWindow();
    delete dlg;
  }
}

void CViewParams::SetDialog(CDlgScriptParam* dlg) {
  if (CDlgScriptParam* old = m_pDialog.data(); old && old != dlg) {
    if (old->HasWindow()) old->DestroyWindow();
    delete old;
  }
  m_pDialog = dlg;
  if (!dlg) return;
  if (dlg->parentWidget() != this) dlg->setParent(this, Qt::Widget);
  if (dlg->HasWindow()) dlg->show();
  SizeView();
}

void CViewParams::DelDialog() {
  CDlgScriptParam* dlg = m_pDialog.data();
  if (!dlg) return;
  dlg->m_pFrame = nullptr;
  if (dlg->HasWindow()) dlg->DestroyWindow();
}

void CViewParams::SizeView() {
  CDlgScriptParam* dlg = m_pDialog.data();
  if (!dlg || !dlg->HasWindow()) return;
  // Embedded, the dialog follows the view; its smallest dragged size is for a window.
  if (!dlg->isWindow()) dlg->setMinimumSize(0, 0);
  dlg->setGeometry(rect());
  dlg->update();
}

void CViewParams::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SizeView();
}

void CViewParams::OnInitialUpdate() {
  CDlgScriptParam* dlg = m_pDialog.data();
  if (!dlg || !dlg->HasWindow()) return;
  auto* frame = dynamic_cast<CViewParamsFrame*>(dlg->m_pFrame);
  if (!frame) return;
  CParamViewRules::TreeState tree;
  if (!frame->GetTreeState(tree)) return;
  if (!tree.path.empty() && CStringOpr::IsDirPath(tree.path)) tree.isFolder = true;

  using R = CParamViewRules::Reaction;
  const R reaction = CParamViewRules::React(tree, dlg->m_sCurFilePath, dlg->m_bNoAutoRun != 0);
  switch (reaction) {
    case R::None:
      return;
    case R::LoadScript:
      LoadScript(tree.path);
      break;
    case R::KeepScript:
      break;
    case R::ForgetFile:
      dlg->m_sCurFilePath.clear();
      break;
    case R::OpenMenu:
      // The frame gives way to the menu only when the menu did open.
      if (CFrameGlobeInfo::OpenXFile(tree.path, 1, 1)) frame->ShowMinimized();
      return;
    case R::OpenFile:
      CFrameGlobeInfo::OpenXFile(tree.path, 1, 1);
      return;
  }
  frame->SetTitle(dlg->m_sCurFilePath);
  dlg->m_sSelPath = tree.selPath;
}

void CViewParams::LoadScript(const std::string& path) {
  CDlgScriptParam* dlg = m_pDialog.data();
  JScript script;
  // The reader tells the person why; the script shown stays, a damaged file must not
  // empty the dialog.
  if (!script.ReadFile(path, 0)) return;
  dlg->m_sCurFilePath = path;
  CGridCtrl* grid = dlg->Grid();
  {
    GridNoDoing noDoing(grid);
    // Busy: the fill must neither preview nor react to the folder pane. Binding the file
    // (not only its variables) makes the dialog save to the file it shows.
    dlg->m_bNoAutoRun = 1;
    dlg->SetEditScript(script, path, 0, std::string(), 1, true);
    dlg->m_bNoAutoRun = 0;
  }
  if (grid) grid->ResetDo();
}
