/*
 * Builds small bitmaps in memory, converts them to a DwgPicture and compares single pixels with
 * values worked out by hand. The tests describe a bitmap as a Dib, Bytes turns it into raw data,
 * and Convert passes that to one of the two entry points of CDwgDib. Pixels are read as 0xAARRGGBB
 * with the top row as y = 0, whatever the stored row order. The last test feeds in damaged headers
 * and expects a refusal.
 */
#include "QuorFrame/CDwgDib.h"

#include <gtest/gtest.h>

#include "DibBytes.h"

using namespace dibtest;

namespace {

bool Convert(const std::string& bytes, DwgPicture& pic, bool thumbnail = false) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  return thumbnail ? CDwgDib::IndexedToPicture(p, bytes.size(), pic)
                   : CDwgDib::DibToPicture(p, bytes.size(), pic);
}

// Width 3 is not a multiple of 4: each stored row carries one byte of padding, and a
// short table (biClrUsed 3) moves the pixels up to right after it.
Dib Indexed3x2() {
  Dib d;
  d.width = 3;
  d.height = 2;
  d.clrUsed = 3;
  d.table = {0x000000, 0x112233, 0x445566};
  // The length is given because the rows contain zero bytes; without it the string would end at
  // the first one.
  d.rows = {std::string("\x02\x01\x00\xEE", 4),   // bottom row; the pad byte is not a pixel
            std::string("\x00\x01\x02\xEE", 4)};  // top row
  return d;
}

}  // namespace

TEST(CDwgDib, IndexedRowsHonourStrideShortTableAndRowOrder) {
  DwgPicture pic;
  ASSERT_TRUE(Convert(Bytes(Indexed3x2()), pic));
  ASSERT_EQ(pic.width, 3);
  ASSERT_EQ(pic.height, 2);
  // The row stored last holds indexes 0, 1, 2 and comes out on top. The missing alpha of the table
  // entries is filled with FF.
  const uint32_t want[2][3] = {{0xFF000000, 0xFF112233, 0xFF445566},
                               {0xFF445566, 0xFF112233, 0xFF000000}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pic.Pixel(x, y), want[y][x]) << x << "," << y;
}

TEST(CDwgDib, TopDownAndDirectColourDepths) {
  DwgPicture pic;
  ASSERT_TRUE(Convert(Small24(), pic));
  EXPECT_EQ(pic.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pic.Pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(pic.Pixel(0, 1), 0xFF0000FFu);
  EXPECT_EQ(pic.Pixel(1, 1), 0xFFFFFFFFu);

  // A negative height stores the top row first.
  Dib d;
  d.width = 1;
  d.height = -2;
  d.bits = 32;
  // Stored order is blue, green, red: 01 02 03 becomes 0xFF030201. The fourth byte is 0 here, yet
  // the pixel must come out opaque.
  d.rows = {std::string("\x01\x02\x03\x00", 4), std::string("\x04\x05\x06\x00", 4)};
  ASSERT_TRUE(Convert(Bytes(d), pic));
  EXPECT_EQ(pic.Pixel(0, 0), 0xFF030201u);
  EXPECT_EQ(pic.Pixel(0, 1), 0xFF060504u);

  // 1 and 4 bits a pixel, high bits first, rows padded to 4 bytes.
  Dib mono;
  mono.width = 9;
  mono.height = 1;
  mono.bits = 1;
  mono.table = {0x000000, 0xFFFFFF};
  // Pixel 0 is the top bit of the first byte and pixel 8 the top bit of the second, so nine pixels
  // cross a byte boundary.
  mono.rows = {std::string("\x80\x80\x00\x00", 4)};
  ASSERT_TRUE(Convert(Bytes(mono), pic));
  EXPECT_EQ(pic.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pic.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(pic.Pixel(8, 0), 0xFFFFFFFFu);
  Dib nib;
  nib.width = 3;
  nib.height = 1;
  nib.bits = 4;
  nib.clrUsed = 3;
  nib.table = {0x000000, 0x0000FF, 0x00FF00};
  // 0x12 holds index 1 and then index 2; the third pixel is the high half of the next byte, index
  // 0.
  nib.rows = {std::string("\x12\x00\x00\x00", 4)};
  ASSERT_TRUE(Convert(Bytes(nib), pic));
  EXPECT_EQ(pic.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(pic.Pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(pic.Pixel(2, 0), 0xFF000000u);
}

TEST(CDwgDib, ThumbnailColoursMapOnlyIndexesZeroAnd255) {
  Dib d;
  d.width = 4;
  d.height = 1;
  // Grey at index 0 and near-black at 255 differ from the expected black and white, which shows
  // that these two ignore the table. 0xE1 is 225 and uses its entry.
  d.table.assign(256, 0x808080);
  d.table[225] = 0x123456;
  d.table[255] = 0x010101;
  d.table[7] = 0xABCDEF;
  d.rows = {std::string("\x00\xE1\xFF\x07", 4)};
  DwgPicture pic;
  ASSERT_TRUE(Convert(Bytes(d), pic, true));
  EXPECT_EQ(pic.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(pic.Pixel(1, 0), 0xFF123456u);  // 225 is an ordinary index
  EXPECT_EQ(pic.Pixel(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pic.Pixel(3, 0), 0xFFABCDEFu);
  // The thumbnail form takes 8-bit bitmaps only.
  EXPECT_FALSE(Convert(Small24(), pic, true));
}

TEST(CDwgDib, HeadersThatDoNotFitTheDataAreRefused) {
  const std::string good = Bytes(Indexed3x2());
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case changes one thing in a bitmap known to convert, so a refusal can be put down to that
  // change.
  auto with = [](auto change) {
    Dib d = Indexed3x2();
    change(d);
    return Bytes(d);
  };
  std::string bigHeader = good;
  // The header size comes first, low byte first, so these two bytes raise it to at least 0x7FFF,
  // far beyond the data.
  bigHeader[0] = static_cast<char>(0xFF);
  bigHeader[1] = 0x7F;
  const Case cases[] = {
      {"empty", std::string()},
      {"header cut short", good.substr(0, 39)},
      {"last pixel row cut short", good.substr(0, good.size() - 1)},
      {"header size past the data", bigHeader},
      {"colour table past the data", with([](Dib& d) { d.clrUsed = 200; })},
      {"more colours than 8 bits hold", with([](Dib& d) { d.clrUsed = 257; })},
      {"taller than the data", with([](Dib& d) { d.height = 3; })},
      {"wider than the data", with([](Dib& d) { d.width = 5; })},
      {"huge size", with([](Dib& d) { d.width = 0x7FFFFFFF; d.height = 0x7FFFFFFF; })},
      {"zero width", with([](Dib& d) { d.width = 0; })},
      {"negative width", with([](Dib& d) { d.width = -3; })},
      {"zero height", with([](Dib& d) { d.height = 0; })},
      {"two planes", with([](Dib& d) { d.planes = 2; })},
      {"run-length compressed", with([](Dib& d) { d.compression = 1; })},
      {"16 bits a pixel", with([](Dib& d) { d.bits = 16; })},
  };
  for (const Case& c : cases) {
    DwgPicture pic;
    std::string err;
    const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_FALSE(CDwgDib::DibToPicture(p, c.bytes.size(), pic, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
    // A refusal must leave the picture empty as well as giving a reason.
    EXPECT_TRUE(pic.IsNull()) << c.what;
  }
}
