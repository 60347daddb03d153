#include "QuorCtrl/controls/CShellTreeCtrl.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFlagsRole = Qt::UserRole + 1;
constexpr int kListedRole = Qt::UserRole + 2;

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ExtOf(const std::string& path) { return fs::path(path).extension().string(); }

QFileIconProvider& Icons() {
  static QFileIconProvider p;
  return p;
}

}  // namespace

CShellTreeCtrl::CShellTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) { PopulateItem(it); });
}

CShellTreeCtrl::~CShellTreeCtrl() = default;

std::string CShellTreeCtrl::DesktopPath() { return QDir::homePath().toStdString(); }

QTreeWidgetItem* CShellTreeCtrl::InsertItem(QTreeWidgetItem* parent, const std::string& path,
                                            unsigned flags) {
  const QFileInfo fi(QString::fromStdString(path));
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  QString label = fi.fileName();
  if (flags & kPathLabel) label = (flags & kFullName) ? fi.absoluteFilePath() : fi.fileName();
  if (label.isEmpty()) label = QString::fromStdString(path);
  if (!m_bShowExt && !fi.isDir()) label = fi.completeBaseName();
  item->setText(0, label);
  item->setIcon(0, Icons().icon(fi));
  item->setData(0, kPathRole, QString::fromStdString(path));
  item->setData(0, kFlagsRole, flags);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  if (fi.isDir()) {
    bool children = flags & kFiles;
    if (!children) {
      std::error_code ec;
      for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) {
          children = true;
          break;
        }
    }
    item->setChildIndicatorPolicy(children ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicator);
  }
  return item;
}

void CShellTreeCtrl::EnumFolderItems(QTreeWidgetItem* parent, const std::string& folder,
                                     unsigned flags) {
  std::error_code ec;
  std::vector<std::pair<std::string, bool>> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!(flags & kHidden) && !name.empty() && name[0] == '.') continue;
    const bool dir = it->is_directory(ec);
    if (!dir && !(flags & kFiles)) continue;
    if (!dir && !m_arFileExt.empty()) {
      const std::string ext = Upper(ExtOf(name));
      bool ok = false;
      for (const std::string& e : m_arFileExt) ok = ok || Upper(e) == ext;
      if (!ok) continue;
    }
    entries.emplace_back(it->path().string(), dir);
  }
  // Folders first, then files, each by name without regard to case: the file manager's
  // order.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second;
    return QString::compare(QString::fromStdString(a.first), QString::fromStdString(b.first),
                            Qt::CaseInsensitive) < 0;
  });
  for (const auto& e : entries) InsertItem(parent, e.first, flags & 0x0F);
  if (parent) parent->setData(0, kListedRole, true);
}

void CShellTreeCtrl::AddRootFolderContent(const std::string& folder, unsigned nFlags) {
  setUpdatesEnabled(false);
  if (folder.empty()) {
    m_sRootParent.clear();
    QTreeWidgetItem* desk = InsertItem(nullptr, DesktopPath(), nFlags);
    desk->setText(0, QString::fromStdString(DesktopName()));
  } else {
    m_sRootParent = fs::path(folder).parent_path().string();
    EnumFolderItems(nullptr, folder, nFlags);
  }
  setUpdatesEnabled(true);
}

void CShellTreeCtrl::AddRootItem(const std::string& path, unsigned nFlags) {
  m_sRootParent = fs::path(path).parent_path().string();
  InsertItem(nullptr, path, nFlags);
}

int CShellTreeCtrl::PopulateItem(QTreeWidgetItem* item) {
  if (!item || item->data(0, kListedRole).toBool()) return 1;
  const std::string path = GetItemPath(item);
  if (!QFileInfo(QString::fromStdString(path)).isDir()) return 1;
  EnumFolderItems(item, path, item->data(0, kFlagsRole).toUInt());
  if (item->childCount() == 0)
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
  return 1;
}

std::string CShellTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kPathRole).toString().toStdString() : std::string();
}

