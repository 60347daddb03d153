#include "platform/Folders.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace plat {
namespace {

std::string EnvOr(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string Home() {
  std::string h = EnvOr("HOME");
  return h.empty() ? std::string("/tmp") : h;
}

std::string StripSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::mutex g_tempMutex;
std::string g_tempDir;
pid_t g_tempOwner = 0;

void RemoveTempDir() {
  // A forked child inherits the path but not the ownership.
  if (!g_tempDir.empty() && g_tempOwner == getpid()) {
    std::error_code ec;
    fs::remove_all(g_tempDir, ec);
  }
}

}  // namespace

std::string ConfigDir() {
  std::string d = EnvOr("QUORVID_CONFIG_DIR");
  if (!d.empty()) return StripSlash(d);
  d = EnvOr("XDG_CONFIG_HOME");
  return StripSlash((d.empty() ? Home() + "/.config" : d) + "/Quorvid");
}

std::string DataDir() {
  std::string d = EnvOr("QUORVID_DATA_DIR");
  if (!d.empty()) return StripSlash(d);
  d = EnvOr("XDG_DATA_HOME");
  return StripSlash((d.empty() ? Home() + "/.local/share" : d) + "/Quorvid");
}

std::string RuntimeDir() {
  std::string d = EnvOr("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (!d.empty() && fs::is_directory(d, ec)) return StripSlash(d);
  d = EnvOr("TMPDIR");
  return StripSlash(d.empty() ? std::string("/tmp") : d);
}

std::string ProcessTempDir() {
  std::lock_guard<std::mutex> lock(g_tempMutex);
  if (!g_tempDir.empty() && g_tempOwner == getpid()) return g_tempDir;
  std::string base = EnvOr("TMPDIR");
  if (base.empty()) base = "/tmp";
  std::string templ = StripSlash(base) + "/quorvid-XXXXXX";
  if (!mkdtemp(templ.data())) {
    templ = "/tmp/quorvid-XXXXXX";
    if (!mkdtemp(templ.data())) return std::string();
  }
  chmod(templ.c_str(), 0700);
  bool first = g_tempDir.empty();
  g_tempDir = templ;
  g_tempOwner = getpid();
  if (first) std::atexit(RemoveTempDir);
  return g_tempDir;
}

void RemoveProcessTempDir() {
  std::lock_guard<std::mutex> lock(g_tempMutex);
  RemoveTempDir();
}

std::string UniqueTempPath(const std::string& prefix, const std::string& ext) {
  static std::atomic<unsigned> counter{0};
  std::string dir = ProcessTempDir();
  std::string dotExt = ext.empty() || ext[0] == '.' ? ext : "." + ext;
  for (;;) {
    char num[32];
    std::snprintf(num, sizeof num, "-%06u", counter.fetch_add(1));
    std::string p = dir + "/" + prefix + num + dotExt;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec))) return p;
  }
}

std::string ModuleFileOf(const void* addr) {
  Dl_info info{};
  if (dladdr(const_cast<void*>(addr), &info) && info.dli_fname && *info.dli_fname) {
    std::error_code ec;
    fs::path p = fs::canonical(info.dli_fname, ec);
    if (!ec) return p.string();
    if (info.dli_fname[0] == '/') return info.dli_fname;
  }
  return ProgramFile();
}

std::string ProgramFile() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

bool IsInsideFolder(const std::string& folder, const std::string& path) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(fs::path(folder), ec);
  if (ec || f.empty()) return false;
  const fs::path p = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return false;
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the trailing "/" of a folder text
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

int OpenTempBeside(const std::string& path, std::string& temp) {
  fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // Room for the suffix within the 255 bytes of a file name.
  std::string base = target.filename().string().substr(0, 200);
  for (int attempt = 0; attempt < 16; ++attempt) {
    // An unguessable name, taken from the system's source, never from the fixable one
    // tests set (a fixed name would meet its own leftovers).
    uint64_t r = 0;
    if (getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
      if (errno == EINTR) continue;
      return -1;
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".part-%016llx", static_cast<unsigned long long>(r));
    temp = (dir / ("." + base + suffix)).string();
    // Made new or not at all: a name planted beforehand (a file, a link to one) fails
    // the call instead of being written through.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      fchmod(fd, st.st_mode & 07777);
    } else {
      mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAllTo(int fd, const char* p, size_t left) {
  while (left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  return true;
}

bool CommitTempBeside(int fd, const std::string& temp, const std::string& path) {
  int err = 0;
  if (::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  // rename replaces the name itself: a link there is replaced, its target untouched.
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err == 0) return true;
  ::unlink(temp.c_str());
  errno = err;
  return false;
}

void AbandonTempBeside(int fd, const std::string& temp) {
  const int err = errno;
  if (fd >= 0) ::close(fd);
  ::unlink(temp.c_str());
  errno = err;
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
  std::string tmp;
  const int fd = OpenTempBeside(path, tmp);
  if (fd < 0) return false;
  if (!WriteAllTo(fd, data.data(), data.size())) {
    AbandonTempBeside(fd, tmp);
    return false;
  }
  return CommitTempBeside(fd, tmp, path);
}

bool ReadWholeFile(const std::string& path, std::string& data) {
  return ReadFileHead(path, data, std::string().max_size());
}

bool ReadFileHead(const std::string& path, std::string& data, std::size_t maxBytes) {
  data.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  struct stat st {};
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return false;
  }
  char buf[65536];
  size_t n;
  while (data.size() < maxBytes &&
         (n = std::fread(buf, 1, std::min(sizeof buf, maxBytes - data.size()), f)) > 0)
    data.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace plat
