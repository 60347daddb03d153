// HTTP over libcurl. A request runs on its own multi handle and is pumped only while the
// caller reads, so a body is never held in memory beyond what one read of the socket
// delivers.
#include "QuorStd/CAutoUpdater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

#include "QuorStd/CStringOpr.h"
#include "core/StdText.h"
#include "net/Sha256.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

struct CAutoUpdater::Request {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string pending;  // body bytes received and not yet handed out
  std::size_t pos = 0;
  std::uint64_t delivered = 0;
  bool done = false;
  CURLcode result = CURLE_OK;
  std::uint64_t maxBytes = 0;  // 0: unbounded
  std::function<bool(std::uint64_t, std::int64_t)> progress;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

const char* const kAgent = "AutoUpdateAgent";
const std::size_t kMaxUrl = 1024;

std::once_flag g_curlInit;

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<CAutoUpdater::Request*>(user);
  std::size_t n = size * count;
  // Refused before it is stored: a body over the bound ends the transfer.
  if (r->maxBytes && r->delivered + n > r->maxBytes) return 0;
  r->pending.append(data, n);
  r->delivered += n;
  return n;
}

// One round of the transfer: lets curl work, notes completion, and waits briefly for
// the socket when nothing new came.
void Pump(CAutoUpdater::Request* r) {
  int running = 0;
  if (curl_multi_perform(r->multi, &running) != CURLM_OK) {
    r->done = true;
    r->result = CURLE_RECV_ERROR;
    return;
  }
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(r->multi, &left)) {
    if (m->msg == CURLMSG_DONE) {
      r->done = true;
      r->result = m->data.result;
    }
  }
  if (r->progress) {
    curl_off_t announced = -1;
    if (curl_easy_getinfo(r->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK)
      announced = -1;
    // Told also of the end, so a progress shown reaches its total.
    if (!r->progress(r->delivered, static_cast<std::int64_t>(announced)) && !r->done) {
      r->done = true;
      r->result = CURLE_ABORTED_BY_CALLBACK;
      return;
    }
  }
  if (!r->done && r->pos == r->pending.size()) curl_multi_poll(r->multi, nullptr, 0, 200, nullptr);
}

// Runs the transfer until unread body bytes are there or it has ended.
void Fill(CAutoUpdater::Request* r) {
  if (r->pos == r->pending.size()) {
    r->pending.clear();
    r->pos = 0;
  }
  while (!r->done && r->pos == r->pending.size()) Pump(r);
}

