// Texts painted into a picture through the painter device: where their ink lies, and
// how wide the painter sets what the measuring device measured.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JFont.h"
#include "QuorGLTestApp.h"
#include "QuorTestUtil.h"
#include "QuorView/CEmfDC.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "QuorView/TrueTypeFont.h"
#include "UiRecorder.h"
#include "platform/PainterDC.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool HasDejaVu() { return !TrueTypeFontCache::ResolveFacePath("DejaVu Sans").empty(); }

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// A shape font 4 units high whose "B" is one stroke 2 units to the right.
void InstallStrokeFont(const std::string& name) {
  const std::string info("TST\0\x04\x00\x00", 7), b("\0\x01\x20\x00", 4);
  std::string s = "test shapes 1.0";
  s.resize(21, ' ');
  s += "\r\n\x1a";
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, 2);
  Put16(s, 0);
  Put16(s, static_cast<unsigned>(info.size()));
  Put16(s, 'B');
  Put16(s, static_cast<unsigned>(b.size()));
  quortest::WriteFile(STDGlobeInfo()->GetUserDataRoot() + "Support/ShxFonts/" + name, s + info + b);
  IShxDraw::ResetFontCache();
}

// Paints the list onto a white side × side picture, its extent fitted as a 2-D view
// fits a drawing (Y up), so that the middle of the extent lands in the middle. unit is the
// drawing units a model unit is drawn in (a view's 1000 ÷ zoom).
QImage Paint(JImageArray& list, const JRect& extent, int side, double unit = 1.0) {
  quortest::GLApp();
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  {
    plat::CPainterDC dc(&p, 96);
    JRect device;
    device.left = 0, device.top = 0, device.right = side, device.bottom = side;
    list.Draw(&dc, device, extent, 1, 1, 1.0, unit, 1, nullptr);
  }
  p.end();
  return img;
}

// Where a set of pixels lies: its centroid (y up) and the direction of its longest
// spread, with the spreads along and across that direction.
struct Spread {
  int count = 0;
  double cx = 0, cy = 0, axis = 0, along = 0, across = 0;
};

Spread Measure(const QImage& img, const std::function<bool(QRgb)>& ink) {
  std::vector<std::pair<double, double>> pts;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (ink(img.pixel(x, y))) pts.push_back({x + 0.5, img.height() - (y + 0.5)});
  Spread s;
  s.count = static_cast<int>(pts.size());
  if (pts.empty()) return s;
  for (const auto& [x, y] : pts) s.cx += x, s.cy += y;
  s.cx /= s.count;
  s.cy /= s.count;
  double xx = 0, yy = 0, xy = 0;
  for (const auto& [x, y] : pts) {
    xx += (x - s.cx) * (x - s.cx);
    yy += (y - s.cy) * (y - s.cy);
    xy += (x - s.cx) * (y - s.cy);
  }
  s.axis = 0.5 * std::atan2(2 * xy, xx - yy);
  const double c = std::cos(s.axis), n = std::sin(s.axis);
  for (const auto& [x, y] : pts) {
    const double u = (x - s.cx) * c + (y - s.cy) * n, v = -(x - s.cx) * n + (y - s.cy) * c;
    s.along += u * u;
    s.across += v * v;
  }
  s.along = std::sqrt(s.along / s.count);
  s.across = std::sqrt(s.across / s.count);
  return s;
}

// Difference of two directions, in degrees; with lines true, directions half a turn
// apart count as the same line.
double DegreesApart(double a, double b, bool lines) {
  const double period = lines ? kPi : 2 * kPi;
  double d = std::fmod(std::fabs(a - b), period);
  d = std::min(d, period - d);
  return d * 180 / kPi;
}

// Keeps the picture in the folder QUOR_TEST_PICTURES names, for a person to look at.
void SaveForLooking(const QImage& img, const std::string& name) {
  if (const char* dir = std::getenv("QUOR_TEST_PICTURES"))
    img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

bool AnyInk(QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; }
bool RedInk(QRgb c) { return qRed(c) - std::max(qGreen(c), qBlue(c)) > 60; }

}  // namespace

class TextPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(STDGlobeInfo()->GetUserDataRoot() + "Support/ShxFonts/");
    IShxDraw::ResetFontCache();
  }
  void TearDown() override { IShxDraw::ResetFontCache(); }
};

