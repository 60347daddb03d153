// The editor frame's action, code, source-library and recent-file commands: the frame
// hands itself to the command classes through IScriptEditHost and keeps their menus.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CScriptActionCmd.h"
#include "QuorFrame/CScriptCodeCmd.h"
#include "QuorFrame/CScriptSrcLib.h"
#include "QuorFrame/ui/CCodeCmdUi.h"
#include "QuorFrame/ui/CEditCmdUi.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CRecentFileMenu.h"
#include "QuorFrame/ui/CScriptLabelPane.h"
#include "QuorFrame/ui/CSrcLibActions.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorView/JDatabase.h"

namespace {
// Gives the editor frame its edit, action and source-library commands and answers what they ask
// about the current page and selection. CurrentPage decides whether a code page is in front, and
// HasCodeView, CaretLine and SelectedText build on it. BuildEditCommands registers handlers that
// look the view up again when they are triggered, so they follow page changes. The recent-file
// list is loaded there and shared with AddRecentFile, which refills the same submenu. BuildLibPane
// adds the library dock and, for a frame with a target key, the commands that act on that other
// frame.
enum EditCommand {
  ID_SCRIPT_COMMENT = 43082,
  ID_SCRIPT_UNCOMMENT = 43083,
  ID_SCRIPT_SRCLIB = 43092,
  ID_SCRIPT_ACTION_NEW = 32998,
  ID_SCRIPT_ACTION_EDIT = 32999,
  ID_SCRIPT_ACTION_DEL = 32997,
  ID_SCRIPT_RUNDIALOG = 43056,
  ID_SCRIPT_DEFVALUE = 33011,
  ID_SCRIPT_SCR2VAR = 43091,
  ID_SCRIPT_FINDCALL = 33012,
  ID_SCRIPT_INCLUDE = 33013,
  ID_SCRIPTPARAM_IMGIM = 43033,
  ID_SCRIPTPARAM_IMGNULL = 43035,
  ID_SCRIPTPARAM_WIZARD = 43031,
  ID_SCRIPT_WATCH = 32840,
};
}  // namespace

// Finds the page by comparing view pointers. A result of 0 or more is a valid index for both the
// pages and m_actions; -1 means that there is no current view or that it is none of the pages
// searched.
int CFrameScript::CurrentPage() {
  CViewScript* view = GetViewScript();
  if (!view) return -1;
  // With 4 pages and 3 actions only pages 0 to 2 are searched, so a view on page 3 gives -1 and
  // the result cannot index past the actions.
  const int n = std::min(PageCount(), m_doc.m_script.m_actions.GetSize());
  for (int i = 0; i < n; ++i)
    if (GetCodeView(i) == view) return i;
  return -1;
}

bool CFrameScript::HasCodeView() { return CurrentPage() >= 0; }

int CFrameScript::CaretLine() {
  return HasCodeView() ? CCodeCmdUi::CaretLine(GetViewScript()) : -1;
}

// An empty string is also the answer when no code page is in front; HasCodeView tells the two
// cases apart.
std::string CFrameScript::SelectedText() {
  CViewScript* view = HasCodeView() ? GetViewScript() : nullptr;
  return view ? view->GetSelection() : std::string();
}

int CFrameScript::SelectVariables(JVariableArray& out) {
  return m_pViewVariable ? m_pViewVariable->SelectData(out) : 0;
}

// Takes the smallest selected row from 1 up, whatever order the grid reports: rows 4, 0 and 2 give
// 2, because row 0 is passed over. -1 stands for no pane, no grid or no such row.
int CFrameScript::SelectedVariableRow() {
  if (!m_pViewVariable || !m_pViewVariable->GetGrid()) return -1;
  std::vector<int> rows;
  m_pViewVariable->GetGrid()->GetSelectRows(rows);
  int first = -1;
  for (int r : rows)
    if (r >= 1 && (first < 0 || r < first)) first = r;
  return first;
}

void CFrameScript::AddRecentFile(const std::string& path) {
  m_recent.Add(path);
  FillRecentMenu();
}

// The submenu is found by its text, not through a kept pointer, so it must carry the same kTitle
// that BuildEditCommands gives it. Until that has run there is nothing to fill and the call does
// nothing.
void CFrameScript::FillRecentMenu() {
  QMenu* file = Menu("文件(&F)");
  if (!file) return;
  QMenu* recent = nullptr;
  for (QAction* a : file->actions())
    if (a->menu() && a->text() == QString::fromUtf8(CRecentFileMenu::kTitle)) recent = a->menu();
  if (recent) CRecentFileMenu::Fill(recent, m_recent);
}

