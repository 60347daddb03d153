/*
 * Builds a pane with a toolbar above a slider of directory trees, one tree per label. Toolbar
 * clicks and the command events posted by the trees meet in OnCommand, whose handlers act on the
 * active tree. New labels and changes of a label's folder go through SetLeftView, which leaves the
 * label it worked on active. RestoreState fills the pane from the settings file, with InitLabel
 * supplying defaults when there is nothing stored, and SaveSliderState writes titles, folders,
 * current files and the active index back.
 */
#include "QuorFrame/ui/CScriptLabelPane.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace fs = std::filesystem;

namespace {

using frameui::kCaption;
constexpr const char* kSelectSection = "SELECTDIALOG";
constexpr const char* kSelectKey = "FRAMEPARAMOPEN";

// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives an empty string.
std::string ParentOf(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return std::string();
  return cut == 0 ? std::string("/") : path.substr(0, cut);
}

}  // namespace

const std::vector<std::string>& CScriptLabelPane::FileExts() {
  static const std::vector<std::string> exts = {".qcf",  ".lua", ".doc", ".docx", ".txt",
                                                ".xlsx", ".xls", ".mni", ".jif",  ".dxf"};
  return exts;
}

CScriptLabelPane::CScriptLabelPane(const std::string& wndKey, QWidget* parent,
                                   const std::string& section)
    : QWidget(parent), m_sWndKey(wndKey), m_sSection(section) {
  m_sSettFile = FrameGlobeInfo()->GetSettFile();
  // Set before any label exists, since SetLeftView passes the current value to each tree it sets
  // up.
  m_pfnVisitWeb = &CRunJImage::OpenQcStore;
  setWindowTitle(QString::fromUtf8(kBarTitle));

  m_wndToolBarLabel = new QToolBar(this);
  CResizingDialog::SetDlgCtrlID(m_wndToolBarLabel, IDC_TOOLBAR_LABEL);
  m_wndToolBarLabel->setIconSize(QSize(16, 16));
  const auto add = [this](int id, QStyle::StandardPixmap icon, const char* text) {
    QAction* a = m_wndToolBarLabel->addAction(style()->standardIcon(icon), QString::fromUtf8(text));
    // The id is kept twice: in the action's data, where Action() looks it up, and in the handler,
    // which passes it to OnCommand.
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return a;
  };
  add(ID_SHOW_TREE, QStyle::SP_FileDialogListView, "打开/关闭目录窗口")->setCheckable(true);
  m_wndToolBarLabel->addSeparator();
  add(ID_EXPLORER, QStyle::SP_DirOpenIcon, "浏览文件夹");
  add(ID_REFRESH, QStyle::SP_BrowserReload, "刷新");
  m_wndToolBarLabel->addSeparator();
  add(ID_OPEN_LABEL, QStyle::SP_DialogOpenButton, "");
  add(ID_NEW_LABEL, QStyle::SP_FileDialogNewFolder, "新建标签");
  add(ID_DEL_LABEL, QStyle::SP_DialogDiscardButton, "删除标签");
  add(ID_SET_LABEL, QStyle::SP_DirHomeIcon, "设置标签");
  // setChecked does not emit triggered, so showing the initial state does not run the toggle
  // command.
  Action(ID_SHOW_TREE)->setChecked(true);

  m_pSliderView = new CWndSliderView(this);
  CResizingDialog::SetDlgCtrlID(m_pSliderView, IDC_SLIDER);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(m_wndToolBarLabel);
  box->addWidget(m_pSliderView, 1);
}

// The slider and its trees are still alive here; QWidget's destructor deletes the children only
// after this body has run.
CScriptLabelPane::~CScriptLabelPane() { SaveSliderState(); }

