// The host window as a person uses it: a command typed into the command line, its
// points typed while it waits, and the line it draws seen in the view.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

// The command line focused as a person focuses it, by a click through the window.
void FocusCommandLine(cadhost::CadHostWindow& win) {
  win.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&win, quortest::kStateWaitMs));
  quortest::WindowClick(win.CommandLine(), Qt::LeftButton);
  ASSERT_TRUE(win.CommandLine()->hasFocus());
}

bool Dark(QRgb c) { return qGray(c) < 128; }

bool AnyDarkAround(const QImage& img, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && Dark(img.pixel(px, py))) return true;
    }
  return false;
}

TEST(CadHostWindowTest, ALineTypedIntoTheCommandLineShowsInTheView) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.resize(700, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
  FocusCommandLine(win);
  if (HasFatalFailure()) return;

  // Each answer is typed a moment after the one before (a timer, as a person's keys come
  // from outside the event loop), so the command really waits for it in between.
  const std::vector<std::string> lines = {"LINE", "500000,4000000", "500100,4000100", ""};
  std::size_t typed = 0;
  bool typing = false;
  std::function<void()> typeNext = [&] {
    if (typed >= lines.size()) return;
    // Next time is set first: Enter runs the command, which waits for the next line
    // inside the key; a time that comes while keys are going in types nothing.
    QTimer::singleShot(5, &win, typeNext);
    if (typing || !host.Input().Empty()) return;
    typing = true;
    const std::string text = lines[typed++];
    quortest::WindowType(win.CommandLine(), QString::fromStdString(text));
    typing = false;
    quortest::WindowKey(win.CommandLine(), Qt::Key_Return);
  };
  QTimer::singleShot(5, &win, typeNext);
  quortest::WaitFor([&] { return typed == lines.size() && host.ActiveCommands().empty() && host.Input().Empty(); });
  ASSERT_EQ(typed, lines.size());
  ASSERT_TRUE(host.ActiveCommands().empty());
  QTest::qWait(20);

  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead),
            Acad::eOk);
  EXPECT_EQ(ms->numEntities(), 1);
  ms->close();
  EXPECT_TRUE(win.History()->toPlainText().contains("Specify next point"));

  const QImage img = win.View()->grab().toImage();
  ASSERT_FALSE(img.isNull());
  const int w = img.width(), h = img.height();
  // The view fitted the drawing: the diagonal runs through the middle, bottom left to
  // top right; away from it the view is white.
  EXPECT_TRUE(AnyDarkAround(img, w / 2, h / 2, 2));
  double dx = 0, dy = 0;
  win.View()->Display().ToDevice(500025, 4000025, dx, dy);
  EXPECT_TRUE(AnyDarkAround(img, static_cast<int>(dx), static_cast<int>(dy), 2));
  EXPECT_FALSE(AnyDarkAround(img, w / 4, h / 4, 3));
  EXPECT_FALSE(AnyDarkAround(img, 3 * w / 4, 3 * h / 4, 3));
}

void AddLine(const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* line = new AcDbLine(a, b);
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(line);
  ms->close();
  line->close();
}

// A plug-in command that zooms to a window around the far line.
void ShowFarLine() {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(501050, 4001000));
  view.setWidth(120);
  view.setHeight(40);
  acedSetCurrentView(&view, nullptr);
}

TEST(CadHostWindowTest, AViewAPlugInMakesCurrentShowsInTheWindow) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AddLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500100, 4000100, 0));
  AddLine(AcGePoint3d(501000, 4001000, 0), AcGePoint3d(501100, 4001000, 0));
  ASSERT_EQ(acedRegCmds->addCommand("WINTEST", "SHOWFAR", "SHOWFAR", ACRX_CMD_MODAL, ShowFarLine), Acad::eOk);
  {
    cadhost::CadHostWindow win(host);
    win.resize(700, 560);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
    // Plug-ins put their dialogs over the host's window.
    EXPECT_EQ(acedGetAcadFrame()->GetSafeHwnd(), static_cast<void*>(static_cast<QWidget*>(&win)));

    // The window's own zoom to the drawing is what the view variables say.
    win.RunPending();
    cadhost::SysVarValue size;
    host.Vars().Get("VIEWSIZE", size);
    EXPECT_NEAR(size.real, win.View()->height() / win.View()->Display().Scale(), 1e-6 * size.real);

    FocusCommandLine(win);
    if (HasFatalFailure()) return;
    quortest::WindowType(win.CommandLine(), "SHOWFAR");
    quortest::WindowKey(win.CommandLine(), Qt::Key_Return);
    quortest::WaitFor([&] { return host.Input().Empty() && host.ActiveCommands().empty(); });
    QTest::qWait(20);
    const QImage img = win.View()->grab().toImage();
    ASSERT_FALSE(img.isNull());
    const int w = img.width(), h = img.height();
    // The far line runs across the middle; the first line is out of sight.
    EXPECT_TRUE(AnyDarkAround(img, w / 2, h / 2, 2));
    EXPECT_TRUE(AnyDarkAround(img, w / 5, h / 2, 2));
    EXPECT_FALSE(AnyDarkAround(img, w / 2, h / 4, 3));
    EXPECT_FALSE(AnyDarkAround(img, w / 4, 3 * h / 4, 3));
    // The window of 120 x 40 fits the view's width.
    EXPECT_NEAR(w / win.View()->Display().Scale(), 120, 1e-6);
  }
  EXPECT_FALSE(acedGetAcadFrame()->HasWindow()) << "the frame forgets a window that is gone";
}

}  // namespace

namespace {

// The command line's pane is titled in the window's own language.
TEST(CadHostWindowWords, TheCommandLinePaneIsTitledInChinese) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
  QDockWidget* pane = nullptr;
  for (QDockWidget* d : win.findChildren<QDockWidget*>())
    if (d->isAncestorOf(win.CommandLine())) pane = d;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->windowTitle().toStdString(), "命令行");
}

}  // namespace
