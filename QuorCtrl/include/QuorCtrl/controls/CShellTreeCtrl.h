#pragma once
// The folder-and-file tree of the suite on the file system: a root folder's content (or
// the desktop as the one root), filled lazily on first expansion, an extension filter,
// opening a path by walking down the tree, check boxes set and collected by folder,
// extension and name, and the paths of items.
#include <QTreeWidget>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CShellTreeCtrl : public QTreeWidget {
 public:
  // Listing flags: files as well as folders, hidden items too, and label forms.
  enum : unsigned { kFiles = 0x01, kHidden = 0x02, kFullName = 0x10, kPathLabel = 0x20 };
  explicit CShellTreeCtrl(QWidget* parent = nullptr);
  ~CShellTreeCtrl() override;

  // Lists the folder's content as top-level items; an empty folder path inserts the
  // desktop as the single root item. Existing items stay.
  void AddRootFolderContent(const std::string& folder, unsigned nFlags);
  void AddRootItem(const std::string& path, unsigned nFlags);
  QTreeWidgetItem* PopulateTree(const std::string& path);
  int SetRoot(const std::string& path);
  QTreeWidgetItem* SetSel(const std::string& path);
  std::string GetSel() const;
  std::string GetItemPath(const QTreeWidgetItem* item) const;
  void GetTreeFilePath(std::vector<std::string>& paths,
                       const std::vector<QTreeWidgetItem*>& items) const;
  void GetChecks(std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* hParent, bool bRecurse,
                 bool bChecked) const;
  void SetChecks(QTreeWidgetItem* hItem, bool bCheck, bool bRecurse, int nMode,
                 const std::vector<std::string>* pNames, const std::vector<std::string>* pExts);
  // Lists a folder item's content once; 1 done.
  int PopulateItem(QTreeWidgetItem* item);
  // Items listed so far below the item (for the caller's counts).
  static std::string DesktopName() { return "桌面"; }
  static std::string DesktopPath();

  std::vector<std::string> m_arFileExt;
  int m_bShowExt = 1;

 private:
  QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const std::string& path, unsigned flags);
  void EnumFolderItems(QTreeWidgetItem* parent, const std::string& folder, unsigned flags);
  std::string m_sRootParent;
};
