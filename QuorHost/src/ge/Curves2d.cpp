// Plane curves of the geometry library and their intersections. Intersections work
// relative to the first piece's own point, so survey coordinates keep millimetres.
#include <algorithm>
#include <cmath>
#include "ge/AngleTurns.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeNurbCurve2d.h"
#include "cadhost/AcGeNurbCurve3d.h"

namespace {
// The largest coordinate in absolute value, which tells how coarsely doubles can place the point.
double mag(const AcGePoint2d& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }
// A distance tolerance: the caller's, but never below what the pieces' size and their
// coordinates can resolve.
double distTol(const AcGeTol& tol, double size, double coord) {
  // For a size of 10 at coordinates near 4e6 the floor is 1e-8 + 4e-9 = 1.4e-8, which overrides a
  // caller's 1e-10.
  return std::max(tol.equalPoint(), 1e-9 * size + 1e-15 * coord);
}
AcGePoint2d at(const AcGePoint2d& o, double x, double y) { return AcGePoint2d(o.x + x, o.y + y); }
}  // namespace

// ---- base ----

bool AcGeCurve2d::isClosed(const AcGeTol& tol) const {
  AcGePoint2d a, b;
  hasStartPoint(a);
  hasEndPoint(b);
  return a.isEqualTo(b, tol);
}
bool AcGeCurve2d::hasStartPoint(AcGePoint2d& p) const {
  AcGeInterval r;
  getInterval(r);
  p = evalPoint(r.lowerBound());
  return true;
}
bool AcGeCurve2d::hasEndPoint(AcGePoint2d& p) const {
  AcGeInterval r;
  getInterval(r);
  p = evalPoint(r.upperBound());
  return true;
}
AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& p, const AcGeTol&) const {
  AcGeInterval r;
  getInterval(r);
  const int n = 256;
  // Coarse sampling decides which minimum is found, since later steps look only one sample spacing
  // to either side of the best one.
  double best = r.lowerBound(), bestD = evalPoint(best).distanceTo(p);
  for (int i = 1; i <= n; ++i) {
    double t = r.lowerBound() + r.length() * i / n, d = evalPoint(t).distanceTo(p);
    if (d < bestD) best = t, bestD = d;
  }
  double step = r.length() / n, a = std::max(r.lowerBound(), best - step), b = std::min(r.upperBound(), best + step);
  // Each golden-section pass keeps about 0.618 of the bracket, so 120 passes shrink it beyond what
  // a double can resolve.
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 120; ++i) {
    double c = b - g * (b - a), d = a + g * (b - a);
    if (evalPoint(c).distanceTo(p) < evalPoint(d).distanceTo(p)) b = d;
    else a = c;
  }
  double t = (a + b) / 2;
  // Golden section relies on a single minimum in the bracket. Should it end up farther away than
  // the best sample, the sample is used.
  if (evalPoint(t).distanceTo(p) > bestD) t = best;
  // Far from the origin the distance is too coarse to place a flat minimum; the sign
  // of (P(t) - p) . P'(t) is not.
  double h = std::max(std::fabs(r.length()), 1e-12) * 1e-7;
  auto slope = [&](double u) {
    // Clamping makes the difference one-sided at the ends of the interval. It is not divided by
    // the step because only the sign of the result is used.
    AcGeVector2d d = evalPoint(std::min(r.upperBound(), u + h)) - evalPoint(std::max(r.lowerBound(), u - h));
    return (evalPoint(u) - p).dotProduct(d);
  };
  double lo = std::max(r.lowerBound(), t - step), hi = std::min(r.upperBound(), t + step);
  // Negative then positive means the distance falls and then rises, so a minimum lies between.
  // Without that change, as when the nearest point is an end, the earlier t stands.
  if (slope(lo) < 0 && slope(hi) > 0) {
    for (int i = 0; i < 100 && hi - lo > 1e-16 * std::max(1.0, std::fabs(t)); ++i) {
      double m = (lo + hi) / 2;
      (slope(m) < 0 ? lo : hi) = m;
    }
    t = (lo + hi) / 2;
  }
  return evalPoint(t);
}

