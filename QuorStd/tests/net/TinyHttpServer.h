/*
 * Connections are answered one after another on a single background thread, which the constructor
 * starts once the listening socket has its port. Tests register answers with Serve, build
 * addresses with Url and read the received heads back through Requests. The thread polls, accepts,
 * lets Handle parse and answer one request, then closes the connection. The route table and the
 * request log are shared with the test's thread and guarded by the mutex, while the atomic flag
 * ends the loop when the server is destroyed.
 */
#pragma once
// A one-thread HTTP/1.1 server on 127.0.0.1 with an ephemeral port, serving fixed
// responses by path, so download tests need no outside network. A response can be cut
// short to imitate a broken transfer.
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
  };

  TinyHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel test runs do not collide; getsockname
    // below reads back the choice.
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TinyHttpServer() {
    // The flag must be set before the join, or Run would never leave its loop. The listening
    // socket is closed after the join because the thread still polls it until then.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }

  void Serve(const std::string& path, Response r) {
    std::lock_guard<std::mutex> lock(mu_);
    // A second Serve for the same path replaces the first, so a test can change an answer between
    // requests.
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
  // Request heads received so far (request line and header lines).
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms limit bounds how long an idle loop takes to notice stop_.
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      Handle(c);
      ::close(c);
    }
  }

  static void SendAll(int c, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
      // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
      // would end the test program. A send may take part of the text, hence the offset.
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
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes two characters from position
    // 4: "/a". A query string stays part of the key.
    std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    Response r;
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      requests_.push_back(head);
      auto it = routes_.find(path);
      if (it != routes_.end()) {
        // Copied under the lock so that the slow sending happens without it.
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
      // A body of 2500 bytes becomes chunks of 3e8, 3e8 and 1f4 bytes (hexadecimal), then the zero
      // chunk that ends it.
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
    // The length header above still announces the full body, so the client sees a short transfer.
    // With chunked, the count includes the chunk framing; 0 sends the head alone.
    if (r.cutAfter >= 0 && static_cast<size_t>(r.cutAfter) < body.size()) body.resize(r.cutAfter);
    SendAll(c, out + body);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::map<std::string, Response> routes_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace quortest