void CFrameScript::BuildEditCommands() {
  const std::string file = "文件(&F)", edit = "编辑(&E)", action = "动作(&A)";

  // Recent files sit in the File menu before its last entry (退出).
  m_recent.Load(FrameGlobeInfo()->GetSettFile(), m_sSection);
  if (QMenu* fileMenu = Menu(file)) {
    auto* recent = new QMenu(QString::fromUtf8(CRecentFileMenu::kTitle), fileMenu);
    QAction* exit = CommandAction(ID_SCRIPT_EXIT);
    fileMenu->insertMenu(exit, recent);
    // This also goes in before the exit entry, and after the submenu, so the line separates the
    // two.
    fileMenu->insertSeparator(exit);
    connect(recent, &QMenu::triggered, this, [this](QAction* a) {
      const int pos = CRecentFileMenu::Position(a);
      if (pos < 0) return;
      std::string path;
      // Only an accepted choice opens the file. Otherwise the menu is filled again so that it
      // matches what m_recent now holds.
      if (m_recent.Choose(pos, path)) {
        m_doc.SetFilePath(path);
      } else {
        FillRecentMenu();
      }
    });
    CRecentFileMenu::Fill(recent, m_recent);
  }

  // Evaluated at each use, so a command acts on the page in front at that moment; the result is
  // null when that is not a code page.
  auto codeView = [this]() -> CViewScript* { return HasCodeView() ? GetViewScript() : nullptr; };
  AddCommand(
      edit, ID_SCRIPT_COMMENT, "注释(&M)\tCtrl+(-)",
      [codeView] { CCodeCmdUi::Comment(codeView()); }, QKeySequence(Qt::CTRL | Qt::Key_Minus));
  AddCommand(
      edit, ID_SCRIPT_UNCOMMENT, "取消注释(&N)\tCtrl+Shift+(-)",
      [codeView] { CCodeCmdUi::Uncomment(codeView()); },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus));
  AddCommand(
      edit, ID_SCRIPT_SRCLIB, "源码库(&L)\tCtrl+L", [this] { CScriptSrcLib::Open(m_sWndKey); },
      QKeySequence(Qt::CTRL | Qt::Key_L));

  AddCommand(action, ID_SCRIPT_ACTION_NEW, "新建(&N)", [this] { CEditCmdUi::ActionNew(*this, this); });
  AddCommand(action, ID_SCRIPT_ACTION_EDIT, "编辑(&E)",
             [this] { CEditCmdUi::ActionEdit(*this, this); });
  AddCommand(action, ID_SCRIPT_ACTION_DEL, "删除(&D)", [this] { CScriptActionCmd::Delete(*this); });
  AddCommand(
      action, ID_SCRIPT_RUNDIALOG, "预览输入窗口\tF4",
      [this] {
        // Saving is handed over as a callback: ScriptSave runs only if the preview asks for it.
        CScriptCodeCmd::PreviewInputWindow(
            m_doc.m_bSaveToFile != 0, [this] { return ScriptSave(); }, m_doc.m_sFilePath);
      },
      QKeySequence(Qt::Key_F4));
  AddCommand(action, ID_SCRIPT_DEFVALUE, "设定默认值(&F)",
             [this] { CEditCmdUi::ValueSets(*this, this); });
  QAction* extract = AddCommand(
      action, ID_SCRIPT_SCR2VAR, "提取参数(&R)\tCtrl+R",
      [this, codeView] {
        SetModified(1);
        // The parameters show whatever the selection yields.
        if (m_barParam) m_barParam->show();
        if (m_pTabParam) m_pTabParam->SetCurView(0);
        CViewScript* view = codeView();
        if (!view) return;
        if (m_pViewVariable) {
          // Edits still in the grid must be read into the array first, or the refresh below would
          // overwrite them with older values. The document takes the array over only when
          // ExtractParams reports success.
          m_pViewVariable->UpdateDataFromView(m_pViewVariable->m_arVariable, -1, 1);
          if (CCodeCmdUi::ExtractParams(view, m_pViewVariable->m_arVariable))
            m_doc.m_script.m_variables = m_pViewVariable->m_arVariable;
          m_pViewVariable->UpdateViewFromData(m_pViewVariable->m_arVariable, -1, 1);
          if (CGridCtrl* grid = m_pViewVariable->GetGrid())
            grid->EnsureVisible(grid->GetRowCount() - 1, 0);
        }
        view->setFocus();
      },
      QKeySequence(Qt::CTRL | Qt::Key_R));
  QAction* findCall = AddCommand(
      action, ID_SCRIPT_FINDCALL, "打开CALL文件\tF11",
      [this, codeView] { CCodeCmdUi::FindCall(codeView(), m_doc.m_sFilePath); },
      QKeySequence(Qt::Key_F11));
  AddCommand(
      action, ID_SCRIPT_WATCH, "监测变量\tF9",
      [this, codeView] {
        SetModified(1);
        // The watch page shows even when there is no word to add.
        if (m_barDebug) m_barDebug->show();
        if (m_pTabDebug) m_pTabDebug->SetCurView(1);
        CViewScript* view = codeView();
        if (!view) return;
        const std::string word = view->GetSelectionWord(true, true);
        if (m_pViewWatch) m_pViewWatch->AddWatchName(word);
        view->setFocus();
      },
      QKeySequence(Qt::Key_F9));
  AddCommand(action, ID_SCRIPT_INCLUDE, "引用外部文件(&C)",
             [this] { CEditCmdUi::Include(*this, [this] { OnRunScript(kRunExecute); }, this); });
  if (QMenu* actions = Menu(action)) {
    // Both states depend on the page and its selection, which change between openings, so they are
    // worked out each time the menu is about to show.
    connect(actions, &QMenu::aboutToShow, this, [this, extract, findCall, codeView] {
      CViewScript* view = codeView();
      extract->setEnabled(view && CScriptCodeCmd::CanExtract(view->GetSelection()));
      findCall->setEnabled(view && CCodeCmdUi::CanFindCall(view, m_doc.m_sFilePath));
    });
  }

  // Illustration commands of the preview tool bar (no menu items).
  AddToolCommand(ID_SCRIPTPARAM_IMGIM, "导入示意图片", [this] { OnImportPreview(); });
  AddToolCommand(ID_SCRIPTPARAM_IMGNULL, "清空示意图片",
                 [this] { m_doc.m_script.m_preview.Reset(); });
  AddToolCommand(ID_SCRIPTPARAM_WIZARD, "保存为示意图片", [this] { OnWizardPreview(); });
}

