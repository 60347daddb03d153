/*
 * Builds the main window for frame scripts: folder trees in one dock, a preview in the centre and
 * the parameter dialog in another dock. CreateFrame makes the window, LoadInitFrame lets OnCreate
 * fill it, binds a start file and restores the layout, and the window then enters the window
 * registry. The dialog holds the script being edited, so the commands work on its m_script and
 * m_sFile. Labels, bars and the preview size go to a profile file that the next start reads.
 * DestroyWindow runs once, guarded by m_bDestroyed, and saves this state before the dialog goes.
 */
#include "QuorFrame/ui/CFrameParamWnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QImageReader>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScriptLabelPane.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "platform/Opener.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBadPictureText = "图片文件已损坏或无法读取，示意图片未改变：\n";

// A missing or empty entry gives def. Text that is not a number gives 0 instead, since atoi reads
// it.
int ReadInt(const std::string& file, const std::string& key, int def) {
  std::string v;
  if (!plat::ReadProfileString(file, CFrameParam::kSection, key, v) || v.empty()) return def;
  return std::atoi(v.c_str());
}

std::string ReadText(const std::string& file, const std::string& key) {
  std::string v;
  plat::ReadProfileString(file, CFrameParam::kSection, key, v);
  return v;
}

// The error_code overload makes an unreadable path count as absent instead of throwing. A folder
// gives false too.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// One toolbar entry. The text serves as tool tip and status tip, and as the caption when
// ButtonText has no short one for the id.
struct CommandText {
  int id;
  const char* text;
};
// Tool-tip texts of the commands, in toolbar order (0: a separator).
constexpr CommandText kFileBar[] = {
    {CFrameParamWnd::kOpen, "打开文件"},      {0, nullptr},
    {CFrameParamWnd::kExplorer, "浏览文件夹"}, {CFrameParamWnd::kReflash, "刷新"},
    {0, nullptr},                             {CFrameParamWnd::kOpenLabel, "打开标签"},
    {CFrameParamWnd::kNewLabel, "新建标签"},   {CFrameParamWnd::kDelLabel, "删除标签"},
    {CFrameParamWnd::kSetLabel, "设置标签"},   {0, nullptr},
    {CFrameParamWnd::kEdit, "编辑"},           {0, nullptr},
    {CFrameParamWnd::kTree, "打开/关闭目录窗口"}, {CFrameParamWnd::kPropBar, "打开/关闭参数窗口"},
    {CFrameParamWnd::kShowPreview, "打开/关闭预览窗口"},
};
constexpr CommandText kToolsBar[] = {
    {CFrameParamWnd::kImgIm, "导入示意图片"},
    {CFrameParamWnd::kImgNull, "清空示意图片"},
    {CFrameParamWnd::kWizard, "保存为示意图片"},
    {0, nullptr},
    {CFrameParamWnd::kAddMenu, "当前文件添加到菜单"},
    {CFrameParamWnd::kBatchAddMenu, "选择文件添加到菜单"},
    {CFrameParamWnd::kDirAddMenu, "选择目录添加到菜单"},
    {0, nullptr},
    {CFrameParamWnd::kMniMenu, "制作索引图像菜单"},
    {0, nullptr},
    {CFrameParamWnd::kWeb, "访问 QCSTORE Quorcode商店"},
    {0, nullptr},
    {CFrameParamWnd::kHelp, "帮助"},
};

// Short captions on the buttons, since the toolbars carry no pictures of their own.
std::string ButtonText(int id, const char* tip) {
  static const std::map<int, const char*> shortText = {
      {CFrameParamWnd::kOpen, "打开"},       {CFrameParamWnd::kExplorer, "浏览"},
      {CFrameParamWnd::kReflash, "刷新"},    {CFrameParamWnd::kOpenLabel, "标签"},
      {CFrameParamWnd::kNewLabel, "新建"},   {CFrameParamWnd::kDelLabel, "删除"},
      {CFrameParamWnd::kSetLabel, "设置"},   {CFrameParamWnd::kEdit, "编辑"},
      {CFrameParamWnd::kTree, "目录"},       {CFrameParamWnd::kPropBar, "参数"},
      {CFrameParamWnd::kShowPreview, "预览"}, {CFrameParamWnd::kImgIm, "导入图片"},
      {CFrameParamWnd::kImgNull, "清空图片"}, {CFrameParamWnd::kWizard, "存为图片"},
      {CFrameParamWnd::kAddMenu, "加入菜单"}, {CFrameParamWnd::kBatchAddMenu, "选文件"},
      {CFrameParamWnd::kDirAddMenu, "选目录"}, {CFrameParamWnd::kMniMenu, "索引菜单"},
      {CFrameParamWnd::kWeb, "商店"},        {CFrameParamWnd::kHelp, "帮助"},
  };
  const auto it = shortText.find(id);
  // tip is null for separators only, and BuildCommands skips those before it asks for a caption.
  return it != shortText.end() ? it->second : tip;
}

}  // namespace

// ---------------------------------------------------------------- opening

void CFrameParamWnd::CreateFrame(CFrameParamWnd*& frame, QWidget* parent, const std::string& file,
                                 Maker make) {
  // A frame that already exists is just brought back; file is not loaded into it.
  if (frame) {
    frame->showNormal();
    return;
  }
  CSTDGlobeInfo* g = STDGlobeInfo();
  const int n = CFrameParam::NextFrameNumber();
  const std::string number = CFrameParam::FrameNumberText(n);
  // make lets the caller supply the frame object, for instance of a derived class; a null result
  // ends the opening with nothing registered.
  frame = make ? make(parent) : new CFrameParamWnd(parent);
  if (!frame) return;
  // LoadInitFrame also returns 0 when the start script was not bound, but then the frame is still
  // there and has to be registered. Only a frame it deleted, and so set to null, ends here.
  if (!LoadInitFrame(frame, parent, file) && !frame) return;
  g->WndSetAt(CFrameParam::kKind, number, frame);
  // The dialog gets the same key as the frame. closeEvent and OnCloseFrame treat an empty key as
  // not registered, so both depend on this step.
  frame->m_sWndKey = g->WndGetKey(CFrameParam::kKind, number, 0);
  if (CDlgScriptParam* dlg = frame->GetDialog()) dlg->m_sWndKey = frame->m_sWndKey;
}

