#include "ui/main/QuorvidApp.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "app/QuorvidCore.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "ui/main/CMainFrame.h"

namespace quorvid {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool DisplayAvailable(std::string& why) {
  const std::string platform = Env("QT_QPA_PLATFORM");
  const std::string first = platform.substr(0, platform.find_first_of(":;"));
  // These draw nowhere a person sees, and the script windows' OpenGL views need a real
  // display.
  if (first == "offscreen" || first == "minimal" || first == "minimalegl") {
    why = "the platform \"" + first + "\" shows no windows";
    return false;
  }
  if (!first.empty() && first != "xcb" && first.rfind("wayland", 0) != 0) return true;
  if (!Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty()) return true;
  why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  return false;
}

}  // namespace

int RunWithWindow(int argc, char** argv, const std::vector<std::string>& files) {
  std::string why;
  if (!DisplayAvailable(why)) {
    std::fprintf(stderr, "Quorvid: cannot open a window: %s\n", why.c_str());
    return 3;
  }
  static int qargc = 1;
  static char* qargv[] = {argc > 0 ? argv[0] : const_cast<char*>("Quorvid"), nullptr};
  // Never destroyed: the libraries' exit handlers may still use the platform plug-in.
  auto* app = new QApplication(qargc, qargv);
  plat::KeepNumericC();
  QApplication::setApplicationName(QStringLiteral("Quorvid"));
  STDGlobeInfo()->m_bNoWindow = 0;
  plat::SetUiHost(&CQtUiHost::Instance());
  RegisterFunctions();

  auto* frame = new CMainFrame;
  frame->setAttribute(Qt::WA_DeleteOnClose);
  for (const std::string& f : files) {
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
