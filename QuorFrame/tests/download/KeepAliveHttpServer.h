/*
 * Answers each request with whatever a callback returns for its path, on a port chosen by the
 * system. The constructor opens the socket and starts an accepting thread, which gives every
 * connection it keeps a handler thread of its own. The callback therefore runs on several threads
 * at once and must allow that. The destructor ends all the threads, so it can wait for a callback
 * that is still running.
 */
#pragma once
// A loopback HTTP/1.1 server that keeps connections open between requests, listens with
// a queue as short as asked, counts the connections it accepted, and can reset the first
// connections at once, as a server out of room does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quortest {

class KeepAliveHttpServer {
 public:
  // body(path) answers a request; an empty answer is a 404.
  KeepAliveHttpServer(int backlog, std::function<std::string(const std::string&)> body,
                      int resetFirst = 0)
      : body_(std::move(body)), resetLeft_(resetFirst) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, backlog);
    // The port was left at 0 for bind, so the system picked one; getsockname reads it back for
    // Url.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~KeepAliveHttpServer() {
    // The order matters: only the accepting thread adds to handlers_, so it is joined before the
    // vector is walked. The descriptor is closed last, when nobody polls it any more.
    stop_ = true;
    thread_.join();
    for (std::thread& t : handlers_) t.join();
    ::close(fd_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Connections() const { return connections_.load(); }
  int Requests() const { return requests_.load(); }

 private:
  void Run() {
    while (!stop_) {
      // Waiting at most 50 ms at a time lets the loop notice stop_ even when no client comes.
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      ++connections_;
      if (resetLeft_ > 0) {
        --resetLeft_;
        // Linger switched on with zero seconds makes close send a reset instead of an orderly end.
        linger l{1, 0};
        ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(c);
        continue;
      }
      handlers_.emplace_back([this, c] {
        Serve(c);
        ::close(c);
      });
    }
  }

  void Serve(int c) {
    std::string in;
    char buf[4096];
    while (!stop_) {
      const size_t end = in.find("\r\n\r\n");
      if (end == std::string::npos) {
        pollfd p{c, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready == 0) continue;
        if (ready < 0) return;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
        continue;
      }
      const std::string head = in.substr(0, end);
      // Bytes after the blank line stay in the buffer, so a following request that has already
      // arrived is answered without another read.
      in.erase(0, end + 4);
      ++requests_;
      // For "GET /f3 HTTP/1.1" the spaces are at 3 and 7, and the path is the three characters
      // from 4.
      const size_t sp1 = head.find(' ');
      const size_t sp2 = head.find(' ', sp1 + 1);
      const std::string body = body_(head.substr(sp1 + 1, sp2 - sp1 - 1));
      const std::string out = std::string(body.empty() ? "HTTP/1.1 404 X\r\n" : "HTTP/1.1 200 X\r\n") +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
      // send may take only part of the data, so it repeats from the offset reached. MSG_NOSIGNAL
      // turns a closed peer into an error return instead of a signal that would end the test
      // program.
      for (size_t off = 0; off < out.size();) {
        const ssize_t n = ::send(c, out.data() + off, out.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return;
        off += static_cast<size_t>(n);
      }
    }
  }

  std::function<std::string(const std::string&)> body_;
  int resetLeft_ = 0;  // touched by the accepting thread only
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> requests_{0};
  std::thread thread_;
  std::vector<std::thread> handlers_;
};

}  // namespace quortest