int CFrameParamWnd::LoadInitFrame(CFrameParamWnd*& frame, QWidget* parent, const std::string& fileIn) {
  (void)parent;
  if (!frame) return 0;
  // m_bDestroyed is set before the delete so that the destructor skips OnCloseFrame. frame is a
  // reference to the caller's pointer, and setting it to null tells CreateFrame that the object is
  // gone.
  if (!frame->OnCreate()) {
    // A frame whose window is incomplete is never registered nor used again.
    frame->m_bDestroyed = true;
    delete frame;
    frame = nullptr;
    return 0;
  }
  frame->setWindowTitle(QString::fromUtf8(CFrameParam::kCaption));
  const std::string sett = frame->SettFile();
  const std::string file = CFrameParam::ResolveStartFile(fileIn, sett);
  std::error_code ec;
  if (!file.empty() && fs::exists(file, ec)) {
    JScript script;
    // A start file that cannot be read does not stop the opening: the frame goes on to its stored
    // layout. Only a script that was read but not bound leaves early, and then the layout and the
    // bar settings below are not restored.
    if (script.ReadFile(file, 0) && !frame->SetEditScript(script, file, 0)) {
      // A script window that stands in the frame's place is what the person sees.
      if (!frame->StandInWindow()) frame->show();
      return 0;
    }
  }
  CWndOpr::LoadWindowPlace(frame, CFrameParam::kSection, sett, 1);
  frame->m_bShowPreview = ReadInt(sett, "bShowPreview", frame->m_bShowPreview);
  // "d" is the folder dock and "p" the parameter dock; both are shown unless the settings say 0.
  frame->ShowPreview(ReadInt(sett, "bShowBarFile", 1), "d");
  frame->ShowPreview(ReadInt(sett, "bShowBarProp", 1), "p");
  frame->show();
  // The dialog builds its grid once it is first shown: the hint goes in after that.
  if (CDlgScriptParam* dlg = frame->GetDialog(); dlg && dlg->m_sFile.empty())
    if (CGridCtrl* grid = dlg->Grid()) {
      // Cell 0,0 must exist before the hint is written into it, and the grid may still have no row
      // or column.
      if (grid->GetRowCount() < 1) grid->SetRowCount(1);
      if (grid->GetColumnCount() < 1) grid->SetColumnCount(1);
      grid->SetItemText(0, 0, CFrameParam::kNoScriptText);
      grid->SetColumnWidth(0, 260);
    }
  frame->update();
  return 1;
}

CFrameParamWnd::CFrameParamWnd(QWidget* parent) : QMainWindow(parent) {
  // Qt deletes the frame after an accepted close, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("CFrameParam");
  resize(1200, 720);
}

CFrameParamWnd::~CFrameParamWnd() {
  // Covers a frame deleted without going through DestroyWindow: it still leaves the registry, but
  // its settings are not saved on this path.
  if (!m_bDestroyed) {
    m_bDestroyed = true;
    OnCloseFrame();
  }
}

std::string CFrameParamWnd::SettFile() const { return FrameGlobeInfo()->GetSettFile(); }

// Builds the contents in order of need: commands, status bar, docks, preview, dialog, then the
// folder trees, which are linked to the parameter view. False means the window is incomplete, and
// LoadInitFrame then deletes the frame.
bool CFrameParamWnd::OnCreate() {
  BuildCommands();
  if (!m_wndToolBarFile || !m_wndToolBarTools) return false;

  m_wndStatusBar = new QStatusBar(this);
  m_wndStatusBar->setObjectName("StatusBar");
  setStatusBar(m_wndStatusBar);
  m_wndProgress = new QProgressBar(m_wndStatusBar);
  m_wndProgress->setObjectName("Progress");
  m_wndProgress->setMaximumWidth(100);
  m_wndProgress->setTextVisible(false);
  m_wndStatusBar->addPermanentWidget(m_wndProgress);

  m_barFiles = new QDockWidget(QString::fromUtf8("文件管理器"), this);
  m_barFiles->setObjectName("BarFiles");
  m_barParams = new QDockWidget(QString::fromUtf8("参数"), this);
  m_barParams->setObjectName("BarParams");
  addDockWidget(Qt::LeftDockWidgetArea, m_barFiles);
  addDockWidget(Qt::RightDockWidgetArea, m_barParams);

  m_pSliderView = new CWndSliderView(m_barFiles);
  m_pSliderView->setObjectName("SliderView");
  m_barFiles->setWidget(m_pSliderView);

  m_pTabView = new CJTabView(this);
  m_pTabView->setObjectName("TabView");
  if (m_pTabView->OnCreate() < 0) return false;
  setCentralWidget(m_pTabView);
  CViewDrawBase* preview = GetNewViewDrawBase();
  if (!preview) return false;
  m_pTabView->AddView("预览", preview, "请选择一个Quorcode文件");

  // The parameter view hosts the dialog. The dialog lays its controls out by how far it
  // grew from its first size: it takes that first size at its own template size, off
  // screen, before the view sizes it.
  m_pViewParams = new CViewParams(m_barParams);
  m_pViewParams->setObjectName("ViewParams");
  m_pViewParams->setMinimumSize(CScriptParamCore::kMinWidth, CScriptParamCore::kMinHeight);
  m_barParams->setWidget(m_pViewParams);
  auto* dlg = new CDlgScriptParam(nullptr);
  dlg->setWindowFlags(Qt::Widget);
  dlg->setAttribute(Qt::WA_DontShowOnScreen, true);
  dlg->show();
  dlg->hide();
  dlg->setAttribute(Qt::WA_DontShowOnScreen, false);
  // Read before SetDialog hands the dialog to the view, while it still has its own first width.
  // resizeDocks below uses it as the starting width of the parameter dock.
  const int dialogWidth = dlg->width();
  m_pViewParams->SetDialog(dlg);
  dlg->m_pFrame = this;
  // Busy while the trees are restored: their selections load nothing.
  dlg->m_bNoAutoRun = 1;
  dlg->installEventFilter(this);

  // Folder trees from the stored labels (none stored: the user's script folder).
  const std::string sett = SettFile();
  // Reads back the keys that SaveSliderState writes. With a count of 2 the prefixes are
  // LEFTVIEWSTATE_0_ and LEFTVIEWSTATE_1_, and entries with a higher index are ignored.
  const int count = ReadInt(sett, "LEFTVIEW_COUNT", 0);
  for (int i = 0; i < count; ++i) {
    const std::string prefix = "LEFTVIEWSTATE_" + std::to_string(i) + "_";
    const std::string start = ReadText(sett, prefix + "sStartPath");
    // The 1 asks for a new tree for each label. SetLeftView also makes it the active one, which is
    // why GetViewLeft on the next line returns the tree just added.
    SetLeftView(ReadText(sett, prefix + "sTitle"), start, 1);
    if (CViewDirTree* tree = GetViewLeft()) {
      const std::string cur = ReadText(sett, prefix + "sCurFile");
      if (!cur.empty()) {
        // The busy flag is lifted just for this selection and set again before the next tree is
        // made, so that creating a tree and setting its root still happen under the flag.
        dlg->m_bNoAutoRun = 0;
        tree->SelectPath(cur);
        dlg->m_bNoAutoRun = 1;
      }
    }
  }
  if (count == 0) InitLabel();
  const int cur = ReadInt(sett, "LEFTVIEW_CurView", 0);
  // The stored index may not fit the labels that were restored, so it is checked against the
  // current count first.
  if (cur >= 0 && cur < m_pSliderView->GetViewCount()) m_pSliderView->SetActiveView(cur);
  dlg->m_bNoAutoRun = 0;

  resizeDocks({m_barFiles, m_barParams}, {220, dialogWidth}, Qt::Horizontal);
  // Comes after the toolbars and docks exist and have their starting sizes, so that a stored
  // arrangement is applied to finished bars.
  CWndOpr::LoadBarState(this, "FrameParam.BarState", sett);
  UpdateCommands();
  return true;
}

