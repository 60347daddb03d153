#include "QuorCtrl/cad/CListCtrlEdit.h"

#include <QApplication>
#include <QKeyEvent>

CListCtrlEdit::CListCtrlEdit(QWidget* parent) : QLineEdit(parent) { setFrame(false); }

void CListCtrlEdit::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (onNotify && (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return ||
                   key == Qt::Key_Enter)) {
    onNotify(key == Qt::Key_Enter ? int(Qt::Key_Return) : key);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CListCtrlEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A click on the owner list moves the focus before the list sees the click; the
  // list's click handler commits the text then.
  QWidget* to = QApplication::focusWidget();
  if (m_pOwnerList && to && (to == m_pOwnerList || m_pOwnerList->isAncestorOf(to))) return;
  // A message box about this very text (a rejected number) is no loss either.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  if (onNotify) onNotify(kFocusLost);
}
