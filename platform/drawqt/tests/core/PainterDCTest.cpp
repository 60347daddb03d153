#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <string>

#include "QuorTestUtil.h"
#include "platform/NumText.h"
#include "platform/PainterDC.h"
#include "platform/SvgDC.h"

using namespace plat;

namespace {

constexpr double kPi = 3.14159265358979323846;

void EnsureApp() {
  static QGuiApplication* app = [] {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);  // no display needed
    static int argc = 1;
    static char name[] = "platform_drawqt_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);  // lives to the end of the process
    plat::KeepNumericC();  // the application object took the locale from the environment
    return created;
  }();
  (void)app;
}

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  bool any() const { return count > 0; }
};

// Bounding box of the pixels that differ from the background.
Ink FindInk(const QImage& img, QRgb background, QRect area = {}) {
  if (area.isNull()) area = img.rect();
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

class PainterDCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    img = QImage(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    painter.begin(&img);
    dc = std::make_unique<CPainterDC>(&painter);
  }
  // Ends painting so the pixels can be read.
  QImage& Done() {
    dc.reset();
    if (painter.isActive()) painter.end();
    return img;
  }
  QImage img;
  QPainter painter;
  std::unique_ptr<CPainterDC> dc;
};

TEST_F(PainterDCTest, PenColourIsBgrAndStylesShapeTheStroke) {
  dc->SelectPen({0x0000FF, 0, PenStyle::Solid});  // red in the low byte
  dc->MoveTo(10, 20);
  dc->LineTo(190, 20);
  dc->SelectPen({0xFF0000, 0, PenStyle::Dash});  // blue
  dc->MoveTo(10, 60);
  dc->LineTo(190, 60);
  dc->SelectPen({0x00FF00, 0, PenStyle::Null});
  dc->MoveTo(10, 100);
  dc->LineTo(190, 100);
  dc->SelectPen({0x000000, 7, PenStyle::Solid});
  dc->MoveTo(10, 150);
  dc->LineTo(190, 150);
  QImage& out = Done();

  EXPECT_EQ(out.pixel(100, 20), qRgb(255, 0, 0));
  int solid = 0, dashed = 0;
  for (int x = 10; x < 190; ++x) {
    solid += out.pixel(x, 20) == qRgb(255, 0, 0);
    dashed += out.pixel(x, 60) == qRgb(0, 0, 255);
  }
  EXPECT_GE(solid, 178);
  EXPECT_GT(dashed, 40);
  EXPECT_LT(dashed, 160);  // the gaps of the dashes
  EXPECT_FALSE(FindInk(out, qRgb(255, 255, 255), QRect(0, 90, 200, 20)).any());
  Ink wide = FindInk(out, qRgb(255, 255, 255), QRect(0, 130, 200, 40));
  EXPECT_NEAR(wide.bottom - wide.top + 1, 7, 1);
}

// A drawing mapped at a tiny scale (a site plan on a preview): pens thinner than a pixel
// on the device, including width 0, still draw an unbroken one-pixel line; a pen wider
// than a pixel keeps its geometric width.
TEST_F(PainterDCTest, SubPixelPensDrawOnePixelLines) {
  struct Case {
    double width;  // logical units; the scale is 0.004 px a unit
    int rows;      // rows of ink across the line
  } cases[] = {{0, 1}, {1, 1}, {100, 1}, {249, 1}, {1500, 6}};
  for (const QPointF origin : {QPointF(0, 0), QPointF(500000, 4000000)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "width " << c.width << " at " << origin.x());
      QImage out(200, 200, QImage::Format_RGB32);
      out.fill(Qt::white);
      {
        QPainter p(&out);
        p.scale(0.004, 0.004);
        p.translate(-origin);
        CPainterDC tiny(&p);
        tiny.SelectPen({0x000000, c.width, PenStyle::Solid});
        const double x0 = origin.x(), y0 = origin.y();
        // A horizontal polyline at device row 50, a vertical one in column 150.
        tiny.Polyline({{x0 + 2500, y0 + 12625}, {x0 + 30000, y0 + 12625}, {x0 + 47500, y0 + 12625}});
        tiny.MoveTo(x0 + 37625, y0 + 25000);
        tiny.LineTo(x0 + 37625, y0 + 47500);
      }
      int along = 0;
      for (int x = 10; x < 190; ++x) along += FindInk(out, qRgb(255, 255, 255), QRect(x, 40, 1, 20)).any();
      EXPECT_GE(along, 178);
      Ink across = FindInk(out, qRgb(255, 255, 255), QRect(0, 30, 140, 40));
      EXPECT_NEAR(across.bottom - across.top + 1, c.rows, c.rows > 1 ? 1 : 0);
      int down = 0;
      for (int y = 100; y < 190; ++y) down += FindInk(out, qRgb(255, 255, 255), QRect(140, y, 20, 1)).any();
      EXPECT_GE(down, 88);
    }
  }
}

