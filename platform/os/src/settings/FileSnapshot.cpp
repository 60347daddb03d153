#include "FileSnapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace plat::detail {
namespace {

// How long a rewrite can hide behind an unchanged mtime: the file system's timestamp
// step. Whole-second times (FAT keeps two seconds, small ext inodes one) get two
// seconds; finer times are at most a clock tick or exFAT's 10 ms apart, well inside
// 50 ms.
constexpr std::int64_t kCoarseWindowNs = 2'000'000'000;
constexpr std::int64_t kFineWindowNs = 50'000'000;

std::int64_t RacyWindowNs(const struct stat& st) {
  return st.st_mtim.tv_nsec == 0 ? kCoarseWindowNs : kFineWindowNs;
}

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t MtimeNs(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

}  // namespace

bool FileSnapshot::Matches(const struct stat& st) const {
  return valid_ && st.st_dev == dev_ && st.st_ino == ino_ && st.st_size == size_ &&
         MtimeNs(st) == mtimeNs_;
}

void FileSnapshot::Take(const struct stat& st, const std::string& bytes, std::int64_t readAtNs) {
  valid_ = true;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  size_ = st.st_size;
  mtimeNs_ = MtimeNs(st);
  racy_ = readAtNs - mtimeNs_ < RacyWindowNs(st);
  if (racy_)
    bytes_ = bytes;
  else
    bytes_.clear();
}

FileSnapshot::State FileSnapshot::Refresh(const std::string& path, std::string& bytes,
                                          std::size_t maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    valid_ = false;
    return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable;
  }
  if (Matches(st) && !racy_) return State::Same;
  // Read through one descriptor so the identity recorded is that of the bytes read.
  std::int64_t readAt = NowNs();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    valid_ = false;
    return errno == ENOENT ? State::Missing : State::Unreadable;
  }
  bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  bytes.clear();
  if (ok && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    valid_ = false;
    return State::TooLarge;
  }
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // A file that grows while it is read stops at the bound as well.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      bytes.clear();
      valid_ = false;
      return State::TooLarge;
    }
  }
  ::close(fd);
  if (!ok) {
    valid_ = false;
    return State::Unreadable;
  }
  bool same = Matches(st) && bytes == bytes_;
  Take(st, bytes, readAt);
  return same ? State::Same : State::Changed;
}

void FileSnapshot::Record(const std::string& path, const std::string& bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || st.st_size != static_cast<off_t>(bytes.size())) {
    valid_ = false;
    return;
  }
  // The bytes are the ones this process just wrote, under a file of its own (a new
  // inode renamed into place): another writer that replaces the file changes its
  // identity, so the content needs no confirming however recent its mtime.
  Take(st, bytes, NowNs());
  racy_ = false;
  bytes_.clear();
}

}  // namespace plat::detail
