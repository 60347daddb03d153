/*
 * Shows folders and files in a tree over CDirTreeModel and offers the file commands of its context
 * menu. The selected path is kept in m_sCurFile, which outlives the selection and is what the
 * commands and the script functions work from. A selection change or a double click updates it and
 * then goes through Notify to the linked views and the configured functions. The first show fills
 * the tree from the members, so LoadSettings has to run before that to have an effect on it. While
 * the tree has no rows, a clickable label can take its place.
 */
#include "QuorFrame/ui/CViewDirTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <filesystem>
#include <unistd.h>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CBrowseNames.h"
#include "QuorFrame/CDirTreeSettings.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "ui/browse/CDirTreeModel.h"
#include "core/FrameText.h"
#include "ui/FrameUiShared.h"

namespace fs = std::filesystem;

namespace {

using frameui::kCaption;

// The error_code overload does not throw, so an unreadable or missing path simply counts as no
// folder.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

QEvent::Type CViewDirTree::CommandEvent::Type() {
  // The static makes the registration happen once; later calls return the same number.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

CViewDirTree::CViewDirTree(QWidget* parent) : QTreeView(parent) {
  m_model = new CDirTreeModel(this);
  setModel(m_model);
  setHeaderHidden(true);
  setUniformRowHeights(true);  // keeps a folder of many files quick to lay out
  setSelectionMode(QAbstractItemView::SingleSelection);
  setExpandsOnDoubleClick(true);
  setFrameShape(QFrame::StyledPanel);
  CResizingDialog::SetDlgCtrlID(this, IDC_TREE);
  // setModel creates a new selection model, so this connection has to come after it and would be
  // lost if another model were set.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnSelchanged(); });
  // The link stands in for an empty tree, so it follows rows coming and going.
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { UpdateLink(); });
  connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { UpdateLink(); });
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateLink(); });
}

// Writes nothing when m_sHostKey is empty, see SaveSettings.
CViewDirTree::~CViewDirTree() { SaveSettings(); }

std::string CViewDirTree::DesktopPath() {
  const QString desk = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // The standard location may name a folder that was never created, so it is checked before the
  // home folder is used instead.
  if (!desk.isEmpty() && QDir(desk).exists()) return desk.toStdString();
  return QDir::homePath().toStdString();
}

void CViewDirTree::SetFileExt(const std::string& ext) {
  m_arFileExt.clear();
  // An empty extension gives an empty list, not a list holding one empty entry.
  if (!ext.empty()) m_arFileExt.push_back(ext);
  m_model->SetFilter(m_arFileExt);
}

void CViewDirTree::SetFileExt(const std::vector<std::string>& exts) {
  // IsFile and GetCurSelPath read the same list, so member and model filter have to change
  // together.
  m_arFileExt = exts;
  m_model->SetFilter(m_arFileExt);
}

int CViewDirTree::IsFile(const std::string& path) const {
  return CBrowseNames::IsFile(path, m_arFileExt);
}

std::string CViewDirTree::GetCurSelPath() const {
  // Works from the remembered path, not from the selection, so it still has an answer after the
  // selection was cleared.
  return CBrowseNames::CurrentFolder(m_sCurFile, m_arFileExt);
}

// Setting a root by hand counts as filling, so showEvent will not replace it with m_sStartPath. A
// path that is not a folder turns into the empty root, for which the model also gets the desktop
// path.
void CViewDirTree::SetRootPath(const std::string& path) {
  m_bTreeFilled = true;
  const std::string p = frametext::SlashPath(path);
  m_sRootPath = IsFolder(p) ? p : std::string();
  {
    // Replacing the rows must not reach OnSelchanged, which would run the script functions
    // although the user selected nothing.
    const QSignalBlocker quiet(selectionModel());
    m_model->SetRoot(m_sRootPath, DesktopPath());
  }
  if (m_sRootPath.empty()) expand(m_model->index(0, 0));
  UpdateLink();
}

// The remembered item is only scrolled into view, not selected, so filling the tree sends no
// notification.
void CViewDirTree::FillTree() {
  SetRootPath(m_sStartPath);
  const std::string folder = GetCurSelPath();
  if (!folder.empty()) PopulateTree(m_sCurFile.empty() ? folder : m_sCurFile);
}

bool CViewDirTree::PopulateTree(const std::string& path) {
  const QModelIndex index = IndexOfPath(path);
  if (!index.isValid()) return false;
  // Only the ancestors are opened; the item itself stays as it is, and unlike in SelectPath the
  // selection does not move.
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  scrollTo(index);
  return true;
}

