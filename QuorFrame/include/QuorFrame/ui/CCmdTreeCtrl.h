#pragma once
// A tree of commands: each item may carry a record with a key, a view and the name of a
// registry function that runs when the item becomes the selected one. Items can show
// check boxes; icons come from the tree's own image list.
#include <QIcon>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

struct TCmdItemData {
  std::string m_sKey;
  QWidget* m_pView = nullptr;
  std::string m_sFunction;
};

class QUORFRAMEUI_EXPORT CCmdTreeCtrl : public QTreeWidget {
 public:
  explicit CCmdTreeCtrl(QWidget* parent = nullptr);
  ~CCmdTreeCtrl() override;

  // A new last child of hParent (null: a top-level item) with an image of the list
  // (-1: none).
  QTreeWidgetItem* InsertItem(const std::string& sText, int nImage, QTreeWidgetItem* hParent);
  // The item's record; with bCreate a missing one is made. Null otherwise.
  TCmdItemData* GetCmdItemData(QTreeWidgetItem* hItem, int bCreate);
  // The views of every item record, each item before its children, from the root.
  void GetAllItemDataView(std::vector<QWidget*>& views) const;
  // Every item, each before its children, from the root (not from the first item the
  // scrolled tree shows).
  std::vector<QTreeWidgetItem*> AllItems() const;
  void DeleteAllItems();
  void DeleteItem(QTreeWidgetItem* hItem);

  // Appends an image; its index.
  int AddImage(const QIcon& icon);
  int GetImageCount() const { return static_cast<int>(m_images.size()); }

  // The check-box style: items show check boxes while it is on; turning it off clears
  // every item's check state.
  void SetCheckBoxes(bool bOn);
  bool HasCheckBoxes() const { return m_bCheckBoxes; }
  void SetCheck(QTreeWidgetItem* hItem, bool bCheck);
  bool GetCheck(QTreeWidgetItem* hItem) const;

  // While locked a selection change runs nothing.
  int m_bLock = 0;

 private:
  void OnSelChanged(QTreeWidgetItem* current);
  std::vector<QIcon> m_images;
  bool m_bCheckBoxes = false;
};
