#include "QuorFrame/ui/CViewOptions.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"

CViewOptions::CViewOptions(QWidget* parent) : QWidget(parent) {}

CViewOptions::~CViewOptions() {
  if (m_pScroll && m_pScroll->widget() == m_pDialog) m_pScroll->takeWidget();
  delete m_pDialog;
  m_pDialog = nullptr;
}

int CViewOptions::OnApply() {
  if (m_pDialog) m_pDialog->OnApply();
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
  if (m_pDialog == pDlg) return;
  if (m_pScroll && m_pScroll->widget() == m_pDialog) m_pScroll->takeWidget();
  delete m_pDialog;
  m_pDialog = pDlg;
  if (m_pDialog) m_pDialog->m_pViewOptions = this;
}

void CViewOptions::SetView(QWidget* pView) {
  m_pView = pView;
  SizeView();
}

void CViewOptions::SizeView() {
  const QRect rc = rect();
  if (m_pView) m_pView->setGeometry(rc);
  if (!m_pDialog) {
    if (m_pScroll) m_pScroll->hide();
    return;
  }
  // A dialog page never shrinks below its design size: in a smaller page it scrolls
  // instead of being cut off.
  if (!m_pScroll) {
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setWidgetResizable(true);
  }
  if (m_pScroll->widget() != m_pDialog) {
    // The size it was made at is its floor; anchored controls overlap below it.
    m_pDialog->setMinimumSize(m_pDialog->size().expandedTo(m_pDialog->minimumSize()));
    const bool shown = m_pDialog->isVisible();
    m_pScroll->takeWidget();
    m_pScroll->setWidget(m_pDialog);
    if (shown) m_pDialog->show();
  }
  m_pScroll->setGeometry(rc);
  m_pScroll->show();
}

void CViewOptions::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SizeView();
}

bool CViewOptions::BuildRMenu(QMenu& menu) {
  if (m_arRMenu.IsEmpty()) return false;
  const int n = std::min(m_arRMenu.GetSize(), 10);
  for (int i = 0; i < n; ++i) {
    const BillItem& entry = m_arRMenu[static_cast<size_t>(i)];
    menu.addAction(QString::fromStdString(entry.m_sName), this, [this, i] { OnClickRMenu(i); });
    if (!entry.m_sInfo.empty()) menu.addSeparator();
  }
  return true;
}

void CViewOptions::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu;
  if (!BuildRMenu(menu)) return;
  menu.exec(e->globalPos());
}

void CViewOptions::OnClickRMenu(int n) {
  // The entry's function finds its page here.
  FrameGlobeInfo()->m_pCurOptionView = this;
  if (n >= 0 && n < m_arRMenu.GetSize())
    STDGlobeInfo()->RunFunction(m_arRMenu[static_cast<size_t>(n)].m_sValue, "", "", "", "", "", "");
}