QModelIndex CViewDirTree::IndexOfPath(const std::string& path) {
  QModelIndex index = m_model->Find(path, true);
  std::error_code ec;
  // Reading folders again is worth it only for a path that exists on disk.
  if (index.isValid() || path.empty() || !fs::exists(path, ec)) return index;
  // Made on disk after its folder was read: read the nearest shown folder again.
  for (std::string up = frametext::SlashPath(path); !up.empty() && up != "/";) {
    // Cuts one name per round: /a/b/c.txt gives /a/b, then /a, then / as the last try. A name
    // without a slash ends the loop.
    const size_t cut = up.find_last_of('/');
    up = cut == std::string::npos ? std::string() : up.substr(0, cut == 0 ? 1 : cut);
    if (up.empty()) break;
    const QModelIndex folder = m_model->Find(up, false);
    // The root folder may have no index of its own; the invalid index then makes Refresh work from
    // the top. The first folder found ends the search, so at most one is read again.
    if (folder.isValid() || up == m_sRootPath) {
      m_model->Refresh(folder.isValid() ? folder : QModelIndex());
      return m_model->Find(path, true);
    }
  }
  return index;
}

bool CViewDirTree::SelectPath(const std::string& path) {
  const QModelIndex index = IndexOfPath(path);
  if (!index.isValid()) return false;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  setCurrentIndex(index);
  scrollTo(index);
  return true;
}

std::string CViewDirTree::PathOf(const QModelIndex& index) const {
  const CDirTreeModel::Node* n = m_model->NodeOf(index);
  // Note rows stand for no file and give an empty path, which callers take as nothing to act on.
  return n && !n->isNote ? n->path : std::string();
}

void CViewDirTree::AddLinkedView(QWidget* view) {
  // The tree does not own the view; the guarded pointer turns null when the view is destroyed, and
  // Notify skips it.
  if (view) m_arLinkedViews.emplace_back(view);
}

void CViewDirTree::SetShowExt(bool show) { m_model->SetShowExt(show); }

void CViewDirTree::SetCheckBoxes(bool on) { m_model->SetCheckable(on); }

std::string CViewDirTree::LastReadError() const { return m_model->LastError(); }

// ---- notifications ----

void CViewDirTree::Notify(const std::vector<std::string>& funcs,
                          const std::vector<std::string>& params) {
  // Runs over a copy, because an updating view may add another linked view or destroy one, and
  // changing the list itself would break the loop.
  const std::vector<QPointer<QWidget>> views = m_arLinkedViews;
  for (const QPointer<QWidget>& v : views)
    if (v) CQRDocument::SendInitialUpdate(v);
  std::vector<std::string> list = params;
  // The path goes last, after the fixed parameters: a and b reach the function as a, b, path.
  list.push_back(m_sCurFile);
  for (const std::string& name : funcs) STDGlobeInfo()->RunFunction(name, list, nullptr, 1);
}

void CViewDirTree::OnItemexpanding() {
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  // An empty selection leaves the start folder alone: it is the user's root.
  if (sel.isEmpty()) return;
  const std::string path = PathOf(sel.front());
  if (path.empty()) return;
  // The first click of a double click has usually stored the path through OnSelchanged already, so
  // this is the common branch. m_bReselected lets the functions tell a repeated item from a new
  // one.
  if (path == m_sCurFile) {
    m_bReselected = 1;
  } else {
    m_bReselected = 0;
    m_sCurFile = path;
  }
  Notify(m_arDblClkFunc, m_arDblClkParam);
}

void CViewDirTree::OnSelchanged() {
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  if (!sel.isEmpty()) {
    const std::string path = PathOf(sel.front());
    // With an empty selection or a note row the old path stays, yet the functions are still told.
    if (!path.empty()) m_sCurFile = path;
  }
  m_bReselected = 0;
  Notify(m_arSelFunc, m_arSelParam);
}

void CViewDirTree::mouseDoubleClickEvent(QMouseEvent* e) {
  // The base class goes first, so a folder has been opened or closed before the functions run.
  QTreeView::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton) OnItemexpanding();
}

// ---- refresh ----

void CViewDirTree::OnDirReflash() {
  // Without a selection the invalid index refreshes from the top level.
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  OnDirReflash(sel.isEmpty() ? QModelIndex() : sel.front());
}

