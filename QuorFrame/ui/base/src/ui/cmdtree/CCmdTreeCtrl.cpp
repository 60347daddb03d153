/*
 * Shows a tree whose items can carry a command record, and runs the current item's command in
 * response to the mouse or a selection change. An item holds only a plain pointer to its record
 * under a private data role, while m_records owns the records, so items and records have separate
 * lifetimes. Selection changes, double-clicks and check box clicks all end in RunSelectedCommand,
 * and m_nRunMode decides whether the first two get there. m_bLock counts the deletions in
 * progress, so that selection changes caused by them run nothing.
 */
#include "QuorFrame/ui/CCmdTreeCtrl.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <algorithm>

#include "QuorStd/CSTDGlobeInfo.h"

namespace {

// The item's link to its record and its image index.
constexpr int kRecordRole = Qt::UserRole + 0x3c1;
// Kept apart from the icon itself, so SetImageList can look the same index up in a new list.
constexpr int kImageRole = Qt::UserRole + 0x3c2;

TCmdItemData* RecordOf(const QTreeWidgetItem* item) {
  if (!item) return nullptr;
  // An item without a record gives an invalid variant, which converts to 0 and so to a null
  // pointer.
  return reinterpret_cast<TCmdItemData*>(item->data(0, kRecordRole).value<quintptr>());
}

}  // namespace

// A record destroyed with m_pView still set takes the widget with it. DeleteAllItemDatas clears
// the pointer first, so there the views survive.
TCmdItemData::~TCmdItemData() { delete m_pView; }

CCmdTreeCtrl::CCmdTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { OnSelChanged(cur); });
}

CCmdTreeCtrl::~CCmdTreeCtrl() {
  ++m_bLock;
  // The base destructor runs after this class's members are gone and could still signal a change
  // of the current item, so the lambda that calls OnSelChanged must be cut off first.
  disconnect(this, nullptr, this, nullptr);
  DeleteAllItemDatas();
}

QTreeWidgetItem* CCmdTreeCtrl::InsertItem(const std::string& sText, int nImage,
                                          QTreeWidgetItem* hParent) {
  auto* item = new QTreeWidgetItem();
  item->setText(0, QString::fromStdString(sText));
  // An index outside the current list is not remembered either, so a list set later gives this
  // item no icon. Load the images before inserting the items.
  if (nImage >= 0 && nImage < GetImageCount()) {
    item->setIcon(0, m_images[static_cast<size_t>(nImage)]);
    item->setData(0, kImageRole, nImage);
  }
  if (hParent)
    hParent->addChild(item);
  else
    addTopLevelItem(item);
  // SetCheckBoxes reaches only the items already in the tree, so a new one gets its box here.
  if (m_bCheckBoxes) item->setCheckState(0, Qt::Unchecked);
  return item;
}

TCmdItemData* CCmdTreeCtrl::GetItemData(QTreeWidgetItem* hItem) const { return RecordOf(hItem); }

TCmdItemData* CCmdTreeCtrl::GetCmdItemData(QTreeWidgetItem* hItem, int bCreate) {
  if (!hItem) return nullptr;
  if (TCmdItemData* data = RecordOf(hItem)) return data;
  if (!bCreate) return nullptr;
  SetItemData(hItem, std::make_unique<TCmdItemData>());
  return RecordOf(hItem);
}

// Takes ownership of the record. An item keeps its first record: a second one is refused and
// destroyed on return, together with the view it points to.
bool CCmdTreeCtrl::SetItemData(QTreeWidgetItem* hItem, std::unique_ptr<TCmdItemData> data) {
  if (!hItem || !data || RecordOf(hItem)) return false;
  // The address is read before the move below empties the pointer; the record itself stays where
  // it is in memory.
  hItem->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(data.get())));
  m_records.push_back(std::move(data));
  return true;
}

