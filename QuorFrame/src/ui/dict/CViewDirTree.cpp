/*
 * Shows a folder and its subfolders as a tree and tells linked views when the selection changes.
 * SetRootPath rebuilds the tree through Fill, which stores the full path of an entry under
 * kPathRole; ItemOfPath and SelectPath search by that text. A new selection goes to
 * OnSelectionChanged, which sets m_sCurPath before the linked views get their update. SetFileExt
 * must come before SetRootPath, since the filter is read while filling.
 */
#include "QuorFrame/ui/CViewDirTree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "QuorCtrl/frame/CQRDocument.h"

namespace {

std::string Lower(std::string s) {
  // tolower is defined for unsigned char values, so a negative char must be converted first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Keeps at least one character: "/" stays "/", while "/data/maps/" becomes "/data/maps".
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

constexpr int kPathRole = Qt::UserRole + 1;

}  // namespace

CViewDirTree::CViewDirTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

CViewDirTree::~CViewDirTree() = default;

// The filter is compared with extension(), which includes the dot, so ext must look like ".txt";
// case does not matter, and an empty ext lets every regular file in.
void CViewDirTree::SetFileExt(const std::string& ext) { m_sFileExt = Lower(ext); }

void CViewDirTree::SetRootPath(const std::string& path) {
  m_sRootPath = WithoutSlash(path);
  // Keeps clear() from reaching OnSelectionChanged, so linked views are not updated during the
  // rebuild.
  const QSignalBlocker quiet(this);
  clear();
  m_sCurPath.clear();
  if (m_sRootPath.empty()) return;
  auto* root = new QTreeWidgetItem(this);
  root->setText(0, QString::fromStdString(std::filesystem::path(m_sRootPath).filename().string()));
  root->setData(0, kPathRole, QString::fromStdString(m_sRootPath));
  Fill(root, m_sRootPath, 0);
  root->setExpanded(true);
}

void CViewDirTree::Fill(QTreeWidgetItem* parent, const std::string& folder, int depth) {
  // With a limit of 2, the entries of the root and of its direct subfolders would be listed, and
  // nothing deeper.
  if (depth >= kMaxDepth) return;
  std::vector<std::filesystem::path> folders, files;
  std::error_code ec;
  // The error_code forms do not throw: a folder that cannot be opened ends the loop at once and
  // its item stays without children.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Linked folders are not followed: they could lead back up the tree.
    if (it->is_symlink(ec)) continue;
    if (it->is_directory(ec))
      folders.push_back(it->path());
    else if (it->is_regular_file(ec) &&
             (m_sFileExt.empty() || Lower(it->path().extension().string()) == m_sFileExt))
      files.push_back(it->path());
  }
  // directory_iterator promises no order, so both lists are sorted; folders then come before
  // files.
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  for (const auto& f : folders) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, QString::fromStdString(f.filename().string()));
    item->setData(0, kPathRole, QString::fromStdString(f.string()));
    Fill(item, f.string(), depth + 1);
  }
  for (const auto& f : files) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, QString::fromStdString(f.filename().string()));
    item->setData(0, kPathRole, QString::fromStdString(f.string()));
  }
}

QTreeWidgetItem* CViewDirTree::ItemOfPath(const std::string& path) const {
  const QString wanted = QString::fromStdString(WithoutSlash(path));
  for (QTreeWidgetItemIterator it(const_cast<CViewDirTree*>(this)); *it; ++it)
    if ((*it)->data(0, kPathRole).toString() == wanted) return *it;
  return nullptr;
}

bool CViewDirTree::SelectPath(const std::string& path) {
  QTreeWidgetItem* item = ItemOfPath(path);
  if (!item) return false;
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  // A changed selection raises itemSelectionChanged, so the linked views follow this call too.
  setCurrentItem(item);
  return true;
}

void CViewDirTree::AddLinkedView(QWidget* view) {
  if (view) m_linkedViews.emplace_back(view);
}

void CViewDirTree::OnSelectionChanged() {
  const QList<QTreeWidgetItem*> items = selectedItems();
  m_sCurPath =
      items.isEmpty() ? std::string() : items.front()->data(0, kPathRole).toString().toStdString();
  // A copy, since an update may call AddLinkedView and so move the vector's elements. A QPointer
  // turns null when its widget is destroyed.
  const std::vector<QPointer<QWidget>> views = m_linkedViews;
  for (const QPointer<QWidget>& v : views)
    if (v) CQRDocument::SendInitialUpdate(v);
}
