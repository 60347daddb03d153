#pragma once
// A download batch: one item per file (name = web address, value = local file path)
// and the number of transfers that may run at once.
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/BillRecord.h"

class QUORFRAME_EXPORT DownloadInfo : public BillRecord {
 public:
  static constexpr int kDefaultThreads = 20;
  static constexpr int kMaxThreads = 100;

  DownloadInfo() = default;
  DownloadInfo(const DownloadInfo&) = default;
  DownloadInfo& operator=(const DownloadInfo&) = default;
  ~DownloadInfo() override;

  // Stores n clamped to 1..100.
  void SetThreadNum(int n);

  int m_nThreadNum = kDefaultThreads;
};
