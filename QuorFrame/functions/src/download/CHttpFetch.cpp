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
#include <random>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

const char* const DownloadOptions::kSection = "FKEY_DOWNLOAD";

namespace {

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
  if (ReadLong(file, "MaxRedirects", 0, 50, v)) o.maxRedirects = static_cast<long>(v);
  if (ReadLong(file, "MaxFileBytes", 1, INT64_MAX, v)) o.maxFileBytes = v;
  if (ReadLong(file, "MaxTextBytes", 1, INT64_MAX, v)) o.maxTextBytes = v;
  std::string ca;
  if (plat::ReadProfileString(file, kSection, "CAFile", ca)) o.caFile = ca;
  return o;
}

namespace {

std::once_flag g_curlInit;

using Clock = std::chrono::steady_clock;

// What one transfer writes into and watches.
struct Sink {
  int fd = -1;                  // file body, or
  std::string* text = nullptr;  // text body
  std::int64_t limit = 0;
  std::int64_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  bool stalled = false;
  bool cancelled = false;
  const std::atomic<bool>* cancel = nullptr;
  const std::function<bool(std::int64_t, std::int64_t)>* progress = nullptr;
  long readTimeoutMs = 0;
  Clock::time_point lastData;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (s->received + static_cast<std::int64_t>(n) > s->limit) {
    s->tooLarge = true;
    return 0;
  }
  if (s->text) {
    s->text->append(data, n);
  } else {
    size_t off = 0;
    while (off < n) {
      ssize_t w = ::write(s->fd, data + off, n - off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        s->writeFailed = true;
        return 0;
      }
      off += static_cast<size_t>(w);
    }
  }
  s->received += static_cast<std::int64_t>(n);
  s->lastData = Clock::now();
  return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* s = static_cast<Sink*>(user);
  if ((s->cancel && s->cancel->load()) ||
      (s->progress && *s->progress && !(*s->progress)(now, total))) {
    s->cancelled = true;
    return 1;
  }
  // Waiting for the head counts too: a server that accepts and never answers is dead.
  if (Clock::now() - s->lastData > std::chrono::milliseconds(s->readTimeoutMs)) {
    s->stalled = true;
    return 1;
  }
  return 0;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

std::string TrimHeaderText(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// A new file beside path under a name nobody has.
int OpenTempBeside(const fs::path& path, std::string& temp) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".part-%012llx",
                  static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
    temp = (path.parent_path() / ("." + path.filename().string() + suffix)).string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

struct CHttpFetch::Impl {
  CURL* easy = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  Impl() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    easy = curl_easy_init();
  }
  ~Impl() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Runs url into sink; fills everything of r but ok.
  void Perform(const DownloadOptions& o, const std::string& address, Sink& sink, Result& r) {
    r = Result();
    const std::string url = TrimHeaderText(address);
    bool https = StartsWithNoCase(url, "https://");
    if (!https && !StartsWithNoCase(url, "http://")) {
      r.error = "not an http or https address";
      return;
    }
    if (!easy) {
      r.error = "no transfer could be set up";
      return;
    }
    CURL* e = easy;
    curl_easy_reset(e);
    error[0] = 0;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https for plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, o.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Quorvid");
    // Error answers are not bodies: nothing of a 404 page lands in a file.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    sink.readTimeoutMs = o.readTimeoutMs;
    sink.lastData = Clock::now();

    const CURLcode code = curl_easy_perform(e);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
    r.bytes = sink.received;
    if (sink.cancelled) {
      r.error = "cancelled";
    } else if (sink.stalled) {
      r.error = "no data from the server within the read timeout";
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "larger than the allowed size";
    } else if (sink.writeFailed) {
      r.error = "the file could not be written";
    } else if (code == CURLE_PARTIAL_FILE) {
      r.error = "the answer ended before its announced length";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
      r.error = "too many redirects";
    } else if (code != CURLE_OK) {
      r.error = error[0] ? error : curl_easy_strerror(code);
      if (r.status >= 300) r.error = "HTTP status " + std::to_string(r.status);
    } else if (r.status < 200 || r.status > 299) {
      r.error = "HTTP status " + std::to_string(r.status);
    } else {
      curl_off_t announced = -1;
      if (curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
          announced >= 0 && announced != sink.received)
        r.error = "the answer ended before its announced length";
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
  const int fd = OpenTempBeside(path, temp);
  if (fd < 0) {
    r.error = "the target folder cannot be written";
    return r;
  }
  Sink sink;
  sink.fd = fd;
  sink.limit = m_options.maxFileBytes;
  sink.cancel = cancel;
  sink.progress = &m_fnProgress;
  m_impl->Perform(m_options, url, sink, r);
  bool ok = r.error.empty();
  if (ok && ::fdatasync(fd) != 0) {
    r.error = "the file could not be written";
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    r.error = "the file could not be written";
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    r.error = std::string("the file could not be put in place: ") + std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  r.ok = ok;
  return r;
}

CHttpFetch::Result CHttpFetch::ToText(const std::string& url, std::string& body,
                                      const std::atomic<bool>* cancel) {
  Result r;
  std::string text;
  Sink sink;
  sink.text = &text;
  sink.limit = m_options.maxTextBytes;
  sink.cancel = cancel;
  sink.progress = &m_fnProgress;
  m_impl->Perform(m_options, url, sink, r);
  r.ok = r.error.empty();
  if (r.ok) body.swap(text);
  return r;
}
