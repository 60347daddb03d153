// Showing documents, legacy conversion and path comparison shared by both office models.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "OfficeShow.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeCommon.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace plat::office {
namespace {

// Kept as an atomic integer, so one thread can set the mode while another reads it without a lock.
std::atomic<int> g_showMode{static_cast<int>(ShowMode::Auto)};

// Only ASCII letters are lowered; the bytes of UTF-8 characters pass unchanged.
std::string NormalisedLower(const std::string& p) {
  std::string s = p;
  for (char& c : s) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool Executable(const std::string& p) { return !p.empty() && access(p.c_str(), X_OK) == 0; }

// Goes through the PATH folders in order and returns the first match. Empty entries are skipped,
// and an unset PATH finds nothing.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::string();
  std::string all = path;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    if (!dir.empty()) {
      std::string cand = dir + "/" + name;
      struct stat st{};
      // The test for a regular file is needed because a folder with search permission also passes
      // the check for execution.
      if (stat(cand.c_str(), &st) == 0 && S_ISREG(st.st_mode) && Executable(cand)) return cand;
    }
    start = end + 1;
  }
  return std::string();
}

}  // namespace

void SetShowMode(ShowMode mode) { g_showMode = static_cast<int>(mode); }
ShowMode GetShowMode() { return static_cast<ShowMode>(g_showMode.load()); }

bool ShowsDocuments() {
  switch (GetShowMode()) {
    case ShowMode::Never: return false;
    case ShowMode::Always: return true;
    // In automatic mode documents are shown unless the interface host is the headless one.
    default: return dynamic_cast<HeadlessUiHost*>(&Ui()) == nullptr;
  }
}

// Compares the texts only, without regard to ASCII case or slash direction: "C\A.xlsx" equals
// "c/a.xlsx". Links and ".." are not resolved, so callers pass paths in normal form.
bool SamePath(const std::string& a, const std::string& b) { return NormalisedLower(a) == NormalisedLower(b); }

std::string FindOfficeConverter() {
  const char* env = std::getenv("QUORVID_SOFFICE");
  // A converter named in the environment decides alone. If it cannot be run the answer is empty,
  // and PATH is not searched.
  if (env && *env) return Executable(env) ? std::string(env) : std::string();
  std::string p = OnPath("soffice");
  if (p.empty()) p = OnPath("libreoffice");
  return p;
}

// On success outPath names a new temporary file, which the caller has to remove; on failure it is
// empty and why holds the reason.
bool ConvertWithLibreOffice(const std::string& src, const std::string& toExt, std::string& outPath,
                            std::string& why) {
  outPath.clear();
  std::string prog = FindOfficeConverter();
  if (prog.empty()) {
    why = "legacy ." + std::string(toExt == "xlsx" || toExt == "xls" ? "xls" : "doc") +
          " files need LibreOffice (soffice) to convert them, and it is not installed";
    return false;
  }
  // A folder of its own for the output and for LibreOffice's profile, so a desktop
  // instance the user has open does not take the conversion over.
  std::string dir = UniqueTempPath("convert");
  std::error_code ec;
  // The call also returns false for a folder that already exists, so going on means the folder is
  // new and its removal later takes nothing else along.
  if (!fs::create_directories(dir, ec)) {
    why = "cannot make a folder for the conversion";
    return false;
  }
  std::string profile = "file://" + dir + "/profile";
  int status = -1;
  bool started = StartProgram(prog,
                              {"-env:UserInstallation=" + profile, "--headless", "--norestore",
                               "--convert-to", toExt, "--outdir", dir, fs::absolute(src, ec).string()},
                              std::string(), true, &status);
  // The output carries the stem of the source and the new ending: Book1.xls converted to xlsx is
  // looked for as Book1.xlsx.
  std::string produced = dir + "/" + fs::path(src).stem().string() + "." + toExt;
  // The file itself is looked for as well, so an exit status of zero without any output still
  // counts as a failure.
  if (!started || status != 0 || !fs::is_regular_file(produced, ec)) {
    why = "LibreOffice could not convert the file";
    fs::remove_all(dir, ec);
    return false;
  }
  outPath = UniqueTempPath("converted", "." + toExt);
  fs::rename(produced, outPath, ec);
  fs::remove_all(dir, ec);
  if (ec) {
    why = "cannot keep the converted file";
    outPath.clear();
    return false;
  }
  return true;
}

std::string ShowFolderPath(const std::string& base, const std::string& ext) {
  std::string dir = DataDir() + "/Documents";
  if (!MakeDirs(dir)) return std::string();
  // The name is taken by creating the file, so runs sharing the folder never pick the
  // same one; the save then replaces the empty file.
  for (int n = 0; n < 100000; ++n) {
    // The first try has no number: Book1.xlsx, then Book1-1.xlsx, Book1-2.xlsx and so on.
    std::string p = dir + "/" + base + (n ? CFormat("-%d", n) : std::string()) + ext;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return p;
    }
    // Only a name already taken is worth another try. Any other error, such as a folder that
    // cannot be written, would meet the next names too.
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

void ReportShownSave(const std::string& what, const std::string& path) {
  Ui().Diagnostic(what + " saved as " + path);
}

bool ShowFile(const std::string& path) {
  if (!ShowsDocuments()) return false;
  std::string why;
  if (OpenWithDesktop(path, false, &why)) return true;
  Ui().Diagnostic("cannot show " + path + ": " + why);
  return false;
}

void ShowPackage(const std::string& fullName, const std::string& newName, bool saved, const char* noun,
                 const char* ext, const std::function<std::string(const std::string&)>& saveAs) {
  std::string shown = fullName;
  // A saved package with a file goes straight to ShowFile. One with unsaved changes is written to
  // its own file, and a new one to a freshly reserved name.
  if (shown.empty() || !saved) {
    const bool fresh = shown.empty();
    const std::string path = fresh ? ShowFolderPath(newName, ext) : fullName;
    if (path.empty()) return;
    shown = saveAs(path);
    if (shown.empty()) {
      // Removes the empty file that reserved the name. A file the package already had is left in
      // place when saving fails.
      if (fresh) ::unlink(path.c_str());
      return;
    }
    if (fresh) ReportShownSave(noun, path);
  }
  ShowFile(shown);
}

}  // namespace plat::office