QAction* CScriptLabelPane::Action(int id) const {
  // Separators carry no id, and their empty data would read as 0.
  for (QAction* a : m_wndToolBarLabel->actions())
    if (!a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

// The tree of the active label, or null when the pane is empty or the active view is some other
// widget. Callers must test for null.
CViewDirTree* CScriptLabelPane::GetViewLeft() const {
  if (!m_pSliderView) return nullptr;
  const int a = m_pSliderView->GetActiveView();
  if (a < 0 || a >= m_pSliderView->GetViewCount()) return nullptr;
  return dynamic_cast<CViewDirTree*>(m_pSliderView->GetView(a));
}

// With bNew a label is appended and made active; without it the active label gets a new title and
// folder. Returns the label's index, or -1 when the view could not be made. 0 is the first label,
// but also the answer when there is no slider or no tree.
int CScriptLabelPane::SetLeftView(const std::string& title, const std::string& path, int bNew) {
  if (!m_pSliderView) return 0;
  int index = 0;
  if (bNew) {
    index = m_pSliderView->CreateView(title, &CViewDirTree::CreateObject, 0, -1);
    if (index < 0) return -1;
    // Must come before GetViewLeft, which finds the new tree only as the active one.
    m_pSliderView->SetActiveView(index, 1);
    CViewDirTree* tree = GetViewLeft();
    if (!tree) return 0;
    // Function and parameter are pushed as a pair so that the two lists stay in step. m_sOpenFunc
    // is read at this moment, so it has to be set before labels are made.
    tree->m_arDblClkFunc.push_back(m_sOpenFunc);
    tree->m_arDblClkParam.push_back(m_sWndKey);
    tree->SetFileExt(FileExts());
    tree->SetShowExt(false);
    tree->m_pOwnerWnd = this;
  } else {
    index = m_pSliderView->GetActiveView();
    if (CSliderButton* b = m_pSliderView->GetButton(index)) b->SetButtonTitle(title);
  }
  CViewDirTree* tree = GetViewLeft();
  if (!tree) return 0;
  tree->SetRootPath(path);
  // Labels() saves this path, so it has to change together with the root.
  tree->m_sStartPath = path;
  m_pSliderView->InvalidateButton(index);
  tree->m_pfnVisitWeb = m_pfnVisitWeb;
  tree->SetVisitWebText(kVisitWebText);
  return index;
}

int CScriptLabelPane::AddLabel(const CSideLabel& label) {
  const int index = SetLeftView(label.title, label.startPath, 1);
  // Relies on SetLeftView having made the new label active; otherwise the current file would go to
  // another tree.
  if (index >= 0 && !label.curFile.empty())
    if (CViewDirTree* tree = GetViewLeft()) {
      tree->m_sCurFile = label.curFile;
      tree->PopulateTree(label.curFile);
    }
  return index;
}

void CScriptLabelPane::InitLabel() {
  if (!m_pSliderView) return;
  // Does nothing while a label exists, so it can follow both a restore and a deletion. The
  // defaults file is tried first, then the built-in labels.
  if (m_pSliderView->GetViewCount() == 0) {
    std::vector<CSideLabel> labels;
    int active = 0;
    CSideLabels::Load(CSideLabels::DefaultsPath(), m_sSection, STDGlobeInfo()->m_sRootPath, labels,
                      active);
    for (const CSideLabel& l : labels) AddLabel(l);
  }
  if (m_pSliderView->GetViewCount() == 0) {
    for (const CSideLabel& l : CSideLabels::BuiltIn()) SetLeftView(l.title, l.startPath, 1);
    m_pSliderView->RecalcLayout(1);
  }
}

void CScriptLabelPane::RestoreState() {
  if (!m_pSliderView) return;
  std::vector<CSideLabel> labels;
  int active = 0;
  CSideLabels::Load(m_sSettFile, m_sSection, STDGlobeInfo()->m_sRootPath, labels, active);
  // Labels are appended, not replaced: a second call would add the stored ones again.
  for (const CSideLabel& l : labels) AddLabel(l);
  InitLabel();
  // A stored index past the labels leaves the first one active.
  const int n = m_pSliderView->GetViewCount();
  // Adding a label activates it, so without this the last one would show. With three labels, a
  // stored 1 is kept and a stored 5 becomes 0.
  m_pSliderView->SetActiveView(active >= 0 && active < n ? active : 0, 1);
}

std::vector<CSideLabel> CScriptLabelPane::Labels() const {
  std::vector<CSideLabel> labels;
  if (!m_pSliderView) return labels;
  for (int i = 0; i < m_pSliderView->GetViewCount(); ++i) {
    CSideLabel l;
    l.title = m_pSliderView->GetButton(i)->GetButtonTitle();
    // A view that is not a tree is still recorded with its title, so positions in the list agree
    // with the active index saved beside it.
    if (auto* tree = dynamic_cast<CViewDirTree*>(m_pSliderView->GetView(i))) {
      l.startPath = tree->m_sStartPath;
      l.curFile = tree->m_sCurFile;
    }
    labels.push_back(std::move(l));
  }
  return labels;
}

void CScriptLabelPane::SaveSliderState() const {
  if (!m_pSliderView) return;
  CSideLabels::Save(m_sSettFile, m_sSection, Labels(), m_pSliderView->GetActiveView());
}

bool CScriptLabelPane::Ask(const std::string& text) const {
  // Any answer other than Yes counts as a refusal.
  return plat::Ui().MessageBox(text, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) ==
         plat::IDYES;
}

std::string CScriptLabelPane::SelectedFolder(CViewDirTree* tree) const {
  const QModelIndexList sel = tree->selectionModel()->selectedIndexes();
  // An empty result means nothing is selected, which the new-label and set-label commands take as
  // the desktop.
  if (sel.isEmpty()) return std::string();
  const std::string path = tree->PathOf(sel.front());
  std::error_code ec;
  // A file stands for the folder that holds it.
  if (!path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec)) return ParentOf(path);
  return path;
}

void CScriptLabelPane::OnOpenLabel() {
  if (!GetViewLeft()) return;
  CDataFile sett(m_sSettFile);
  plat::FileDialogRequest req;
  req.open = true;
  req.multiSelect = true;
  req.pickFolder = true;
  std::string start = sett.GetData(kSelectSection, kSelectKey, "");
  if (!start.empty() && start.back() != '/') start += '/';
  req.initialPath = start;
  std::vector<std::string> chosen;
  // Cancelling leaves the remembered start folder as it was.
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  std::error_code ec;
  const std::string first = chosen.front();
  // Only the first choice is remembered for the next dialog, as a folder even if a file was
  // picked.
  sett.SetData(kSelectSection, kSelectKey,
               fs::is_directory(first, ec) ? first : ParentOf(first));
  // Each path is a copy because the steps below rewrite it. Every choice becomes a label of its
  // own, and the last one made ends up active.
  for (std::string path : chosen) {
    // A link (the desktop's shortcut) stands for its target.
    if (fs::is_symlink(path, ec)) {
      const fs::path target = fs::canonical(path, ec);
      // A link that cannot be resolved keeps its own path.
      if (!ec) path = target.string();
    }
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) path = ParentOf(path);
    SetLeftView(CSideLabels::TitleForOpen(path), path, 1);
  }
  m_pSliderView->RecalcLayout(1);
}

