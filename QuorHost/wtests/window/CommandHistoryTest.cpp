// The host window's command line as a person uses it, typed through the top-level
// window: the history answers every command as a run without a window would (its
// messages included), and ZOOM moves the view over a drawing at survey coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

void HistoryAddLine(double x0, double y0, double x1, double y1) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(line);
  ms->close();
  line->close();
}

bool HistoryDarkAround(const QImage& img, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && qGray(img.pixel(px, py)) < 128) return true;
    }
  return false;
}

// Types each line into the window as keys (a timer, so that a command waiting for the
// next answer really waits), the next once the host took the one before; returns once
// every line was typed and the host is idle.
bool TypeLines(cadhost::CadHostWindow& win, cadhost::Host& host, const std::vector<std::string>& lines) {
  QWindow* top = win.windowHandle();
  std::size_t typed = 0;
  bool typing = false;
  std::function<void()> typeNext = [&] {
    if (typed >= lines.size()) return;
    // Next time is set first: the keys run the command, which may wait for the next
    // line inside them; a time that comes while keys are going in types nothing.
    QTimer::singleShot(5, &win, typeNext);
    if (typing || !host.Input().Empty()) return;
    typing = true;
    const std::string text = lines[typed++];
    quortest::ActivateForInput(top);
    for (char c : text) QTest::keyClick(top, c);
    typing = false;
    QTest::keyClick(top, Qt::Key_Return);
  };
  QTimer::singleShot(5, &win, typeNext);
  // Should a line go astray, the command waiting for it is cancelled in the end, so
  // that the test fails instead of waiting for good.
  QTimer::singleShot(quortest::kStateWaitMs, &win, [&] {
    typed = lines.size();
    host.Input().Type("\x1b\x1b\x1b");
    win.RunPending();
  });
  quortest::WaitFor([&] { return typed == lines.size() && host.ActiveCommands().empty() && host.Input().Empty(); });
  QTest::qWait(20);
  return typed == lines.size() && host.ActiveCommands().empty();
}

// The world width and height the view shows.
void Shown(cadhost::CadHostWindow& win, double& w, double& h) {
  const double s = win.View()->Display().Scale();
  w = win.View()->width() / s;
  h = win.View()->height() / s;
}

TEST(CommandHistoryTest, TheHistoryShowsTheHostsRepliesAndZoomMovesTheView) {
  quortest::GLApp();
  cadhost::Host host;
  // What the window's program prints on standard error still gets every message.
  std::vector<std::string> before;
  host.SetMessageSink([&before](const std::string& s) { before.push_back(s); });
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  // A site of 400 x 300 at survey coordinates, with a mark inside.
  const double x0 = 500000, y0 = 4000000;
  HistoryAddLine(x0, y0, x0 + 400, y0);
  HistoryAddLine(x0 + 400, y0, x0 + 400, y0 + 300);
  HistoryAddLine(x0 + 400, y0 + 300, x0, y0 + 300);
  HistoryAddLine(x0, y0 + 300, x0, y0);
  HistoryAddLine(x0 + 140, y0 + 120, x0 + 160, y0 + 130);
  {
    cadhost::CadHostWindow win(host);
    win.resize(720, 560);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
    // Into the command line, through the window.
    QLineEdit* line = win.CommandLine();
    quortest::ActivateForInput(win.window());
    QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, line->mapTo(&win, line->rect().center()));
    ASSERT_EQ(win.focusWidget(), line);

    ASSERT_TRUE(TypeLines(win, host, {"NOSUCHCOMMAND"}));
    EXPECT_TRUE(win.History()->toPlainText().contains("NOSUCHCOMMAND\nUnknown command \"NOSUCHCOMMAND\".\n"))
        << win.History()->toPlainText().toStdString();
    ASSERT_TRUE(TypeLines(win, host, {"ARX", "Load", "/nonexistent/Missing.arx"}));
    const QString history = win.History()->toPlainText();
    EXPECT_EQ(history.count("Unable to load /nonexistent/Missing.arx: no such module file.\n"), 1)
        << history.toStdString();
    EXPECT_TRUE(history.contains("\"/nonexistent/Missing.arx\" was not loaded.\n")) << history.toStdString();
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before[0], "Unknown command \"NOSUCHCOMMAND\".");
    EXPECT_EQ(before.back(), "\"/nonexistent/Missing.arx\" was not loaded.");

    // Extents: the site fills the view, with a twentieth to spare on its tighter side.
    ASSERT_TRUE(TypeLines(win, host, {"ZOOM", "E"}));
    const cadhost::DrawingDisplay& d = win.View()->Display();
    const double tol = 1e-9 * x0;
    EXPECT_NEAR(d.CenterX(), x0 + 200, tol);
    EXPECT_NEAR(d.CenterY(), y0 + 150, tol);
    double w = 0, h = 0;
    Shown(win, w, h);
    EXPECT_NEAR(std::max(440 / w, 330 / h), 1.0, 1e-9) << w << " x " << h;
    const double extentsX = d.CenterX(), extentsY = d.CenterY(), extentsScale = d.Scale();
    QImage img = win.View()->grab().toImage();
    double px = 0, py = 0;
    for (const double fx : {0.0, 1.0}) {
      d.ToDevice(x0 + 400 * fx, y0 + 150, px, py);  // the middle of the left and right sides
      EXPECT_TRUE(HistoryDarkAround(img, static_cast<int>(px), static_cast<int>(py), 2)) << fx;
      EXPECT_GT(px, 0);
      EXPECT_LT(px, img.width());
    }

    // A window round the mark, the corners typed as points.
    ASSERT_TRUE(TypeLines(win, host, {"ZOOM", "W", "500130,4000110", "500170,4000140"}));
    EXPECT_NEAR(d.CenterX(), x0 + 150, tol);
    EXPECT_NEAR(d.CenterY(), y0 + 125, tol);
    Shown(win, w, h);
    EXPECT_NEAR(std::max(40 / w, 30 / h), 1.0, 1e-9) << w << " x " << h;
    img = win.View()->grab().toImage();
    d.ToDevice(x0 + 150, y0 + 125, px, py);
    EXPECT_TRUE(HistoryDarkAround(img, static_cast<int>(px), static_cast<int>(py), 2)) << "the mark in the middle";
    d.ToDevice(x0, y0 + 150, px, py);
    EXPECT_LT(px, 0) << "the site's left side is out of sight";

    // Previous: the extents view again.
    ASSERT_TRUE(TypeLines(win, host, {"ZOOM", "P"}));
    EXPECT_NEAR(d.CenterX(), extentsX, tol);
    EXPECT_NEAR(d.CenterY(), extentsY, tol);
    EXPECT_NEAR(d.Scale(), extentsScale, 1e-9 * extentsScale);
  }
  ASSERT_TRUE(host.MessageSink()) << "the window puts the sink before it back";
  host.MessageSink()("after");
  EXPECT_EQ(before.back(), "after");
}

}  // namespace
