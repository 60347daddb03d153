// The row of action buttons: what the parent hears for each click, and what the person
// sees (no tab stays pressed; flat framed tabs in the owner-draw style).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <tuple>
#include <vector>

#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorWidgetTest.h"
#include "QuorMouseTest.h"

namespace {

// Pixels are compared with these exactly, so the three colours differ from each other and from the
// mid grey expected for disabled text.
const QColor kShadow(0, 0, 255);
const QColor kFace(0, 200, 0);
const QColor kText(0, 0, 0);

// The application object has to exist before the first widget.
struct AppFirst {
  AppFirst() { quortest::WidgetApp(); }
};

class BtnTabCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The widget is laid out and painted as if shown, but no window appears on the screen.
    tabs.setAttribute(Qt::WA_DontShowOnScreen);
    QPalette pal = tabs.palette();
    pal.setColor(QPalette::Dark, kShadow);
    pal.setColor(QPalette::Button, kFace);
    pal.setColor(QPalette::ButtonText, kText);
    tabs.setPalette(pal);
    // The tests rely on these positions: index 2 has an empty text and index 3 is disabled just
    // below.
    for (const char* text : {"Run", "Draw", "", "Off"}) tabs.addTab(QString::fromUtf8(text));
    tabs.setTabEnabled(3, false);
    // The width must leave free space to the right of the last tab, because the click test needs a
    // point there.
    tabs.resize(600, 32);
    tabs.show();
    QObject::connect(&tabs, &CBtnTabCtrl::tabMessage,
                     [this](int msg, int index, QPoint pt) { heard.emplace_back(msg, index, pt); });
    quortest::Settle(10);
  }
  QPoint Centre(int i) const { return tabs.tabRect(i).center(); }

  // Members are built in the order declared, so app has to stay above tabs.
  AppFirst app;
  CBtnTabCtrl tabs;
  std::vector<std::tuple<int, int, QPoint>> heard;
};

TEST_F(BtnTabCtrl, ClicksTellTheParentTheTabAndThePoint) {
  // A point 30 pixels past the last tab is still on the control but on no tab, so it reports index
  // -1.
  const QPoint beyond(tabs.tabRect(3).right() + 30, Centre(3).y());
  ASSERT_LT(beyond.x(), tabs.width());
  EXPECT_EQ(tabs.HitTest(beyond), -1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs.HitTest(Centre(i)), i);

  QTest::mouseClick(&tabs, Qt::LeftButton, {}, Centre(1));
  // The last argument makes QTest wait 800 ms before the click, which keeps neighbouring clicks
  // apart in time.
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, beyond, 800);
  // This replaces the number sent for a left click only: the right click that follows still
  // reports 1126, while the next left click reports 1135 instead of 1125.
  tabs.m_nClickMsg = 1135;
  QTest::mouseClick(&tabs, Qt::RightButton, {}, Centre(0), 800);
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, Centre(2), 800);
  const std::vector<std::tuple<int, int, QPoint>> expected = {
      {1125, 1, Centre(1)}, {1125, -1, beyond}, {1126, 0, Centre(0)}, {1135, 2, Centre(2)}};
  EXPECT_EQ(heard, expected);

  heard.clear();
  quortest::DoubleClick(&tabs, Qt::LeftButton, {}, Centre(0), 800);
  ASSERT_FALSE(heard.empty());
  // Only the last entry is checked, since the clicks that make up the double click may be heard
  // before it.
  EXPECT_EQ(heard.back(), std::make_tuple(1127, 0, Centre(0)));
}

TEST_F(BtnTabCtrl, NoTabStaysPressedAfterAClick) {
  // The reference image is taken anew for each style, because the two styles need not look the
  // same.
  for (bool ownerDraw : {false, true}) {
    tabs.SetOwnerDrawFixed(ownerDraw);
    const QImage before = tabs.grab().toImage();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, Centre(1), 800);
    quortest::Settle(10);
    EXPECT_EQ(tabs.grab().toImage(), before) << ownerDraw;
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, Centre(0), 800);
    quortest::Settle(10);
    EXPECT_EQ(tabs.grab().toImage(), before) << ownerDraw;
  }
}

TEST_F(BtnTabCtrl, OwnerDrawnTabsAreFlatFramedButtons) {
  tabs.SetOwnerDrawFixed(true);
  const QImage img = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal dpr = img.devicePixelRatio();
  // Tab rectangles are in logical units and pixelColor takes image pixels, so the two match only
  // at a ratio of 1.
  ASSERT_EQ(dpr, 1.0);
  // Counts the pixels in r that have exactly colour c. QRect's right and bottom are inclusive,
  // hence the <= in both loops.
  auto colourIn = [&](const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y) == c;
    return n;
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QRect item = tabs.tabRect(i);
    // The outermost ring is background, the next the shadow frame, then the face.
    EXPECT_EQ(img.pixelColor(item.left(), item.center().y()), kFace);
    EXPECT_EQ(img.pixelColor(item.left() + 1, item.center().y()), kShadow);
    EXPECT_EQ(img.pixelColor(item.right() - 1, item.center().y()), kShadow);
    EXPECT_EQ(img.pixelColor(item.center().x(), item.top() + 1), kShadow);
    EXPECT_EQ(img.pixelColor(item.center().x(), item.bottom() - 1), kShadow);
    EXPECT_EQ(img.pixelColor(item.left() + 2, item.top() + 2), kFace);
    // Two pixels come off each side, the outer ring and the frame: a 60 by 30 tab would leave 56
    // by 26, or 1456 pixels.
    const QRect inside = item.adjusted(2, 2, -2, -2);
    const int face = colourIn(inside, kFace);
    const int area = inside.width() * inside.height();
    if (i == 2) {
      EXPECT_EQ(face, area);  // an empty text: just the framed button
    } else {
      EXPECT_LT(face, area);
      // One exact match is enough, as smoothed glyph edges have blended colours. Enabled tabs show
      // black and no grey, the disabled one grey and no black.
      EXPECT_EQ(colourIn(inside, kText) > 0, i != 3);
      EXPECT_EQ(colourIn(inside, QColor(128, 128, 128)) > 0, i == 3);
    }
  }
}

TEST(ActionKeyLettersUi, AppendsRowAfterRow) {
  std::vector<std::string> letters;
  // Three letters to a row and two rows: Q W E, then A S D.
  GetActionKeyLetters(letters, 3, 2);
  EXPECT_EQ(letters, (std::vector<std::string>{"Q", "W", "E", "A", "S", "D"}));
}

}  // namespace
