#pragma once
// One QApplication per widget test program, on Qt's offscreen platform unless the
// environment names another: widget tests need no display and run in parallel.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QInputDevice>

#include <chrono>
#include <cstdlib>

#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace quortest {

// The UI host that the start of the application object installed (a window library's
// Qt host). Widget tests run with the headless host unless they install this one.
inline plat::UiHost*& HostAtAppStart() {
  static plat::UiHost* host = nullptr;
  return host;
}

inline QApplication& WidgetApp() {
  // A program whose application object came first (on its display) keeps it: a second
  // one would take the events from under every filter put on the first.
  static QApplication* const existing = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (existing) return *existing;
  static int argc = 1;
  static char arg0[] = "quor_widget_tests";
  static char* argv[] = {arg0, nullptr};
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's list of input devices is made before the application object, and the object
  // is never destroyed: at exit Qt's own globals go first, and a program that showed a
  // window would crash deleting devices into a list that no longer exists.
  static const bool deviceListFirst = (QInputDevice::devices(), true);
  (void)deviceListFirst;
  static QApplication* app = [] {
    // A test may have put its recorder in before the first widget made the application:
    // that host stays, only the one the application's start brought in goes. The start
    // only replaces the headless host, so it sees that one: a recorder noted here as the
    // start's host would be gone with its test while later tests still reach for it.
    plat::UiHost* before = &plat::Ui();
    plat::SetUiHost(nullptr);
    auto* a = new QApplication(argc, argv);
    HostAtAppStart() = &plat::Ui();
    plat::SetUiHost(before);  // a modal box would wait for ever
    return a;
  }();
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
