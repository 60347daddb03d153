// Text width measured by drawing into a metafile device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuorStd/JFont.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/TrueTypeFont.h"
#include "TextFonts.h"

using texttest::TextFontTest;
using texttest::Advances;
using texttest::DejaVu;

// Without shape fonts the text is measured in the device font: a metafile sizes it at
// 96 dpi from the height truncated to device units (the em), so the scale decides the
// rounding; the widths are the advances of the face the name resolves to.
TEST_F(TextFontTest, TextWidthByStyleNameAndScale) {
  const std::shared_ptr<const TrueTypeFont> face = TrueTypeFontCache::Find("");
  if (!face) GTEST_SKIP() << "fontconfig finds no face for the default";
  const struct {
    const char* text;
    const char* measured;  // the text as the face advances through it
    double height, factor, scale, em;
  } cases[] = {
      {"AB", "AB", 3, 1, 1, 4},         // −MulDiv(3, 96, 72) = −4
      {"AB", "AB", 3, 1, 10, 4},        // −40 device units at scale 10
      {"AB", "AB", 2.5, 1, 1, 3},       // trunc 2 → −3 (MulDiv rounds 2.67)
      {"AB", "AB", 2.5, 1, 100, 3.33},  // trunc 250 → −333
      {"标高", "标高", 3, 1, 1, 4},     // by code point, not by byte
      {"%%d1", "\xC2\xB0" "1", 3, 1, 1, 4},  // measured decoded: a degree sign and "1"
      {"", "", 3, 1, 1, 4},             // a degenerate cell is widened by 1e-5
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CGeometry3D::GetTextWidth(c.text, "", c.height, c.factor, c.scale),
                Advances(*face, c.measured, c.em), 2e-5)
        << c.text << " " << c.height << " " << c.scale;
  }
  EXPECT_EQ(CGeometry3D::GetTextWidth("AB", "", 0, 1, 1), 0);  // too small to draw
}

// Narrow and wide letters measure as the face sets them, and the width grows with the
// height; a fixed width per character would give every row the same answer.
TEST_F(TextFontTest, TextWidthFollowsTheFaceAdvances) {
  const std::shared_ptr<const TrueTypeFont> face = DejaVu();
  if (!face) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  const auto width = [](const std::string& text, double height) {
    return CGeometry3D::GetTextWidth(text, JFont("T", "Sans", "DejaVu Sans", "", height, 1.0));
  };
  const struct {
    const char* text;
    double height, em;
  } cases[] = {
      {"iiii", 10, 13}, {"WWWW", 10, 13}, {"iW", 10, 13}, {"Wi", 10, 13}, {"ill1", 10, 13},
      {"mmmm", 10, 13}, {"W i", 10, 13},  {"iiii", 3, 4},  {"WWWW", 6, 8},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(width(c.text, c.height), Advances(*face, c.text, c.em), 2e-5) << c.text << " " << c.height;

  const double i4 = width("iiii", 10), w4 = width("WWWW", 10);
  EXPECT_GT(w4, 3 * i4);  // a "W" is more than three times as wide as an "i"
  EXPECT_LT(width("iiii", 10), width("mmmm", 10));
  EXPECT_NEAR(width("WWWW", 6), 2 * width("WWWW", 3), 4e-5);  // ems of 8 and 4
}

TEST_F(TextFontTest, TextWidthWithAWholeStyle) {
  const std::shared_ptr<const TrueTypeFont> face = DejaVu();
  if (!face) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  JFont style("T", "Sans", "DejaVu Sans", "", 6.0, 0.5);
  // −MulDiv(6, 96, 72) = −8; a metafile leaves the width to the face.
  EXPECT_NEAR(CGeometry3D::GetTextWidth("ABC", style), Advances(*face, "ABC", 8), 2e-5);
  // A larger scale rounds less: trunc(6 × 10) = 60 → −80 device units.
  EXPECT_NEAR(CGeometry3D::GetTextWidth("ABC", style, 10), Advances(*face, "ABC", 8), 2e-5);
  style.Height = 2.5;
  EXPECT_NEAR(CGeometry3D::GetTextWidth("ABC", style, 100), Advances(*face, "ABC", 3.33), 2e-5);
}

// The radius dimension lays its leader under the text: as long as the text the face
// sets, whatever the letters.
TEST_F(TextFontTest, DimensionLeaderFollowsTheTextOfItsFace) {
  const std::shared_ptr<const TrueTypeFont> face = DejaVu();
  if (!face) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  auto leader = [](const std::string& text) {
    JDimLinear d;
    d.m_nKind = JDimLinear::Radius;
    d.m_pt3 = JPoint3d(0, 0, 0);
    d.m_pt4 = JPoint3d(5, 0, 0);
    d.m_sText = text;
    d.m_style.m_font = JFont("T", "Sans", "DejaVu Sans", "", 2.5, 1.0);
    JImageArray parts = d.explode();
    auto* line = dynamic_cast<JLine*>(parts[1]);
    return line ? line->m_EndPoint.x - line->m_StartPoint.x : -1.0;
  };
  // The text height 2.5 is an em of 3 device units; the extension lines cancel out.
  const double i4 = leader("iiii"), w4 = leader("WWWW");
  EXPECT_NEAR(w4 - i4, Advances(*face, "WWWW", 3) - Advances(*face, "iiii", 3), 1e-6);
  EXPECT_GT(w4 - i4, 8);
  EXPECT_NEAR(leader("iW") - i4, Advances(*face, "iW", 3) - Advances(*face, "iiii", 3), 1e-6);
}

TEST_F(TextFontTest, TextWidthInAShapeFontIsTheWidthOfItsStrokes) {
  InstallStrokeFont("tst.shx");
  JFont style("T", "S", "tst.shx", "", 4.0, 1.0);
  // "B" is one stroke of 2 units at height 4 (the font is 4 units high).
  EXPECT_NEAR(CGeometry3D::GetTextWidth("B", style), 2, 1e-6);
}