// A dot (of a line type) is a point of the pen: a pixel for a hairline or a pen thinner
// than a pixel under the painter's scale, a square of the width for a wider pen; drawn
// at the survey coordinates too.
TEST_F(PainterDCTest, DotsArePointsOfThePensWidth) {
  struct Case {
    double width;  // logical units; the scale is 0.004 px a unit
    int side;      // pixels across the dot
  } cases[] = {{0, 1}, {100, 1}, {1000, 4}, {1500, 6}};
  for (const QPointF origin : {QPointF(0, 0), QPointF(500000, 4000000)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "width " << c.width << " at " << origin.x());
      QImage out(200, 200, QImage::Format_RGB32);
      out.fill(Qt::white);
      {
        QPainter p(&out);
        p.scale(0.004, 0.004);
        p.translate(-origin);
        CPainterDC tiny(&p);
        tiny.SelectPen({0x0000FF, c.width, PenStyle::Solid});
        tiny.Dot(origin.x() + 12500, origin.y() + 25000);  // device (50, 100)
        tiny.Dot(origin.x() + 37500, origin.y() + 12500);  // device (150, 50)
      }
      for (const QRect area : {QRect(30, 80, 40, 40), QRect(130, 30, 40, 40)}) {
        const Ink dot = FindInk(out, qRgb(255, 255, 255), area);
        ASSERT_TRUE(dot.any());
        EXPECT_EQ(dot.right - dot.left + 1, c.side);
        EXPECT_EQ(dot.bottom - dot.top + 1, c.side);
        EXPECT_EQ(dot.count, c.side * c.side);
        EXPECT_NEAR((dot.left + dot.right) / 2.0, area.center().x() + 0.5, 0.5 * c.side + 0.5);
        EXPECT_EQ(out.pixel(dot.left, dot.top), qRgb(255, 0, 0));
      }
      EXPECT_EQ(FindInk(out, qRgb(255, 255, 255)).count, 2 * c.side * c.side);
    }
  }
}

TEST_F(PainterDCTest, BrushFillsClosedShapesUnlessHollow) {
  dc->SelectPen({0x000000, 0, PenStyle::Solid});
  dc->SelectBrush({0x00FF00, false});
  dc->Rectangle(10, 10, 60, 60);
  dc->SelectBrush({0x00FF00, true});
  dc->Rectangle(70, 10, 120, 60);
  dc->SelectBrush({0xFF0000, false});
  dc->Polygon({{10, 100}, {90, 100}, {50, 180}});
  dc->Ellipse(120, 120, 180, 180);
  QImage& out = Done();

  EXPECT_EQ(out.pixel(35, 35), qRgb(0, 255, 0));
  EXPECT_EQ(out.pixel(10, 35), qRgb(0, 0, 0));  // the outline in the pen colour
  EXPECT_EQ(out.pixel(95, 35), qRgb(255, 255, 255));
  EXPECT_EQ(out.pixel(70, 35), qRgb(0, 0, 0));
  EXPECT_EQ(out.pixel(50, 120), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(150, 150), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(122, 122), qRgb(255, 255, 255));  // outside the ellipse's curve
}

