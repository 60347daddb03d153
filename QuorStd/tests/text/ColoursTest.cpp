#include <gtest/gtest.h>

#include "QuorStd/CStringOpr.h"

namespace {
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
}  // namespace

TEST(ColourTextTest, WritesRedFromTheLowestByte) {
  EXPECT_EQ(CStringOpr::GetRGBString(Rgb(0, 128, 255)), "0,128,255");
  EXPECT_EQ(CStringOpr::GetRGBString(Rgb(255, 128, 0) | 0xAB000000u), "255,128,0");
  EXPECT_EQ(CStringOpr::GetRGBString16(Rgb(255, 128, 0) | 0xAB000000u), "#FF8000");
  EXPECT_EQ(CStringOpr::GetRGBString16(Rgb(10, 11, 12)), "#0A0B0C");
}

TEST(ColourTextTest, ReadsDecimalComponentsWithAnySeparator) {
  struct Case {
    const char* text;
    uint32_t colour;
  };
  const Case cases[] = {
      {"255,128,0", Rgb(255, 128, 0)},
      {"255 128 0", Rgb(255, 128, 0)},
      {"255.128.0", Rgb(255, 128, 0)},
      {"255-128-0", Rgb(255, 128, 0)},
      {"255\xEF\xBC\x8C" "128\xEF\xBC\x8C" "0", Rgb(255, 128, 0)},  // full-width commas
      {"255, 128, 0", Rgb(255, 128, 0)},
      {"", 0},
      {"12", Rgb(12, 0, 0)},
      {"255   128 0", Rgb(255, 0, 128)},  // three blanks leave an empty green piece
      {"300,-5,x", Rgb(300 & 0xFF, 0, 5)},  // "-" separates; only low bytes count
      {"1,2,3,4", Rgb(1, 2, 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(CStringOpr::GetRGBColor(c.text), c.colour) << c.text;
}

TEST(ColourTextTest, ReadsHexadecimalPairs) {
  struct Case {
    const char* text;
    uint32_t colour;
  };
  const Case cases[] = {
      {"#FF8000", Rgb(255, 128, 0)},  {"FF8000", Rgb(255, 128, 0)},
      {"# FF 80 00", Rgb(255, 128, 0)}, {"#ff8000", Rgb(255, 128, 0)},
      {"#F80", Rgb(0xF8, 0, 0)},      {"#12345", Rgb(0x12, 0x34, 5)},
      {"#GG10zz", Rgb(0, 0x10, 0)},   {"", 0},
      {"#\xE4\xB8\xAD" "F1020", Rgb(0, 0x10, 0x20)},  // a CJK character is one unreadable character
  };
  for (const Case& c : cases) EXPECT_EQ(CStringOpr::GetRGBColor16(c.text), c.colour) << c.text;
}

TEST(ColourTextTest, ValidColorKeepsTheCodeRange) {
  struct Case {
    int colour, byLayer, result;
  };
  const Case cases[] = {{-1, 0, 7},        {-1, 1, 256},         {0, 0, 0},
                        {16777472, 1, 16777472}, {16777473, 1, 256}, {16777473, 0, 7},
                        {255, 0, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(CStringOpr::ValidColor(c.colour, c.byLayer), c.result) << c.colour;
}
