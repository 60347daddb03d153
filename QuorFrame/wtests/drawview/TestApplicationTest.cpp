// The window test program has one application object, whichever helper a test calls
// first: a second object would take over the events, and the key and Esc watchers that
// the suite put on the first would see nothing for the rest of the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "QuorGLTestApp.h"
#include "QuorWidgetTest.h"

namespace {

class KeyCount : public QObject {
 public:
  int presses = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++presses;
    return false;
  }
};

TEST(TestApplication, AWatcherOnTheApplicationKeepsSeeingKeysAfterEitherHelper) {
  QApplication& first = quortest::GLApp();
  KeyCount count;
  first.installEventFilter(&count);
  QApplication& widgets = quortest::WidgetApp();
  EXPECT_EQ(&widgets, &first);
  EXPECT_EQ(QCoreApplication::instance(), &first);
  EXPECT_EQ(&quortest::GLApp(), &first);

  QPushButton button;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  first.removeEventFilter(&count);
  EXPECT_EQ(count.presses, 1);
}

}  // namespace
