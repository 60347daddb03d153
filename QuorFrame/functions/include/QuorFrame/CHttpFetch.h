#pragma once
// Single HTTP(S) transfers over libcurl with the suite's limits: http and https only,
// https verified (against DownloadOptions::caFile when set, else the system's
// authorities), a redirect never leaving https, bounded redirects, sizes and waits.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "QuorFrame/DownloadOptions.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CHttpFetch {
 public:
  struct Result {
    bool ok = false;
    long status = 0;  // last HTTP status, 0 when none arrived
    std::int64_t bytes = 0;
    std::string error;  // why it failed, empty when ok
  };

  explicit CHttpFetch(const DownloadOptions& options = DownloadOptions::FromSettings());
  ~CHttpFetch();
  CHttpFetch(const CHttpFetch&) = delete;
  CHttpFetch& operator=(const CHttpFetch&) = delete;

  // Stores the body of url in file, creating its folders. file is replaced only when a
  // 2xx answer arrived whole; otherwise it is left as it was. cancel (when given) aborts
  // the transfer once it becomes true. Connections are kept for the next call.
  Result ToFile(const std::string& url, const std::string& file,
                const std::atomic<bool>* cancel = nullptr);
  // The whole body of a 2xx answer, up to options.maxTextBytes (a longer one fails).
  Result ToText(const std::string& url, std::string& body,
                const std::atomic<bool>* cancel = nullptr);

  const DownloadOptions& Options() const { return m_options; }

  // Called on the calling thread while a transfer runs, with the bytes received and the
  // announced total (0 when unknown); false cancels the transfer.
  std::function<bool(std::int64_t done, std::int64_t total)> m_fnProgress;

 private:
  struct Impl;
  DownloadOptions m_options;
  std::unique_ptr<Impl> m_impl;
};
