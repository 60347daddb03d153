// Text width measured by drawing into a metafile device.
#include <gtest/gtest.h>

#include "QuorStd/JFont.h"
#include "QuorView/CGeometry3D.h"
#include "TextFonts.h"

using texttest::TextFontTest;

// Without shape fonts the text is measured in the device font: a metafile sizes it at
// 96 dpi from the height truncated to device units, so the scale decides the rounding.
// The recorder's face is |height| / 2 wide per character.
TEST_F(TextFontTest, TextWidthByStyleNameAndScale) {
  const struct {
    const char* text;
    double height, factor, scale, width;
  } cases[] = {
      {"AB", 3, 1, 1, 4},         // −MulDiv(3, 96, 72) = −4: 2 × 2
      {"AB", 3, 1, 10, 4},        // −40: 2 × 20 ÷ 10
      {"AB", 2.5, 1, 1, 3},       // trunc 2 → −3 (MulDiv rounds 2.67)
      {"AB", 2.5, 1, 100, 3.33},  // trunc 250 → −333: 333 ÷ 100
      {"标高", 3, 1, 1, 4},       // code points, not bytes
      {"%%d1", 3, 1, 1, 4},       // measured decoded: two characters
      {"", 3, 1, 1, 0},         // a degenerate cell is widened by 1e-5
      {"AB", 0, 1, 1, 0},         // too small to draw
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CGeometry3D::GetTextWidth(c.text, "", c.height, c.factor, c.scale), c.width, 2e-5)
        << c.text << " " << c.height << " " << c.scale;
  }
}

TEST_F(TextFontTest, TextWidthWithAWholeStyle) {
  JFont style("T", "Sans", "DejaVu Sans", "", 6.0, 0.5);
  // −MulDiv(6, 96, 72) = −8: "ABC" is 3 × 4.
  EXPECT_NEAR(CGeometry3D::GetTextWidth("ABC", style), 12, 1e-5);
}

TEST_F(TextFontTest, TextWidthInAShapeFontIsTheWidthOfItsStrokes) {
  InstallStrokeFont("tst.shx");
  JFont style("T", "S", "tst.shx", "", 4.0, 1.0);
  // "B" is one stroke of 2 units at height 4 (the font is 4 units high).
  EXPECT_NEAR(CGeometry3D::GetTextWidth("B", style), 2, 1e-6);
}