void CViewDirTree::OnDirReflash(const QModelIndex& start) {
  // Ticks of the top-level items are kept by file name.
  std::vector<std::string> ticked;
  const bool checks = m_model->IsCheckable();
  if (checks)
    for (int r = 0; r < m_model->rowCount(); ++r) {
      const CDirTreeModel::Node* n = m_model->NodeOf(m_model->index(r, 0));
      if (n && !n->isNote && n->check == Qt::Checked) ticked.push_back(n->name);
    }
  QModelIndex item = start;
  // An item without children has nothing below it to read, so the folder holding it is refreshed
  // instead. For a top-level item that is the invalid parent, meaning the whole tree.
  if (item.isValid() && !m_model->hasChildren(item)) {
    m_bReselected = 0;
    item = item.parent();
  }
  m_model->Refresh(item);
  if (item.isValid()) expand(item);
  if (checks)
    for (int r = 0; r < m_model->rowCount(); ++r) {
      const QModelIndex i = m_model->index(r, 0);
      const CDirTreeModel::Node* n = m_model->NodeOf(i);
      if (!n || n->isNote) continue;
      // With a ticked before and a, b, c present now, only a is ticked and new rows start
      // unticked. If nothing was ticked before, every top-level row gets its tick.
      const bool on =
          ticked.empty() || std::find(ticked.begin(), ticked.end(), n->name) != ticked.end();
      m_model->SetCheck(i, on ? Qt::Checked : Qt::Unchecked);
    }
  UpdateLink();
}

// ---- commands ----

bool CViewDirTree::OnCommand(int id) {
  // The result says whether the id belongs to this tree, not whether the command succeeded.
  switch (id) {
    case ID_DIR_SHELLOPEN: OnDirShellopen(); return true;
    case ID_DIR_REFLASH: OnDirReflash(); return true;
    case ID_NEW_QCF: OnMenuNew(".qcf"); return true;
    case ID_NEW_LUA: OnMenuNew(".lua"); return true;
    case ID_NEW_MNI: OnMenuNew(".mni"); return true;
    case ID_NEW_TXT: OnMenuNew(".txt"); return true;
    case ID_DIR_NEWDIR: OnDirNewdir(); return true;
    case ID_DIR_SETPATH: OnDirSetpath(); return true;
    case ID_DIR_RESETPATH: OnDirResetpath(); return true;
    case ID_LIB_NEW: OnNew(); return true;
    case ID_LIB_DEL:
    case ID_LIB_DEL2: OnDel(); return true;
    // These ids are claimed without any action, so the caller does not pass them on.
    case 32891:
    case 32893:
    case 32895:
    case 32896: return true;
    default: return false;
  }
}

void CViewDirTree::BuildContextMenu(QMenu& menu) {
  // Each entry goes through OnCommand, so the menu and a host sending ids share one path. The id
  // is captured by value because the lambda outlives this call.
  const auto add = [this](QMenu& m, const char* text, int id) {
    QAction* a = m.addAction(QString::fromUtf8(text));
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  };
  menu.setTitle(QStringLiteral("树目录文件操作"));
  add(menu, "资源管理器 (&X)", ID_DIR_SHELLOPEN);
  add(menu, "刷新本文件夹 (&R)", ID_DIR_REFLASH);
  menu.addSeparator();
  QMenu* sub = menu.addMenu(QStringLiteral("新建(&W)"));
  add(*sub, "QuorvidQuorcode文档 (.&qcf)", ID_NEW_QCF);
  add(*sub, "图像菜单文档（.&mni）", ID_NEW_MNI);
  add(*sub, "Lua脚本文档（.&lua）", ID_NEW_LUA);
  add(*sub, "文本文档（.&txt）", ID_NEW_TXT);
  sub->addSeparator();
  add(*sub, "新建文件夹(&M)", ID_DIR_NEWDIR);
  menu.addSeparator();
  add(menu, "只显示本文件夹 (&C)", ID_DIR_SETPATH);
  add(menu, "重置显示 [桌面] (&D)", ID_DIR_RESETPATH);
}

void CViewDirTree::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  BuildContextMenu(menu);
  menu.exec(e->globalPos());
}

void CViewDirTree::OnDirShellopen() {
  // The current folder is preferred, then the start folder, then the desktop.
  std::string path = GetCurSelPath();
  if (path.empty()) path = m_sStartPath;
  if (path.empty()) path = DesktopPath();
  CStringOpr::OpenDirSelectFile(path, 1);
}

bool CViewDirTree::Ask(const std::string& text) const {
  return plat::Ui().MessageBox(text, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) ==
         plat::IDYES;
}