// A text turned by an angle runs that way from its insertion point as seen, whether it
// is written in a device face or drawn as the strokes of a shape font.
TEST_F(TextPaint, TurnedTextsRunTheirWayFromTheInsertionPoint) {
  if (!HasDejaVu()) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  InstallStrokeFont("tst.shx");
  const struct {
    const char* font;
    const char* text;
  } fonts[] = {{"DejaVu Sans", "HHHHHH"}, {"tst.shx", "BBBBBBBB"}};
  const int side = 240;
  for (const auto& f : fonts) {
    for (double degrees : {45.0, -45.0, 135.0, 200.0, 90.0}) {
      JImageArray list;
      auto* t = new JText();
      t->m_Font = JFont("T", "S", f.font, "", 4, 1.0);
      t->m_sText = f.text;
      t->m_dHeight = 4;
      t->m_dAngle = degrees * kPi / 180;
      t->m_nHorzAlign = 0;  // left, middle: the text starts on the insertion point
      t->m_nVertAlign = 1;
      t->m_nColor = 5;
      list.Add(t);
      const QImage img = Paint(list, JRect(-20, 20, 20, -20), side);
      const std::string what = std::string(f.font) + " at " + std::to_string(degrees);
      SaveForLooking(img, std::string(f.text) + "_" + std::to_string(int(degrees)));
      const Spread s = Measure(img, AnyInk);
      ASSERT_GT(s.count, 40) << what;
      const double toward = std::atan2(s.cy - side / 2.0, s.cx - side / 2.0);
      EXPECT_LT(DegreesApart(toward, degrees * kPi / 180, false), 15) << what;
      EXPECT_LT(DegreesApart(s.axis, degrees * kPi / 180, true), 10) << what;
      EXPECT_GT(s.along, 2.5 * s.across) << what;
    }
  }
}

// The measurement of a radius dimension stands on its leader, reading upright, in the
// face of the dimension style.
TEST_F(TextPaint, RadiusTextLiesAlongItsLeader) {
  if (!HasDejaVu()) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  for (double degrees : {30.0, 150.0, -60.0, 100.0}) {
    const double a = degrees * kPi / 180;
    JImageArray list;
    auto* d = new JDimLinear();
    d->m_nKind = JDimLinear::Radius;
    d->m_pt3 = JPoint3d(0, 0, 0);
    d->m_pt4 = JPoint3d(10 * std::cos(a), 10 * std::sin(a), 0);
    d->m_dAngle = a;
    d->m_dLeaderLength = 8;
    d->m_style.m_font = JFont("T", "Sans", "DejaVu Sans", "", 2.5, 1.0);
    d->m_style.m_nColor = 1;  // red text, blue lines
    d->m_nColor = 5;
    list.Add(d);
    const QImage img = Paint(list, JRect(-20, 20, 20, -20), 400);
    const std::string what = "leader at " + std::to_string(degrees);
    SaveForLooking(img, "radius_" + std::to_string(int(degrees)));
    const Spread text = Measure(img, RedInk);
    ASSERT_GT(text.count, 30) << what;
    EXPECT_LT(DegreesApart(text.axis, a, true), 12) << what;
    EXPECT_GT(text.along, 1.5 * text.across) << what;
    // Beside the leader's outer part, not across the circle.
    const double u = (text.cx - 200) * std::cos(a) + (text.cy - 200) * std::sin(a);
    EXPECT_GT(u, 10 * 400 / 40.0) << what;
  }
}

// What the measuring device gives for a text is what the painter sets: the same face,
// the same em, the same advances (the painter may round each glyph to whole pixels).
TEST_F(TextPaint, MeasuredWidthsMatchThePaintedOnes) {
  if (!HasDejaVu()) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  quortest::GLApp();
  QImage img(8, 8, QImage::Format_RGB32);
  QPainter p(&img);
  plat::CPainterDC dc(&p, 96);
  for (const char* text : {"iiii", "WWWW", "Quorvid 12.5", "mill"}) {
    const double height = 60;  // an em of −MulDiv(60, 96, 72) = −80 device units
    plat::DrawFont font;
    font.face = "DejaVu Sans";
    font.height = -80;
    dc.SelectFont(font);
    const double painted = dc.GetTextExtent(text).cx;
    const double measured =
        CGeometry3D::GetTextWidth(text, JFont("T", "Sans", "DejaVu Sans", "", height, 1.0));
    EXPECT_NEAR(measured, painted, 0.02 * painted + 2) << text;
  }
}