// Which quarters of the circle around (100, 100) carry ink.
std::string Quarters(const QImage& img) {
  std::string q;
  const QRgb white = qRgb(255, 255, 255);
  q += FindInk(img, white, QRect(101, 101, 99, 99)).any() ? "+x+y " : "";
  q += FindInk(img, white, QRect(0, 101, 99, 99)).any() ? "-x+y " : "";
  q += FindInk(img, white, QRect(0, 0, 99, 99)).any() ? "-x-y " : "";
  q += FindInk(img, white, QRect(101, 0, 99, 99)).any() ? "+x-y " : "";
  return q;
}

TEST_F(PainterDCTest, ArcsRunFromPlusXTowardsPlusY) {
  struct Case {
    double start, sweep;
    const char* quarters;
  };
  const Case cases[] = {
      {0.1, kPi / 2 - 0.2, "+x+y "},
      {-0.1, -(kPi / 2 - 0.2), "+x-y "},
      {kPi + 0.1, kPi / 2 - 0.2, "-x-y "},
      {kPi / 2 + 0.1, kPi - 0.2, "-x+y -x-y "},
  };
  for (const Case& c : cases) {
    img.fill(Qt::white);
    dc->SelectPen({0, 2, PenStyle::Solid});
    dc->Arc(100, 100, 80, c.start, c.sweep);
    painter.end();
    EXPECT_EQ(Quarters(img), c.quarters) << c.start << " " << c.sweep;
    painter.begin(&img);
    dc = std::make_unique<CPainterDC>(&painter);
  }
  // The end points lie on the circle at the given angles.
  img.fill(Qt::white);
  dc->SelectPen({0, 0, PenStyle::Solid});
  dc->Arc(100, 100, 80, 0, kPi / 2);
  QImage& out = Done();
  Ink ink = FindInk(out, qRgb(255, 255, 255));
  EXPECT_NEAR(ink.right, 180, 1);
  EXPECT_NEAR(ink.bottom, 180, 1);
  EXPECT_NEAR(ink.left, 100, 1);
  EXPECT_NEAR(ink.top, 100, 1);
}

TEST_F(PainterDCTest, TextReferencePointFollowsAlignmentFlags) {
  struct Case {
    unsigned align;
    int hx;  // -1 ink left of x, 0 centred on x, 1 right of x
    int vy;  // -1 ink above y, 0 baseline (bottom of "H" on y), 1 below y
  };
  const Case cases[] = {
      {TA_LEFT | TA_TOP, 1, 1},          {TA_RIGHT | TA_TOP, -1, 1},
      {TA_CENTER | TA_TOP, 0, 1},        {TA_LEFT | TA_BOTTOM, 1, -1},
      {TA_RIGHT | TA_BASELINE, -1, 0},   {TA_CENTER | TA_BASELINE, 0, 0},
  };
  for (const Case& c : cases) {
    img.fill(Qt::white);
    dc->SelectFont({"DejaVu Sans", -30, 0, 0, 400, false});
    dc->SetBkMode(BK_TRANSPARENT);
    dc->SetTextColor(0);
    dc->SetTextAlign(c.align);
    dc->TextOut(100, 100, "HHH");
    painter.end();
    Ink ink = FindInk(img, qRgb(255, 255, 255));
    ASSERT_TRUE(ink.any()) << c.align;
    if (c.hx > 0) {
      EXPECT_GE(ink.left, 100) << c.align;
      EXPECT_LT(ink.left, 106) << c.align;
    } else if (c.hx < 0) {
      EXPECT_LE(ink.right, 100) << c.align;
      EXPECT_GT(ink.right, 94) << c.align;
    } else {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3) << c.align;
    }
    if (c.vy > 0) {
      EXPECT_GE(ink.top, 100) << c.align;
    } else if (c.vy < 0) {
      EXPECT_LT(ink.bottom, 100) << c.align;
      EXPECT_LT(100 - ink.bottom, 12) << c.align;  // the descent lies under the ink
    } else {
      EXPECT_NEAR(ink.bottom, 99, 1) << c.align;
    }
    painter.begin(&img);
    dc = std::make_unique<CPainterDC>(&painter);
  }
}

