/*
 * Runs the script editor's window, from building its menus, tool bars, docked panes and code pages
 * to closing it. Creation goes through CreateFrame, LoadInitFrame, LoadFrame and OnCreate, which
 * builds commands, then bars, then the tab control, and last picks the first document. The script
 * lives in m_doc.m_script: UpdateViewFromData copies it out to the pages and panes, and
 * UpdateDataFromView gathers it back, which has to happen before a crash copy or the closing
 * question uses it. Menu items, tool-bar buttons and keys meet in one set of actions looked up by
 * command id. closeEvent refuses, asks, saves the layout and unregisters, in that order.
 */
#include "QuorFrame/ui/CFrameScript.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "QuorCtrl/window/CKeyIndicators.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CScriptCrashCopy.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/CViewFont.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewLayer.h"
#include "QuorFrame/ui/CViewOutput.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace {

// The cast gives null both when there is no application object and when it is a plain core or GUI
// one. Creating a QWidget without a QApplication aborts the process, so creation is guarded by
// this test.
bool WidgetApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
// Needs both a widget application and a session that has not been marked as running without
// windows. CreateFrame and LoadFrame test this and give up quietly when it is false.
bool WindowSession() { return STDGlobeInfo()->m_bNoWindow == 0 && WidgetApplication(); }

std::string SettFile() { return FrameGlobeInfo()->GetSettFile(); }

// The text before a menu text's "\t" key label.
QString MenuText(const std::string& text) { return QString::fromStdString(text); }

// Commands of the edit part of the frame that have tool-bar buttons here.
enum {
  // These ids are matched against the data of existing actions when the button table is walked. An
  // id that no command carries gives no button.
  kCommentId = 43082,
  kUncommentId = 43083,
  kRunDialogId = 43056,
  kWatchId = 32840,
  kImportPictureId = 43033,
  kClearPictureId = 43035,
  kSavePictureId = 43031,
};

// A tool-bar picture of a short text, for commands the style has no picture of.
QIcon GlyphIcon(const char* text) {
  // A QPixmap needs a running GUI application, so this must not be called from static
  // initialisation.
  QPixmap pix(24, 24);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(70, 90, 130), 1.2));
  p.setBrush(QColor(232, 238, 248));
  // The 1.5 inset with a side of 21 puts the edges at 1.5 and 22.5, which keeps the 1.2 wide
  // outline inside the 24 pixel picture.
  p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont f = p.font();
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(30, 50, 100));
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromUtf8(text));
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pix);
}

// Stores the id twice, through the dialog helper and as the "BarID" property, so a widget can be
// found by either.
void Tag(QWidget* w, int id) {
  CResizingDialog::SetDlgCtrlID(w, id);
  w->setProperty("BarID", id);
}

}  // namespace

// The document gets this frame both as its views and as its save object. With WA_DeleteOnClose an
// accepted close also deletes the frame, so a pointer kept elsewhere dangles after that.
CFrameScript::CFrameScript(QWidget* parent) : CTabSDIFrameWnd(parent) {
  m_nTabCtrlID = kTabCtrlId;
  m_doc.SetViews(this);
  m_doc.m_pSaveObject = this;
  m_doc.m_sFrameTitle = kTitle;
  setAttribute(Qt::WA_DeleteOnClose);
}

// The document is a member and outlives this body, so its link back to the views is cut first. The
// registry entry is removed here only if closeEvent has not done so already, for instance when a
// parent deletes the frame.
CFrameScript::~CFrameScript() {
  m_doc.SetViews(nullptr);
  if (m_bRegistered) OnCloseFrame();
}

// Works only before the window exists. The section names where window place, bar layout and recent
// files are stored, and switching it later would load from one section and save to another.
void CFrameScript::SetShowLibDirs() {
  if (m_bHasWindow) return;
  m_bShowLibDirs = 1;
  m_sSection = kLibSection;
}

// ---------------------------------------------------------------------------------
// Creation

void CFrameScript::CreateFrame(CFrameScript*& frame, QWidget* parent, int bLib,
                               const std::string& targetKey) {
  // Makes a new frame when the caller's pointer is null, otherwise brings the given one forward.
  // For an existing frame bLib and targetKey are ignored. On failure the caller's pointer stays
  // null.
  const char* kind = bLib ? kLibKind : kKind;
  if (!frame) {
    if (!WindowSession()) return;
    // Takes the lowest number not in the registry: with 0, 1 and 3 in use the new frame becomes 2.
    // Library frames count separately, because the kind is part of the lookup.
    int n = 0;
    while (STDGlobeInfo()->WndLookUp(kind, std::to_string(n))) ++n;
    auto* made = new CFrameScript;
    // The key is set before the window is built, while the registry entry is added only after it.
    // OnCloseFrame later splits this key back into kind and number.
    made->m_sWndKey = STDGlobeInfo()->WndGetKey(kind, std::to_string(n), 0);
    if (bLib) made->SetShowLibDirs();
    // A source library knows its target before its tool bars are made.
    made->m_sTargetKey = targetKey;
    // A frame whose window could not be made is gone and never registered, so its
    // number stays free and nothing can restore it.
    if (!LoadInitFrame(made, parent)) return;
    STDGlobeInfo()->WndSetAt(kind, std::to_string(n), made);
    made->m_bRegistered = true;
    frame = made;
  } else {
    // Brings a minimised or maximised window back to its normal state before it is raised.
    frame->showNormal();
  }
  frame->raise();
  frame->activateWindow();
}

// Builds and shows the window, returning 1 on success. On failure the frame is deleted and the
// caller's pointer set to null through the reference, so a caller must not keep another copy of
// it.
int CFrameScript::LoadInitFrame(CFrameScript*& frame, QWidget* parent) {
  if (!WidgetApplication()) {
    frame = nullptr;
    return 0;
  }
  // A caller may pass null and receive the frame made here, or pass one prepared beforehand, as
  // CreateFrame does.
  if (!frame) frame = new CFrameScript;
  // SetWindowTitle compares titles with this value to recognise the tab frame's own title, so it
  // is set before anything in OnCreate can change the caption.
  frame->m_sWindowTitle = kTitle;
  if (!frame->LoadFrame(parent)) {
    delete frame;
    frame = nullptr;
    return 0;
  }
  frame->show();
  frame->update();
  CWndOpr::LoadWindowPlace(frame, frame->m_sSection, SettFile(), 1);
  // The bars get their sizes once the shown window has laid itself out: the defaults
  // of a first start, then the stored layout.
  CFrameScript* shown = frame;
  // The lambda captures the local copy, since the reference parameter may be gone when the timer
  // fires. Passing the frame as context cancels the call if the frame is deleted first.
  QTimer::singleShot(0, shown, [shown] {
    // First 180 pixels of height for both bottom bars, then a third of the width each, which is
    // 366 for a window 1100 wide.
    shown->resizeDocks({shown->m_barDebug, shown->m_barParam}, {180, 180}, Qt::Vertical);
    shown->resizeDocks({shown->m_barDebug, shown->m_barParam},
                       {shown->width() / 3, shown->width() / 3}, Qt::Horizontal);
    shown->resizeDocks({shown->m_barOutput}, {320}, Qt::Horizontal);
    // Comes after the defaults so that a stored layout wins over them.
    CWndOpr::LoadBarState(shown, shown->m_sSection + ".BarState", SettFile());
  });
  return 1;
}

