#pragma once
// Runs a list of independent jobs on worker threads, at most m_nThreadCount at once,
// while the calling (user-interface) thread logs each start into the batch progress
// window, or to standard output when the suite runs without windows. Every worker is
// joined before StartThreads returns; slot state belongs to the runner, so two
// runners never share it.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QuorFrame/JCriticalSection.h"
#include "QuorFrame/JMuliThreadInfo.h"
#include "QuorFrame/QuorFrameExport.h"

class CRegWnd;

class QUORFRAME_EXPORT JMuliThread : public JMuliThreadInfo {
 public:
  JMuliThread() = default;
  // Waits for any workers still running.
  ~JMuliThread() override;
  JMuliThread(const JMuliThread&) = delete;
  JMuliThread& operator=(const JMuliThread&) = delete;

  // Runs every job of list; 0 for an empty list or when a worker could not be started,
  // else 1. Returns after every started worker has ended.
  int StartThreads(const JMuliThreadInfo& list, CRegWnd* parent = nullptr, int pump = 0);
  // Runs the jobs in batches of at most batch jobs (all at once when batch < 1), each
  // with the list's thread limit and slot objects; 0 as soon as a batch fails, else 1.
  int StartStepThreads(JMuliThreadInfo& list, int batch, CRegWnd* parent = nullptr, int pump = 0);

  // Stops further starts (any thread); running jobs finish. Cleared by the next run.
  void RequestCancel() { m_bCancel.store(1); }
  bool CancelRequested() const { return m_bCancel.load() != 0; }

  // Jobs started by the last StartThreads.
  int GetStartedCount() const { return m_nStarted; }

  // The worker's entry: prepares and runs the job, frees its slot and deletes it.
  static int ThreadProc(JMuliThread* runner, JThreadInfo* job);

  int m_nFreeSlot = -1;

 private:
  bool isAnyThreadFree();
  bool isThreadComplete();
  void FreeSlot(int slot);
  void JoinAll();
  bool Cancelled() const;
  // The batch window while it lives, else null.
  CRegWnd* Dlg() const;
  // The log: standard output without windows, else the batch window when there is one.
  void Log(const std::string& text);

  JCriticalSection m_lock;
  std::condition_variable m_slotFreed;
  std::vector<int> m_busy;
  std::vector<std::thread> m_threads;
  std::atomic<int> m_bCancel{0};
  int m_nStarted = 0;
  bool m_bWindowless = true;
  bool m_bInStep = false;
  // The batch progress window found at the start of a run, and its life token.
  CRegWnd* m_pDlg = nullptr;
  std::weak_ptr<void> m_dlgLife;
};
