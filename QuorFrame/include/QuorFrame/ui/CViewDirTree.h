#pragma once
// A folder tree of the browsers: the folders below a root and the files of one
// extension. Its current path is the full path of the selected item; the linked views
// get their initial-update call whenever the selection changes.
#include <QPointer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CViewDirTree : public QTreeWidget {
 public:
  // Folders deeper than this below the root are not listed.
  static constexpr int kMaxDepth = 16;

  explicit CViewDirTree(QWidget* parent = nullptr);
  ~CViewDirTree() override;

  // The extension with its dot (letter case ignored); empty lists every file.
  void SetFileExt(const std::string& ext);
  // Lists the root again; the selection is cleared.
  void SetRootPath(const std::string& path);
  const std::string& GetRootPath() const { return m_sRootPath; }
  // Selects the item of a path below the root; false when it is not listed.
  bool SelectPath(const std::string& path);
  // The item of a path, or null.
  QTreeWidgetItem* ItemOfPath(const std::string& path) const;
  void AddLinkedView(QWidget* view);

  std::string m_sCurPath;

 private:
  void Fill(QTreeWidgetItem* parent, const std::string& folder, int depth);
  void OnSelectionChanged();

  std::string m_sRootPath;
  std::string m_sFileExt;
  std::vector<QPointer<QWidget>> m_linkedViews;
};
