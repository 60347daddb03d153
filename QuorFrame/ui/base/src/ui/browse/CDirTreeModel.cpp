/*
 * Serves a folder hierarchy to Qt item views as one column of Node objects, read from disk through
 * CDirListing. A valid index carries its Node pointer, and the invalid index stands for m_root,
 * the hidden top. SetRoot starts the tree; the view then asks hasChildren and canFetchMore and
 * calls fetchMore, which lets Read build a folder's rows once and marks it listed. Refresh reads a
 * listed folder again and hands the result to Merge, which edits the rows in place so that
 * surviving Node pointers stay good. Row changes must stay bracketed by the begin and end calls,
 * or attached views lose step with the nodes.
 */
#include "ui/browse/CDirTreeModel.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QStyle>

#include "platform/Encoding.h"
#include "core/FrameText.h"

namespace {

// The order of the listing: folders first, then by name without regard to case.
bool Less(const CDirTreeModel::Node& a, const CDirTreeModel::Node& b) {
  // A folder "zeta" comes before a file "alpha". The exact name breaks ties between names that
  // differ only in case, so "A" and "a" still have one definite order, which Merge depends on.
  if (a.isDir != b.isDir) return a.isDir;
  return a.key != b.key ? a.key < b.key : a.name < b.name;
}

std::unique_ptr<CDirTreeModel::Node> Note(CDirTreeModel::Node* parent, const std::string& text) {
  // isDir stays false, so a note row never offers an expander or a fetch.
  auto n = std::make_unique<CDirTreeModel::Node>();
  n->isNote = true;
  n->note = text;
  n->listed = true;
  n->parent = parent;
  return n;
}

}  // namespace

CDirTreeModel::CDirTreeModel(QObject* parent) : QAbstractItemModel(parent) {
  // An empty root that counts as listed keeps fetchMore from reading an empty path before SetRoot
  // is called.
  m_root.isDir = true;
  m_root.listed = true;
  QStyle* style = QApplication::style();
  m_folderIcon = style->standardIcon(QStyle::SP_DirIcon);
  m_fileIcon = style->standardIcon(QStyle::SP_FileIcon);
  m_linkIcon = style->standardIcon(QStyle::SP_DirLinkIcon);
}

CDirTreeModel::~CDirTreeModel() = default;

void CDirTreeModel::SetRoot(const std::string& folder, const std::string& desktop) {
  // Clearing the children frees every Node, so all indexes handed out earlier are dead; the reset
  // tells the views to drop them.
  beginResetModel();
  m_root.children.clear();
  m_sLastError.clear();
  if (folder.empty()) {
    auto d = std::make_unique<Node>();
    d->name = "桌面";
    d->path = frametext::SlashPath(desktop);
    d->real = CDirListing::RealPath(d->path);
    d->isDir = true;
    d->parent = &m_root;
    m_root.children.push_back(std::move(d));
    // An empty root path is the mark by which Refresh recognises the single desktop item. That
    // item itself is not listed yet and is read when first opened.
    m_root.path.clear();
    m_root.listed = true;
  } else {
    m_root.path = frametext::SlashPath(folder);
    m_root.real = CDirListing::RealPath(m_root.path);
    m_root.children = Read(&m_root);
    m_root.listed = true;
  }
  endResetModel();
}

void CDirTreeModel::SetShowExt(bool show) {
  if (m_bShowExt == show) return;
  m_bShowExt = show;
  emit layoutChanged();
}

void CDirTreeModel::SetCheckable(bool on) {
  if (m_bCheckable == on) return;
  m_bCheckable = on;
  emit layoutChanged();
}

CDirTreeModel::Node* CDirTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

CDirTreeModel::Node* CDirTreeModel::NodeOrRoot(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&m_root);
}

QModelIndex CDirTreeModel::IndexOf(const Node* node) const {
  // A node stores no row number, because inserts and removals would make it stale; the row is
  // searched for among the siblings. The root and a null node give the invalid index.
  if (!node || node == &m_root || !node->parent) return {};
  const auto& siblings = node->parent->children;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == node)
      return createIndex(static_cast<int>(i), 0, const_cast<Node*>(node));
  return {};
}

