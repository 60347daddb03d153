#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "arcs/ArcsMath.h"

namespace {

// The two points where the line through p1 and p2 meets the circle, worked out in
// plan so that the heights of the segment and the centre do not matter. A lies
// counter-clockwise of the foot seen from the centre; for a line through the
// centre, A is the one on the side of the segment's mid point.
struct Candidates {
  double ax, ay, bx, by;
  double angA, angB;
};

// False when the line misses the circle; a tangent line counts unless strict.
bool LineCircle(const JPoint3d& p1, const JPoint3d& p2, const JPoint3d& c, double r, bool strict,
                Candidates& k) {
  if (!arcs::Finite(p1) || !arcs::Finite(p2) || !arcs::Finite(c) || !std::isfinite(r) || !(r > 0)) {
    return false;
  }
  double ux = p2.x - p1.x;
  double uy = p2.y - p1.y;
  const double len = std::hypot(ux, uy);
  double fx = p1.x;
  double fy = p1.y;
  if (len >= arcs::kTol) {
    ux /= len;
    uy /= len;
    const double t = (c.x - p1.x) * ux + (c.y - p1.y) * uy;
    fx = p1.x + t * ux;
    fy = p1.y + t * uy;
  } else {
    ux = 1;
    uy = 0;
  }
  const double d = std::hypot(fx - c.x, fy - c.y);
  if (strict ? d >= r : d > r) return false;
  const double s = std::sqrt(std::fmax(0.0, r * r - d * d));
  double vx;  // offset direction from the foot to A
  double vy;
  if (d < arcs::kTol) {
    const double mx = (p1.x + p2.x) / 2 - c.x;
    const double my = (p1.y + p2.y) / 2 - c.y;
    const double side = mx * ux + my * uy < 0 ? -1.0 : 1.0;
    vx = side * ux;
    vy = side * uy;
  } else {
    vx = -(fy - c.y) / d;
    vy = (fx - c.x) / d;
  }
  k.ax = fx + s * vx;
  k.ay = fy + s * vy;
  k.bx = fx - s * vx;
  k.by = fy - s * vy;
  k.angA = std::atan2(k.ay - c.y, k.ax - c.x);
  k.angB = std::atan2(k.by - c.y, k.bx - c.x);
  return true;
}

// Segment test in plan: 1 on the segment, 0 on the line beyond an end, -1 off it.
int OnSegment(const JPoint3d& p1, const JPoint3d& p2, double x, double y) {
  return CGeometry3D::PtInLine(p1.get2d(), p2.get2d(), JPoint3d(x, y, 0), 0.001);
}

// A copy of the centre moved onto the circle: it keeps the centre's height.
JPoint3d OnCentre(const JPoint3d& c, double x, double y) {
  JPoint3d p(c);
  p.x = x;
  p.y = y;
  return p;
}

}  // namespace

int CGeometry3D::IsLineCircleIntersect(JPoint3d p1, JPoint3d p2, JPoint3d center, double radius) {
  Candidates k;
  if (!LineCircle(p1, p2, center, radius, false, k)) return 0;
  return OnSegment(p1, p2, k.ax, k.ay) == 1 || OnSegment(p1, p2, k.bx, k.by) == 1 ? 1 : 0;
}

int CGeometry3D::IsLineCircleIntersect(JPoint3d& out1, JPoint3d& out2, JPoint3d p1, JPoint3d p2,
                                       JPoint3d center, double radius) {
  Candidates k;
  if (!LineCircle(p1, p2, center, radius, false, k)) return 0;
  int n = 0;
  if (OnSegment(p1, p2, k.ax, k.ay) == 1) {
    out1 = JPoint3d(k.ax, k.ay, 0);
    ++n;
  }
  if (OnSegment(p1, p2, k.bx, k.by) == 1) {
    (n == 0 ? out1 : out2) = JPoint3d(k.bx, k.by, 0);
    ++n;
  }
  return n;
}

int CGeometry3D::IsLineArcIntersect(JPoint3d p1, JPoint3d p2, JPoint3d center, double radius,
                                    double start, double end) {
  Candidates k;
  if (!LineCircle(p1, p2, center, radius, true, k)) return 0;
  if (OnSegment(p1, p2, k.ax, k.ay) == 1 && angInArc(k.angA, start, end)) return 1;
  if (OnSegment(p1, p2, k.bx, k.by) == 1 && angInArc(k.angB, start, end)) return 1;
  return 0;
}

int CGeometry3D::IsLineArcIntersect(JPoint3d& out, JPoint3d p1, JPoint3d p2, JPoint3d center,
                                    double radius, double start, double end, int /*unused*/) {
  Candidates k;
  if (!LineCircle(p1, p2, center, radius, true, k)) return 0;
  double best = -1;
  if (OnSegment(p1, p2, k.ax, k.ay) == 1 && angInArc(k.angA, start, end)) {
    out = OnCentre(center, k.ax, k.ay);
    best = arcs::PlanDist(out, p1);
  }
  if (OnSegment(p1, p2, k.bx, k.by) == 1 && angInArc(k.angB, start, end)) {
    const JPoint3d b = OnCentre(center, k.bx, k.by);
    const double db = arcs::PlanDist(b, p1);
    // A point at p1 gives way to another one.
    if (best < arcs::kTol || best > db) {
      out = b;
      best = db;
    }
  }
  return best >= 0 ? 1 : 0;
}

int CGeometry3D::IsLineArcIntersect(JPoint3d& out1, JPoint3d& out2, JPoint3d p1, JPoint3d p2,
                                    JPoint3d center, double radius, double start, double end,
                                    int extend) {
  Candidates k;
  if (!LineCircle(p1, p2, center, radius, true, k)) return 0;
  auto accepted = [&](double x, double y, double ang) {
    const int on = OnSegment(p1, p2, x, y);
    return (on == 1 && angInArc(ang, start, end)) || (on == 0 && extend == 1);
  };
  int n = 0;
  if (accepted(k.ax, k.ay, k.angA)) {
    out1 = OnCentre(center, k.ax, k.ay);
    ++n;
  }
  if (accepted(k.bx, k.by, k.angB)) {
    (n == 0 ? out1 : out2) = OnCentre(center, k.bx, k.by);
    ++n;
  }
  return n;
}
