#pragma once
// Switches the run-window name of the run state for the length of a scope.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CRunningTempScript {
 public:
  explicit CRunningTempScript(const std::string& name);
  ~CRunningTempScript();
  CRunningTempScript(const CRunningTempScript&) = delete;
  CRunningTempScript& operator=(const CRunningTempScript&) = delete;

 private:
  std::string m_sKept;
};
