// A program that links the frame core and Qt Gui but not the gui library, as a program of
// another maker's that loads the core might: what the run asks of a Qt application holds
// whether the gui library is linked or not, and without an application nothing is loaded
// to answer. One test: what it checks first holds only once per process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <cstdlib>
#include <thread>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CRunningScript.h"
#include "platform/Modules.h"
#include "runframe/RunFrameGraphics.h"

namespace {

// Counts the key presses delivered to it.
class KeyCounter : public QObject {
 public:
  int presses = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++presses;
    return QObject::event(e);
  }
};

void PostKey(QObject& to, int key) {
  QCoreApplication::postEvent(&to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

bool PumpOffThread() {
  bool escSeen = true;
  std::thread([&] { escSeen = CRunningScript::PumpWaitingMessages(); }).join();
  return escSeen;
}

TEST(FrameApplication, QtApplicationAnswersLoadTheGuiLibraryOnlyOnceAnApplicationExists) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  ASSERT_EQ(plat::GetModuleHandle("libQuorFrameGui.so"), nullptr);

  // Qt Core is mapped, but there is no application: the answers of a run without a window.
  EXPECT_FALSE(IsWindowSession());
  EXPECT_FALSE(previewcache::HasGuiApplication());
  EXPECT_FALSE(CRunningScript::PumpWaitingMessages());
  EXPECT_EQ(plat::GetModuleHandle("libQuorFrameGui.so"), nullptr)
      << "the gui library was loaded although there is no application to ask";

  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);  // no display needed
  static int argc = 1;
  static char name[] = "quortest";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives to the end of the process

  // Its kind by class: a Gui application has no widgets.
  EXPECT_TRUE(previewcache::HasGuiApplication());
  EXPECT_FALSE(IsWindowSession());
  EXPECT_NE(plat::GetModuleHandle("libQuorFrameGui.so"), nullptr);

  // Pumping delivers what waits and reports an Esc press among it, once.
  KeyCounter receiver;
  PostKey(receiver, Qt::Key_A);
  EXPECT_FALSE(CRunningScript::PumpWaitingMessages());
  EXPECT_EQ(receiver.presses, 1);
  PostKey(receiver, Qt::Key_Escape);
  EXPECT_FALSE(PumpOffThread()) << "pumped off the application's thread";
  EXPECT_EQ(receiver.presses, 1);
  EXPECT_TRUE(CRunningScript::PumpWaitingMessages());
  EXPECT_EQ(receiver.presses, 2);
  EXPECT_FALSE(CRunningScript::PumpWaitingMessages());
}

}  // namespace
