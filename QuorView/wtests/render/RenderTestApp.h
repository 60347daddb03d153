#pragma once
// The one Qt application the off-screen render tests of this binary share.
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>

#include "platform/NumText.h"

inline void EnsureApp() {
  static QGuiApplication* app = [] {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))  // Qt wants it private
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    static int argc = 1;
    static char name[] = "QuorView_w_render_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);  // lives to the end of the process
    plat::KeepNumericC();  // the application object took the locale from the environment
    return created;
  }();
  (void)app;
}
