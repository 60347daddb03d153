#pragma once
// Named mutexes shared between processes: a lock file per name in LockDir(), held
// with flock while the handle is open. Opening a name that another handle already
// holds reports kErrorAlreadyExists, as callers of the Windows call test for it.
#include <memory>
#include <string>

#include "platform/PlatformExport.h"

namespace plat {

inline constexpr int kErrorAlreadyExists = 183;

class PLATFORM_EXPORT NamedMutex {
 public:
  ~NamedMutex();  // releases the name
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Creates the mutex or opens the one that exists. lastError is 0 when this handle
  // now holds the name, kErrorAlreadyExists when another handle (of this or another
  // process) holds it, or an errno value with a null result when the lock file cannot
  // be opened.
  static std::unique_ptr<NamedMutex> Create(const std::string& name, int* lastError = nullptr);

  // Takes the name when it has become free. True when this handle holds it.
  bool TryAcquire();
  bool Held() const { return held_; }
  const std::string& Name() const { return name_; }
  const std::string& LockFile() const { return file_; }

  // The lock file that stands for a name (characters outside [A-Za-z0-9._-] are
  // written as %XX, so "Global\x" and "a/b" stay single names).
  static std::string LockFileOf(const std::string& name);
  // The folder of the lock files: RuntimeDir() when only this user can enter it,
  // otherwise the private sub-folder "quorvid-<uid>" there (mode 0700), so no other
  // user can create or hold the names.
  static std::string LockDir();

 private:
  NamedMutex(std::string name, std::string file, int fd) : name_(std::move(name)), file_(std::move(file)), fd_(fd) {}
  std::string name_;
  std::string file_;
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace plat