void CFrameParamWnd::BuildCommands() {
  // Turns a table into actions. The id goes into the action's data, which is how Command finds the
  // action again later.
  auto build = [this](QToolBar* bar, const CommandText* items, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!items[i].id) {
        bar->addSeparator();
        continue;
      }
      auto* a = bar->addAction(QString::fromStdString(ButtonText(items[i].id, items[i].text)));
      a->setToolTip(QString::fromUtf8(items[i].text));
      a->setStatusTip(QString::fromUtf8(items[i].text));
      a->setData(items[i].id);
      a->setObjectName(QString::number(items[i].id));
    }
  };
  m_wndToolBarFile = addToolBar(QString::fromUtf8("文件"));
  m_wndToolBarFile->setObjectName("ToolBarFile");
  build(m_wndToolBarFile, kFileBar, std::size(kFileBar));
  m_wndToolBarTools = addToolBar(QString::fromUtf8("工具"));
  m_wndToolBarTools->setObjectName("ToolBarTools");
  build(m_wndToolBarTools, kToolsBar, std::size(kToolsBar));
  // The result of Command is used without a null check, so these three ids must stay in one of the
  // two tables.
  for (int id : {kTree, kPropBar, kShowPreview}) Command(id)->setCheckable(true);

  // Connects ids to methods. An id that has no action on a toolbar is passed over, and an action
  // that has no entry here does nothing when clicked.
  const std::map<int, std::function<void()>> handlers = {
      {kOpen, [this] { OnScriptparamOpen(); }},
      {kExplorer, [this] { OnScriptparamExplorer(); }},
      {kReflash, [this] { OnScriptparamReflash(); }},
      {kOpenLabel, [this] { OnSetLabel(); }},
      {kNewLabel, [this] { OnNewLabel(); }},
      {kDelLabel, [this] { OnDelLabel(); }},
      {kSetLabel, [this] { OnSetLabel(); }},
      {kEdit, [this] { EditScriptByFrameScript(); }},
      {kTree, [this] { ShowPreview(m_barFiles->isHidden() ? 1 : 0, "d"); }},
      {kPropBar, [this] { ShowPreview(m_barParams->isHidden() ? 1 : 0, "p"); }},
      {kShowPreview, [this] { ShowPreview(m_bShowPreview == 0, ""); }},
      {kImgIm, [this] { OnImportPreview(); }},
      {kImgNull, [this] { OnScriptparamImgnull(); }},
      {kWizard, [this] { OnScriptparamWizard(); }},
      {kAddMenu, [this] { OnScriptparamAddmenu(); }},
      {kBatchAddMenu, [this] { OnScriptparamBatchaddmenu(); }},
      {kDirAddMenu, [this] { OnScriptparamDiraddmenu(); }},
      {kMniMenu, [] { CFrameParam::BulidMniMenu(); }},
      {kWeb, [this] { OpenScriptStore(); }},
      {kHelp, [this] { OnHelpInfo(); }},
  };
  for (const auto& [id, fn] : handlers)
    if (QAction* a = Command(id)) {
      // fn is copied into the slot because the handlers map ends with this method. UpdateCommands
      // runs after every command, so the check marks follow what the command changed.
      connect(a, &QAction::triggered, this, [this, fn] {
        fn();
        UpdateCommands();
      });
    }
}

// Searches both toolbars by the id in the action's data and returns null when neither has it.
// Separators carry no data and read as 0, so 0 is not usable as a command id.
QAction* CFrameParamWnd::Command(int id) const {
  for (QToolBar* bar : {m_wndToolBarFile, m_wndToolBarTools}) {
    if (!bar) continue;
    for (QAction* a : bar->actions())
      if (a->data().toInt() == id) return a;
  }
  return nullptr;
}

