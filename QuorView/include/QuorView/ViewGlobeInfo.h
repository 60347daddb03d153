#pragma once
// The view library's progress object in the least form the entity lists need: a
// progress display opened over a range, advanced with a text, asked whether the person
// cancelled, and closed. It reports through the platform's progress hook (plat::Ui())
// and never runs an event loop itself. Used from the user-interface thread.
#include <cstdint>
#include <string>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CViewGlobeInfo {
 public:
  CViewGlobeInfo() = default;
  CViewGlobeInfo(const CViewGlobeInfo&) = delete;
  CViewGlobeInfo& operator=(const CViewGlobeInfo&) = delete;
  ~CViewGlobeInfo();

  // Closes an open display and opens one over [low, high] with the text as its title;
  // parent is accepted for the original signature (the hook picks the window).
  void ProgressRange(int low, int high, const std::string& text, void* parent = nullptr);
  // With a display open: shows text (unless empty) and pos of 0..max scaled to the range.
  void ProgressShow(int pos, int max, const std::string& text);
  // 1 once the person cancelled the open display; 0 when none is open.
  int ProgressCancelled() const;
  void ProgressKill();
  int IsProgressOpen() const { return m_bOpen; }

 private:
  int m_bOpen = 0;
  int m_bCancelled = 0;
  int m_nLow = 0;
  int m_nHigh = 0;
};

// The module's progress object.
QUORVIEW_EXPORT CViewGlobeInfo* ViewGlobeInfo();