// With no shape font installed at all, a text in a shape-font style (its own missing
// font, or the default style) is drawn in a TrueType face where the text stands, Latin
// and Chinese alike, and the replacement is announced once per font.
TEST_F(TextPaint, TextsInAMissingShapeFontDrawInATrueTypeFace) {
  if (!IShxDraw::FindShxFontFile(IShxDraw::kDefaultFont).empty())
    GTEST_SKIP() << "a default shape font is installed here";
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const int side = 400;
  for (const JPoint3d& site : {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0)}) {
    for (const char* font : {"nowhere.shx", ""}) {
      for (const char* text : {"AB12xy", "中文字样"}) {
        const std::string what = std::string(font) + " " + text + " at " + std::to_string(site.x);
        JImageArray list;
        auto* t = new JText();
        if (*font) t->m_Font = JFont("T", "S", font, "");
        t->m_sText = text;
        t->m_dHeight = 4;
        t->m_nHorzAlign = 0;  // left, bottom: the text stands on the insertion point
        t->m_nVertAlign = 3;
        t->m_nColor = 5;
        t->m_InsertPoint = JPoint3d(site.x - 15, site.y, 0);
        list.Add(t);
        // 10 pixels a unit; the view's whole-unit window puts the insertion point at (40, 200).
        const QImage img = Paint(list, JRect(site.x - 20, site.y + 20, site.x + 20, site.y - 20), side);
        SaveForLooking(img, std::string("standin_") + (*font ? "own" : "default") + "_" +
                                std::to_string(static_cast<int>(std::string(text).size())));
        int inside = 0, outside = 0;
        for (int y = 0; y < side; ++y)
          for (int x = 0; x < side; ++x)
            if (AnyInk(img.pixel(x, y))) {
              // Right of the insertion point, within about the text's height above it.
              const bool near = x >= 35 && y >= 200 - 55 && y <= 200 + 15;
              ++(near ? inside : outside);
            }
        EXPECT_GT(inside, 150) << what;
        EXPECT_EQ(outside, 0) << what;
      }
    }
  }
  // The outlines the 3-D view renders come from the same face.
  JText t;
  t.m_sText = "AB中";
  t.m_dHeight = 4;
  JImageArray outlines;
  t.explodeText(outlines);
  ASSERT_GT(outlines.GetSize(), 3);
  const JRect r = outlines.GetRect();
  EXPECT_GT(r.Width(), 3 * 4 * 0.5);
  EXPECT_NEAR(r.Height(), 4, 2);

  int ownNotes = 0, defaultNotes = 0;
  for (const std::string& d : ui.diagnostics) {
    ownNotes += d.find("nowhere.shx") != std::string::npos;
    defaultNotes += d.find(IShxDraw::kDefaultFont) != std::string::npos;
  }
  EXPECT_EQ(ownNotes, 1);
  EXPECT_EQ(defaultNotes, 1);
}

// The extent of a TrueType text (what selection and zooming use) is the box of the ink
// the painter lays down, whatever the string, height, width factor, alignment or angle.
TEST_F(TextPaint, TrueTypeExtentIsTheBoxOfTheDrawnInk) {
  if (!HasDejaVu()) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  const struct {
    const char* text;
    double height, widthFactor, degrees;
    int horz, vert;
  } cases[] = {
      {"Quorvid", 2, 1, 0, 0, 3},      {"Hg 12.5", 3.5, 1, 0, 1, 1},
      {"WWii", 2.5, 1, 30, 2, 0},      {"Kerb line", 1.5, 1, 90, 0, 2},
      {"Hg 12.5", 2, 1, 200, 1, 3},    {"Quorvid", 2.5, 0.7, 0, 0, 3},
      {"mill", 3, 1.5, -40, 2, 1},
  };
  const int side = 400;
  for (const JPoint3d& site : {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0)}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.text) + " h " + std::to_string(c.height) + " wf " +
                               std::to_string(c.widthFactor) + " at " + std::to_string(c.degrees) +
                               " deg, " + std::to_string(site.x);
      JImageArray list;
      auto* t = new JText();
      t->m_Font = JFont("T", "Sans", "DejaVu Sans", "", c.height, c.widthFactor);
      t->m_sText = c.text;
      t->m_dHeight = c.height;
      t->m_dWidthFactor = c.widthFactor;
      t->m_dAngle = c.degrees * kPi / 180;
      t->m_nHorzAlign = c.horz;
      t->m_nVertAlign = c.vert;
      t->m_nColor = 5;  // blue
      t->m_InsertPoint = JPoint3d(site.x + 1, site.y - 1, 0);
      list.Add(t);
      // Red frame lines at ±18 units tell where the model lies on the picture.
      for (double v : {-18.0, 18.0}) {
        auto* across = new JLine(JPoint3d(site.x - 19, site.y + v, 0), JPoint3d(site.x + 19, site.y + v, 0), "");
        auto* down = new JLine(JPoint3d(site.x + v, site.y - 19, 0), JPoint3d(site.x + v, site.y + 19, 0), "");
        across->m_nColor = down->m_nColor = 1;
        list.Add(across);
        list.Add(down);
      }
      const QImage img = Paint(list, JRect(site.x - 20, site.y + 20, site.x + 20, site.y - 20), side, 1000);
      SaveForLooking(img, "extent_" + std::to_string(&c - cases));
      // The frame: columns of the vertical lines, rows of the horizontal ones.
      std::vector<int> cols, rows;
      for (int x = 0; x < side; ++x)
        if (RedInk(img.pixel(x, side / 2)) && RedInk(img.pixel(x, side / 2 + 3))) cols.push_back(x);
      for (int y = 0; y < side; ++y)
        if (RedInk(img.pixel(side / 2, y)) && RedInk(img.pixel(side / 2 + 3, y))) rows.push_back(y);
      ASSERT_EQ(cols.size(), 2u) << what;
      ASSERT_EQ(rows.size(), 2u) << what;
      const double sx = (cols[1] - cols[0]) / 36.0, sy = (rows[1] - rows[0]) / 36.0;
      auto px = [&](double x) { return cols[0] + (x - site.x + 18) * sx; };
      auto py = [&](double y) { return rows[0] + (site.y + 18 - y) * sy; };

      int l = side, r = -1, top = side, bottom = -1;
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const QRgb p = img.pixel(x, y);
          if (qBlue(p) - std::max(qRed(p), qGreen(p)) > 60) {
            l = std::min(l, x), r = std::max(r, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
          }
        }
      ASSERT_LT(l, r) << what;
      // Two pixels of slack, and two in a hundred for the rasteriser's rounding of
      // the glyphs along a text (a wrongly sized extent is off by four in ten).
      const JRect e = list[0]->GetRect();
      const double slackX = 2 + 0.02 * (r - l), slackY = 2 + 0.02 * (bottom - top);
      EXPECT_NEAR(px(e.left), l, slackX) << what;
      EXPECT_NEAR(px(e.right), r, slackX) << what;
      EXPECT_NEAR(py(std::max(e.top, e.bottom)), top, slackY) << what;
      EXPECT_NEAR(py(std::min(e.top, e.bottom)), bottom, slackY) << what;
    }
  }
}

