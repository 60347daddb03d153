// A picture drawn over an image file, and tiles joined into one picture: pixels at
// chosen places, the writer the extension names, and files left alone on refusal.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "TileFixtures.h"

namespace {

using namespace qctilestest;
namespace fs = std::filesystem;

// The picture is solid red and the image solid white, so a pixel's colour tells whether the
// picture was drawn there. OverlayBitmap writes its result back into map.png, which is why SetUp
// makes both files anew for each test.
class OverlayTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Wmf w;
    // The brush colour has blue in the high byte, so 0x0000FF is red and reads back as kRed.
    w.Fill(0, 0, 100, 100, 0x0000FF);
    w.Save(Path("plan.wmf"));
    QImage white(100, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(QString::fromStdString(Path("map.png"))));
  }
  // The image covers drawing units (5e5, 4e6) to (5e5 + 100, 4e6 + 100).
  std::string Run(const std::string& scale, const std::string& placement = "") {
    // The extent is 100 units wide and high on 100 pixels, so at scale 1 one unit is one pixel.
    return Call(&CRunJImage::OverlayBitmap, {Path("plan.wmf"), Path("map.png"), "500000,4000000,0",
                                             "500100,4000100,0", scale, placement});
  }
  // Decodes the file afresh at each call, so the tests see what reached the disk.
  QImage Map() const { return QImage(QString::fromStdString(Path("map.png"))); }
};

TEST_F(OverlayTest, PlacementFilePutsThePictureWhereItsCornersSay) {
  // Lower-left (10, 60) and upper-right (30, 90) from the image's corner: pixels x 10..30,
  // y 10..40.
  std::ofstream(Path("plan.wmf.log")) << "500010,4000060,0\r\n500030,4000090,0\r\n";
  // Run passes an empty placement here, so the corners come from the file named after the picture
  // with .log added. Drawing y runs up and pixel y down: 4000090 becomes row 100 - 90 = 10.
  ASSERT_EQ(Run("1"), "1");
  const QImage m = Map();
  ASSERT_EQ(m.size(), QSize(100, 100));
  EXPECT_EQ(m.pixel(20, 25), kRed);
  EXPECT_EQ(m.pixel(11, 11), kRed);
  EXPECT_EQ(m.pixel(5, 5), 0xFFFFFFFFu);
  // Row 45 lies below the picture's last row at 40, and column 35 in the next check lies right of
  // its edge at 30.
  EXPECT_EQ(m.pixel(20, 45), 0xFFFFFFFFu);
  EXPECT_EQ(m.pixel(35, 25), 0xFFFFFFFFu);
}

TEST_F(OverlayTest, WithoutPlacementThePictureCoversTheResampledImage) {
  // A placement file that is named but missing is no refusal: the picture then fills the image,
  // here resampled from 100 to 50 pixels.
  ASSERT_EQ(Run("0.5", Path("no-such.log")), "1");
  const QImage m = Map();
  ASSERT_EQ(m.size(), QSize(50, 50));
  EXPECT_EQ(m.pixel(0, 0), kRed);
  EXPECT_EQ(m.pixel(49, 49), kRed);
}

// The image is both input and output, so a refusal has to come before anything is written.
// Comparing the file's bytes also catches a rewrite that keeps the same pixels but encodes them
// differently.
TEST_F(OverlayTest, RefusalsAnswerZeroAndLeaveTheImageAsItWas) {
  const std::string before = ReadFile(Path("map.png"));
  struct Case {
    const char* what;
    std::vector<std::string> params;
  };
  const std::string p = Path("plan.wmf"), m = Path("map.png");
  const Case cases[] = {
      {"missing picture", {Path("none.wmf"), m, "0,0", "100,100", "1", ""}},
      {"missing image", {p, Path("none.png"), "0,0", "100,100", "1", ""}},
      {"image is no picture", {p, p, "0,0", "100,100", "1", ""}},
      {"extent without width", {p, m, "5,0", "5,100", "1", ""}},
      {"extent without height", {p, m, "0,7", "100,7", "1", ""}},
      {"scale to nothing", {p, m, "0,0", "100,100", "0.001", ""}},
      {"negative scale", {p, m, "0,0", "100,100", "-2", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(&CRunJImage::OverlayBitmap, c.params), "0") << c.what;
    EXPECT_EQ(ReadFile(m), before) << c.what;
  }
  // The image that was missing must not have been created by the refused call.
  EXPECT_FALSE(fs::exists(Path("none.png")));
}

// Ten flat tiles of 16 × 16 pixels, each in its own colour, so one pixel from a cell of the merged
// picture tells which tile landed there.
class MergeTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (int i = 0; i < 10; ++i) {
      QImage tile(16, 16, QImage::Format_RGB32);
      tile.fill(Colour(i));
      tiles.push_back(Path("t" + std::to_string(i) + ".png"));
      ASSERT_TRUE(tile.save(QString::fromStdString(tiles.back())));
    }
  }
  // For i from 0 to 9 the channels stay within a byte: red 20 to 200, green 250 down to 70, blue
  // 100 to 190.
  static QRgb Colour(int i) { return qRgb(20 + 20 * i, 250 - 20 * i, 100 + 10 * i); }
  // Joins the first n paths with a question mark between them and none at the end. Zero gives an
  // empty list, and n must not exceed the ten tiles.
  std::string List(int n) const {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "?" : "") + tiles[static_cast<std::size_t>(i)];
    return list;
  }
  std::string Run(const std::string& list, const std::string& out, const std::string& columns,
                  const std::string& from = "", const std::string& to = "") {
    return Call(&CRunJImage::MergeBitmap, {list, out, columns, from, to, "0", ""});
  }
  std::vector<std::string> tiles;
};

