// Measurements, constructions and tests on host points.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "QuorCADStd/CAcGeo3D.h"
#include "QuorView/CGeometry3D.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/acedads.h"

namespace {
// One tolerance serves lengths, angles in radians, slopes and the z part of plane normals, so
// changing it shifts the parallel, vertical and collinear decisions below together.
constexpr double kGeoEps = 1e-5;
constexpr double kGeoTwoPi = 2 * M_PI;

bool GeoNear(double a, double b, double tol = kGeoEps) { return std::fabs(a - b) < tol; }

double GeoDist3(const AcGePoint3d& a, const AcGePoint3d& b) { return CAcGeo3D::GetLength(a, b, 1); }

AcGePoint3d GeoFlat(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0); }

// Signed plan angle from u to v in (-π, π].
double GeoSignedAngle(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}
}  // namespace

// Angle at p2 by the law of cosines, where a is the side opposite it. For (1,0), (0,0), (0,1) the
// sides are a² = 2 and b = c = 1, the cosine is 0 and the result π/2. It is unsigned, from 0 to π.
double CAcGeo3D::GetAngleFromPt3(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3) {
  const double a = GeoDist3(p1, p3), b = GeoDist3(p2, p1), c = GeoDist3(p2, p3);
  if (b < 1e-7 && c < 1e-7) return a > 1e-7 ? M_PI : 0;
  // Rounding can carry the cosine just past ±1.
  return std::acos(std::clamp((c * c + b * b - a * a) / (2 * c * b), -1.0, 1.0));
}

// Signed plan area, z ignored: counter-clockwise corners give a positive value. (0,0), (4,0),
// (0,3) gives 6, and swapping the last two gives -6.
double CAcGeo3D::GetAreaFromPt3(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3) {
  // Taken about p1: the same area, without cancelling products of survey coordinates.
  const double x2 = p2.x - p1.x, y2 = p2.y - p1.y, x3 = p3.x - p1.x, y3 = p3.y - p1.y;
  return 0.5 * (x2 * y3 - x3 * y2);
}

double CAcGeo3D::GetDistance(AcGePoint3d a, AcGePoint3d b, AcGePoint3d c) {
  return GeoDist3(c, GetUprightPoint(a, b, c));
}

// A vertical line gets the slope 1e10 along with its flag. The fixed value matters: two vertical
// lines then have equal slopes, which is how GetLineInterSect sends them to its parallel branch.
void CAcGeo3D::GetSlope(AcGePoint3d p1, AcGePoint3d p2, double& k, int& vertical) {
  const double a = GetAngle(p1, p2, 1);
  if (GeoNear(a, M_PI / 2) || GeoNear(a, 3 * M_PI / 2)) {
    k = 1e10;
    vertical = 1;
  } else {
    k = std::tan(a);
    vertical = 0;
  }
  if (std::fabs(k) < kGeoEps) k = 0;
}

// The strict comparison keeps the first of equally distant pairs. With fewer than two points, or
// all of them coinciding, both results stay at the origin.
void CAcGeo3D::GetMaxDisPt(const AcArray<AcGePoint3d>& points, AcGePoint3d& pa, AcGePoint3d& pb) {
  pa = pb = AcGePoint3d::kOrigin;
  double best = 0;
  for (int i = 0; i < points.length(); ++i)
    for (int j = 0; j < points.length(); ++j) {
      if (i == j) continue;
      const double d = GeoDist3(points[i], points[j]);
      if (d > best) best = d, pa = points[i], pb = points[j];
    }
}

// Compares axis by axis, limits included, not by distance: with tol 1, (0,0,0) and (1,1,1) count
// as equal although they lie about 1.73 apart.
int CAcGeo3D::ComparePoint(AcGePoint3d a, AcGePoint3d b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol
             ? 1
             : 0;
}

// The cross product is left unnormalised, so its length is twice the triangle's area. Reversing
// the point order flips all three signs, and collinear points give zeros.
void CAcGeo3D::GetPlaneIJKValue(double& i, double& j, double& k, AcGePoint3d p1, AcGePoint3d p2,
                                AcGePoint3d p3) {
  const AcGeVector3d n = (p2 - p1).crossProduct(p3 - p1);
  i = n.x, j = n.y, k = n.z;
}

