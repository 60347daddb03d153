#pragma once
// One QApplication per widget test program, on Qt's offscreen platform unless the
// environment names another: widget tests need no display and run in parallel.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdlib>

#include "platform/NumText.h"

namespace quortest {

inline QApplication& WidgetApp() {
  static int argc = 1;
  static char arg0[] = "quor_widget_tests";
  static char* argv[] = {arg0, nullptr};
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: input devices registered while events were processed are torn
  // down with Qt's globals, before a static application object would be, and its
  // destructor then crashes the program at exit.
  static QApplication* app = new QApplication(argc, argv);
  // The application object took the locale from the environment; numbers stay C.
  static const bool numericC = (plat::KeepNumericC(), true);
  (void)numericC;
  return *app;
}

// Lets pending events, timers and deferred deletions run for at least `ms`.
inline void Settle(int ms = 0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace quortest
