/*
 * Shows folders and files as a tree that is read from disk one level at a time. Expanding an item
 * runs PopulateItem, which has EnumFolderItems read and sort the folder and InsertItem create the
 * children. Each item carries its path, its flags and a mark that it has been listed, so later
 * calls work from the item alone. PopulateTree walks the same way down to a given path, listing
 * levels as it goes. The check mark methods see only items that already exist.
 */
#include "QuorCtrl/controls/CShellTreeCtrl.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/Encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFlagsRole = Qt::UserRole + 1;
constexpr int kListedRole = Qt::UserRole + 2;

std::string Upper(std::string s) {
  // The cast matters for bytes above 0x7F, since toupper is undefined for negative values.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ExtOf(const std::string& path) { return fs::path(path).extension().string(); }

QFileIconProvider& Icons() {
  // Created at the first call, and shared by the items from then on.
  static QFileIconProvider p;
  return p;
}

// Paths are kept as the file system's bytes: names from archives made on Chinese Windows
// are code page 936, not UTF-8, and a QString would turn them into other paths.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// The error code overload turns an unreadable or missing path into false instead of an exception.
bool IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// A name as a person reads it: UTF-8, else code page 936.
QString Readable(const std::string& name) {
  if (plat::IsValidUtf8(name)) return QString::fromStdString(name);
  std::string utf8;
  if (plat::ConvertEncoding(name, "GBK", "UTF-8", utf8)) return QString::fromStdString(utf8);
  return QString::fromLocal8Bit(name.data(), qsizetype(name.size()));
}

// Equal bytes match in whatever encoding. Case is ignored only when both names are valid UTF-8,
// because other bytes cannot be compared as characters here.
bool SameName(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (!plat::IsValidUtf8(a) || !plat::IsValidUtf8(b)) return false;
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Windows separators in a typed path; not in code page 936 bytes, where 0x5C is the
// second byte of many characters.
void ToSlashes(std::string& path) {
  if (plat::IsValidUtf8(path)) std::replace(path.begin(), path.end(), '\\', '/');
}

// "/a/b/" and "/a/b" are one folder.
std::string WithoutTrailingSlash(std::string path) {
  // One character is left standing, so the root "/" stays "/" and does not become empty.
  ToSlashes(path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

CShellTreeCtrl::CShellTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) { PopulateItem(it); });
}

CShellTreeCtrl::~CShellTreeCtrl() = default;

std::string CShellTreeCtrl::DesktopPath() { return QDir::homePath().toStdString(); }

// Creates one item under the parent, or at the top level when the parent is null. The label may be
// shortened or converted for reading, so the path data, not the label, is what leads back to the
// disk.
QTreeWidgetItem* CShellTreeCtrl::InsertItem(QTreeWidgetItem* parent, const std::string& path,
                                            unsigned flags) {
  const bool dir = IsDir(path);
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  const std::string name = NameOf(path);
  std::string shown = name;
  std::error_code ec;
  if ((flags & kPathLabel) && (flags & kFullName)) shown = fs::absolute(path, ec).string();
  // The root "/" has no file name part and is shown by its path.
  if (shown.empty()) shown = path;
  // Only the last extension goes: "a.tar.gz" is shown as "a.tar".
  if (!m_bShowExt && !dir) shown = fs::path(name).stem().string();
  item->setText(0, Readable(shown));
  if (plat::IsValidUtf8(path))
    item->setIcon(0, Icons().icon(QFileInfo(QString::fromStdString(path))));
  else
    item->setIcon(
        0, Icons().icon(dir ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File));
  item->setData(0, kPathRole, Bytes(path));
  item->setData(0, kFlagsRole, flags);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  if (dir) {
    // When files are listed too, the expand arrow is shown without looking into the folder, and
    // PopulateItem takes it away if nothing turns up. For folders alone, the scan below stops at
    // the first subfolder.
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
    // An empty extension list lets every file through. Otherwise the entries need their dot, since
    // ExtOf returns ".qcf" and not "qcf"; case does not matter.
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
    // The entries share one parent folder, so comparing whole paths orders them by name.
    return QString::compare(Readable(a.first), Readable(b.first), Qt::CaseInsensitive) < 0;
  });
  // Only the low four flag bits are handed on. The children keep them as their own flags and use
  // them when they are listed in turn, so higher bits act on this level alone.
  for (const auto& e : entries) InsertItem(parent, e.first, flags & 0x0F);
  // Set even when nothing was found, so an empty folder is not read again at the next expansion.
  if (parent) parent->setData(0, kListedRole, true);
}

