// Program versions, temporary file paths and starting documents or programs.
//
// Program files here carry no version resource. A file's version is what the
// installation records beside it ("<file>.version", e.g. "5.6.1.0"), or for a shared
// library the numbers of its versioned name ("libX.so.5.6.1").
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QuorStd/CStringOpr.h"
#include "files/FilesInternal.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/Process.h"

using namespace quorfiles;

namespace {

const char* const kNoVersion = "5.6.60105";

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Up to four numbers of at most 16 bits separated by "."; missing ones are 0.
bool ParseVersion(const std::string& text, int (&v)[4]) {
  v[0] = v[1] = v[2] = v[3] = 0;
  size_t i = 0, part = 0;
  while (i < text.size() && part < 4) {
    if (text[i] < '0' || text[i] > '9') return false;
    long n = 0;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      n = n * 10 + (text[i] - '0');
      if (n > 65535 || i - start > 5) return false;
      ++i;
    }
    v[part++] = static_cast<int>(n);
    if (i == text.size()) break;
    if (text[i] != '.') return false;
    ++i;
  }
  return part > 0 && i == text.size();
}

bool VersionOf(const std::string& file, int (&v)[4]) {
  std::string text;
  if (plat::ReadWholeFile(file + ".version", text)) {
    size_t nl = text.find_first_of("\r\n");
    if (nl != std::string::npos) text.resize(nl);
    std::string t = Trim(text);
    if (ParseVersion(t, v)) return true;
  }
  std::string name = NamePart(file);
  size_t so = name.find(".so.");
  return so != std::string::npos && ParseVersion(name.substr(so + 4), v);
}

// The caller's format with its integer conversions filled from v, one conversion at a
// time, so a format asking for anything but integers can never read a wrong argument.
bool FormatVersion(const std::string& fmt, const int (&v)[4], std::string& out) {
  out.clear();
  int next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::string spec = "%";
    size_t j = i + 1;
    while (j < fmt.size() && std::strchr("-+ 0#", fmt[j])) spec += fmt[j++];
    size_t digits = 0;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && ++digits <= 3) spec += fmt[j++];
    if (j < fmt.size() && fmt[j] == '.') {
      spec += fmt[j++];
      digits = 0;
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && ++digits <= 3) spec += fmt[j++];
    }
    while (j < fmt.size() && std::strchr("hlLqjzt", fmt[j])) ++j;  // every value is an int
    if (j >= fmt.size() || !std::strchr("diouxX", fmt[j])) return false;
    spec += fmt[j];
    char buf[64];
    std::snprintf(buf, sizeof buf, spec.c_str(), next < 4 ? v[next] : 0);
    ++next;
    out += buf;
    i = j;
  }
  return true;
}

bool LooksLikeProgram(const std::string& path) {
  if (access(path.c_str(), X_OK) != 0) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4] = {};
  ssize_t n = read(fd, head, sizeof head);
  close(fd);
  // Files on shared drives are often all marked executable; only real programs run.
  return (n == 4 && std::memcmp(head,
                                "\x7f"
                                "ELF",
                                4) == 0) ||
         (n >= 2 && head[0] == '#' && head[1] == '!');
}

std::string FindOnPath(const std::string& name) {
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    std::string dir = path.substr(start, colon - start);
    start = colon + 1;
    if (dir.empty()) continue;
    std::string cand = dir + "/" + name;
    if (KindOf(cand) == Kind::kFile || KindOf(cand) == Kind::kLink) {
      if (LooksLikeProgram(cand)) return cand;
    }
  }
  return std::string();
}

bool HasScheme(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.'))
    ++i;
  return i >= 2 && i < s.size() && s[i] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

}  // namespace

std::string CStringOpr::GetSoftwareVersion(const char* path, const std::string& format) {
  if (!path || !*path) return kNoVersion;
  std::string file = ResolveCase(StripTrailing(Slashes(path)));
  if (file.empty() || KindOf(file) == Kind::kDir) return kNoVersion;
  int v[4];
  if (!VersionOf(file, v)) return kNoVersion;
  std::string out;
  if (!FormatVersion(format, v, out)) FormatVersion("%d.%d.%d.%d", v, out);
  return out;
}

std::string CStringOpr::GetSoftwareVersion() {
  return GetSoftwareVersion(plat::ProgramFile().c_str(), "%d.%d.%d");
}

std::string CStringOpr::GetTempFilePath(const std::string& name, int number) {
  std::string n = Slashes(name.empty() ? std::string("~temp") : name);
  std::string title = TitleOf(n);
  if (title.empty()) title = "~temp";  // ".ext" alone would name the folder itself
  return UniqueFilePath(plat::ProcessTempDir(), title, ExtOf(n), number != 0, "");
}

void CStringOpr::ShellExecuteExA(void*, const std::string& verb, const std::string& file,
                                 const std::string& parameters, const std::string& directory, int,
                                 int wait) {
  std::string v = plat::AsciiLower(verb);
  if (!(v.empty() || v == "open" || v == "explore" || v == "edit")) return;
  std::string f = Trim(file);
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
  if (f.empty() || f.size() > kMaxPathBytes) return;

  // Addresses go to the opener, which takes only file, http and https.
  if (HasScheme(f)) {
    plat::OpenWithDesktop(f, wait != 0);
    return;
  }
  std::string path = Slashes(f);
  std::string dir = Slashes(directory);
  if (HasDrive(path)) return;
  if (path[0] != '/' && !dir.empty()) path = Combine(dir, path);
  std::string workDir = (!dir.empty() && KindOf(ResolveCase(dir)) == Kind::kDir) ? dir : "";

  std::string program;
  std::string onDisk = ResolveCase(path);
  if (!onDisk.empty()) {
    Kind k = KindOf(onDisk);
    if ((k == Kind::kFile || k == Kind::kLink) && LooksLikeProgram(onDisk)) {
      program = onDisk;
    } else {
      plat::OpenWithDesktop(onDisk, wait != 0);
      return;
    }
  } else if (f.find_first_of("/\\ ") == std::string::npos) {
    program = FindOnPath(f);
  }
  if (program.empty()) return;  // neither a document nor a program: refused
  std::vector<std::string> args = plat::SplitCommandLine("x " + parameters);
  args.erase(args.begin());
  plat::StartProgram(program, args, workDir, wait != 0);
}
