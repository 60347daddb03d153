#pragma once
// Child processes started from an argument vector (never through a shell), with their
// standard output and standard error read through pipes. Each child leads its own
// process group, so cancelling it also ends whatever it started.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// Splits a command line into arguments by the quoting rules of the Windows command
// line: blanks separate arguments, "..." groups, backslashes are literal unless they
// stand before a quote (2n backslashes + quote: n backslashes and the quote toggles
// quoting; 2n+1: n backslashes and a literal quote), and "" inside quotes is a literal
// quote. The first argument (the program) takes backslashes literally and ends at the
// closing quote or the first blank.
PLATFORM_EXPORT std::vector<std::string> SplitCommandLine(const std::string& line);

class PLATFORM_EXPORT Process {
 public:
  struct Options {
    std::string workDir;        // empty: the caller's current folder
    bool mergeStderr = true;    // standard error into the standard output pipe
  };

  Process() = default;
  ~Process();  // kills a child that still runs and reaps it
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts argv[0] (searched in PATH when it has no "/") with standard input from
  // /dev/null. False with the errno value in Error() when the program cannot be started.
  bool Start(const std::vector<std::string>& argv, const Options& options);
  bool Start(const std::vector<std::string>& argv) { return Start(argv, Options()); }

  // Waits up to timeoutMs (0: no wait, negative: until something happens) for output
  // and appends what is available without blocking to out (and err when the streams are
  // separate). Returns the number of bytes appended, 0 when nothing came, -1 on a read
  // error (errno in Error()).
  long Read(std::string& out, std::string& err, int timeoutMs);
  long Read(std::string& out, int timeoutMs) {
    std::string err;
    long n = Read(out, err, timeoutMs);
    out += err;
    return n;
  }
  // True once both pipes reached end of file.
  bool OutputClosed() const { return outFd_ < 0 && errFd_ < 0; }

  // True when the child has ended (it is reaped then); does not block.
  bool TryWait();
  // Blocks until the child ends; returns ExitCode().
  int Wait();
  // Kills the child's whole process group (SIGKILL) and reaps the child.
  bool Kill();
  // Asks the child's process group to end (SIGTERM), waits up to graceMs for the child,
  // then kills what is left of the group (SIGKILL) and reaps the child.
  bool Terminate(int graceMs);

  // Kills the process group of every child of this process that still runs. Only
  // async-signal-safe calls: for a program that ends without unwinding (_exit, a fatal
  // signal), so that its console programs do not outlive it.
  static void KillAllChildren();

  bool Running() const { return pid_ > 0 && !ended_; }
  pid_t Pid() const { return pid_; }
  bool Ended() const { return ended_; }
  // The exit status of a child that exited, -1 while it runs or when a signal ended it.
  int ExitCode() const { return exitCode_; }
  // The signal that ended the child, 0 when it exited by itself.
  int TermSignal() const { return termSignal_; }
  int Error() const { return error_; }

 private:
  void CloseFds();
  void Reaped(int status);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
  int termSignal_ = 0;
  int error_ = 0;
};

}  // namespace plat
