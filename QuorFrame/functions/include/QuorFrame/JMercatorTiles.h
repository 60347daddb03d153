#pragma once
// The Web-Mercator tile grid of the map-tile functions: longitude and latitude to
// metres, drawing coordinates to metres, metres to the world square measured from its
// top-left corner, and the tiles a picture covers at a zoom level.
#include "QuorFrame/QuorFrameExport.h"
#include "QuorView/JPoint3d.h"

class QUORFRAME_EXPORT JMercatorTiles {
 public:
  // Beyond this latitude the projection runs off to infinity; the grid stops there.
  static constexpr double kMaxLatitude = 85.0511;
  // Half the side of the world square in metres.
  static constexpr double kHalfWorld = 20037508.342787;
  // Highest level whose tile count fits an int.
  static constexpr int kMaxLevel = 30;
  static constexpr int kTileSize = 256;

  // The picture's extent on the world square: both axes 0..1, x eastward from the
  // antimeridian, y southward from the top edge.
  struct Extent {
    double west = 0, north = 0, east = 0, south = 0;
  };
  // Tiles of one level, both ends inclusive.
  struct Range {
    int rowMin = 0, rowMax = -1, colMin = 0, colMax = -1;
    int Count() const { return (rowMax - rowMin + 1) * (colMax - colMin + 1); }
  };

  // x = longitude in metres, y = northing in metres; the latitude is clamped to
  // ±kMaxLatitude first.
  static JPoint3d LonLatToMercator(const JPoint3d& lonLat);
  // (p − base) × scale + origin.
  static JPoint3d DrawingToMercator(const JPoint3d& p, const JPoint3d& origin,
                                    const JPoint3d& base, double scale);
  // (x + R, R − y).
  static JPoint3d MercatorToTopLeft(const JPoint3d& p);
  // 2^level; 0 for a level outside 0..kMaxLevel.
  static int TilesAtLevel(int level);
  // The column of a longitude and the row of a latitude at level, clamped to 0..n−1;
  // the latitude is clamped to ±kMaxLatitude first (the poles have no finite row).
  static int Column(double lon, int level);
  static int Row(double lat, int level);
  // A tile number clamped to 0..n−1 at level.
  static int Clamp(long long n, int level);
  // The extent of the rectangle with corners s1 and s2 (MercatorToTopLeft values).
  static Extent NormalisedExtent(const JPoint3d& s1, const JPoint3d& s2);
  // The tiles the extent touches at level, clamped to 0..n−1. False when the extent
  // misses the world, is not finite or the level is out of range.
  static bool TileRange(const Extent& e, int level, Range& out);
};
