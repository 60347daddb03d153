#include "QuorFrame/ui/CDlgOptions.h"

#include <QShowEvent>

CDlgOptions::CDlgOptions(unsigned nIDTemplate, QWidget* pParent)
    : CResizingDialog(nIDTemplate, pParent) {}

CDlgOptions::~CDlgOptions() = default;

void CDlgOptions::Create(QWidget* pParent) {
  if (pParent) {
    // A page inside a view: no grip, no remembered placement, no floor on its size
    // (the view decides it); the controls follow the size the page was designed at.
    m_bShowSizeGrip = 0;
    m_bRememberSize = 0;
    if (m_szMinTrack.width() == 0) m_szMinTrack = QSize(1, 1);
    setParent(pParent, Qt::Widget);
  } else {
    setParent(nullptr, Qt::Dialog);
  }
  // The base runs its initialisation on the first show; a page runs it now, once.
  QShowEvent e;
  event(&e);
}

void CDlgOptions::SaveFile(const std::string&, const std::string&) {}

void CDlgOptions::LoadFile(const std::string&, const std::string&) {}

void CDlgOptions::OnOK() {
  if (!m_pViewOptions) CResizingDialog::accept();
}

void CDlgOptions::OnCancel() {
  if (!m_pViewOptions) CResizingDialog::reject();
}
