#pragma once
// The lazy folder model under the directory tree: a folder is read when it is first
// opened, so a large tree costs only what is shown. A folder that cannot be read, or a
// linked folder that leads back up, gets one note row instead of children.
#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CDirListing.h"

class CDirTreeModel : public QAbstractItemModel {
 public:
  struct Node {
    std::string name;
    std::string key;      // name in lower case, for the listing order
    std::string path;
    std::string real;     // canonical path of a folder, for the loop check
    std::string note;     // a note row's text
    bool isDir = false;
    bool isLink = false;
    bool isLoop = false;
    bool isNote = false;
    bool listed = false;
    Qt::CheckState check = Qt::Unchecked;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
  };

  explicit CDirTreeModel(QObject* parent = nullptr);
  ~CDirTreeModel() override;

  // Root content: the items of folder, or with an empty folder one item "桌面" for
  // desktop (the folder the desktop stands for).
  void SetRoot(const std::string& folder, const std::string& desktop);
  void SetFilter(const std::vector<std::string>& exts) { m_exts = exts; }
  void SetShowExt(bool show);
  void SetCheckable(bool on);
  bool IsCheckable() const { return m_bCheckable; }

  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const Node* node) const;
  // The index of a path among the listed items; reads the folders on the way when
  // load is set. Invalid when the path is not below the root.
  QModelIndex Find(const std::string& path, bool load);
  // Reads a folder again, keeping the items (and what is open below them) that remain.
  void Refresh(const QModelIndex& folder);
  // The message of the last folder that could not be read (empty after a good read).
  const std::string& LastError() const { return m_sLastError; }
  void SetCheck(const QModelIndex& index, Qt::CheckState state);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  Node* NodeOrRoot(const QModelIndex& index) const;
  // Lists node's folder into entries; a note text when that fails or loops.
  std::vector<std::unique_ptr<Node>> Read(Node* node);
  void Merge(Node* node, std::vector<std::unique_ptr<Node>> fresh);

  Node m_root;
  std::vector<std::string> m_exts;
  bool m_bShowExt = true;
  bool m_bCheckable = false;
  std::string m_sLastError;
  QIcon m_folderIcon, m_fileIcon, m_linkIcon;
};
