// Preloaded into QuorHost by tests (LD_PRELOAD): every write to a file inside the folder
// named by QUORTEST_FULL_DISK_DIR fails as on a full disk (ENOSPC), so that the host's
// handling of one can be seen without a file system that fills up. With
// QUORTEST_FULL_DISK_AFTER the disk takes that many bytes first (the last write that
// fits is cut short), as a disk that fills up part way through a file.
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool InFullFolder(int fd) {
  const char* dir = getenv("QUORTEST_FULL_DISK_DIR");
  if (!dir || !*dir) return false;
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const size_t k = strlen(dir);
  return strncmp(target, dir, k) == 0 && target[k] == '/';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void* buf, size_t count) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  static long long room = [] {
    const char* after = getenv("QUORTEST_FULL_DISK_AFTER");
    return after ? atoll(after) : 0;
  }();
  if (count > 0 && InFullFolder(fd)) {
    if (room <= 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t n = real(fd, buf, count < static_cast<size_t>(room) ? count : static_cast<size_t>(room));
    if (n > 0) room -= n;
    return n;
  }
  return real(fd, buf, count);
}