// Without m_bShowLibDirs no dock is made and both members keep their values, so other code has to
// test them before use.
void CFrameScript::BuildLibPane() {
  if (!m_bShowLibDirs) return;
  m_barFiles = new QDockWidget(QString::fromUtf8(CScriptLabelPane::kBarTitle), this);
  // Qt matches saved dock positions to docks by object name, so changing this name loses the
  // stored place.
  m_barFiles->setObjectName(QStringLiteral("SCBar-%1").arg(int(CScriptLabelPane::IDC_BAR_FILES)));
  m_pLabelPane = new CScriptLabelPane(m_sWndKey, m_barFiles, m_sSection);
  m_barFiles->setWidget(m_pLabelPane);
  addDockWidget(Qt::LeftDockWidgetArea, m_barFiles);
  QDockWidget* bar = m_barFiles;
  m_pLabelPane->m_onToggleBar = [bar] { bar->setVisible(!bar->isVisible()); };
  m_pLabelPane->RestoreState();

  // A source-library frame inserts into the frame that opened it; its commands sit on
  // the label tool bar, after the pane's own.
  if (m_sTargetKey.empty() || !m_pLabelPane->m_wndToolBarLabel) return;
  m_pLabelPane->m_wndToolBarLabel->addSeparator();
  // The target frame is looked up by key at each click. No pointer to it is held here that could
  // dangle once that frame closes.
  for (QAction* a : CSrcLibActions::Create(this, m_sTargetKey, [this](int id) {
         CScriptSrcLib::Run(id, *this, CScriptSrcLib::FindTarget(m_sTargetKey));
       }))
    m_pLabelPane->m_wndToolBarLabel->addAction(a);
}

// Stores what the drawing view shows as the script's illustration; the script is saved only when
// SaveAsIllustration returns 1.
void CFrameScript::OnWizardPreview() {
  if (!m_pViewDraw) return;
  JDatabase drawing;
  m_pViewDraw->GetImages(drawing);
  if (CScriptCodeCmd::SaveAsIllustration(*this, m_doc.m_sFilePath, drawing,
                                         m_pViewDraw->GetImagesRect(), nullptr) == 1)
    ScriptSave();
}
