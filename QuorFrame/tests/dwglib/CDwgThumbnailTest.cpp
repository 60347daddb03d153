/*
 * Drives CDwgThumbnail and CDwgThumbCache over small drawings written into fresh folders. One 2 ×
 * 2 bitmap is wrapped as a binary drawing, a text drawing or a BMP file, and the same pixels are
 * checked whichever way it came. Damaged wrappings must give a failure and a message. The cache
 * test is one sequence on one drawing: each step relies on the file and cache entry left by the
 * steps before it.
 */
#include "QuorFrame/CDwgThumbnail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DibBytes.h"
#include "QuorTestUtil.h"

namespace fs = std::filesystem;
using namespace dibtest;
using quortest::FreshDir;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

// The loop variable must be unsigned: as a signed char, byte 0xFF would be -1 and c >> 4 would
// index before the table.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    s.push_back(digits[c >> 4]);
    s.push_back(digits[c & 15]);
  }
  return s;
}

// Small24 is 40 + 2 × 8 = 56 bytes, so 112 digits: five groups of 20 and one of 12. A negative
// declared writes the true size in group 90; any other value makes a claim of the test's own. The
// 310 groups end in CR LF and the rest in LF, so a reader meets both line ends in one file.
std::string TextDrawing(const std::string& dib, long long declared = -1) {
  const std::string hex = Hex(dib);
  std::string d = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nSECTION\n  2\nTHUMBNAILIMAGE\n";
  d += " 90\n" + std::to_string(declared < 0 ? static_cast<long long>(dib.size()) : declared) + "\n";
  for (size_t i = 0; i < hex.size(); i += 20) d += "310\r\n" + hex.substr(i, 20) + "\r\n";
  return d + "  0\nENDSEC\n  0\nEOF\n";
}

// Rows are stored bottom first, so red at (0, 0) comes from the second stored row and shows that
// the reader put the rows the right way up. A failed ASSERT leaves just this helper; the calling
// test goes on.
void ExpectSmall24(const DwgPicture& pic) {
  ASSERT_EQ(pic.width, 2);
  ASSERT_EQ(pic.height, 2);
  EXPECT_EQ(pic.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pic.Pixel(1, 1), 0xFFFFFFFFu);
}

}  // namespace

TEST(CDwgThumbnail, PicturesCarriedByDrawingsOrLyingBesideThem) {
  const std::string dir = FreshDir("thumbread");
  DwgPicture pic;
  WriteFile(dir + "/bin.dwg", BinaryDrawing(Small24()));
  ASSERT_TRUE(CDwgThumbnail::ReadPicture(dir + "/bin.dwg", pic));
  ExpectSmall24(pic);

  WriteFile(dir + "/text.dwg", TextDrawing(Small24()));
  ASSERT_TRUE(CDwgThumbnail::ReadPicture(dir + "/text.dwg", pic));
  ExpectSmall24(pic);
  // A text thumbnail may carry the file header of a BMP file.
  WriteFile(dir + "/textbm.dwg", TextDrawing(BmpFile(Small24())));
  ASSERT_TRUE(CDwgThumbnail::ReadPicture(dir + "/textbm.dwg", pic));
  ExpectSmall24(pic);

  // Read as every DXF reader of the suite reads groups: comments passed over, hex digits
  // in either case, blanks about a value.
  std::string commented = TextDrawing(Small24());
  commented.insert(commented.find("310"), "999\nmade by hand\n");
  // Adding 5 steps over "310" and its CR LF, so only the digits up to the next CR are lowered.
  for (size_t at = commented.find("310"); at != std::string::npos; at = commented.find("310", at + 1))
    for (size_t k = at + 5; k < commented.size() && commented[k] != '\r'; ++k)
      commented[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(commented[k])));
  const size_t firstValue = commented.find("310\r\n") + 5;
  commented.insert(firstValue, "  ");
  WriteFile(dir + "/commented.dwg", commented);
  ASSERT_TRUE(CDwgThumbnail::ReadPicture(dir + "/commented.dwg", pic));
  ExpectSmall24(pic);

  // No preview inside: a picture of the same name beside it (extension in either case).
  WriteFile(dir + "/plain.dwg", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  std::string err;
  // Nothing lies beside the drawing yet, so this call fails; the BMP written next is what lets the
  // same call succeed.
  EXPECT_FALSE(CDwgThumbnail::ReadPicture(dir + "/plain.dwg", pic, &err));
  EXPECT_FALSE(err.empty());
  WriteFile(dir + "/plain.BMP", BmpFile(Small24()));
  ASSERT_TRUE(CDwgThumbnail::ReadPicture(dir + "/plain.dwg", pic));
  ExpectSmall24(pic);
}