long StatusOf(CAutoUpdater::Request* r) {
  long code = 0;
  curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// The transfer ended without error and delivered the length the server announced.
bool CompletedWhole(CAutoUpdater::Request* r) {
  if (!r->done || r->result != CURLE_OK) return false;
  long code = StatusOf(r);
  if (code < 200 || code > 299) return false;
  curl_off_t announced = -1;
  if (curl_easy_getinfo(r->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
      announced >= 0 && static_cast<std::uint64_t>(announced) != r->delivered)
    return false;
  return true;
}

enum class ReadResult { kOk, kFailed, kTooLarge };

ReadResult ReadAll(CAutoUpdater::Request* r, std::string& out, std::size_t limit) {
  out.clear();
  for (;;) {
    Fill(r);
    std::size_t n = r->pending.size() - r->pos;
    if (n == 0) break;
    if (out.size() + n > limit) return ReadResult::kTooLarge;
    out.append(r->pending, r->pos, n);
    r->pos += n;
  }
  return CompletedWhole(r) ? ReadResult::kOk : ReadResult::kFailed;
}

using quorstd_detail::Slashes;

std::string TrimBlanks(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  std::size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  return s.size() >= n && plat::EqualsNoCase(s.substr(0, n), prefix);
}

// Escapes what may not stand raw in an address: blanks, controls and bytes above 0x7F
// everywhere; before the query also the characters a browser escapes in a path. "\" in
// the path is taken as "/", as paths are everywhere in the suite.
std::string EscapeUnsafe(const std::string& url) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  bool inQuery = false;
  for (unsigned char c : url) {
    if (c == '?' || c == '#') inQuery = true;
    if (!inQuery && c == '\\') c = '/';
    bool unsafe = c <= 0x20 || c >= 0x7F ||
                  (!inQuery && std::strchr("\"<>^`{|}", static_cast<char>(c)) != nullptr);
    if (unsafe) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The canonical form of an http or https address, or empty when it is not one.
std::string Canonical(const std::string& url, bool& https) {
  std::string s = TrimBlanks(url);
  if (StartsWithNoCase(s, "https://"))
    https = true;
  else if (StartsWithNoCase(s, "http://"))
    https = false;
  else
    return std::string();
  s = EscapeUnsafe(s);
  std::string out;
  CURLU* u = curl_url();
  if (!u) return std::string();
  char* text = nullptr;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, s.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host &&
      curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK && text)
    out = text;
  curl_free(host);
  curl_free(text);
  curl_url_cleanup(u);
  return out;
}

void FreeRequest(CAutoUpdater::Request* r) {
  if (!r) return;
  if (r->multi && r->easy) curl_multi_remove_handle(r->multi, r->easy);
  if (r->easy) curl_easy_cleanup(r->easy);
  if (r->multi) curl_multi_cleanup(r->multi);
  curl_slist_free_all(r->headers);
  delete r;
}

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

std::string ParentFolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}


// Copies from to a temporary file beside to and renames it over to, with the given
// permission bits.
bool CopyOver(const std::string& from, const std::string& to, mode_t mode) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::string temp;
  int out = plat::OpenTempBeside(to, temp);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buf, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0;
  ok = (::close(out) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), to.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

CAutoUpdater::CAutoUpdater() {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLSH* share = curl_share_init();
  if (share) {
    // Requests of one updater share name look-ups and TLS sessions, as one session would.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  m_hInternet = share;
}

CAutoUpdater::~CAutoUpdater() {
  for (Request* r : open_) FreeRequest(r);
  if (m_hInternet) curl_share_cleanup(static_cast<CURLSH*>(m_hInternet));
}

bool CAutoUpdater::InternetOkay() const { return m_hInternet != nullptr; }

CAutoUpdater::Request* CAutoUpdater::GetSession(std::string& url) {
  if (!m_hInternet) return nullptr;
  bool https = false;
  std::string canonical = Canonical(url, https);
  if (canonical.empty() || canonical.size() > kMaxUrl) return nullptr;
  url = canonical;

  auto* r = new Request;
  r->multi = curl_multi_init();
  r->easy = curl_easy_init();
  if (!r->multi || !r->easy) {
    FreeRequest(r);
    return nullptr;
  }
  CURL* e = r->easy;
  curl_easy_setopt(e, CURLOPT_URL, canonical.c_str());
  curl_easy_setopt(e, CURLOPT_SHARE, static_cast<CURLSH*>(m_hInternet));
  curl_easy_setopt(e, CURLOPT_USERAGENT, kAgent);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves https for plain http.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, std::max(1L, m_nConnectTimeoutS));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, m_nStallTimeoutS));
  r->maxBytes = m_nMaxFileBytes;
  if (m_nMaxFileBytes)
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_nMaxFileBytes));
  r->progress = m_fnProgress;
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->error);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r);
  // Always the server's current copy, never a cached one.
  r->headers = curl_slist_append(r->headers, "Cache-Control: no-cache");
  r->headers = curl_slist_append(r->headers, "Pragma: no-cache");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
  if (curl_multi_add_handle(r->multi, e) != CURLM_OK) {
    FreeRequest(r);
    return nullptr;
  }

  // Opened means the server answered with success: wait for the first body bytes or
  // the end of the transfer. A transfer that breaks once the body has begun fails
  // when it is read.
  Fill(r);
  long code = StatusOf(r);
  if ((r->done && r->result != CURLE_OK && r->delivered == 0) || code < 200 || code > 299) {
    FreeRequest(r);
    return nullptr;
  }
  open_.push_back(r);
  return r;
}

