#pragma once
// The geometry toolbox: static functions without data for angles, lengths, point and
// line relations, intersections, areas, regions, arcs, triangulation, fillets and
// clothoids. Several teams fill this class; each keeps to its own section.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class JPoint3d;
class JPoint3dArray;
class JVector;
class JMatrix;
class JRect;
class JBoundingBox;
class JPlane;
class JVertex3d;
class JVertex3dArray;
class JVertexArray;
class JFace3d;
class JFace3dArray;
class CIntArray;
class CDoubleArray;

class QUORVIEW_EXPORT CGeometry3D {
 public:
  // ---- section: polygon triangulation ----
  // Triangulation by ear clipping in plan; x and y decide, z is carried along.
  // 1 when P lies in the counter-clockwise plan triangle ABC or on its border.
  static int TriangleInside(JPoint3d A, JPoint3d B, JPoint3d C, JPoint3d P);
  // 1 when corner V[v] between V[u] and V[w] is an ear of the n-corner polygon V.
  static int TriangleSnip(const JPoint3dArray& contour, int u, int v, int w, int n, int* V);
  // Appends counter-clockwise triangles to result (also those cut before a failure).
  static int TriangleProcessXY(const JPoint3dArray& contour, JPoint3dArray& result);
  // Tries the XY, YZ and ZX planes in turn; on success result becomes the triangles.
  static int TriangleProcess(const JPoint3dArray& contour, JPoint3dArray& result);
  // Reverses every triangle whose normal points against dir; 0 unless whole triples.
  static int TriangleVector(JPoint3dArray& tri, JVector dir);
  // Turns every vertex triangle to the first vertex's normal.
  static int TriangleSortByVector(JVertexArray& verts);
  // Replaces a vertex polygon by its triangles (first vertex's normal and texture).
  static int TriangleProcess(JVertexArray& verts);
  // One face per triangle with the triangle's own normal; empty on failure.
  static JFace3dArray TriangleProcess(const JPoint3dArray& contour);
  // One face per triangle turned to dir, with dir as every normal; empty on failure.
  static JFace3dArray TriangleProcess(const JPoint3dArray& contour, JVector dir);
  // Corners of the w by h rectangle centred on c with its w side along angle a.
  static JPoint3dArray rectpt(JPoint3d c, double w, double h, double a);
  // ---- end section: polygon triangulation ----

  // ---- section: conventions, angles and lengths ----
  // Angles are radians, counter-clockwise from +X; direction angles come back in
  // [0, 2pi). An int "is3d"/"dirFlag" argument: non-zero measures in space / from the
  // first point to the second. Moves work in plan and keep z.
  static void FixAngle(double& angle);
  // 1 when angle lies strictly inside the arc start..end (dir 0 ccw, 1 cw).
  static int IsInArc(double angle, double start, double end, int dir);
  static double GetAngle(JPoint3d first, JPoint3d second, int dirFlag);
  // Direction measured in the plane whose normal is given as a point.
  static double GetAngle(JPoint3d first, JPoint3d second, JPoint3d normal, int dirFlag);
  // Angle between two vectors in [0, pi]; 0 when either is (near) zero.
  static double GetAngle(const JVector& v1, const JVector& v2);
  // Angle ABC at B in [0, pi].
  static double GetAngleFromPt3(JPoint3d a, JPoint3d b, JPoint3d c);
  static double GetRX(double x, double y);
  static double GetRXY(double x, double y, double z);
  static double GetRXZ(double x, double y, double z);
  static double GetRYZ(double x, double y, double z);
  static double GetLength(JPoint3d p1, JPoint3d p2, int is3d);
  static double GetLength2(JPoint3d p1, JPoint3d p2, int is3d);
  // A vertical line gets slope 1e10 and vertical = 1.
  static void GetSlope(JPoint3d p1, JPoint3d p2, double& slope, int& vertical);
  static void MovePtTo(JPoint3d& pt, double dist, double angle);
  static void MovePtTo(JPoint3d& pt, JPoint3d from, JPoint3d to);
  static void MovePtTo(JPoint3d& pt, double dist, double angle, JPoint3d normal);
  static JPoint3d Polar(JPoint3d base, double angle, double dist);
  static void ScalePoint(JPoint3d& pt, JPoint3d base, double factor);
  static JPoint3d GetLineMidPoint(const JPoint3d& p1, const JPoint3d& p2);
  // ---- end section: conventions, angles and lengths ----