TEST_F(MergeTest, TilesFillTheirCellsAndAPartRowAddsARow) {
  const std::string out = Path("m.png");
  ASSERT_EQ(Run(List(10), out, "3"), "1");
  // PNG bytes for a .png name, lossless: every cell holds exactly its tile.
  EXPECT_EQ(ReadFile(out).substr(1, 3), "PNG");
  const QImage m(QString::fromStdString(out));
  // Ten tiles in three columns need four rows, so 3 * 16 by 4 * 16 pixels.
  ASSERT_EQ(m.size(), QSize(48, 64));
  // Tiles run left to right, then down: tile 7 is in column 1 of row 2, with its centre at (24,
  // 40).
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(m.pixel((k % 3) * 16 + 8, (k / 3) * 16 + 8), Colour(k)) << k;
  EXPECT_EQ(m.pixel(24, 56), qRgb(0, 0, 0));  // the last row's empty cells
  EXPECT_EQ(m.pixel(40, 56), qRgb(0, 0, 0));

  // Nine tiles make 48 × 48 pixels, and the corners cut out the middle cell, tile 4. The cut is
  // symmetric, so it holds whichever way y is counted.
  ASSERT_EQ(Run(List(9), out, "3", "16,16,0", "32,32,0"), "1");
  const QImage middle(QString::fromStdString(out));
  ASSERT_EQ(middle.size(), QSize(16, 16));
  EXPECT_EQ(middle.pixel(0, 0), Colour(4));
  EXPECT_EQ(middle.pixel(15, 15), Colour(4));

  // A JPEG name gets JPEG bytes; scripts reach the function by its registered name.
  CSTDGlobeInfo* g = STDGlobeInfo();
  // A value the function does not return, so a call that sets no result cannot pass for a success.
  g->SetResult("unset");
  ASSERT_TRUE(g->HasFunction("QC_MergeBitmap"));
  g->RunFunction("QC_MergeBitmap", List(4), Path("m.JPG"), "2", "", "", "0");
  EXPECT_EQ(g->GetResult(0), "1");
  // FF D8 opens a JPEG stream. The name ends in .JPG, so the choice of writer must ignore case.
  EXPECT_EQ(ReadFile(Path("m.JPG")).substr(0, 2), "\xFF\xD8");
}

TEST_F(MergeTest, TilesOfOtherChannelsAreConvertedToTheFirstOnes) {
  QImage grey(16, 16, QImage::Format_Grayscale8);
  grey.fill(200);
  ASSERT_TRUE(grey.save(QString::fromStdString(Path("grey.png"))));
  QImage alpha(16, 16, QImage::Format_ARGB32);
  alpha.fill(qRgba(10, 20, 30, 255));
  ASSERT_TRUE(alpha.save(QString::fromStdString(Path("alpha.png"))));
  const std::string out = Path("mixed.png");
  ASSERT_EQ(Run(tiles[0] + "?" + Path("grey.png") + "?" + Path("alpha.png"), out, "3"), "1");
  const QImage m(QString::fromStdString(out));
  ASSERT_EQ(m.size(), QSize(48, 16));
  EXPECT_EQ(m.pixel(8, 8), Colour(0));
  EXPECT_EQ(m.pixel(24, 8), qRgb(200, 200, 200));
  EXPECT_EQ(m.pixel(40, 8), qRgb(10, 20, 30));
  // Grey first: colour tiles become grey, nothing runs over the rows.
  ASSERT_EQ(Run(Path("grey.png") + "?" + Path("alpha.png"), out, "1"), "1");
  const QImage g(QString::fromStdString(out));
  // One column puts the second tile below the first, from row 16 on.
  ASSERT_EQ(g.size(), QSize(16, 32));
  EXPECT_EQ(qRed(g.pixel(8, 4)), 200);
  // The grey value of the converted colour is left open; equal red and green are enough to show it
  // lost its colour.
  EXPECT_EQ(qRed(g.pixel(8, 20)), qGreen(g.pixel(8, 20)));
}

TEST_F(MergeTest, BadRequestsAnswerZeroAndWriteNothing) {
  const std::string out = Path("bad.png");
  struct Case {
    const char* what;
    std::string list, target, columns;
  };
  const Case cases[] = {
      {"no columns", List(4), out, "0"},
      {"negative columns", List(4), out, "-3"},
      {"no tiles", "", out, "2"},
      {"missing first tile", Path("none.png") + "?" + tiles[1], out, "2"},
      {"extension without encoder", List(4), Path("bad.xyz"), "2"},
      {"no output", List(4), "", "2"},
      {"folder that does not exist", List(4), Path("none/bad.png"), "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.list, c.target, c.columns), "0") << c.what;
    // For the empty target the path does not exist in any case, so there the file count after the
    // loop is what tells.
    EXPECT_FALSE(fs::exists(c.target)) << c.what;
  }
  // Just the ten tiles from SetUp: no output and no leftover beside them.
  EXPECT_EQ(CountFiles(dir), 10);
}

}  // namespace
