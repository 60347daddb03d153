// System variables set in the host window as a person does: the variable's name and its
// new value typed into the command line, SETVAR, and a read-only variable refused.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace setvar_wtest {

// Types the lines into the command line one after another, each once the host has read
// the one before, from the event loop (a waiting command waits inside it).
void TypeLines(cadhost::CadHostWindow& win, cadhost::Host& host, const std::vector<std::string>& lines) {
  std::size_t typed = 0;
  bool typing = false;
  std::function<void()> next = [&] {
    if (typed >= lines.size()) return;
    QTimer::singleShot(5, &win, next);
    if (typing || !host.Input().Empty()) return;
    typing = true;
    quortest::WindowType(win.CommandLine(), QString::fromStdString(lines[typed++]));
    typing = false;
    quortest::WindowKey(win.CommandLine(), Qt::Key_Return);
  };
  QTimer::singleShot(5, &win, next);
  for (int i = 0; i < 2000 && !(typed == lines.size() && host.ActiveCommands().empty() && host.Input().Empty()); ++i)
    QTest::qWait(5);
  ASSERT_EQ(typed, lines.size());
}

TEST(SetVarWindowTest, VariablesAreSetFromTheCommandLine) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.resize(700, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
  win.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
  quortest::WindowClick(win.CommandLine(), Qt::LeftButton);

  TypeLines(win, host, {"PICKBOX", "12", "SETVAR", "OSMODE", "7", "ACADVER", "PICKBOX", "99"});
  if (HasFatalFailure()) return;
  EXPECT_EQ(host.Vars().GetShort("PICKBOX"), 12) << "99 is out of range: the value set before stays";
  EXPECT_EQ(host.Vars().GetShort("OSMODE"), 7);
  const QString history = win.History()->toPlainText();
  EXPECT_TRUE(history.contains("Enter new value for PICKBOX <3>: 12")) << history.toStdString();
  EXPECT_TRUE(history.contains("Enter variable name or [?]: OSMODE")) << history.toStdString();
  EXPECT_TRUE(history.contains("ACADVER = \"24.1\" (read only)")) << history.toStdString();
  EXPECT_TRUE(history.contains("PICKBOX was not changed: Requires an integer between 0 and 50."))
      << history.toStdString();
  EXPECT_FALSE(history.contains("Unknown command")) << history.toStdString();
  quortest::SaveShot(win.grab(), "SetVarWindow");
}

}  // namespace setvar_wtest