std::vector<std::unique_ptr<CDirTreeModel::Node>> CDirTreeModel::Read(Node* node) {
  std::vector<std::unique_ptr<Node>> out;
  // A looping folder is not read at all. The note row that takes the place of its contents is what
  // ends the descent.
  if (node->isLoop) {
    out.push_back(Note(node, "（链接指回上级文件夹“" + node->real + "”，不再展开）"));
    return out;
  }
  std::vector<std::string> above;
  // Collects the canonical paths of the ancestors, which List gets so that links leading back up
  // can be told. The root is added apart because its path may be empty.
  for (Node* p = node->parent; p && p != &m_root; p = p->parent) above.push_back(p->real);
  if (!m_root.real.empty()) above.push_back(m_root.real);
  std::vector<CDirListing::Entry> entries;
  std::string error;
  const bool ok = CDirListing::List(node->path, m_exts, CDirListing::kFiles, above, entries, error);
  m_sLastError = error;
  for (CDirListing::Entry& e : entries) {
    auto n = std::make_unique<Node>();
    // The key has to be taken before the next line moves the name out of the entry.
    n->key = plat::AsciiLower(e.name);
    n->name = std::move(e.name);
    n->path = frametext::SlashPath(e.path);
    n->isDir = e.isDir;
    n->isLink = e.isLink;
    n->isLoop = e.isLoop;
    if (n->isDir) n->real = CDirListing::RealPath(n->path);
    n->parent = node;
    out.push_back(std::move(n));
  }
  // The note goes last, after whatever entries were still returned: Merge looks only at the last
  // row to find one.
  if (!ok) out.push_back(Note(node, "（" + error + "）"));
  return out;
}

void CDirTreeModel::fetchMore(const QModelIndex& parent) {
  Node* node = NodeOrRoot(parent);
  if (node->listed || !node->isDir) return;
  // Reading comes before beginInsertRows because the row count must be known when the insert is
  // announced.
  std::vector<std::unique_ptr<Node>> fresh = Read(node);
  // Set even when nothing was found, so an empty folder is not read again each time the view asks.
  node->listed = true;
  if (fresh.empty()) return;
  beginInsertRows(parent, 0, static_cast<int>(fresh.size()) - 1);
  node->children = std::move(fresh);
  endInsertRows();
}

bool CDirTreeModel::canFetchMore(const QModelIndex& parent) const {
  const Node* node = NodeOrRoot(parent);
  return node->isDir && !node->listed;
}

bool CDirTreeModel::hasChildren(const QModelIndex& parent) const {
  const Node* node = NodeOrRoot(parent);
  if (!node->isDir) return false;
  // An unread folder claims children without touching the disk. If it turns out empty, its
  // expander goes once it has been listed.
  return !node->listed || !node->children.empty();
}

void CDirTreeModel::Refresh(const QModelIndex& folder) {
  Node* node = NodeOrRoot(folder);
  if (!node->isDir) return;
  if (node == &m_root && m_root.path.empty()) {
    // The desktop item stands alone at the root: refresh what it holds.
    if (!m_root.children.empty()) Refresh(IndexOf(m_root.children.front().get()));
    return;
  }
  if (!node->listed) {
    fetchMore(folder);
    return;
  }
  // The root has no parent listing to renew its canonical path, while other folders get theirs
  // from Merge.
  if (node == &m_root) m_root.real = CDirListing::RealPath(m_root.path);
  Merge(node, Read(node));
}

// Turns the node's present rows into fresh, one announced change at a time. Kept nodes retain
// their check state, children and address; only their link, loop and canonical path data are
// renewed.
void CDirTreeModel::Merge(Node* node, std::vector<std::unique_ptr<Node>> fresh) {
  const QModelIndex parent = IndexOf(node);
  auto& kids = node->children;
  const auto hasNote = [](const std::vector<std::unique_ptr<Node>>& v) {
    return !v.empty() && v.back()->isNote;
  };
  // A note has an empty key and stands outside the listing order, so the walk below cannot place
  // it. All rows are replaced instead, and open branches under this folder are lost.
  if (hasNote(kids) || hasNote(fresh)) {
    if (!kids.empty()) {
      beginRemoveRows(parent, 0, static_cast<int>(kids.size()) - 1);
      kids.clear();
      endRemoveRows();
    }
    if (!fresh.empty()) {
      beginInsertRows(parent, 0, static_cast<int>(fresh.size()) - 1);
      kids = std::move(fresh);
      endInsertRows();
    }
    return;
  }
  // Both lists are in listing order: walk them together, dropping what is gone and
  // adding what is new, so open branches and the selection survive.
  size_t i = 0;
  // Rows before i already match the part of fresh handled so far. With rows a, c, d and fresh b,
  // c: a is removed, b is inserted at 0, c is kept at 1, and the leftover d is removed after the
  // loop.
  for (std::unique_ptr<Node>& f : fresh) {
    size_t j = i;
    while (j < kids.size() && Less(*kids[j], *f)) ++j;
    if (j > i) {
      beginRemoveRows(parent, static_cast<int>(i), static_cast<int>(j) - 1);
      kids.erase(kids.begin() + static_cast<long>(i), kids.begin() + static_cast<long>(j));
      endRemoveRows();
    }
    // The kind must match too: a file replaced by a folder of the same name is a different item
    // and gets a new node.
    if (i < kids.size() && kids[i]->name == f->name && kids[i]->isDir == f->isDir) {
      Node* k = kids[i].get();
      const bool wasLoop = k->isLoop;
      k->isLink = f->isLink;
      k->isLoop = f->isLoop;
      k->real = f->real;
      if (wasLoop != k->isLoop && k->listed) {
        // What the folder holds changes kind: read it again when it is next opened.
        if (!k->children.empty()) {
          const QModelIndex ki = IndexOf(k);
          beginRemoveRows(ki, 0, static_cast<int>(k->children.size()) - 1);
          k->children.clear();
          endRemoveRows();
        }
        k->listed = false;
      }
      ++i;
      continue;
    }
    beginInsertRows(parent, static_cast<int>(i), static_cast<int>(i));
    kids.insert(kids.begin() + static_cast<long>(i), std::move(f));
    endInsertRows();
    ++i;
  }
  if (i < kids.size()) {
    beginRemoveRows(parent, static_cast<int>(i), static_cast<int>(kids.size()) - 1);
    kids.erase(kids.begin() + static_cast<long>(i), kids.end());
    endRemoveRows();
  }
}

