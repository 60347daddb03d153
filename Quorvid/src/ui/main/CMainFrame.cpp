/*
 * Shows scripts as tabbed documents and takes them through opening, editing, saving and closing.
 * Each CQuorvidDoc is owned by the frame's m_docs and borrowed by one CQuorvidView, whose script
 * window, when there is one, holds the copy being edited. CurrentScript fetches that copy, and its
 * text is compared with savedText to tell whether anything changed, so savedText must be renewed
 * after each step that opens, saves or reloads. Closing goes through CloseDocument, whether it
 * starts from the menu, a sub-window or the frame itself. Layout goes to the frame library's
 * settings file, the recent files to an ini file of their own.
 */
#include "ui/main/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CScriptParamCore.h"
#include <QLabel>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CFrameLib.h"
#include "QuorFrame/ui/CFrameWord.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "app/QuorvidCore.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace quorvid {

namespace {

// Both names are keys in the settings file; with a changed name, a layout saved earlier is no
// longer found.
constexpr const char* kPlaceName = "Quorvid.QcfMainFramePlace";
constexpr const char* kStateName = "Quorvid.QcfMainFrameState";
constexpr const char* kFilter = "Quorvid 文件 (*.qcf)|*.qcf||";
constexpr int kMaxRecent = 10;
constexpr const char* kAskForWindow = "returnOK(custom or 0)";
CMainFrame* g_main = nullptr;

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The script is taken by value, so whatever SaveString changes while writing stays in this copy.
// The text serves as the document's fingerprint for the change check.
std::string ScriptText(JScript script) {
  std::string text;
  script.SaveString(text);
  return text;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void ShowAbout(QWidget* parent) {
  // The maker's name, mail and web address belong to the deployment: its settings.
  CDataFile data(FrameGlobeInfo()->GetSettFile());
  const std::string maker = data.GetData("Quorvid", "Maker", std::string());
  const std::string mail = data.GetData("Quorvid", "Mail", std::string());
  const std::string web = data.GetData("Quorvid", "Web", std::string());
  QString html = QStringLiteral("<h2 align=center>Quorvid %1</h2><hr>").arg(Q(kVersion));
  // Each setting left empty drops its part of the text; the web address appears only together with
  // the maker.
  if (!mail.empty())
    html += QStringLiteral("<p>欢迎把您的想法和建议发给我们：<a href=\"mailto:%1\">%1</a></p><hr>")
                .arg(Q(mail).toHtmlEscaped());
  if (!maker.empty()) {
    // The label shows rich text, so the settings are escaped: a '<' or '&' in a name appears as
    // typed instead of being read as markup.
    html += QStringLiteral("<p>%1").arg(Q(maker).toHtmlEscaped());
    if (!web.empty()) html += QStringLiteral(" <a href=\"%1\">%1</a>").arg(Q(web).toHtmlEscaped());
    html += QStringLiteral("</p>");
  }
  QDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("AboutQuorvid"));
  dlg.setWindowTitle(QStringLiteral("关于 Quorvid"));
  auto* lay = new QVBoxLayout(&dlg);
  auto* label = new QLabel(html, &dlg);
  label->setObjectName(QStringLiteral("body"));
  label->setTextFormat(Qt::RichText);
  label->setOpenExternalLinks(true);
  label->setMinimumWidth(320);
  lay->addWidget(label);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  lay->addWidget(buttons);
  // Blocks until the box is closed; the dialog lives on the stack and takes its child widgets with
  // it.
  dlg.exec();
}

// Null before the frame is constructed and after it is destroyed, so callers have to test it.
CMainFrame* MainFrame() { return g_main; }

void ShowHelp() {
  STDGlobeInfo()->ShowHelpFile(0, true);
}

// ---- the view ----

CQuorvidView::CQuorvidView(CQuorvidDoc* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  setObjectName(QStringLiteral("QuorvidView"));
  auto* lay = new QVBoxLayout(this);
  // No margins: the script window fills the whole tab.
  lay->setContentsMargins(0, 0, 0, 0);
}

CQuorvidView::~CQuorvidView() = default;

// Searched for on each call instead of cached, so it is null while the script has not been run or
// describes no window.
QWidget* CQuorvidView::ScriptWindow() const { return findChild<CDlgScriptWindow*>(); }

bool CQuorvidView::OpenWindow() {
  // Opening a script runs its window code: a file from outside the installation and the
  // trusted folders runs only when the person agrees.
  if (!m_doc->path.empty() && !CScriptParamCore::IsTrustedPath(m_doc->path)) {
    const std::string text = "此Quorcode文件不在受信任的文件夹中：\n" + m_doc->path +
                             "\n打开时将运行它的代码。只应运行可信文件中的脚本。\n是否运行？";
    // Anything but an explicit yes counts as a refusal, and the preselected button is no. A new
    // document has no path and is not asked about.
    if (plat::Ui().Question(text, "Quorvid软件", plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                            plat::IDNO) != plat::IDYES) {
      // A refused script still gets its tab: this placeholder says so and offers a button to run
      // it later.
      auto* holder = new QWidget(this);
      holder->setObjectName(QStringLiteral("NotRun"));
      auto* lay = new QVBoxLayout(holder);
      lay->addWidget(new QLabel(QStringLiteral("此脚本未运行：") + Q(m_doc->path), holder));
      auto* run = new QPushButton(QStringLiteral("运行脚本窗口(&R)"), holder);
      lay->addWidget(run, 0, Qt::AlignLeft);
      lay->addStretch(1);
      layout()->addWidget(holder);
      QObject::connect(run, &QPushButton::clicked, this, [this, holder] {
        // Pressing the button is the consent, so the question is not repeated. The placeholder is
        // deleted later because the clicked button is its child and still in its signal; when no
        // window opens it stays for another try.
        if (OpenWindowTrusted()) holder->deleteLater();
      });
      return false;
    }
  }
  return OpenWindowTrusted();
}

bool CQuorvidView::OpenWindowTrusted() {
  JScript& script = m_doc->script;
  // The script window is created as a child of this view, but only joining the layout makes it
  // follow the tab's size.
  auto dock = [this] {
    if (QWidget* w = ScriptWindow()) layout()->addWidget(w);
  };
  if (CRunJImage::OpenScriptWindow(script, this, 1)) {
    dock();
    return true;
  }
  // No window described: one more attempt with a window action that only asks for it
  // ("custom" is no global of this Lua host: 0 is the answer that wants the window).
  const int k = script.HasAct(5);
  std::vector<std::string> keep;
  int added = -1;
  if (k < 0) {
    JAction act;
    act.m_nKind = 5;
    act.m_asCode.push_back(kAskForWindow);
    added = script.m_actions.Add(act);
  } else {
    // The action's own code is kept whole, so that it can be put back exactly after the extra line
    // has been tried.
    keep = script.m_actions[k].m_asCode;
    script.m_actions[k].m_asCode.push_back(kAskForWindow);
  }
  const int ok = CRunJImage::OpenScriptWindow(script, this, 1);
  // The document's script is restored whether or not a window opened; otherwise the helper action
  // or line would be saved into the person's file.
  if (added >= 0)
    script.m_actions.RemoveAt(added);
  else
    script.m_actions[k].m_asCode = keep;
  if (ok) dock();
  return ok != 0;
}

JScript CQuorvidView::CurrentScript() const {
  if (auto* wnd = findChild<CDlgScriptWindow*>()) {
    // Edits still sitting in the controls are pulled into m_Script first; without this, a save or
    // change check would work on outdated values.
    wnd->UpdateDataFromView();
    JScript s = wnd->m_Script;
    return s;
  }
  // Without a window nothing can have been edited, so the document's script is the current one.
  return m_doc->script;
}

// ---- the frame ----

CMainFrame::CMainFrame(QWidget* parent) : JTabMDIFrameWnd(parent) {
  // Set before anything else is built, so code called during construction already finds the frame
  // through MainFrame.
  g_main = this;
  setObjectName(QStringLiteral("QuorvidMainFrame"));
  setWindowTitle(QString::fromUtf8(kCaption));
  // The tab control has to exist before its tooltips are set; the negative indices address its
  // scroll and close buttons, not tabs.
  CreateTabCtrl();
  GetTabCtrl().SetItemTooltipText(-1, "最前一个");
  GetTabCtrl().SetItemTooltipText(-2, "前一个");
  GetTabCtrl().SetItemTooltipText(-3, "后一个");
  GetTabCtrl().SetItemTooltipText(-4, "最后一个");
  GetTabCtrl().SetItemTooltipText(-5, "关闭");
  BuildMenus();
  statusBar()->showMessage(QStringLiteral("就绪"));

  m_projBar = new QDockWidget(QStringLiteral("资源管理器"), this);
  m_projBar->setObjectName(QStringLiteral("ProjDockBar"));
  m_projBar->setProperty("BarID", 59681);
  m_projFrame = new CProjFrame(this, m_projBar);
  m_projBar->setWidget(m_projFrame);
  addDockWidget(Qt::LeftDockWidgetArea, m_projBar);
  m_projFrame->LoadProjState();

  // The title names the document in front, as an MDI frame's does.
  connect(MdiClient(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    const QString base = QString::fromUtf8(kCaption);
    setWindowTitle(sub && !sub->windowTitle().isEmpty() ? base + QStringLiteral(" - [") + sub->windowTitle() + "]"
                                                        : base);
  });
  // The list is read before the menu is filled from it, and the menu itself was made in BuildMenus
  // above.
  LoadRecentFiles();
  UpdateRecentMenu();
  // Lets a script run from the registry open a tab here. The lambda holds this frame, so the
  // destructor has to withdraw it.
  SetDocumentOpener([this](const std::string& path) { OpenDocumentFile(path); });
  setAcceptDrops(true);
  resize(1100, 760);
}

CMainFrame::~CMainFrame() {
  // Withdrawn first, so that no registry call can reach a frame that is being taken apart.
  SetDocumentOpener(nullptr);
  // The windows opened from the menu hold a pointer into this frame: they go first.
  delete m_pFrameWord;
  delete m_pFrameLib;
  // Only documents still open are left in m_docs; CloseDocument removes the others and ties their
  // deletion to their window.
  for (CQuorvidDoc* d : m_docs) delete d;
  if (g_main == this) g_main = nullptr;
}

void CMainFrame::BuildMenus() {
  menuBar()->setNativeMenuBar(false);
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  // Creates an action owned by its menu. fn may take the checked state, as the status bar's does,
  // or nothing, as connect drops an argument the slot does not take.
  auto add = [this](QMenu* m, const char* text, const char* name, QKeySequence key, auto fn) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromUtf8(name));
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  QAction* aNew = add(file, "新建(&N)", "ID_FILE_NEW", QKeySequence::New, [this] { NewDocument(); });
  QAction* aOpen = add(file, "打开(&O)...", "ID_FILE_OPEN", QKeySequence::Open, [this] { OnOpen(); });
  // CurrentView is null when no tab is open, so the commands that act on a document test it and
  // otherwise do nothing.
  add(file, "关闭(&C)", "ID_FILE_CLOSE", QKeySequence(), [this] {
    if (CQuorvidView* v = CurrentView()) CloseDocument(v);
  });
  QAction* aSave = add(file, "保存(&S)", "ID_FILE_SAVE", QKeySequence::Save, [this] {
    if (CQuorvidView* v = CurrentView()) SaveDocument(v);
  });
  add(file, "另存为(&A)...", "ID_FILE_SAVE_AS", QKeySequence(), [this] {
    if (CQuorvidView* v = CurrentView()) SaveDocumentAs(v);
  });
  file->addSeparator();
  m_recentMenu = file->addMenu(QStringLiteral("最近的文件(&F)"));
  m_recentMenu->setObjectName(QStringLiteral("RecentFiles"));
  file->addSeparator();
  add(file, "退出(&X)", "ID_APP_EXIT", QKeySequence(), [this] { close(); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
  auto runOnDoc = [this](const char* function) {
    CQuorvidView* v = CurrentView();
    if (!v) return;
    // The editor and the run frame open a file: a new script is saved first, or the
    // person hears why nothing opens.
    if (v->Doc()->path.empty()) {
      const int answer = plat::Ui().MessageBox("新脚本还没有保存为文件。先保存它吗？", "Quorvid软件",
                                               plat::MB_YESNO | plat::MB_ICONQUESTION);
      // Stops on a refusal, on a failed or cancelled save, and also when the document still has no
      // path, since the function called next needs one.
      if (answer != plat::IDYES || !SaveDocumentAs(v) || v->Doc()->path.empty()) return;
    }
    // Only the path is passed, not the script in memory; changes not yet saved stay in this tab.
    STDGlobeInfo()->RunFunction(function, v->Doc()->path);
  };
  add(edit, "编辑Quorcode(&E)", "ID_EDIT_QUORCODE", QKeySequence(),
      [runOnDoc] { runOnDoc("QC_OpenFrameScript"); });
  add(edit, "预览窗口(&R)", "ID_PREVIEW_WINDOW", QKeySequence(),
      [runOnDoc] { runOnDoc("QC_OpenFrameParam"); });
  add(edit, "QC &STORE Quorcode商店", "ID_QCSTORE", QKeySequence(),
      [] { STDGlobeInfo()->RunFunction("QC_OpenQcStore", "", "", "", "", "", ""); });
  add(edit, "选项(&O)...", "ID_OPTIONS", QKeySequence(),
      [] { STDGlobeInfo()->RunFunction("QR_OPTION"); });
  edit->addSeparator();
  // The suite's own document and drawing-library windows (the document window's tools
  // lead on to the dictionary).
  add(edit, "Quordoc 文档(&W)", "ID_FRAME_WORD", QKeySequence(),
      [this] { CFrameWord::CreateFrame(m_pFrameWord, nullptr); });
  add(edit, "图库(&L)", "ID_FRAME_LIB", QKeySequence(), [this] { CFrameLib::CreateFrame(m_pFrameLib, nullptr); });

  QMenu* view = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
  QAction* aStatus = add(view, "状态栏(&S)", "ID_VIEW_STATUS_BAR", QKeySequence(),
                         [this](bool on) { statusBar()->setVisible(on); });
  aStatus->setCheckable(true);
  // setChecked does not emit triggered, so the mark is set without running the handler; the bar is
  // visible at this point anyway.
  aStatus->setChecked(true);
  add(view, "层叠(&C)", "ID_WINDOW_CASCADE", QKeySequence(), [this] { MdiClient()->cascadeSubWindows(); });
  add(view, "平铺(&T)", "ID_WINDOW_TILE", QKeySequence(), [this] { MdiClient()->tileSubWindows(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  QAction* aHelp = add(help, "帮助(&H)", "ID_HELP", QKeySequence(Qt::SHIFT | Qt::Key_F1), [] { ShowHelp(); });
  aHelp->setData(57669);
  QAction* aAbout = add(help, "关于 Quorvid(&A)...", "ID_APP_ABOUT", QKeySequence(), [this] { ShowAbout(this); });
  aAbout->setData(57664);

  QToolBar* tb = addToolBar(QStringLiteral("标准"));
  tb->setObjectName(QStringLiteral("MainToolBar"));
  tb->setProperty("BarID", 59392);
  tb->addAction(aNew);
  tb->addAction(aOpen);
  tb->addAction(aSave);
  tb->addSeparator();
  tb->addAction(aAbout);
  tb->addAction(aHelp);
  // Qt's own toggle action keeps its check mark in step with the toolbar, even when the bar is
  // hidden by other means.
  QAction* aToolbar = tb->toggleViewAction();
  aToolbar->setText(QStringLiteral("工具栏(&T)"));
  aToolbar->setObjectName(QStringLiteral("ID_VIEW_TOOLBAR"));
  view->insertAction(aStatus, aToolbar);
  // After the insertion the menu holds toolbar, status bar, cascade, tile; index 2 is cascade, so
  // the separator parts the bars from the window arrangement.
  view->insertSeparator(view->actions().value(2));
}

std::vector<CQuorvidView*> CMainFrame::Views() const {
  // The result is a copy in tab order, so a caller may close documents while walking through it.
  // Tabs that hold some other kind of view are left out.
  std::vector<CQuorvidView*> out;
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i)
    if (auto* v = dynamic_cast<CQuorvidView*>(GetView(i))) out.push_back(v);
  return out;
}

CQuorvidView* CMainFrame::CurrentView() const { return dynamic_cast<CQuorvidView*>(GetCurView()); }

bool CMainFrame::IsModified(CQuorvidView* view) const {
  if (!view) return false;
  // Compares content instead of keeping a flag: a value changed and then changed back counts as
  // unmodified.
  return ScriptText(view->CurrentScript()) != view->Doc()->savedText;
}

namespace {

CQuorvidView* AddDocView(CMainFrame* frame, QMdiArea* area, CQuorvidDoc* doc) {
  auto* view = new CQuorvidView(doc, nullptr);
  QMdiSubWindow* sub = area->addSubWindow(view);
  sub->setWindowTitle(Q(doc->title));
  // Qt must not delete the sub-window when it closes; CloseDocument decides that after the
  // question about unsaved changes.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // Routes the sub-window's close events through the frame's eventFilter; without it a close would
  // bypass that question.
  sub->installEventFilter(frame);
  sub->showMaximized();
  frame->AddView(doc->title, view, doc->openPath);
  return view;
}

}  // namespace

CQuorvidView* CMainFrame::NewDocument() {
  auto* doc = new CQuorvidDoc;
  doc->title = "新建";
  doc->savedText = ScriptText(doc->script);
  // Listed before the window is opened, so the frame owns the document whatever the script's
  // window code does.
  m_docs.push_back(doc);
  CQuorvidView* view = AddDocView(this, MdiClient(), doc);
  LabelTabs();
  view->OpenWindow();
  // Taken again because opening the window may alter the script; otherwise an untouched new
  // document would ask to be saved.
  doc->savedText = ScriptText(view->CurrentScript());
  return view;
}

CQuorvidView* CMainFrame::OpenDocumentFile(const std::string& path) {
  std::error_code ec;
  // Makes spellings of one path comparable: /home/u/a/../b.qcf becomes /home/u/b.qcf. Symbolic
  // links are not resolved, so a file reached through a link counts as another document.
  const std::string abs = std::filesystem::absolute(path, ec).lexically_normal().string();
  // The same file twice is one document.
  for (CQuorvidView* v : Views()) {
    if (v->Doc()->path == abs) {
      // The tab control works by index, so the view's position has to be looked up before it can
      // be brought to the front.
      for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i)
        if (GetView(i) == v) SetCurView(i);
      return v;
    }
  }
  auto* doc = new CQuorvidDoc;
  // A file this version cannot read is not opened: saving an empty document over it
  // would destroy it.
  if (!std::filesystem::is_regular_file(abs, ec)) {
    delete doc;
    plat::Ui().MessageBox("无法打开文件" + abs + "!", kCaption, plat::MB_OK | plat::MB_ICONERROR);
    return nullptr;
  }
  // The reader has said why a file it cannot read is refused: one box is enough.
  if (!doc->script.ReadFile(abs, 0)) {
    delete doc;
    return nullptr;
  }
  // Filled in only after the read succeeded. A later save under another name changes path but
  // leaves openPath alone.
  doc->path = abs;
  doc->openPath = abs;
  doc->title = FileName(abs);
  doc->savedText = ScriptText(doc->script);
  m_docs.push_back(doc);
  CQuorvidView* view = AddDocView(this, MdiClient(), doc);
  LabelTabs();
  // The result is not needed: when the person refuses to run the script, the document stays open
  // with the placeholder and its script as read.
  view->OpenWindow();
  // What the window shows at first counts as unchanged.
  doc->savedText = ScriptText(view->CurrentScript());
  AddRecentFile(abs);
  return view;
}

bool CMainFrame::SaveDocumentAs(CQuorvidView* view) {
  plat::FileDialogRequest req;
  req.open = false;
  req.title = "另存为";
  req.defaultExt = "qcf";
  req.filter = kFilter;
  req.initialPath = view->Doc()->path;
  // A shipped sample cannot be saved in place, so the dialog starts in the home folder under the
  // same file name, or in the current folder when HOME is not set.
  if (InInstallation(req.initialPath)) {
    const char* home = std::getenv("HOME");
    req.initialPath = (std::filesystem::path(home ? home : ".") / FileName(req.initialPath)).string();
  }
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return false;
  // Passing the chosen path marks it as asked for, so a choice inside the installation ends in a
  // message and not in this dialog again.
  return SaveDocument(view, chosen.front());
}

// Saves under path, or under the document's own path when it is empty, and turns to SaveDocumentAs
// when there is neither. True means the document matches its file, either because it was written
// or because it was reloaded; false leaves the document as it was.
bool CMainFrame::SaveDocument(CQuorvidView* view, std::string path) {
  if (!view) return false;
  CQuorvidDoc* doc = view->Doc();
  // Recorded before the empty path is replaced, because the installation check below treats a
  // chosen path and the document's own differently.
  const bool asked = !path.empty();
  if (path.empty()) path = doc->path;
  if (path.empty()) return SaveDocumentAs(view);
  // The installation's files (the shipped samples) are read, never written: a changed
  // one is kept where the user says.
  if (InInstallation(path)) {
    if (!asked) return SaveDocumentAs(view);
    plat::Ui().MessageBox("无法保存文件" + path + "：安装文件夹中的文件不能改写。", kCaption,
                          plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // The view's own window, not the current tab's: a document saved while another tab
  // is in front keeps its own script.
  JScript script = view->CurrentScript();
  script.m_sFilePath = path;
  auto* wnd = view->findChild<CDlgScriptWindow*>();
  // Only the document's own file can have been saved by another window since it was read.
  const int saved = SaveScriptAtomically(script, path, path == doc->path ? 1 : 0);
  // The person cancelled at the question about a file changed elsewhere, so no error box follows.
  if (saved == JScript::kSaveCancelled) return false;
  if (saved == JScript::kSaveReloaded) {
    // The document takes the file's content; nothing was written.
    doc->script = script;
    if (wnd) {
      wnd->m_Script = script;
      wnd->UpdateViewFromData();
    }
    doc->savedText = ScriptText(view->CurrentScript());
    // A reload counts as success, so a close that asked for the save goes on.
    return true;
  }
  if (saved != 1) {
    plat::Ui().MessageBox("无法保存文件" + path + "!", kCaption, plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // The document takes the new script, path and title only now that the file is written; a failure
  // above leaves them as they were.
  doc->script = script;
  doc->path = path;
  doc->title = FileName(path);
  if (wnd) {
    // The window's script is what the next save starts from: it knows this save.
    wnd->m_Script.m_sFilePath = path;
    wnd->m_Script.m_nSaveStamp = script.m_nSaveStamp;
    wnd->m_Script.m_nFileHash = script.m_nFileHash;
  }
  // Writing the file moves counters in the written copy only: what counts as unchanged is
  // the window's script as it is now, the same thing a later change check reads.
  doc->savedText = ScriptText(view->CurrentScript());
  // A new name may create or end a clash with another tab, so all the labels are worked out again.
  LabelTabs();
  AddRecentFile(path);
  return true;
}

// Returns false when the document stays open, which closeEvent uses to stop the program from
// ending.
bool CMainFrame::CloseDocument(CQuorvidView* view) {
  if (!view) return false;
  CQuorvidDoc* doc = view->Doc();
  if (IsModified(view)) {
    const int answer = plat::Ui().Question("是否保存对 " + doc->title + " 的更改？", kCaption,
                                           plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
    if (answer == plat::IDCANCEL) return false;
    // A save that fails or is cancelled keeps the document open, so no changes are lost; answering
    // no goes on without saving.
    if (answer == plat::IDYES && !SaveDocument(view)) return false;
  }
  // The tab goes first; the sub-window or view is only scheduled for deletion, as its own code may
  // still be running further up the call stack.
  DeleteView(view);
  QMdiSubWindow* sub = ParentFrameOf(view);
  if (sub) {
    MdiClient()->removeSubWindow(sub);
    sub->deleteLater();
  } else {
    view->deleteLater();
  }
  // Off the list before it is deleted, so that the frame's destructor cannot delete it a second
  // time.
  m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
  LabelTabs();
  // The script window may still refer to the document's script until it is gone.
  QObject::connect(sub ? static_cast<QObject*>(sub) : view, &QObject::destroyed, [doc] { delete doc; });
  return true;
}

namespace {

// The last n folders above the file, joined by "/".
std::string TrailingFolders(const std::filesystem::path& file, int n) {
  std::vector<std::string> parts;
  // Walks upwards and stops at the root, which has no file name: for /a/b/c.qcf, n = 1 gives "b",
  // n = 2 gives "a/b", and n = 3 still gives "a/b".
  for (std::filesystem::path p = file.parent_path(); n > 0 && p.has_filename(); p = p.parent_path(), --n)
    parts.insert(parts.begin(), p.filename().string());
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

}  // namespace

// Gives each tab its file name and, where open files share a name, enough folders to tell them
// apart. It has to run after each change to the set of tabs or to a document's path, since one
// document's change can alter another's label.
void CMainFrame::LabelTabs() {
  const std::vector<CQuorvidView*> views = Views();
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i) {
    auto* view = dynamic_cast<CQuorvidView*>(GetView(i));
    if (!view) continue;
    const CQuorvidDoc* doc = view->Doc();
    std::string label = doc->title;
    if (!doc->path.empty()) {
      const std::filesystem::path mine(doc->path);
      std::vector<std::filesystem::path> namesakes;
      for (CQuorvidView* other : views)
        if (other != view && !other->Doc()->path.empty() &&
            plat::CompareNoCase(FileName(other->Doc()->path), FileName(doc->path)) == 0)
          namesakes.emplace_back(other->Doc()->path);
      // As few folders as tell this file from its namesakes.
      for (int n = 1; !namesakes.empty() && n <= 64; ++n) {
        const std::string folders = TrailingFolders(mine, n);
        const bool apart = std::none_of(namesakes.begin(), namesakes.end(), [&](const auto& other) {
          return plat::CompareNoCase(TrailingFolders(other, n), folders) == 0;
        });
        // The second test ends the search when there are no more folders: /s/x.qcf beside
        // /p/s/x.qcf stays at "s" for n = 2 and is labelled with it, while the other becomes
        // "p/s".
        if (apart || TrailingFolders(mine, n + 1) == folders) {
          label += " (" + folders + ")";
          break;
        }
      }
    }
    m_wndTabCtrl->SetItemText(i, label);
    // The tooltip carries the full path; a document without a file repeats its label.
    m_wndTabCtrl->SetItemTooltipText(i, doc->path.empty() ? label : doc->path);
    if (QMdiSubWindow* sub = ParentFrameOf(view)) {
      sub->setWindowTitle(Q(label));
      // subWindowActivated reports a change of window, not of its title, so the frame's caption is
      // renewed here for the document in front.
      if (sub == MdiClient()->activeSubWindow())
        setWindowTitle(QString::fromUtf8(kCaption) + QStringLiteral(" - [") + Q(label) + "]");
    }
  }
}

void CMainFrame::OnOpen() {
  plat::FileDialogRequest req;
  req.title = "打开";
  req.filter = kFilter;
  req.defaultExt = "qcf";
  req.multiSelect = true;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen)) return;
  // Each file is opened on its own: one that cannot be opened does not keep the rest from opening.
  for (const std::string& f : chosen) OpenDocumentFile(f);
}

// ---- layout ----

void CMainFrame::SaveLayout() {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  CWndOpr::SaveBarState(this, kStateName, sett);
  CWndOpr::SaveWindowPlace(this, kPlaceName, sett);
  if (m_projFrame) m_projFrame->SaveProjState();
}

void CMainFrame::LoadLayout() {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  // The window's place comes before its bars, so the bar state is applied to a window that already
  // has its restored size.
  CWndOpr::LoadWindowPlace(this, kPlaceName, sett, 1);
  CWndOpr::LoadBarState(this, kStateName, sett);
}

namespace {
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}
}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
  // Qt delivers the drop only if the drag was accepted here, so both handlers use the same file
  // test.
  if (!DroppedFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = DroppedFiles(e->mimeData());
  if (files.empty()) return;
  e->acceptProposedAction();
  for (const std::string& f : files) OpenDocumentFile(f);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Close) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
      if (auto* view = dynamic_cast<CQuorvidView*>(sub->widget())) {
        // The event is refused and swallowed, so the sub-window stays until CloseDocument has had
        // its answer.
        e->ignore();
        // After the event: the question may open a modal loop, and closing deletes the window.
        QPointer<CQuorvidView> guard(view);
        // The call runs from the event loop later; the QPointer turns null if the view is
        // destroyed before then, and the request is dropped.
        QMetaObject::invokeMethod(
            this, [this, guard] { if (guard) CloseDocument(guard.data()); }, Qt::QueuedConnection);
        return true;
      }
    }
  }
  return JTabMDIFrameWnd::eventFilter(watched, e);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // Documents close one at a time, so a cancel at the third leaves the first two closed and the
  // frame open.
  for (CQuorvidView* v : Views()) {
    if (!CloseDocument(v)) {
      e->ignore();
      return;
    }
  }
  // A close event can arrive more than once; the flag keeps a later one from saving the layout
  // again. A cancelled close does not get this far.
  if (!m_layoutSaved) {
    SaveLayout();
    SaveRecentFiles();
    m_layoutSaved = true;
  }
  e->accept();
}

// ---- recent files ----

std::string CMainFrame::RecentFileStore() {
  return (std::filesystem::path(plat::ConfigDir()) / "Quorvid" / "Quorvid.ini").string();
}

void CMainFrame::LoadRecentFiles() {
  m_recent.clear();
  CDataFile data(RecentFileStore());
  for (int i = 1; i <= kMaxRecent; ++i) {
    const std::string f = data.GetData("Recent File List", "File" + std::to_string(i), std::string());
    // Empty entries are skipped, so gaps in the stored list close up on loading.
    if (!f.empty()) m_recent.push_back(f);
  }
}

void CMainFrame::SaveRecentFiles() const {
  std::error_code ec;
  // The settings folder may not exist on a first run; an error here is not reported.
  std::filesystem::create_directories(std::filesystem::path(RecentFileStore()).parent_path(), ec);
  CDataFile data(RecentFileStore());
  for (int i = 1; i <= kMaxRecent; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    // All ten entries are written each time: with three files, File4 to File10 become empty, so
    // entries from a longer list do not come back.
    data.SetData("Recent File List", "File" + std::to_string(i), k < m_recent.size() ? m_recent[k] : std::string());
  }
}

void CMainFrame::AddRecentFile(const std::string& path) {
  // Taking the path out before putting it in front keeps it single: adding b to a, b, c gives b,
  // a, c. The match is exact, letter case included.
  m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
  m_recent.insert(m_recent.begin(), path);
  if (m_recent.size() > static_cast<size_t>(kMaxRecent)) m_recent.resize(kMaxRecent);
  // Stored at once and not only on exit, so the list survives a program that ends without closing
  // its window.
  SaveRecentFiles();
  UpdateRecentMenu();
}

void CMainFrame::UpdateRecentMenu() {
  if (!m_recentMenu) return;
  m_recentMenu->clear();
  if (m_recent.empty()) {
    // A disabled entry stands in for the empty list, so the submenu never opens blank.
    m_recentMenu->addAction(QStringLiteral("无"))->setEnabled(false);
    return;
  }
  int n = 1;
  for (const std::string& f : m_recent) {
    QAction* a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(Q(f)));
    // The path is captured by value, because opening a file reorders m_recent and a reference into
    // it would no longer hold.
    connect(a, &QAction::triggered, this, [this, f] { OpenDocumentFile(f); });
  }
}

}  // namespace quorvid