void CViewDirTree::OnDirSetpath() {
  if (m_pOwnerWnd) {
    // The owner decides what to show, so no question is asked here. The event is queued and Qt
    // deletes it after delivery, so the owner acts once this handler has returned.
    QCoreApplication::postEvent(m_pOwnerWnd, new CommandEvent(ID_OWNER_SETPATH));
    return;
  }
  // With no current folder the path is empty, and SetRootPath goes back to the desktop view.
  if (Ask("确定只显示本文件夹吗？")) SetRootPath(GetCurSelPath());
}

void CViewDirTree::OnDirResetpath() {
  if (m_pOwnerWnd) {
    // The owner gets the same command as from OnDirSetpath; the cleared selection is what sets a
    // reset apart, so it has to be cleared before the event is posted.
    clearSelection();
    // clearSelection leaves the current index alone, so it is dropped separately.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QCoreApplication::postEvent(m_pOwnerWnd, new CommandEvent(ID_OWNER_SETPATH));
    return;
  }
  if (Ask("确定重置显示[桌面]吗？")) SetRootPath(std::string());
}

std::string CViewDirTree::TargetFolder() const {
  // The first folder that is not empty wins: current, start, root, desktop.
  std::string folder = GetCurSelPath();
  if (folder.empty()) folder = m_sStartPath;
  if (folder.empty()) folder = m_sRootPath;
  if (folder.empty()) folder = DesktopPath();
  return folder;
}

void CViewDirTree::ReselectAndExpand() {
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  if (sel.isEmpty()) return;
  setCurrentIndex(sel.front());
  expand(sel.front());
}

