// Angles, lengths and moves of the geometry toolbox.
#include <algorithm>
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "ToolboxConst.h"

using namespace toolbox;

namespace {

// A normal that cannot define a plane (zero or not a number) is taken as +Z, so the
// plan forms run instead of a rotation built from garbage.
bool IsOtherPlane(const JPoint3d& normal) {
  if (!Finite(normal)) return false;
  JVector n(normal.x, normal.y, normal.z, 0);
  // Written as a negated >= so that a length that is not a number is refused too.
  if (!(n.length() >= 1e-10)) return false;
  return n != JVector(0, 0, 1, 0);
}

}  // namespace

// Brings an angle into [0, 2pi): -pi/2 becomes 3pi/2 and 2pi becomes 0. The subtracting loop must
// come last, since a tiny negative angle plus 2pi can round to exactly 2pi.
void CGeometry3D::FixAngle(double& angle) {
  if (!std::isfinite(angle)) {
    angle = 0;
    return;
  }
  // Far-off angles are reduced in one step; stepping by 2pi would take forever.
  if (std::fabs(angle) > 1e3) angle = std::fmod(angle, k2Pi);
  while (angle < 0) angle += k2Pi;
  while (angle >= k2Pi) angle -= k2Pi;
}

// Tells whether an angle lies strictly between start and end, going counterclockwise for dir 0 and
// clockwise for dir 1; other values of dir give 0. The limits do not count, and equal limits
// enclose nothing. For dir 0 from 350 to 10 degrees the arc wraps, and 5 passes through the second
// half of the test.
int CGeometry3D::IsInArc(double angle, double start, double end, int dir) {
  FixAngle(angle);
  FixAngle(start);
  FixAngle(end);
  if (dir == 0) {
    if (end < start) return (start < angle && angle < k2Pi) || (0 < angle && angle < end);
    return start < angle && angle < end;
  }
  if (dir == 1) {
    if (end <= start) return end < angle && angle < start;
    return (0 < angle && angle < start) || (end < angle && angle < k2Pi);
  }
  return 0;
}

double CGeometry3D::GetAngle(JPoint3d first, JPoint3d second, int dirFlag) {
  return PlanAngle(second.x - first.x, second.y - first.y, dirFlag);
}

double CGeometry3D::GetAngle(JPoint3d first, JPoint3d second, JPoint3d normal, int dirFlag) {
  if (!IsOtherPlane(normal)) return GetAngle(first, second, dirFlag);
  JMatrix toZ;
  // Turns both points so that the normal lies along +Z, after which the plan form applies. The
  // points are copies, so the caller's stay as they were.
  toZ.Rotating(JVector(normal.x, normal.y, normal.z, 0), JVector(0, 0, 1, 0));
  toZ.Transform(first);
  toZ.Transform(second);
  return GetAngle(first, second, dirFlag);
}

// Unsigned angle from 0 to pi; swapping the vectors gives the same result. A vector that is too
// short gives 0.
double CGeometry3D::GetAngle(const JVector& v1, const JVector& v2) {
  const double l1 = v1.length();
  const double l2 = v2.length();
  if (!(l1 >= 1e-10) || !(l2 >= 1e-10)) return 0;
  const double c = v1.Dot(v2) / (l1 * l2);
  if (std::isnan(c)) return 0;
  return std::acos(std::clamp(c, -1.0, 1.0));
}

