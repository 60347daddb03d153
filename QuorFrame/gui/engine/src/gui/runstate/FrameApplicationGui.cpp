// The Qt application's answers to the run (runstate/FrameApplication.h).
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>

#include "runstate/FrameApplication.h"

namespace {

// Notes Esc presses that reach the application while a run pumps.
class EscWatcher : public QObject {
 public:
  using QObject::QObject;
  bool pressed = false;

 protected:
  bool eventFilter(QObject* obj, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      pressed = true;
    return QObject::eventFilter(obj, event);
  }
};

class QtApplication final : public FrameApplication {
 public:
  bool Is(const char* className) override {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits(className);
  }

  bool OnItsThread() override {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
  }

  bool PumpEvents() override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return false;
    static QPointer<EscWatcher> watcher;
    if (!watcher) {
      watcher = new EscWatcher(app);
      app->installEventFilter(watcher);
    }
    watcher->pressed = false;
    QCoreApplication::processEvents();
    return watcher && watcher->pressed;
  }
};

// Registered as the library loads; kept for the life of the process.
const bool applicationRegistered = (FrameApplication::Register(new QtApplication), true);

}  // namespace
