#include <gtest/gtest.h>

#include <cstdint>

#include "QuorStd/ColorIndexTable.h"

namespace {

constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr int kWhite = 0xFFFFFF;

TEST(ColorIndexTable, RgbByCodeAndMode) {
  struct Case {
    int code, mode, rgb;
  };
  const Case cases[] = {
      // Foreground, by block and by layer follow the background in modes 0 and 1.
      {7, 0, kWhite},
      {7, 1, 0},
      {7, 2, kWhite},
      {7, 3, 0},
      {0, 0, kWhite},
      {0, 1, 0},
      {256, 0, kWhite},
      {256, 1, 0},
      // Outside modes 0..3 the foreground and by-block codes read the table.
      {7, 5, kWhite},
      {0, 5, kWhite},
      // Red sits in the lowest byte.
      {1, 0, 0x0000FF},
      {1, 1, 0x0000FF},
      {1, 3, 0},
      {5, 2, kWhite},
      // True black and true white swap in mode 1 only.
      {257, 0, 0},
      {257, 1, kWhite},
      {257 + 0xFFFFFF, 0, kWhite},
      {257 + 0xFFFFFF, 1, 0},
      {257, 4, 0},
      {257 + 0xFFFFFF, 4, kWhite},
      {257 + 0x123456, 0, 0x123456},
      {257 + 0x123456, 1, 0x123456},
      {16777473, 0, -1},
      {0x7FFFFFFF, 1, -1},
      // Negative codes draw as by layer.
      {-5, 0, kWhite},
      {-5, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetRGBByIndex(c.code, c.mode), c.rgb) << "code " << c.code << " mode " << c.mode;
}

TEST(ColorIndexTable, PaletteEntries) {
  struct Case {
    int index;
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {2, Rgb(255, 255, 0)},     {8, Rgb(128, 128, 128)},   {9, Rgb(192, 192, 192)},
      {10, Rgb(255, 0, 0)},      {11, Rgb(255, 127, 127)},  {13, Rgb(204, 102, 102)},
      {20, Rgb(255, 63, 0)},     {21, Rgb(255, 159, 127)},  {29, Rgb(76, 47, 38)},
      {50, Rgb(255, 255, 0)},    {90, Rgb(0, 255, 0)},      {130, Rgb(0, 255, 255)},
      {170, Rgb(0, 0, 255)},     {210, Rgb(255, 0, 255)},   {249, Rgb(76, 38, 47)},
      {101, Rgb(127, 255, 129)}, {100, Rgb(0, 255, 63)},    {102, Rgb(0, 204, 51)},
      {250, Rgb(51, 51, 51)},    {254, Rgb(214, 214, 214)}, {255, Rgb(255, 255, 255)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetRGBByIndex(c.index, 0), static_cast<int>(c.rgb)) << "index " << c.index;
}

TEST(ColorIndexTable, IndexByRgb) {
  struct Case {
    std::uint32_t rgb;
    int mode, code;
  };
  const Case cases[] = {
      {0xFFFFFF, 0, 7},  // lowest of 0, 7 and 255, and 0 is never returned
      {0, 0, 257},       // black is not in the palette
      {0x0000FF, 0, 1},  // 1 before 10
      {0x0000FF, 1, 1},
      {0x0000FF, 2, 512},
      {0x0000FF, 3, 512},
      {Rgb(127, 255, 129), 0, 101},
      {Rgb(127, 255, 159), 0, 257 + static_cast<int>(Rgb(127, 255, 159))},
      {0xAB0000FF, 0, 1},  // the highest byte is not compared
      {Rgb(214, 214, 214), 0, 254},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetIndexByRGB(c.rgb, c.mode), c.code) << std::hex << "rgb " << c.rgb;
  // The sum wraps as a 32-bit value instead of overflowing.
  EXPECT_EQ(GetIndexByRGB(0xFFFFFFFFu, 2), 256);
}

TEST(ColorIndexTable, EveryPaletteColourMapsBackToAnIndexWithThatColour) {
  for (int i = 1; i <= 254; ++i) {
    const std::uint32_t rgb = static_cast<std::uint32_t>(GetRGBByIndex(i, 4));
    const int found = GetIndexByRGB(rgb, 0);
    ASSERT_GE(found, 1) << i;
    ASSERT_LE(found, i) << i;
    EXPECT_EQ(GetRGBByIndex(found, 4), static_cast<int>(rgb)) << i;
  }
}

TEST(ColorIndexTable, SetEntryOnlyInsideTheTable) {
  const int before[3] = {GetRGBByIndex(0, 4), GetRGBByIndex(255, 4), GetRGBByIndex(1, 4)};

  EXPECT_EQ(SetRGBByIndex(300, 0x123456), 300);
  EXPECT_EQ(SetRGBByIndex(256, 0x123456), 256);
  EXPECT_EQ(SetRGBByIndex(-1, 0x123456), -1);
  EXPECT_EQ(SetRGBByIndex(-2147483647 - 1, 0x123456), -2147483647 - 1);
  EXPECT_EQ(GetRGBByIndex(0, 4), before[0]);
  EXPECT_EQ(GetRGBByIndex(255, 4), before[1]);
  EXPECT_EQ(GetIndexByRGB(0x123456, 0), 257 + 0x123456);

  EXPECT_EQ(SetRGBByIndex(1, 0x123456), 1);
  EXPECT_EQ(GetRGBByIndex(1, 0), 0x123456);
  EXPECT_EQ(GetIndexByRGB(0x123456, 0), 1);
  EXPECT_EQ(GetIndexByRGB(0x0000FF, 0), 10);  // red is now found at its shade entry
  SetRGBByIndex(1, static_cast<std::uint32_t>(before[2]));
  EXPECT_EQ(GetIndexByRGB(0x0000FF, 0), 1);
}

}  // namespace