// m_bHasWindow becomes true only after OnCreate succeeded. SaveState checks it, so a half-built
// frame never overwrites the stored layout.
bool CFrameScript::LoadFrame(QWidget* parent) {
  if (!WindowSession()) return false;
  // setParent with Qt::Window keeps the frame a top-level window that is owned by the parent
  // instead of being embedded in it. It also hides the widget, which is harmless before show().
  if (parent) setParent(parent, Qt::Window);
  if (OnCreate() < 0) return false;
  m_bHasWindow = true;
  return true;
}

// The order matters: the menu bar and tool bars must exist before BuildCommands fills them, and
// the panes and tab control before ChooseFirstDocument shows a script in them. A negative result
// makes LoadFrame fail and the frame is deleted.
int CFrameScript::OnCreate() {
  if (CTabSDIFrameWnd::OnCreate() < 0) return -1;
  resize(1100, 760);

  m_wndMenuBar = new QToolBar(QStringLiteral("菜单"), this);
  // Qt's saved main-window layouts identify tool bars and docks by object name, so these names
  // have to be unique and stay the same between runs.
  m_wndMenuBar->setObjectName(QStringLiteral("menubar%1").arg(int(kMenuBarId)));
  Tag(m_wndMenuBar, kMenuBarId);
  m_pMenus = new QMenuBar(m_wndMenuBar);
  // A native menu bar would leave the window on platforms with a global one; this keeps it inside
  // its tool bar.
  m_pMenus->setNativeMenuBar(false);
  m_wndMenuBar->addWidget(m_pMenus);
  m_wndToolBar = new CMainToolBar(this);
  m_wndToolBar->setObjectName(QStringLiteral("toolbar%1").arg(int(kToolBarId)));
  m_wndToolBar->setWindowTitle(QStringLiteral("工具栏"));
  Tag(m_wndToolBar, kToolBarId);
  m_wndToolBarPreview = new CMainToolBar(this);
  m_wndToolBarPreview->setObjectName(QStringLiteral("toolbar%1").arg(int(kPreviewBarId)));
  m_wndToolBarPreview->setWindowTitle(QStringLiteral("预览"));
  Tag(m_wndToolBarPreview, kPreviewBarId);
  addToolBar(Qt::TopToolBarArea, m_wndMenuBar);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  // The main bar fills a row of a normal window: the preview bar gets one of its own.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_wndToolBarPreview);
  // The commands that toggle docks are made before the docks themselves. That works because their
  // lambdas read the m_bar members when triggered, not now.
  BuildCommands();
  m_wndToolBar->CreateToolTip();
  m_wndToolBarPreview->CreateToolTip();

  m_wndStatusBar = new QStatusBar(this);
  m_wndStatusBar->setObjectName(QStringLiteral("statusbar%1").arg(int(kStatusBarId)));
  Tag(m_wndStatusBar, kStatusBarId);
  auto* pane0 = new QLabel(m_wndStatusBar);
  pane0->setMinimumWidth(230);
  m_wndStatusBar->addWidget(pane0);
  // Only this second label is written to later, through SetPaneText; the stretch of 1 gives it the
  // spare width.
  m_pPaneText = new QLabel(m_wndStatusBar);
  m_pPaneText->setMinimumWidth(300);
  m_wndStatusBar->addWidget(m_pPaneText, 1);
  m_wndProgress = new QProgressBar(m_wndStatusBar);
  Tag(m_wndProgress, kProgressId);
  m_wndProgress->setFixedWidth(100);
  m_wndProgress->setTextVisible(false);
  m_wndStatusBar->addWidget(m_wndProgress);
  // The caret's place, then the lock keys and the overwrite mode, each shown only while
  // it holds.
  auto* position = new QLabel(m_wndStatusBar);
  position->setObjectName(QStringLiteral("indicatorPosition"));
  position->setFixedWidth(100);
  m_wndStatusBar->addPermanentWidget(position);
  CKeyIndicators::Instance().AddPane(m_wndStatusBar, CKeyIndicators::kCaps);
  CKeyIndicators::Instance().AddPane(m_wndStatusBar, CKeyIndicators::kNum);
  auto* overwrite = new QLabel(m_wndStatusBar);
  overwrite->setObjectName(QStringLiteral("indicatorOVR"));
  // Reserves the width of the word plus 8 pixels even while the label is empty, so the bar does
  // not shift when the mode changes.
  overwrite->setMinimumWidth(QFontMetrics(overwrite->font()).horizontalAdvance(QStringLiteral("OVR")) + 8);
  overwrite->setAlignment(Qt::AlignCenter);
  m_wndStatusBar->addPermanentWidget(overwrite);
  setStatusBar(m_wndStatusBar);

  BuildBars();
  BuildLibPane();
  if (!m_barDebug || !m_barOutput || !m_barParam) return -1;
  if (!CreateTabCtrl()) return -1;
  ChooseFirstDocument();
  return 0;
}

