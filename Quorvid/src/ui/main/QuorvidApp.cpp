/*
 * Brings up the windowed program in a fixed order. The display is checked before any Qt
 * application object exists, so a missing display ends in a message and a status rather than in
 * Qt's abort. The UI host, the registered functions and the CAD host are set before the main frame
 * is built, and the documents open before the frame is shown and its layout loaded. The event
 * loop's result is the exit status.
 */
#include "ui/main/QuorvidApp.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorCtrl/window/WindowApplication.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "app/QuorvidCore.h"
#include "platform/Display.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "ui/main/CMainFrame.h"
#include "QuorCtrl/window/ICadHost.h"
#include "cadhost/starter/HostStarter.h"

namespace quorvid {

int RunWithWindow(int argc, char** argv, const std::vector<std::string>& files) {
  std::string why;
  if (!plat::DisplayAvailable(why)) {
    std::fprintf(stderr, "Quorvid: cannot open a window: %s\n", why.c_str());
    return quorctrl::kNoWindowStatus;
  }
  static int qargc = 1;
  // QApplication keeps references to the count and the array, so both are static and outlive this
  // call's locals.
  static char* qargv[] = {argc > 0 ? argv[0] : const_cast<char*>("Quorvid"), nullptr};
  QApplication* app = quorctrl::CreateWindowApplication("Quorvid", qargc, qargv);
  STDGlobeInfo()->m_bNoWindow = 0;
  plat::SetUiHost(&CQtUiHost::Instance());
  RegisterFunctions();
  // The framework's commands for the CAD host (the project bar's command group among
  // them) reach QuorHost, started when none runs.
  static cadhost::HostStarter starter;
  SetCadHost(&starter);

  auto* frame = new CMainFrame;
  frame->setAttribute(Qt::WA_DeleteOnClose);
  for (const std::string& f : files) {
    // A path that exists as given wins; otherwise it is tried against the program file, and if
    // that fails too the original text goes to the frame.
    std::string path = f;
    if (!std::filesystem::exists(path)) {
      const std::string inProgram = CStringOpr::GetAbsolutePath(f, plat::ProgramFile());
      if (std::filesystem::exists(inProgram)) path = inProgram;
    }
    frame->OpenDocumentFile(path);
  }
  frame->show();
  frame->LoadLayout();
  const int rc = app->exec();
  return rc;
}

}  // namespace quorvid
