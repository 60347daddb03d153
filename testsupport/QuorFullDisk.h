#pragma once
// A full disk for tests that cannot mount one: the work runs in a forked child whose
// files cannot grow past a byte limit (RLIMIT_FSIZE with SIGXFSZ ignored), so a write
// past the limit fails with EFBIG, as a write to a full disk fails with ENOSPC.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>

namespace quortest {

// The child's exit code: what work returned (0 to 125), 126 when it threw, or -1 when
// the child did not end normally.
inline int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& work) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(125);
    int code = 126;
    try {
      code = work();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quortest
