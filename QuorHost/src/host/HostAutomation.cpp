#include "cadhost/HostAutomation.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"
#include "platform/NamedMutex.h"

namespace cadhost {

struct MutexHolder {
  std::unique_ptr<plat::NamedMutex> m;
};

struct AutomationServer::Conn {
  int fd = -1;
  std::string in;
};

namespace {

constexpr std::size_t kMaxRequest = 64 * 1024;

bool FillAddress(sockaddr_un& addr, const std::string& path) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool SamePeerUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::geteuid();
}

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

void SendAll(int fd, const std::string& s) {
  std::size_t off = 0;
  while (off < s.size()) {
    const ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    off += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string AutomationServer::SocketPath() { return plat::NamedMutex::LockDir() + "/QuorHost.sock"; }

AutomationServer::AutomationServer(Host& host) : host_(host), conns_(std::make_unique<std::vector<Conn>>()) {}

AutomationServer::~AutomationServer() {
  for (Conn& c : *conns_) ::close(c.fd);
  if (listen_ >= 0) {
    ::close(listen_);
    ::unlink(SocketPath().c_str());
  }
}

bool AutomationServer::Start(std::string* why) {
  if (listen_ >= 0) return true;
  int err = 0;
  auto m = plat::NamedMutex::Create(kMutexName, &err);
  if (!m || err == plat::kErrorAlreadyExists) {
    if (why) *why = err == plat::kErrorAlreadyExists ? "another host is running" : "the lock file cannot be made";
    return false;
  }
  const std::string path = SocketPath();
  sockaddr_un addr;
  if (!FillAddress(addr, path)) {
    if (why) *why = "the socket path is too long: " + path;
    return false;
  }
  // The mutex is ours, so a socket left there belongs to a host that has ended.
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    if (why) *why = std::string("the socket cannot be made: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::chmod(path.c_str(), 0600);
  listen_ = fd;
  mutex_ = std::make_unique<MutexHolder>();
  mutex_->m = std::move(m);
  return true;
}

std::string AutomationServer::Answer(const std::string& req) {
  AcApDocManager& docs = host_.Documents();
  if (req == "PING") return "OK";
  if (req == "DOCS") return "OK " + std::to_string(docs.documentCount());
  if (req.rfind("NEW", 0) == 0) {
    const std::string tmpl = req.size() > 4 ? req.substr(4) : std::string();
    return docs.appContextNewDocument(tmpl.empty() ? nullptr : tmpl.c_str()) == Acad::eOk ? "OK"
                                                                                            : "ERR cannot make a drawing";
  }
  if (req.rfind("SEND ", 0) == 0) {
    const std::string line = req.substr(5);
    if (line.empty()) return "ERR empty command line";
    if (!docs.curDocument()) return "ERR no drawing is open";
    // Typed into the current drawing's command line: it runs when the host next reads
    // input, like text the user types.
    docs.sendStringToExecute(docs.curDocument(), line.c_str());
    return "OK";
  }
  if (req == "WINDOW") {
    int x = 0, y = 0, w = 0, h = 0;
    if (!window_.rect || !window_.rect(x, y, w, h)) return "ERR no window";
    return "OK " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
  }
  if (req == "SHOW 0" || req == "SHOW 1") {
    if (!window_.show) return "ERR no window";
    window_.show(req == "SHOW 1");
    return "OK";
  }
  if (req.size() == 7 && req.rfind("STATE ", 0) == 0 && req[6] >= '1' && req[6] <= '3') {
    if (!window_.setState) return "ERR no window";
    window_.setState(req[6] - '0');
    return "OK";
  }
  if (req == "FRONT") {
    if (!window_.raise) return "ERR no window";
    window_.raise();
    return "OK";
  }
  return "ERR unknown request";
}

int AutomationServer::Poll() {
  if (listen_ < 0) return 0;
  for (;;) {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    if (!SamePeerUser(fd)) {
      ::close(fd);
      continue;
    }
    conns_->push_back({fd, std::string()});
  }
  int answered = 0;
  for (std::size_t i = 0; i < conns_->size();) {
    Conn& c = (*conns_)[i];
    char buf[4096];
    bool closed = false;
    for (;;) {
      const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        c.in.append(buf, static_cast<std::size_t>(n));
        if (c.in.size() > kMaxRequest) closed = true;
        if (closed) break;
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
      break;
    }
    std::size_t nl;
    while (!closed && (nl = c.in.find('\n')) != std::string::npos) {
      std::string req = c.in.substr(0, nl);
      c.in.erase(0, nl + 1);
      if (!req.empty() && req.back() == '\r') req.pop_back();
      // A request is one line: anything that could start another input is refused.
      const std::string answer = HasControl(req) ? "ERR control characters are not allowed" : Answer(req);
      SendAll(c.fd, answer + "\n");
      ++answered;
    }
    if (closed) {
      ::close(c.fd);
      conns_->erase(conns_->begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  return answered;
}

bool AutomationClient::HostRunning() {
  int err = 0;
  auto m = plat::NamedMutex::Create(AutomationServer::kMutexName, &err);
  return err == plat::kErrorAlreadyExists;
}

bool AutomationClient::Attach() {
  if (fd_ >= 0) return true;
  if (!HostRunning()) return false;
  sockaddr_un addr;
  if (!FillAddress(addr, AutomationServer::SocketPath())) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void AutomationClient::Detach() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AutomationClient::Request(const std::string& line, std::string& answer) {
  if (fd_ < 0 && !Attach()) return false;
  SendAll(fd_, line + "\n");
  answer.clear();
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char c;
    const ssize_t n = ::recv(fd_, &c, 1, 0);
    if (n <= 0) return false;
    if (c == '\n') return true;
    answer += c;
  }
}

bool AutomationClient::SendCommand(const std::string& line, std::string* why) {
  if (HasControl(line)) {
    if (why) *why = "control characters are not allowed";
    return false;
  }
  std::string a;
  if (!Request("SEND " + line, a)) {
    if (why) *why = "the host does not answer";
    return false;
  }
  if (a == "OK") return true;
  if (why) *why = a.rfind("ERR ", 0) == 0 ? a.substr(4) : a;
  return false;
}

int AutomationClient::DocumentCount() {
  std::string a;
  if (!Request("DOCS", a) || a.rfind("OK ", 0) != 0) return -1;
  return std::atoi(a.c_str() + 3);
}

bool AutomationClient::AddDocument(const std::string& templateName) {
  if (HasControl(templateName)) return false;
  std::string a;
  return Request(templateName.empty() ? "NEW" : "NEW " + templateName, a) && a == "OK";
}

bool AutomationClient::MainWindowRect(int& x, int& y, int& w, int& h) {
  std::string a;
  if (!Request("WINDOW", a) || a.rfind("OK ", 0) != 0) return false;
  return std::sscanf(a.c_str() + 3, "%d %d %d %d", &x, &y, &w, &h) == 4;
}

bool AutomationClient::SetVisible(bool visible) {
  std::string a;
  return Request(visible ? "SHOW 1" : "SHOW 0", a) && a == "OK";
}

bool AutomationClient::SetWindowState(int state) {
  std::string a;
  return state >= 1 && state <= 3 && Request("STATE " + std::to_string(state), a) && a == "OK";
}

bool AutomationClient::BringToFront() {
  std::string a;
  return Request("FRONT", a) && a == "OK";
}

}  // namespace cadhost
