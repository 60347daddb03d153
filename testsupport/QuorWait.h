#pragma once
// Waiting for a state, never for a time. A window test waits for what it needs: the
// window exposed and active, the event handled, the page loaded, the dialog shown. The
// bound below only turns a fault into a failure instead of a hang, so it lies far above
// what any such wait takes on a loaded machine (a sanitizer build beside a parallel one).
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace quortest {

inline constexpr int kStateWaitMs = 120000;

// Runs events until `done` holds (true) or the bound passes (false).
template <class F>
bool WaitFor(F&& done, int boundMs = kStateWaitMs) {
  return QTest::qWaitFor(std::forward<F>(done), boundMs);
}

// Whether every single-shot timer below `root` has fired: a pane that answers a click or
// the end of an edit from such a timer (as posted messages were answered) has answered it.
// Rounds of events alone do not show that: they pass in no time while a timer is not due.
inline bool TimersFired(const QObject* root) {
  if (!root) return true;
  for (const QTimer* t : root->findChildren<QTimer*>())
    if (t->isSingleShot() && t->isActive()) return false;
  return true;
}

// Whether the window system shows `w` and gives it the keyboard, as a person sees a
// window before typing into it.
inline bool ShownAndActive(QWidget* w) {
  return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
         QApplication::activeWindow() == w;
}

// Runs `act` on the first modal widget of type W that is shown and active after this call,
// from inside the event loop the modal widget runs: so a test answers the dialog that the
// call it makes next opens, however late the dialog comes. A widget `act` leaves open (a
// failed assertion inside it) is rejected at the bound, so the test fails instead of
// hanging; so is a wait for a dialog that never shows.
template <class W, class F>
void WhenModalShown(F act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  QObject::connect(timer, &QTimer::timeout, [timer, act, since]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    W* w = dynamic_cast<W*>(modal);
    if (!w || !w->isVisible() || w->property("quortestHandled").toBool()) {
      if (since->elapsed() > kStateWaitMs) {
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "no modal window of the awaited kind showed";
      }
      return;
    }
    if (!w->windowHandle() || !w->windowHandle()->isExposed()) return;
    if (QApplication::activeWindow() != w) {
      // A modal window is active once the window system says so; ask again while waiting.
      w->activateWindow();
      return;
    }
    w->setProperty("quortestHandled", true);
    timer->stop();
    timer->deleteLater();
    QPointer<QWidget> guard(w);
    act(w);
    if (guard && guard->isVisible()) {
      QTimer::singleShot(kStateWaitMs, guard, [guard] {
        if (!guard || !guard->isVisible() || QApplication::activeModalWidget() != guard) return;
        ADD_FAILURE() << "a modal window was left open";
        guard->close();
      });
    }
  });
  timer->start();
}

}  // namespace quortest
