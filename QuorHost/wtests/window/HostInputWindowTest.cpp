// What reaches a command in the host window: a click in the view while no command runs
// is no answer for the next command, and a command a plug-in's window types into the
// main window runs at once, without the person touching the host window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>
#include <string>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostMainWindow.h"
#include "cadhost/TypedTextNotice.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

const AcGePoint3d kSurvey(512345.25, 4012345.5, 0);

// The lines of model space as "x1,y1 x2,y2", relative to the base.
std::vector<std::string> Lines(const AcGePoint3d& base) {
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead) !=
      Acad::eOk)
    return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* l = AcDbLine::cast(e)) {
      char buf[128];
      snprintf(buf, sizeof buf, "%.3f,%.3f %.3f,%.3f", l->startPoint().x - base.x, l->startPoint().y - base.y,
               l->endPoint().x - base.x, l->endPoint().y - base.y);
      out.push_back(buf);
    }
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

std::string Pt(const AcGePoint3d& base, double dx, double dy) {
  char buf[96];
  snprintf(buf, sizeof buf, "%.3f,%.3f", base.x + dx, base.y + dy);
  return buf;
}

QPoint PixelOf(cadhost::CadHostWindow& win, const AcGePoint3d& p) {
  double dx = 0, dy = 0;
  win.View()->Display().ToDevice(p.x, p.y, dx, dy);
  return win.View()->mapTo(&win, QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))));
}

// A command left waiting is cancelled after 30 s, so that a lost answer fails the test
// instead of hanging it.
bool WaitFor(cadhost::Host& host, const std::function<bool()>& done) {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    host.SendString("\x1b\x1b\x1b");
    cadhost::NoticeTypedText();
  });
  guard.start(quortest::kStateWaitMs);
  quortest::WaitFor([&] { return done() && host.ActiveCommands().empty(); });
  return done() && host.ActiveCommands().empty();
}

class HostInputWindow : public ::testing::TestWithParam<AcGePoint3d> {};

TEST_P(HostInputWindow, AClickOutsideACommandIsNoAnswerForTheNextOne) {
  const AcGePoint3d base = GetParam();
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.resize(700, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
  win.View()->Display().SetView(base.x, base.y, 10.0);
  // A command that takes the click as its answer waits for the next one inside the
  // click: cancelled after 30 s, the test fails instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    host.SendString("\x1b\x1b\x1b");
    cadhost::NoticeTypedText();
  });
  guard.start(quortest::kStateWaitMs);
  // A command waits in the queue, not started yet (typed a moment ago, or sent by a
  // macro); the click in the view meanwhile answers nothing.
  host.SendString("LINE\n");
  quortest::ActivateForInput(win.window());
  QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    PixelOf(win, base + AcGeVector3d(-7, 4, 0)));
  QCoreApplication::processEvents();
  QLineEdit* line = win.CommandLine();
  quortest::ActivateForInput(win.window());
  QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, line->mapTo(&win, line->rect().center()));
  ASSERT_EQ(win.focusWidget(), line);
  // Each answer a moment after the one before, as a person types them. The next tick is
  // set first, since the command that a Return starts waits inside that key's handling;
  // a tick that comes while a line's characters are typed waits for the next one.
  const std::vector<std::string> answers = {Pt(base, 1, 2), Pt(base, 4, 6), ""};
  std::size_t typed = 0;
  bool typing = false;
  std::function<void()> next = [&] {
    if (typed >= answers.size()) return;
    QTimer::singleShot(20, &win, next);
    if (typing) return;
    typing = true;
    quortest::ActivateForInput(win.window());
    for (char c : answers[typed]) QTest::keyClick(win.windowHandle(), c);
    typing = false;
    ++typed;
    quortest::ActivateForInput(win.window());
    QTest::keyClick(win.windowHandle(), Qt::Key_Return);
  };
  QTimer::singleShot(5, &win, next);
  ASSERT_TRUE(WaitFor(host, [&] { return typed == answers.size() && host.Input().Empty(); })) << host.Output();
  EXPECT_EQ(Lines(base), std::vector<std::string>{"1.000,2.000 4.000,6.000"});
}

TEST_P(HostInputWindow, ACommandAPlugInWindowTypesRunsAtOnce) {
  const AcGePoint3d base = GetParam();
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.resize(700, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
  // What a plug-in's button handler sends: Esc, the command with its answers, Enter.
  const std::string text = "\x1bLINE\r" + Pt(base, 1, 2) + "\r" + Pt(base, 4, 6) + "\r\r";
  QTimer::singleShot(5, &win, [&] {
    std::u16string chars(text.begin(), text.end());
    plat::COPYDATASTRUCT cds;
    cds.dwData = 1;
    cds.cbData = static_cast<std::uint32_t>((chars.size() + 1) * 2);
    cds.lpData = chars.data();
    plat::HWND main = adsw_acadMainWnd();
    EXPECT_EQ(plat::SendMessageW(main, plat::WM_COPYDATA, reinterpret_cast<plat::WPARAM>(main),
                                 reinterpret_cast<plat::LPARAM>(&cds)),
              1);
  });
  // Nothing else happens in the window meanwhile: no key, no click, no pointer move.
  ASSERT_TRUE(WaitFor(host, [&] { return !Lines(base).empty() && host.Input().Empty(); })) << host.Output();
  EXPECT_EQ(Lines(base), std::vector<std::string>{"1.000,2.000 4.000,6.000"});
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, HostInputWindow,
                         ::testing::Values(AcGePoint3d(0, 0, 0), kSurvey));

}  // namespace
