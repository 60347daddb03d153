/*
 * Shows a tree of commands in which an item may own a TCmdItemData record, and runs the record's
 * function when the item becomes current. InsertItem makes the item with its text, icon and check
 * state, and GetCmdItemData finds or creates the record. A change of current item reaches
 * OnSelChanged, which passes a non-empty m_sFunction to RunFunction. DeleteAllItems raises m_bLock
 * so that clearing the tree runs no command. CViewCmdTree wraps the tree in a widget without
 * margins.
 */
#include "QuorFrame/ui/CCmdTreeCtrl.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "QuorFrame/ui/CViewCmdTree.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

// An item that owns its record, so removing the item frees it.
class CCmdTreeItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Null until GetCmdItemData is called with bCreate set, so plain items carry no record.
  std::unique_ptr<TCmdItemData> m_data;
};

// Depth first, parent before children, so the list has the order of the tree from top to bottom.
void Collect(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) {
  out.push_back(item);
  for (int i = 0; i < item->childCount(); ++i) Collect(item->child(i), out);
}

}  // namespace

CCmdTreeCtrl::CCmdTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { OnSelChanged(cur); });
}

CCmdTreeCtrl::~CCmdTreeCtrl() = default;

QTreeWidgetItem* CCmdTreeCtrl::InsertItem(const std::string& sText, int nImage,
                                          QTreeWidgetItem* hParent) {
  auto* item = new CCmdTreeItem();
  item->setText(0, QString::fromStdString(sText));
  // An index outside the image list, such as the -1 of a failed AddImage, leaves the item without
  // an icon.
  if (nImage >= 0 && nImage < GetImageCount())
    item->setIcon(0, m_images[static_cast<size_t>(nImage)]);
  if (hParent)
    hParent->addChild(item);
  else
    addTopLevelItem(item);
  // Items added after SetCheckBoxes(true) get their box here, because that method touches only the
  // items present when it is called.
  if (m_bCheckBoxes) item->setCheckState(0, Qt::Unchecked);
  return item;
}

TCmdItemData* CCmdTreeCtrl::GetCmdItemData(QTreeWidgetItem* hItem, int bCreate) {
  // Null, or an item that InsertItem did not make, fails the cast and gives null. The record stays
  // owned by the item, so the returned pointer dies with it.
  auto* item = dynamic_cast<CCmdTreeItem*>(hItem);
  if (!item) return nullptr;
  if (!item->m_data && bCreate) item->m_data = std::make_unique<TCmdItemData>();
  return item->m_data.get();
}

std::vector<QTreeWidgetItem*> CCmdTreeCtrl::AllItems() const {
  std::vector<QTreeWidgetItem*> items;
  for (int i = 0; i < topLevelItemCount(); ++i) Collect(topLevelItem(i), items);
  return items;
}

// Appends to views without clearing it; items with no record or no view are skipped.
void CCmdTreeCtrl::GetAllItemDataView(std::vector<QWidget*>& views) const {
  for (QTreeWidgetItem* item : AllItems()) {
    auto* own = dynamic_cast<CCmdTreeItem*>(item);
    if (own && own->m_data && own->m_data->m_pView) views.push_back(own->m_data->m_pView);
  }
}

void CCmdTreeCtrl::DeleteAllItems() {
  // clear() can report a change of current item, which OnSelChanged ignores while the count is
  // above zero.
  ++m_bLock;
  clear();
  --m_bLock;
}

// Deleting a QTreeWidgetItem takes it out of the tree and deletes its children, and so their
// records, too.
void CCmdTreeCtrl::DeleteItem(QTreeWidgetItem* hItem) { delete hItem; }

int CCmdTreeCtrl::AddImage(const QIcon& icon) {
  if (icon.isNull()) return -1;
  m_images.push_back(icon);
  return GetImageCount() - 1;
}

void CCmdTreeCtrl::SetCheckBoxes(bool bOn) {
  m_bCheckBoxes = bOn;
  for (QTreeWidgetItem* item : AllItems()) {
    if (bOn) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      if (!item->data(0, Qt::CheckStateRole).isValid()) item->setCheckState(0, Qt::Unchecked);
    } else {
      item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
      // An invalid value, unlike Qt::Unchecked, takes the box itself away. The old marks are lost,
      // so switching the boxes on again starts them unchecked.
      item->setData(0, Qt::CheckStateRole, QVariant());
    }
  }
  viewport()->update();
}

void CCmdTreeCtrl::SetCheck(QTreeWidgetItem* hItem, bool bCheck) {
  if (hItem) hItem->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
}

bool CCmdTreeCtrl::GetCheck(QTreeWidgetItem* hItem) const {
  return hItem && hItem->data(0, Qt::CheckStateRole).isValid() &&
         hItem->checkState(0) == Qt::Checked;
}

void CCmdTreeCtrl::OnSelChanged(QTreeWidgetItem* current) {
  if (m_bLock || !current) return;
  // bCreate is 0, so merely selecting an item does not give it a record.
  TCmdItemData* data = GetCmdItemData(current, 0);
  if (data && !data->m_sFunction.empty())
    STDGlobeInfo()->RunFunction(data->m_sFunction, "", "", "", "", "", "");
}

CViewCmdTree::CViewCmdTree(QWidget* parent) : QWidget(parent), m_pTree(new CCmdTreeCtrl(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pTree);
}

CViewCmdTree::~CViewCmdTree() = default;
