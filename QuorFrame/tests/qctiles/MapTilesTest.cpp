// Web-Mercator tiles cut from a metafile picture: tile numbers against hand-computed
// values, pixels of rendered tiles, blank tiles told by their pixels, and refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/JMercatorTiles.h"
#include "TileFixtures.h"
#include "platform/NumText.h"

namespace {

using namespace qctilestest;
namespace fs = std::filesystem;

// Tile (column, row) of a longitude and latitude at a level, through the grid.
std::pair<int, int> TileOf(double lon, double lat, int level) {
  const JPoint3d s = JMercatorTiles::MercatorToTopLeft(
      JMercatorTiles::LonLatToMercator(JPoint3d(lon, lat, 0)));
  JMercatorTiles::Range r;
  EXPECT_TRUE(JMercatorTiles::TileRange(JMercatorTiles::NormalisedExtent(s, s), level, r));
  EXPECT_EQ(r.colMin, r.colMax);
  EXPECT_EQ(r.rowMin, r.rowMax);
  return {r.colMin, r.rowMin};
}

TEST(MercatorGrid, TileNumbersMatchHandComputedValuesFromLevel0To20) {
  struct Case {
    double lon, lat;
    int level, col, row;
  };
  // col = floor((lon + 180) / 360 · 2^z), row = floor((1 − asinh(tan φ) / π) / 2 · 2^z).
  const Case cases[] = {
      {116.3912, 39.9073, 0, 0, 0},        {116.3912, 39.9073, 1, 1, 0},
      {116.3912, 39.9073, 3, 6, 3},        {116.3912, 39.9073, 7, 105, 48},
      {116.3912, 39.9073, 10, 843, 388},   {116.3912, 39.9073, 14, 13489, 6208},
      {116.3912, 39.9073, 17, 107912, 49665}, {116.3912, 39.9073, 20, 863301, 397321},
      {-122.4194, 37.7749, 1, 0, 0},       {-122.4194, 37.7749, 10, 163, 395},
      {-122.4194, 37.7749, 20, 167715, 405296}, {151.2093, -33.8688, 1, 1, 1},
      {151.2093, -33.8688, 7, 117, 76},    {151.2093, -33.8688, 20, 964717, 629242},
      {13.4050, 52.5200, 14, 8802, 5373},  {0.0001, 0.0001, 20, 524288, 524287},
      // At and beyond the poles the grid stops at its first and last row.
      {10, 89.9, 5, 16, 0},                {10, 90, 20, 553415, 0},
      {10, -90, 5, 16, 31},                {10, -90, 20, 553415, 1048575},
      {10, 1.0e9, 3, 4, 0},
  };
  for (const Case& c : cases) {
    const auto [col, row] = TileOf(c.lon, c.lat, c.level);
    EXPECT_EQ(col, c.col) << c.lon << "," << c.lat << " z" << c.level;
    EXPECT_EQ(row, c.row) << c.lon << "," << c.lat << " z" << c.level;
  }
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(0), 1);
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(20), 1048576);
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(-1), 0);
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(31), 0);
}

TEST(MercatorGrid, ExtentsOffTheWorldAreClampedOrRefused) {
  JMercatorTiles::Range r;
  // Partly outside: only rows and columns 0..n−1.
  ASSERT_TRUE(JMercatorTiles::TileRange({-0.3, -2.0, 0.6, 0.4}, 2, r));
  EXPECT_EQ(r.colMin, 0);
  EXPECT_EQ(r.colMax, 2);
  EXPECT_EQ(r.rowMin, 0);
  EXPECT_EQ(r.rowMax, 1);
  ASSERT_TRUE(JMercatorTiles::TileRange({0.5, 0.5, 1.0, 3.0}, 3, r));
  EXPECT_EQ(r.colMax, 7);
  EXPECT_EQ(r.rowMax, 7);
  // Wholly outside, not finite, or a level without a grid.
  EXPECT_FALSE(JMercatorTiles::TileRange({1.1, 0.2, 1.5, 0.4}, 2, r));
  EXPECT_FALSE(JMercatorTiles::TileRange({0.1, -0.9, 0.5, -0.1}, 2, r));
  EXPECT_FALSE(JMercatorTiles::TileRange({0.1, 0.1, 1.0 / 0.0, 0.4}, 2, r));
  EXPECT_FALSE(JMercatorTiles::TileRange({0.1, 0.1, 0.2, 0.4}, 31, r));
}

