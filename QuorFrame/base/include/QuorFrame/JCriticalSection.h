#pragma once
// A lock with the Enter/Leave shape the batch runner uses; each runner owns one.
#include <mutex>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT JCriticalSection {
 public:
  JCriticalSection() = default;
  JCriticalSection(const JCriticalSection&) = delete;
  JCriticalSection& operator=(const JCriticalSection&) = delete;

  void Enter() { m_mutex.lock(); }
  void Leave() { m_mutex.unlock(); }
  std::mutex& Mutex() { return m_mutex; }

 private:
  std::mutex m_mutex;
};
