#pragma once
// The one application object of a test program that paints or draws with OpenGL, on
// the display the run names (Xvfb with the xcb platform). It lives to the end of the
// process: the platform plug-in may be gone before static destructors run. Programs
// without widgets take the Qt Gui form; QuorGLTestApp.h gives the widget form.
#include <QGuiApplication>
#include <QInputDevice>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/NumText.h"

namespace quortest {

template <class App>
App* NewTestApp() {
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"))  // Qt wants it private
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  // The device list outlives the application object, which is never destroyed.
  (void)QInputDevice::devices();
  static int argc = 1;
  static char* argv[] = {program_invocation_short_name, nullptr};
  auto* created = new App(argc, argv);
  // The application object took the locale from the environment; numbers stay C.
  plat::KeepNumericC();
  return created;
}

inline QGuiApplication& GuiApp() {
  static QGuiApplication* app = qGuiApp ? qGuiApp : NewTestApp<QGuiApplication>();
  return *app;
}

}  // namespace quortest
