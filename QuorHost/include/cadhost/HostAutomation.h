#pragma once
// Reaching a running host from another program: the host holds a named mutex while it
// runs and serves a local socket beside the lock files (a folder only its user can
// enter; peers of another user are refused). Requests are lines: a command line for the
// current drawing (typed, so it runs when the host next reads input), the number of
// open drawings, a new drawing, and the main window (shown, maximised, raised, where).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cadhost/CadHostExport.h"

namespace cadhost {

class Host;
struct MutexHolder;

class CADHOST_EXPORT AutomationServer {
 public:
  static constexpr const char* kMutexName = "QuorHostApplication";
  explicit AutomationServer(Host& host);
  ~AutomationServer();
  AutomationServer(const AutomationServer&) = delete;
  AutomationServer& operator=(const AutomationServer&) = delete;

  // False (with the reason) when another host already runs or the socket cannot be made.
  bool Start(std::string* why = nullptr);
  bool Running() const { return listen_ >= 0; }
  // Serves what is waiting, without blocking; the number of requests answered. The host
  // calls it from its own loop (the window's timer).
  int Poll();

  static std::string SocketPath();

  // What the host's window does for other programs; a host without a window leaves it
  // empty and answers that it has none.
  struct WindowControl {
    std::function<bool(int& x, int& y, int& w, int& h)> rect;  // screen rectangle
    std::function<void(bool visible)> show;
    std::function<void(int state)> setState;  // 1 normal, 2 minimised, 3 maximised
    std::function<void()> raise;
  };
  void SetWindowControl(WindowControl control) { window_ = std::move(control); }

 private:
  struct Conn;
  std::string Answer(const std::string& request);
  Host& host_;
  int listen_ = -1;
  std::unique_ptr<MutexHolder> mutex_;
  std::unique_ptr<std::vector<Conn>> conns_;
  WindowControl window_;
};

class CADHOST_EXPORT AutomationClient {
 public:
  AutomationClient() = default;
  ~AutomationClient() { Detach(); }
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;

  // True while some host holds the mutex.
  static bool HostRunning();
  // Connects to the running host; false when none answers.
  bool Attach();
  bool Attached() const { return fd_ >= 0; }
  // A command line for the current drawing; false (with the host's reason) when refused.
  bool SendCommand(const std::string& line, std::string* why = nullptr);
  // Open drawings; -1 when the host does not answer.
  int DocumentCount();
  bool AddDocument(const std::string& templateName = std::string());
  // The host's main window; false when it has none (or does not answer).
  bool MainWindowRect(int& x, int& y, int& w, int& h);
  bool SetVisible(bool visible);
  bool SetWindowState(int state);
  bool BringToFront();
  void Detach();
  // How long to wait for an answer (milliseconds).
  int timeoutMs = 10000;

 private:
  bool Request(const std::string& line, std::string& answer);
  int fd_ = -1;
};

}  // namespace cadhost
