#pragma once
// The one application object of a test program that draws with OpenGL, on the display
// the run names (Xvfb with the xcb platform). It lives to the end of the process.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QInputDevice>

#include <cstdlib>
#include <filesystem>

#include "platform/NumText.h"

namespace quortest {

inline QApplication& GLApp() {
  static QApplication* app = [] {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))  // Qt wants it private
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    // The device list outlives the application object, which is never destroyed.
    (void)QInputDevice::devices();
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    auto* created = new QApplication(argc, argv);
    // The application object took the locale from the environment; numbers stay C.
    plat::KeepNumericC();
    return created;
  }();
  return *app;
}

// Lets pending events and deferred deletions run for a few rounds.
inline void SettleRounds(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace quortest