void CShellTreeCtrl::AddRootFolderContent(const std::string& folder, unsigned nFlags) {
  // Holds back repainting while the items are added.
  setUpdatesEnabled(false);
  if (folder.empty()) {
    // Without a root parent, PopulateTree can recognise the root only by the desktop label set
    // below.
    m_sRootParent.clear();
    QTreeWidgetItem* desk = InsertItem(nullptr, DesktopPath(), nFlags);
    desk->setText(0, QString::fromStdString(DesktopName()));
  } else {
    const std::string root = WithoutTrailingSlash(folder);
    // Lets PopulateTree cut a full path down to the part below the root. With root "/a/b" this is
    // "/a", and "/a/b/c/d" is cut to "c/d", which matches the top level items.
    m_sRootParent = fs::path(root).parent_path().string();
    EnumFolderItems(nullptr, root, nFlags);
  }
  setUpdatesEnabled(true);
}

void CShellTreeCtrl::AddRootItem(const std::string& path, unsigned nFlags) {
  const std::string root = WithoutTrailingSlash(path);
  m_sRootParent = fs::path(root).parent_path().string();
  InsertItem(nullptr, root, nFlags);
}

// Lists a folder once. Listed items, plain files and a null item are left as they are, so repeated
// calls are cheap.
int CShellTreeCtrl::PopulateItem(QTreeWidgetItem* item) {
  if (!item || item->data(0, kListedRole).toBool()) return 1;
  const std::string path = GetItemPath(item);
  if (!IsDir(path)) return 1;
  EnumFolderItems(item, path, item->data(0, kFlagsRole).toUInt());
  if (item->childCount() == 0)
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
  return 1;
}

std::string CShellTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kPathRole).toByteArray().toStdString() : std::string();
}

// Opens the tree along a path and selects the deepest part it can find. If "c" exists but "d"
// below it does not, the item for "c" is selected and returned. Null comes back when the path is
// empty or not even its start was found.
QTreeWidgetItem* CShellTreeCtrl::PopulateTree(const std::string& pathIn) {
  if (pathIn.empty()) return nullptr;
  std::string path = pathIn;
  ToSlashes(path);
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
    // Doubled and trailing slashes give empty parts, which are dropped: "c//d/" yields "c" and
    // "d".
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
      // The name on disk is tried first and then the label, which can differ from it, for example
      // when extensions are hidden.
      if (SameName(NameOf(GetItemPath(c)), part) ||
          (plat::IsValidUtf8(part) &&
           c->text(0).compare(QString::fromStdString(part), Qt::CaseInsensitive) == 0))
        found = c;
    }
    if (!found) break;
    // The children must exist before the next part is looked up among them. The expansion that
    // follows finds the item already listed.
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
    // An empty or missing path falls back to the desktop root, which PopulateTree then opens and
    // selects.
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

// Appends to the list without clearing it. A partly checked item counts as unchecked, and
// recursion goes below an item whether or not it matched.
void CShellTreeCtrl::GetChecks(std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* hParent,
                               bool bRecurse, bool bChecked) const {
  const int n = hParent ? hParent->childCount() : topLevelItemCount();
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* c = hParent ? hParent->child(i) : topLevelItem(i);
    if ((c->checkState(0) == Qt::Checked) == bChecked) items.push_back(c);
    if (bRecurse) GetChecks(items, c, true, bChecked);
  }
}

// The names in pNames are left out, while pExts lists the file extensions let in; folders pass the
// extension test. Mode 1 restricts the change to folders.
void CShellTreeCtrl::SetChecks(QTreeWidgetItem* hItem, bool bCheck, bool bRecurse, int nMode,
                               const std::vector<std::string>* pNames,
                               const std::vector<std::string>* pExts) {
  const int n = hItem ? hItem->childCount() : topLevelItemCount();
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* c = hItem ? hItem->child(i) : topLevelItem(i);
    const std::string path = GetItemPath(c);
    const bool dir = IsDir(path);
    bool ok = true;
    if (nMode == 1 && !dir) ok = false;
    if (ok && pNames) {
      const std::string name = NameOf(path);
      for (const std::string& s : *pNames)
        if (SameName(name, s)) ok = false;
    }
    if (ok && pExts && !dir) {
      bool listed = false;
      for (const std::string& e : *pExts) listed = listed || Upper(e) == Upper(ExtOf(path));
      ok = listed;
    }
    // A rejected item also keeps its whole subtree unchanged.
    if (!ok) continue;
    c->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
    // The two lists apply to the level of the first call and are not passed down; the mode is.
    if (bRecurse) SetChecks(c, bCheck, true, nMode, nullptr, nullptr);
  }
  viewport()->update();
}
