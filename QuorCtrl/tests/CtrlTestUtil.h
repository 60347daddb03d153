#pragma once
// Helpers of the control tests: fresh folders, and a mouse let go between tests.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <string>

#include "platform/Folders.h"

namespace ctrltest {

// An empty folder of the given name below the process's temporary folder.

inline std::string FreshDir(const std::string& name) {
  const std::string dir = plat::ProcessTempDir() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}


// A double click that closes its window leaves the button down as far as Qt knows, and
// widgets then take key presses for part of a drag: let every held button go.
inline void ReleaseHeldButtons() {
  const Qt::MouseButtons held = QGuiApplication::mouseButtons();
  if (held == Qt::NoButton) return;
  QWidget spot;
  spot.resize(10, 10);
  spot.show();
  (void)QTest::qWaitForWindowExposed(&spot);
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (held & b) QTest::mouseRelease(&spot, b);
  }
}

}  // namespace ctrltest
