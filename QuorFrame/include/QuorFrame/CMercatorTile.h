#pragma once
// Tile numbers of the Web-Mercator tiling scheme: 2^z columns from longitude -180
// eastwards and 2^z rows from latitude +85.0511 southwards at zoom z.
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CMercatorTile {
 public:
  static constexpr double kMaxLatitude = 85.0511287798066;
  static constexpr int kMaxZoom = 30;

  // Tiles per row and per column at zoom z (0..30), 0 outside.
  static long long TileCount(int z);
  // Column of a longitude and row of a latitude at zoom z, clamped to 0..n-1; the
  // latitude is clamped to +-kMaxLatitude first (the poles have no finite row).
  static int Column(double lon, int z);
  static int Row(double lat, int z);
  // n clamped to 0..TileCount(z)-1.
  static int Clamp(long long n, int z);
};