// The spacing array of an exported text is the face's own advances: proportional Latin
// (narrow "i", wide "W"), Chinese glyphs a whole em apart. Qt's font engine is the peer.
TEST_F(TextPaint, ExportedEmfTextSpacingFollowsTheFontMetrics) {
  quortest::GLApp();
  const struct {
    const char* face;
    const char* text;
  } cases[] = {{"DejaVu Sans", "iWi"}, {"WenQuanYi Zen Hei", "中文字"}, {"DejaVu Sans", "Ab 中"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QFont font{QString::fromUtf8(c.face)};
    font.setPixelSize(40);
    if (QFontInfo(font).family() != font.family()) {
      ADD_FAILURE() << c.face << " is not installed";
      continue;
    }
    CEmfDC dc;
    dc.SelectFont({c.face, -40, 0, 0, 400, false});
    dc.TextOut(10, 10, c.text);
    const std::vector<std::uint8_t> emf = dc.Close();
    // The EXTTEXTOUTW record and its spacing array.
    std::size_t pos = 0;
    while (pos + 8 <= emf.size() && Get32(emf, pos) != 84) pos += Get32(emf, pos + 4);
    ASSERT_LT(pos + 76, emf.size());
    const std::uint32_t n = Get32(emf, pos + 44), offDx = Get32(emf, pos + 72);
    const QString text = QString::fromUtf8(c.text);
    ASSERT_EQ(n, static_cast<std::uint32_t>(text.size()));
    ASSERT_LE(pos + offDx + 4 * n, emf.size());
    QFont unhinted = font;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF peer(unhinted);
    double run = 0, placed = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto dx = static_cast<std::int32_t>(Get32(emf, pos + offDx + 4 * i));
      const double want = peer.horizontalAdvance(text[static_cast<int>(i)]);
      EXPECT_NEAR(dx, want, 1.0) << "character " << i;
      run += want;
      placed += dx;
      if (text[static_cast<int>(i)].unicode() >= 0x4E00) { EXPECT_NEAR(dx, 40, 2) << "a CJK advance is about an em"; }
    }
    EXPECT_NEAR(placed, run, 1.0);  // the rounding does not pile up
  }
  // Not fixed pitch: "iWi" is narrow, wide, narrow.
  CEmfDC dc;
  dc.SelectFont({"DejaVu Sans", -40, 0, 0, 400, false});
  const plat::DrawSize iii = dc.GetTextExtent("iii"), www = dc.GetTextExtent("WWW");
  EXPECT_GT(www.cx, 2.5 * iii.cx);
}