// Returns the path of the new file, or an empty string if the user cancels, the name is refused or
// the file cannot be written. The extension picks the content: .qcf gets a script, the text kinds
// get no lines, and any other extension creates nothing.
std::string CViewDirTree::OnMenuNew(const std::string& ext) {
  std::string name = CBrowseNames::DefaultNewName(ext);
  if (!plat::Ui().Prompt("文件名", "请输入新建的文件名", name)) return std::string();
  std::string error;
  const std::string path = CBrowseNames::NewPath(TargetFolder(), name, ext, &error);
  if (path.empty()) {
    plat::Ui().MessageBox(error, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return std::string();
  }
  const std::string e = plat::AsciiLower(ext);
  int written = 0;
  if (e == ".qcf") {
    JScript script;
    // A new script starts with one default action instead of an empty list.
    script.m_actions.Add(JAction());
    written = script.SaveFile(path, 0);
  } else if (e == ".txt" || e == ".lua" || e == ".mni") {
    written = CStringOpr::SaveTextFile(std::vector<std::string>(), path);
  } else {
    return std::string();
  }
  if (!written) {
    plat::Ui().MessageBox("无法创建文件：" + path, kCaption, plat::MB_OK | plat::MB_ICONERROR);
    return std::string();
  }
  if (e == ".mni") STDGlobeInfo()->RunFunction("QC_OpenFrameScript", path, "", "", "", "", "");
  // The tree is read again before the folder is opened, so the new file is among its rows. The
  // selection stays on the folder or file chosen before.
  OnDirReflash();
  ReselectAndExpand();
  CFrameGlobeInfo::OpenXFile(path, 1, 1);
  return path;
}

std::string CViewDirTree::OnDirNewdir() {
  std::string name = "目录1";
  if (!plat::Ui().Prompt("文件夹名", "请输入新建的文件夹名", name)) return std::string();
  std::string error;
  const std::string path = CBrowseNames::NewPath(TargetFolder(), name, "", &error);
  if (path.empty()) {
    plat::Ui().MessageBox(error, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return std::string();
  }
  std::error_code ec;
  // Also false when the folder already exists; the caller then gets an empty path and no message
  // appears.
  if (!fs::create_directory(path, ec)) return std::string();
  OnDirReflash();
  ReselectAndExpand();
  return path;
}

void CViewDirTree::OnNew() {
  const std::string folder = GetCurSelPath();
  if (folder.empty()) return;
  std::error_code ec;
  // The name is fixed, so a second call does nothing while the first folder still has that name.
  if (!fs::create_directory(folder + "/新建图库", ec)) return;
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  if (sel.isEmpty()) return;
  m_model->Refresh(m_model->hasChildren(sel.front()) ? sel.front() : sel.front().parent());
  ReselectAndExpand();
}

void CViewDirTree::OnDel() {
  const std::string folder = GetCurSelPath();
  if (folder.empty()) return;
  // Only an empty folder goes, and never a file or what a link points to.
  std::error_code ec;
  // The link test comes first, because is_directory follows a link and would accept one that
  // points to a folder.
  if (fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec)) return;
  // rmdir refuses a folder that still has entries, so nothing inside can be lost.
  if (::rmdir(folder.c_str()) != 0) return;
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  const QModelIndex parent = sel.isEmpty() ? QModelIndex() : sel.front().parent();
  // The refresh may replace the rows and make the old index useless, so the parent is remembered
  // by path and looked up again afterwards.
  const std::string parentPath = PathOf(parent);
  m_model->Refresh(parent);
  if (!parentPath.empty()) {
    const QModelIndex p = m_model->Find(parentPath, false);
    setCurrentIndex(p);
    expand(p);
  }
}

// ---- the store link ----

bool CViewDirTree::LinkWanted() const {
  // Needs a handler, a text and a tree without rows, all at once.
  return m_pfnVisitWeb && !m_sVisitWebText.empty() && m_model->rowCount() == 0;
}

bool CViewDirTree::IsLinkShown() const {
  // isHidden looks at the label's own state, so the answer is right even while the tree itself is
  // not yet on screen.
  return m_linkVisitWeb && !m_linkVisitWeb->isHidden();
}

void CViewDirTree::SetVisitWebText(const std::string& text) {
  m_sVisitWebText = text;
  // This is the only place that creates the label, and only while LinkWanted holds. The handler
  // has to be set before the text, or the text set again after it.
  if (LinkWanted() && !m_linkVisitWeb) {
    m_linkVisitWeb = new QLabel(this);
    CResizingDialog::SetDlgCtrlID(m_linkVisitWeb, IDC_LINK);
    QFont f = m_linkVisitWeb->font();
    f.setUnderline(true);
    m_linkVisitWeb->setFont(f);
    QPalette pal = m_linkVisitWeb->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    m_linkVisitWeb->setPalette(pal);
    m_linkVisitWeb->setCursor(Qt::PointingHandCursor);
    // The label has no click signal of its own, so eventFilter catches the mouse release.
    m_linkVisitWeb->installEventFilter(this);
  } else if (!LinkWanted() && m_linkVisitWeb) {
    delete m_linkVisitWeb;
    m_linkVisitWeb = nullptr;
  }
  UpdateLink();
}

void CViewDirTree::UpdateLink() {
  if (!m_linkVisitWeb) return;
  if (LinkWanted()) {
    // In a tree 210 wide the label starts at 10 and is 200 wide. The text is shortened from the
    // full string each time, so it grows back when the tree gets wider.
    const int w = std::max(0, width() - 10);
    m_linkVisitWeb->setText(m_linkVisitWeb->fontMetrics().elidedText(
        QString::fromStdString(m_sVisitWebText), Qt::ElideRight, w));
    m_linkVisitWeb->setGeometry(10, 10, w, 23);
    m_linkVisitWeb->show();
    m_linkVisitWeb->raise();
  } else {
    m_linkVisitWeb->hide();
  }
}

void CViewDirTree::OnStaticWebsite() {
  if (m_pfnVisitWeb) m_pfnVisitWeb();
}

bool CViewDirTree::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_linkVisitWeb && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    OnStaticWebsite();
    // True ends the event here, so the label does not handle the click as well.
    return true;
  }
  return QTreeView::eventFilter(watched, e);
}

void CViewDirTree::resizeEvent(QResizeEvent* e) {
  QTreeView::resizeEvent(e);
  UpdateLink();
}

void CViewDirTree::showEvent(QShowEvent* e) {
  // A host that set only the members gets its tree on first show.
  if (!m_bTreeFilled) FillTree();
  QTreeView::showEvent(e);
  UpdateLink();
}

// ---- settings ----

int CViewDirTree::LoadSettings() {
  // An empty host key means the tree keeps no settings. Loading touches the members only; the rows
  // change when FillTree runs.
  if (m_sHostKey.empty()) return 0;
  return CDirTreeSettings::Load(FrameGlobeInfo()->GetSettFile(), m_sHostKey, m_sStartPath,
                                m_sCurFile);
}

int CViewDirTree::SaveSettings() const {
  if (m_sHostKey.empty()) return 0;
  return CDirTreeSettings::Save(FrameGlobeInfo()->GetSettFile(), m_sHostKey, m_sStartPath,
                                m_sCurFile);
}