TEST_F(PainterDCTest, EscapementTurnsTextCounterClockwise) {
  dc->SelectFont({"DejaVu Sans", -20, 0, 900, 0, false});
  dc->SetBkMode(BK_TRANSPARENT);
  dc->SetTextAlign(TA_LEFT | TA_BASELINE);
  dc->TextOut(100, 150, "HHHHH");
  QImage& out = Done();
  Ink ink = FindInk(out, qRgb(255, 255, 255));
  ASSERT_TRUE(ink.any());
  EXPECT_LE(ink.bottom, 151);  // runs upwards from the reference point
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_LE(ink.right, 101);  // the glyph tops face left
}

TEST_F(PainterDCTest, OpaqueBackgroundFillsTheCellAndTextTakesItsColour) {
  img.fill(Qt::black);
  dc->SelectFont({"DejaVu Sans", -20, 0, 0, 0, false});
  dc->SetTextColor(0x0000FF);
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->SetBkMode(BK_OPAQUE);
  dc->TextOut(10, 10, "H");
  dc->SetBkMode(BK_TRANSPARENT);
  dc->TextOut(10, 100, "H");
  DrawSize ext = dc->GetTextExtent("H");
  QImage& out = Done();

  int white = 0, red = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      white += out.pixel(x, y) == qRgb(255, 255, 255);
      red += out.pixel(x, y) == qRgb(255, 0, 0);
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(white, static_cast<int>(ext.cx * ext.cy * 0.4));
  Ink second = FindInk(out, qRgb(0, 0, 0), QRect(0, 90, 60, 60));
  ASSERT_TRUE(second.any());
  for (int y = second.top; y <= second.bottom; ++y)
    for (int x = second.left; x <= second.right; ++x)
      EXPECT_NE(out.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(PainterDCTest, FontHeightSignAndWidthShapeTheExtent) {
  dc->SelectFont({"DejaVu Sans", 40, 0, 0, 0, false});
  DrawSize cell = dc->GetTextExtent("HH");
  EXPECT_NEAR(cell.cy, 40, 1.5);  // positive: the cell height
  dc->SelectFont({"DejaVu Sans", -40, 0, 0, 0, false});
  DrawSize em = dc->GetTextExtent("HH");
  EXPECT_GT(em.cy, 42);  // negative: the character height, the cell is taller
  EXPECT_NEAR(dc->GetTextExtent("HHHH").cx, 2 * em.cx, 1.0);
  dc->SelectFont({"DejaVu Sans", -40, 40, 0, 0, false});
  DrawSize wide = dc->GetTextExtent("HH");
  EXPECT_GT(wide.cx, em.cx * 1.3);
  EXPECT_NEAR(wide.cy, em.cy, 1.0);
  EXPECT_EQ(dc->GetTextExtent("").cx, 0);
}

// A spacing array places each character, the whole run aligned by the flags; rings of
// one shape fill together, so a ring inside another is a hole unless wound the same way.
TEST_F(PainterDCTest, SpacedTextsAndRingFills) {
  dc->SelectFont({"DejaVu Sans", -20, 0, 0, 0, false});
  dc->SetBkMode(BK_TRANSPARENT);
  dc->SetTextAlign(TA_RIGHT | TA_TOP);
  dc->TextOutSpaced(190, 10, "III", {10, 60, 20});  // the run is 90 wide: from 100
  dc->SelectPen({0, 0, PenStyle::Null});
  dc->SelectBrush({0x0000FF, false});
  const std::vector<DrawPoint> outer{{10, 100}, {90, 100}, {90, 180}, {10, 180}};
  const std::vector<DrawPoint> inner{{30, 120}, {70, 120}, {70, 160}, {30, 160}};
  const std::vector<DrawPoint> outer2{{110, 100}, {190, 100}, {190, 180}, {110, 180}};
  const std::vector<DrawPoint> inner2{{130, 120}, {170, 120}, {170, 160}, {130, 160}};
  dc->PolyPolygon({outer, inner}, FILL_ALTERNATE);
  dc->PolyPolygon({outer2, inner2}, FILL_WINDING);
  QImage& out = Done();
  const QRgb white = qRgb(255, 255, 255);
  // Columns of ink of the three "I"s: near 100, 110 and 170, nothing between.
  std::vector<int> starts;
  bool inInk = false;
  for (int x = 90; x < 200; ++x) {
    const bool ink = FindInk(out, white, QRect(x, 5, 1, 30)).any();
    if (ink && !inInk) starts.push_back(x);
    inInk = ink;
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(starts[0], 100, 4);
  EXPECT_NEAR(starts[1] - starts[0], 10, 1);
  EXPECT_NEAR(starts[2] - starts[1], 60, 1);
  EXPECT_EQ(out.pixel(20, 110), qRgb(255, 0, 0));
  EXPECT_EQ(out.pixel(50, 140), white);  // the hole
  EXPECT_EQ(out.pixel(150, 140), qRgb(255, 0, 0));  // wound the same way: filled
}

TEST_F(PainterDCTest, ClippingKeepsDrawingInsideUntilReset) {
  dc->SetClipRect(50, 50, 100, 100);
  dc->FillSolidRect(0, 0, 200, 200, 0xFF0000);
  dc->ResetClip();
  dc->FillSolidRect(150, 150, 160, 160, 0x00FF00);
  QImage& out = Done();
  EXPECT_EQ(out.pixel(75, 75), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(40, 75), qRgb(255, 255, 255));
  EXPECT_EQ(out.pixel(120, 120), qRgb(255, 255, 255));
  EXPECT_EQ(out.pixel(155, 155), qRgb(0, 255, 0));
}

TEST_F(PainterDCTest, ImagesStretchAndShortBuffersAreRefused) {
  // 2 × 2: red, green / blue, white.
  std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255,
                                    0, 0, 255, 255, 255, 255, 255, 255};
  dc->DrawImage(0, 0, 100, 100, 2, 2, rgba);
  std::vector<std::uint8_t> shortBuf(rgba.begin(), rgba.begin() + 12);
  dc->DrawImage(100, 100, 200, 200, 2, 2, shortBuf);
  QImage& out = Done();
  EXPECT_EQ(out.pixel(25, 25), qRgb(255, 0, 0));
  EXPECT_EQ(out.pixel(75, 25), qRgb(0, 255, 0));
  EXPECT_EQ(out.pixel(25, 75), qRgb(0, 0, 255));
  EXPECT_FALSE(FindInk(out, qRgb(255, 255, 255), QRect(100, 100, 100, 100)).any());
}

TEST(SvgDCTest, WritesAPictureThatRendersBackTheSame) {
  EnsureApp();
  std::string dir = quortest::FreshDir("svg");
  std::string path = dir + "/out.svg";
  {
    CSvgDC svg(path, 200, 100);
    ASSERT_TRUE(svg.IsOpen());
    svg.FillSolidRect(0, 0, 200, 100, 0xFFFFFF);
    svg.SelectPen({0x000000, 0, PenStyle::Null});
    svg.SelectBrush({0xFF0000, false});  // blue
    svg.Rectangle(10, 10, 90, 90);
    svg.SelectPen({0x0000FF, 4, PenStyle::Solid});  // red
    svg.Arc(150, 50, 30, 0, kPi);  // the lower half on the Y-down picture
    svg.SelectFont({"DejaVu Sans", -12, 0, 0, 0, false});
    svg.SetBkMode(BK_TRANSPARENT);
    svg.TextOut(100, 95, "Quor 测");
    EXPECT_TRUE(svg.Finish());
  }
  std::string text = quortest::ReadFile(path);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find(">Quor <"), std::string::npos) << text;
  EXPECT_NE(text.find("测"), std::string::npos);  // in a fallback face of its own

  QSvgRenderer renderer(QString::fromStdString(path));
  ASSERT_TRUE(renderer.isValid());
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  renderer.render(&p);
  p.end();
  EXPECT_EQ(img.pixel(50, 50), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(150, 80), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(150, 20), qRgb(255, 255, 255));
}

TEST(SvgDCTest, UnwritablePathDrawsNothingAndReportsIt) {
  EnsureApp();
  CSvgDC svg("/nonexistent-folder/x/out.svg", 10, 10);
  EXPECT_FALSE(svg.IsOpen());
  svg.Rectangle(0, 0, 5, 5);
  svg.TextOut(1, 1, "x");
  EXPECT_FALSE(svg.Finish());
}

}  // namespace
