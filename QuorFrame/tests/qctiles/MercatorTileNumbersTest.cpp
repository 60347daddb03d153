/*
 * Checks the conversion from longitude and latitude to tile column and row at a zoom level. One
 * test compares known places with numbers worked out by hand, the other feeds in borders, poles,
 * infinities and NaN and expects an index on the grid. The functions are static, so the tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuorFrame/JMercatorTiles.h"

// For example, longitude 116.3913 at level 5 gives 296.3913 / 360 * 32 = 26.3, so column 26.
TEST(MercatorTileNumbers, ColumnsAndRowsOfKnownPlaces) {
  struct Case {
    double lon, lat;
    int z, col, row;
  };
  // Worked by hand: col = floor((lon + 180) / 360 * 2^z),
  // row = floor((1 - asinh(tan(lat)) / pi) / 2 * 2^z).
  const Case cases[] = {
      {116.3913, 39.9075, 0, 0, 0},
      {116.3913, 39.9075, 1, 1, 0},
      {116.3913, 39.9075, 2, 3, 1},
      {116.3913, 39.9075, 5, 26, 12},
      {116.3913, 39.9075, 8, 210, 97},
      {116.3913, 39.9075, 12, 3372, 1552},
      {116.3913, 39.9075, 16, 53956, 24832},
      {116.3913, 39.9075, 20, 863302, 397320},
      {-0.1276, 51.5072, 2, 1, 1},
      {-0.1276, 51.5072, 8, 127, 85},
      {-0.1276, 51.5072, 20, 523916, 348679},
      {151.2093, -33.8688, 5, 29, 19},
      {151.2093, -33.8688, 12, 3768, 2457},
      {151.2093, -33.8688, 20, 964717, 629242},
      {-74.0060, 40.7128, 8, 75, 96},
      {-74.0060, 40.7128, 16, 19295, 24640},
      {0.0, 0.0, 1, 1, 1},
      {0.0, 0.0, 10, 512, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon << "," << c.lat << " z" << c.z);
    EXPECT_EQ(JMercatorTiles::Column(c.lon, c.z), c.col);
    EXPECT_EQ(JMercatorTiles::Row(c.lat, c.z), c.row);
  }
}

TEST(MercatorTileNumbers, EdgesPolesAndNonsenseStayOnTheGrid) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (int z : {0, 1, 10, 20}) {
    SCOPED_TRACE(z);
    // At level 0 this is 0, so first and last tile coincide.
    const int last = static_cast<int>(JMercatorTiles::TilesAtLevel(z) - 1);
    EXPECT_EQ(JMercatorTiles::Column(-180.0, z), 0);
    EXPECT_EQ(JMercatorTiles::Column(180.0, z), last);
    // 540 is clamped, not wrapped: wrapping would lead to -180 and column 0.
    EXPECT_EQ(JMercatorTiles::Column(540.0, z), last);
    EXPECT_EQ(JMercatorTiles::Column(-inf, z), 0);
    EXPECT_EQ(JMercatorTiles::Column(nan, z), 0);
    // The poles and beyond have no finite row: clamped to the first and last.
    EXPECT_EQ(JMercatorTiles::Row(90.0, z), 0);
    EXPECT_EQ(JMercatorTiles::Row(1000.0, z), 0);
    EXPECT_EQ(JMercatorTiles::Row(-90.0, z), last);
    EXPECT_EQ(JMercatorTiles::Row(-inf, z), last);
    // Just inside the grid's border latitude, and still row 0 at level 20, where that row is about
    // 0.00003 degrees high.
    EXPECT_EQ(JMercatorTiles::Row(85.0511, z), 0);
    EXPECT_EQ(JMercatorTiles::Row(-85.0511, z), last);
    EXPECT_EQ(JMercatorTiles::Row(nan, z), 0);
    EXPECT_EQ(JMercatorTiles::Clamp(-1, z), 0);
    // The low 32 bits of 2^40 are zero, so narrowing to int before clamping would give 0.
    EXPECT_EQ(JMercatorTiles::Clamp(1LL << 40, z), last);
  }
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(20), 1048576);
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(-1), 0);
  // 2^31 no longer fits a signed 32-bit int, so the level counts as invalid, like -1.
  EXPECT_EQ(JMercatorTiles::TilesAtLevel(31), 0);
}
