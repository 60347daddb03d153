/*
 * Does plane geometry on host points and converts them between the host's, the ADS and the J point
 * types. The functions keep no state and work on their arguments alone. Angles are in radians, and
 * most of the work is done in XY, with z carried along or ignored as each function states.
 */
#include "QuorCADStd/CAcGeo3D.h"

#include <cmath>

#include "QuorView/CGeometry3D.h"

CAcGeo3D::~CAcGeo3D() = default;

JPoint3dArray CAcGeo3D::Ac2J(AcArray<AcGePoint2d>& points) {
  JPoint3dArray out;
  for (int i = 0; i < points.length(); ++i) out.Add(JPoint3d(points[i].x, points[i].y, 0));
  return out;
}

// A nonzero flag gives the direction from a to b, and 0 gives the reverse. From (0,0) to (0,-1),
// flag 1 turns -pi/2 into 3pi/2, while flag 0 gives pi/2. Points that coincide in XY give 0 for
// either flag.
double CAcGeo3D::GetAngle(AcGePoint3d a, AcGePoint3d b, int flag) {
  double dx = b.x - a.x, dy = b.y - a.y;
  if (std::fabs(dx) < 1e-5) dx = 0;
  if (std::fabs(dy) < 1e-5) dy = 0;
  if (dx == 0 && dy == 0) return 0;
  double angle = std::atan2(dy, dx);
  if (!flag) angle += M_PI;
  angle = std::fmod(angle, 2 * M_PI);
  if (angle < 0) angle += 2 * M_PI;
  // Adding 2pi to a tiny negative angle can round to exactly 2pi, so that is folded to 0 to keep
  // the range half open.
  return angle >= 2 * M_PI ? 0 : angle;
}

// Flag 0 measures in plan and ignores z.
double CAcGeo3D::GetLength(AcGePoint3d a, AcGePoint3d b, int flag) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = flag ? b.z - a.z : 0;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

AcGePoint3d CAcGeo3D::GetLineMidPoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// Only x and y are spread; z stays that of the first point. An empty array leaves low and high as
// the caller set them.
void CAcGeo3D::GetPtMaxAndMin(AcArray<AcGePoint3d> points, AcGePoint3d& low, AcGePoint3d& high) {
  if (points.length() == 0) return;
  low = high = points[0];
  for (int i = 1; i < points.length(); ++i) {
    low.x = std::min(low.x, points[i].x);
    low.y = std::min(low.y, points[i].y);
    high.x = std::max(high.x, points[i].x);
    high.y = std::max(high.y, points[i].y);
  }
}

// Foot of the perpendicular from c on the endless line through a and b; it may lie outside the
// segment. For a (0,0,0), b (4,0,0), c (1,3,0) the factor is 4/16, giving (1,0,0).
AcGePoint3d CAcGeo3D::GetUprightPoint(AcGePoint3d a, AcGePoint3d b, AcGePoint3d c) {
  const AcGeVector3d d = b - a;
  const double len2 = d.dotProduct(d);
  if (len2 == 0) return a;
  return a + d * ((c - a).dotProduct(d) / len2);
}

void CAcGeo3D::MovePtTo(AcGePoint3d& point, double distance, double angle) {
  point.x += distance * std::cos(angle);
  point.y += distance * std::sin(angle);
}

void CAcGeo3D::MovePtTo(AcGePoint2d& point, double distance, double angle) {
  point.x += distance * std::cos(angle);
  point.y += distance * std::sin(angle);
}

AcGePoint2d CAcGeo3D::Point3dTo2d(AcGePoint3d point) { return AcGePoint2d(point.x, point.y); }

JPoint3d CAcGeo3D::PointAcGe2J(AcGePoint3d point) { return JPoint3d(point.x, point.y, point.z); }

JPoint3dArray CAcGeo3D::PointAcGe2J(const AcArray<AcGePoint3d>& points) {
  JPoint3dArray out;
  for (int i = 0; i < points.length(); ++i) out.Add(PointAcGe2J(points[i]));
  return out;
}

void CAcGeo3D::ptAcge2Ads(ads_point out, AcGePoint3d point) {
  out[0] = point.x;
  out[1] = point.y;
  out[2] = point.z;
}

AcGePoint3d CAcGeo3D::ptAds2Acge3d(const ads_point point) { return AcGePoint3d(point[0], point[1], point[2]); }
