#include "runstate/MessagePump.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>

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

}  // namespace

namespace quorframe {

bool PumpQtMessages() {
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

}  // namespace quorframe