// ---- straight ----

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& p) const {
  AcGeVector2d d = m_b - m_a;
  double l2 = d.dotProduct(d);
  // 0 at m_a, 1 at m_b, and beyond that range for points past either end. Coincident end points
  // give 0 instead of a division by zero.
  return l2 > 0 ? (p - m_a).dotProduct(d) / l2 : 0;
}
AcGePoint2d AcGeLinearEnt2d::closestPointTo(const AcGePoint2d& p, const AcGeTol&) const {
  double t = paramOf(p);
  // Bounded pieces stop at their ends; an unbounded line keeps the projection wherever it falls.
  if (isBounded()) t = std::clamp(t, 0.0, 1.0);
  return evalPoint(t);
}
bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& o, const AcGeTol& tol) const {
  AcGeVector2d d1 = direction(), d2 = o.direction();
  // The absolute value lets opposite directions count as parallel.
  return std::fabs(d1.crossProduct(d2)) <= tol.equalVector() * 1e3;
}
bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& o, AcGePoint2d& out, const AcGeTol& tol) const {
  // Solves m_a + t1 d1 = o.m_a + t2 d2 using only differences. For (0,0)-(4,0) and (1,-1)-(1,1),
  // den is 8, t1 is 2/8 = 0.25 and t2 is 4/8 = 0.5, so they meet at (1, 0).
  AcGeVector2d d1 = m_b - m_a, d2 = o.m_b - o.m_a, w = o.m_a - m_a;
  double l1 = d1.length(), l2 = d2.length();
  if (l1 <= 0 || l2 <= 0) return false;
  double den = d1.crossProduct(d2);
  // den is l1 * l2 * sine of the angle between the pieces, so this limit is on the sine and does
  // not depend on their lengths.
  if (std::fabs(den) <= 1e-12 * l1 * l2) return false;  // parallel or overlapping: no single point
  double t1 = w.crossProduct(d2) / den, t2 = w.crossProduct(d1) / den;
  double eps = distTol(tol, std::max(l1, l2), std::max(mag(m_a), mag(o.m_a)));
  // Within the bounds give or take the tolerance, measured along each piece.
  if (isBounded() && (t1 < -eps / l1 || t1 > 1 + eps / l1)) return false;
  // Dividing by the length turns the distance eps into a parameter step. The output point is
  // untouched on each false return.
  if (o.isBounded() && (t2 < -eps / l2 || t2 > 1 + eps / l2)) return false;
  out = at(m_a, d1.x * t1, d1.y * t1);
  return true;
}

// ---- circular ----

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& c, double r, double a0, double a1, const AcGeVector2d& ref, bool cw) {
  set(c, r, a0, a1, ref, cw);
}
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& s, const AcGePoint2d& m, const AcGePoint2d& e) {
  // The centre relative to the start point, then angles in the sense that passes m.
  double bx = m.x - s.x, by = m.y - s.y, cx = e.x - s.x, cy = e.y - s.y;
  // The sign tells which way s, m, e turn: positive is counter-clockwise. Zero means the points
  // lie on one line or coincide, and the constructor returns without calling set.
  double d = 2 * (bx * cy - by * cx);
  if (d == 0) return;
  double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  // The centre as an offset from s, so its length is the radius. For (1,0), (0,1), (-1,0), d is 4
  // and the offset (-1, 0): centre at the origin, radius 1, counter-clockwise.
  double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  AcGePoint2d c = at(s, ux, uy);
  double r = std::hypot(ux, uy);
  bool cw = d < 0;
  auto ang = [&](const AcGePoint2d& p) {
    double a = std::atan2(p.y - c.y, p.x - c.x);
    // Clockwise angles are negated so that the parameter grows in the direction of travel.
    return cw ? -a : a;
  };
  double a0 = ang(s), a1 = ang(e);
  // An end at -pi/2 with a start at pi/2 becomes 3 pi/2, so the sweep runs forward.
  a1 = cadge::AtOrAbove(a1, a0);
  set(c, r, a0, a1, AcGeVector2d::kXAxis, cw);
}
AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& c, double r, double a0, double a1, const AcGeVector2d& ref,
                                  bool cw) {
  m_center = c, m_radius = r, m_ref = ref.normal(), m_cw = cw;
  // Only the end angle moves. Equal angles stay an empty sweep, so a full circle must be passed as
  // a0 and a0 + 2 pi.
  a1 = cadge::AtOrAbove(a1, a0);
  m_start = a0, m_end = a1;
  return *this;
}
AcGePoint2d AcGeCircArc2d::evalPoint(double a) const {
  // Angles are measured from m_ref towards perp(), and isInSweep must use the same pair of axes to
  // recover them.
  AcGeVector2d v = m_ref * (m_radius * std::cos(a)) + perp() * (m_radius * std::sin(a));
  return m_center + v;
}
bool AcGeCircArc2d::isClosed(const AcGeTol&) const { return m_end - m_start >= 2 * M_PI - 1e-12; }
bool AcGeCircArc2d::isInSweep(const AcGePoint2d& p, double angleTol) const {
  if (isClosed()) return true;
  AcGeVector2d v = p - m_center;
  double a = std::atan2(v.dotProduct(perp()), v.dotProduct(m_ref));
  // The turn is cut angleTol before the start, so a point just short of it stays there. For a
  // sweep 0 to pi/2 and tolerance 0.01, -0.005 is kept and accepted, while -0.02 becomes about
  // 6.263 and fails.
  a = cadge::AtOrAbove(a, m_start - angleTol);
  if (a > m_start + 2 * M_PI - angleTol) a -= 2 * M_PI;
  return a <= m_end + angleTol;
}
AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& p, const AcGeTol&) const {
  AcGeVector2d v = p - m_center;
  // Only the direction of p matters to the sweep test; its distance is then replaced by the
  // radius. The centre has no direction and falls through to the end points, where a tie goes to
  // the start.
  if (v.length() > 0 && isInSweep(p)) return m_center + v.normal() * m_radius;
  AcGePoint2d s = startPoint(), e = endPoint();
  return s.distanceTo(p) <= e.distanceTo(p) ? s : e;
}
bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& num, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  num = 0;
  AcGePoint2d a = line.evalPoint(0), b = line.evalPoint(1);
  AcGeVector2d d = b - a;
  double len = d.length();
  if (len <= 0 || m_radius <= 0) return false;
  double eps = distTol(tol, std::max(len, m_radius), std::max(mag(a), mag(m_center)));
  AcGeVector2d u = d * (1 / len), f = a - m_center;
  // Foot of the centre on the line, relative to the centre.
  double s = -f.dotProduct(u);
  AcGeVector2d foot = f + u * s;
  double h = foot.length();
  if (h > m_radius + eps) return false;
  // A line may pass outside by up to eps and still touch; the zero avoids the root of a negative
  // number.
  double half = h >= m_radius ? 0 : std::sqrt(m_radius * m_radius - h * h);
  // A distance along the rim divided by the radius is an angle.
  double angTol = eps / m_radius;
  // Accepted points fill p1 and then p2, so with num at 1 only p1 is set, whichever candidate it
  // came from. Two hits come in the line's own direction.
  auto tryAt = [&](double along) {
    double t = (s + along) / len;
    if (line.isBounded() && (t < -eps / len || t > 1 + eps / len)) return;
    AcGePoint2d q = m_center + foot + u * along;
    if (!isInSweep(q, angTol)) return;
    (num == 0 ? p1 : p2) = q;
    ++num;
  };
  if (half <= eps) tryAt(0);  // touching: one point
  else tryAt(-half), tryAt(half);
  return num > 0;
}
bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& o, int& num, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  num = 0;
  AcGeVector2d d = o.m_center - m_center;
  double dist = d.length();
  double eps = distTol(tol, std::max(m_radius, o.m_radius), std::max(mag(m_center), mag(o.m_center)));
  if (dist <= eps) return false;  // concentric: none or the whole arc
  // Too far apart to meet, or one circle inside the other.
  if (dist > m_radius + o.m_radius + eps || dist < std::fabs(m_radius - o.m_radius) - eps) return false;
  // Distance from this centre, along the line of centres, to the chord both circles share. Two
  // circles of radius 5 with centres 6 apart give x = 3 and h = 4.
  double x = (dist * dist + m_radius * m_radius - o.m_radius * o.m_radius) / (2 * dist);
  double h2 = m_radius * m_radius - x * x;
  double h = h2 > 0 ? std::sqrt(h2) : 0;
  AcGeVector2d u = d * (1 / dist), v(-u.y, u.x);
  auto tryAt = [&](double side) {
    AcGePoint2d q = m_center + u * x + v * side;
    // Both arcs must contain the point, each with eps turned into an angle by its own radius.
    if (!isInSweep(q, eps / m_radius) || !o.isInSweep(q, eps / o.m_radius)) return;
    (num == 0 ? p1 : p2) = q;
    ++num;
  };
  if (h <= eps) tryAt(0);
  else tryAt(h), tryAt(-h);
  return num > 0;
}

