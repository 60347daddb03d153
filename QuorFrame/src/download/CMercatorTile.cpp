#include "QuorFrame/CMercatorTile.h"

#include <cmath>

long long CMercatorTile::TileCount(int z) {
  if (z < 0 || z > kMaxZoom) return 0;
  return 1LL << z;
}

int CMercatorTile::Clamp(long long n, int z) {
  const long long count = TileCount(z);
  if (count == 0 || n < 0) return 0;
  return static_cast<int>(n >= count ? count - 1 : n);
}

int CMercatorTile::Column(double lon, int z) {
  const long long count = TileCount(z);
  if (count == 0 || std::isnan(lon)) return 0;
  // Clamped before the conversion: a double beyond the integer range has no integer.
  const double x = (lon + 180.0) / 360.0 * static_cast<double>(count);
  if (!(x > 0.0)) return 0;
  if (x >= static_cast<double>(count)) return static_cast<int>(count - 1);
  return Clamp(static_cast<long long>(std::floor(x)), z);
}

int CMercatorTile::Row(double lat, int z) {
  const long long count = TileCount(z);
  if (count == 0 || std::isnan(lat)) return 0;
  if (lat > kMaxLatitude) lat = kMaxLatitude;
  if (lat < -kMaxLatitude) lat = -kMaxLatitude;
  const double phi = lat * M_PI / 180.0;
  const double y = (1.0 - std::asinh(std::tan(phi)) / M_PI) / 2.0 * static_cast<double>(count);
  if (!(y > 0.0)) return 0;
  if (y >= static_cast<double>(count)) return static_cast<int>(count - 1);
  return Clamp(static_cast<long long>(std::floor(y)), z);
}
