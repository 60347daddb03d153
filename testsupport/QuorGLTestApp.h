#pragma once
// The one widget application object of a test program that draws with OpenGL.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include "QuorGuiTestApp.h"

namespace quortest {

inline QApplication& GLApp() {
  // A second object would take the events from under every filter put on the first.
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : NewTestApp<QApplication>();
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
