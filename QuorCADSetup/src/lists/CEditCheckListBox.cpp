/*
 * Retitles list entries in place with a temporary line editor laid over the current row. BeginEdit
 * opens it, and Enter, Esc, focus loss and scrolling all finish in EndEdit, which alone writes the
 * text back. The editor pointer and its row index are set together and cleared together, so at
 * most one edit is open.
 */
#include "CEditCheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

void CCheckListItemEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit endEdit(true);
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    emit endEdit(false);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CCheckListItemEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  emit endEdit(true);
}

CEditCheckListBox::CEditCheckListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QListWidgetItem* CEditCheckListBox::AddEntry(const QString& text, bool checked) {
  // Passing the list as parent appends the item and gives the list ownership.
  auto* item = new QListWidgetItem(text, this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

void CEditCheckListBox::SetAllChecks(bool checked) {
  for (int i = 0; i < count(); ++i) item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CEditCheckListBox::BeginEdit() {
  QListWidgetItem* it = currentItem();
  if (!it || m_edit) return;
  QRect r = visualItemRect(it);
  // Past the check box, a little taller than the row.
  const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
  // With a 13 pixel indicator, box is 19, so a row starting at x 0 gets its editor at x 19.
  r.setLeft(r.left() + box);
  r.adjust(0, -2, 0, 2);
  // A child of the viewport, because visualItemRect gives viewport coordinates.
  m_edit = new CCheckListItemEdit(viewport());
  m_edit->setObjectName("itemEdit");
  m_edit->setFont(font());
  m_edit->setGeometry(r);
  m_edit->setText(it->text());
  m_edit->selectAll();
  m_nEditIndex = row(it);
  connect(m_edit, &CCheckListItemEdit::endEdit, this, &CEditCheckListBox::EndEdit);
  m_edit->show();
  m_edit->setFocus();
}

void CEditCheckListBox::EndEdit(bool keep) {
  if (!m_edit) return;
  CCheckListItemEdit* edit = m_edit;
  m_edit = nullptr;  // the focus loss while it goes must not end it twice
  const int index = m_nEditIndex;
  m_nEditIndex = -1;
  // The row may have been removed during the edit; its text is then dropped.
  if (keep && index >= 0 && index < count()) {
    QListWidgetItem* it = item(index);
    const QString old = it->text();
    if (edit->text() != old) {
      it->setText(edit->text());
      setCurrentItem(it);
      // Sent after setText, so a receiver reads the new title from the item and the former one
      // from the argument.
      emit itemRetitled(index, old);
    }
  }
  edit->hide();
  // Deletion waits for the event loop, since this call can come from the editor's own key or focus
  // handler.
  edit->deleteLater();
  setFocus();
}

void CEditCheckListBox::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Insert) {
    BeginEdit();
    return;
  }
  QListWidget::keyReleaseEvent(e);
}

void CEditCheckListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidgetItem* it = currentItem();
  if (it && visualItemRect(it).contains(e->position().toPoint())) {
    BeginEdit();
    return;
  }
  QListWidget::mouseDoubleClickEvent(e);
}

void CEditCheckListBox::scrollContentsBy(int dx, int dy) {
  EndEdit(true);
  QListWidget::scrollContentsBy(dx, dy);
}