void CFrameParamWnd::UpdateCommands() {
  // isHidden tells whether the dock itself is hidden. isVisible would also be false while the
  // frame as a whole is not shown.
  if (QAction* a = Command(kTree)) a->setChecked(m_barFiles && !m_barFiles->isHidden());
  if (QAction* a = Command(kPropBar)) a->setChecked(m_barParams && !m_barParams->isHidden());
  if (QAction* a = Command(kShowPreview)) a->setChecked(m_bShowPreview == 1);
  if (QAction* a = Command(kImgIm)) a->setEnabled(EnableImportPreview() != 0);
}

// The new view goes to the tab view in OnCreate, where null counts as failure. OnWizardPreview
// takes pictures only from a view that is a CViewImage, so a different type would leave that
// command without effect.
CViewDrawBase* CFrameParamWnd::GetNewViewDrawBase() { return new CViewImage; }

// ---------------------------------------------------------------- binding

void CFrameParamWnd::SetTitle(const std::string& file) {
  // The caption changes even without an active tree; the rest keeps the tree's current file and
  // selection in step with it.
  setWindowTitle(QString::fromStdString(CFrameParam::Caption(file)));
  CViewDirTree* tree = GetViewLeft();
  if (!tree) return;
  tree->m_sCurFile = file;
  if (file.empty()) return;
  // The tree's selection follows, so that the next double click on the item it showed
  // selected loads that item at once instead of only making it current again.
  const QModelIndexList sel = tree->selectionModel()->selectedIndexes();
  // The right item is already selected, so the selection is left alone and no change is signalled.
  if (!sel.isEmpty() && CParamViewRules::SamePath(tree->PathOf(sel.front()), file)) return;
  if (!tree->SelectPath(file)) tree->clearSelection();
  // Set once more, so that m_sCurFile holds file whatever the selection calls did to it.
  tree->m_sCurFile = file;
}

int CFrameParamWnd::SetEditScript(JScript& script, const std::string& file, int temporary) {
  SetTitle(file);
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return 0;
  // Remembers the path of a temporary script and forgets an earlier one when a lasting file is
  // bound. HoldsTemporary compares this path with the dialog's file.
  m_sTemporaryFile = temporary ? file : std::string();
  const int bound = dlg->SetEditScript(script, file, 0, "", 0, false);
  // Has to follow the binding, since it copies the file name the dialog holds by then.
  NoteShownFile();
  return bound;
}

void CFrameParamWnd::LoadFile(const std::string& file) {
  // A negative kind is ignored without a word, 0 brings up the message that this is not a script,
  // and other values go on to loading.
  const int kind = CFrameParam::LoadFileKind(file);
  if (kind < 0) return;
  if (kind == 0) {
    plat::Ui().MessageBox(CFrameParam::kNotScriptText, "Quorvid软件", plat::MB_OK);
    return;
  }
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  // A file that cannot be read (the reader says why) leaves the dialog's script as it
  // was, unsaved values included.
  JScript script;
  if (!script.ReadFile(file, 0)) return;
  dlg->SetEditScript(script, file, 0, "", 1, false);
  NoteShownFile();
}

// Binds a script the caller has already read, so neither the file kind nor its readability is
// checked here. Like the other LoadFile, it leaves the caption as it is.
void CFrameParamWnd::LoadFile(JScript& script, const std::string& file) {
  if (CDlgScriptParam* dlg = GetDialog()) {
    dlg->SetEditScript(script, file, 0, "", 1, false);
    NoteShownFile();
  }
}

CDlgScriptParam* CFrameParamWnd::GetDialog() const {
  return m_pViewParams ? m_pViewParams->GetDialog() : nullptr;
}

void CFrameParamWnd::NoteShownFile() {
  // The parameter view reloads a double-clicked script only when it is not the one the
  // dialog shows; a script bound here, not through a tree, is the one shown now.
  if (CDlgScriptParam* dlg = GetDialog()) dlg->m_sCurFilePath = dlg->m_sFile;
}

// True only while the dialog still shows the temporary script. Once another file is bound the
// answer is false, even if m_sTemporaryFile is still set. SaveSliderState and DestroyWindow rely
// on this.
bool CFrameParamWnd::HoldsTemporary() const {
  CDlgScriptParam* dlg = GetDialog();
  return dlg && !m_sTemporaryFile.empty() && dlg->m_sFile == m_sTemporaryFile;
}

// Without an active tree it returns false and leaves state untouched, so the caller must check the
// result before using it.
bool CFrameParamWnd::GetTreeState(CParamViewRules::TreeState& state) {
  CViewDirTree* tree = GetViewLeft();
  if (!tree) return false;
  state.path = tree->m_sCurFile;
  state.selPath = tree->GetCurSelPath();
  state.dblClick = tree->m_bReselected;
  state.listed = tree->IsFile(state.path) != 0;
  std::error_code ec;
  // The error_code overload gives false for a path that cannot be examined, where the plain one
  // would throw.
  state.isFolder = !state.path.empty() && fs::is_directory(state.path, ec);
  return true;
}

// Null when there is no slider view, no valid active index, or the active view is not a folder
// tree. Callers have to handle null, for example after the last label was deleted.
CViewDirTree* CFrameParamWnd::GetViewLeft() const {
  if (!m_pSliderView) return nullptr;
  const int i = m_pSliderView->GetActiveView();
  if (i < 0 || i >= m_pSliderView->GetViewCount()) return nullptr;
  return dynamic_cast<CViewDirTree*>(m_pSliderView->GetView(i));
}