void CAutoUpdater::CloseSession(Request* request) {
  auto it = std::find(open_.begin(), open_.end(), request);
  if (it == open_.end()) return;
  open_.erase(it);
  FreeRequest(request);
}

bool CAutoUpdater::DownloadConfig(Request* r, char* buffer, std::size_t size,
                                  std::size_t* bytesRead) {
  std::size_t got = 0;
  if (r && buffer) {
    while (got < size) {
      Fill(r);
      std::size_t n = std::min(size - got, r->pending.size() - r->pos);
      if (n == 0) break;
      std::memcpy(buffer + got, r->pending.data() + r->pos, n);
      r->pos += n;
      got += n;
    }
  }
  if (bytesRead) *bytesRead = got;
  return got > 0;
}

bool CAutoUpdater::DownloadFile(Request* r, const std::string& path) {
  if (!r || path.empty()) return false;
  std::string target = Slashes(path);
  std::string temp;
  int fd = plat::OpenTempBeside(target, temp);
  if (fd < 0) return false;
  bool ok = true;
  for (;;) {
    Fill(r);
    std::size_t n = r->pending.size() - r->pos;
    if (n == 0) break;
    if (!WriteAll(fd, r->pending.data() + r->pos, n)) {
      ok = false;
      break;
    }
    r->pos += n;
  }
  ok = ok && CompletedWhole(r) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

int CAutoUpdater::CheckForUpdate(const std::string& url, std::string& text) {
  if (!InternetOkay()) return UpdateNoConnection;
  std::string address = url;
  Request* r = GetSession(address);
  if (!r) return UpdateNoSession;
  std::string body;
  ReadResult read = ReadAll(r, body, kMaxTextBytes);
  CloseSession(r);
  if (read != ReadResult::kOk || body.empty()) return UpdateNoData;

  text = BodyText(std::move(body), true);
  return UpdateOk;
}

std::string CAutoUpdater::BodyText(std::string body, bool toFirstZero) {
  std::string decoded;
  if (body.size() >= 2 &&
      (body.compare(0, 2, "\xFF\xFE") == 0 || body.compare(0, 2, "\xFE\xFF") == 0)) {
    const char* from = body[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
    plat::ConvertEncoding(std::string_view(body).substr(2), from, "UTF-8", decoded, true);
  } else {
    if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
    decoded = std::move(body);
  }
  if (toFirstZero) {
    const std::size_t zero = decoded.find('\0');
    if (zero != std::string::npos) decoded.resize(zero);
  }
  if (!plat::IsValidUtf8(decoded)) decoded = plat::GbkToUtf8(decoded);
  return TrimBlanks(decoded);
}

std::string CAutoUpdater::GetHttpText(const std::string& url) {
  CAutoUpdater updater;
  std::string text;
  if (updater.CheckForUpdate(url, text) != UpdateOk) return std::string();
  return text;
}

std::string CAutoUpdater::GetFileVersion(const std::string& path) {
  if (path.empty()) return std::string();
  // The recorded version in full; the library's "none found" text has three parts only.
  std::string full = CStringOpr::GetSoftwareVersion(path.c_str(), "%d.%d.%d.%d");
  int v[4];
  char tail = 0;
  if (std::sscanf(full.c_str(), "%d.%d.%d.%d%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4)
    return std::string();
  char buf[64];
  if (v[2] == 0 && v[3] == 0) {
    if (v[0] == 0 && v[1] == 0) return std::string();
    std::snprintf(buf, sizeof buf, "%d.%d", v[0], v[1]);
  } else {
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  }
  return buf;
}

bool CAutoUpdater::IsDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int CAutoUpdater::CompareVersions(const std::string& a, const std::string& b) {
  // Parts are compared as digit strings, so no length of number overflows.
  auto split = [this](const std::string& v, std::vector<std::string>& parts) {
    parts.clear();
    if (v.empty()) return false;
    std::size_t start = 0;
    for (;;) {
      std::size_t dot = v.find('.', start);
      std::string piece =
          v.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      if (!IsDigits(piece) || parts.size() == 4) return false;
      std::size_t nz = piece.find_first_not_of('0');
      parts.push_back(nz == std::string::npos ? std::string() : piece.substr(nz));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    parts.resize(4);
    return true;
  };
  std::vector<std::string> pa, pb;
  if (!split(a, pa)) return -21;
  if (!split(b, pb)) return -22;
  for (int i = 0; i < 4; ++i) {
    if (pa[i].size() != pb[i].size()) return pa[i].size() > pb[i].size() ? 1 : -1;
    int c = pa[i].compare(pb[i]);
    if (c != 0) return c > 0 ? 1 : -1;
  }
  return 0;
}

std::string CAutoUpdater::GetExecutable() { return plat::ProgramFile(); }

std::string CAutoUpdater::Sha256Hex(const std::string& data) {
  quornet::Sha256 h;
  h.Update(data.data(), data.size());
  return quornet::HexOf(h.Finish());
}

std::string CAutoUpdater::FileSha256(const std::string& path) {
  int fd = ::open(Slashes(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  quornet::Sha256 h;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::string();
    }
    if (n == 0) break;
    h.Update(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return quornet::HexOf(h.Finish());
}

bool CAutoUpdater::VerifyFile(const std::string& path, std::int64_t expectedSize,
                              const std::string& expectedSha256) {
  struct stat st {};
  if (::stat(Slashes(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (expectedSize >= 0 && st.st_size != expectedSize) return false;
  if (expectedSha256.empty()) return true;
  std::string actual = FileSha256(path);
  return !actual.empty() && plat::EqualsNoCase(actual, TrimBlanks(expectedSha256));
}

bool CAutoUpdater::Switch(const std::string& program, const std::string& newFile, bool delay,
                          std::int64_t expectedSize, const std::string& expectedSha256) {
  // Renaming over a running program is allowed here, so nothing waits for a restart.
  (void)delay;
  std::string prog = Slashes(program);
  std::string fresh = Slashes(newFile);
  if (prog.empty() || fresh.empty()) return false;
  struct stat ns {
  }, ps{};
  // lstat: a link would be moved as a link, leaving the program pointing elsewhere.
  if (::lstat(fresh.c_str(), &ns) != 0 || !S_ISREG(ns.st_mode) || ns.st_size == 0) return false;
  if ((expectedSize >= 0 || !expectedSha256.empty()) &&
      !VerifyFile(fresh, expectedSize, expectedSha256))
    return false;
  if (::stat(prog.c_str(), &ps) != 0 || !S_ISREG(ps.st_mode)) return false;
  if (ns.st_dev == ps.st_dev && ns.st_ino == ps.st_ino) return false;

  std::string folder = ParentFolderOf(prog);
  std::string backup = folder.empty()
                           ? std::string("OldExecutable.bak")
                           : (folder == "/" ? folder : folder + "/") + "OldExecutable.bak";
  ::unlink(backup.c_str());
  // The backup is a second name of the old file, so the program path never goes missing.
  if (::link(prog.c_str(), backup.c_str()) != 0 && !CopyOver(prog, backup, ps.st_mode & 07777))
    return false;

  mode_t mode = ps.st_mode & 07777;
  if (::chmod(fresh.c_str(), mode) == 0 && ::rename(fresh.c_str(), prog.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  if (!CopyOver(fresh, prog, mode)) return false;
  ::unlink(fresh.c_str());
  return true;
}
