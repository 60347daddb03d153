#include "platform/Process.h"

#include "platform/Containment.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "core/OsText.h"

extern char** environ;

namespace plat {
namespace {

using detail::IsBlank;

// Bytes read from one pipe per call, so a caller that pumps messages between reads
// stays responsive while a chatty child is drained.
constexpr size_t kReadCap = 64 * 1024;

// Appends what the non-blocking fd holds now. Returns bytes read; sets eof when the
// writer side is closed, -1 on an error.
long Drain(int fd, std::string& out, bool& eof) {
  char buf[8192];
  long total = 0;
  while (static_cast<size_t>(total) < kReadCap) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r > 0) {
      out.append(buf, static_cast<size_t>(r));
      total += r;
      continue;
    }
    if (r == 0) {
      eof = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    return -1;
  }
  return total;
}

// Leaders of the groups of the children that run now, for KillAllChildren. A fixed
// table of atomics, so that a signal handler or a thread that ends the process may read
// it whatever the other threads are doing.
constexpr int kChildSlots = 256;
std::atomic<pid_t> g_children[kChildSlots];

void NoteChild(pid_t pid) {
  for (auto& slot : g_children) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

void ForgetChild(pid_t pid) {
  for (auto& slot : g_children) {
    pid_t mine = pid;
    if (slot.compare_exchange_strong(mine, 0)) return;
  }
}

}  // namespace

void Process::KillAllChildren() {
  for (auto& slot : g_children) {
    const pid_t pid = slot.load();
    if (pid > 0) ::kill(-pid, SIGKILL);
  }
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  const size_t n = line.size();
  size_t i = 0;
  while (i < n && IsBlank(line[i])) ++i;
  if (i >= n) return args;

  // The program: no backslash escapes, quotes only group.
  {
    std::string a;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        a += line[i];
      }
      ++i;
    }
    args.push_back(a);
  }

  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::string a;
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (!quoted && IsBlank(c)) break;
      if (c == '\\') {
        size_t j = i;
        while (j < n && line[j] == '\\') ++j;
        size_t k = j - i;
        if (j < n && line[j] == '"') {
          a.append(k / 2, '\\');
          if (k % 2) {
            a += '"';
            i = j + 1;
          } else {
            i = j;  // the quote toggles quoting below
          }
        } else {
          a.append(k, '\\');
          i = j;
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          a += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      a += c;
      ++i;
    }
    args.push_back(a);
  }
  return args;
}

Process::~Process() {
  if (Running()) Kill();
  CloseFds();
}

void Process::CloseFds() {
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
  outFd_ = errFd_ = -1;
}

void Process::Reaped(int status) {
  ended_ = true;
  ForgetChild(pid_);
  if (WIFEXITED(status)) {
    exitCode_ = WEXITSTATUS(status);
    termSignal_ = 0;
  } else if (WIFSIGNALED(status)) {
    exitCode_ = -1;
    termSignal_ = WTERMSIG(status);
  }
}

bool Process::Start(const std::vector<std::string>& argv, const Options& options) {
  error_ = 0;
  if (pid_ > 0 || argv.empty() || argv[0].empty()) {
    error_ = pid_ > 0 ? EBUSY : EINVAL;
    return false;
  }
  if (Containment::Refuse(argv[0], "starting a program")) {
    error_ = EPERM;
    return false;
  }
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  auto closePipes = [&] {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
      if (fd >= 0) ::close(fd);
  };
  if (pipe2(outPipe, O_CLOEXEC) != 0 || (!options.mergeStderr && pipe2(errPipe, O_CLOEXEC) != 0)) {
    error_ = errno;
    closePipes();
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, options.mergeStderr ? outPipe[1] : errPipe[1], 2);
  if (!options.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());

  // Own process group, default signal dispositions and an empty signal mask, whatever
  // the parent has set up.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, cargv[0], &actions, &attr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(outPipe[1]);
  outPipe[1] = -1;
  if (errPipe[1] >= 0) {
    ::close(errPipe[1]);
    errPipe[1] = -1;
  }
  if (rc != 0) {
    error_ = rc;
    closePipes();
    return false;
  }
  pid_ = pid;
  NoteChild(pid);
  ended_ = false;
  exitCode_ = -1;
  termSignal_ = 0;
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  for (int fd : {outFd_, errFd_})
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return true;
}

long Process::Read(std::string& out, std::string& err, int timeoutMs) {
  if (OutputClosed()) return 0;
  pollfd fds[2];
  int nfds = 0;
  if (outFd_ >= 0) fds[nfds++] = {outFd_, POLLIN, 0};
  if (errFd_ >= 0) fds[nfds++] = {errFd_, POLLIN, 0};
  int pr;
  do {
    pr = ::poll(fds, static_cast<nfds_t>(nfds), timeoutMs);
  } while (pr < 0 && errno == EINTR);
  if (pr < 0) {
    error_ = errno;
    return -1;
  }
  if (pr == 0) return 0;
  long total = 0;
  for (int k = 0; k < nfds; ++k) {
    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    int& fd = fds[k].fd == outFd_ ? outFd_ : errFd_;
    bool eof = false;
    long got = Drain(fd, fd == outFd_ ? out : err, eof);
    if (got < 0) {
      error_ = errno;
      return -1;
    }
    total += got;
    if (eof) {
      ::close(fd);
      fd = -1;
    }
  }
  return total;
}

bool Process::TryWait() {
  if (pid_ <= 0) return false;
  if (ended_) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    Reaped(status);
    return true;
  }
  if (r < 0) {
    error_ = errno;
    ended_ = true;  // not our child any more; nothing left to wait for
    ForgetChild(pid_);
  }
  return ended_;
}

int Process::Wait() {
  if (pid_ <= 0 || ended_) return exitCode_;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    Reaped(status);
  } else {
    error_ = errno;
    ended_ = true;
    ForgetChild(pid_);
  }
  return exitCode_;
}

bool Process::Kill() {
  if (pid_ <= 0 || ended_) return false;
  // The group id stays valid while the unreaped leader holds it, so this cannot hit a
  // stranger's group.
  bool ok = ::kill(-pid_, SIGKILL) == 0 || errno == ESRCH;
  if (!ok) {
    error_ = errno;
    ok = ::kill(pid_, SIGKILL) == 0;
  }
  Wait();
  return ok;
}

bool Process::Terminate(int graceMs) {
  if (pid_ <= 0 || ended_) return false;
  if (::kill(-pid_, SIGTERM) != 0 && errno != ESRCH) ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  while (!TryWait() && std::chrono::steady_clock::now() < deadline) ::poll(nullptr, 0, 10);
  // What the child started may ignore the request or outlive it. The group keeps its id
  // while any member lives, so the id cannot name a stranger's group yet.
  ::kill(-pid_, SIGKILL);
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  return true;
}

}  // namespace plat