// ---- NURBS ----

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& ctrl, bool periodic)
    : m_degree(degree), m_periodic(periodic), m_knots(knots), m_ctrl(ctrl.begin(), ctrl.end()) {}
AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& ctrl,
                                 const AcGeDoubleArray& weights, bool periodic)
    : AcGeNurbCurve2d(degree, knots, ctrl, periodic) {
  // Weights left empty, as by the other constructor, pass isValid as an unweighted curve;
  // otherwise it wants one per control point.
  m_weights.assign(weights.begin(), weights.end());
}
bool AcGeNurbCurve2d::isValid() const {
  int n = numControlPoints();
  // A cubic with 4 control points needs 8 knots.
  return m_degree >= 1 && n > m_degree && m_knots.length() == n + m_degree + 1 &&
         (m_weights.empty() || static_cast<int>(m_weights.size()) == n);
}
void AcGeNurbCurve2d::getInterval(AcGeInterval& r) const {
  // Evaluation is limited to the span between knot[degree] and knot[n]: knots 0,0,0,0,1,1,1,1 with
  // 4 points give [0, 1]. Broken data gives an empty interval at 0 before a knot is read.
  if (!isValid()) r.set(0, 0);
  else r.set(m_knots[m_degree], m_knots[numControlPoints()]);
}
// The plane curve evaluates as the 3-D one in its XY plane.
AcGePoint2d AcGeNurbCurve2d::evalPoint(double t) const {
  // A temporary 3-D curve is built on each call, so the cost grows with the control points and
  // sampling searches pay it at every step.
  AcGePoint3dArray pts;
  for (const AcGePoint2d& p : m_ctrl) pts.append(AcGePoint3d(p.x, p.y, 0));
  AcGeDoubleArray w;
  for (double x : m_weights) w.append(x);
  AcGeNurbCurve3d c(m_degree, m_knots, pts, w, m_periodic);
  return c.evalPoint(t).convert2d();
}