QTreeWidgetItem* CShellTreeCtrl::PopulateTree(const std::string& pathIn) {
  if (pathIn.empty()) return nullptr;
  std::string path = pathIn;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::vector<std::string> parts;
  const std::string desk = DesktopName();
  QTreeWidgetItem* current = nullptr;
  if (path.rfind(desk, 0) == 0 && topLevelItemCount() == 1 &&
      topLevelItem(0)->text(0).toStdString() == desk) {
    // The desktop root: the rest is below the desktop folder.
    current = topLevelItem(0);
    PopulateItem(current);
    path = path.substr(desk.size());
  } else if (!m_sRootParent.empty() && path.rfind(m_sRootParent + "/", 0) == 0) {
    path = path.substr(m_sRootParent.size() + 1);
    const size_t slash = path.find('/');
    path = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  }
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  QTreeWidgetItem* matched = current;
  for (const std::string& part : parts) {
    QTreeWidgetItem* found = nullptr;
    const int n = current ? current->childCount() : topLevelItemCount();
    for (int i = 0; i < n && !found; ++i) {
      QTreeWidgetItem* c = current ? current->child(i) : topLevelItem(i);
      const QString name = QFileInfo(c->data(0, kPathRole).toString()).fileName();
      if (name.compare(QString::fromStdString(part), Qt::CaseInsensitive) == 0 ||
          c->text(0).compare(QString::fromStdString(part), Qt::CaseInsensitive) == 0)
        found = c;
    }
    if (!found) break;
    PopulateItem(found);
    found->setExpanded(true);
    matched = current = found;
  }
  if (matched) {
    scrollToItem(matched);
    setCurrentItem(matched);
    matched->setExpanded(true);
  }
  return matched;
}

int CShellTreeCtrl::SetRoot(const std::string& path) {
  clear();
  std::error_code ec;
  if (!path.empty() && fs::exists(path, ec)) {
    AddRootFolderContent(path, kFiles);
  } else {
    AddRootFolderContent(std::string(), kFiles);
    PopulateTree(DesktopName() + "/");
  }
  viewport()->update();
  return 1;
}

QTreeWidgetItem* CShellTreeCtrl::SetSel(const std::string& path) {
  return path.empty() ? nullptr : PopulateTree(path);
}

std::string CShellTreeCtrl::GetSel() const { return GetItemPath(currentItem()); }

void CShellTreeCtrl::GetTreeFilePath(std::vector<std::string>& paths,
                                     const std::vector<QTreeWidgetItem*>& items) const {
  for (const QTreeWidgetItem* it : items) paths.push_back(GetItemPath(it));
}

void CShellTreeCtrl::GetChecks(std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* hParent,
                               bool bRecurse, bool bChecked) const {
  const int n = hParent ? hParent->childCount() : topLevelItemCount();
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* c = hParent ? hParent->child(i) : topLevelItem(i);
    if ((c->checkState(0) == Qt::Checked) == bChecked) items.push_back(c);
    if (bRecurse) GetChecks(items, c, true, bChecked);
  }
}

void CShellTreeCtrl::SetChecks(QTreeWidgetItem* hItem, bool bCheck, bool bRecurse, int nMode,
                               const std::vector<std::string>* pNames,
                               const std::vector<std::string>* pExts) {
  const int n = hItem ? hItem->childCount() : topLevelItemCount();
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* c = hItem ? hItem->child(i) : topLevelItem(i);
    const std::string path = GetItemPath(c);
    const bool dir = QFileInfo(QString::fromStdString(path)).isDir();
    bool ok = true;
    if (nMode == 1 && !dir) ok = false;
    if (ok && pNames) {
      const QString name = QFileInfo(QString::fromStdString(path)).fileName();
      for (const std::string& s : *pNames)
        if (name.compare(QString::fromStdString(s), Qt::CaseInsensitive) == 0) ok = false;
    }
    if (ok && pExts && !dir) {
      bool listed = false;
      for (const std::string& e : *pExts) listed = listed || Upper(e) == Upper(ExtOf(path));
      ok = listed;
    }
    if (!ok) continue;
    c->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
    if (bRecurse) SetChecks(c, bCheck, true, nMode, nullptr, nullptr);
  }
  viewport()->update();
}