// Creates the three docks, a tab view for each and the panes inside them. Panes are built on their
// tab view first, then added as tabs, initialised, and finally the tab views are put into the
// docks.
void CFrameScript::BuildBars() {
  struct BarDef {
    // Points at the frame member that receives the dock, so one loop can fill all three.
    QDockWidget** bar;
    const char* title;
    int id;
    Qt::DockWidgetArea area;
  };
  const BarDef bars[] = {{&m_barDebug, "调试信息", kDebugBarId, Qt::BottomDockWidgetArea},
                         {&m_barOutput, "输出预览", kOutputBarId, Qt::RightDockWidgetArea},
                         {&m_barParam, "快捷参数", kParamBarId, Qt::BottomDockWidgetArea}};
  for (const BarDef& b : bars) {
    auto* bar = new QDockWidget(QString::fromUtf8(b.title), this);
    bar->setObjectName(QStringLiteral("SCBar-%1").arg(b.id));
    Tag(bar, b.id);
    addDockWidget(b.area, bar);
    *b.bar = bar;
  }
  auto makeTab = [this](int id) {
    auto* tab = new CJTabView(this);
    Tag(tab, id);
    tab->OnCreate();
    return tab;
  };
  m_pTabOutput = makeTab(59659);
  m_pTabDebug = makeTab(59649);
  m_pTabParam = makeTab(59650);

  m_pViewVariable = new CViewVariable(m_pTabParam);
  m_pViewVariable->m_pFrameScript = this;
  Tag(m_pViewVariable, 59651);
  m_pViewVariable->OnInitialUpdate();
  // Needs m_pTabOutput, which GetNewViewDrawBase uses as the parent. The result is tested for null
  // at each use below, so a frame without a drawing pane still gets the text and table tabs.
  m_pViewDraw = GetNewViewDrawBase();
  if (m_pViewDraw) Tag(m_pViewDraw, 59652);
  m_pViewOutput = new CViewOutput(m_pTabDebug);
  m_pViewOutput->OnInitialUpdate();
  // The finder is called when a code view is wanted, so it follows the active page. It returns
  // null while the active view is not a script page.
  m_pViewOutput->SetCodeViewFinder([this]() -> CCrystalTextView* { return GetViewScript(); });
  Tag(m_pViewOutput, 59653);
  m_pViewWatch = new CViewWatch(m_pTabDebug);
  m_pViewWatch->OnInitialUpdate();
  Tag(m_pViewWatch, 59654);
  m_pViewFont = new CViewFont(m_pTabParam);
  Tag(m_pViewFont, 59655);
  m_pViewFont->OnCreate();
  m_pViewLayer = new CViewLayer(m_pTabParam);
  Tag(m_pViewLayer, 59656);
  m_pViewLayer->OnCreate();
  m_pViewTable = new CViewTable(m_pTabOutput);
  Tag(m_pViewTable, 59660);
  m_pViewWord = new CViewWord(m_pTabOutput);
  Tag(m_pViewWord, 59661);

  if (m_pViewDraw) m_pTabOutput->AddView("绘图", m_pViewDraw, "");
  m_pTabOutput->AddView("文本", m_pViewWord, "");
  m_pTabOutput->AddView("表格", m_pViewTable, "");
  m_pTabDebug->AddView("输出", m_pViewOutput, "");
  m_pTabDebug->AddView("监视", m_pViewWatch, "");
  m_pTabParam->AddView("参数", m_pViewVariable, "");
  m_pTabParam->AddView("图层", m_pViewLayer, "");
  m_pTabParam->AddView("字体", m_pViewFont, "");
  // The first tab added is in front at start: drawing, output and parameters. Without a drawing
  // pane the text tab takes its place.
  for (CJTabView* tab : {m_pTabOutput, m_pTabDebug, m_pTabParam}) tab->SetCurView(0);
  // The list type is spelled out because the three pointers have different classes and would not
  // deduce to one.
  for (QWidget* v : std::initializer_list<QWidget*>{m_pViewDraw, m_pViewTable, m_pViewWord})
    if (v) CQRDocument::SendInitialUpdate(v);
  m_pViewFont->OnInitialUpdate();
  m_pViewLayer->OnInitialUpdate();

  m_barOutput->setWidget(m_pTabOutput);
  m_barDebug->setWidget(m_pTabDebug);
  m_barParam->setWidget(m_pTabParam);
  // The quick parameters sit beside the debug information on the bottom row.
  splitDockWidget(m_barDebug, m_barParam, Qt::Horizontal);
  m_pTabDebug->setMinimumHeight(90);
  m_pTabParam->setMinimumHeight(90);
  m_pTabOutput->setMinimumWidth(160);
}

CViewDrawBase* CFrameScript::GetNewViewDrawBase() {
  auto* view = new CViewImage(m_pTabOutput);
  // The drawing pane is in front at start: the editor's window and text come up first.
  view->WaitForWindowBeforeGL();
  return view;
}