  // ---- section: points against lines ----
  // 1 on segment AB, 0 on the line beyond an end, -1 off the line.
  static int PtInLine(JPoint3d a, JPoint3d b, JPoint3d p, double tol);
  static JPoint3d GetUprightPoint(JPoint3d a, JPoint3d b, JPoint3d p);
  static double GetDistance(JPoint3d a, JPoint3d b, JPoint3d p);
  static JPoint3d GetMirrorPoint(JPoint3d a, JPoint3d b, JPoint3d p);
  // 1 left of a->b, -1 right, 0 on the segment or undecided.
  static int PtUpDownLine(JPoint3d a, JPoint3d b, JPoint3d p);
  // side non-zero: parallel to the left of a->b, zero: to the right.
  static void GetParallelLine(JPoint3d a, JPoint3d b, JPoint3d& outA, JPoint3d& outB,
                              double dist, int side);
  // ---- end section: points against lines ----

  // ---- section: line intersection and overlap ----
  // Plan intersection of segments AB and CD: 1 on both (or parallel sharing an end),
  // 2 collinear overlap, 3 on AB only, 4 on CD only, 0 on neither, -1 parallel apart.
  static int GetLineIntersect(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d, JPoint3d& out);
  // Infinite lines in space: 1 meet, 2 collinear, 0 parallel, -1 skew.
  static int GetLineIntersect3D(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c,
                                const JPoint3d& d, JPoint3d& out);
  // Merges collinear q1-q2 into p1-p2; 1 merged, 0 not collinear.
  static int LineLapover(JPoint3d& p1, JPoint3d& p2, JPoint3d q1, JPoint3d q2);
  // ---- end section: line intersection and overlap ----

  // ---- section: arcs as bulge segments ----
  static int ArcToPoly(JPoint3d centre, double radius, double start, double end, int clockwise,
                       JPoint3d& first, JPoint3d& second, double& bulge);
  static int ArcToPoly(JPoint3d centre, double radius, JPoint3d start, JPoint3d end,
                       int clockwise, JPoint3d& first, JPoint3d& second, double& bulge);
  // 0 for a positive bulge, 1 otherwise.
  static int PolyToArc(JPoint3d first, JPoint3d second, double bulge, JPoint3d& centre,
                       double& radius, double& start, double& end);
  static int PolyToArc(JPoint3d normal, JPoint3d first, JPoint3d second, double bulge,
                       JPoint3d& centre, double& radius, double& start, double& end);
  // ---- end section: arcs as bulge segments ----

  // ---- section: areas, volumes and planes ----
  // Signed plan area, positive counter-clockwise.
  static double Area(const JPoint3dArray& pts);
  static double GetAreaFromPt3(JPoint3d p1, JPoint3d p2, JPoint3d p3);
  // Unsigned triangle areas in space.
  static double Area(JPoint3d p1, JPoint3d p2, JPoint3d p3);
  static double Area(JVector v1, JVector v2);
  static double VolTet(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d);
  static double VolPrism(JPoint3d a, JPoint3d b, JPoint3d c, double height);
  static void GetPlaneIJKValue(double& i, double& j, double& k, JPoint3d p1, JPoint3d p2,
                               JPoint3d p3);
  static void GetPlaneEquation(double& a, double& b, double& c, double& d, JPoint3d p1,
                               JPoint3d p2, JPoint3d p3);
  // Sets pt.z on the plane through p1, p2, p3 and returns it.
  static double GetPlanePointZValueByXYPoint(JPoint3d& pt, JPoint3d p1, JPoint3d p2,
                                             JPoint3d p3);
  // ---- end section: areas, volumes and planes ----

  // ---- section: point in region ----
  // 1 inside, 2 on the boundary, 0 outside (or fewer than three points).
  static int PtInRegion(JPoint3dArray region, JPoint3d pt, double tol);
  static int RegionInRegion(JPoint3dArray r1, JPoint3dArray r2, double tol);
  static int RegionInterRegion(JPoint3dArray r1, JPoint3dArray r2, double tol);
  // ---- end section: point in region ----

  // ---- section: arc angle ranges and on-circle tests ----
  // ---- end section: arc angle ranges and on-circle tests ----

  // ---- section: line-circle and line-arc intersections ----
  // ---- end section: line-circle and line-arc intersections ----

  // ---- section: circle-circle and arc intersections ----
  // ---- end section: circle-circle and arc intersections ----

  // ---- section: corner fillets ----
  // ---- end section: corner fillets ----

  // ---- section: clothoid formulas ----
  // ---- end section: clothoid formulas ----

  // ---- section: point utilities ----
  // ---- end section: point utilities ----

  // ---- section: text width ----
  // ---- end section: text width ----
};
