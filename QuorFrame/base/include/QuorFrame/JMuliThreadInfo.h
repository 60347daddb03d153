#pragma once
// A list of batch jobs with the number that may run at once and the per-slot objects.
#include <vector>

#include "QuorFrame/JThreadInfo.h"
#include "QuorFrame/QuorFrameExport.h"
#include "platform/CArray.h"

class QUORFRAME_EXPORT JMuliThreadInfo : public plat::CArray<JThreadInfo, JThreadInfo&> {
 public:
  static constexpr int kDefaultThreads = 20;
  static constexpr int kMaxThreads = 100;

  JMuliThreadInfo() = default;
  JMuliThreadInfo(const JMuliThreadInfo&) = default;
  JMuliThreadInfo& operator=(const JMuliThreadInfo&) = default;
  virtual ~JMuliThreadInfo();

  // Stores n clamped to 1..100.
  void SetThreadCount(int n);

  int m_nThreadCount = kDefaultThreads;
  // One object per worker slot, handed to the job running there (not owned).
  std::vector<void*> m_slotObjects;
};
