/*
 * Shows a tree with check boxes, draws its cells and branch lines, and edits cells in place. The
 * role kChoicesRole on a cell steers the rest: it decides which editor createEditor makes, whether
 * a click opens it and whether the selected row shows an arrow. A text from either editor passes
 * through setModelData to the virtual ApplyEditedText, which holds the rules for stored texts.
 * Ticks take another path: itemChanged reaches OnItemChanged, which carries the state down the
 * subtree under a guard flag. The delegate needs the tree as its parent, or edited texts have
 * nowhere to go.
 */
#include "CSetupTreeList.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>

CInPlaceChoiceList::CInPlaceChoiceList(const QStringList& choices, QWidget* parent) : QComboBox(parent) {
  setObjectName("choiceList");
  setEditable(false);
  addItems(choices);
  // Adding entries to an empty combo box selects the first one. Undoing that keeps Chosen() false
  // until the cell's text is found or the user picks.
  setCurrentIndex(-1);
}

void CInPlaceChoiceList::keyPressEvent(QKeyEvent* e) {
  // Noted before the base class handles the key, so setModelData can refuse the text even if
  // closing the list commits the editor.
  if (e->key() == Qt::Key_Escape) m_bEsc = true;
  QComboBox::keyPressEvent(e);
}

QString CTreeGridDelegate::Shorten(const QString& text, const QFontMetrics& fm, int width, int margin) {
  // With a margin of 12, a text 50 pixels wide is kept from width 62 on; at 61 it is cut to fit
  // 49. A cell narrower than the margin asks for width 0, not a negative one.
  if (fm.horizontalAdvance(text) + margin <= width) return text;
  return fm.elidedText(text, Qt::ElideRight, std::max(0, width - margin));
}

void CTreeGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const {
  QStyleOptionViewItem o(opt);
  initStyleOption(&o, index);
  const int margin = index.column() == 0 ? 4 : 12;
  QStyle* style = o.widget ? o.widget->style() : QApplication::style();
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
  const QString shown = Shorten(o.text, o.fontMetrics, textRect.width(), margin);
  if (shown != o.text) o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  o.text = shown;
  // The text is already cut, so the style must not cut it a second time by its own measure.
  o.textElideMode = Qt::ElideNone;
  style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
  // An expanded row's line down to its children starts under its own check box and icon,
  // at the middle of its children's line column, and runs to the bottom of the row.
  const auto* tree = qobject_cast<const CSetupTreeList*>(o.widget);
  if (tree && index.column() == 0 && index.model()->hasChildren(index) && tree->isExpanded(index)) {
    int below = o.rect.center().y();
    if (o.features & QStyleOptionViewItem::HasCheckIndicator)
      below = std::max(below, style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, o.widget).bottom());
    if (o.features & QStyleOptionViewItem::HasDecoration)
      below = std::max(below, style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, o.widget).bottom());
    // The children's branch column begins at this cell's left edge, so half an indentation further
    // is the x that drawBranches uses for their lines: left edge 40 and indentation 20 give 50.
    const int x = o.rect.left() + tree->indentation() / 2;
    if (below < o.rect.bottom()) {
      p->save();
      p->setPen(QPen(CSetupTreeList::TreeLineColour(), 1, Qt::SolidLine));
      p->drawLine(x, below + 1, x, o.rect.bottom());
      p->restore();
    }
  }
  // A choice cell of the selected row shows its drop-down arrow.
  if (index.data(kChoicesRole).isValid() && (o.state & QStyle::State_Selected)) {
    QStyleOption arrow;
    arrow.rect = QRect(o.rect.right() - 14, o.rect.top(), 14, o.rect.height());
    arrow.palette = o.palette;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, p, o.widget);
  }
}

CListCellEdit::CListCellEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName("cellEdit");
  setFrame(true);
  connect(this, &QLineEdit::textEdited, this, &CListCellEdit::Widen);
}

void CListCellEdit::Widen() {
  // A text of 100 pixels asks for 113.
  const int need = fontMetrics().horizontalAdvance(text()) + 5 + 2 * 4;  // the frame's own margins
  if (need <= width() || !parentWidget()) return;
  // In a parent 300 wide, a box at x 200 has room for 100, so a need of 150 is cut to 100. Taking
  // the larger of room and present width keeps a box that already passes the edge from shrinking.
  const int room = parentWidget()->rect().right() + 1 - x();
  resize(std::min(need, std::max(room, width())), height());
}