QModelIndex CDirTreeModel::Find(const std::string& path, bool load) {
  const std::string target = frametext::SlashPath(path);
  if (target.empty()) return {};
  Node* cur = &m_root;
  for (;;) {
    if (!cur->listed) {
      if (!load) return {};
      fetchMore(IndexOf(cur));
    }
    Node* next = nullptr;
    for (const auto& k : cur->children) {
      if (k->isNote) continue;
      if (k->path == target) return IndexOf(k.get());
      // The character after the prefix must be a slash, so "/a/bc" is not sought below "/a/b". The
      // path "/" already ends in one and is let through separately. Looping folders are not
      // entered.
      if (k->isDir && !k->isLoop && target.size() > k->path.size() &&
          target.compare(0, k->path.size(), k->path) == 0 &&
          (target[k->path.size()] == '/' || k->path == "/")) {
        next = k.get();
        break;
      }
    }
    if (!next) return {};
    cur = next;
  }
}

// Affects this one item; neither the parent nor the children follow.
void CDirTreeModel::SetCheck(const QModelIndex& index, Qt::CheckState state) {
  Node* n = NodeOf(index);
  if (!n || n->isNote || n->check == state) return;
  n->check = state;
  emit dataChanged(index, index, {Qt::CheckStateRole});
}

QModelIndex CDirTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const Node* node = NodeOrRoot(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
  return createIndex(row, column, node->children[static_cast<size_t>(row)].get());
}

QModelIndex CDirTreeModel::parent(const QModelIndex& child) const {
  const Node* n = NodeOf(child);
  // A top-level item has m_root as its parent, which IndexOf turns into the invalid index Qt
  // expects there.
  return n ? IndexOf(n->parent) : QModelIndex();
}

int CDirTreeModel::rowCount(const QModelIndex& parent) const {
  // Zero for a folder not yet read, even though hasChildren says true; the rows appear through
  // fetchMore.
  return static_cast<int>(NodeOrRoot(parent)->children.size());
}

int CDirTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CDirTreeModel::data(const QModelIndex& index, int role) const {
  const Node* n = NodeOf(index);
  if (!n) return {};
  switch (role) {
    case Qt::DisplayRole: {
      if (n->isNote) return QString::fromStdString(n->note);
      std::string shown = n->name;
      if (!m_bShowExt && !n->isDir) {
        // Only the last extension is hidden: "a.tar.gz" shows as "a.tar". A name whose only dot
        // comes first, such as ".profile", stays whole.
        const size_t dot = shown.rfind('.');
        if (dot != std::string::npos && dot > 0) shown.resize(dot);
      }
      return QString::fromStdString(shown);
    }
    case Qt::ToolTipRole:
      if (n->isNote) return QString::fromStdString(n->note);
      if (n->isLink) return QString::fromStdString(n->path + " → " + n->real);
      return QString::fromStdString(n->path);
    case Qt::DecorationRole:
      if (n->isNote) return {};
      return n->isDir ? (n->isLink ? m_linkIcon : m_folderIcon) : m_fileIcon;
    case Qt::ForegroundRole:
      if (n->isNote) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    case Qt::FontRole:
      if (n->isNote) {
        QFont f = QApplication::font();
        f.setItalic(true);
        return f;
      }
      return {};
    case Qt::CheckStateRole:
      if (m_bCheckable && !n->isNote) return static_cast<int>(n->check);
      return {};
    case Qt::UserRole + 1:
      return QString::fromStdString(n->path);
    default:
      return {};
  }
}

bool CDirTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Check boxes are the only thing a view can edit; names are never changed through the model.
  if (role != Qt::CheckStateRole || !m_bCheckable) return false;
  SetCheck(index, static_cast<Qt::CheckState>(value.toInt()));
  return true;
}

Qt::ItemFlags CDirTreeModel::flags(const QModelIndex& index) const {
  const Node* n = NodeOf(index);
  // Without flags a note row can be neither selected nor checked.
  if (!n || n->isNote) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (m_bCheckable) f |= Qt::ItemIsUserCheckable;
  return f;
}
