#pragma once
// The one widget application of this program, on the display the run names (Xvfb with
// the xcb platform): the 3-D views need an OpenGL context.
#include <QApplication>
#include <QInputDevice>
#include <filesystem>

#include "platform/NumText.h"

namespace frametest {

inline QApplication& GLApp() {
  static QApplication* app = [] {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))  // Qt wants it private
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    // The device list outlives the application object, which is never destroyed.
    (void)QInputDevice::devices();
    static int argc = 1;
    static char name[] = "QuorFrame_w_frames_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  return *app;
}

inline void Settle(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace frametest