// Makes the actions first and the tool-bar buttons last, because each button looks up its command
// by id and is left out when there is none. Must run after the menu bar exists, since AddCommand
// returns null without it and some results are used directly.
void CFrameScript::BuildCommands() {
  // Builds a handler that forwards one editor command. The view is looked up when the command
  // runs, so it acts on whichever page is active then.
  auto view = [this](int viewCommand) {
    return [this, viewCommand] { RunViewCommand(viewCommand); };
  };
  const std::string file = "文件(&F)", edit = "编辑(&E)", action = "动作(&A)", cad = "&CAD操作",
                    window = "窗口(&W)", help = "帮助(&H)";
  // Menus in their order, so that commands added later land in the right one.
  for (const std::string& m : {file, edit, action, cad, window, help}) Menu(m);

  AddCommand(file, ID_SCRIPT_NEW, "新建(&N)", [this] { m_doc.OnScriptNew(); });
  AddCommand(file, ID_SCRIPT_OPEN, "打开(&O)", [this] { m_doc.OnScriptOpen(); });
  AddCommand(
      file, ID_SCRIPT_SAVE, "保存(&S)", [this] { m_doc.ScriptSave(); },
      QKeySequence(Qt::CTRL | Qt::Key_S));
  AddCommand(file, ID_SCRIPT_SAVEAS, "另保存(&A)", [this] { m_doc.ScriptSaveAs(); });
  // Packing only: anyone can unpack the file again.
  AddCommand(file, ID_SCRIPT_COMPILE, "编译生成(&C)", [this] { m_doc.OnScriptCompile(); });
  Menu(file)->addSeparator();
  AddCommand(file, ID_SCRIPT_EXIT, "退出(&X)", [this] { close(); });

  // The code view answers these keys itself; the menu only names them.
  AddCommand(edit, ID_SCRIPT_UNDO, "撤销(&U)\tCtrl+Z", view(CCrystalTextView::ID_EDIT_UNDO));
  AddCommand(edit, ID_SCRIPT_REDO, "重做(&R)\tCtrl+Y", view(CCrystalTextView::ID_EDIT_REDO));
  Menu(edit)->addSeparator();
  AddCommand(edit, ID_SCRIPT_CUT, "剪切(&T)\tCtrl+X", view(CCrystalTextView::ID_EDIT_CUT));
  AddCommand(edit, ID_SCRIPT_COPY, "拷贝(&C)\tCtrl+C", view(CCrystalTextView::ID_EDIT_COPY));
  AddCommand(edit, ID_SCRIPT_PASTE, "粘贴(&P)\tCtrl+V", view(CCrystalTextView::ID_EDIT_PASTE));
  AddCommand(edit, ID_SCRIPT_CLEAR, "删除(&E)\tDEL", view(CCrystalTextView::ID_EDIT_DELETE));
  AddCommand(edit, ID_SCRIPT_SELECTALL, "全选(&A)\tCtrl+A",
             view(CCrystalTextView::ID_EDIT_SELECT_ALL));
  Menu(edit)->addSeparator();
  AddCommand(edit, ID_SCRIPT_FIND, "查找(&F)\tCtrl+F", view(CCrystalTextView::ID_EDIT_FIND));
  AddCommand(edit, ID_SCRIPT_REPLACE, "替代(&H)\tCtrl+H", view(CCrystalTextView::ID_EDIT_REPLACE));

  // The run keys are bound here only.
  AddCommand(
      action, ID_SCRIPT_EXECUTE, "运行预览", [this] { OnRunScript(kRunExecute); },
      QKeySequence(Qt::Key_F5));
  AddCommand(
      action, ID_SCRIPT_REBUILD, "原位预览", [this] { OnRunScript(kRunRebuild); },
      QKeySequence(Qt::Key_F7));
  AddCommand(
      cad, ID_SCRIPT_DRAWIMAGE, "绘制(&D)", [this] { OnRunScript(kRunDrawImage); },
      QKeySequence(Qt::Key_F8));
  AddCommand(cad, ID_SCRIPT_EDITIMAGE, "编辑(&E)", [this] { OnEditimage(); });
  // No menu item: reached by its key only.
  QAction* code = AddToolCommand(ID_SCRIPT_CODEIMAGE, "图转代码(&C)", [this] { OnCodeImage(); });
  code->setShortcut(QKeySequence(Qt::Key_F6));

  QAction* a =
      AddCommand(window, ID_SCRIPT_VIEWWATCH, "调试窗口(&D)", [this] { ToggleBar(m_barDebug); });
  a->setCheckable(true);
  a = AddCommand(window, ID_SCRIPT_VIEWVAR, "快捷参数(&V)", [this] { ToggleBar(m_barParam); });
  a->setCheckable(true);
  a = AddCommand(window, ID_SCRIPT_VIEWOUTPUT, "输出窗口(&O)", [this] { ToggleBar(m_barOutput); });
  a->setCheckable(true);
  Menu(window)->addSeparator();
  AddCommand(window, ID_EDIT_TOGGLE_BOOKMARK, "标记\tCtrl + F2",
             view(CCrystalTextView::ID_EDIT_TOGGLE_BOOKMARK));
  AddCommand(window, ID_EDIT_GOTO_NEXT_BOOKMARK, "下个标记\tF2",
             view(CCrystalTextView::ID_EDIT_GOTO_NEXT_BOOKMARK));
  AddCommand(window, ID_EDIT_GOTO_PREV_BOOKMARK, "上个标记\tShift + F2",
             view(CCrystalTextView::ID_EDIT_GOTO_PREV_BOOKMARK));
  AddCommand(window, ID_EDIT_CLEAR_ALL_BOOKMARKS, "清空标记\tCtrl + Shift + F2",
             view(CCrystalTextView::ID_EDIT_CLEAR_ALL_BOOKMARKS));
  // A dock can also be hidden with its own close button, so the check marks are read from the
  // docks each time the menu opens. setChecked does not emit triggered, so this does not toggle
  // the bars.
  connect(Menu(window), &QMenu::aboutToShow, this, [this] {
    CommandAction(ID_SCRIPT_VIEWWATCH)->setChecked(m_barDebug && m_barDebug->isVisible());
    CommandAction(ID_SCRIPT_VIEWVAR)->setChecked(m_barParam && m_barParam->isVisible());
    CommandAction(ID_SCRIPT_VIEWOUTPUT)->setChecked(m_barOutput && m_barOutput->isVisible());
  });

  // Block-comment keys: no menu item, one shortcut each.
  struct Key {
    int id;
    QKeySequence key;
    bool insert, opening;
  };
  const Key keys[] = {
      {ID_BLOCK_COMMENT_BEGIN, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), true, true},
      {ID_BLOCK_COMMENT_END, QKeySequence(Qt::CTRL | Qt::Key_BracketRight), true, false},
      {ID_BLOCK_UNCOMMENT_BEGIN, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), false,
       true},
      {ID_BLOCK_UNCOMMENT_END, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight), false,
       false}};
  for (const Key& k : keys) {
    auto* act = new QAction(this);
    act->setData(k.id);
    act->setShortcut(k.key);
    act->setShortcutContext(Qt::WindowShortcut);
    // Copied to locals because the table entry is gone by the time the key is pressed.
    const bool insert = k.insert, opening = k.opening;
    connect(act, &QAction::triggered, this,
            [this, insert, opening] { BlockComment(insert, opening); });
    // An action's shortcut works only once the action belongs to a widget. This also lets
    // CommandAction find it among the frame's own actions.
    addAction(act);
  }

  AddCommand(
      help, ID_SCRIPT_HELP, "帮助主题(&H)",
      [] { STDGlobeInfo()->ShowHelpFile(2); }, QKeySequence(Qt::Key_F1));

  // Has to come before the button loop, which looks up the edit commands by id.
  BuildEditCommands();

  // Tool-bar only: the script shown again through its string form, the open file in
  // the file browser, the script store.
  AddToolCommand(ID_SCRIPT_PRINT, "打印", [this] { m_doc.OnScriptPrint(); });
  AddToolCommand(ID_SCRIPT_EXPLORER, "浏览文件夹", [this] {
    // The button state depends on the folder alone, so the file itself is checked again here, as
    // it may have been deleted or moved since.
    const std::string& path = m_doc.m_sFilePath;
    if (!path.empty() && CStringOpr::FindFile(path)) CStringOpr::OpenDirSelectFile(path, 1);
  });
  AddToolCommand(ID_SCRIPT_WEB, "访问 QCSTORE Quorcode商店", [] { CRunJImage::OpenQcStore(); });

  QStyle* st = style();
  struct Button {
    CMainToolBar* bar;
    int id;
    QIcon icon;
  };
  // Buttons appear in table order. An id of 0 is a separator, and an empty icon makes the button
  // show the command's name.
  const Button buttons[] = {
      {m_wndToolBar, ID_SCRIPT_NEW, st->standardIcon(QStyle::SP_FileIcon)},
      {m_wndToolBar, ID_SCRIPT_OPEN, st->standardIcon(QStyle::SP_DialogOpenButton)},
      {m_wndToolBar, ID_SCRIPT_SAVE, st->standardIcon(QStyle::SP_DialogSaveButton)},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, ID_SCRIPT_UNDO, st->standardIcon(QStyle::SP_ArrowBack)},
      {m_wndToolBar, ID_SCRIPT_REDO, st->standardIcon(QStyle::SP_ArrowForward)},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, ID_SCRIPT_CUT, GlyphIcon("剪")},
      {m_wndToolBar, ID_SCRIPT_COPY, GlyphIcon("复")},
      {m_wndToolBar, ID_SCRIPT_PASTE, GlyphIcon("贴")},
      {m_wndToolBar, ID_SCRIPT_CLEAR, st->standardIcon(QStyle::SP_TrashIcon)},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, kCommentId, GlyphIcon("--")},
      {m_wndToolBar, kUncommentId, GlyphIcon("-×")},
      {m_wndToolBar, ID_SCRIPT_FIND, GlyphIcon("查")},
      {m_wndToolBar, ID_SCRIPT_REPLACE, GlyphIcon("替")},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, ID_SCRIPT_EXECUTE, st->standardIcon(QStyle::SP_MediaPlay)},
      {m_wndToolBar, ID_SCRIPT_REBUILD, st->standardIcon(QStyle::SP_BrowserReload)},
      {m_wndToolBar, kWatchId, GlyphIcon("监")},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, ID_SCRIPT_VIEWWATCH, GlyphIcon("调")},
      {m_wndToolBar, ID_SCRIPT_VIEWVAR, GlyphIcon("参")},
      {m_wndToolBar, ID_SCRIPT_VIEWOUTPUT, GlyphIcon("出")},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, ID_EDIT_TOGGLE_BOOKMARK, GlyphIcon("标")},
      {m_wndToolBar, ID_EDIT_GOTO_NEXT_BOOKMARK, st->standardIcon(QStyle::SP_ArrowDown)},
      {m_wndToolBar, ID_EDIT_GOTO_PREV_BOOKMARK, st->standardIcon(QStyle::SP_ArrowUp)},
      {m_wndToolBar, ID_EDIT_CLEAR_ALL_BOOKMARKS, GlyphIcon("清")},
      {m_wndToolBar, 0, {}},
      {m_wndToolBar, ID_SCRIPT_PRINT, st->standardIcon(QStyle::SP_FileDialogDetailedView)},
      {m_wndToolBar, ID_SCRIPT_EXPLORER, st->standardIcon(QStyle::SP_DirOpenIcon)},
      {m_wndToolBar, ID_SCRIPT_WEB, GlyphIcon("店")},
      {m_wndToolBar, ID_SCRIPT_HELP, st->standardIcon(QStyle::SP_DialogHelpButton)},
      {m_wndToolBarPreview, kRunDialogId, GlyphIcon("窗")},
      {m_wndToolBarPreview, 0, {}},
      {m_wndToolBarPreview, kImportPictureId, {}},
      {m_wndToolBarPreview, kClearPictureId, {}},
      {m_wndToolBarPreview, kSavePictureId, {}},
      {m_wndToolBarPreview, 0, {}},
      {m_wndToolBarPreview, ID_SCRIPT_EDITIMAGE, GlyphIcon("编")},
      {m_wndToolBarPreview, 0, {}},
      {m_wndToolBarPreview, ID_SCRIPT_DRAWIMAGE, st->standardIcon(QStyle::SP_DesktopIcon)},
  };
  for (const Button& b : buttons) {
    if (!b.id) {
      b.bar->AddSeparator();
      continue;
    }
    QAction* cmd = CommandAction(b.id);
    if (!cmd) continue;
    // "保存(&S)" with Ctrl+S gives the tip "保存(S)(Ctrl+S)". "撤销(&U)\tCtrl+Z" gives just "撤销(U)", as
    // its key is menu text and not a shortcut.
    QString tip = cmd->text().section('\t', 0, 0).remove('&');
    if (!cmd->shortcut().isEmpty()) tip += QStringLiteral("(%1)").arg(cmd->shortcut().toString());
    QAction* button = b.bar->AddButton(b.id, b.icon, tip.toStdString());
    // Commands without a picture show their name.
    if (b.icon.isNull()) button->setText(cmd->text());
    button->setToolTip(tip);
    // The button is an action of its own that triggers the command, so both ways run the same
    // handler. Its enabled state is not linked, which is why UpdateExplorerCommand sets both.
    connect(button, &QAction::triggered, cmd, &QAction::trigger);
  }
  // The command and its button both exist by now, so their first state can be set.
  UpdateExplorerCommand();
}

