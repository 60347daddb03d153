#pragma once
// Times the steps of a piece of code: each AddSysTime marks the start of a step named
// by its comment, and the summary lists each step's time and the total. Spans come from
// the monotonic clock, so a step never turns negative across midnight or a clock change;
// the start times shown are the wall clock in coordinated universal time.
#include <chrono>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JTimeTest {
 public:
  struct Mark {
    std::chrono::steady_clock::time_point mono;
    std::chrono::system_clock::time_point wall;
  };

  JTimeTest() = default;
  ~JTimeTest() = default;

  void Reset();
  // Marks now and returns the time as text, e.g. "08时05分03秒42毫秒".
  std::string AddSysTime(const std::string& comment);
  // The summary "注释\t\t耗时\t开始时间", a line per step and the total; shown in a
  // message box when bShow is non-zero.
  std::string MessageBox(int bShow);

  // Writes the lines (each followed by "\r\n") as the whole file; a relative name is
  // placed in the per-user data folder. 1 when written.
  static int OutDebugFile(const std::vector<std::string>& lines, const std::string& file);
  static int OutDebugFile(const std::string& text, const std::string& file);

  // The time-of-day text of a moment (coordinated universal time).
  static std::string TimeText(std::chrono::system_clock::time_point t);

  std::vector<std::string> m_aComments;
  std::vector<Mark> m_aTimes;
};
