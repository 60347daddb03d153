#pragma once
// The geometry toolbox: static functions without data for angles, lengths, point and
// line relations, intersections, areas, regions, arcs, triangulation, fillets and
// clothoids. Several teams fill this class; each keeps to its own section.
#include <string>
#include <type_traits>
#include <vector>

#include "QuorView/QuorViewExport.h"

class JPoint3d;
class JPoint3dArray;
class JVector;
class JMatrix;
class JRect;
class JBoundingBox;
class JPlane;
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
  // 1 inside, 2 on the boundary, 0 outside (or fewer than three points). A point is on
  // the boundary when it lies closer than tol to an edge (in space); the inside is
  // decided in plan. A region whose last point is not its first is closed by the edge
  // back to the first.
  static int PtInRegion(const JPoint3dArray& region, const JPoint3d& pt, double tol);
  static int RegionInRegion(const JPoint3dArray& r1, const JPoint3dArray& r2, double tol);
  static int RegionInterRegion(const JPoint3dArray& r1, const JPoint3dArray& r2, double tol);
  // ---- end section: point in region ----

  // ---- section: arc angle ranges and on-circle tests ----
  // Arcs run counter-clockwise from start to end; the end angles are outside the arc.
  // Brings an angle into [0, 2pi) (start flag) or (0, 2pi]; beyond +-1e8 it is left alone.
  static void ValidAngle(double& angle, int isStart);
  // Start into [0, 2pi), end into (start, start + 2pi]; equal angles are an empty arc.
  static void ValidAngle(double& start, double& end);
  static int EqualAngle(double a, double b, int normalise);
  static int angInArc(double angle, double start, double end);
  static int angInArc(JPoint3d pt, JPoint3d center, double start, double end);
  // Plan tests: the heights of point and centre do not matter.
  static int ptInCir(JPoint3d pt, JPoint3d center, double radius);
  static int ptInArc(JPoint3d pt, JPoint3d center, double radius, double start, double end);
  // ---- end section: arc angle ranges and on-circle tests ----

  // ---- section: line-circle and line-arc intersections ----
  // Segment p1-p2 against a circle or arc, solved in plan. The two-output forms
  // return the count of points found.
  static int IsLineCircleIntersect(JPoint3d p1, JPoint3d p2, JPoint3d center, double radius);
  // Outputs at height 0.
  static int IsLineCircleIntersect(JPoint3d& out1, JPoint3d& out2, JPoint3d p1, JPoint3d p2,
                                   JPoint3d center, double radius);
  static int IsLineArcIntersect(JPoint3d p1, JPoint3d p2, JPoint3d center, double radius,
                                double start, double end);
  // The accepted point nearest to p1 (not p1 itself when another exists), at the
  // centre's height; the last argument is not used.
  static int IsLineArcIntersect(JPoint3d& out, JPoint3d p1, JPoint3d p2, JPoint3d center,
                                double radius, double start, double end, int unused);
  // Outputs at the centre's height; extend 1 also accepts points on the line beyond the
  // segment, whatever their angle.
  static int IsLineArcIntersect(JPoint3d& out1, JPoint3d& out2, JPoint3d p1, JPoint3d p2,
                                JPoint3d center, double radius, double start, double end,
                                int extend);
  // ---- end section: line-circle and line-arc intersections ----

  // ---- section: circle-circle and arc intersections ----
  // Plan intersection of two circles: 0, 1 (touching) or 2 points, the left one (seen
  // from c1 towards c2) first; heights follow the line c1-c2.
  static JPoint3dArray InterCirCir(JPoint3d c1, double r1, JPoint3d c2, double r2);
  // With all = 1 every circle point is returned and flags (when given) get 1 for points
  // on the arcs, 0 for the others; otherwise only the points on the arcs. Flags are
  // appended to, never cleared.
  static JPoint3dArray InterArcCir(JPoint3d c1, double r1, double a1, double a2, JPoint3d c2,
                                   double r2, int all, CIntArray* flags);
  static JPoint3dArray InterArcArc(JPoint3d c1, double r1, double a11, double a12,
                                   JPoint3d c2, double r2, double a21, double a22, int all,
                                   CIntArray* flags);
  // ---- end section: circle-circle and arc intersections ----

  // ---- section: corner fillets ----
  // Arc of the given radius tangent to legs B->A and B->C: centre, tangent points t1
  // (on BA) and t2 (on BC) and the bulge from t1 to t2. Refused (0) for a radius below
  // 1e-5 or collinear legs; then every output point is B and the bulge 0.
  static int CalcFillet(JPoint3d a, JPoint3d b, JPoint3d c, double radius, JPoint3d& center,
                        JPoint3d& t1, JPoint3d& t2, double* bulge);
  // As CalcFillet, with the tangent distance |BP| fixing the radius (radius: in at least
  // 1e-5, out the radius found; unchanged on refusal).
  static int CalcFilletR(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d p, double& radius,
                         JPoint3d& center, JPoint3d& t1, JPoint3d& t2, double* bulge);
  // ---- end section: corner fillets ----

  // ---- section: clothoid formulas ----
  // Local frame: origin at the clothoid's start, +x along its tangent, left turn for R > 0.
  // Point at arc length l of the clothoid with A^2 = R*ls (up to six series terms).
  static JPoint3d ClothoidPtByLc(double l, double ls, double r, int terms);
  // Shift (q, p, 0) of the circle of radius r that a clothoid of length ls leads into.
  static JPoint3d ClothoidCirCen(double ls, double r, int terms);
  static double ClothoidA(double l, double r);
  static double ClothoidR(double l, double a);
  static double ClothoidLs(double a, double r);
  // Tangent direction at the clothoid's end, in [pi/2, 5pi/2); count is not used.
  static double ClothoidAngle(double ls, double r, int count);
  // ---- end section: clothoid formulas ----

  // ---- section: point utilities ----
  // (m*p1 + n*p2) / (m + n); p1 itself when m + n is 0.
  static JPoint3d GetLinePartPoint(const JPoint3d& p1, const JPoint3d& p2, int m, int n);
  static JPoint3d GetLinePartPoint(const JPoint3d& p1, const JPoint3d& p2, double m, double n);
  // Counter-clockwise in plan about the centre; the point keeps its height.
  static void RotatePoint(JPoint3d center, JPoint3d& pt, double angle);
  // Device points (integer x and y, y pointing down): the turn is reversed and the result
  // truncated towards zero. Needs JPoint3d.h where it is used.
  template <class DevicePoint, class Point3 = JPoint3d>
    requires std::is_integral_v<decltype(DevicePoint::x)> &&
             std::is_integral_v<decltype(DevicePoint::y)>
  static void RotatePoint(DevicePoint center, DevicePoint& pt, double angle) {
    Point3 c(static_cast<double>(center.x), static_cast<double>(center.y), 0.0);
    Point3 q(static_cast<double>(pt.x), static_cast<double>(pt.y), 0.0);
    RotatePoint(c, q, -angle);
    pt.x = static_cast<decltype(pt.x)>(q.x);
    pt.y = static_cast<decltype(pt.y)>(q.y);
  }
  static void SwapPoint(JPoint3d& a, JPoint3d& b);
  static void Swap(int& a, int& b);
  static void Swap(double& a, double& b);
  static void Sort(int& a, int& b, int ascending);
  static void Sort(double& a, double& b, int ascending);
  static JPoint3d GetMidPoint(JPoint3d a, JPoint3d b);
  // ---- end section: point utilities ----

  // ---- section: point lists ----
  // Index of the element nearest to p in space (the first of equally near ones); -1
  // for an empty list.
  static int FindDisMinPos(const JPoint3dArray& list, const JPoint3d& p);
  // ---- end section: point lists ----

  // ---- section: alignment elements ----
  // Clothoid shift of a whole element of length L from radius r1 to r2, built at the
  // origin heading +X turning clockwise: the local shift point (q, p) of its sharper end
  // in drawing coordinates. (0,0,0) for straights and arcs, which have no shift.
  static JPoint3d ClothoidCirCen(double L, double r1, double r2, int terms);
  // Builds and computes an intersection-point element (3 decimals), copies out its
  // centre and main points and returns the turn (-1 also when the computation stopped).
  static int JD(JPoint3d& center, JPoint3d& ts, JPoint3d& st, JPoint3d& sc, JPoint3d& cs,
                const JPoint3d& prev, const JPoint3d& jd, const JPoint3d& next, double r,
                double ls1, double ls2, double r01, double r02, int terms);
  // The point and azimuth at chainage s from TS; the segment code, 0 beyond the run
  // (out and azimuth then stay as they were).
  static int JDpt(JPoint3d& out, double& azimuth, double s, const JPoint3d& prev,
                  const JPoint3d& jd, const JPoint3d& next, double r, double ls1, double ls2,
                  double r01, double r02, int terms);
  // ---- end section: alignment elements ----

  // ---- section: text width ----
  // The width a text takes when drawn once into a metafile device with the style of
  // that name, the height and width factor, at the scale (larger scales round less).
  static double GetTextWidth(const std::string& text, const std::string& styleName,
                             double height, double widthFactor, double scale);
  // The same with a whole text style: its fonts, style name, height and width factor.
  static double GetTextWidth(const std::string& text, const class JFont& style,
                             double scale = 1.0);
  // ---- end section: text width ----
};
