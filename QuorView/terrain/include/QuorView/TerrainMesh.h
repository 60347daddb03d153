#pragma once
// The triangulation engine shared by the terrain model (CTriangle) and the plain point
// triangulation (CTriangle3): incremental Delaunay insertion over an enclosing
// triangle, in plan, one point after another in list order. It gives exactly the faces,
// and the face order, of the textbook procedure that tests every face for every point
// (edge buffer, reversed-pair cancelling, last face moved into each freed slot), but
// finds the faces to replace by walking to the new point from a nearby face and
// spreading over neighbours, so a run costs O(n log n) expected instead of O(n^2).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "QuorView/QuorViewExport.h"

namespace quor::terrain {

// Three point numbers counted from 1; the terrain's and the point triangulation's
// face records share this layout.
struct Tri {
  int32_t p1 = 0, p2 = 0, p3 = 0;
};

// How far the enclosing triangle reaches, in units of the larger side of the points'
// plan extent. Far enough that the faces lost with the frame are rare slivers, which
// CompleteHull then fills.
inline constexpr double kFrameFactor = 20.0;

// The circumcircle test: true when (xp, yp) lies inside or on the circle through the
// three points, decided exactly; xc, yc, r receive the circle (left alone when the
// three points lie on one line, which answers false).
QUORVIEW_EXPORT bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2,
                              double x3, double y3, double& xc, double& yc, double& r);

// The three frame vertices for points whose plan extent is given (x, y pairs).
QUORVIEW_EXPORT void FrameVertices(const double* xy, int n, double factor, double frame[6]);

// Progress: called with the number of points inserted so far; false stops the
// insertion (the faces made until then are kept and cleaned as usual).
using Progress = std::function<bool(int)>;

// Triangulates points 1..n (xy holds n + 3 pairs: the points, then the three frame
// vertices of FrameVertices). faces receives slot 0 (a zero record) and the faces;
// the result is the face count after the faces that use a frame vertex are removed
// (faces past it are left-overs, as the procedure leaves them). Circle and side tests
// are exact, and a point on a face's circle does not take that face out, so points on
// one circle (a grid, a ring) give one consistent mesh. -1 (faces holding slot 0 only)
// when a coordinate is too large or too small for exact tests (beyond 2^100 or
// below 2^-100 in magnitude) or the mesh was found broken, rather than a wrong mesh.
// outline, when given, receives the outline edges of the faces, each directed as its
// face runs, for CompleteHull.
QUORVIEW_EXPORT int Triangulate(const double* xy, int n, std::vector<Tri>& faces,
                                const Progress& progress = Progress(),
                                std::vector<std::pair<int, int>>* outline = nullptr);

// Adds faces between the outline of faces 1..count and the convex outline of the
// points they use, so that the surface covers the whole convex outline; faces are
// appended after count (clockwise, as the others). Returns the new count. An outline
// that is not one simple ring is left as it is.
QUORVIEW_EXPORT int CompleteHull(const double* xy, std::vector<Tri>& faces, int count);
// The same with the outline edges of faces 1..count already known (from Triangulate).
QUORVIEW_EXPORT int CompleteHull(const double* xy, std::vector<Tri>& faces, int count,
                                 const std::vector<std::pair<int, int>>& outline);

}  // namespace quor::terrain
