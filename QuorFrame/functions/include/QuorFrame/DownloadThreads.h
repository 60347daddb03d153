#pragma once
// Runs a download batch as at most m_nThreadNum transfers at once over a pool of kept
// connections, on the calling thread, which reports each start into the batch progress
// window and pumps it, so that its cancel stops queueing and aborts the transfers under
// way. Connections are opened a few at a time, and a transfer that could not reach the
// server is tried again after a pause; every file that does not arrive is named in
// GetErrors. All state belongs to the call: batches on different threads never share it.
//
// A file is written under a temporary name beside its target and renamed over it only
// when the whole body of a 2xx answer arrived, so a failed transfer leaves the target
// as it was.
#include <atomic>
#include <string>
#include <vector>

#include "QuorFrame/DownloadInfo.h"
#include "QuorFrame/DownloadOptions.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT DownloadThreads : public DownloadInfo {
 public:
  DownloadThreads();
  // Copies the record, the limits and the root; not the results of a run.
  DownloadThreads(const DownloadThreads& other);
  DownloadThreads& operator=(const DownloadThreads& other);
  ~DownloadThreads() override;

  // Downloads every item of info. showProgress non-zero opens the batch progress window
  // when none is open. 1 when every file was written (also for an empty list), else 0;
  // GetWrittenCount tells how many were. The third argument is not used.
  int DownLoad(const DownloadInfo& info, int showProgress, int reserved = 0);

  // Stops queueing and aborts running transfers (any thread).
  void RequestCancel() { m_bCancel.store(true); }

  int GetStartedCount() const { return m_nStarted; }
  int GetWrittenCount() const { return m_nWritten; }
  int GetFailedCount() const { return m_nFailed; }
  bool WasCancelled() const { return m_bWasCancelled; }
  // One text per failed job: address and reason.
  const std::vector<std::string>& GetErrors() const { return m_asErrors; }

  DownloadOptions m_options;
  // When set, every target must lie inside this folder (no "..", no link out).
  std::string m_sRoot;
  // The slot given to the last job started.
  int m_nCurSlot = -1;

 private:
  std::atomic<bool> m_bCancel{false};
  int m_nStarted = 0;
  int m_nWritten = 0;
  int m_nFailed = 0;
  bool m_bWasCancelled = false;
  std::vector<std::string> m_asErrors;
};
