#pragma once
// A tree of commands: an item may carry a record with a command (a registry function
// name, with ">" and leading arguments), a tool-tip text and a view. Choosing an item
// runs its command: on a selection change in run mode 0, on a double click in run
// mode 1. Records belong to the tree; a view attached to a record belongs to the record
// unless the tree's clean-up detaches it first.
#include <QIcon>
#include <QPointer>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT TCmdItemData {
 public:
  TCmdItemData() = default;
  // Deletes a view that is still attached.
  virtual ~TCmdItemData();
  TCmdItemData(const TCmdItemData&) = delete;
  TCmdItemData& operator=(const TCmdItemData&) = delete;
  // Derived records may compute their tip.
  virtual std::string GetToolTipString() const { return m_sToolTip; }

  std::string m_sToolTip;
  int m_nData = 0;  // the owner's; the tree never reads it
  // Owned while attached; whoever deletes the view elsewhere clears it first.
  QWidget* m_pView = nullptr;
  std::string m_sFunction;  // the command; empty runs nothing
  std::string m_sKey;       // the owner's name for the item
};

class QUORFRAMEUI_EXPORT CCmdTreeCtrl : public QTreeWidget {
 public:
  // Tips are cut to the length the tip buffer always held.
  static constexpr int kMaxTipChars = 79;

  explicit CCmdTreeCtrl(QWidget* parent = nullptr);
  // Detaches the records' views (they outlive the tree) and deletes the records.
  ~CCmdTreeCtrl() override;

  // A new last child of hParent (null: a top-level item) with an image of the list
  // (-1: none).
  QTreeWidgetItem* InsertItem(const std::string& sText, int nImage, QTreeWidgetItem* hParent);
  // The item's record, or null.
  TCmdItemData* GetItemData(QTreeWidgetItem* hItem) const;
  // The item's record; with bCreate a missing one is made and kept by the tree.
  TCmdItemData* GetCmdItemData(QTreeWidgetItem* hItem, int bCreate);
  // Takes a record (a derived one too) for the item, replacing none: false when the
  // item already has one.
  bool SetItemData(QTreeWidgetItem* hItem, std::unique_ptr<TCmdItemData> data);
  // Detaches every record's view, deletes the records and clears every item's link to
  // them; 1.
  int DeleteAllItemDatas();
  // The views of the item records, each item before its children, from the root.
  void GetAllItemDataView(std::vector<QWidget*>& views) const;
  // The same below hItem (hItem's own view is not included).
  void GetItemDataView(QTreeWidgetItem* hItem, std::vector<QWidget*>& views) const;
  // Every item, each before its children, from the root.
  std::vector<QTreeWidgetItem*> AllItems() const;
  void DeleteAllItems();
  void DeleteItem(QTreeWidgetItem* hItem);
  int GetRecordCount() const { return static_cast<int>(m_records.size()); }

  // Appends an image; its index.
  int AddImage(const QIcon& icon);
  int GetImageCount() const { return static_cast<int>(m_images.size()); }
  QIcon GetImage(int index) const;
  // Replaces the image list; items keep the image indexes they were given.
  void SetImageList(const std::vector<QIcon>& images);

  // The check-box style: items show check boxes while it is on; turning it off clears
  // every item's check state.
  void SetCheckBoxes(bool bOn);
  bool HasCheckBoxes() const { return m_bCheckBoxes; }
  void SetCheck(QTreeWidgetItem* hItem, bool bCheck);
  bool GetCheck(QTreeWidgetItem* hItem) const;

  // The tip shown over the item: its text, or a space and the record's tip text.
  QString ToolTipText(QTreeWidgetItem* hItem) const;
  // Where the item's check box is drawn (viewport coordinates); empty without one.
  QRect CheckBoxRect(QTreeWidgetItem* hItem) const;
  // Runs the command of the selected item's record; false when there is none.
  bool RunSelectedCommand();

  // 0: a selection change runs the new item's command; 1: a double click runs it.
  int m_nRunMode = 0;
  // While locked a selection change runs nothing.
  int m_bLock = 0;

 protected:
  bool viewportEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void OnSelChanged(QTreeWidgetItem* current);
  bool OnCheckBox(QTreeWidgetItem* item, const QPoint& pos) const;
  void Collect(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) const;
  std::vector<QIcon> m_images;
  std::vector<std::unique_ptr<TCmdItemData>> m_records;
  bool m_bCheckBoxes = false;
  bool m_bCheckPress = false;
};