std::string CFrameParamWnd::GetCurSelectFilePath() const {
  CViewDirTree* tree = GetViewLeft();
  CDlgScriptParam* dlg = GetDialog();
  // Passes on whether a tree exists apart from its file, since an empty name alone could mean
  // either no tree or a tree without a current file.
  return CFrameParam::CurSelectFilePath(tree != nullptr, tree ? tree->m_sCurFile : std::string(),
                                        dlg ? dlg->m_sFile : std::string());
}

// ---------------------------------------------------------------- labels

int CFrameParamWnd::SetLeftView(const std::string& title, const std::string& startPath, int bNew) {
  // Returns the index of the label it made or changed, or -1 without a slider view. With bNew 0 it
  // reuses the active tree, and makes a new one if there is none.
  if (!m_pSliderView) return -1;
  CViewDirTree* tree = bNew ? nullptr : GetViewLeft();
  int index = m_pSliderView->GetActiveView();
  if (!tree) {
    tree = new CViewDirTree;
    tree->SetFileExt(CScriptLabelPane::FileExts());
    tree->SetShowExt(false);
    tree->m_pfnVisitWeb = &CRunJImage::OpenQcStore;
    tree->SetVisitWebText(CScriptLabelPane::kVisitWebText);
    // The parameter view hears of every selection change and double click and loads a
    // double-clicked script into the dialog.
    tree->AddLinkedView(m_pViewParams);
    // A new label without a title gets a default one, while an existing label keeps its caption
    // when title is empty.
    index = m_pSliderView->CreateView(title.empty() ? "脚本" : title, tree);
    m_pSliderView->SetActiveView(index);
  } else if (!title.empty()) {
    if (CSliderButton* button = m_pSliderView->GetButton(index)) {
      button->SetButtonTitle(title);
      m_pSliderView->InvalidateButton(index);
    }
  }
  // Reached for new and reused trees alike: changing a label's folder means giving the same tree a
  // new root.
  tree->SetRootPath(startPath);
  return index;
}

void CFrameParamWnd::InitLabel() {
  // Adds the default label only to an empty slider view, so a second call changes nothing.
  if (!m_pSliderView || m_pSliderView->GetViewCount() > 0) return;
  std::string folder = STDGlobeInfo()->GetLScripPath();
  // Falls back to the download folder when no script folder is set or the one named is not there.
  if (folder.empty() || !fs::is_directory(folder)) folder = STDGlobeInfo()->GetDownload();
  SetLeftView("脚本", folder, 1);
}

// Collects all entries and writes them in one call. After a label is deleted its old keys are not
// rewritten, but the smaller LEFTVIEW_COUNT keeps OnCreate from reading them.
void CFrameParamWnd::SaveSliderState() {
  const std::string sett = SettFile();
  std::vector<std::pair<std::string, std::string>> entries;
  const int count = m_pSliderView ? m_pSliderView->GetViewCount() : 0;
  entries.emplace_back("LEFTVIEW_COUNT", std::to_string(count));
  entries.emplace_back("LEFTVIEW_CurView",
                       std::to_string(m_pSliderView ? m_pSliderView->GetActiveView() : 0));
  CDlgScriptParam* dlg = GetDialog();
  // A temporary script is not recorded as the last file, because DestroyWindow may delete it.
  if (dlg && !HoldsTemporary() && !dlg->m_sFile.empty())
    entries.emplace_back("Last_FilePath", dlg->m_sFile);
  for (int i = 0; i < count; ++i) {
    auto* tree = dynamic_cast<CViewDirTree*>(m_pSliderView->GetView(i));
    const std::string prefix = "LEFTVIEWSTATE_" + std::to_string(i) + "_";
    // A view that is not a folder tree still gets its entries, with empty values, so that the
    // indexes stay in line with the count.
    entries.emplace_back(prefix + "sStartPath", tree ? tree->GetRootPath() : std::string());
    entries.emplace_back(prefix + "sCurFile", tree ? tree->m_sCurFile : std::string());
    entries.emplace_back(prefix + "sTitle", (m_pSliderView->GetButton(i) ? m_pSliderView->GetButton(i)->GetButtonTitle() : std::string()));
  }
  plat::WriteProfileStrings(sett, CFrameParam::kSection, entries);
}

namespace {

// Returns an empty string when the dialog is cancelled or yields nothing, and the callers take
// that as a cancel.
std::string AskFolder(const std::string& title, const std::string& start) {
  plat::FileDialogRequest req;
  req.pickFolder = true;
  req.title = title;
  req.initialPath = start;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return std::string();
  return chosen[0];
}

}  // namespace

void CFrameParamWnd::OnNewLabel() {
  const std::string folder = AskFolder("选择文件夹", STDGlobeInfo()->GetDownload());
  if (folder.empty()) return;
  // The label is named after the last part of the path: "C:/work/parts" gives "parts". A path
  // ending in a slash has an empty last part, and SetLeftView then uses its default title.
  SetLeftView(fs::path(folder).filename().string(), folder, 1);
  SaveSliderState();
}

void CFrameParamWnd::OnDelLabel() {
  if (!m_pSliderView || m_pSliderView->GetViewCount() == 0) return;
  const int i = m_pSliderView->GetActiveView();
  m_pSliderView->RemoveView(i);
  // Saved at once, so that the next start no longer brings the label back.
  SaveSliderState();
}

void CFrameParamWnd::OnSetLabel() {
  CViewDirTree* tree = GetViewLeft();
  const std::string folder =
      AskFolder("选择文件夹", tree ? tree->GetRootPath() : STDGlobeInfo()->GetDownload());
  if (folder.empty()) return;
  // Moves the active label to the chosen folder, or makes the first label when there is no tree
  // yet.
  SetLeftView(fs::path(folder).filename().string(), folder, tree ? 0 : 1);
  SaveSliderState();
}

// ---------------------------------------------------------------- file commands

