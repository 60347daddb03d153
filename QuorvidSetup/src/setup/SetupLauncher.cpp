/*
 * Works out the role a program was started in, the program a launcher title stands for, and the
 * folders an install uses. The path helpers and the library scan change nothing on disk;
 * CopySetupInto is the one function that writes. It takes its libraries as full paths, the form
 * SetupLibrariesBesideProgram returns.
 */
#include "QuorvidSetup/SetupLauncher.h"

#include <link.h>
#include <strings.h>

#include <filesystem>

#include "platform/Folders.h"

SetupRole SetupRoleOf(const std::string& title, const std::string& word) {
  // The word wins over the title. It must match exactly, while the title is compared without
  // regard to case.
  if (word == "uninstall") return SetupRole::Uninstall;
  return ::strcasecmp(title.c_str(), "QuorvidSetup") == 0 ? SetupRole::Settings : SetupRole::Launcher;
}

std::string SetupLauncherTarget(const std::string& installFolder, const std::string& title) {
  std::string name = title;
  // A title of "Toolx64" gives "/Sys20x64/Tool" under the install folder. The length test keeps a
  // bare "x64" from becoming an empty name.
  const bool x64 = name.size() > 3 && name.compare(name.size() - 3, 3, "x64") == 0;
  if (x64) name.resize(name.size() - 3);
  std::string folder = installFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + (x64 ? "/Sys20x64/" : "/Sys20/") + name;
}

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool IsDir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool DropTail(std::string& s, const std::string& tail) {
  if (s.size() < tail.size() || s.compare(s.size() - tail.size(), tail.size(), tail) != 0) return false;
  s.resize(s.size() - tail.size());
  return true;
}
}  // namespace

int SetupInstallState(const std::string& installFolder) {
  // The 64-bit folder is tested first, so it decides when both exist.
  if (IsDir(installFolder + "/Sys20x64")) return 1;
  if (IsDir(installFolder + "/Sys20")) return 0;
  return -1;
}

std::string SetupFolderWithSuffix(const std::string& current, bool makeFolder, bool x64) {
  std::string base = current;
  // The order matters, as each step uncovers the next tail. "/opt/QuorModelx64/" loses the slash,
  // "x64" and "QuorModel", leaving "/opt/"; a 32-bit choice then gives "/opt/QuorModel/".
  // Switching back and forth therefore never stacks suffixes.
  if (!DropTail(base, "/")) DropTail(base, "\\");
  DropTail(base, "x64");
  DropTail(base, "QuorModel");
  if (base.empty() || (base.back() != '/' && base.back() != '\\')) base += "/";
  if (makeFolder) base += std::string("QuorModel") + (x64 ? "x64" : "") + "/";
  return base;
}

namespace {
struct LibScan {
  std::string folder;
  std::vector<std::string> found;
};
int OneLibrary(dl_phdr_info* info, size_t, void* data) {
  auto* scan = static_cast<LibScan*>(data);
  // The main program is reported with an empty name and is passed over. Returning 0 keeps
  // dl_iterate_phdr going.
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  const std::filesystem::path p(info->dlpi_name);
  std::error_code ec;
  // Compares the folders on disk, not their spelling, so links and relative parts still match.
  if (std::filesystem::equivalent(p.parent_path(), scan->folder, ec)) scan->found.push_back(p.string());
  return 0;
}
}  // namespace

std::vector<std::string> SetupLibrariesBesideProgram(const std::string& programFile) {
  LibScan scan;
  scan.folder = std::filesystem::path(programFile).parent_path().string();
  dl_iterate_phdr(OneLibrary, &scan);
  return scan.found;
}

bool CopySetupInto(const std::string& programFile, const std::vector<std::string>& libraries,
                   const std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self(programFile);
  // The program already runs from the target folder, so there is nothing to copy.
  if (fs::equivalent(self.parent_path(), folder, ec)) return true;
  std::vector<std::string> files{programFile};
  files.insert(files.end(), libraries.begin(), libraries.end());
  for (const std::string& f : files) {
    const fs::path target = fs::path(folder) / fs::path(f).filename();
    // symlink_status does not follow links, so even a dangling link counts as present. Existing
    // targets are left as they are.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    std::string data;
    if (!plat::ReadWholeFile(f, data)) {
      why = f + " 无法读取";
      return false;
    }
    // The data goes to a temporary file beside the target and is renamed at the end, so the target
    // name never shows a half-written file.
    std::string temp;
    const int fd = plat::OpenTempBeside(target.string(), temp);
    if (fd < 0) {
      why = "无法写入 " + target.string();
      return false;
    }
    bool ok = true;
    // write may take fewer bytes than asked, so the loop continues from what was done.
    for (std::size_t done = 0; ok && done < data.size();) {
      const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
    // The calls stand before "&& ok" so that the descriptor is closed even after a failed write.
    ok = ::fchmod(fd, 0755) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) fs::rename(temp, target, ec);
    if (!ok || ec) {
      fs::remove(temp, ec);
      why = "无法写入 " + target.string();
      return false;
    }
  }
  return true;
}