void CFrameScript::OnEditimage() { CHostCommand::RunCommandAutoCADApp("QC_SCRIPT_EDIT "); }

void CFrameScript::OnCodeImage() { CHostCommand::RunCommandAutoCADApp("QC_CODE "); }

// Makes a command without a menu item. Adding it to the frame makes its shortcut live and puts it
// where CommandAction searches after the menus.
QAction* CFrameScript::AddToolCommand(int id, const std::string& text, std::function<void()> run) {
  auto* a = new QAction(QString::fromStdString(text), this);
  a->setData(id);
  connect(a, &QAction::triggered, this, [run] {
    // Calling an empty std::function throws, so a command without a handler does nothing.
    if (run) run();
  });
  addAction(a);
  return a;
}

void CFrameScript::UpdateExplorerCommand() {
  // Enabled while the open file's folder is there to show.
  const std::string& path = m_doc.m_sFilePath;
  std::error_code ec;
  // The error_code form reports a missing or unreadable folder as false instead of throwing. A
  // bare file name has an empty parent path and also counts as not there.
  const bool there =
      !path.empty() && std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec);
  if (QAction* cmd = CommandAction(ID_SCRIPT_EXPLORER)) cmd->setEnabled(there);
  if (m_wndToolBar)
    if (QAction* button = m_wndToolBar->GetButton(ID_SCRIPT_EXPLORER)) button->setEnabled(there);
}

