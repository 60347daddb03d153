#pragma once
// The CAD host as the window framework's starter reaches it: QuorHost is the host
// program, found running through its named mutex or started as a process, and driven
// through its automation socket. The main application installs one at start-up
// (SetCadHost), so that the framework's commands for the host reach QuorHost.
#include <sys/types.h>

#include <string>
#include <vector>

#include "QuorCtrl/window/ICadHost.h"
#include "cadhost/HostAutomation.h"

#define CADHOSTSTARTER_EXPORT __attribute__((visibility("default")))

namespace cadhost {

class CADHOSTSTARTER_EXPORT HostStarter : public ICadHost {
 public:
  // The host program to start; empty: QuorHost beside the running program.
  explicit HostStarter(std::string program = std::string());
  ~HostStarter() override;

  const std::string& Program() const { return program_; }

  bool IsRegistered() override;
  bool Attach() override;
  // The starter names the other platform's program and its profile switch ("/p NAME"):
  // QuorHost stands for that program, so argv[0] is replaced and the switch becomes
  // QuorHost's --profile; other switches of that form are dropped, the rest (drawings)
  // passed on.
  bool StartProcess(const std::vector<std::string>& argv) override;
  bool ProcessRunning() override;
  // The started host's process id while it runs, -1 before or after.
  pid_t ProcessId() const { return pid_; }
  void SetVisible(bool visible) override;
  void SetWindowState(int state) override;
  int DocumentCount() override;
  bool AddDocument(const std::string& templateName) override;
  bool MainWindowRect(QRect& rect) override;
  void BringToFront() override;
  // Throws std::runtime_error with the host's reason when the line is refused.
  void SendCommand(const std::string& line) override;
  void Detach() override;

  // The arguments StartProcess hands QuorHost for the starter's vector.
  std::vector<std::string> HostArguments(const std::vector<std::string>& argv) const;

 private:
  std::string program_;
  AutomationClient client_;
  pid_t pid_ = -1;
};

}  // namespace cadhost