void CFrameParamWnd::OnScriptparamOpen() {
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "qcf";
  req.title = "打开文件";
  req.filter = "QuorvidQuorcode QuorScript 文件(*.qcf)|*.qcf||";
  std::vector<std::string> chosen;
  if (plat::Ui().FileDialog(req, chosen) && !chosen.empty()) {
    LoadFile(chosen[0]);
    // LoadFile returns nothing, so the dialog's file name is compared with the choice. A file that
    // was refused or could not be read leaves the caption and the tree as they were.
    if (CDlgScriptParam* dlg = GetDialog(); dlg && dlg->m_sFile == chosen[0]) SetTitle(chosen[0]);
  }
}

void CFrameParamWnd::OnScriptparamExplorer() {
  CDlgScriptParam* dlg = GetDialog();
  // Prefers the script in the dialog if its file exists, then the tree's current file, and last
  // the tree's root folder.
  if (dlg && FileExists(dlg->m_sFile)) {
    CStringOpr::OpenDirSelectFile(dlg->m_sFile, 1);
    return;
  }
  if (CViewDirTree* tree = GetViewLeft())
    CStringOpr::OpenDirSelectFile(tree->m_sCurFile.empty() ? tree->GetRootPath() : tree->m_sCurFile, 1);
}

void CFrameParamWnd::OnScriptparamReflash() {
  if (CViewDirTree* tree = GetViewLeft()) {
    // Copied before the root is set again, so that the selection can be restored whatever the
    // reset does to m_sCurFile.
    const std::string cur = tree->m_sCurFile;
    tree->SetRootPath(tree->GetRootPath());
    if (!cur.empty()) tree->SelectPath(cur);
  }
}

void CFrameParamWnd::OpenScriptStore() { CRunJImage::OpenQcStore(); }

void CFrameParamWnd::OnHelpInfo() { STDGlobeInfo()->ShowHelpFile(2); }

void CFrameParamWnd::EditScriptByFrameScript() {
  if (CDlgScriptParam* dlg = GetDialog()) dlg->EditScriptByFrameScript(nullptr);
}

// ---------------------------------------------------------------- runs

void CFrameParamWnd::RunScript() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  // Under the application name QuorScript a frame that is not the active window does not start a
  // run.
  if (QApplication::applicationName() == "QuorScript" && !isActiveWindow()) return;
  OnRunScriptPre();
  dlg->OnRunScript(0, 1);
}

int CFrameParamWnd::OnDrawimage(CRunJScriptOut& out) {
  CFrameParam::RunScriptOutExeMethods(out);
  return 1;
}

// Opens a script window that takes the frame's place and returns 1, or returns 0 with nothing left
// behind. The window the script names becomes the parent if it is registered and is a widget;
// otherwise the parent is null.
int CFrameParamWnd::NewDlgScriptWindow(JScript& script, CRunJScriptOut& out) {
  QWidget* parent = nullptr;
  if (CRegWnd* owner = CRunningScript::FindWnd(out.m_sWndName)) parent = dynamic_cast<QWidget*>(owner);
  auto* wnd = new CDlgScriptWindow(CDlgScriptWnd::kTemplateWindow, nullptr);
  const int ok = CDlgScriptWindow::InitDlg(wnd, script, out, parent, 0, 1);
  // All three are needed: the setup must succeed, a window must exist, and it must have a name,
  // since the name is its key in the registry below.
  if (ok != 1 || !wnd->HasWindow() || wnd->m_sWndName.empty()) {
    // Nobody else holds the object: a window that did not open goes now.
    delete wnd;
    return 0;
  }
  STDGlobeInfo()->WndSetAt(wnd->m_sWndName, wnd);
  m_pStandIn = wnd;
  // Passing this as the context object ends the connection when the frame goes first, so the
  // lambda does not run on a deleted frame.
  connect(wnd, &QObject::destroyed, this, [this](QObject* gone) {
    // A widget tells it goes before its guarded pointers hear of it.
    if (m_pStandIn.data() == gone) m_pStandIn.clear();
    OnStandInGone();
  });
  return 1;
}

void CFrameParamWnd::OnStandInGone() {
  // Another script window may stand in by now; a frame shown meanwhile stays as it is.
  if (m_bDestroyed || m_pStandIn || isVisible()) return;
  if (m_bClosesWithStandIn)
    close();
  else
    show();
}

void CFrameParamWnd::OnSetupDeclined(int code) { (void)code; }

int CFrameParamWnd::SaveScriptFile(int bCheck) {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return 0;
  const int saved = dlg->m_script.SaveFile(dlg->m_sFile, bCheck);
  // A cancelled save has its own code and is turned into 0 before the test below, so it does not
  // count as saved. Only a save that went through drops the cached preview of the file.
  if (saved == JScript::kSaveCancelled) return 0;
  if (saved) CScriptPreviewCache::Forget(dlg->m_sFile);
  return saved;
}

// ---------------------------------------------------------------- preview pictures

void CFrameParamWnd::RefillAfterPicture() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  dlg->UpdateViewFromData(0, -1);
  // Tab 0 holds the preview, the first view that OnCreate adds.
  if (m_pTabView) m_pTabView->SetCurView(0);
}

void CFrameParamWnd::OnImportPreview() {
  CDlgScriptParam* dlg = GetDialog();
  if (dlg) {
    // Brings typed values into the script first. The script is saved and the dialog refilled from
    // it further down, and values still only in the view would be lost in that refill.
    dlg->UpdateDataFromView(0);
    // Asks only when there is a picture to lose, with No as the preset answer; anything but Yes
    // leaves the script's picture alone.
    if (dlg->m_script.havePreview() &&
        plat::Ui().Question(CFrameParam::kAskReplaceImport, CFrameParam::kPictureCaption,
                            plat::MB_YESNO, plat::IDNO) != plat::IDYES)
      return;
  }
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "jpg";
  req.title = "导入示意图片";
  req.filter = "图像文件 文件(*.bmp,*.jpg,*.png)|*.bmp;*.jpg;*.png||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty() || !dlg) return;
  // The bytes are stored as they are, but only those of a picture: a damaged or empty
  // file would otherwise wipe the picture the script has, and the next save with it.
  if (QImageReader(QString::fromStdString(chosen[0])).read().isNull()) {
    plat::Ui().MessageBox(kBadPictureText + chosen[0], "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  if (CFrameParam::ImportPreview(dlg->m_script, chosen[0])) {
    SaveScriptFile(0);
    RefillAfterPicture();
  }
}

void CFrameParamWnd::OnScriptparamImgnull() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  // Reads the dialog first, so that the save below includes the values entered so far.
  dlg->UpdateDataFromView(0);
  dlg->m_script.m_preview.Reset();
  SaveScriptFile(0);
  // Brings m_scriptOrig level with the script after the picture is gone, so that the two do not
  // differ by this command's change.
  dlg->m_scriptOrig = dlg->m_script;
  dlg->UpdateViewFromData(0, -1);
}

