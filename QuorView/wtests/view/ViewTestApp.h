#pragma once
// The one widget application the 3-D view and preview tests of this binary share.
#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "platform/NumText.h"

inline void EnsureWidgetApp() {
  static QApplication* app = [] {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))  // Qt wants it private
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    static int argc = 1;
    static char name[] = "QuorView_w_view_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);  // lives to the end of the process
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}