// The picture over the south-east quarter of the world, placed at survey coordinates:
// base point (0°, 0°) is drawing point (5e5, 4e6), one drawing unit is 1000 m.
class MapTilesTest : public TempDirTest {
 protected:
  static constexpr double kQuarter = JMercatorTiles::kHalfWorld / 1000.0;

  std::vector<std::string> Params(const std::string& picture, const std::string& folders,
                                  int lo, int hi, const std::string& ext, int overwrite = 0,
                                  int threshold = 0) const {
    return {picture,
            folders,
            "500000,4000000,0",
            plat::CFormat("%.9f,%.9f,0", 500000 + kQuarter, 4000000 - kQuarter),
            std::to_string(lo),
            std::to_string(hi),
            "0,0,0",
            "500000,4000000,0",
            "1000",
            "1",
            "",
            ext,
            std::to_string(overwrite),
            "3",
            "0",
            "0",
            "",
            std::to_string(threshold),
            "-1",
            "-1"};
  }
  static QImage Tile(const std::string& path) { return QImage(QString::fromStdString(path)); }
  // Red over the north half, blue over the south half.
  std::string TwoColours() const {
    Wmf w;
    w.Fill(0, 0, 100, 50, 0x0000FF);
    w.Fill(0, 50, 100, 100, 0xFF0000);
    w.Save(Path("plan.wmf"));
    return Path("plan.wmf");
  }
  // Red over the north-west 40 % only (clear of tile edges); the rest is empty.
  std::string RedCorner() const {
    Wmf w;
    w.Fill(0, 0, 40, 40, 0x0000FF);
    w.Save(Path("corner.wmf"));
    return Path("corner.wmf");
  }
};

constexpr QRgb kBlue = 0xFF0000FFu;

TEST_F(MapTilesTest, TilesLandOnTheGridAndShowThePictureNorthUp) {
  const std::string tiles = Path("tiles");
  fs::create_directories(tiles + "/1/1");
  std::ofstream(tiles + "/1/1/1.png") << "keep";
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, Params(TwoColours(), tiles, 0, 2, "png")), "1");
  // Level 0: one tile, the picture in its south-east quarter, the rest transparent.
  QImage t = Tile(tiles + "/0/0/0.png");
  ASSERT_EQ(t.size(), QSize(256, 256));
  EXPECT_EQ(t.pixel(192, 150), kRed);
  EXPECT_EQ(t.pixel(192, 240), kBlue);
  EXPECT_EQ(qAlpha(t.pixel(64, 64)), 0);
  EXPECT_EQ(qAlpha(t.pixel(100, 200)), 0);
  // An existing tile is kept without the overwrite flag.
  EXPECT_EQ(ReadFile(tiles + "/1/1/1.png"), "keep");
  // Level 2: rows and columns 2..3, north row red, south row blue, nothing else.
  EXPECT_EQ(Tile(tiles + "/2/2/3.png").pixel(5, 5), kRed);
  EXPECT_EQ(Tile(tiles + "/2/3/2.png").pixel(250, 250), kBlue);
  EXPECT_EQ(CountFiles(tiles), 1 + 1 + 4);
  // The workers share one picture: no copies of it are made beside it.
  EXPECT_EQ(CountFiles(dir), 1 + 6);

  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, Params(TwoColours(), tiles, 1, 1, "png", 1)), "1");
  t = Tile(tiles + "/1/1/1.png");
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t.pixel(128, 60), kRed);
  EXPECT_EQ(t.pixel(128, 200), kBlue);
  EXPECT_EQ(CountFiles(tiles), 6);
}

