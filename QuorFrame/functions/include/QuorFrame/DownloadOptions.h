#pragma once
// Limits and trust of the suite's HTTP transfers. Read from the configuration settings
// file (section "FKEY_DOWNLOAD") so that an installation, or a test, can tighten them.
#include <cstdint>
#include <string>

#include "QuorFrame/QuorFrameExport.h"

struct QUORFRAME_EXPORT DownloadOptions {
  static const char* const kSection;  // "FKEY_DOWNLOAD"

  // Keys "ConnectTimeoutMs", "ReadTimeoutMs", "TotalTimeoutMs", "MaxRedirects", "MaxFileBytes",
  // "MaxTextBytes" and "CAFile" of the section; absent or unusable values keep the
  // defaults below.
  static DownloadOptions FromSettings();

  long connectTimeoutMs = 15000;
  // A transfer that receives nothing for this long is given up.
  long readTimeoutMs = 60000;
  // The longest one transfer may take, however steadily data comes; 0 for no bound.
  long totalTimeoutMs = 1800000;
  long maxRedirects = 5;
  std::int64_t maxFileBytes = std::int64_t(2) << 30;
  std::int64_t maxTextBytes = std::int64_t(16) << 20;
  // Certificate authorities trusted for https besides none: empty uses the system's.
  std::string caFile;
  // Sent to the server with basic authentication, and only over https; never read from
  // or written to a settings file.
  std::string userName, password;
};
