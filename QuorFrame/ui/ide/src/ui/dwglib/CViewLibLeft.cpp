#include "QuorFrame/ui/CViewLibLeft.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "QuorFrame/CDwgFileOps.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CFrameLib.h"
#include "QuorFrame/ui/CViewBmp.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorStd/CDataFile.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"
#include "core/FrameText.h"
#include "ui/dwglib/DwgLibUi.h"

namespace fs = std::filesystem;

namespace {

using dwglibui::kPathRole;
constexpr int kFolderRole = Qt::UserRole + 2;
constexpr int kFilledRole = Qt::UserRole + 3;

using dwglibui::Warn;

}  // namespace

std::string CViewLibLeft::SectionOf(const std::string& label) {
  return label.empty() ? std::string(kSection) : std::string(kSection) + "." + label;
}

CViewLibLeft::CViewLibLeft(QWidget* parent, const std::string& label)
    : QWidget(parent), m_sSection(SectionOf(label)) {
  m_wndTree = new QTreeWidget(this);
  m_wndTree->setObjectName(QStringLiteral("LibTree%1").arg(kTreeId));
  m_wndTree->setHeaderHidden(true);
  m_wndTree->setColumnCount(1);
  m_wndTree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_wndTree->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_wndTree);
  connect(m_wndTree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { FillChildren(item); });
  connect(m_wndTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { OnSelchanged(cur); });
  connect(m_wndTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu* menu = MakeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_wndTree->viewport()->mapToGlobal(pos));
  });

  const CDataFile sett(FrameGlobeInfo()->GetSettFile());
  // A tree that has stored nothing of its own yet starts from the shared section that
  // earlier versions wrote for every tree.
  constexpr const char* absent = "\x01";
  std::string section = m_sSection;
  if (sett.GetData(section, "m_sStartPath", absent) == absent) section = kSection;
  m_sStartPath = sett.GetData(section, "m_sStartPath", "");
  const std::string current = sett.GetData(section, "m_sCurrentDwg", "");
  std::error_code ec;
  if (!m_sStartPath.empty() && !fs::is_directory(m_sStartPath, ec)) m_sStartPath.clear();
  FillRoot();
  if (!current.empty()) PopulateTree(current);
}

CViewLibLeft::~CViewLibLeft() {
  // The tree outlives this part of the object while it is taken down.
  QObject::disconnect(m_wndTree, nullptr, this, nullptr);
  const CDataFile sett(FrameGlobeInfo()->GetSettFile());
  sett.SetData(m_sSection, "m_sStartPath", m_sStartPath);
  sett.SetData(m_sSection, "m_sCurrentDwg", m_sCurrentDwg);
}

std::string CViewLibLeft::DesktopPath() {
  const char* home = std::getenv("HOME");
  const std::string h = home && *home ? home : "/";
  std::error_code ec;
  if (fs::is_directory(h + "/Desktop", ec)) return h + "/Desktop";
  return h;
}

std::string CViewLibLeft::PathOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kPathRole).toString().toStdString() : std::string();
}

std::string CViewLibLeft::GetCurSelPath() const {
  if (CDwgFileOps::IsDwgFile(m_sCurrentDwg)) return CDwgFileOps::FolderOf(m_sCurrentDwg);
  return m_sCurrentDwg;
}

QTreeWidgetItem* CViewLibLeft::AddEntry(QTreeWidgetItem* parent, const std::string& path,
                                        bool folder) {
  auto* item = new QTreeWidgetItem;
  std::string name = CDwgFileOps::FileNameOf(path);
  if (name.empty()) name = path;
  item->setText(0, QString::fromStdString(name));
  item->setData(0, kPathRole, QString::fromStdString(path));
  item->setData(0, kFolderRole, folder);
  item->setIcon(0, QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                              : QStyle::SP_FileIcon));
  if (folder) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  if (parent)
    parent->addChild(item);
  else
    m_wndTree->addTopLevelItem(item);
  return item;
}

void CViewLibLeft::FillRoot() {
  m_wndTree->clear();
  if (m_sStartPath.empty()) {
    QTreeWidgetItem* desk = AddEntry(nullptr, DesktopPath(), true);
    desk->setText(0, QStringLiteral("桌面"));
    return;
  }
  auto* root = new QTreeWidgetItem;  // a holder whose children become the root items
  root->setData(0, kPathRole, QString::fromStdString(m_sStartPath));
  root->setData(0, kFolderRole, true);
  FillChildren(root);
  m_wndTree->addTopLevelItems(root->takeChildren());
  delete root;
}