// A 200 m square on a real place: the tiles it lands on at levels 16, 17 and 20 are the
// ones the usual tile formulas give for its corners (worked by hand from their
// longitudes and latitudes).
TEST_F(MapTilesTest, APlaceOnEarthLandsOnItsHandComputedTiles) {
  Wmf w;
  w.Fill(0, 0, 100, 100, 0x0000FF);
  w.Save(Path("site.wmf"));
  const std::string tiles = Path("site");
  std::vector<std::string> p = Params(Path("site.wmf"), tiles, 16, 17, "png");
  p[2] = "499900,3999900,0";
  p[3] = "500100,4000100,0";
  p[6] = "116.3912,39.9073,0";
  p[8] = "1";
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, p), "1");
  EXPECT_EQ(CountFiles(tiles + "/16"), 1);
  // The square's centre lies at 0.371, 0.578 of its level-16 tile.
  const QImage t16 = Tile(tiles + "/16/24832/53956.png");
  ASSERT_FALSE(t16.isNull());
  EXPECT_EQ(t16.pixel(95, 148), kRed);
  EXPECT_EQ(qAlpha(t16.pixel(250, 5)), 0);
  EXPECT_EQ(CountFiles(tiles + "/17"), 4);
  for (const char* t : {"/17/49664/107912.png", "/17/49664/107913.png", "/17/49665/107912.png",
                        "/17/49665/107913.png"})
    EXPECT_TRUE(fs::exists(tiles + t)) << t;

  p[4] = p[5] = "20";
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, p), "1");
  EXPECT_EQ(CountFiles(tiles + "/20"), 36);
  for (const char* t : {"/20/397318/863299.png", "/20/397323/863304.png"})
    EXPECT_TRUE(fs::exists(tiles + t)) << t;
  EXPECT_FALSE(fs::exists(tiles + "/20/397317"));
  EXPECT_FALSE(fs::exists(tiles + "/20/397318/863305.png"));
}

TEST_F(MapTilesTest, OtherExtensionsGetTheirOwnEncoderOnWhite) {
  const std::string tiles = Path("jpg");
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, Params(TwoColours(), tiles, 0, 0, "JPG")), "1");
  const std::string bytes = ReadFile(tiles + "/0/0/0.JPG");
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  const QImage t = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                    static_cast<int>(bytes.size()));
  EXPECT_GT(qRed(t.pixel(64, 64)), 245);
  EXPECT_GT(qBlue(t.pixel(64, 64)), 245);
  EXPECT_GT(qRed(t.pixel(192, 150)), 200);
  EXPECT_LT(qBlue(t.pixel(192, 150)), 60);
}

TEST_F(MapTilesTest, PicturesPartlyOutsideTheWorldPlanOnlyTilesOnTheGrid) {
  const std::string tiles = Path("out");
  Wmf w;
  w.Fill(0, 0, 100, 100, 0x0000FF);
  w.Save(Path("red.wmf"));
  std::vector<std::string> p = Params(Path("red.wmf"), tiles, 2, 2, "png");
  // From 30000 units west and north of the base to 5000 east and south: normalised
  // −0.2486 .. 0.6248 on both axes.
  p[2] = "470000,4030000,0";
  p[3] = "505000,3995000,0";
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, p), "1");
  EXPECT_EQ(CountFiles(tiles), 9);
  for (const auto& e : fs::recursive_directory_iterator(tiles))
    EXPECT_EQ(e.path().filename().string().find('-'), std::string::npos) << e.path();
  EXPECT_EQ(Tile(tiles + "/2/0/0.png").pixel(0, 0), kRed);
  const QImage corner = Tile(tiles + "/2/2/2.png");
  EXPECT_EQ(corner.pixel(100, 100), kRed);  // up to (0.6248 · 4 − 2) · 256 = 128
  EXPECT_EQ(qAlpha(corner.pixel(200, 200)), 0);
}

