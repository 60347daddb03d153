#include "download/Transfer.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace qcdownload {

namespace {

std::once_flag g_curlInit;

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
  const Clock::time_point t = Clock::now();
  // Waiting for the head counts too: a server that accepts and never answers is dead.
  // Before the connection stands the connect timeout decides: a full listen queue drops
  // the first attempts, and the system's own retries take seconds.
  if (s->connected && t - s->lastData > std::chrono::milliseconds(s->readTimeoutMs)) {
    s->stalled = true;
    return 1;
  }
  // Gaps alone do not bound a server that trickles a byte now and then.
  if (s->totalTimeoutMs > 0 && t - s->started > std::chrono::milliseconds(s->totalTimeoutMs)) {
    s->overtime = true;
    return 1;
  }
  return 0;
}

int OnPrereq(void* user, char*, char*, int, int) {
  auto* s = static_cast<Sink*>(user);
  if (!s->connected) {
    s->connected = true;
    s->lastData = Clock::now();
    if (s->onConnected) s->onConnected();
  }
  return CURL_PREREQFUNC_OK;
}

// A connection stands on this side before the server has accepted it; only its answer
// shows that the server had room.
size_t OnHeader(char*, size_t size, size_t count, void* user) {
  auto* s = static_cast<Sink*>(user);
  s->lastData = Clock::now();
  s->answered = true;
  return size * count;
}

// Called only for a socket of a new connection; one taken from the pool calls nothing.
int OnSocket(void* user, curl_socket_t, curlsocktype purpose) {
  if (purpose == CURLSOCKTYPE_IPCXN) static_cast<Sink*>(user)->newConnection = true;
  return CURL_SOCKOPT_OK;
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

}  // namespace

void InitCurl() {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SetUp(CURL* e, const DownloadOptions& o, const std::string& address, Sink& sink,
           char* errorBuffer, CHttpFetch::Result& r) {
  r = CHttpFetch::Result();
  const std::string url = TrimHeaderText(address);
  const bool https = StartsWithNoCase(url, "https://");
  if (!https && !StartsWithNoCase(url, "http://")) {
    r.error = "not an http or https address";
    return false;
  }
  if (!e) {
    r.error = "no transfer could be set up";
    return false;
  }
  if (!o.userName.empty() && !https) {
    r.error = "a user name and password are sent only over https";
    return false;
  }
  curl_easy_reset(e);
  errorBuffer[0] = 0;
  if (!o.userName.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(e, CURLOPT_USERNAME, o.userName.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, o.password.c_str());
  }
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
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnPrereq);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &sink);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &sink);
  curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, OnSocket);
  curl_easy_setopt(e, CURLOPT_SOCKOPTDATA, &sink);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Quorvid");
  // Error answers are not bodies: nothing of a 404 page lands in a file.
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  sink.readTimeoutMs = o.readTimeoutMs;
  sink.totalTimeoutMs = o.totalTimeoutMs;
  sink.started = sink.lastData = Clock::now();
  return true;
}

void Finish(CURL* e, CURLcode code, const Sink& sink, const DownloadOptions& o,
            const char* errorBuffer, CHttpFetch::Result& r) {
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
  r.bytes = sink.received;
  if (sink.cancelled) {
    r.error = "cancelled";
  } else if (sink.overtime) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "not complete within %ld ms in total (setting TotalTimeoutMs of [%s])",
                  o.totalTimeoutMs, DownloadOptions::kSection);
    r.error = text;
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
    r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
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

bool NeverReachedServer(CURLcode code, const Sink& sink, const CHttpFetch::Result& r) {
  if (sink.cancelled || sink.overtime || sink.tooLarge || sink.writeFailed) return false;
  if (code == CURLE_COULDNT_CONNECT) return true;
  if (sink.received > 0 || r.status != 0) return false;
  // A server out of room resets connections at once. (One that drops them leaves the
  // system to try again within the connect timeout; a connect that times out found no
  // server, and asking again would only wait as long once more.)
  return code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING;
}

std::chrono::milliseconds RetryDelay(int attempt) {
  static thread_local std::mt19937 rng{std::random_device{}()};
  const int shift = attempt < 1 ? 0 : (attempt > 5 ? 5 : attempt - 1);
  const int base = 100 << shift;  // 100 ms doubling, at most 3.2 s
  // Spread, so that clients refused together do not come back together.
  return std::chrono::milliseconds(base + static_cast<int>(rng() % static_cast<unsigned>(base)));
}

int OpenPart(const std::string& target, std::string& temp, std::string& error) {
  const int fd = plat::OpenTempBeside(target, temp);
  if (fd < 0) error = "the target folder cannot be written";
  return fd;
}

void ClosePart(int fd, const std::string& temp, const std::string& target, bool& ok,
               std::string& error) {
  // The body is on the disk before the name goes over to it, so that a crash cannot
  // leave an empty file under the target's name: the journal writes the rename after
  // the blocks it has seen allocated. Writing the pages out, rather than a full sync of
  // each file, spares every file of a batch a journal commit and a flush of the disk's
  // cache of its own.
  if (ok && ::sync_file_range(fd, 0, 0,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER) != 0 &&
      ::fdatasync(fd) != 0) {
    error = "the file could not be written";
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = "the file could not be written";
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::string("the file could not be put in place: ") + std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
}

bool RewindPart(int fd) { return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0; }

}  // namespace qcdownload