int CCmdTreeCtrl::DeleteAllItemDatas() {
  // Items keep no link to a deleted record: a later look-up finds none.
  for (QTreeWidgetItem* item : AllItems())
    if (RecordOf(item)) item->setData(0, kRecordRole, QVariant());
  for (auto& rec : m_records) rec->m_pView = nullptr;
  m_records.clear();
  return 1;
}

// Depth first, each parent before its children: A with children B and C, where B has a child D,
// gives A, B, D, C.
void CCmdTreeCtrl::Collect(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) const {
  out.push_back(item);
  for (int i = 0; i < item->childCount(); ++i) Collect(item->child(i), out);
}

std::vector<QTreeWidgetItem*> CCmdTreeCtrl::AllItems() const {
  std::vector<QTreeWidgetItem*> items;
  for (int i = 0; i < topLevelItemCount(); ++i) Collect(topLevelItem(i), items);
  return items;
}

void CCmdTreeCtrl::GetAllItemDataView(std::vector<QWidget*>& views) const {
  for (QTreeWidgetItem* item : AllItems()) {
    TCmdItemData* data = RecordOf(item);
    if (data && data->m_pView) views.push_back(data->m_pView);
  }
}

// Gathers views from all levels below the item, but not the item's own view.
void CCmdTreeCtrl::GetItemDataView(QTreeWidgetItem* hItem, std::vector<QWidget*>& views) const {
  if (!hItem) return;
  std::vector<QTreeWidgetItem*> items;
  for (int i = 0; i < hItem->childCount(); ++i) Collect(hItem->child(i), items);
  for (QTreeWidgetItem* item : items) {
    TCmdItemData* data = RecordOf(item);
    if (data && data->m_pView) views.push_back(data->m_pView);
  }
}

void CCmdTreeCtrl::DeleteAllItems() {
  ++m_bLock;
  clear();
  --m_bLock;
}

// Removing the current item makes Qt pick another one, and without the lock that would run the new
// item's command. The children go with the item, but their records and its own stay in m_records
// until DeleteAllItemDatas. Null does nothing.
void CCmdTreeCtrl::DeleteItem(QTreeWidgetItem* hItem) {
  ++m_bLock;
  delete hItem;
  --m_bLock;
}

// The result is the index to pass to InsertItem; the -1 for a null icon means "no image" there.
int CCmdTreeCtrl::AddImage(const QIcon& icon) {
  if (icon.isNull()) return -1;
  m_images.push_back(icon);
  return GetImageCount() - 1;
}

QIcon CCmdTreeCtrl::GetImage(int index) const {
  return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QIcon();
}

// Items keep their index even when the new list is too short for it. An item with image 5 goes
// blank under a list of 3 icons and shows its icon again under a list of 10.
void CCmdTreeCtrl::SetImageList(const std::vector<QIcon>& images) {
  m_images = images;
  for (QTreeWidgetItem* item : AllItems()) {
    const QVariant v = item->data(0, kImageRole);
    item->setIcon(0, v.isValid() ? GetImage(v.toInt()) : QIcon());
  }
}

void CCmdTreeCtrl::SetCheckBoxes(bool bOn) {
  m_bCheckBoxes = bOn;
  for (QTreeWidgetItem* item : AllItems()) {
    if (bOn) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      if (!item->data(0, Qt::CheckStateRole).isValid()) item->setCheckState(0, Qt::Unchecked);
    } else {
      item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
      // Qt draws a box wherever a check state exists, so clearing the flag alone would leave it
      // visible. The old state is lost: turning the boxes on again starts from unchecked.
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

// The record's text replaces the item's own text. The cut at kMaxTipChars counts the leading space
// too.
QString CCmdTreeCtrl::ToolTipText(QTreeWidgetItem* hItem) const {
  if (!hItem) return QString();
  QString text = hItem->text(0);
  if (TCmdItemData* data = RecordOf(hItem))
    text = QStringLiteral(" ") + QString::fromStdString(data->GetToolTipString());
  // Cut by code points, so a CJK text is not split inside a surrogate pair.
  const QList<uint> ucs = text.toUcs4();
  if (ucs.size() > kMaxTipChars)
    text = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), kMaxTipChars);
  return text;
}