// Runs the first enabled window-wide action bound to a key that reaches the frame itself. Key
// labels written in menu texts are not shortcuts and do not match here.
void CFrameScript::keyPressEvent(QKeyEvent* e) {
  // Drops the keypad flag so that a key on the number pad compares equal to the same key in a
  // shortcut.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const QKeySequence key(QKeyCombination(mods, static_cast<Qt::Key>(e->key())));
  // Holding a key down does not run a command repeatedly; repeats go on to the base class.
  if (!e->isAutoRepeat() && !key.isEmpty()) {
    for (QAction* a : findChildren<QAction*>()) {
      if (!a->isEnabled() || a->shortcutContext() != Qt::WindowShortcut) continue;
      if (!a->shortcuts().contains(key)) continue;
      a->trigger();
      e->accept();
      return;
    }
  }
  CTabSDIFrameWnd::keyPressEvent(e);
}

// Finds a top menu by its exact title, "&" included, and creates it when it is not found. A
// misspelt title therefore gives a second menu rather than an error.
QMenu* CFrameScript::Menu(const std::string& title) const {
  if (!m_pMenus) return nullptr;
  const QString t = QString::fromStdString(title);
  for (QAction* top : m_pMenus->actions())
    if (top->menu() && top->text() == t) return top->menu();
  return m_pMenus->addMenu(t);
}

// Adds an item to the named menu and stores the id as the action's data, the only link
// CommandAction uses. Returns null while there is no menu bar.
QAction* CFrameScript::AddCommand(const std::string& menu, int id, const std::string& text,
                                  std::function<void()> run, const QKeySequence& key) {
  QMenu* m = Menu(menu);
  if (!m) return nullptr;
  QAction* a = m->addAction(MenuText(text));
  a->setData(id);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  connect(a, &QAction::triggered, this, [run] {
    if (run) run();
  });
  return a;
}

// Searches the items directly inside the top menus, then the frame's own actions; submenus are not
// entered. If an id occurs twice, the menu item wins.
QAction* CFrameScript::CommandAction(int id) const {
  if (!m_pMenus) return nullptr;
  for (QAction* top : m_pMenus->actions())
    if (QMenu* menu = top->menu())
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == id) return a;
  for (QAction* a : actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}


void CFrameScript::RunViewCommand(int viewCommand) {
  if (CViewScript* v = GetViewScript()) v->OnCommand(viewCommand);
}

void CFrameScript::ToggleBar(QDockWidget* bar) {
  if (!bar) return;
  bar->setVisible(!bar->isVisible());
}

// Inserts or removes Lua block-comment marks around the selected lines. When inserting, a
// selection on one line gets only the mark that opening names, while one over several lines gets
// both.
void CFrameScript::BlockComment(bool insert, bool opening) {
  CViewScript* v = GetViewScript();
  if (!v) return;
  CCrystalTextBuffer& buf = v->Buffer();
  QPoint start, end;
  v->GetSelection(start, end);
  const bool multi = end.y() != start.y();
  int endLine = 0, endChar = 0;
  // One undo step for both marks.
  buf.BeginUndoGroup();
  if (insert) {
    if (!opening || multi) {
      const int line = end.y();
      buf.InsertText(v, line, buf.GetLineLength(line), "--]]", endLine, endChar,
                     CCrystalTextBuffer::ACTION_UNKNOWN);
    }
    if (opening || multi)
      buf.InsertText(v, start.y(), 0, "--[[", endLine, endChar, CCrystalTextBuffer::ACTION_UNKNOWN);
  } else {
    // Removal looks for both marks whatever opening says. A mark goes only if nothing but blanks
    // lies outside it, so marks in the middle of a line stay.
    auto onlyBlanks = [](const std::string& s) {
      return s.find_first_not_of(" \t") == std::string::npos;
    };
    // The end first, so that a mark removed on the start line does not move it.
    {
      const int line = end.y();
      const std::string text(buf.GetLineChars(line), buf.GetLineLength(line));
      const size_t at = text.rfind("--]]");
      // In "--[[ a --]]" the last mark is found at 7 and columns 7 to 11 are deleted; the opening
      // mark at 0 is still where it was for the next block.
      if (at != std::string::npos && onlyBlanks(text.substr(at + 4)))
        buf.DeleteText(v, line, static_cast<int>(at), line, static_cast<int>(at) + 4,
                       CCrystalTextBuffer::ACTION_UNKNOWN);
    }
    {
      const int line = start.y();
      const std::string text(buf.GetLineChars(line), buf.GetLineLength(line));
      const size_t at = text.find("--[[");
      // "  --[[ x" has the mark at 2 with only blanks before it, so columns 2 to 6 go and the
      // indent stays. "x --[[" is left alone.
      if (at != std::string::npos && onlyBlanks(text.substr(0, at)))
        buf.DeleteText(v, line, static_cast<int>(at), line, static_cast<int>(at) + 4,
                       CCrystalTextBuffer::ACTION_UNKNOWN);
    }
  }
  // Closes the group opened above; every path after BeginUndoGroup has to reach this call.
  buf.FlushUndoGroup(v);
}

// ---------------------------------------------------------------------------------
// Pages and the document

CViewScript* CFrameScript::AddNewView(const std::string& label, const std::string& tip) {
  auto* view = new CViewScript(this);
  Tag(view, kCodeViewId);
  view->setGeometry(0, 0, 1, 1);
  if (!AddView(label, view, tip)) {
    delete view;
    return nullptr;
  }
  view->OnInitialUpdate();
  return view;
}

int CFrameScript::PageCount() const { return m_wndTabCtrl ? m_wndTabCtrl->GetItemCount() : 0; }

// A negative action means the active page, and an index past the last page gives null. The result
// is also null when that page is not a script view, so callers have to test it.
CViewScript* CFrameScript::GetCodeView(int action) const {
  if (!m_wndTabCtrl) return nullptr;
  if (action < 0) return dynamic_cast<CViewScript*>(GetActiveView());
  if (action >= PageCount()) return nullptr;
  return dynamic_cast<CViewScript*>(m_wndTabCtrl->GetItemData(action));
}

CViewScript* CFrameScript::GetViewScript() { return dynamic_cast<CViewScript*>(GetActiveView()); }

// Page index and action index are the same number. The page kept for an empty script stands for no
// action, so -1 is returned then and for any page beyond the actions.
int CFrameScript::GetCurAction() const {
  if (!m_wndTabCtrl || m_doc.m_script.m_actions.GetSize() == 0) return -1;
  const int page = GetCurView();
  return page < m_doc.m_script.m_actions.GetSize() ? page : -1;
}

