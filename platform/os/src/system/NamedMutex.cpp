#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Folders.h"

namespace plat {
namespace {

// A real folder (not a link) owned by this user that nobody else may enter or write.
bool IsPrivateDir(const std::string& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

std::string NamedMutex::LockDir() {
  std::string base = RuntimeDir();
  if (IsPrivateDir(base)) return base;
  char sub[48];
  std::snprintf(sub, sizeof sub, "/quorvid-%lu", static_cast<unsigned long>(::getuid()));
  return base + sub;
}

std::string NamedMutex::LockFileOf(const std::string& name) {
  std::string enc;
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      enc += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      enc += hex;
    }
  }
  return LockDir() + "/quorvid-mutex-" + enc + ".lock";
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name, int* lastError) {
  if (lastError) *lastError = 0;
  std::string file = LockFileOf(name);
  std::string dir = LockDir();
  if (dir != RuntimeDir()) {
    MakeDirs(RuntimeDir());
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    // Ours but too open (an older run's umask): close it. Anyone else's: refuse it.
    if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
      ::chmod(dir.c_str(), 0700);
    if (!IsPrivateDir(dir)) {
      if (lastError) *lastError = EACCES;
      return nullptr;
    }
  }
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (lastError) *lastError = errno;
    return nullptr;
  }
  std::unique_ptr<NamedMutex> m(new NamedMutex(name, file, fd));
  if (!m->TryAcquire() && lastError) *lastError = kErrorAlreadyExists;
  return m;
}

bool NamedMutex::TryAcquire() {
  if (held_) return true;
  int r;
  do {
    r = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  held_ = r == 0;
  return held_;
}

NamedMutex::~NamedMutex() {
  // The file stays: removing it could separate a waiting opener from a later creator.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace plat