QWidget* CTreeGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& opt,
                                         const QModelIndex& index) const {
  const QVariant choices = index.data(kChoicesRole);
  if (!choices.isValid()) {
    auto* edit = new CListCellEdit(parent);
    edit->setFont(opt.font);
    return edit;
  }
  auto* list = new CInPlaceChoiceList(choices.toStringList(), parent);
  int widest = 0;
  for (const QString& c : choices.toStringList()) widest = std::max(widest, list->fontMetrics().horizontalAdvance(c));
  list->view()->setMinimumWidth(widest + 6 + 20);
  // A pick ends the edit at once; Esc or a click elsewhere closes it without a pick.
  auto* self = const_cast<CTreeGridDelegate*>(this);
  // The signal activated comes from a user's pick, not from the setCurrentIndex in setEditorData,
  // so filling the list commits nothing. The commit goes first because setModelData still has to
  // read the list that closeEditor gives up.
  connect(list, QOverload<int>::of(&QComboBox::activated), self, [self, list] {
    emit self->commitData(list);
    emit self->closeEditor(list);
  });
  return list;
}

void CTreeGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt,
                                             const QModelIndex& index) const {
  // A box widened by typing keeps its width when the view lays its editors out again.
  const int wide = editor->width();
  QStyledItemDelegate::updateEditorGeometry(editor, opt, index);
  // The first layout takes the cell's size as it is: the width a new box has before that is a
  // widget default, not the result of typing. The property "placed" marks that this has happened.
  if (qobject_cast<CListCellEdit*>(editor) && editor->property("placed").toBool() && wide > editor->width())
    editor->resize(wide, editor->height());
  editor->setProperty("placed", true);
}

void CTreeGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* list = qobject_cast<CInPlaceChoiceList*>(editor)) {
    // A cell text that is not among the choices gives -1, so nothing counts as chosen until the
    // user picks.
    list->setCurrentIndex(list->findText(index.data().toString()));
    // The view shows the editor after this call returns, so the popup waits for the event loop.
    // With the list as context, the call lapses if the list is gone by then.
    QTimer::singleShot(0, list, &QComboBox::showPopup);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void CTreeGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* tree = qobject_cast<CSetupTreeList*>(parent());
  QString text;
  if (auto* list = qobject_cast<CInPlaceChoiceList*>(editor)) {
    if (list->Escaped() || !list->Chosen()) return;
    text = list->currentText();
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    text = line->text();
  } else {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // The text goes to the tree rather than the model, because one edit may change other rows too.
  if (tree) {
    QTreeWidgetItem* item = tree->itemFromIndex(index);
    if (item) tree->ApplyEditedText(item, index.column(), text);
  }
}

CSetupTreeList::CSetupTreeList(QWidget* parent) : QTreeWidget(parent) {
  // The parent given here is what setModelData casts back to the tree.
  setItemDelegate(new CTreeGridDelegate(this));
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt itself opens an editor on the platform's edit key; Enter and clicks on choice cells are
  // handled in the event methods below.
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setTextElideMode(Qt::ElideNone);
  header()->setStretchLastSection(false);
  connect(this, &QTreeWidget::itemChanged, this, &CSetupTreeList::OnItemChanged);
}

QTreeWidgetItem* CSetupTreeList::InsertRootItem(const QString& text, bool checked) {
  auto* it = new QTreeWidgetItem(this, QStringList{text});
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  return it;
}

QTreeWidgetItem* CSetupTreeList::InsertChildItem(QTreeWidgetItem* parent, const QString& text, bool checked) {
  // A missing parent gives no item, so callers that chain inserts must check the result.
  if (!parent) return nullptr;
  auto* it = new QTreeWidgetItem(parent, QStringList{text});
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  return it;
}

void CSetupTreeList::SetChoices(QTreeWidgetItem* item, int column, const QStringList& choices) {
  // The readers of this role ask whether the value is valid, not whether it has entries, so an
  // empty list still makes a choice cell.
  item->setData(column, kChoicesRole, choices);
}

QList<QTreeWidgetItem*> CSetupTreeList::AllItems() const {
  QList<QTreeWidgetItem*> out;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) {
    out << it;
    for (int i = 0; i < it->childCount(); ++i) walk(it->child(i));
  };
  for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i));
  return out;
}