// d is chosen so that a·x + b·y + c·z + d is 0 at p1. For (0,0,5), (1,0,5), (0,1,5) the result is
// 0, 0, 1, -5.
void CAcGeo3D::GetPlaneEquation(double& a, double& b, double& c, double& d, AcGePoint3d p1,
                                AcGePoint3d p2, AcGePoint3d p3) {
  GetPlaneIJKValue(a, b, c, p1, p2, p3);
  d = -(a * p1.x + b * p1.y + c * p1.z);
}

// Reads only x and y of p, writes the plane's height into its z and returns it. With (0,0,10),
// (10,0,20), (0,10,10) the normal is (-100, 0, 100), so at (5,0) z = 10 + 500 / 100 = 15.
double CAcGeo3D::GetPlanePointZValueByXYPoint(AcGePoint3d& p, AcGePoint3d p1, AcGePoint3d p2,
                                              AcGePoint3d p3) {
  double a, b, c, d;
  GetPlaneIJKValue(a, b, c, p1, p2, p3);
  // c is twice the signed plan area. Near zero the plane stands upright or the points are
  // collinear, no single height belongs to an x,y, and the mean of the three is used instead of
  // dividing by c.
  if (std::fabs(c) < kGeoEps) {
    p.z = (p1.z + p2.z + p3.z) / 3;
  } else {
    // The same plane as a·x + b·y + c·z + d = 0, taken about p1 to keep site precision.
    p.z = p1.z - (a * (p.x - p1.x) + b * (p.y - p1.y)) / c;
  }
  (void)d;
  return p.z;
}

