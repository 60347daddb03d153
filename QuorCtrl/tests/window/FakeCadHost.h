#pragma once
// A recording CAD host: tests say whether one runs, whether it starts, how many
// drawings it has, and read back every call in order.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorCtrl/window/ICadHost.h"

class FakeCadHost : public ICadHost {
 public:
  bool registered = true;
  bool running = false;          // Attach succeeds
  bool startSucceeds = true;
  bool processAlive = true;
  int documents = 1;
  bool hasMainWindow = false;
  QRect mainWindow;
  bool throwOnSend = false;
  // Called by StartProcess after a successful start (e.g. to make the plug-in appear).
  std::function<void()> onStarted;
  // Attach succeeds once the host has been started, when set.
  bool attachAfterStart = true;

  std::vector<std::string> calls;     // every call, in order
  std::vector<std::string> commands;  // SendCommand lines, exactly
  std::vector<std::vector<std::string>> starts;

  bool IsRegistered() override { return registered; }
  bool Attach() override {
    calls.push_back("Attach");
    return running;
  }
  bool StartProcess(const std::vector<std::string>& argv) override {
    calls.push_back("StartProcess");
    starts.push_back(argv);
    if (!startSucceeds) return false;
    if (attachAfterStart) running = true;
    if (onStarted) onStarted();
    return true;
  }
  bool ProcessRunning() override { return processAlive; }
  void SetVisible(bool v) override { calls.push_back(v ? "Visible=1" : "Visible=0"); }
  void SetWindowState(int s) override { calls.push_back("WindowState=" + std::to_string(s)); }
  int DocumentCount() override { return documents; }
  bool AddDocument(const std::string& t) override {
    calls.push_back("Add " + t);
    ++documents;
    return true;
  }
  bool MainWindowRect(QRect& r) override {
    r = mainWindow;
    return hasMainWindow;
  }
  void BringToFront() override { calls.push_back("Front"); }
  void SendCommand(const std::string& line) override {
    if (throwOnSend) throw std::runtime_error("busy");
    calls.push_back("Send " + line);
    commands.push_back(line);
  }
  void Detach() override { calls.push_back("Detach"); }
};
