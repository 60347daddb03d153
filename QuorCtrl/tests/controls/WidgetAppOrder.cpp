// The input-device registry of Qt Gui must outlive the test program's QApplication:
// QTest's mouse and keyboard create devices in it, and the application deletes them at
// exit. Touching the registry before the application is made orders the two statics.
#include <gtest/gtest.h>

#include <QInputDevice>

#include "QuorWidgetTest.h"

namespace {

class WidgetAppOrder : public ::testing::Environment {
 public:
  void SetUp() override {
    (void)QInputDevice::devices();
    quortest::WidgetApp();
  }
};

[[maybe_unused]] ::testing::Environment* const kOrder =
    ::testing::AddGlobalTestEnvironment(new WidgetAppOrder);

}  // namespace