// Works on the current item, whichever item was clicked. False means there was no record or no
// command name, so nothing ran.
bool CCmdTreeCtrl::RunSelectedCommand() {
  TCmdItemData* data = RecordOf(currentItem());
  if (!data || data->m_sFunction.empty()) return false;
  // Copied: the command may delete the item and its record.
  const std::string cmd = data->m_sFunction;
  STDGlobeInfo()->RunFunction(cmd, "", "", "", "", "", "");
  return true;
}

void CCmdTreeCtrl::OnSelChanged(QTreeWidgetItem* current) {
  // Run mode 0 runs a command as soon as its item becomes current; mode 1 waits for the
  // double-click handled below.
  if (m_bLock || !current || m_nRunMode != 0) return;
  RunSelectedCommand();
}

bool CCmdTreeCtrl::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    QTreeWidgetItem* item = itemAt(he->pos());
    // itemAt also answers for the indentation left of an item, which visualItemRect leaves out, so
    // no tip appears there.
    const QRect rect = item ? visualItemRect(item) : QRect();
    if (item && rect.contains(he->pos()))
      QToolTip::showText(he->globalPos(), ToolTipText(item), viewport(), rect);
    else
      QToolTip::hideText();
    return true;
  }
  return QTreeWidget::viewportEvent(e);
}

bool CCmdTreeCtrl::OnCheckBox(QTreeWidgetItem* item, const QPoint& pos) const {
  return CheckBoxRect(item).contains(pos);
}

// Fills the style option with the same parts as the drawn item, since the icon, the text and the
// check flag can all affect where the style puts the box. An item without a check state gives an
// empty rectangle, which contains no point, so OnCheckBox is false for it and for null.
QRect CCmdTreeCtrl::CheckBoxRect(QTreeWidgetItem* item) const {
  if (!item || !item->data(0, Qt::CheckStateRole).isValid()) return QRect();
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  opt.rect = visualItemRect(item);
  opt.index = indexFromItem(item);
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  opt.checkState = item->checkState(0);
  if (!item->icon(0).isNull()) {
    opt.features |= QStyleOptionViewItem::HasDecoration;
    opt.icon = item->icon(0);
  }
  opt.text = item->text(0);
  opt.features |= QStyleOptionViewItem::HasDisplay;
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

void CCmdTreeCtrl::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  QTreeWidgetItem* item = itemAt(pos);
  if (e->button() == Qt::LeftButton && OnCheckBox(item, pos)) {
    // The box toggles without moving the selection, and the selected item's command
    // reads the new state.
    m_bCheckPress = true;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // The run mode is not asked here: a toggle runs the command of the current item, which may
    // differ from the toggled one.
    RunSelectedCommand();
    e->accept();
    return;
  }
  QTreeWidget::mousePressEvent(e);
}

void CCmdTreeCtrl::mouseReleaseEvent(QMouseEvent* e) {
  // The base class never saw the press on the box, so it must not get the matching release.
  if (m_bCheckPress) {
    m_bCheckPress = false;
    e->accept();
    return;
  }
  QTreeWidget::mouseReleaseEvent(e);
}

void CCmdTreeCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  QTreeWidgetItem* hit = itemAt(pos);
  // Swallowed, so that a double-click on a box neither expands the item nor runs its command.
  if (OnCheckBox(hit, pos)) {
    e->accept();
    return;
  }
  if (hit && m_nRunMode == 1) {
    TCmdItemData* data = RecordOf(currentItem());
    if (data && !data->m_sFunction.empty()) {
      // Runs instead of expanding or collapsing.
      RunSelectedCommand();
      e->accept();
      return;
    }
  }
  QTreeWidget::mouseDoubleClickEvent(e);
}
