/*
 * Fetches one address into a file or a string over a single libcurl handle, which the object keeps
 * for its next call. ToFile and ToText each fill a Sink with destination, size limit, cancel flag
 * and progress callback, then hand it to Impl::Perform, which runs the transfer and its retries.
 * An empty error text afterwards counts as success. The limits can be read from the settings file
 * by FromSettings.
 */
#include "QuorFrame/CHttpFetch.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Profile.h"
#include "download/Transfer.h"

namespace fs = std::filesystem;

const char* const DownloadOptions::kSection = "FKEY_DOWNLOAD";

namespace {

// Leaves value untouched and returns false when the key is absent, has no leading number,
// overflows or lies outside lo..hi. Trailing text is ignored, so "500ms" reads as 500.
bool ReadLong(const std::string& file, const char* key, long long lo, long long hi,
              long long& value) {
  std::string text;
  if (!plat::ReadProfileString(file, DownloadOptions::kSection, key, text)) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || errno != 0 || v < lo || v > hi) return false;
  value = v;
  return true;
}

}  // namespace

DownloadOptions DownloadOptions::FromSettings() {
  DownloadOptions o;
  const std::string file = STDGlobeInfo()->GetCfgsFile();
  long long v = 0;
  if (ReadLong(file, "ConnectTimeoutMs", 1, 3600000, v)) o.connectTimeoutMs = static_cast<long>(v);
  if (ReadLong(file, "ReadTimeoutMs", 1, 3600000, v)) o.readTimeoutMs = static_cast<long>(v);
  if (ReadLong(file, "TotalTimeoutMs", 0, INT32_MAX, v)) o.totalTimeoutMs = static_cast<long>(v);
  if (ReadLong(file, "MaxRedirects", 0, 50, v)) o.maxRedirects = static_cast<long>(v);
  if (ReadLong(file, "MaxFileBytes", 1, INT64_MAX, v)) o.maxFileBytes = v;
  if (ReadLong(file, "MaxTextBytes", 1, INT64_MAX, v)) o.maxTextBytes = v;
  std::string ca;
  if (plat::ReadProfileString(file, kSection, "CAFile", ca)) o.caFile = ca;
  return o;
}

struct CHttpFetch::Impl {
  CURL* easy = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  Impl() {
    qcdownload::InitCurl();
    easy = curl_easy_init();
  }
  ~Impl() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Runs url into sink, asking again with growing pauses while the server cannot be
  // reached; fills everything of r but ok.
  void Perform(const DownloadOptions& o, const std::string& address, qcdownload::Sink& sink,
               Result& r) {
    for (int attempt = 1;; ++attempt) {
      if (!qcdownload::SetUp(easy, o, address, sink, error, r)) return;
      const CURLcode code = curl_easy_perform(easy);
      qcdownload::Finish(easy, code, sink, o, error, r);
      // Success, the last permitted attempt or a failure after the server was reached ends the
      // loop with r as Finish left it.
      if (r.error.empty() || attempt >= qcdownload::kConnectAttempts ||
          !qcdownload::NeverReachedServer(code, sink, r))
        return;
      const auto until = qcdownload::Clock::now() + qcdownload::RetryDelay(attempt);
      // Waits in 10 ms slices so that a cancel is noticed during the pause. When the flag is set,
      // r still holds the failed attempt's error, so the result stays a failure.
      while (qcdownload::Clock::now() < until) {
        if (sink.cancel && sink.cancel->load()) return;
        if (sink.progress && *sink.progress && !(*sink.progress)(0, 0)) {
          r.error = "cancelled";
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // Clears what the failed attempt left in the sink before reusing it; if the part file cannot
      // be rewound, the earlier error stands.
      if (sink.fd >= 0 && !qcdownload::RewindPart(sink.fd)) return;
      if (sink.text) sink.text->clear();
      sink.received = 0;
      sink.connected = false;
    }
  }
};

CHttpFetch::CHttpFetch(const DownloadOptions& options)
    : m_options(options), m_impl(std::make_unique<Impl>()) {}

CHttpFetch::~CHttpFetch() = default;

CHttpFetch::Result CHttpFetch::ToFile(const std::string& url, const std::string& file,
                                      const std::atomic<bool>* cancel) {
  Result r;
  std::string target = file;
  // Done before the path is parsed, so "a\b.jpg" means b.jpg in folder a, not one oddly named
  // file.
  for (char& c : target)
    if (c == '\\') c = '/';
  const fs::path path(target);
  if (target.empty() || !path.has_filename() || target.back() == '/') {
    r.error = "no target file";
    return r;
  }
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (fs::is_directory(path, ec)) {
    r.error = "the target is a folder";
    return r;
  }
  std::string temp;
  const int fd = qcdownload::OpenPart(target, temp, r.error);
  if (fd < 0) return r;
  qcdownload::Sink sink;
  sink.fd = fd;
  sink.limit = m_options.maxFileBytes;
  sink.cancel = cancel;
  sink.progress = &m_fnProgress;
  m_impl->Perform(m_options, url, sink, r);
  bool ok = r.error.empty();
  // Runs after failures too, and ok is read back afterwards because putting the file in place can
  // itself fail.
  qcdownload::ClosePart(fd, temp, target, ok, r.error);
  r.ok = ok;
  return r;
}

CHttpFetch::Result CHttpFetch::ToText(const std::string& url, std::string& body,
                                      const std::atomic<bool>* cancel) {
  Result r;
  std::string text;
  qcdownload::Sink sink;
  sink.text = &text;
  sink.limit = m_options.maxTextBytes;
  sink.cancel = cancel;
  sink.progress = &m_fnProgress;
  m_impl->Perform(m_options, url, sink, r);
  r.ok = r.error.empty();
  // A failed fetch leaves the caller's string as it was.
  if (r.ok) body.swap(text);
  return r;
}
