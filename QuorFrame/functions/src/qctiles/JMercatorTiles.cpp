/*
 * Converts between longitude and latitude, Mercator metres, drawing coordinates and tile numbers.
 * Positions can be taken to metres, shifted to a top-left origin, scaled to fractions of the world
 * square and turned into a tile range, while Column and Row go from degrees to a tile directly.
 * Nothing is stored between calls, and tile results are kept on the grid of their level.
 */
#include "QuorFrame/JMercatorTiles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// Equals kEarthRadius times pi / 180, so x and y of the projection share one scale.
constexpr double kMetresPerDegree = 111319.49079327333;
constexpr double kEarthRadius = 6378136.999999986;

// A tile index of n·v: truncated toward zero, then kept on the grid.
int Cell(double nv, int n) {
  // With n = 4, the far edge 1.0 gives 4 and is pulled back to tile 3.
  const double t = std::trunc(nv);
  if (t < 0) return 0;
  if (t > n - 1) return n - 1;
  return static_cast<int>(t);
}

}  // namespace

JPoint3d JMercatorTiles::LonLatToMercator(const JPoint3d& lonLat) {
  // Towards the poles the tangent runs to infinity or to zero, and its logarithm has no finite
  // value.
  const double lat = std::clamp(lonLat.y, -kMaxLatitude, kMaxLatitude);
  return JPoint3d(lonLat.x * kMetresPerDegree,
                  std::log(std::tan((90.0 + lat) * kPi / 360.0)) * kEarthRadius, 0.0);
}

JPoint3d JMercatorTiles::DrawingToMercator(const JPoint3d& p, const JPoint3d& origin,
                                           const JPoint3d& base, double scale) {
  return (p - base) * scale + origin;
}

JPoint3d JMercatorTiles::MercatorToTopLeft(const JPoint3d& p) {
  // The y axis is flipped: tile rows count downwards from the north.
  return JPoint3d(p.x + kHalfWorld, kHalfWorld - p.y, 0.0);
}

int JMercatorTiles::TilesAtLevel(int level) {
  // A result of 0 marks a level out of range, which callers test; level 3 has 8 tiles a side.
  if (level < 0 || level > kMaxLevel) return 0;
  return 1 << level;
}

int JMercatorTiles::Clamp(long long n, int level) {
  const int count = TilesAtLevel(level);
  if (count == 0 || n < 0) return 0;
  return static_cast<int>(n >= count ? count - 1 : n);
}

// Both clamp in floating point first: a double beyond the integer range has no integer.
int JMercatorTiles::Column(double lon, int level) {
  const int count = TilesAtLevel(level);
  if (count == 0 || std::isnan(lon)) return 0;
  // Longitude 90 at level 2 gives 270 / 360 * 4 = 3, the last column.
  const double x = (lon + 180.0) / 360.0 * count;
  if (!(x > 0.0)) return 0;
  if (x >= count) return count - 1;
  return Clamp(static_cast<long long>(std::floor(x)), level);
}

int JMercatorTiles::Row(double lat, int level) {
  const int count = TilesAtLevel(level);
  if (count == 0 || std::isnan(lat)) return 0;
  lat = std::clamp(lat, -kMaxLatitude, kMaxLatitude);
  const double phi = lat * kPi / 180.0;
  const double y = (1.0 - std::asinh(std::tan(phi)) / kPi) / 2.0 * count;
  if (!(y > 0.0)) return 0;
  if (y >= count) return count - 1;
  return Clamp(static_cast<long long>(std::floor(y)), level);
}

JMercatorTiles::Extent JMercatorTiles::NormalisedExtent(const JPoint3d& s1, const JPoint3d& s2) {
  const double side = kHalfWorld * 2;
  Extent e;
  e.west = std::min(s1.x, s2.x) / side;
  e.north = std::min(s1.y, s2.y) / side;
  e.east = std::max(s1.x, s2.x) / side;
  e.south = std::max(s1.y, s2.y) / side;
  return e;
}

bool JMercatorTiles::TileRange(const Extent& e, int level, Range& out) {
  out = Range();
  const int n = TilesAtLevel(level);
  if (n < 1) return false;
  for (double v : {e.west, e.north, e.east, e.south})
    if (!std::isfinite(v)) return false;
  // An extent that only touches the world's border still passes, and Cell puts it in the edge
  // tile.
  if (e.east < 0 || e.west > 1 || e.south < 0 || e.north > 1) return false;
  out.colMin = Cell(n * e.west, n);
  out.colMax = Cell(n * e.east, n);
  out.rowMin = Cell(n * e.north, n);
  out.rowMax = Cell(n * e.south, n);
  return true;
}