// Asks before an existing picture is replaced and leaves the work to OnWizardPreview, which itself
// asks nothing.
void CFrameParamWnd::OnScriptparamWizard() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg) return;
  dlg->UpdateDataFromView(0);
  if (dlg->m_script.havePreview() &&
      plat::Ui().Question(CFrameParam::kAskReplaceWizard, CFrameParam::kPictureCaption,
                          plat::MB_YESNO, plat::IDNO) != plat::IDYES)
    return;
  OnWizardPreview();
}

void CFrameParamWnd::OnWizardPreview() {
  CDlgScriptParam* dlg = GetDialog();
  if (!dlg || !m_pTabView) return;
  // The picture comes from the active tab, so nothing happens while another kind of view is in
  // front.
  auto* view = dynamic_cast<CViewImage*>(m_pTabView->GetActiveView());
  if (!view) return;
  JDatabase db;
  view->GetImages(db);
  const JRect extent = view->GetImagesRect();
  // Stays null when the view has no 3D control or the control has no GL view. Otherwise it points
  // into that view, which must outlive the TakePreview call.
  const JCamera* camera = nullptr;
  if (CQuor3DCtrl* ctrl = view->Get3DCtrl(); ctrl && ctrl->m_pGLView)
    camera = &ctrl->m_pGLView->m_camera;
  CFrameParam::TakePreview(dlg->m_script, db, extent, camera, dlg->m_sFile);
  SaveScriptFile(0);
  dlg->m_scriptOrig = dlg->m_script;
  RefillAfterPicture();
}

// ---------------------------------------------------------------- class menu

void CFrameParamWnd::OnScriptparamAddmenu() {
  JScript::AddQcfMni2QuorClassMenu(GetCurSelectFilePath());
}

void CFrameParamWnd::OnScriptparamBatchaddmenu() {
  plat::FileDialogRequest req;
  req.open = true;
  req.multiSelect = true;
  req.defaultExt = "qcf";
  req.title = "选择文件添加到菜单";
  req.filter =
      "QuorvidQuorcode QuorScript 文件(*.qcf)|*.qcf|Quorvid图像菜单文件(*.mni)|*.mni||";
  std::vector<std::string> chosen;
  // Emptied on cancel, so that no names the dialog may have left in the list reach the menu.
  if (!plat::Ui().FileDialog(req, chosen)) chosen.clear();
  JScript::AddQcfMni2QuorClassMenu(chosen);
}

void CFrameParamWnd::OnScriptparamDiraddmenu() {
  const std::string folder = AskFolder("选择目录，将目录内全部(*.qcf)、(*.mni)文件添加到菜单",
                                       STDGlobeInfo()->GetDownload());
  if (folder.empty()) return;
  std::vector<std::string> files = CFrameParam::FolderMenuFiles(folder);
  JScript::AddQcfMni2QuorClassMenu(files);
}

// ---------------------------------------------------------------- bars and preview

