// The one picture decoder against files whose headers claim more pixels than their
// bytes can hold: refused before anything is allocated, while whole files of every
// raw and run-length kind still decode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QuorBoundedRun.h"
#include "QuorImageFiles.h"
#include "QuorView/ImageLimits.h"

namespace {

bool Decodes(const std::vector<uint8_t>& file) {
  return quor::image::DecodesAsPicture(file.data(), file.size());
}

// A BMP header of w x h at 24 bits followed by only `pixelBytes` bytes of pixels.
std::vector<uint8_t> ClaimingBmp(int w, int h, std::size_t pixelBytes) {
  std::vector<uint8_t> v = quortest::MakeBmp(1, 1, 9, 9, 9);
  v.resize(54);
  for (int i = 0; i < 4; ++i) {
    v[static_cast<size_t>(18 + i)] = static_cast<uint8_t>(w >> (8 * i));
    v[static_cast<size_t>(22 + i)] = static_cast<uint8_t>(h >> (8 * i));
  }
  v.resize(54 + pixelBytes, 0x40);
  return v;
}

struct Claim {
  const char* name;
  std::vector<uint8_t> file;
};

}  // namespace

// Files of a few bytes claiming 11000 x 12000 pixels (within the pixel bound, so only
// their bytes give them away): each is refused, and refusing costs no picture's memory
// (decoded, each would take half a gigabyte).
TEST(StbCodec, FilesThatCannotHoldTheirPixelsAreRefusedWithoutDecoding) {
  constexpr int kW = 11000, kH = 12000;
  ASSERT_TRUE(quor::image::FitsReadLimit(kW, kH));
  const std::vector<Claim> claims = {
      {"run-length TGA of 46 bytes", quortest::MakeTga(kW, kH, true, 1, 2, 3, 7 * 128)},
      {"raw TGA of a row", quortest::MakeTga(kW, kH, false, 1, 2, 3, kW)},
      {"BMP of 114 bytes", ClaimingBmp(kW, kH, 60)},
      {"PPM of a row", quortest::MakePnm(kW, kH, 3, 7, 3 * kW)},
      {"PGM of a row", quortest::MakePnm(kW, kH, 1, 7, kW)},
      {"raw PSD of a row", quortest::MakePsd(kW, kH, false, 5, 1)},
      {"run-length PSD of a row", quortest::MakePsd(kW, kH, true, 5, 1)},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.file.size(), 200u * 1024);
    bool decoded = true;
    const long long grew = quortest::PeakGrowth([&] { decoded = Decodes(c.file); });
    EXPECT_FALSE(decoded);
    ASSERT_GE(grew, 0) << "no peak-memory figure on this system";
    EXPECT_LT(grew, 32ll << 20);
  }
}

// Whole files of each kind decode; one a row short of its pixels does not (the
// run-length ones here use the longest runs, so their codes cannot be shorter).
TEST(StbCodec, WholeFilesOfEachKindDecodeAndShortOnesDoNot) {
  constexpr int kW = 300, kH = 200;
  const std::vector<Claim> whole = {
      {"raw TGA", quortest::MakeTga(kW, kH, false, 10, 20, 30)},
      {"run-length TGA", quortest::MakeTga(kW, kH, true, 10, 20, 30)},
      {"BMP", quortest::MakeBmp(kW, kH, 10, 20, 30)},
      {"BMP of one pixel", quortest::MakeBmp(1, 1, 10, 20, 30)},
      {"PPM", quortest::MakePnm(kW, kH, 3, 77)},
      {"PGM", quortest::MakePnm(kW, kH, 1, 77)},
      {"raw PSD", quortest::MakePsd(kW, kH, false, 99)},
      {"run-length PSD", quortest::MakePsd(kW, kH, true, 99)},
  };
  for (const Claim& c : whole) EXPECT_TRUE(Decodes(c.file)) << c.name;

  std::vector<uint8_t> bmp = quortest::MakeBmp(kW, kH, 10, 20, 30);
  bmp.resize(bmp.size() - (kW * 3 + 3) / 4 * 4);
  const std::vector<Claim> shortOnes = {
      {"raw TGA", quortest::MakeTga(kW, kH, false, 10, 20, 30, 1LL * kW * (kH - 1))},
      {"BMP", bmp},
      {"PPM", quortest::MakePnm(kW, kH, 3, 77, 3LL * kW * (kH - 1))},
      {"raw PSD", quortest::MakePsd(kW, kH, false, 99, kH - 1)},
      {"run-length TGA", quortest::MakeTga(kW, kH, true, 10, 20, 30, 1LL * kW * (kH - 1))},
      {"run-length PSD", quortest::MakePsd(kW, kH, true, 99, kH - 1)},
  };
  for (const Claim& c : shortOnes) EXPECT_FALSE(Decodes(c.file)) << c.name;
}