TEST_F(MapTilesTest, BlankTilesAreToldByTheirPixelsAndBecomeMarkers) {
  const std::string a = Path("a"), b = Path("b");
  // A threshold far above any tile's size: a uniform red tile still is no blank tile.
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, Params(RedCorner(), a + "|" + b, 2, 3, "png", 0,
                                                   1000000)),
            "1");
  EXPECT_EQ(Tile(a + "/2/2/2.png").pixel(128, 128), kRed);
  for (const char* blank : {"/2/2/3.png", "/2/3/2.png", "/2/3/3.png"}) {
    EXPECT_FALSE(fs::exists(a + blank)) << blank;
    ASSERT_TRUE(fs::exists(b + blank)) << blank;
    EXPECT_EQ(fs::file_size(b + blank), 0u) << blank;
  }
  // Level 3: the red parent's children are rendered, the blank parents' children are
  // markers straight away.
  EXPECT_EQ(Tile(a + "/3/4/4.png").pixel(255, 255), kRed);
  EXPECT_EQ(Tile(a + "/3/5/5.png").pixel(100, 100), kRed);
  EXPECT_EQ(qAlpha(Tile(a + "/3/5/5.png").pixel(200, 200)), 0);
  EXPECT_EQ(CountFiles(a), 1 + 4);
  EXPECT_EQ(CountFiles(b), 3 + 12);
  EXPECT_TRUE(fs::exists(b + "/3/7/7.png"));

  // Markers count as done: a second run renders nothing new.
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, Params(RedCorner(), a + "|" + b, 2, 3, "png", 0,
                                                   1000000)),
            "1");
  EXPECT_EQ(CountFiles(a), 5);
  EXPECT_EQ(CountFiles(b), 15);
}

TEST_F(MapTilesTest, WithoutMarkersABlankParentServesItsChildrenAndNoOtherDoes) {
  const std::string a = Path("a");
  // The same folder twice, once with backslashes and in capitals, is one folder.
  std::string same = a + "/";
  for (char& c : same) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, Params(RedCorner(), a + "|" + same, 2, 3, "png",
                                                   0, 1)),
            "1");
  EXPECT_EQ(CountFiles(a), 4 + 16);
  EXPECT_EQ(ReadFile(a + "/3/6/7.png"), ReadFile(a + "/2/3/3.png"));
  EXPECT_EQ(qAlpha(Tile(a + "/3/6/7.png").pixel(9, 9)), 0);
  EXPECT_EQ(Tile(a + "/3/4/4.png").pixel(10, 10), kRed);
}

TEST_F(MapTilesTest, RowFilterKeepsToItsRows) {
  const std::string tiles = Path("rows");
  std::vector<std::string> p = Params(TwoColours(), tiles, 3, 3, "png");
  p[18] = "5";
  p[19] = "5";
  ASSERT_EQ(Call(&CRunJImage::SpliteBitmap, p), "1");
  EXPECT_EQ(CountFiles(tiles), 4);
  EXPECT_EQ(CountFiles(tiles + "/3/5"), 4);
}

TEST_F(MapTilesTest, BadRequestsAnswerZeroAndWriteNothing) {
  const std::string picture = TwoColours();
  struct Case {
    const char* what;
    int index;
    std::string value;
  };
  const Case cases[] = {
      {"missing picture", 0, Path("none.wmf")},
      {"not a metafile", 0, Path("plan.wmf.txt")},
      {"no tile folder", 1, ""},
      {"zero scale", 8, "0"},
      {"extension without encoder", 11, "xyz"},
      {"no extension", 11, ""},
      {"extension with a folder", 11, "png/../../x"},
      {"negative level", 4, "-1"},
      {"level beyond the grid", 5, "31"},
  };
  std::ofstream(Path("plan.wmf.txt")) << "not a picture";
  for (const Case& c : cases) {
    const std::string tiles = Path("bad");
    std::vector<std::string> p = Params(picture, tiles, 0, 2, "png");
    p[static_cast<std::size_t>(c.index)] = c.value;
    EXPECT_EQ(Call(&CRunJImage::SpliteBitmap, p), "0") << c.what;
    EXPECT_FALSE(fs::exists(tiles)) << c.what;
  }
  // No copies of the picture are made beside it.
  EXPECT_EQ(CountFiles(dir), 2);
}

}  // namespace