void CViewLibLeft::FillChildren(QTreeWidgetItem* item) {
  if (!item || item->data(0, kFilledRole).toBool() || !item->data(0, kFolderRole).toBool()) return;
  item->setData(0, kFilledRole, true);
  const std::string folder = PathOf(item);
  std::vector<std::string> folders, files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    item->setToolTip(0, QString::fromStdString(ec.message()));
    return;
  }
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code e2;
    const std::string path = it->path().string();
    if (it->is_directory(e2))
      folders.push_back(path);
    else if (plat::AsciiLower(it->path().extension().string()) == CDwgFileOps::kExt && it->is_regular_file(e2))
      files.push_back(path);
  }
  auto byName = [](const std::string& a, const std::string& b) { return plat::AsciiLower(a) < plat::AsciiLower(b); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  for (const auto& f : folders) AddEntry(item, f, true);
  for (const auto& f : files) AddEntry(item, f, false);
  if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CViewLibLeft::Refresh(QTreeWidgetItem* item) {
  if (!item) return;
  const bool expanded = item->isExpanded();
  for (QTreeWidgetItem* child : item->takeChildren()) delete child;
  item->setData(0, kFilledRole, false);
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  FillChildren(item);
  if (expanded) item->setExpanded(true);
}

QTreeWidgetItem* CViewLibLeft::ItemOfPath(const std::string& wanted) const {
  std::string path = wanted;
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  auto* self = const_cast<CViewLibLeft*>(this);
  auto match = [&](QTreeWidgetItem* item) -> int {  // 2 same, 1 below, 0 neither
    const std::string p = PathOf(item);
    if (plat::AsciiLower(p) == plat::AsciiLower(path)) return 2;
    const std::string prefix = p == "/" ? p : p + "/";
    return plat::AsciiLower(path).rfind(plat::AsciiLower(prefix), 0) == 0 ? 1 : 0;
  };
  QTreeWidgetItem* found = nullptr;
  for (int i = 0; i < m_wndTree->topLevelItemCount() && !found; ++i) {
    QTreeWidgetItem* item = m_wndTree->topLevelItem(i);
    // Folder by folder, read as the walk goes down.
    for (int depth = 0; item && depth < 256; ++depth) {
      const int m = match(item);
      if (m == 2) {
        found = item;
        break;
      }
      if (m == 0) break;
      self->FillChildren(item);
      QTreeWidgetItem* next = nullptr;
      for (int c = 0; c < item->childCount() && !next; ++c)
        if (match(item->child(c))) next = item->child(c);
      item = next;
    }
  }
  return found;
}

bool CViewLibLeft::PopulateTree(const std::string& path) {
  QTreeWidgetItem* item = ItemOfPath(path);
  if (!item) return false;
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  m_wndTree->setCurrentItem(item);
  m_wndTree->scrollToItem(item);
  return true;
}

void CViewLibLeft::OnSelchanged(QTreeWidgetItem* item) {
  CViewImage* preview = m_pFrame ? m_pFrame->GetViewImage() : nullptr;
  if (item) {
    m_sCurrentDwg = PathOf(item);
    if (preview && CDwgFileOps::IsDwgFile(m_sCurrentDwg)) preview->UpdatePreview(m_sCurrentDwg, 1);
    if (CViewBmp* list = m_pFrame ? m_pFrame->GetViewBmp() : nullptr) list->FormatList(m_sCurrentDwg);
  } else if (preview) {
    // The root folder stays: an empty selection is no choice of another root.
    preview->UpdatePreview(1);
  }
  m_wndTree->setFocus();
}

void CViewLibLeft::OnNew() {
  const std::string folder = GetCurSelPath();
  if (folder.empty()) return;
  std::string err;
  if (CDwgFileOps::NewFolder(folder, CDwgFileOps::kNewFolderName, &err) != CDwgFileOps::kOk) {
    Warn(err);
    return;
  }
  QTreeWidgetItem* item = ItemOfPath(folder);
  if (item) {
    m_wndTree->setCurrentItem(item);
    Refresh(item);
    item->setExpanded(true);
  } else {
    FillRoot();
  }
}

void CViewLibLeft::OnDel() {
  const std::string folder = GetCurSelPath();
  if (folder.empty()) return;
  std::string err;
  if (CDwgFileOps::RemoveEmptyFolder(folder, &err) != CDwgFileOps::kOk) {
    Warn(err);
    return;
  }
  QTreeWidgetItem* item = ItemOfPath(folder);
  QTreeWidgetItem* parent = item ? item->parent() : nullptr;
  if (parent) {
    m_wndTree->setCurrentItem(parent);
    Refresh(parent);
    parent->setExpanded(true);
  } else {
    m_sCurrentDwg.clear();
    FillRoot();
  }
}

void CViewLibLeft::OnAddFile() { (void)GetCurSelPath(); }

void CViewLibLeft::OnAddBlk() {
  if (m_pFrame) m_pFrame->hide();
}

bool CViewLibLeft::OnCmdMsg(int id) {
  switch (id) {
    case ID_NEW_FOLDER: OnNew(); return true;
    case ID_DEL_FOLDER:
    case ID_DEL_FOLDER2: OnDel(); return true;
    case ID_ADD_FILE: OnAddFile(); return true;
    case ID_ADD_BLOCK: OnAddBlk(); return true;
    case ID_LOCAL_LIB:
    case ID_OTHER_LIB: return true;
    default: return false;
  }
}

QMenu* CViewLibLeft::MakeContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const std::pair<int, const char*> items[] = {
      {ID_NEW_FOLDER, "新建目录"}, {ID_DEL_FOLDER, "删除目录"}, {0, nullptr},
      {ID_ADD_FILE, "文件入库"},   {ID_ADD_BLOCK, "图块入库"},  {0, nullptr},
      {ID_LOCAL_LIB, "本地图库"},  {ID_OTHER_LIB, "其他图库"}};
  for (const auto& [id, text] : items) {
    if (!text) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setData(id);
    const int cmd = id;
    QObject::connect(a, &QAction::triggered, this, [this, cmd] { OnCmdMsg(cmd); });
  }
  return menu;
}
