#pragma once
// The view library's settings object: its settings file and the one progress display
// through which long operations report and learn of a cancel. Positions map loop
// counts onto the display's range; a long operation made of stages gives each stage a
// share of the range. Reports go through the platform's progress hook (plat::Ui()),
// whose step answer is where a cancel comes from. Every call made while no display is
// open does nothing and returns 0, so library code may report unconditionally.
// Used from the user-interface thread.
#include <cstdint>
#include <string>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CViewGlobeInfo {
 public:
  CViewGlobeInfo() = default;
  // One display belongs to one object: copies would close it twice.
  CViewGlobeInfo(const CViewGlobeInfo&) = delete;
  CViewGlobeInfo& operator=(const CViewGlobeInfo&) = delete;
  virtual ~CViewGlobeInfo();

  // The per-user settings folder followed by "PreView.ini".
  std::string GetSettFile() const;

  // Closes an open display and opens one over [lower, upper] titled text; the stage is
  // the whole range. parent is accepted for the original signature (the hook picks the
  // window). 1.
  int ProgressRange(int lower, int upper, const std::string& text, void* parent = nullptr);
  // Shows text.
  int ProgressShow(const std::string& text);
  // Moves to position (and shows text unless empty); a new stage starts there.
  int ProgressShow(int position, const std::string& text);
  // Moves by step.
  int ProgressOffset(int step, const std::string& text);
  // Moves to item i of n of the current stage. n below 1 moves nothing.
  int ProgressShow(int i, int n, const std::string& text);
  // Advances by the share of i items of n, carrying the fraction into the next call.
  int ProgressOffset(int i, int n, const std::string& text);
  // Opens a stage covering share (0 to 1) of the range from the current position; a
  // share outside 0..1 is refused (0) and the stage covers the whole range.
  int ProgressPresent(double share);
  int ProgressGetRange(int& lower, int& upper) const;
  int ProgressGetPos(int& position) const;
  // 1 once the person cancelled the open display, until it is closed.
  int ProgressCancelled();
  int ProgressKill();
  int IsProgressOpen() const { return m_bOpen; }

 private:
  void MoveTo(int64_t position, const std::string& text);

  double m_dShare = 0;      // part of the range the current stage covers
  int m_nStageStart = 0;    // position at which the current stage began
  double m_dCarried = 0;    // fraction left over by the last relative step
  int m_bOpen = 0;
  int m_bCancelled = 0;
  int m_nLower = 0;
  int m_nUpper = 0;
  int m_nPos = 0;
  std::string m_sText;
};

// The module's settings object.
QUORVIEW_EXPORT CViewGlobeInfo* ViewGlobeInfo();
