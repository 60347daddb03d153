#include "QuorFrame/CFrameParam.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <stdlib.h>
#include <unistd.h>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/JScript.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

// Removes a temporary script when the hand-over is done; a host that still reads it
// may hold it briefly, so a failed removal is retried.
class TempScriptGuard {
 public:
  ~TempScriptGuard() {
    if (path.empty()) return;
    for (int i = 0; i <= 10; ++i) {
      if (std::remove(path.c_str()) == 0 || errno == ENOENT) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  std::string path;
};

// A new empty file of the private temporary folder under a name no one can guess
// (made with O_EXCL and mode 0600), so nothing can stand in for it before the host
// reads it. Empty when none could be made.
std::string NewTempScript() {
  std::string name = plat::ProcessTempDir() + "/QC_RUN-XXXXXX.qcf";
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) return std::string();
  ::close(fd);
  return name;
}

}  // namespace

int CFrameParam::RunScriptOutExeMethods(CRunJScriptOut& out) {
  const JAction act = out.m_script.GetAction(-1);
  if (act.m_nKind != JAction::kDrawing && act.m_nKind != JAction::kBackground) return 0;

  std::string path = out.m_script.m_sFilePath;
  if (path.empty()) path = out.m_sScriptFile;
  TempScriptGuard temp;
  if (path.empty() || !std::filesystem::is_regular_file(path)) {
    temp.path = NewTempScript();
    if (temp.path.empty()) return 0;
    JScript copy = out.m_script;
    if (!copy.SaveFile(temp.path, 0)) return 0;
    path = temp.path;
  }
  if (!CHostCommand::IsValidCommandPath(path)) {
    plat::Ui().Diagnostic(
        "script path not handed to the CAD host: it holds '\"' or a control character");
    return 0;
  }
  return CHostCommand::RunCommandAutoCADApp("QC_RUN \"" + path + "\" \" \" ");
}
