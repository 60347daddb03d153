// Points against the line through two points.
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "ToolboxConst.h"

using namespace toolbox;

int CGeometry3D::PtInLine(JPoint3d a, JPoint3d b, JPoint3d p, double tol) {
  return InLine(ToV3(a), ToV3(b), ToV3(p), tol);
}

JPoint3d CGeometry3D::GetUprightPoint(JPoint3d a, JPoint3d b, JPoint3d p) {
  const double len2 = GetLength2(a, b, 1);
  if (!(len2 >= 1e-10) || !Finite(a) || !Finite(b) || !Finite(p)) return a;
  // Projection onto the line rather than side lengths and Heron's formula: the
  // latter loses the foot for points near the line and at survey-size coordinates.
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double t = ((p.x - a.x) * ux + (p.y - a.y) * uy + (p.z - a.z) * uz) / len2;
  return JPoint3d(a.x + t * ux, a.y + t * uy, a.z + t * uz);
}

double CGeometry3D::GetDistance(JPoint3d a, JPoint3d b, JPoint3d p) {
  return GetLength(p, GetUprightPoint(a, b, p), 1);
}

JPoint3d CGeometry3D::GetMirrorPoint(JPoint3d a, JPoint3d b, JPoint3d p) {
  JPoint3d foot = GetUprightPoint(a, b, p);
  const double angle = GetAngle(p, foot, 1);
  const double dist = GetLength(p, foot, 1);
  MovePtTo(foot, dist, angle);
  return foot;
}

int CGeometry3D::PtUpDownLine(JPoint3d a, JPoint3d b, JPoint3d p) {
  // The side comes from the signed plan distance alone: a detour or angle test
  // calls points up to centimetres off a long line "on" it.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len >= 1e-5)) return 0;
  // Signed plan distance of p from the line; the side is undecided only within 1e-5.
  const double dist = (dx * (p.y - a.y) - dy * (p.x - a.x)) / len;
  if (!(std::fabs(dist) > 1e-5)) return 0;
  return dist > 0 ? 1 : -1;
}

void CGeometry3D::GetParallelLine(JPoint3d a, JPoint3d b, JPoint3d& outA, JPoint3d& outB,
                                  double dist, int side) {
  const double angle = GetAngle(a, b, 1);
  if (!std::isfinite(dist)) dist = 0;
  const double sx = dist * std::sin(angle);
  const double sy = dist * std::cos(angle);
  const double sign = side ? 1 : -1;
  outA.x = a.x - sign * sx;
  outA.y = a.y + sign * sy;
  outA.z = a.z;
  outB.x = b.x - sign * sx;
  outB.y = b.y + sign * sy;
  outB.z = b.z;
}
