#pragma once
// Running a program as a child in a test: its standard output and error apart, its exit
// status; and the staged install tree the tests' programs run from.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Process.h"

namespace quortest {

struct ProgramResult {
  int status = -1;
  std::string out, err;
};

// Runs argv to its end in workDir (the current folder when empty); status -1 when it
// could not be started.
inline ProgramResult RunArgv(const std::vector<std::string>& argv, const std::string& workDir = std::string()) {
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  opt.workDir = workDir;
  ProgramResult r;
  if (!p.Start(argv, opt)) return r;
  while (!p.OutputClosed()) {
    if (p.Read(r.out, r.err, -1) < 0) break;
  }
  r.status = p.Wait();
  return r;
}

// Tests run in <build>/tests; the install tree is staged in <build>/stage.
inline std::filesystem::path StageDir() {
  return std::filesystem::path(plat::ProgramFile()).parent_path().parent_path() / "stage";
}

// Ends a program a test started on its own if the test leaves before the program has
// quit: a host left running would keep the test runner's output open until its time-out.
template <class Starter>
class EndAtScopeExit {
 public:
  explicit EndAtScopeExit(Starter& starter) : starter_(starter) {}
  EndAtScopeExit(const EndAtScopeExit&) = delete;
  EndAtScopeExit& operator=(const EndAtScopeExit&) = delete;
  ~EndAtScopeExit() {
    if (!starter_.ProcessRunning()) return;
    const pid_t pid = starter_.ProcessId();
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0) return;
    int status = 0;
    ::waitpid(pid, &status, 0);
  }

 private:
  Starter& starter_;
};

}  // namespace quortest