TEST(CDwgThumbnail, DamagedPreviewsGiveNoPicture) {
  const std::string dir = FreshDir("thumbbad");
  const std::string good = Small24();
  // In the first case the entry starts at 62, and 62 + 0x7FFFFFF0 is 0x8000002E, more than a
  // signed 32-bit sum can hold. The second is cut two bytes after the directory address 0x20. The
  // third keeps 10 of the 16 pixel bytes. The count cases declare 7 and 2^40 bytes for a picture
  // of 56.
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"entry-past-end.dwg", BinaryDrawing(good, 0x7FFFFFF0)},
      {"directory-past-end.dwg", BinaryDrawing(good).substr(0, 0x22)},
      {"bad-dib.dwg", BinaryDrawing(good.substr(0, 50))},
      {"count-mismatch.dwg", TextDrawing(good, 7)},
      {"odd-hex.dwg", "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n310\nABC\n  0\nENDSEC\n"},
      {"bad-hex.dwg", "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n310\nZZ\n  0\nENDSEC\n"},
      {"huge-count.dwg", TextDrawing(good, 1LL << 40)},
      {"empty.dwg", ""},
      // A pair that is no pair before the section: the file is damaged there.
      {"damaged-pair.dwg", "  0\nSECTION\n  x\nHEADER\n" + TextDrawing(good)},
      {"cut-in-section.dwg", "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n"},
  };
  for (const auto& c : cases) {
    WriteFile(dir + "/" + c.name, c.data);
    DwgPicture pic;
    std::string err;
    EXPECT_FALSE(CDwgThumbnail::ReadPicture(dir + "/" + c.name, pic, &err)) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
  }
  DwgPicture pic;
  EXPECT_FALSE(CDwgThumbnail::ReadPicture(dir + "/missing.dwg", pic));
}

// One factor serves both sides: 170 / 340 = 0.5, and 101 × 0.5 = 50.5. The rounding is left open,
// so the test looks at the middle row and the outer rows, not at the edge of a band.
TEST(CDwgThumbnail, FitKeepsProportionsOnBlack) {
  DwgPicture wide;
  wide.width = 340;
  wide.height = 101;
  wide.argb.assign(340 * 101, 0xFFFFFFFFu);
  const DwgPicture fit = CDwgThumbnail::Fit(wide);
  ASSERT_EQ(fit.width, CDwgThumbnail::kWidth);
  ASSERT_EQ(fit.height, CDwgThumbnail::kHeight);
  // Scaled to 170 × 50 or 51, centred: black bands above and below.
  EXPECT_EQ(fit.Pixel(85, 0), 0xFF000000u);
  EXPECT_EQ(fit.Pixel(85, 50), 0xFFFFFFFFu);
  EXPECT_EQ(fit.Pixel(85, 100), 0xFF000000u);
}

TEST(CDwgThumbCache, ServesFromItsOwnFolderAndNeverTouchesTheDrawing) {
  const std::string lib = FreshDir("thumblib");
  CDwgThumbCache cache(FreshDir("thumbcache"));
  const std::string file = lib + "/a.dwg";
  const std::string bytes = BinaryDrawing(Small24());
  WriteFile(file, bytes);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  DwgPicture pic;
  // Starts as true, so the check below passes only if Get itself writes false.
  bool fromCache = true;
  ASSERT_TRUE(cache.Get(file, pic, &fromCache));
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(pic.width, CDwgThumbnail::kWidth);
  EXPECT_EQ(pic.height, CDwgThumbnail::kHeight);
  EXPECT_TRUE(fs::exists(cache.EntryPath(file)));
  const DwgPicture first = pic;

  ASSERT_TRUE(cache.Get(file, pic, &fromCache));
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(pic.argb, first.argb);

  // The drawing and its folder are as they were.
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(ReadFile(file), bytes);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // One entry is a.dwg alone; any file left beside it would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(lib), fs::directory_iterator()), 1);

  // A changed drawing is read again; one without a picture is remembered as such.
  WriteFile(file, "no picture here");
  EXPECT_FALSE(cache.Get(file, pic, &fromCache));
  EXPECT_FALSE(fromCache);
  EXPECT_TRUE(pic.IsNull());
  // The result says whether there is a picture, fromCache where the answer came from. Here the
  // answer "no picture" is itself served from the cache.
  EXPECT_FALSE(cache.Get(file, pic, &fromCache));
  EXPECT_TRUE(fromCache);

  // A damaged cache entry is read as a miss and replaced.
  WriteFile(file, bytes);
  WriteFile(cache.EntryPath(file), "not a png");
  ASSERT_TRUE(cache.Get(file, pic, &fromCache));
  EXPECT_FALSE(fromCache);
  ASSERT_TRUE(cache.Get(file, pic, &fromCache));
  EXPECT_TRUE(fromCache);
}

TEST(CDwgThumbCache, DefaultFolderIsUnderTheUsersData) {
  const char* data = std::getenv("QUORVID_DATA_DIR");
  // Building a std::string from a null pointer is undefined, so the test must stop here when the
  // variable is not set.
  ASSERT_NE(data, nullptr);
  // Searching from position 0 backwards can match only at the front. The added slash keeps a
  // sibling folder whose name merely begins the same from passing.
  EXPECT_EQ(CDwgThumbCache::DefaultDir().rfind(std::string(data) + "/", 0), 0u);
}