// An index outside the script's actions leaves both the document and the shown page as they were.
void CFrameScript::SetCurAction(int action) {
  if (action < 0 || action >= m_doc.m_script.m_actions.GetSize()) return;
  m_doc.m_script.m_nCurAction = action;
  SetCurView(action);
}

// Shows a script in the pages and panes, reusing pages that exist. With bCode 0 only page labels,
// selection and panes are refreshed, so text being edited is left untouched.
void CFrameScript::UpdateViewFromData(JScript& script, int bCode) {
  if (!m_wndTabCtrl) return;
  const int actions = script.m_actions.GetSize();
  m_bRemovingPages = true;
  // Goes from the last page down so that lower indices stay valid. With 5 pages and 3 actions,
  // pages 4 and 3 go; with no actions the loop reaches 0, where the remaining page is emptied.
  for (int i = PageCount() - 1; i >= actions && i >= 0; --i) {
    SetCurView(i);
    DeleteActiveView();
    if (i == 0 && PageCount() > 0) {
      // The strip keeps its last page: it stands for no action.
      m_wndTabCtrl->SetItemText(0, kEmptyPage);
      if (CViewScript* v = GetCodeView(0)) v->SetScript({});
    }
  }
  m_bRemovingPages = false;
  for (int i = 0; i < actions; ++i) {
    const std::string label = CScriptDoc::PageLabel(i, script.m_actions[i].m_sName);
    // Missing pages are appended in index order, so a new page lands at position i, the one its
    // action has.
    CViewScript* view = i < PageCount() ? GetCodeView(i) : AddNewView(label, label);
    if (!view) continue;
    m_wndTabCtrl->SetItemText(i, label);
    if (bCode) {
      if (m_bUndoableCode)
        view->ReplaceScript(script.m_actions[i].m_asCode);
      else
        view->SetScript(script.m_actions[i].m_asCode);
    }
    view->update();
  }
  // A script without a current action shows its first page.
  SetCurView(script.m_nCurAction >= 0 ? script.m_nCurAction : 0);

  if (m_pViewVariable) {
    // The pane works on its own copy of the list. Edits in it reach the script only through
    // UpdateDataFromView.
    m_pViewVariable->m_arVariable = script.m_variables;
    m_pViewVariable->UpdateViewFromData(m_pViewVariable->m_arVariable, -1, 1);
    if (CGridCtrl* g = m_pViewVariable->GetGrid()) g->ResetDo();
  }
  if (m_pViewFont) {
    m_pViewFont->m_arFont = script.m_fonts;
    m_pViewFont->UpdateViewFromData(m_pViewFont->m_arFont, -1);
  }
  if (m_pViewLayer) {
    m_pViewLayer->m_arLayer = script.m_layers;
    m_pViewLayer->UpdateViewFromData(m_pViewLayer->m_arLayer, -1, 1);
  }
}

// Raises the flag for this one update, so page texts go through ReplaceScript instead of
// SetScript. It is dropped right after, and ordinary loads are not affected.
void CFrameScript::ShowReloaded(JScript& script) {
  m_bUndoableCode = true;
  UpdateViewFromData(script, 1);
  m_bUndoableCode = false;
}

// Gathers the pages and panes back into the script and marks the document modified if something
// differs. It never clears the mark.
void CFrameScript::UpdateDataFromView(JScript& script, int bCode) {
  if (!m_wndTabCtrl) return;
  std::vector<CScriptDoc::Page> pages;
  // The smaller count keeps the placeholder page of an empty script from being taken for an
  // action.
  const int n = std::min(PageCount(), script.m_actions.GetSize());
  int active = -1;
  for (int i = 0; i < n; ++i) {
    CScriptDoc::Page page;
    CViewScript* view = GetCodeView(i);
    if (view) {
      page.modified = view->Buffer().IsModified();
      if (bCode) view->GetScript(page.lines);
      if (view == GetActiveView()) active = i;
    } else if (bCode) {
      // A page that has no script view passes the action's present code on, so merging does not
      // empty it.
      page.lines = script.m_actions[i].m_asCode;
    }
    pages.push_back(std::move(page));
  }
  if (CScriptDoc::MergePages(script, pages, active, bCode)) m_doc.m_bModified = 1;

  if (m_pViewVariable) {
    JVariableArray& list = m_pViewVariable->m_arVariable;
    // Reads the grid into the pane's own list first. The sets are then copied over from the script
    // before comparing, otherwise they alone could make the lists differ and mark the document
    // modified.
    m_pViewVariable->UpdateDataFromView(list, -1, 1);
    // Value sets are kept by the document, never by the grid.
    list.m_sets = script.m_variables.m_sets;
    if (script.m_variables != list) m_doc.m_bModified = 1;
    script.m_variables = list;
    // Runs after the comparison, so values added here do not count as a change by the person.
    script.m_variables.AddDefaultValueByName(CScriptDoc::kInitialSet);
  }
  if (m_pViewFont) {
    m_pViewFont->UpdateDataFromView(m_pViewFont->m_arFont, -1);
    if (script.m_fonts != m_pViewFont->m_arFont) m_doc.m_bModified = 1;
    script.m_fonts = m_pViewFont->m_arFont;
  }
  if (m_pViewLayer) {
    m_pViewLayer->UpdateDataFromView(m_pViewLayer->m_arLayer, -1, 1);
    if (script.m_layers != m_pViewLayer->m_arLayer) m_doc.m_bModified = 1;
    script.m_layers = m_pViewLayer->m_arLayer;
  }
  AdditionalScript();
}

void CFrameScript::ClearViewsModified() {
  // The undo position becomes the saved one too: undoing past a save must show the page
  // as changed again, or closing would drop the undone text without asking.
  std::vector<std::string> lines;
  // The lines collected are thrown away; Save is called for its effect on each buffer's saved
  // state.
  for (int i = 0; i < PageCount(); ++i)
    if (CViewScript* v = GetCodeView(i)) v->Buffer().Save(lines, true);
}

int CFrameScript::SaveScriptFile(int) { return m_doc.WriteFile(); }

