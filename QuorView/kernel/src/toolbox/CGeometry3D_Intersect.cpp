// Intersection and overlap of two lines.
#include <algorithm>
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "ToolboxConst.h"

using namespace toolbox;

namespace {

// Within the tolerance the direction angles count as equal or opposite; a difference
// just below 2pi is two nearly equal directions on either side of angle 0.
bool SameOrOpposite(double d) {
  if (std::fabs(d) < 1e-5) d = 0;
  if (d < 0) d += k2Pi;
  return std::fabs(d) < 1e-5 || std::fabs(d - kPi) < 1e-5 || std::fabs(d - k2Pi) < 1e-5;
}

}  // namespace

int CGeometry3D::GetLineIntersect(JPoint3d A, JPoint3d B, JPoint3d C, JPoint3d D,
                                  JPoint3d& out) {
  if (!Finite(A) || !Finite(B) || !Finite(C) || !Finite(D)) return -1;
  // Every test runs in plan; the meeting point takes A's height afterwards.
  const V3 a = Flat(A), b = Flat(B), c = Flat(C), d = Flat(D);

  // A segment without plan length has no direction: it meets the other segment
  // only where its single point lies on it.
  const bool abPoint = Same(a, b);
  const bool cdPoint = Same(c, d);
  if (abPoint || cdPoint) {
    if (abPoint && cdPoint) {
      if (!Same(a, c)) return -1;
      out = A;
      return 1;
    }
    if (abPoint) {
      if (InLine(c, d, a, 0.001) != 1) return -1;
      out = A;
      return 1;
    }
    if (InLine(a, b, c, 0.001) != 1) return -1;
    out = JPoint3d(c.x, c.y, A.z);
    return 1;
  }

  double k1 = 0, k2 = 0;
  int vertical1 = 0, vertical2 = 0;
  Slope(a, b, k1, vertical1);
  Slope(c, d, k2, vertical2);
  const double rx = b.x - a.x, ry = b.y - a.y;
  const double sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(k1 - k2) > 1e-5 && den != 0) {
    // The slopes decide whether the lines cross; the point itself comes from the
    // parametric form, which stays exact for steep lines and far coordinates.
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
    // An axis-parallel second line gives its coordinate exactly.
    const double x = sx == 0 ? c.x : a.x + t * rx;
    const double y = sy == 0 ? c.y : a.y + t * ry;
    const V3 meet{x, y, 0};
    out = JPoint3d(x, y, A.z);
    const bool onAB = InLine(a, b, meet, 0.001) == 1;
    const bool onCD = InLine(c, d, meet, 0.001) == 1;
    if (onAB && onCD) return 1;
    if (onAB) return 3;
    if (onCD) return 4;
    return 0;
  }

  if (InLine(a, b, c, 0.001) == 1 || InLine(a, b, d, 0.001) == 1 || InLine(c, d, a, 0.001) == 1 ||
      InLine(c, d, b, 0.001) == 1) {
    const double ab = Len(a, b, 1), cd = Len(c, d, 1);
    const double m =
        std::max({ab, Len(a, c, 1), Len(a, d, 1), Len(b, c, 1), Len(b, d, 1), cd});
    if (ab + cd - m > 1e-5) return 2;
  }
  if (Same(a, c) || Same(a, d)) {
    out = A;
    return 1;
  }
  if (Same(b, c) || Same(b, d)) {
    out = B;
    return 1;
  }
  return -1;
}

int CGeometry3D::GetLineIntersect3D(const JPoint3d& A, const JPoint3d& B, const JPoint3d& C,
                                    const JPoint3d& D, JPoint3d& out) {
  if (!Finite(A) || !Finite(B) || !Finite(C) || !Finite(D)) return 0;
  auto unit = [](double& x, double& y, double& z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len > 0) {
      x /= len;
      y /= len;
      z /= len;
    }
    return len;
  };
  double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
  double vx = D.x - C.x, vy = D.y - C.y, vz = D.z - C.z;
  // Two points that coincide define no line, so nothing can meet it.
  if (!(unit(ux, uy, uz) > 0) || !(unit(vx, vy, vz) > 0)) return 0;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  if (nx * nx + ny * ny + nz * nz < 1e-8) {
    double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
    unit(wx, wy, wz);
    const double kx = wy * uz - wz * uy, ky = wz * ux - wx * uz, kz = wx * uy - wy * ux;
    return kx * kx + ky * ky + kz * kz < 1e-8 ? 2 : 0;
  }
  // Closest points of the two lines; they coincide exactly when the lines meet.
  const double w0x = A.x - C.x, w0y = A.y - C.y, w0z = A.z - C.z;
  const double b = ux * vx + uy * vy + uz * vz;
  const double d = ux * w0x + uy * w0y + uz * w0z;
  const double e = vx * w0x + vy * w0y + vz * w0z;
  const double den = 1 - b * b;
  const double s = (b * e - d) / den;
  const double t = (e - b * d) / den;
  const JPoint3d p1(A.x + s * ux, A.y + s * uy, A.z + s * uz);
  const JPoint3d p2(C.x + t * vx, C.y + t * vy, C.z + t * vz);
  if (std::fabs(p1.x - p2.x) < 1e-8 && std::fabs(p1.y - p2.y) < 1e-8 &&
      std::fabs(p1.z - p2.z) < 1e-8) {
    out = p1;
    return 1;
  }
  return -1;
}

int CGeometry3D::LineLapover(JPoint3d& p1, JPoint3d& p2, JPoint3d q1, JPoint3d q2) {
  if (!Finite(p1) || !Finite(p2) || !Finite(q1) || !Finite(q2)) return 0;
  JPoint3d scratch;
  if (GetLineIntersect(p1, p2, q1, q2, scratch) != 2) {
    const double a1 = GetAngle(p1, p2, 1);
    const double a2 = GetAngle(q1, q2, 1);
    double a3 = GetAngle(p1, q1, 1);
    const double a4 = GetAngle(p2, q2, 1);
    if (std::fabs(a3) < 1e-5) a3 = a4;
    if (!SameOrOpposite(a1 - a2) || !SameOrOpposite(a1 - a3)) return 0;
  }
  const double l1 = GetLength(p1, p2, 1), l2 = GetLength(p1, q1, 1), l3 = GetLength(p1, q2, 1),
               l4 = GetLength(p2, q1, 1), l5 = GetLength(p2, q2, 1), l6 = GetLength(q1, q2, 1);
  const double m = std::max({l1, l2, l3, l4, l5, l6});
  if (l2 == m) {
    p2 = q1;
  } else if (l3 == m) {
    p2 = q2;
  } else if (l4 == m) {
    p1 = p2;
    p2 = q1;
  } else if (l5 == m) {
    p1 = p2;
    p2 = q2;
  } else if (l6 == m) {
    p1 = q1;
    p2 = q2;
  }
  return 1;
}
