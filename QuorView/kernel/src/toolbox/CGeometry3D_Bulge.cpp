// Arcs in centre form against bulge segments (two points and a bulge).
#include <cmath>
#include <utility>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "ToolboxConst.h"

using namespace toolbox;

int CGeometry3D::ArcToPoly(JPoint3d centre, double radius, double start, double end,
                           int clockwise, JPoint3d& first, JPoint3d& second, double& bulge) {
  first = centre;
  second = centre;
  if (!Finite(centre) || !std::isfinite(radius) || !std::isfinite(start) ||
      !std::isfinite(end)) {
    bulge = 0;
    return 0;
  }
  // The arc runs counter-clockwise from start to end; the flag only reverses the
  // order in which its ends are written.
  double ccwStart = start, ccwEnd = end;
  ValidAngle(ccwStart, ccwEnd);
  const double span = ccwEnd - ccwStart;

  if (clockwise) std::swap(start, end);
  ValidAngle(start, end);
  MovePtTo(first, radius, start);
  MovePtTo(second, radius, end);
  const double sign = clockwise ? -1 : 1;
  const double chord = GetLength(first, second, 1);
  // tan(span/4) over the whole span: an arc beyond a half circle keeps its own
  // bulge instead of the complementary arc's.
  const double magnitude = chord > 1e-5 ? std::tan(span / 4) : 2 * radius;
  bulge = std::fabs(magnitude) * sign;
  return 1;
}

int CGeometry3D::ArcToPoly(JPoint3d centre, double radius, JPoint3d start, JPoint3d end,
                           int clockwise, JPoint3d& first, JPoint3d& second, double& bulge) {
  return ArcToPoly(centre, radius, GetAngle(centre, start, 1), GetAngle(centre, end, 1), clockwise,
                   first, second, bulge);
}

int CGeometry3D::PolyToArc(JPoint3d first, JPoint3d second, double bulge, JPoint3d& centre,
                           double& radius, double& start, double& end) {
  const int result = bulge > 0 ? 0 : 1;
  const double halfAngle = 2 * std::atan(bulge);
  const double halfChord = GetLength(first, second, 1) / 2;
  const double h = halfChord / std::tan(halfAngle);
  JPoint3d c = GetLineMidPoint(first, second);
  if (bulge == 0 || !std::isfinite(h) || !Finite(first) || !Finite(second)) {
    // A straight segment has no arc: the midpoint and a null radius, never NaN.
    centre = Finite(c) ? c : JPoint3d();
    radius = 0;
    start = 0;
    end = 0;
    return result;
  }
  MovePtTo(c, h, GetAngle(first, second, 1) + kHalfPi);
  radius = GetLength(first, c, 1);
  start = GetAngle(c, first, 1);
  end = GetAngle(c, second, 1);
  if (std::fabs(bulge) > 1e-5 && std::fabs(start - end) < 1e-5) {
    end = start + k2Pi;
    radius = bulge / 2;
    MovePtTo(c, std::fabs(bulge) / 2, kPi);
  }
  centre = c;
  return result;
}

int CGeometry3D::PolyToArc(JPoint3d normal, JPoint3d first, JPoint3d second, double bulge,
                           JPoint3d& centre, double& radius, double& start, double& end) {
  JVector n(normal.x, normal.y, normal.z, 0);
  // A normal that defines no plane leaves the segment in plan.
  if (!Finite(normal) || !(n.length() >= 1e-10)) n = JVector(0, 0, 1, 0);
  const JVector zAxis(0, 0, 1, 0);
  JMatrix toZ;
  toZ.Rotating(n, zAxis);
  toZ.Transform(first);
  toZ.Transform(second);
  JPoint3d c;
  const int result = PolyToArc(first, second, bulge, c, radius, start, end);
  JMatrix back;
  back.Rotating(zAxis, n);
  back.Transform(c);
  centre = c;
  return result;
}
