// The editor's status bar as a person reads it while typing: the lock and overwrite panes
// show their words only while the lock or the mode holds, and the caret's place is
// written in a pane of its own.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <string>

#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"

namespace {

class StatusPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    STDGlobeInfo()->m_bNoWindow = 0;
    CFrameScript* f = nullptr;
    CFrameScript::CreateFrame(f, nullptr, 0);
    ASSERT_NE(f, nullptr);
    frame = f;
    f->raise();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    view = f->GetCodeView(0);
    ASSERT_NE(view, nullptr);
    quortest::WindowClick(view, Qt::LeftButton);
    ASSERT_TRUE(view->hasFocus());
  }
  void TearDown() override {
    if (frame) {
      frame->GetCodeView(0)->Buffer().SetModified(false);
      frame->close();
    }
    quortest::SettleRounds();
    delete frame.data();
  }
  std::string Pane(const char* name) const {
    auto* label = frame->statusBar()->findChild<QLabel*>(QString::fromUtf8(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text().toStdString() : "?";
  }
  // A letter as the keyboard sends it with Caps Lock on (a capital without Shift) or off.
  void Letter(bool capsOn) {
    QTest::sendKeyEvent(QTest::Click, frame->windowHandle(), Qt::Key_Q,
                        capsOn ? QStringLiteral("Q") : QStringLiteral("q"), Qt::NoModifier);
    quortest::SettleRounds(2);
  }

  QPointer<CFrameScript> frame;
  CViewScript* view = nullptr;
};

TEST_F(StatusPanes, LockAndOverwritePanesShowOnlyWhatHolds) {
  EXPECT_EQ(Pane("indicatorOVR"), "");
  Letter(false);
  EXPECT_EQ(Pane("indicatorCAP"), "");
  Letter(true);
  EXPECT_EQ(Pane("indicatorCAP"), "CAP");
  EXPECT_EQ(Pane("indicatorPosition"), "行:1,列:3");
  quortest::SaveShot(frame->grab(), QStringLiteral("editor-status-caps"));
  Letter(false);
  EXPECT_EQ(Pane("indicatorCAP"), "");
  // Shift with Caps Lock gives a small letter.
  QTest::sendKeyEvent(QTest::Click, frame->windowHandle(), Qt::Key_Q, QStringLiteral("q"), Qt::ShiftModifier);
  EXPECT_EQ(Pane("indicatorCAP"), "CAP");
  // Insert switches typing to overwrite and back.
  quortest::WindowKey(view, Qt::Key_Insert);
  EXPECT_EQ(Pane("indicatorOVR"), "OVR");
  quortest::WindowKey(view, Qt::Key_Insert);
  EXPECT_EQ(Pane("indicatorOVR"), "");
  // A keypad key tells the number lock: a motion when off, a digit when on.
  QTest::sendKeyEvent(QTest::Click, frame->windowHandle(), Qt::Key_End, QString(), Qt::KeypadModifier);
  EXPECT_EQ(Pane("indicatorNUM"), "");
  QTest::sendKeyEvent(QTest::Click, frame->windowHandle(), Qt::Key_7, QStringLiteral("7"), Qt::KeypadModifier);
  EXPECT_EQ(Pane("indicatorNUM"), "NUM");
  QTest::sendKeyEvent(QTest::Click, frame->windowHandle(), Qt::Key_Home, QString(), Qt::KeypadModifier);
  EXPECT_EQ(Pane("indicatorNUM"), "");
}

}  // namespace

namespace {

bool Ink(QRgb c) { return qGray(c) < 110; }

// The first and last inked column of a row band of an image.
std::pair<int, int> InkSpan(const QImage& img, int top, int bottom, int left) {
  int first = img.width(), last = -1;
  for (int y = std::max(0, top); y < bottom && y < img.height(); ++y)
    for (int x = left; x < img.width(); ++x)
      if (Ink(img.pixel(x, y))) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// The letters of the code page stand as close as their font sets them, not a rounded-up
// pixel further apart in every column.
TEST_F(StatusPanes, CodeLettersStandAsTheirFontSetsThem) {
  const QString text = QStringLiteral("local site = dofile(curdir .. 'site.lua')");
  quortest::WindowType(view, text);
  view->SetSelection(QPoint(0, 0), QPoint(0, 0));  // no selection colour over the letters
  quortest::SettleRounds(2);
  const QImage shown = view->viewport()->grab().toImage();
  quortest::SaveShot(shown, QStringLiteral("editor-code-letters"));
  const int lh = view->GetLineHeight(), cw = view->GetCharWidthW(), left = view->GetMarginWidth() + 1;
  const auto [first, last] = InkSpan(shown, 0, lh, left);
  ASSERT_LT(first, last) << "no letters drawn";
  // Each column is as wide as the font's own letter, to a tenth of a pixel, and the
  // letters drawn stand one column apart.
  const QFont font = view->GetFont(false, false);
  const double advance = QFontMetricsF(font, view->viewport()).horizontalAdvance(QLatin1Char('X'));
  EXPECT_NEAR(cw, advance, 0.1) << "columns of " << cw << " px for letters of " << advance;
  EXPECT_NEAR(double(last - first) / (text.size() - 1), cw, 0.25);
}

}  // namespace