void CFrameParamWnd::ShowPreview(int bShow, const std::string& whichIn) {
  // Shows or hides one part of the frame: "p" the parameter dock, "d" the folder dock, in either
  // case of letter, and any other text the preview in the centre. The docks are simply switched;
  // the preview also resizes the frame, so that hiding it leaves just the parameters.
  std::string which = whichIn;
  for (char& c : which) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (which == "p" || which == "d") {
    QDockWidget* bar = which == "p" ? m_barParams : m_barFiles;
    if (bar) bar->setVisible(bShow != 0);
    UpdateCommands();
    return;
  }
  const std::string sett = SettFile();
  if (!bShow) {
    if (!m_pTabView || m_pTabView->isHidden()) return;
    // Without the preview the frame shrinks to the parameter dock, so a docked folder dock is
    // hidden, while a floating one may stay. The nested calls return in the branch above and do
    // not come back here.
    if (m_barFiles && !m_barFiles->isHidden() && !m_barFiles->isFloating()) ShowPreview(0, "d");
    if (m_barParams->isHidden()) ShowPreview(1, "p");
    // A floating parameter dock would leave the shrunken frame empty, so it is docked on the right
    // first.
    if (m_barParams->isFloating()) {
      m_barParams->setFloating(false);
      addDockWidget(Qt::RightDockWidgetArea, m_barParams);
    }
    // Measured after the docks have been rearranged, since the sizes below are worked out from the
    // frame and preview as they are now.
    const QRect f = geometry();
    const int tw = m_pTabView->width(), th = m_pTabView->height();
    const Qt::DockWidgetArea area = dockWidgetArea(m_barParams);
    const bool horizontal = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // A preview without any extent leaves nothing to cut off, and returning here keeps the stored
    // size as it was.
    if ((horizontal ? th : tw) == 0) return;
    const int side = area == Qt::BottomDockWidgetArea ? kDockBottom
                     : area == Qt::TopDockWidgetArea  ? kDockTop
                     : area == Qt::LeftDockWidgetArea ? kDockLeft
                                                      : kDockRight;
    // Stores the full size and the dock's side, from which the other branch rebuilds the frame.
    plat::WriteProfileStrings(sett, CFrameParam::kSection,
                              {{"PREVIEW_HEI", std::to_string(f.height())},
                               {"PREVIEW_WID", std::to_string(f.width())},
                               {"PREVIEW_HOR", std::to_string(side)}});
    QRect r = f;
    if (horizontal) {
      r.setHeight(f.height() - th);
      if (side == kDockBottom) r.moveTop(f.top() + th);
    } else {
      // Takes off the preview's width and leaves the parameters where they were. A frame at left
      // 100, 1200 wide, with a preview of 700 and the dock on the right, becomes 500 wide at left
      // 800; its right edge stays at 1300.
      r.setWidth(f.width() - tw);
      if (side == kDockRight) r.moveLeft(f.left() + tw);
    }
    m_pTabView->hide();
    setGeometry(r);
    m_bShowPreview = 0;
  } else {
    const QRect f = geometry();
    // Without stored values the present size is used, so the frame does not grow.
    const int h = ReadInt(sett, "PREVIEW_HEI", f.height());
    const int w = ReadInt(sett, "PREVIEW_WID", f.width());
    const int side = ReadInt(sett, "PREVIEW_HOR", kDockRight);
    QRect r(f.topLeft(), QSize(w, h));
    if (side == kDockRight) {
      // Undoes the shift made on hiding: 500 wide at left 800 with a stored width of 1200 gives
      // 800 - 700 = 100. The present height is kept, because only the width was cut.
      r.moveLeft(f.left() - (w - f.width()));
      r.setTop(f.top());
      r.setHeight(f.height());
    } else if (side == kDockBottom) {
      // The same for a dock at the bottom: the frame grows upward, and its present width is kept.
      r.moveTop(f.top() - (h - f.height()));
      r.setLeft(f.left());
      r.setWidth(f.width());
    }
    if (QScreen* screen = this->screen()) {
      const QRect avail = screen->availableGeometry();
      // Pushes the frame back onto the screen without changing its size. With a screen ending at
      // 1919, a frame 1200 wide at left 1000 moves to left 720. Left and top are checked last, so
      // a frame larger than the screen keeps its top left corner in view.
      if (r.right() > avail.right()) r.moveRight(avail.right());
      if (r.bottom() > avail.bottom()) r.moveBottom(avail.bottom());
      if (r.left() < avail.left()) r.moveLeft(avail.left());
      if (r.top() < avail.top()) r.moveTop(avail.top());
    }
    if (m_pTabView) m_pTabView->show();
    setGeometry(r);
    m_bShowPreview = 1;
  }
  UpdateCommands();
}

// ---------------------------------------------------------------- keys and closing

void CFrameParamWnd::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F4) {
    EditScriptByFrameScript();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

bool CFrameParamWnd::eventFilter(QObject* watched, QEvent* e) {
  // F4 anywhere in the frame, the dialog's children included, goes to the editor.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
    EditScriptByFrameScript();
    // Reports the key as handled, so that the watched object does not receive it as well.
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void CFrameParamWnd::closeEvent(QCloseEvent* e) {
  // Refuses to close while a running script belongs to this frame. Scripts running for another
  // window do not hold it back, nor does a frame without a key.
  if (!m_sWndKey.empty() && RunningScript()->IsRunning() &&
      RunningScript()->FindWnd() == static_cast<CRegWnd*>(this)) {
    plat::Ui().MessageBox(CFrameParam::kRunningText, "Quorvid软件", plat::MB_OK);
    e->ignore();
    return;
  }
  DestroyWindow();
  e->accept();
}

// Closes down in a fixed order: the temporary file, the settings, the dialog, the registry entry,
// and then the object itself. The settings come before DelDialog because SaveSliderState asks the
// dialog for its file. The flag set at the top makes further calls return, and keeps OnStandInGone
// from showing the frame again.
void CFrameParamWnd::DestroyWindow() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  CDlgScriptParam* dlg = GetDialog();
  // Deletes the file only if the dialog still shows the temporary script and the path contains the
  // temporary mark. A file bound as temporary under another name stays on disk.
  if (dlg && HoldsTemporary() && dlg->m_sFile.find(".~~tmp") != std::string::npos)
    std::remove(dlg->m_sFile.c_str());
  const std::string sett = SettFile();
  // LoadInitFrame reads these three entries at the next start.
  plat::WriteProfileStrings(sett, CFrameParam::kSection,
                            {{"bShowPreview", std::to_string(m_bShowPreview)},
                             {"bShowBarFile", m_barFiles && !m_barFiles->isHidden() ? "1" : "0"},
                             {"bShowBarProp", m_barParams && !m_barParams->isHidden() ? "1" : "0"}});
  CWndOpr::SaveBarState(this, "FrameParam.BarState", sett);
  SaveSliderState();
  CWndOpr::SaveWindowPlace(this, CFrameParam::kSection, sett);
  // The view drops the dialog's window; the dialog object goes with the view.
  if (m_pViewParams) m_pViewParams->DelDialog();
  // Leaves the registry now, since deleteLater keeps the object alive until control is back in the
  // event loop.
  OnCloseFrame();
  hide();
  // The object goes once its window is gone, after the event that closed it.
  deleteLater();
}

void CFrameParamWnd::OnCloseFrame() {
  if (m_sWndKey.empty()) return;
  const std::string key = m_sWndKey;
  // Cleared before the entry is removed, so that a second call returns at the top.
  m_sWndKey.clear();
  // Splits the key into kind and number. Without a separator the whole key is the kind and the
  // number stays empty.
  const std::size_t sep = key.find(CWndRegistry::kSeparator);
  const std::string kind = key.substr(0, sep);
  const std::string number =
      sep == std::string::npos ? std::string() : key.substr(sep + std::strlen(CWndRegistry::kSeparator));
  CSTDGlobeInfo* g = STDGlobeInfo();
  // Removes the entry only if it still points to this frame, so that a window registered later
  // under the same number keeps its place.
  if (g->WndLookUp(kind, number) == static_cast<CRegWnd*>(this)) g->WndRemoveKey(kind, number, 0);
}