double CGeometry3D::GetAngleFromPt3(JPoint3d a, JPoint3d b, JPoint3d c) {
  const double ac = GetLength(a, c, 1);
  const double ba = GetLength(b, a, 1);
  const double bc = GetLength(b, c, 1);
  // Two sides of 0.8e-7 in opposite directions leave a and c 1.6e-7 apart, which counts as a
  // straight angle.
  if (ba < 1e-7 && bc < 1e-7) return ac > 1e-7 ? kPi : 0;
  // One side without length gives no direction to measure from.
  if (ba < 1e-7 || bc < 1e-7) return 0;
  // Law of cosines for the angle at b: sides 3 and 4 with 5 opposite give (9 + 16 - 25) / 24 = 0,
  // a right angle.
  const double cosine = (ba * ba + bc * bc - ac * ac) / (2 * ba * bc);
  if (std::isnan(cosine)) return 0;
  // Rounding can put the cosine of a straight or null angle just outside [-1, 1].
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

double CGeometry3D::GetRX(double x, double y) {
  // Also keeps the division below away from zero. With x near 0, a y of 0 or less gives 3pi/2, the
  // origin included.
  if (!(std::fabs(x) >= 1e-10)) return y > 0 ? kHalfPi : k3HalfPi;
  if (!(std::fabs(y) >= 1e-10)) return x > 0 ? 0 : kPi;
  double angle = std::atan(y / x);
  // Both infinite: the diagonal of their signs.
  if (std::isnan(angle)) angle = std::atan(std::copysign(1.0, y) * std::copysign(1.0, x));
  // atan covers only the right half-plane, so the left half is shifted by pi: (-1, -1) goes from
  // pi/4 to 5pi/4. What is still negative is the fourth quadrant, where (1, -1) goes from -pi/4 to
  // 7pi/4.
  if (x <= 0) angle += kPi;
  if (angle < 0) angle += k2Pi;
  return angle;
}

namespace {

// Angle above or below a plane, from -pi/2 to pi/2, for a distance r measured in that plane. When
// r is near 0, a height of 0 or less gives -pi/2.
double Elevation(double r, double height) {
  if (!(std::fabs(r) >= 1e-10)) return height > 0 ? kHalfPi : -kHalfPi;
  const double angle = std::atan(height / r);
  if (std::isnan(angle)) return height > 0 ? kHalfPi : -kHalfPi;
  return angle;
}

}  // namespace

// The coordinate not named is the height: (3, 4, 5) has r = 5 and z = 5, so pi/4.
double CGeometry3D::GetRXY(double x, double y, double z) {
  return Elevation(std::sqrt(x * x + y * y), z);
}

double CGeometry3D::GetRXZ(double x, double y, double z) {
  return Elevation(std::sqrt(x * x + z * z), y);
}

double CGeometry3D::GetRYZ(double x, double y, double z) {
  return Elevation(std::sqrt(y * y + z * z), x);
}

double CGeometry3D::GetLength2(JPoint3d p1, JPoint3d p2, int is3d) {
  return Len2(ToV3(p1), ToV3(p2), is3d);
}

double CGeometry3D::GetLength(JPoint3d p1, JPoint3d p2, int is3d) {
  return Len(ToV3(p1), ToV3(p2), is3d);
}

void CGeometry3D::GetSlope(JPoint3d p1, JPoint3d p2, double& slope, int& vertical) {
  Slope(ToV3(p1), ToV3(p2), slope, vertical);
}

void CGeometry3D::MovePtTo(JPoint3d& pt, double dist, double angle) {
  const double dx = dist * std::cos(angle);
  const double dy = dist * std::sin(angle);
  // A move that is not a number leaves the point where it was.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  pt.x += dx;
  pt.y += dy;
}

// Shifts pt by the plan step between the other two points; z is left alone.
void CGeometry3D::MovePtTo(JPoint3d& pt, JPoint3d from, JPoint3d to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  pt.x += dx;
  pt.y += dy;
}

void CGeometry3D::MovePtTo(JPoint3d& pt, double dist, double angle, JPoint3d normal) {
  if (!IsOtherPlane(normal)) {
    MovePtTo(pt, dist, angle);
    return;
  }
  const JVector n(normal.x, normal.y, normal.z, 0);
  const JVector zAxis(0, 0, 1, 0);
  JMatrix toZ;
  toZ.Rotating(n, zAxis);
  JMatrix back;
  // Undoes the turn of toZ, so the step taken in plan ends up in the plane of the normal and may
  // change z as well.
  back.Rotating(zAxis, n);
  JPoint3d copy(pt);
  toZ.Transform(copy);
  MovePtTo(copy, dist, angle);
  back.Transform(copy);
  pt = copy;
}

JPoint3d CGeometry3D::Polar(JPoint3d base, double angle, double dist) {
  JPoint3d p(base);
  MovePtTo(p, dist, angle);
  return p;
}

void CGeometry3D::ScalePoint(JPoint3d& pt, JPoint3d base, double factor) {
  // Distance and direction must be taken before pt is overwritten with base. At equal heights a
  // factor of 2 takes a point 3 away to 6 away on the same ray, and a negative factor puts it on
  // the opposite side.
  const double d = GetLength(pt, base, 1);
  const double a = GetAngle(base, pt, 1);
  pt = base;
  MovePtTo(pt, d * factor, a);
}

JPoint3d CGeometry3D::GetLineMidPoint(const JPoint3d& p1, const JPoint3d& p2) {
  return JPoint3d((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2);
}
