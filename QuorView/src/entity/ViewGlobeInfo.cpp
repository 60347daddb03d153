// The progress object of the view library, on the platform's progress hook.
#include "QuorView/ViewGlobeInfo.h"

#include "platform/UiHooks.h"

// Passes progress reports on to the platform's UI hooks and holds a cancel request until the next
// run starts. ProgressRange opens a run, ProgressShow advances it and ProgressKill closes it;
// outside an open run the last two do nothing.
CViewGlobeInfo::~CViewGlobeInfo() = default;

void CViewGlobeInfo::ProgressRange(int low, int high, const std::string& text, void*) {
  ProgressKill();
  m_nLow = low;
  m_nHigh = high;
  m_bCancelled = 0;
  plat::Ui().ProgressBegin(text, plat::kProgressHint, static_cast<int64_t>(high) - low);
  m_bOpen = 1;
}

void CViewGlobeInfo::ProgressShow(int pos, int max, const std::string& text) {
  if (!m_bOpen) return;
  const int64_t span = static_cast<int64_t>(m_nHigh) - m_nLow;
  // Rescales to the opened range: pos 5 of max 10 over 0..200 reports 100.
  const int64_t done = max > 0 ? static_cast<int64_t>(pos) * span / max : 0;
  if (!plat::Ui().ProgressStep(done, text)) m_bCancelled = 1;
}

int CViewGlobeInfo::ProgressCancelled() const { return m_bOpen && m_bCancelled ? 1 : 0; }

void CViewGlobeInfo::ProgressKill() {
  if (!m_bOpen) return;
  m_bOpen = 0;
  plat::Ui().ProgressEnd();
}

CViewGlobeInfo* ViewGlobeInfo() {
  static CViewGlobeInfo info;
  return &info;
}
