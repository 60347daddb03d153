#pragma once
// Driving the host window while a command waits inside it: a command that waits for
// input runs a loop of its own, from which the test's code is not reached again, so the
// test's actions are steps run from a timer. Each step answers whether it is done (it
// may wait for what it needs: an answer read, a picture drawn); the steps go on until
// the last is done. A command that still waits after the time-out is cancelled, so that
// the test fails instead of hanging, and the time-out is told.
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

#include "cadhost/CadHost.h"
#include "cadhost/TypedTextNotice.h"
#include "cadhost/ui/CadHostWindow.h"

namespace hostwin {

using Step = std::function<bool()>;

struct StepRun {
  bool done = false;
  bool timedOut = false;
};

// Runs the steps, the first once the window's event loop turns; returns when they are
// all done and no command runs any more (or after the time-out).
inline StepRun RunSteps(cadhost::CadHostWindow& win, cadhost::Host& host, std::vector<Step> steps) {
  StepRun run;
  std::size_t next = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &win, [&] {
    // A step that starts a command returns only once that command waits; the steps after
    // it come from the timer inside the command's loop.
    while (next < steps.size()) {
      const std::size_t at = next;
      if (!steps[at]()) return;
      if (next == at) ++next;
    }
    run.done = true;
  });
  tick.start(5);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    run.timedOut = true;
    next = steps.size();
    host.SendString("\x1b\x1b\x1b");
    cadhost::NoticeTypedText();
  });
  guard.start(30000);
  for (int i = 0; i < 8000 && !((run.done || run.timedOut) && host.ActiveCommands().empty()); ++i) QTest::qWait(5);
  tick.stop();
  return run;
}

// Types a command line into the host as the command line would (the command then runs
// from the window's event loop).
inline Step Send(cadhost::CadHostWindow& win, cadhost::Host& host, std::string text) {
  return [&win, &host, text] {
    host.SendString(text);
    QTimer::singleShot(0, &win, [&win] { win.RunPending(); });
    return true;
  };
}

inline Step WaitUntil(std::function<bool()> what) { return what; }

// The pixel of a world point in the window (its top-level coordinates).
inline QPoint WindowPixel(cadhost::CadHostWindow& win, double x, double y) {
  double dx = 0, dy = 0;
  win.View()->Display().ToDevice(x, y, dx, dy);
  return win.View()->mapTo(&win, QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
}

// The view's pixel of a world point.
inline QPoint ViewPixel(cadhost::CadHostWindow& win, double x, double y) {
  double dx = 0, dy = 0;
  win.View()->Display().ToDevice(x, y, dx, dy);
  return QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
}

inline bool DarkNear(const QImage& img, QPoint at, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int x = at.x() + dx, y = at.y() + dy;
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 160) return true;
    }
  return false;
}

}  // namespace hostwin