// When the incoming title is the frame's plain one and the document has a caption, the caption is
// used instead. Any other title is taken as given.
void CFrameScript::SetWindowTitle(const std::string& title) {
  // The tab frame puts its own title back after every page change; the caption wins.
  const std::string& caption =
      (title == m_sWindowTitle && !m_doc.m_sCaption.empty()) ? m_doc.m_sCaption : title;
  setWindowTitle(QString::fromStdString(m_doc.WindowText(caption)));
  // The caption changes along with the open file, so the folder command is brought up to date
  // here.
  UpdateExplorerCommand();
}

void CFrameScript::SetPaneText(const std::string& text) {
  if (m_pPaneText) m_pPaneText->setText(QString::fromStdString(text));
}

// Decides what a new window shows: a file path set beforehand, a leftover crash copy if the person
// agrees, or a new script.
void CFrameScript::ChooseFirstDocument() {
  if (!m_doc.m_sFilePath.empty()) {
    // Copied before the member is cleared. The new script starts without a path and gets it back
    // afterwards.
    const std::string path = m_doc.m_sFilePath;
    m_doc.m_sFilePath.clear();
    m_doc.OnScriptNew();
    m_doc.SetFilePath(path);
    return;
  }
  const std::vector<std::string> left = CScriptCrashCopy::FindLeftovers();
  if (left.empty()) {
    m_doc.OnScriptNew();
    return;
  }
  // Only the last leftover is offered, even when there are several.
  const std::string copy = left.back();
  bool opened = false;
  if (plat::Ui().Question(CScriptCrashCopy::kAskOpen, CScriptDoc::kCaption, plat::MB_YESNO,
                          plat::IDYES) == plat::IDYES) {
    JScript read;
    std::string path;
    if (CScriptCrashCopy::Read(copy, read, path)) {
      m_doc.m_script = read;
      m_doc.m_sFilePath = path;
      m_doc.ShowDocument();
      m_doc.SetCaption(path.empty() ? m_doc.m_sFrameTitle : m_doc.m_sFrameTitle + " - " + path);
      // The pages count as unchanged from here on, but the document is marked modified right
      // after, because the recovered text has not been written to its file.
      ClearViewsModified();
      m_doc.m_bModified = 1;
      opened = true;
    }
  }
  // Reached when the person declined or the copy could not be read, so the window still starts
  // with a usable script.
  if (!opened) m_doc.OnScriptNew();
  if (plat::Ui().Question(CScriptCrashCopy::kAskDelete, CScriptDoc::kCaption, plat::MB_YESNO,
                          plat::IDNO) == plat::IDYES) {
    std::error_code ec;
    // The error_code form keeps a failed delete from throwing while the window is being created.
    std::filesystem::remove(copy, ec);
  }
}

// Collects the pages first so that the copy holds what is on screen. The file belongs to this
// window's key, the same one RemoveCrashCopy uses.
int CFrameScript::WriteCrashCopy() {
  UpdateDataFromView(m_doc.m_script, 1);
  return CScriptCrashCopy::Write(m_doc.m_script, m_doc.m_sFilePath, m_sWndKey);
}

void CFrameScript::RemoveCrashCopy() { CScriptCrashCopy::Remove(m_sWndKey); }

// ---------------------------------------------------------------------------------
// Variables pushed by a run

void CFrameScript::SetVarArray(const JVariableArray& vars) {
  // Replaces the list in both the script and the pane, but does not redraw the grid;
  // RefreshVariables does that.
  m_doc.m_script.m_variables = vars;
  if (m_pViewVariable) m_pViewVariable->m_arVariable = vars;
}

// Redraws from the pane's list. UpdateViewFromData passes -1 as the row when it fills the whole
// grid.
void CFrameScript::RefreshVariables(int row) {
  if (m_pViewVariable) m_pViewVariable->UpdateViewFromData(m_pViewVariable->m_arVariable, row, 1);
}

// ---------------------------------------------------------------------------------
// Closing

void CFrameScript::DestroyWindow() {
  // Asked by the registry: closed as the person would close it, so a changed script is
  // asked about (and kept when no one answers).
  close();
}

// Closing can be refused twice: while a run started from this frame is still going, and when the
// person cancels the save question. Nothing has been saved to the settings or unregistered at
// either point.
void CFrameScript::closeEvent(QCloseEvent* e) {
  CRunningScript* run = RunningScript();
  // The cast turns this into the address of its CRegWnd base, which with several base classes can
  // differ from the frame's own address.
  if (run && run->IsRunning() && run->FindWnd() == static_cast<CRegWnd*>(this)) {
    plat::Ui().MessageBox(kRunRefused, CScriptDoc::kCaption, plat::MB_OK);
    e->ignore();
    return;
  }
  // The question below works on the document, so text typed since the last collection has to be in
  // it first.
  UpdateDataFromView(m_doc.m_script, 1);
  if (!m_doc.SaveNoSaveCancel()) {
    e->ignore();
    return;
  }
  // Must come before m_bHasWindow is cleared, as SaveState does nothing without a window.
  SaveState();
  m_bHasWindow = false;
  OnCloseFrame();
  e->accept();
}

void CFrameScript::SaveState() {
  if (!m_bHasWindow) return;
  const std::string file = SettFile();
  CWndOpr::SaveWindowPlace(this, m_sSection, file);
  CWndOpr::SaveBarState(this, m_sSection + ".BarState", file);
  m_recent.Save(file, m_sSection);
}

// Takes the frame out of the registry, once. The flag is cleared at the start, so the destructor
// that follows an accepted close does not repeat it.
void CFrameScript::OnCloseFrame() {
  if (!m_bRegistered || m_sWndKey.empty()) return;
  m_bRegistered = false;
  // The key is the kind, "=|=" and the number. For "K=|=2" the mark is at 1, the kind is "K" and
  // the number starts at 4. Without the mark the whole key is the kind and the number is empty.
  const size_t at = m_sWndKey.find("=|=");
  const std::string kind = m_sWndKey.substr(0, at);
  const std::string number = at == std::string::npos ? std::string() : m_sWndKey.substr(at + 3);
  // The entry is removed only if it still points to this frame, so another window registered under
  // the same key keeps its place.
  if (STDGlobeInfo()->WndLookUp(kind, number) == static_cast<CRegWnd*>(this))
    STDGlobeInfo()->WndRemoveKey(kind, number, 0);
}

// Entry point with C linkage. It starts from a null pointer, so each successful call opens another
// window; 0 means there is no window session or the window could not be made.
extern "C" int FrameOpenScript(void) {
  CFrameScript* frame = nullptr;
  CFrameScript::CreateFrame(frame, nullptr, 0);
  if (!frame) return 0;
  frame->show();
  return 1;
}
