/*
 * Hosts one dialog as a child widget that fills it: SetDialog places the dialog, and resizeEvent
 * keeps it at full size.
 */
#include "QuorFrame/ui/CViewDialog.h"

#include <QResizeEvent>

#include "QuorCtrl/window/CResizingDialog.h"

CViewDialog::CViewDialog(QWidget* parent) : QWidget(parent) {}

// The view owns the hosted dialog and deletes it here.
CViewDialog::~CViewDialog() { delete m_pDialog.data(); }

void CViewDialog::SetDialog(CResizingDialog* dialog) {
  m_pDialog = dialog;
  if (!dialog) return;
  // A child widget now, no longer a window of its own.
  dialog->setParent(this, Qt::Widget);
  dialog->setGeometry(rect());
  dialog->show();
}

void CViewDialog::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_pDialog) m_pDialog->setGeometry(0, 0, e->size().width(), e->size().height());
}