AcGePoint2d CAcGeo3D::GetLineMidPoint(const AcGePoint2d& a, const AcGePoint2d& b) {
  return AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// m weighs a and n weighs b, so a larger n moves the result towards b: between x = 0 and x = 8, m
// = 1 and n = 3 give 24 / 4 = 6. m + n must not be 0.
AcGePoint3d CAcGeo3D::GetLinePartPoint(AcGePoint3d a, AcGePoint3d b, int m, int n) {
  const double s = m + n;
  return AcGePoint3d((a.x * m + b.x * n) / s, (a.y * m + b.y * n) / s, (a.z * m + b.z * n) / s);
}

AcGePoint2d CAcGeo3D::GetLinePartPoint(AcGePoint2d a, AcGePoint2d b, int m, int n) {
  const AcGePoint3d p = GetLinePartPoint(GeoFlat(a), GeoFlat(b), m, n);
  return AcGePoint2d(p.x, p.y);
}

// Drops p onto the line, then carries the foot on by the same distance in the direction from p to
// the foot. A point on the line has distance 0 and maps to itself.
AcGePoint3d CAcGeo3D::GetMirrorPoint(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p) {
  AcGePoint3d f = GetUprightPoint(a, b, p);
  const double d = GeoDist3(p, f);
  MovePtTo(f, d, GetAngle(p, f, 1));
  return f;
}

// A nonzero flag shifts to the left of the direction p1 to p2, zero to the right. For (0,0) to
// (10,0) and dist 2, flag 1 gives y = 2 and flag 0 gives y = -2. Each end keeps its own z.
void CAcGeo3D::GetParallelLine(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d& q1, AcGePoint3d& q2,
                               double dist, int flag) {
  const double a = GetAngle(p1, p2, 1), s = dist * std::sin(a), c = dist * std::cos(a);
  const double dx = flag ? -s : s, dy = flag ? c : -c;
  q1 = AcGePoint3d(p1.x + dx, p1.y + dy, p1.z);
  q2 = AcGePoint3d(p2.x + dx, p2.y + dy, p2.z);
}

// Shifts by the plan vector between the two reference points; z stays as it was, even when they
// differ in height.
void CAcGeo3D::MovePtTo(AcGePoint3d& point, AcGePoint3d from, AcGePoint3d to) {
  point.x += to.x - from.x;
  point.y += to.y - from.y;
}

void CAcGeo3D::MovePtTo(AcGePoint2d& point, AcGePoint2d from, AcGePoint2d to) {
  point.x += to.x - from.x;
  point.y += to.y - from.y;
}

AcGePoint3d CAcGeo3D::Polar(AcGePoint3d p, double angle, double dist) {
  MovePtTo(p, dist, angle);
  return p;
}

AcGePoint2d CAcGeo3D::Polar(AcGePoint2d p, double angle, double dist) {
  MovePtTo(p, dist, angle);
  return p;
}

// Works in polar form about base, and the result takes base's z. The early return covers p equal
// to base, where there is no direction to turn.
void CAcGeo3D::RotatePoint(AcGePoint3d base, AcGePoint3d& p, double angle) {
  if (p == base) return;
  const double a = GetAngle(base, p, 1) + angle, r = GeoDist3(base, p);
  p = AcGePoint3d(base.x + r * std::cos(a), base.y + r * std::sin(a), base.z);
}

// The angle is negated because window y grows downwards, so a positive angle still looks
// counter-clockwise on screen. The casts drop the fraction, so 2.9 becomes 2.
void CAcGeo3D::RotatePoint(CPoint base, CPoint& p, double angle) {
  AcGePoint3d q(p.x, p.y, 0);
  RotatePoint(AcGePoint3d(base.x, base.y, 0), q, -angle);
  p.x = static_cast<int32_t>(q.x);
  p.y = static_cast<int32_t>(q.y);
}

// Rebuilds p from base at factor times the old distance: about (1,0), factor 2 takes (3,0) to
// (5,0).
void CAcGeo3D::ScalePoint(AcGePoint3d& p, AcGePoint3d base, double factor) {
  const double r = GeoDist3(p, base), a = GetAngle(base, p, 1);
  p = base;
  MovePtTo(p, r * factor, a);
}

void CAcGeo3D::ScalePoint(AcGePoint2d& p, AcGePoint2d base, double factor) {
  AcGePoint3d q = GeoFlat(p);
  ScalePoint(q, GeoFlat(base), factor);
  p = AcGePoint2d(q.x, q.y);
}

void CAcGeo3D::SwapPoint(AcGePoint3d& a, AcGePoint3d& b) { std::swap(a, b); }

void CAcGeo3D::SwapPoint(AcGePoint2d& a, AcGePoint2d& b) { std::swap(a, b); }

// Only the sign of the incoming bulge is used: negative walks the arc from a1 to a0, anything else
// from a0 to a1. The computed bulge then overwrites it.
int CAcGeo3D::ArcToPoly(AcGePoint3d centre, double r, double a0, double a1, AcGePoint3d& p1,
                        AcGePoint3d& p2, double& bulge) {
  const int dir = bulge < 0 ? -1 : 1;
  p1 = p2 = centre;
  MovePtTo(p1, r, dir == 1 ? a0 : a1);
  MovePtTo(p2, r, dir == 1 ? a1 : a0);
  // An arc that passes angle 0 has its end below its start; one full turn makes the sweep a1 - a0
  // positive for the half-circle test below.
  if (a0 > a1) a1 += kGeoTwoPi;
  const double d = GeoDist3(centre, GetLineMidPoint(p1, p2)), chord = GeoDist3(p1, p2);
  // Bulge is the arc's height over half its chord; past a half circle the height is r + d instead
  // of r - d. For r = 1 and a quarter turn, d = 0.7071 and the chord is 1.4142, giving 0.2929 * 2
  // / 1.4142 = 0.4142.
  bulge = (a1 - a0 <= M_PI ? r - d : r + d) * 2 * dir / chord;
  return 1;
}

// Undoes ArcToPoly. t is the tangent of half the sweep, and h / t the centre's signed distance
// from the chord's middle, to the left of p1 to p2 when positive. From (1,0) to (0,1) with bulge
// 0.4142, t is 1 and the centre moves 0.7071 from (0.5,0.5) back to (0,0).
int CAcGeo3D::PolyToArc(AcGePoint3d p1, AcGePoint3d p2, double bulge, AcGePoint3d& centre,
                        double& r, double& a0, double& a1) {
  const double h = GeoDist3(p1, p2) / 2, t = std::tan(2 * std::atan(bulge));
  centre = GetLineMidPoint(p1, p2);
  MovePtTo(centre, h / t, GetAngle(p1, p2, 1) + M_PI / 2);
  r = GeoDist3(p1, centre);
  // The angles are returned so that the arc runs counter-clockwise from a0 to a1; a negative bulge
  // runs clockwise, so its ends change places.
  if (bulge > 0) {
    a0 = GetAngle(centre, p1, 1);
    a1 = GetAngle(centre, p2, 1);
  } else {
    a0 = GetAngle(centre, p2, 1);
    a1 = GetAngle(centre, p1, 1);
  }
  return 1;
}

int CAcGeo3D::CalcFillet(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, double r, AcGePoint3d& o1,
                         AcGePoint3d& o2, AcGePoint3d& o3, double* value) {
  JPoint3d j1, j2, j3;
  const int result = CGeometry3D::CalcFillet(Ac2J(p1), Ac2J(p2), Ac2J(p3), r, j1, j2, j3, value);
  o1 = PointJ2AcGe(j1), o2 = PointJ2AcGe(j2), o3 = PointJ2AcGe(j3);
  return result;
}

int CAcGeo3D::IsLineArcIntersect(AcGePoint3d& out, AcGePoint3d p1, AcGePoint3d p2,
                                 AcGePoint3d centre, double v1, double v2, double v3) {
  JPoint3d found;
  const int result =
      CGeometry3D::IsLineArcIntersect(found, Ac2J(p1), Ac2J(p2), Ac2J(centre), v1, v2, v3, 0);
  out = PointJ2AcGe(found);
  return result;
}

void CAcGeo3D::ExtendLine(AcGePoint3d&, AcGePoint3d&, double, int) {}

int CAcGeo3D::PtInLine(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p, double tol) {
  return CGeometry3D::PtInLine(Ac2J(a), Ac2J(b), Ac2J(p), tol);
}

int CAcGeo3D::PtOnLine(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p, double tol) {
  AcGeTol t;
  t.setEqualPoint(tol);
  return AcGeLineSeg3d(a, b).isOn(p, t) ? 1 : 0;
}

int CAcGeo3D::PtOnLine(AcGePoint2d a, AcGePoint2d b, AcGePoint2d p, double tol) {
  return PtOnLine(GeoFlat(a), GeoFlat(b), GeoFlat(p), tol);
}

// Returns 1 for p left of the direction a to b, -1 for right and 0 on the line. The side comes
// from the angle between the perpendicular towards p and the line itself.
int CAcGeo3D::PtUpDownLine(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p) {
  if (PtInLine(a, b, p, 0.001) > 0) return 0;
  const AcGePoint3d f = GetUprightPoint(a, b, p);
  const double d = GetAngle(f, p, 1) - GetAngle(a, b, 1);
  // A difference of -270 degrees is the same turn as +90. On a line pointing down (270 degrees)
  // with p to its east (0 degrees) the difference is -270, and p is on the left.
  if (GeoNear(d, M_PI / 2) || GeoNear(d, -3 * M_PI / 2)) return 1;
  if (GeoNear(d, -M_PI / 2) || GeoNear(d, 3 * M_PI / 2)) return -1;
  return 0;
}

// Result codes: 1 the point lies on both segments, 3 only on the first, 4 only on the second, 0 on
// neither; for equal slopes 2 means overlap, 1 a shared end and -1 no contact. With 2 and -1, out
// is not written.
int CAcGeo3D::GetLineInterSect(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, AcGePoint3d p4,
                               AcGePoint3d& out) {
  double k1, k2;
  int f1, f2;
  GetSlope(p1, p2, k1, f1);
  GetSlope(p3, p4, k2, f2);
  if (std::fabs(k1 - k2) > kGeoEps) {
    // Worked about p1 so that survey coordinates keep their millimetres.
    const double x3 = p3.x - p1.x, y3 = p3.y - p1.y;
    double x, y;
    // x and y are relative to p1. For (0,0)-(4,4) and (0,4)-(4,0) the slopes are 1 and -1, so x =
    // 4 / 2 = 2 and y = 2. Two vertical lines never get here, so the last branch has only the
    // first one vertical.
    if (!f1 && !f2) {
      x = (y3 - x3 * k2) / (k1 - k2);
      y = x * k1;
    } else if (!f1) {
      x = x3;
      y = x * k1;
    } else {
      x = 0;
      y = (x - x3) * k2 + y3;
    }
    out = AcGePoint3d(x + p1.x, y + p1.y, (p1.z + p3.z) / 2);
    const bool on1 = PtInLine(p1, p2, out, 0.001) == 1, on2 = PtInLine(p3, p4, out, 0.001) == 1;
    if (on1 && on2) return 1;
    if (on1) return 3;
    if (on2) return 4;
    return 0;
  }
  if (PtInLine(p1, p2, p3, 0.001) == 1 || PtInLine(p1, p2, p4, 0.001) == 1 ||
      PtInLine(p3, p4, p1, 0.001) == 1 || PtInLine(p3, p4, p2, 0.001) == 1) {
    const double most = std::max({GeoDist3(p1, p2), GeoDist3(p1, p3), GeoDist3(p1, p4),
                                  GeoDist3(p2, p3), GeoDist3(p2, p4), GeoDist3(p3, p4)});
    // Overlapping segments have more total length than the widest span of their ends. 0-6 and 4-10
    // give 12 against 10, an overlap; 0-4 and 4-10 give 10 against 10 and go on to the shared-end
    // test.
    if (GeoDist3(p1, p2) + GeoDist3(p3, p4) > most + kGeoEps) return 2;
  }
  if (p1 == p3 || p1 == p4) {
    out = p1;
    return 1;
  }
  if (p2 == p3 || p2 == p4) {
    out = p2;
    return 1;
  }
  return -1;
}

// Merges the segment c-d into a-b when they overlap or lie on one line, even across a gap: 0-4 and
// 6-10 become 0-10. Returns 1 after a merge, 0 with a and b unchanged otherwise.
int CAcGeo3D::LineLapover(AcGePoint3d& a, AcGePoint3d& b, AcGePoint3d c, AcGePoint3d d) {
  AcGePoint3d unused;
  if (GetLineInterSect(a, b, c, d, unused) != 2) {
    const double a1 = GetAngle(a, b, 1), a2 = GetAngle(c, d, 1), a3 = GetAngle(a, c, 1),
                 a4 = GetAngle(b, d, 1);
    // d1 compares the two directions, d2 compares a-b with the way from a to c. When that way
    // reads as angle 0, b to d is used in its place.
    double d1 = a1 - a2, d2 = a1 - (std::fabs(a3) < kGeoEps ? a4 : a3);
    for (double* v : {&d1, &d2}) {
      // Small differences are set to 0 before the fold; a tiny negative one would otherwise become
      // almost a full turn and fail the straight test.
      if (std::fabs(*v) < kGeoEps) *v = 0;
      if (*v < 0) *v += kGeoTwoPi;
    }
    auto straight = [](double v) { return GeoNear(v, 0) || GeoNear(v, M_PI); };
    if (!(straight(d1) && straight(d2))) return 0;
  }
  const double dist[6] = {GeoDist3(a, b), GeoDist3(a, c), GeoDist3(a, d),
                          GeoDist3(b, c), GeoDist3(b, d), GeoDist3(c, d)};
  // The two ends farthest apart form the merged segment; the index follows the order in dist.
  // Index 0 means a-b already spans everything and falls to the default.
  const int most = static_cast<int>(std::max_element(dist, dist + 6) - dist);
  const AcGePoint3d oa = a, ob = b;
  switch (most) {
    case 1:
      b = c;
      break;
    case 2:
      b = d;
      break;
    case 3:
      a = ob, b = c;
      break;
    case 4:
      a = ob, b = d;
      break;
    case 5:
      a = c, b = d;
      break;
    default:
      break;
  }
  (void)oa;
  return 1;
}

// Points on an edge count as inside, and fewer than three points contain nothing. The polygon is
// taken by value because it may be closed here by repeating its first point.
int CAcGeo3D::PtInPtArray(AcArray<AcGePoint2d> polygon, AcGePoint2d p, double tol) {
  if (polygon.length() < 3) return 0;
  // A triangle is told by its own corners, whether or not the list repeats the first.
  const bool closed = polygon.first().distanceTo(polygon.last()) <= tol;
  const int corners = polygon.length() - (closed ? 1 : 0);
  if (!closed) polygon.append(polygon.first());
  const int n = polygon.length();
  for (int i = 0; i + 1 < n; ++i)
    if (PtOnLine(polygon[i], polygon[i + 1], p, tol)) return 1;
  if (PtOnLine(polygon.first(), polygon.last(), p, tol)) return 1;

  if (corners != 3) {
    AcGePoint2d lo = polygon[0], hi = polygon[0];
    for (int i = 1; i < n; ++i) {
      lo.x = std::min(lo.x, polygon[i].x), lo.y = std::min(lo.y, polygon[i].y);
      hi.x = std::max(hi.x, polygon[i].x), hi.y = std::max(hi.y, polygon[i].y);
    }
    // The same margin on every side of the box.
    if (p.x < lo.x - 0.0001 || p.x > hi.x + 0.0001 || p.y < lo.y - 0.0001 || p.y > hi.y + 0.0001)
      return 0;
  }
  // Winding sum of the signed angles the edges subtend at p; the vectors are taken from p,
  // so points at survey coordinates keep their precision.
  double sum = 0;
  // Seen from inside, the edges turn once round p: the centre of a square sees four quarter turns,
  // 2π. From outside the turns cancel to 0. The sign depends on the drawing direction, hence the
  // absolute value below.
  for (int i = 0; i + 1 < n; ++i) {
    const AcGeVector2d u = polygon[i] - p, v = polygon[i + 1] - p;
    sum += GeoSignedAngle(u.x, u.y, v.x, v.y);
  }
  if (corners == 3) return GeoNear(std::fabs(sum), kGeoTwoPi, 0.001) ? 1 : 0;
  // Nonzero winding: a point off every edge gives a whole number of turns.
  return std::fabs(sum) > M_PI ? 1 : 0;
}

// Tests in plan only; the heights of the polygon and of p play no part.
int CAcGeo3D::PtInPtArray(AcArray<AcGePoint3d> polygon, AcGePoint3d p, double tol) {
  AcArray<AcGePoint2d> plan;
  for (int i = 0; i < polygon.length(); ++i) plan.append(polygon[i].convert2d());
  return PtInPtArray(plan, p.convert2d(), tol);
}

void CAcGeo3D::SortPtInLine(AcArray<AcGePoint3d>& points, AcGePoint3d base) {
  // A stable sort: equal keys keep their order.
  std::vector<AcGePoint3d> v;
  for (int i = 0; i < points.length(); ++i) v.push_back(points[i]);
  std::stable_sort(v.begin(), v.end(), [&](const AcGePoint3d& x, const AcGePoint3d& y) {
    return GeoDist3(base, x) < GeoDist3(base, y);
  });
  for (int i = 0; i < points.length(); ++i) points[i] = v[static_cast<std::size_t>(i)];
}

// Orders points by their angle about centre, starting at a0. If the arc passes angle 0, angles
// below a0 get a full turn added: from 350 to 20 degrees, a point at 10 counts as 370 and follows
// one at 355.
void CAcGeo3D::SortPtInArc(AcArray<AcGePoint3d>& points, AcGePoint3d centre, double a0, double a1) {
  auto key = [&](const AcGePoint3d& p) {
    double a = GetAngle(centre, p, 1);
    if (a0 > a1 && a < a0) a += kGeoTwoPi;
    return a;
  };
  std::vector<AcGePoint3d> v;
  for (int i = 0; i < points.length(); ++i) v.push_back(points[i]);
  std::stable_sort(v.begin(), v.end(),
                   [&](const AcGePoint3d& x, const AcGePoint3d& y) { return key(x) < key(y); });
  for (int i = 0; i < points.length(); ++i) points[i] = v[static_cast<std::size_t>(i)];
}

// Keeps the first of equal points and the order of the rest. Each point is compared with every
// kept one, so the cost grows with the square of the count.
void CAcGeo3D::RemoveArraySamePoint(AcArray<AcGePoint3d>& points) {
  AcArray<AcGePoint3d> kept;
  for (int i = 0; i < points.length(); ++i) {
    bool seen = false;
    for (int j = 0; j < kept.length() && !seen; ++j) seen = kept[j] == points[i];
    if (!seen) kept.append(points[i]);
  }
  points = kept;
}

// Finds the points 0.01 along the curve before and after base. A closed curve wraps at its seam
// and an open one stops at its ends: at distance 0.004 on a closed length of 100, before is at
// 99.99 and after at 0.014. curve must not be null.
int CAcGeo3D::GetCurveTwoNearPointByBasePoint(AcGePoint3d& before, AcGePoint3d& after,
                                              AcDbCurve* curve, AcGePoint3d base) {
  double dist = 0, length = 0;
  curve->getDistAtPoint(base, dist);
  const bool closed = curve->isClosed();
  // On a closed curve the end point is also the start point, so its distance could read as 0; the
  // length is taken at the end parameter instead.
  if (closed || curve->isKindOf(AcDbCircle::desc()) || curve->isKindOf(AcDbEllipse::desc())) {
    double end = 0;
    curve->getEndParam(end);
    curve->getDistAtParam(end, length);
  } else {
    AcGePoint3d end;
    curve->getEndPoint(end);
    curve->getDistAtPoint(end, length);
  }
  if (dist >= 0.01)
    curve->getPointAtDist(dist - 0.01, before);
  else if (closed)
    curve->getPointAtDist(length - 0.01, before);
  else
    curve->getStartPoint(before);
  if (dist <= length - 0.01)
    curve->getPointAtDist(dist + 0.01, after);
  else if (closed)
    curve->getPointAtDist(0.01, after);
  else
    curve->getEndPoint(after);
  return 1;
}

namespace {
// Insertion points of the elevation-point blocks inside the square about p.
bool GeoElevationBlocksAround(const AcGePoint3d& p, double r, AcArray<AcGePoint3d>& found) {
  // Corners of a square with half side r, walked in order round p; the fifth repeats the first to
  // close the selection polygon.
  const double cx[5] = {-r, -r, r, r, -r}, cy[5] = {r, -r, -r, r, r};
  resbuf *corners = nullptr, *last = nullptr;
  for (int i = 0; i < 5; ++i) {
    resbuf* rb = acutNewRb(RTPOINT);
    rb->resval.rpoint[0] = p.x + cx[i], rb->resval.rpoint[1] = p.y + cy[i],
    rb->resval.rpoint[2] = 0;
    (last ? last->rbnext : corners) = rb;
    last = rb;
  }
  resbuf* filter = acutBuildList(0, "INSERT", 0);
  ads_name set;
  const bool ok = acedSSGet("WP", corners, nullptr, filter, set) == RTNORM;
  acutRelRb(corners);
  acutRelRb(filter);
  if (!ok) return false;
  // Emptied only once a selection has succeeded, so a failed attempt leaves the points of an
  // earlier, smaller square in place.
  found.setLogicalLength(0);
  int32_t count = 0;
  acedSSLength(set, &count);
  for (int32_t i = 0; i < count; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(set, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk) continue;
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecord* rec = nullptr;
    std::string name;
    if (acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
      rec->getName(name);
      rec->close();
    }
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    // Names starting with "*" belong to anonymous blocks and are passed over. A block whose record
    // could not be opened has an empty name and is skipped too.
    if (!upper.empty() && upper[0] != '*' && upper.find("POINT") != std::string::npos)
      found.append(ref->position());
    ref->close();
  }
  acedSSFree(set);
  return true;
}
}  // namespace

// Gives p the height of the plane through the three nearest elevation points. The search square
// grows from half side 100 to 300 and stops once three are found; with fewer, it returns 0 and
// leaves p unchanged.
int CAcGeo3D::GetGcByPoint(AcGePoint3d& p) {
  AcArray<AcGePoint3d> found;
  for (double r : {100.0, 200.0, 300.0})
    if (GeoElevationBlocksAround(p, r, found) && found.length() >= 3) break;
  if (found.length() < 3) return 0;
  AcGePoint3d near[3];
  for (AcGePoint3d& q : near) {
    int best = 0;
    for (int i = 1; i < found.length(); ++i)
      if (GetLength(p, found[i], 0) < GetLength(p, found[best], 0)) best = i;
    q = found[best];
    // Taking the chosen point out keeps the next round from picking it again.
    found.removeAt(best);
  }
  // If the three nearest are collinear in plan, this falls back to their mean height.
  GetPlanePointZValueByXYPoint(p, near[0], near[1], near[2]);
  return 1;
}
