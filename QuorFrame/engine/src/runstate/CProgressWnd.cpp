#include "QuorFrame/CProgressWnd.h"

#include "platform/UiHooks.h"

CProgressWnd::CProgressWnd(CRegWnd* parent, const std::string& title, int /*smooth*/)
    : m_pParent(parent), m_sTitle(title) {
  plat::Ui().ProgressBegin(m_sTitle, plat::kProgressHint, m_nUpper - m_nLower);
  m_bOpen = true;
}

CProgressWnd::~CProgressWnd() { Close(); }

void CProgressWnd::Close() {
  if (!m_bOpen) return;
  m_bOpen = false;
  plat::Ui().ProgressEnd();
}

void CProgressWnd::GoModal(const std::string& caption, int /*disableParent*/) { m_sCaption = caption; }

void CProgressWnd::SetRange(int lo, int hi, int step) {
  m_nLower = lo;
  m_nUpper = hi > lo ? hi : lo;
  m_nStep = step;
  if (m_nPos < m_nLower) m_nPos = m_nLower;
  if (m_nPos > m_nUpper) m_nPos = m_nUpper;
}

int CProgressWnd::SetPos(int pos) {
  const int old = m_nPos;
  m_nPos = pos < m_nLower ? m_nLower : (pos > m_nUpper ? m_nUpper : pos);
  Report();
  return old;
}

int CProgressWnd::StepIt() { return SetPos(m_nPos + m_nStep); }

void CProgressWnd::SetText(const std::string& text) {
  m_sText = text;
  Report();
}

bool CProgressWnd::PeekAndPump(int /*cancelOnEsc*/) {
  Report();
  return !Cancelled();
}

// Every step lets the host answer; a "stop" answer is the cancel button.
void CProgressWnd::Report() {
  if (!m_bOpen) return;
  if (!plat::Ui().ProgressStep(m_nPos - m_nLower, m_sText)) m_bCancelled = 1;
}
