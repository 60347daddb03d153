#include "QuorFrame/CFrameParam.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorFrame/JScript.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

constexpr long long kRunFileAge = 24 * 60 * 60;

// A new empty file of the user's run folder under a name no one can guess (made with
// O_EXCL and mode 0600), so nothing can stand in for it before the host reads it. Empty
// when none could be made.
std::string NewRunFile() {
  static const bool s_purged = (CFrameParam::PurgeRunFiles(kRunFileAge), true);
  (void)s_purged;
  std::string name = CFrameParam::RunFileDir() + "/QC_RUN-XXXXXX.qcf";
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) return std::string();
  ::close(fd);
  return name;
}

}  // namespace

std::string CFrameParam::RunFileDir() {
  const std::string dir = CScriptPreviewCache::CacheRoot() + "/runs";
  plat::MakeDirs(dir);
  ::chmod(dir.c_str(), 0700);
  return dir;
}

int CFrameParam::PurgeRunFiles(long long maxAgeSeconds) {
  namespace fs = std::filesystem;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(RunFileDir(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("QC_RUN-", 0) != 0) continue;
    std::error_code tec;
    const auto when = e.last_write_time(tec);
    if (tec) continue;
    if (std::chrono::duration_cast<std::chrono::seconds>(now - when).count() < maxAgeSeconds)
      continue;
    if (fs::remove(e.path(), tec)) ++removed;
  }
  return removed;
}

int CFrameParam::RunScriptOutExeMethods(CRunJScriptOut& out) {
  const JAction act = out.m_script.GetAction(-1);
  if (act.m_nKind != JAction::kDrawing && act.m_nKind != JAction::kBackground) return 0;

  std::string path = out.m_script.m_sFilePath;
  if (path.empty()) path = out.m_sScriptFile;
  // The host queues the command and reads the file later, maybe after this process
  // ended: the copy stays and a later start-up purges it.
  std::string runFile;
  if (path.empty() || !std::filesystem::is_regular_file(path)) {
    runFile = NewRunFile();
    if (runFile.empty()) return 0;
    JScript copy = out.m_script;
    if (!copy.SaveFile(runFile, 0)) {
      std::remove(runFile.c_str());
      return 0;
    }
    path = runFile;
  }
  if (!CHostCommand::IsValidCommandPath(path)) {
    if (!runFile.empty()) std::remove(runFile.c_str());
    plat::Ui().Diagnostic(
        "script path not handed to the CAD host: it holds '\"' or a control character");
    return 0;
  }
  const int sent = CHostCommand::RunCommandAutoCADApp("QC_RUN \"" + path + "\" \" \" ");
  if (!sent && !runFile.empty()) std::remove(runFile.c_str());
  return sent;
}
