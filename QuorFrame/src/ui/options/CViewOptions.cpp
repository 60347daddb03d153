/*
 * Hosts an options dialog as a page: the page calls go on to m_pDialog when there is one, and
 * SizeView stretches the dialog and m_pView over the whole widget. The view owns the dialog and
 * deletes it in the destructor or when SetDialog replaces it.
 */
#include "QuorFrame/ui/CViewOptions.h"

#include <QResizeEvent>

#include "QuorFrame/ui/CDlgOptions.h"

CViewOptions::CViewOptions(QWidget* parent) : QWidget(parent) {}

CViewOptions::~CViewOptions() {
  delete m_pDialog;
  m_pDialog = nullptr;
}

int CViewOptions::OnApply() {
  if (m_pDialog) m_pDialog->OnApply();
  // The answer is 1 with or without a dialog.
  return 1;
}

void CViewOptions::OnReset() {
  if (m_pDialog) m_pDialog->OnReset();
}

void CViewOptions::OnOK() {
  if (m_pDialog) m_pDialog->OnOK();
}

void CViewOptions::OnCancel() {
  if (m_pDialog) m_pDialog->OnCancel();
}

int CViewOptions::OnSetActive() {
  if (m_pDialog) m_pDialog->OnSetActive();
  return 1;
}

int CViewOptions::OnKillActive() {
  if (m_pDialog) m_pDialog->OnKillActive();
  return 1;
}

int CViewOptions::OnQueryCancel() {
  if (m_pDialog) m_pDialog->OnQueryCancel();
  return 1;
}

void CViewOptions::SaveFile(const std::string& sPrefix, const std::string& sFile) {
  if (m_pDialog) m_pDialog->SaveFile(sPrefix, sFile);
}

void CViewOptions::LoadFile(const std::string& sPrefix, const std::string& sFile) {
  if (m_pDialog) m_pDialog->LoadFile(sPrefix, sFile);
}

void CViewOptions::OnInitialUpdate() {
  if (m_pDialog) m_pDialog->OnSetActive();
}

void CViewOptions::SetDialog(CDlgOptions* pDlg) {
  // Setting the same dialog again must stop here, or it would be deleted and then used.
  if (m_pDialog == pDlg) return;
  delete m_pDialog;
  m_pDialog = pDlg;
  if (m_pDialog) m_pDialog->m_pViewOptions = this;
}

void CViewOptions::SetView(QWidget* pView) {
  // Not owned: a former view is neither deleted nor hidden here.
  m_pView = pView;
  SizeView();
}

void CViewOptions::SizeView() {
  const QRect rc = rect();
  if (m_pView) m_pView->setGeometry(rc);
  if (m_pDialog) m_pDialog->setGeometry(rc);
}

void CViewOptions::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SizeView();
}
