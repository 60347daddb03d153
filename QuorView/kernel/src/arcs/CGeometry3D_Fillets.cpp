#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "arcs/ArcsMath.h"

using arcs::kTol;

namespace {

// The corner A -> B -> C in plan.
struct Corner {
  double ux, uy;  // unit vector from B towards A
  double vx, vy;  // unit vector from B towards C
  double theta;   // angle between the legs at B, in (0, pi)
  double turn;    // +1 for a left turn at B, -1 for a right turn
};

// False for collinear or coincident corners (plan area below the tolerance).
bool MakeCorner(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, Corner& k) {
  if (!arcs::Finite(a) || !arcs::Finite(b) || !arcs::Finite(c)) return false;
  const double bax = a.x - b.x;
  const double bay = a.y - b.y;
  const double bcx = c.x - b.x;
  const double bcy = c.y - b.y;
  const double cross = bax * bcy - bay * bcx;
  if (std::fabs(cross) / 2 < kTol) return false;
  const double dot = bax * bcx + bay * bcy;
  const double la = std::hypot(bax, bay);
  const double lc = std::hypot(bcx, bcy);
  k.ux = bax / la;
  k.uy = bay / la;
  k.vx = bcx / lc;
  k.vy = bcy / lc;
  // From the leg directions: right wherever the foot of B on AC falls.
  k.theta = std::atan2(std::fabs(cross), dot);
  k.turn = cross > 0 ? -1.0 : 1.0;
  return true;
}

// Tangent points at distance t from B along both legs, the centre at the radius from
// t1, and the bulge of the arc t1 -> t2.
void Build(const JPoint3d& b, const Corner& k, double t, double radius, JPoint3d& center,
           JPoint3d& t1, JPoint3d& t2, double* bulge) {
  t1 = b;
  t1.x += t * k.ux;
  t1.y += t * k.uy;
  t2 = b;
  t2.x += t * k.vx;
  t2.y += t * k.vy;
  // Travel direction on the first leg is -u; the centre lies on the turning side.
  center = t1;
  center.x += radius * k.turn * k.uy;
  center.y += radius * k.turn * -k.ux;
  if (bulge) *bulge = k.turn * std::tan((arcs::kPi - k.theta) / 4);
}

// 0 when the half corner angle is a right angle (straight legs).
double HalfTan(const Corner& k) {
  const double half = k.theta / 2;
  if (std::fabs(half - arcs::kHalfPi) <= kTol) return 0;
  return std::fabs(std::tan(half));
}

}  // namespace

int CGeometry3D::CalcFillet(JPoint3d a, JPoint3d b, JPoint3d c, double radius, JPoint3d& center,
                            JPoint3d& t1, JPoint3d& t2, double* bulge) {
  center = b;
  t1 = b;
  t2 = b;
  if (bulge) *bulge = 0;
  if (!std::isfinite(radius) || radius < kTol) return 0;
  Corner k;
  if (!MakeCorner(a, b, c, k)) return 0;
  const double ht = HalfTan(k);
  const double t = ht == 0 ? 0 : radius / ht;
  Build(b, k, t, radius, center, t1, t2, bulge);
  return 1;
}

int CGeometry3D::CalcFilletR(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d p, double& radius,
                             JPoint3d& center, JPoint3d& t1, JPoint3d& t2, double* bulge) {
  center = b;
  t1 = b;
  t2 = b;
  if (bulge) *bulge = 0;
  if (!std::isfinite(radius) || radius < kTol || !arcs::Finite(p)) return 0;
  Corner k;
  if (!MakeCorner(a, b, c, k)) return 0;
  // Tangent distance in plan, like the moves along the legs.
  const double t = arcs::PlanDist(b, p);
  const double found = HalfTan(k) * t;
  if (found < kTol) return 0;
  radius = found;
  Build(b, k, t, radius, center, t1, t2, bulge);
  return 1;
}