void CScriptLabelPane::OnNewLabel() {
  CViewDirTree* tree = GetViewLeft();
  if (!tree) return;
  const std::string path = SelectedFolder(tree);
  if (!path.empty())
    SetLeftView(CSideLabels::TitleForNew(path), path, 1);
  else
    SetLeftView("桌面", "", 1);
  m_pSliderView->RecalcLayout(1);
  SaveSliderState();
}

void CScriptLabelPane::OnDelLabel() {
  if (!m_pSliderView) return;
  const int index = m_pSliderView->GetActiveView();
  CSliderButton* b = m_pSliderView->GetButton(index);
  // There is no button at the active index when the pane is empty, so nothing is asked or removed.
  if (!b) return;
  char text[512];
  // A very long title is cut to fit the buffer.
  std::snprintf(text, sizeof text, "确定移除 [%s] 标签吗？", b->GetButtonTitle().c_str());
  if (!Ask(text)) return;
  m_pSliderView->RemoveView(index);
  m_pSliderView->RecalcLayout(1);
  // Refills the pane if the last label has just gone. It runs before the save, so the stored list
  // holds the replacements.
  InitLabel();
  SaveSliderState();
}

void CScriptLabelPane::OnSetLabel() {
  CViewDirTree* tree = GetViewLeft();
  if (!tree) return;
  const std::string path = SelectedFolder(tree);
  if (!path.empty()) {
    if (!Ask("确定只显示本文件夹吗？")) return;
    // The 0 changes the active label in place instead of adding one.
    SetLeftView(CSideLabels::TitleForSet(path), path, 0);
  } else {
    if (!Ask("确定重置显示[桌面]吗？")) return;
    SetLeftView("桌面", "", 0);
  }
  SaveSliderState();
}

void CScriptLabelPane::OnScriptparamExplorer() {
  if (CViewDirTree* tree = GetViewLeft()) tree->OnDirShellopen();
}

void CScriptLabelPane::OnScriptparamReflash() {
  if (CViewDirTree* tree = GetViewLeft()) tree->OnDirReflash();
}

bool CScriptLabelPane::OnCommand(int id) {
  switch (id) {
    case ID_SHOW_TREE:
      // The pane does not hide anything itself; the callback does the work, and without one the
      // command still counts as handled.
      if (m_onToggleBar) m_onToggleBar();
      return true;
    case ID_EXPLORER: OnScriptparamExplorer(); return true;
    case ID_REFRESH: OnScriptparamReflash(); return true;
    case ID_OPEN_LABEL: OnOpenLabel(); return true;
    case ID_NEW_LABEL: OnNewLabel(); return true;
    case ID_DEL_LABEL: OnDelLabel(); return true;
    case ID_SET_LABEL: OnSetLabel(); return true;
    default: return false;
  }
}

bool CScriptLabelPane::event(QEvent* e) {
  // The trees' "show only this folder" and "reset" come here as the set-label command.
  if (e->type() == CViewDirTree::CommandEvent::Type()) {
    // The cast holds because the event type has just been matched. The event is consumed even if
    // OnCommand does not know the id.
    OnCommand(static_cast<CViewDirTree::CommandEvent*>(e)->m_nID);
    return true;
  }
  return QWidget::event(e);
}
