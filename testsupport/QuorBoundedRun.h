#pragma once
// What a piece of work costs, for tests of hostile input: the peak resident memory it
// adds, and a run in a forked child under a CPU-time limit, so that work that would run
// for hours (a quadratic read) ends as a failed check instead of a hung test. Neither
// measures wall time: load on the machine does not move them.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace quortest {

namespace detail {
// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes; -1 when absent.
inline long long StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::atoll(line.c_str() + n) * 1024;
  return -1;
}
}  // namespace detail

// What a bound on memory allows besides the work's own bytes: nothing, except in a build
// with AddressSanitizer, whose allocator keeps what is freed in a quarantine (256 MB by
// default) and adds its shadow and red zones. The bound is the product's, not the
// instrumented build's.
inline long long AllocatorSlack(long long bound) {
#if defined(__SANITIZE_ADDRESS__)
  return bound + (256ll << 20);
#else
  (void)bound;
  return 0;
#endif
}

// The peak resident memory work adds above what the process holds when it starts: the
// kernel's high-water mark is reset to the current size first ("5" to clear_refs).
// -1 when the mark cannot be reset (no /proc).
inline long long PeakGrowth(const std::function<void()>& work) {
  {
    std::ofstream reset("/proc/self/clear_refs");
    if (!(reset << "5" << std::flush)) return -1;
  }
  const long long before = detail::StatusBytes("VmRSS:");
  work();
  const long long peak = detail::StatusBytes("VmHWM:");
  if (before < 0 || peak < 0) return -1;
  return peak > before ? peak - before : 0;
}

// Runs work in a forked child allowed cpuSeconds of processor time. The child's exit
// code: what work returned (0 to 125), 126 when it threw, -2 when it ran out of time,
// -1 when it ended otherwise (a crash: the signal is in *signal when given).
inline int RunWithCpuLimit(rlim_t cpuSeconds, const std::function<int()>& work,
                           int* signal = nullptr) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    rlimit rl{cpuSeconds, cpuSeconds + 1};
    if (::setrlimit(RLIMIT_CPU, &rl) != 0) ::_exit(125);
    int code = 126;
    try {
      code = work();
    } catch (...) {
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (signal && WIFSIGNALED(status)) *signal = WTERMSIG(status);
  if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) return -2;
  return -1;
}

}  // namespace quortest
