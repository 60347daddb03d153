#pragma once
// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, serving fixed responses by
// path, so download tests need no outside network. Each connection is served on a thread
// of its own. A response can be cut short, sent slowly or never sent, to imitate broken
// transfers and dead servers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quortest {

class TinyHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra header lines
    bool chunked = false;
    bool announceLength = true;  // Content-Length (when not chunked)
    long cutAfter = -1;          // close the connection after this many body bytes
    int delayMs = 0;             // wait this long before the head
    int pieceBytes = 0;          // with pieceDelayMs: send the body in pieces this large
    int pieceDelayMs = 0;        // ... waiting this long between pieces
    bool hang = false;           // read the request, then send nothing until stopped
  };

  TinyHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 256);  // a hundred clients may connect at once
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TinyHttpServer() {
    stop_ = true;
    thread_.join();
    for (std::thread& t : handlers_) t.join();
    ::close(fd_);
  }

  void Serve(const std::string& path, Response r) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = std::move(r);
  }
  void Serve(const std::string& path, const std::string& body) {
    Response r;
    r.body = body;
    Serve(path, r);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  // Number of requests answered or being answered.
  size_t RequestCount() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_.size();
  }
  // Request heads received so far (request line and header lines).
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      handlers_.emplace_back([this, c] {
        Handle(c);
        ::close(c);
      });
    }
  }

  // Sleeps up to ms, in short steps so that stopping the server is not held up.
  bool Wait(int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 10) ::usleep(10000);
    return !stop_;
  }

  static void SendAll(int c, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
      ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += static_cast<size_t>(n);
    }
  }

  void Handle(int c) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    head.resize(head.find("\r\n\r\n"));
    size_t sp1 = head.find(' ');
    size_t sp2 = head.find(' ', sp1 + 1);
    std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    Response r;
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      requests_.push_back(head);
      auto it = routes_.find(path);
      if (it != routes_.end()) {
        r = it->second;
        found = true;
      }
    }
    if (!found) {
      r.status = 404;
      r.body = "not found";
    }
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
    for (const std::string& h : r.headers) out += h + "\r\n";
    std::string body = r.body;
    if (r.chunked) {
      out += "Transfer-Encoding: chunked\r\n";
      std::string chunks;
      for (size_t i = 0; i < body.size(); i += 1000) {
        std::string part = body.substr(i, 1000);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        chunks += size + part + "\r\n";
      }
      chunks += "0\r\n\r\n";
      body = chunks;
    } else if (r.announceLength) {
      out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    }
    out += "\r\n";
    if (r.cutAfter >= 0 && static_cast<size_t>(r.cutAfter) < body.size()) body.resize(r.cutAfter);
    if (r.hang) {
      while (Wait(50)) {
      }
      return;
    }
    if (r.delayMs > 0 && !Wait(r.delayMs)) return;
    if (r.pieceBytes <= 0) {
      SendAll(c, out + body);
      return;
    }
    SendAll(c, out);
    for (size_t i = 0; i < body.size(); i += static_cast<size_t>(r.pieceBytes)) {
      if (i > 0 && !Wait(r.pieceDelayMs)) return;
      SendAll(c, body.substr(i, static_cast<size_t>(r.pieceBytes)));
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::map<std::string, Response> routes_;
  std::vector<std::string> requests_;
  std::thread thread_;
  std::vector<std::thread> handlers_;  // touched only by the accepting thread and the destructor
};

}  // namespace quortest
