#include "platform/Opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/OsText.h"
#include "platform/Containment.h"
#include "platform/UiHooks.h"

extern char** environ;

namespace fs = std::filesystem;

namespace plat {
namespace {

using detail::Env;

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string AsciiLowerPrefix(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Length of a URI scheme at the start of s including its ':', or 0. A single letter
// followed by ':' is a drive, not a scheme.
size_t SchemeLength(const std::string& s) {
  size_t i = 0;
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return 0;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.'))
    ++i;
  if (i >= s.size() || s[i] != ':' || i < 2) return 0;
  return i + 1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool PercentDecode(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    if (i + 2 >= in.size()) return false;
    int h = HexValue(in[i + 1]);
    int l = HexValue(in[i + 2]);
    if (h < 0 || l < 0) return false;
    out += static_cast<char>(h * 16 + l);
    i += 2;
  }
  return true;
}

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

void Reap(pid_t pid) {
  std::thread([pid] {
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::string OpenerProgram() {
  std::string o = Env("QUORVID_OPENER");
  return o.empty() ? std::string("xdg-open") : o;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workDir, bool wait, int* exitStatus) {
  if (program.empty() || HasControl(program)) return false;
  if (Containment::Refuse(program, "starting a program")) return false;
  if (program.find('/') != std::string::npos && access(program.c_str(), X_OK) != 0) return false;
  std::error_code ec;
  if (!workDir.empty() && !fs::is_directory(workDir, ec)) return false;

  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // The child starts with no blocked signals and default handlers, whatever this process set.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;

  if (!wait) {
    Reap(pid);
    return true;
  }
  int st = 0;
  pid_t r;
  while ((r = waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
  }
  if (exitStatus) {
    if (r < 0)
      *exitStatus = -1;
    else if (WIFEXITED(st))
      *exitStatus = WEXITSTATUS(st);
    else if (WIFSIGNALED(st))
      *exitStatus = 128 + WTERMSIG(st);
    else
      *exitStatus = -1;
  }
  return true;
}

namespace {

// The local path a target names: a path (backslashes allowed) or a file:// address.
// False with a reason for anything else that is not http/https.
bool LocalPathOf(const std::string& target, size_t schemeLen, const std::string& scheme,
                 std::string& arg, std::string* why) {
  std::string path;
  if (scheme == "file:") {
    std::string rest = target.substr(schemeLen);
    if (rest.compare(0, 11, "//localhost") == 0)
      rest.erase(0, 11);
    else if (rest.compare(0, 2, "//") == 0)
      rest.erase(0, 2);
    if (rest.empty() || rest[0] != '/') return Refuse(why, "file address on another host");
    if (!PercentDecode(rest, path) || HasControl(path)) return Refuse(why, "bad file address");
  } else if (schemeLen > 0) {
    return Refuse(why, "scheme not allowed");
  } else {
    path = target;
    for (char& c : path)
      if (c == '\\') c = '/';
    if (path.size() >= 2 && path[1] == ':') return Refuse(why, "drive paths do not resolve");
  }
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  if (ec || !fs::exists(abs, ec)) return Refuse(why, "no such file or folder");
  // An absolute path never starts with "-", so the opener cannot take it for an option.
  arg = abs.lexically_normal().string();
  while (arg.size() > 1 && arg.back() == '/') arg.pop_back();
  return true;
}

bool CheckWebAddress(const std::string& target, size_t schemeLen, std::string* why) {
  // An address: "//" and a host, no blanks (a blank would make it a command line).
  if (target.compare(schemeLen, 2, "//") != 0) return Refuse(why, "not a web address");
  size_t hostEnd = target.find_first_of("/?#", schemeLen + 2);
  if (hostEnd == schemeLen + 2 || schemeLen + 2 >= target.size())
    return Refuse(why, "web address without a host");
  // Quotes, "$" and "`" have no place in an address handed to a script-based opener.
  if (target.find_first_of(" \"'<>\\`$") != std::string::npos)
    return Refuse(why, "not a web address");
  return true;
}

std::string LowerExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool RunnableByName(const fs::path& p) {
  // Launchers the desktop runs, scripts and programs of every system a help page may
  // have been written on.
  static const char* const kRun[] = {
      "desktop", "kdelnk",   "sh",  "bash", "zsh", "csh", "ksh",       "fish", "command",
      "tool",    "exe",      "bat", "cmd",  "com", "msi", "scr",       "pif",  "lnk",
      "vbs",     "vbe",      "js",  "jse",  "wsf", "wsh", "ps1",       "hta",  "cpl",
      "jar",     "appimage", "run", "py",   "pyw", "pl",  "rb",        "php",  "lua",
      "deb",     "rpm",      "bin", "elf",  "so",  "app", "flatpakref"};
  const std::string ext = LowerExtension(p);
  for (const char* r : kRun)
    if (ext == r) return true;
  return false;
}

}  // namespace

bool IsRunnableFile(const std::string& path) {
  std::error_code ec;
  const fs::path given(path);
  if (fs::is_directory(given, ec)) return false;
  if (RunnableByName(given)) return true;
  const fs::path real = fs::canonical(given, ec);
  if (!ec && RunnableByName(real)) return true;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;  // devices, pipes and sockets are no documents
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  // Scripts and programs whatever their names: "#!", ELF and DOS/Windows programs.
  char head[4] = {0, 0, 0, 0};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n >= 2 && head[0] == '#' && head[1] == '!') return true;
  if (n >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return true;
  if (n >= 2 && head[0] == 'M' && head[1] == 'Z') return true;
  return false;
}

bool OpenWithDesktop(const std::string& target, bool wait, std::string* why) {
  if (target.empty()) return Refuse(why, "nothing to open");
  std::string contained;
  if (Containment::Refuse(target, "opening something with the desktop", &contained))
    return Refuse(why, contained.c_str());
  if (HasControl(target)) return Refuse(why, "control characters in the target");

  std::string arg;
  size_t schemeLen = SchemeLength(target);
  std::string scheme = AsciiLowerPrefix(target, schemeLen);
  if (scheme == "http:" || scheme == "https:") {
    if (!CheckWebAddress(target, schemeLen, why)) return false;
    arg = target;
  } else if (!LocalPathOf(target, schemeLen, scheme, arg, why)) {
    return false;
  }

  if (Env("QUORVID_OPENER").empty() && Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty())
    return Refuse(why, "no desktop session");
  if (!StartProgram(OpenerProgram(), {arg}, std::string(), wait))
    return Refuse(why, "the opener could not be started");
  if (why) why->clear();
  return true;
}

int OpenLink(const std::string& target, std::string* why) {
  if (target.empty() || HasControl(target)) return OpenWithDesktop(target, false, why) ? 1 : 0;
  const size_t schemeLen = SchemeLength(target);
  const std::string scheme = AsciiLowerPrefix(target, schemeLen);
  if (scheme == "http:" || scheme == "https:") return OpenWithDesktop(target, false, why) ? 1 : 0;
  std::string path;
  if (!LocalPathOf(target, schemeLen, scheme, path, why)) return 0;
  if (IsRunnableFile(path)) {
    Refuse(why, "programs and launchers are not opened from links");
    return 0;
  }
  // Links come from outside data: a document opens only when the person saw its name
  // and agreed; a run without a window answers no.
  if (Ui().Question("打开以下目标？\n" + path, "", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) != IDYES) {
    if (why) *why = "declined";
    return -1;
  }
  return OpenWithDesktop(path, false, why) ? 1 : 0;
}

}  // namespace plat