int CSetupTreeList::CheckAll(bool checked) {
  const QList<QTreeWidgetItem*> all = AllItems();
  // A parent's tick also runs down through OnItemChanged; parents and children get the same state,
  // so the order does not matter.
  for (QTreeWidgetItem* it : all) it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  return all.size();
}

void CSetupTreeList::ApplyEditedText(QTreeWidgetItem* item, int column, QString text) {
  if (text == "Bugs: Impossible") {
    item->setText(column, text + " (selfconfidence allright)");
    return;
  }
  if (text == "Cancel") text.clear();
  // With the mark in row 1, giving it to row 3 empties the whole column and then writes row 3.
  // "Cancel" has become empty by now and cannot match a mark.
  if (!m_sSingleMark.isEmpty() && text == m_sSingleMark)
    for (QTreeWidgetItem* it : AllItems()) it->setText(column, QString());
  item->setText(column, text);
}

void CSetupTreeList::keyPressEvent(QKeyEvent* e) {
  // Enter on a choice cell opens its list, as a click does.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem() && state() != EditingState) {
    editItem(currentItem(), currentColumn() < 0 ? 0 : currentColumn());
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

void CSetupTreeList::mouseReleaseEvent(QMouseEvent* e) {
  // The base class goes first, so a tick changed by this release is stored before a list opens.
  QTreeWidget::mouseReleaseEvent(e);
  // A click on a choice cell opens its list; a click never opens a text box.
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid() && i.data(kChoicesRole).isValid() && state() != EditingState) edit(i);
}

void CSetupTreeList::OnItemChanged(QTreeWidgetItem* item, int column) {
  if (column != 0 || m_bPropagating) return;
  // Ticking an item ticks its whole subtree.
  m_bPropagating = true;
  // Setting a child's tick emits itemChanged again; the flag turns those calls away, and this walk
  // alone reaches the deeper levels. The state goes downwards only: unticking a child leaves its
  // parent ticked.
  const Qt::CheckState s = item->checkState(0);
  std::function<void(QTreeWidgetItem*)> down = [&](QTreeWidgetItem* it) {
    for (int i = 0; i < it->childCount(); ++i) {
      it->child(i)->setCheckState(0, s);
      down(it->child(i));
    }
  };
  down(item);
  m_bPropagating = false;
}

void CSetupTreeList::drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const {
  const int indent = indentation();
  int depth = 0;
  for (QModelIndex a = index.parent(); a.isValid(); a = a.parent()) ++depth;
  const int levels = depth + (rootIsDecorated() ? 1 : 0);
  if (levels == 0) return;
  // Column k of the branch area holds the lines of level k; the item's own is the last.
  auto column = [&](int level) { return rect.right() + 1 - (levels - level) * indent; };
  const int cy = rect.center().y();
  // With decorated roots, indentation 20 and an item at depth 2, the area is 60 wide, and columns
  // 0, 1 and 2 start at 0, 20 and 40. The item's own column is 2.
  const int own = rootIsDecorated() ? depth : depth - 1;
  p->save();
  p->setPen(QPen(TreeLineColour(), 1, Qt::SolidLine));
  if (depth > 0) {
    const int x = column(own) + indent / 2;
    // The last child's line stops at the middle of the row, forming a corner; otherwise it runs on
    // to the next sibling.
    const bool later = index.sibling(index.row() + 1, 0).isValid();
    p->drawLine(x, rect.top(), x, later ? rect.bottom() : cy);
    p->drawLine(x, cy, column(own) + indent, cy);
    // Ancestors below the root with a later sibling continue through this row.
    int level = own - 1;
    for (QModelIndex a = index.parent(); a.isValid() && a.parent().isValid(); a = a.parent(), --level) {
      if (!a.sibling(a.row() + 1, 0).isValid()) continue;
      const int ax = column(level) + indent / 2;
      p->drawLine(ax, rect.top(), ax, rect.bottom());
    }
  }
  // Drawn after the lines, so the white fill covers them where they cross the box. The horizontal
  // stroke alone is a minus; a collapsed row gets the vertical one as well.
  if (model()->hasChildren(index)) {
    const int x = column(own) + indent / 2;
    const QRect box(x - 4, cy - 4, 9, 9);
    p->setPen(QPen(BoxColour(), 1));
    p->setBrush(Qt::white);
    p->drawRect(box);
    p->setPen(QPen(Qt::black, 1));
    p->drawLine(x - 2, cy, x + 2, cy);
    if (!isExpanded(index)) p->drawLine(x, cy - 2, x, cy + 2);
  }
  p->restore();
}
