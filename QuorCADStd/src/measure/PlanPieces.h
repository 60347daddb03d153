#pragma once
// Curves as plan pieces (straight segments and circular arcs) for the measuring
// operations. Pieces are kept relative to a local origin so that survey coordinates
// keep their digits in the arithmetic.
#include <vector>

#include "cadhost/AcDbCurve.h"
#include "cadhost/AcGePoint2d.h"

namespace planpieces {

struct Piece {
  bool arc = false;
  AcGePoint2d a, b;  // ends, in travel order (local coordinates)
  AcGePoint2d c;     // arc centre
  double r = 0;      // arc radius
  double start = 0;  // arc start angle
  double sweep = 0;  // signed: > 0 counter-clockwise; 2 pi for a full circle
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  AcGePoint2d at(double t) const;  // t from 0 at a to 1 at b
  double distanceTo(const AcGePoint2d& p) const;
};

struct Path {
  std::vector<Piece> pieces;
  bool closed = false;
  double elevation = 0;  // z of the start
  bool exact = true;       // lines and arcs as they are, not samples
  bool flat = false;     // every point at that elevation
  double size = 0;       // diagonal of the plan box
};

// The curve's pieces in plan relative to origin; false for an entity that gives none.
// Lines, arcs, circles and light polylines are exact; other curves go by the host's
// sample points.
bool FromCurve(const AcDbCurve* curve, const AcGePoint2d& origin, Path& path);
// A reference point of the curve to use as the local origin.
bool OriginOf(const AcDbCurve* curve, AcGePoint2d& origin);

// A meeting point of piece i of the first path and piece j of the second, with its
// fraction along the first piece and the second.
struct Meeting {
  AcGePoint2d p;
  int i = 0, j = 0;
  double ti = 0, tj = 0;
};
// Every meeting of the two paths within tol. Pairs come from a sweep over the pieces'
// boxes in x with a check in y, never from all pairs.
void Meetings(const Path& a, const Path& b, double tol, std::vector<Meeting>& out);

// Where the point lies against the closed path: 1 inside, 0 on the boundary (within
// tol), -1 outside. Arcs count exactly (a chord polygon plus the arcs' segments).
int Locate(const Path& closed, const AcGePoint2d& p, double tol);

// Tolerance of "on the boundary" for a path of that size at those coordinates.
double BoundaryTol(const Path& path, const AcGePoint2d& origin);

}  // namespace planpieces
