#pragma once
// The interface of JTimeTest that records and writes nothing, for builds that keep the
// timing calls but not their cost.
#include <string>
#include <vector>

#include "QuorStd/JTimeTest.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CJDebugInfo {
 public:
  CJDebugInfo() = default;
  ~CJDebugInfo() = default;

  void Reset();
  std::string AddSysTime(const std::string& comment);  // empty
  std::string MessageBox(int bShow);                    // the header line alone
  static int OutDebugFile(const std::vector<std::string>& lines, const std::string& file);  // 0
  static int OutDebugFile(const std::string& text, const std::string& file);                // 0

  std::vector<std::string> m_aComments;
  std::vector<JTimeTest::Mark> m_aTimes;
};
