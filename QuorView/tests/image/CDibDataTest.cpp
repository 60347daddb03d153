/*
 * Builds small device-independent bitmaps byte by byte and checks how CDibData stores, converts,
 * loads and saves them, with CQuantizer also tested on its own. Packed lays out header, masks,
 * colour table and zeroed pixels; the block goes straight to Attach, or through BmpFile, which
 * puts the 14-byte file header in front, to the loading calls. Tests patch fields at fixed
 * offsets, so a field at n in a packed block sits at 14 + n in a file. Failure codes come from a
 * static last-error value, and files go to the process's temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "QuorView/CDibData.h"
#include "QuorView/CQuantizer.h"
#include "platform/Folders.h"

namespace {

// Writes little-endian, as DIB headers are stored, over bytes that must already exist: nothing
// grows and no range is checked, so at + 3 has to lie inside the vector.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v), b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
using imagetest::Get32;

// A packed DIB: 40-byte header (or headerSize), masks, colour table, zeroed pixels.
std::vector<std::uint8_t> Packed(int w, int h, int bits, std::uint32_t compression = 0,
                                 int colours = -1, std::uint32_t headerSize = 40,
                                 std::vector<std::uint32_t> masks = {}) {
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // = 4 words, 16 bytes. The product is formed in 64 bits so that it does not overflow an int.
  const std::int64_t row = ((std::int64_t{bits} * w + 31) / 32) * 4;
  // A negative count asks for the full table, 16 entries at 4 bits for instance; depths above 8
  // get none.
  if (colours < 0) colours = bits <= 8 ? 1 << bits : 0;
  // The sign of the height gives the row order, top row first when negative, so the size uses the
  // absolute value while the header keeps the sign.
  std::vector<std::uint8_t> b(headerSize + masks.size() * 4 + colours * 4 + row * std::abs(h), 0);
  Put32(b, 0, headerSize);
  Put32(b, 4, static_cast<std::uint32_t>(w));
  Put32(b, 8, static_cast<std::uint32_t>(h));
  Put16(b, 12, 1);
  Put16(b, 14, static_cast<std::uint16_t>(bits));
  Put32(b, 16, compression);
  // The image size at offset 20 stays 0, which the format permits for uncompressed pixels; the
  // run-length tests fill it in themselves.
  Put32(b, 32, bits <= 8 ? static_cast<std::uint32_t>(colours) : 0);
  for (std::size_t i = 0; i < masks.size(); ++i) Put32(b, headerSize + 4 * i, masks[i]);
  return b;
}

std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& packed, std::uint32_t offBits) {
  std::vector<std::uint8_t> f(14, 0);
  f[0] = 'B', f[1] = 'M';
  Put32(f, 10, offBits);
  f.insert(f.end(), packed.begin(), packed.end());
  // Filled in last because the size counts the 14 header bytes as well as the block.
  Put32(f, 2, static_cast<std::uint32_t>(f.size()));
  return f;
}

std::string TempFile(const std::string& name) { return plat::ProcessTempDir() + "/" + name; }

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a test reads it back.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

using imagetest::ReadBytes;

TEST(CDibDataTest, PixelValuesOfEveryDepthLandInTheirBits) {
  CDibData one;
  ASSERT_TRUE(one.Attach(Packed(16, 2, 1)));
  ASSERT_TRUE(one.SetPixelValue(9, 0, 1));
  // Row 0 is the top row, stored last in a bottom-up DIB; bit 6 of its second byte.
  const auto& b = one.Block();
  // The index adds the 40-byte header, 8 bytes for two colours, 4 for the bottom row and 1 for the
  // second byte. The leftmost pixel of a byte is its top bit, so pixel 9 is 0x80 >> 1 = 0x40.
  EXPECT_EQ(b[40 + 8 + 4 + 1], 0x40);
  EXPECT_EQ(one.GetPixelValue(9, 0), 1u);
  EXPECT_EQ(one.GetPixelValue(8, 0), 0u);
  // Valid x runs from 0 to 15; one step outside on either side, a read answers kInvalid and a
  // write false.
  EXPECT_EQ(one.GetPixelValue(16, 0), CDibData::kInvalid);
  EXPECT_FALSE(one.SetPixelValue(-1, 0, 1));

  struct Case {
    int bits;
    std::uint32_t value;
  };
  for (const Case c : {Case{2, 3}, Case{4, 0xA}, Case{8, 0xC3}, Case{16, 0x7FFF},
                       Case{24, 0x123456}, Case{32, 0x89ABCDEF}}) {
    CDibData d;
    // At 2 and 4 bits a width of 5 ends partway through a byte, and the negative height stores the
    // top row first. Alternating the value with 0 below would show a write that spills into its
    // neighbour.
    ASSERT_TRUE(d.Attach(Packed(5, -3, c.bits))) << c.bits;
    for (int x = 0; x < 5; ++x) ASSERT_TRUE(d.SetPixelValue(x, 1, x % 2 ? c.value : 0));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d.GetPixelValue(x, 1), x % 2 ? c.value : 0u) << c.bits;
    EXPECT_EQ(d.GetPixelValue(1, 0), 0u) << c.bits;  // the neighbouring rows are untouched
    EXPECT_EQ(d.GetPixelValue(1, 2), 0u) << c.bits;
  }
}

TEST(CDibDataTest, ColoursThroughMasksAndTables) {
  CDibData d;
  // With compression 3 the three masks follow the 40-byte header and say which bits are red, green
  // and blue.
  ASSERT_TRUE(d.Attach(Packed(2, 1, 16, 3, 0, 40, {0xF800, 0x07E0, 0x001F})));
  ASSERT_TRUE(d.SetPixelValue(0, 0, (0x1F << 11) | (0x20 << 5) | 0x01));
  // 5, 6 and 5 bits widened by 3, 2 and 3.
  EXPECT_EQ(d.GetPixel(0, 0), (0x1Fu << 3) | (0x20u << 2) << 8 | (0x01u << 3) << 16);

  CDibData pal;
  auto packed = Packed(2, 2, 8, 0, 3);
  // Entries 1 and 2 are equally close to (10, 10, 10): the lower index wins.
  packed[40 + 4] = 0, packed[40 + 5] = 0, packed[40 + 6] = 20;  // red 20
  packed[40 + 8] = 20, packed[40 + 9] = 0, packed[40 + 10] = 0;  // blue 20
  packed[40 + 0] = 255, packed[40 + 1] = 255, packed[40 + 2] = 255;
  ASSERT_TRUE(pal.Attach(std::move(packed)));
  // The squared distance to red 20 is 10² + 10² + 10² = 300, and to blue 20 it is the same, so
  // just the order of the entries decides.
  EXPECT_EQ(pal.GetNearestPaletteIndex(0x000A0A0Au), 1u);
  EXPECT_EQ(pal.GetNearestPaletteIndex(0x00FFFFFFu), 0u);
  ASSERT_TRUE(pal.SetPixel(1, 1, 0x00140000));  // blue 20 → index 2
  EXPECT_EQ(pal.GetPixelValue(1, 1), 2u);
  EXPECT_EQ(pal.GetPixel(1, 1), 0x00140000u);
  EXPECT_FALSE(pal.SetPixel(0, 0, CDibData::kInvalid));
  ASSERT_TRUE(pal.SetPixelValue(0, 0, 7));  // beyond the three colours in use
  // The raw index was stored without regard to the table, but it has no colour to look up, so
  // GetPixel answers kInvalid.
  EXPECT_EQ(pal.GetPixel(0, 0), CDibData::kInvalid);

  DibRgbQuad out[3];
  EXPECT_EQ(pal.GetPaletteEntries(0, 3, out), 3u);
  EXPECT_EQ(out[2].rgbBlue, 20);
  // Entries 1 to 3 would run past the last index, 2. The request is refused as a whole, not cut
  // down to the two entries that exist.
  EXPECT_EQ(pal.GetPaletteEntries(1, 3, out), 0u);
  CDibData empty;
  EXPECT_EQ(empty.GetPaletteEntries(0, 1, out), 0u);
  EXPECT_EQ(CDibData::GetLastError(), CDibData::kErrorInvalidHandle);
  EXPECT_EQ(pal.GetPaletteEntries(0, 0, out), 0u);
  EXPECT_EQ(CDibData::GetLastError(), CDibData::kErrorInvalidParameter);
}

TEST(CDibDataTest, AttachRefusesBlocksThatAreNotPlainDibs) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    unsigned long error;
  };
  auto huge = Packed(4, 4, 24);
  Put32(huge, 4, 0x7FFFFFFF);  // (bits × width + 31) would overflow 32 bits
  auto shortBlock = Packed(8, 8, 24);
  // A single byte missing from the last row is enough for a refusal.
  shortBlock.resize(shortBlock.size() - 1);
  auto tooManyColours = Packed(2, 2, 4, 0, 16);
  // Four bits can address 16 entries, so a claim of 17 cannot be right.
  Put32(tooManyColours, 32, 17);
  const Case cases[] = {
      {"V4 header", Packed(2, 2, 24, 0, 0, 108), CDibData::kErrorInvalidParameter},
      {"V5 header", Packed(2, 2, 24, 0, 0, 124), CDibData::kErrorInvalidParameter},
      {"tiny", std::vector<std::uint8_t>(20, 0), CDibData::kErrorInvalidParameter},
      {"huge width", huge, CDibData::kErrorInvalidParameter},
      {"short pixels", shortBlock, CDibData::kErrorInvalidParameter},
      {"colour count", tooManyColours, CDibData::kErrorInvalidParameter},
      {"empty", {}, CDibData::kErrorInvalidHandle},
  };
  for (const Case& c : cases) {
    CDibData d;
    // The error value is static and outlives each object, so it is reset here; otherwise a code
    // left by the previous case could pass for this one's.
    CDibData::SetLastError(0);
    // The cases are const and Attach is given an rvalue, so it gets a copy to consume.
    auto block = c.block;
    EXPECT_FALSE(d.Attach(std::move(block))) << c.what;
    EXPECT_EQ(CDibData::GetLastError(), c.error) << c.what;
    EXPECT_TRUE(d.IsEmpty()) << c.what;
  }
  CDibData full;
  ASSERT_TRUE(full.Attach(Packed(1, 1, 8)));
  // An object that already holds a DIB refuses another.
  EXPECT_FALSE(full.Attach(Packed(1, 1, 8)));
  EXPECT_EQ(full.GetWidth(), 1);
}

TEST(CDibDataTest, ConversionsKeepColoursAndPickPalettes) {
  // 24 bits, only greys: the full grey ramp.
  CDibData grey;
  ASSERT_TRUE(grey.Attach(Packed(4, 2, 24)));
  for (int x = 0; x < 4; ++x) grey.SetPixel(x, 0, 0x010101u * (x * 60));
  std::unique_ptr<CDibData> g8(grey.GetConvertedDIB(8, false));
  ASSERT_TRUE(g8);
  EXPECT_EQ(g8->GetUsedColors(), 256u);
  // In the grey ramp the index equals the grey level, so x = 2 gives 2 × 60 = 120.
  EXPECT_EQ(g8->GetPixelValue(2, 0), 120u);
  EXPECT_EQ(g8->GetPixel(3, 0), 0x010101u * 180);

  // One coloured pixel: exactly the distinct colours.
  grey.SetPixel(0, 1, 0x0000FFu);
  std::unique_ptr<CDibData> c8(grey.GetConvertedDIB(8, false));
  ASSERT_TRUE(c8);
  EXPECT_EQ(c8->GetClrUsed(), 5);  // four greys (row 1 is black, as is x = 0) and red
  std::set<std::uint32_t> seen;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(c8->GetPixel(x, y), grey.GetPixel(x, y)) << x << "," << y;
      seen.insert(c8->GetPixel(x, y));
    }
  EXPECT_EQ(seen.size(), 5u);

  // Asking for the depth the picture already has yields null, not a copy.
  std::unique_ptr<CDibData> same(c8->GetConvertedDIB(8, false));
  EXPECT_FALSE(same);

  // 4 → 8 keeps the table and the indexes.
  CDibData four;
  auto p4 = Packed(3, 1, 4);
  // Table entries are stored blue, green, red, reserved, so offset 2 is red; entry 9 becomes red
  // 144.
  for (int i = 0; i < 16; ++i) p4[40 + 4 * i + 2] = static_cast<std::uint8_t>(i * 16);
  ASSERT_TRUE(four.Attach(std::move(p4)));
  four.SetPixelValue(0, 0, 5), four.SetPixelValue(1, 0, 15), four.SetPixelValue(2, 0, 9);
  std::unique_ptr<CDibData> up(four.GetConvertedDIB(8, false));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->GetUsedColors(), 16u);
  EXPECT_EQ(up->GetPixelValue(1, 0), 15u);
  EXPECT_EQ(up->GetPixel(2, 0), four.GetPixel(2, 0));

  // Down to 1 bit: black and white by nearness; up to 32 bits: colours copied.
  std::unique_ptr<CDibData> mono(grey.GetConvertedDIB(1, false));
  ASSERT_TRUE(mono);
  // Grey 180 is 75 away from white and 180 away from black, so it turns white.
  EXPECT_EQ(mono->GetPixel(3, 0), 0xFFFFFFu);
  EXPECT_EQ(mono->GetPixel(0, 0), 0u);
  std::unique_ptr<CDibData> deep(four.GetConvertedDIB(32, false));
  ASSERT_TRUE(deep);
  // The 32-bit result describes its channels by bit masks, compression 3, and not as plain RGB, 0.
  EXPECT_EQ(deep->GetCompression(), 3);
  EXPECT_EQ(deep->GetPixel(1, 0), four.GetPixel(1, 0));

  // 24 → 4 optimised: at most 16 entries and every pixel mapped to its own colour.
  std::unique_ptr<CDibData> opt(grey.GetConvertedDIB(4, true));
  ASSERT_TRUE(opt);
  // Five distinct colours fit into 16 entries, so none has to be merged and the colours come back
  // exactly.
  EXPECT_EQ(opt->GetClrUsed(), 5);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(opt->GetPixel(x, 0), grey.GetPixel(x, 0));
}

TEST(CDibDataTest, QuantiserNeverHoldsMoreLeavesThanAsked) {
  CQuantizer q(16, 8);
  // The casts wrap at 256, so this feeds 256 distinct colours 16 times each, far more than the
  // budget of 16 leaves. The tree has to merge as it grows, yet must not collapse into a single
  // colour.
  for (int i = 0; i < 4096; ++i)
    ASSERT_TRUE(q.AddPixel(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11),
                           static_cast<std::uint8_t>(i)));
  EXPECT_LE(q.GetColorCount(), 16u);
  EXPECT_GT(q.GetColorCount(), 1u);
  std::vector<DibRgbQuad> table(q.GetColorCount());
  q.GetColorTable(table.data());

  // Two colours in a budget of two stay exact averages.
  CQuantizer two(2, 8);
  two.AddPixel(255, 0, 0), two.AddPixel(255, 0, 0), two.AddPixel(0, 0, 254);
  ASSERT_EQ(two.GetColorCount(), 2u);
  DibRgbQuad t2[2];
  two.GetColorTable(t2);
  EXPECT_EQ(t2[0].rgbBlue, 254);  // child index order: blue bit before red
  EXPECT_EQ(t2[1].rgbRed, 255);
}

TEST(CDibDataTest, LoadsHeadersOfEveryVersionWithThePixelsWhereTheFileSays) {
  // V5 header, 32 bits with masks inside the header, a gap before the pixels.
  auto v5 = Packed(2, 1, 32, 3, 0, 124);
  Put32(v5, 40, 0x00FF0000), Put32(v5, 44, 0x0000FF00), Put32(v5, 48, 0x000000FF);
  // Just the header is taken from the block; the gap and pixels are appended by hand. The pixel
  // offset is known only afterwards, so 0 stands in until it is patched to 14 + 124 + 6 = 144, and
  // the file size to 152.
  std::vector<std::uint8_t> file = BmpFile(std::vector<std::uint8_t>(v5.begin(), v5.begin() + 124), 0);
  file.insert(file.end(), 6, 0xEE);  // the gap
  const std::uint32_t off = static_cast<std::uint32_t>(file.size());
  const std::uint8_t px[8] = {0x30, 0x20, 0x10, 0, 0xFF, 0xFF, 0xFF, 0};
  file.insert(file.end(), px, px + 8);
  Put32(file, 10, off);
  Put32(file, 2, static_cast<std::uint32_t>(file.size()));
  CDibData d;
  const QImage img = d.LoadDIBFromBytes(file.data(), file.size());
  ASSERT_FALSE(img.isNull());
  // Loading replaces the 124-byte header with the plain 40-byte one, which is the form Attach
  // accepts.
  EXPECT_EQ(d.GetHeaderSize(), 40);
  // The stored bytes are blue 0x30, green 0x20 and red 0x10, and the colour value puts red lowest.
  EXPECT_EQ(d.GetPixel(0, 0), 0x00302010u);
  EXPECT_EQ(img.pixel(1, 0), qRgb(255, 255, 255));

  // V4 header, 8 bits, top-down.
  auto v4 = Packed(3, -2, 8, 0, 2, 108);
  v4[108 + 4 + 2] = 200;  // entry 1 red
  v4[108 + 8] = 1;  // row 0 (top, stored first), x = 0
  CDibData t;
  auto f4 = BmpFile(v4, 14 + 108 + 8);
  ASSERT_FALSE(t.LoadDIBFromBytes(f4.data(), f4.size()).isNull());
  EXPECT_EQ(t.GetPixel(0, 0), 200u);
  EXPECT_EQ(t.GetPixel(0, 1), 0u);
}

TEST(CDibDataTest, RunLengthFilesLoadUncompressedAndSaveOnlyWhenSmaller) {
  // RLE8: one run of 3 × index 1, an absolute run of 3, end of line, end of bitmap.
  auto packed = Packed(6, 2, 8, 1, 2);
  // Drops the zeroed pixels behind the header and the two colours, so the codes can take their
  // place.
  packed.resize(40 + 8);
  packed[40 + 4 + 1] = 255;  // entry 1 green
  // The absolute run writes indexes 0, 1, 1 and carries a fourth byte of padding, as such runs
  // must end on an even count. The second row gets two pixels before the bitmap ends, so its other
  // four stay 0.
  const std::uint8_t rle[] = {3, 1, 0, 3, 0, 1, 1, 0, 0, 0, 2, 1, 0, 1};
  packed.insert(packed.end(), std::begin(rle), std::end(rle));
  Put32(packed, 20, sizeof rle);
  const std::string path = TempFile("rle8.bmp");
  WriteBytes(path, BmpFile(packed, 14 + 48));
  CDibData d;
  ASSERT_FALSE(d.LoadDIB(path).isNull());
  EXPECT_EQ(d.GetCompression(), 0);
  // The size is that of the decoded rows: 6 bytes padded to 8, times 2.
  EXPECT_EQ(d.GetSizeImage(), 16);
  // The first encoded row is the bottom one (y = 1).
  const std::uint32_t bottom[6] = {1, 1, 1, 0, 1, 1};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(d.GetPixelValue(x, 1), bottom[x]) << x;
  EXPECT_EQ(d.GetPixelValue(0, 0), 1u);
  EXPECT_EQ(d.GetPixelValue(2, 0), 0u);
  std::unique_ptr<CDibData> converted(d.GetConvertedDIB(24, false));
  EXPECT_NE(converted, nullptr);  // uncompressed now

  // A compressed DIB converts to nothing.
  CDibData packedDib;
  // Attach takes the run-length block as it stands, whereas LoadDIB above decoded it; conversion
  // needs the decoded form.
  ASSERT_TRUE(packedDib.Attach(std::vector<std::uint8_t>(packed)));
  std::unique_ptr<CDibData> none(packedDib.GetConvertedDIB(24, false));
  EXPECT_EQ(none, nullptr);

  // Flat 8-bit picture: RLE is smaller and is written; noise: the raw form is written.
  CDibData flat;
  ASSERT_TRUE(flat.Attach(Packed(64, 8, 8)));
  const std::string flatPath = TempFile("flat.bmp");
  ASSERT_TRUE(flat.SaveDIB(flatPath, nullptr, true));
  auto flatBytes = ReadBytes(flatPath);
  // Offset 14 + 16 is the compression field: 1 is RLE8, 0 is uncompressed.
  EXPECT_EQ(Get32(flatBytes, 14 + 16), 1u);
  EXPECT_EQ(Get32(flatBytes, 2), flatBytes.size());
  CDibData back;
  ASSERT_FALSE(back.LoadDIB(flatPath).isNull());
  EXPECT_EQ(back.GetPixelValue(63, 7), 0u);

  CDibData noise;
  ASSERT_TRUE(noise.Attach(Packed(64, 8, 8)));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) noise.SetPixelValue(x, y, static_cast<std::uint32_t>(x * 7 + y));
  const std::string noisePath = TempFile("noise.bmp");
  ASSERT_TRUE(noise.SaveDIB(noisePath, nullptr, true));
  auto noiseBytes = ReadBytes(noisePath);
  EXPECT_EQ(Get32(noiseBytes, 14 + 16), 0u);
  // The raw file is 14 + 40 bytes of headers, 256 colours of 4 bytes and 512 pixels, 1590 bytes in
  // all.
  EXPECT_EQ(noiseBytes.size(), 14u + 40 + 1024 + 64 * 8);
  EXPECT_EQ(Get32(noiseBytes, 10), 14u + 40 + 1024);
}

TEST(CDibDataTest, HostileFilesAreRefusedWithoutHugeAllocations) {
  // The offsets in the cases count from the start of the file: the width is at 14 + 4 = 18, the
  // bit count at 14 + 14 = 28.
  auto base = BmpFile(Packed(4, 4, 24), 54);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;  // 4 or 2 bytes
  };
  const Case cases[] = {
      {"width 2^31-1", 18, 0x7FFFFFFF, 4},    {"height -2^31", 22, 0x80000000, 4},
      {"header size", 14, 0xFFFFFFF0, 4},     {"bits 0", 28, 0, 2},
      {"bits 7", 28, 7, 2},                   {"compression 4 (JPEG)", 30, 4, 4},
      {"planes 4000", 26, 4000, 2},           {"huge area", 18, 60000, 4},
  };
  for (const Case& c : cases) {
    auto f = base;
    if (c.width == 4)
      Put32(f, c.at, c.value);
    else
      Put16(f, c.at, static_cast<std::uint16_t>(c.value));
    // This case needs both sides large: rows of 180,000 bytes times 60,000 make 10.8 GB, though
    // neither side is absurd by itself.
    if (std::string(c.what) == "huge area") Put32(f, 22, 60000);
    CDibData d;
    EXPECT_TRUE(d.LoadDIBFromBytes(f.data(), f.size()).isNull()) << c.what;
    EXPECT_TRUE(d.IsEmpty()) << c.what;
  }
  // The file is 54 + 4 × 12 = 102 bytes long. The cuts run from 0 to 98, through both headers and
  // into the pixels, and none may load in part.
  for (std::size_t n = 0; n < base.size(); n += 7) {
    CDibData d;
    EXPECT_TRUE(d.LoadDIBFromBytes(base.data(), n).isNull()) << n;
  }
}

// A run-length file claims a size; its codes bound how much of it they can paint. A
// handful of bytes claiming 33 M pixels is refused before anything is allocated, while
// honest run-length pictures of that size still load.
TEST(CDibDataTest, RunLengthPicturesAreBoundedByWhatTheirCodesCanPaint) {
  auto rleFile = [](int w, int h, int bits, std::uint32_t compression,
                    const std::vector<std::uint8_t>& codes) {
    // Starting from a 1 × 1 block and then overwriting the sides keeps the test from allocating
    // the claimed size itself.
    auto packed = Packed(1, 1, bits, compression, 2);
    packed.resize(40 + 8);
    Put32(packed, 4, static_cast<std::uint32_t>(w));
    Put32(packed, 8, static_cast<std::uint32_t>(h));
    Put32(packed, 20, static_cast<std::uint32_t>(codes.size()));
    packed.insert(packed.end(), codes.begin(), codes.end());
    return BmpFile(packed, 14 + 48);
  };
  // Two runs paint 510 pixels, a delta skips 200 columns and 200 rows, and the bitmap ends: 14
  // bytes that paint very little, whatever size is claimed.
  const std::vector<std::uint8_t> few = {255, 1, 255, 1, 0, 0, 0, 2, 200, 200, 0, 0, 0, 1};
  struct Case {
    const char* what;
    int w, h, bits;
    std::uint32_t compression;
  };
  // The last case lies just over the limit: 1100 × 1000 is 1,100,000 pixels, while 1024 × 1024,
  // which loads below, is 1,048,576.
  for (const Case& c : {Case{"RLE8 65289 x 513", 65289, 513, 8, 1},
                        Case{"RLE4 65289 x 513", 65289, 513, 4, 2},
                        Case{"RLE8 1100 x 1000", 1100, 1000, 8, 1}}) {
    const auto f = rleFile(c.w, c.h, c.bits, c.compression, few);
    CDibData d;
    EXPECT_TRUE(d.LoadDIBFromBytes(f.data(), f.size()).isNull()) << c.what;
    EXPECT_TRUE(d.IsEmpty()) << c.what;
  }
  // At the free size the same codes still load (the rest of the picture is 0)...
  {
    const auto f = rleFile(1024, 1024, 8, 1, few);
    CDibData d;
    ASSERT_FALSE(d.LoadDIBFromBytes(f.data(), f.size()).isNull());
    // The codes start at the bottom row, y = 1023, where x = 0 to 509 become 1.
    EXPECT_EQ(d.GetPixelValue(0, 1023), 1u);
    EXPECT_EQ(d.GetPixelValue(600, 0), 0u);
  }
  // ...and a flat picture of 2000 x 1500 written by the suite itself reads back, in
  // both orders of its sides.
  for (const auto& [w, h] : {std::pair{2000, 1500}, std::pair{1500, 2000}}) {
    CDibData flat;
    // Three million pixels are well past the size that loads freely, so the codes have to account
    // for them. One two-byte run covers at most 255 pixels, so a row of 2000 takes at least 8
    // runs.
    ASSERT_TRUE(flat.Attach(Packed(w, h, 8)));
    flat.SetPixelValue(w - 1, h - 1, 1);
    const std::string path = TempFile("bigflat.bmp");
    ASSERT_TRUE(flat.SaveDIB(path, nullptr, true));
    const auto bytes = ReadBytes(path);
    ASSERT_EQ(Get32(bytes, 14 + 16), 1u);  // written run-length encoded
    CDibData back;
    ASSERT_FALSE(back.LoadDIB(path).isNull()) << w << " x " << h;
    EXPECT_EQ(back.GetPixelValue(w - 1, h - 1), 1u);
    EXPECT_EQ(back.GetPixelValue(0, 0), 0u);
  }
}

TEST(CDibDataTest, PicturesRoundTripThroughFilesThatPeersRead) {
  QImage img(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgb(x * 50, y * 100, 7));
  CDibData d;
  ASSERT_TRUE(d.CreateDIB(img));
  EXPECT_EQ(d.GetBitCount(), 32);
  EXPECT_EQ(d.GetPixel(4, 2), 200u | 200u << 8 | 7u << 16);
  const std::string path = TempFile("rgb.bmp");
  ASSERT_TRUE(d.SaveDIB(path));
  // Qt's own BMP reader checks the file independently, so an error shared by SaveDIB and LoadDIB
  // would still show.
  QImage peer(QString::fromStdString(path), "BMP");
  ASSERT_FALSE(peer.isNull());
  EXPECT_EQ(peer.pixel(4, 2), qRgb(200, 200, 7));
  EXPECT_EQ(peer.pixel(0, 0), qRgb(0, 0, 7));

  QImage indexed(9, 2, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(250, 0, 0)});
  indexed.fill(1);
  indexed.setPixel(8, 1, 2);
  const std::string ipath = TempFile("idx.bmp");
  CDibData saver;
  // The saver holds no picture; SaveDIB writes the one passed in.
  ASSERT_TRUE(saver.SaveDIB(ipath, &indexed, true));
  CDibData back;
  const QImage loaded = back.LoadDIB(ipath);
  ASSERT_FALSE(loaded.isNull());
  EXPECT_EQ(back.GetBitCount(), 8);
  EXPECT_EQ(loaded.pixel(8, 1), qRgb(250, 0, 0));
  EXPECT_EQ(loaded.pixel(0, 0), qRgb(10, 20, 30));
  QImage peer2(QString::fromStdString(ipath), "BMP");
  ASSERT_FALSE(peer2.isNull());
  EXPECT_EQ(peer2.pixel(8, 1), qRgb(250, 0, 0));

  QImage target(5, 3, QImage::Format_RGB32);
  target.fill(0);
  ASSERT_TRUE(d.SetDIBits(target));
  EXPECT_EQ(target.pixel(3, 1), img.pixel(3, 1));
  CDibData again;
  // The object still holds its first picture, so CreateDIB refuses to replace it and says so
  // through the error value.
  EXPECT_FALSE(d.CreateDIB(img));
  EXPECT_EQ(CDibData::GetLastError(), CDibData::kErrorAlreadyInitialized);
  EXPECT_FALSE(again.SaveDIB(""));
}

}  // namespace
