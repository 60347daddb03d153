#pragma once
// One job of the batch runner. The runner hands each worker its own copy and the
// worker deletes it; the job's functions must not touch the run state or windows.
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT JThreadInfo {
 public:
  using RunFn = std::function<void(std::vector<std::string>* in, std::vector<std::string>* out)>;
  using PrepareFn = std::function<void(JThreadInfo* job)>;

  JThreadInfo() = default;
  JThreadInfo(const JThreadInfo&) = default;
  JThreadInfo& operator=(const JThreadInfo&) = default;
  virtual ~JThreadInfo();

  RunFn m_pfnRun;
  PrepareFn m_pfnPrepare;
  std::vector<std::string> m_asIn;
  // Objects of the job (not owned).
  std::vector<void*> m_objects;
  std::vector<std::string> m_asOut;
  // Shown in the log when the job starts; empty starts it silently.
  std::string m_sText;
  // The runner's object for the slot the job runs in (not owned).
  void* m_pSlotObject = nullptr;
  int m_nSlot = -1;
};
