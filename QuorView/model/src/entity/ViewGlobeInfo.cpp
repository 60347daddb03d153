// The settings object of the view library and its progress display, on the platform's
// progress hook.
#include "QuorView/ViewGlobeInfo.h"

#include <algorithm>
#include <cmath>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"

CViewGlobeInfo::~CViewGlobeInfo() = default;

std::string CViewGlobeInfo::GetSettFile() const { return STDGlobeInfo()->GetLocaPath() + "PreView.ini"; }

int CViewGlobeInfo::ProgressRange(int lower, int upper, const std::string& text, void*) {
  ProgressKill();
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = lower;
  m_bCancelled = 0;
  m_sText.clear();
  plat::Ui().ProgressBegin(text, plat::kProgressHint, static_cast<int64_t>(upper) - lower);
  m_bOpen = 1;
  m_dShare = 1;
  // The stage starts at the lower bound, so positions stay inside a range that does
  // not begin at 0.
  m_nStageStart = lower;
  m_dCarried = 0;
  return 1;
}

void CViewGlobeInfo::MoveTo(int64_t position, const std::string& text) {
  // A progress bar holds its position inside its range.
  const int64_t lo = std::min(m_nLower, m_nUpper), hi = std::max(m_nLower, m_nUpper);
  m_nPos = static_cast<int>(std::clamp(position, lo, hi));
  if (!text.empty()) m_sText = text;
  if (!plat::Ui().ProgressStep(static_cast<int64_t>(m_nPos) - m_nLower, m_sText)) m_bCancelled = 1;
}

int CViewGlobeInfo::ProgressShow(const std::string& text) {
  if (!m_bOpen) return 0;
  MoveTo(m_nPos, text);
  return 1;
}

int CViewGlobeInfo::ProgressShow(int position, const std::string& text) {
  if (!m_bOpen) return 0;
  MoveTo(position, text);
  m_dCarried = 0;
  m_nStageStart = m_nPos;
  return 1;
}

int CViewGlobeInfo::ProgressOffset(int step, const std::string& text) {
  if (!m_bOpen) return 0;
  MoveTo(static_cast<int64_t>(m_nPos) + step, text);
  return 1;
}

int CViewGlobeInfo::ProgressShow(int i, int n, const std::string& text) {
  if (!m_bOpen) return 0;
  if (n < 1) {  // no count: nothing to scale by
    MoveTo(m_nPos, text);
    return 1;
  }
  const double span = (static_cast<double>(m_nUpper) - m_nLower) * m_dShare;
  const double p = (i * 1.0 / n) * span + m_nStageStart;
  const double whole = std::trunc(p);
  m_dCarried = p - whole;
  MoveTo(static_cast<int64_t>(whole), text);
  return 1;
}

int CViewGlobeInfo::ProgressOffset(int i, int n, const std::string& text) {
  if (!m_bOpen) return 0;
  if (n < 1) {
    MoveTo(m_nPos, text);
    return 1;
  }
  const double span = (static_cast<double>(m_nUpper) - m_nLower) * m_dShare;
  const double p = (i * 1.0 / n) * span + m_dCarried;
  const double step = std::trunc(p);
  m_dCarried = p - step;
  MoveTo(static_cast<int64_t>(m_nPos) + static_cast<int64_t>(step), text);
  return 1;
}

int CViewGlobeInfo::ProgressPresent(double share) {
  if (!m_bOpen) return 0;
  // The new share is the one tested: an out-of-range share never opens a stage.
  if (!(share >= 0 && share <= 1)) {
    m_dShare = 1;
    return 0;
  }
  m_dShare = share;
  m_nStageStart = m_nPos;
  return 1;
}

int CViewGlobeInfo::ProgressGetRange(int& lower, int& upper) const {
  if (!m_bOpen) return 0;
  lower = m_nLower;
  upper = m_nUpper;
  return 1;
}

int CViewGlobeInfo::ProgressGetPos(int& position) const {
  if (!m_bOpen) return 0;
  position = m_nPos;
  return 1;
}

int CViewGlobeInfo::ProgressCancelled() {
  if (!m_bOpen) return 0;
  if (!m_bCancelled) return 0;
  m_dCarried = 0;
  return 1;
}

int CViewGlobeInfo::ProgressKill() {
  m_dCarried = 0;
  if (!m_bOpen) return 1;
  m_bOpen = 0;
  m_bCancelled = 0;
  plat::Ui().ProgressEnd();
  return 1;
}

CViewGlobeInfo* ViewGlobeInfo() {
  static CViewGlobeInfo info;
  return &info;
}
