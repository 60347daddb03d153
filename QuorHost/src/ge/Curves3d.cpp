// The 3-D curves of the geometry library. Generic answers (lengths, closest points)
// work from evalPoint; tolerances are relative to the curve's own size, never to its
// distance from the origin.
#include <algorithm>
#include <cmath>
#include "ge/AngleTurns.h"
#include "cadhost/AcGeCircArc3d.h"
#include "cadhost/AcGeCompositeCurve3d.h"
#include "cadhost/AcGeEllipArc3d.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/AcGeMatrix3d.h"

namespace {
// Gauss-Legendre nodes and weights on [-1, 1], 8 points.
const double kGx[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                       0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
// Paired with kGx by index. The weights sum to 2, the width of [-1, 1], so scaling by the half
// width h gives the integral.
const double kGw[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                       0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

// Arc length as the integral of speed over [a, b]; each node is moved from [-1, 1] to m + h *
// node.
double gauss(const AcGeCurve3d& c, double a, double b) {
  double m = (a + b) / 2, h = (b - a) / 2, s = 0;
  for (int i = 0; i < 8; ++i) s += kGw[i] * c.firstDeriv(m + h * kGx[i]).length();
  return s * h;
}
// Adaptive: split until the halves agree with the whole to the relative tolerance.
double adaptive(const AcGeCurve3d& c, double a, double b, double whole, double tol, int depth) {
  double m = (a + b) / 2, l = gauss(c, a, m), r = gauss(c, m, b);
  // The tolerance is relative, so it passes unchanged to the halves. The 1e-300 keeps the bound
  // above zero for a curve that does not move, and depth ends the recursion when rounding prevents
  // agreement.
  if (depth <= 0 || std::fabs(l + r - whole) <= tol * std::max(l + r, 1e-300)) return l + r;
  return adaptive(c, a, m, l, tol, depth - 1) + adaptive(c, m, b, r, tol, depth - 1);
}
}  // namespace

// ---- base ----

AcGePoint3d AcGeCurve3d::evalPoint(double t, int numDeriv, AcGeVector3dArray& derivs) const {
  // Old contents are dropped, then the first and second derivatives are appended in that order.
  // Asking for more than two still gives two.
  derivs.setLogicalLength(0);
  if (numDeriv >= 1) derivs.append(firstDeriv(t));
  if (numDeriv >= 2) {
    AcGeInterval r;
    getInterval(r);
    // In the base version this step is ten times the one firstDeriv uses, so the two difference
    // windows around t + h and t - h do not overlap.
    double h = std::max(std::fabs(r.length()), 1e-9) * 1e-5;
    derivs.append((firstDeriv(t + h) - firstDeriv(t - h)) / (2 * h));
  }
  return evalPoint(t);
}

// Central differences of points taken relative to the point itself, so the size of
// the coordinates does not swamp the difference.
AcGeVector3d AcGeCurve3d::firstDeriv(double t) const {
  AcGeInterval r;
  getInterval(r);
  double h = std::max(std::fabs(r.length()), 1e-9) * 1e-6;
  // Clamping keeps evaluation inside the interval, and dividing by the real b - a keeps the slope
  // right when one side is cut short at an end.
  double a = std::max(r.lowerBound(), t - h), b = std::min(r.upperBound(), t + h);
  // An empty interval, or a t well outside it, leaves no span to difference and gives a zero
  // vector.
  if (b <= a) return AcGeVector3d();
  return (evalPoint(b) - evalPoint(a)) / (b - a);
}

bool AcGeCurve3d::hasStartPoint(AcGePoint3d& p) const {
  AcGeInterval r;
  getInterval(r);
  p = evalPoint(r.lowerBound());
  return true;
}
bool AcGeCurve3d::hasEndPoint(AcGePoint3d& p) const {
  AcGeInterval r;
  getInterval(r);
  p = evalPoint(r.upperBound());
  return true;
}

double AcGeCurve3d::sizeHint() const {
  AcGeInterval r;
  getInterval(r);
  AcGePoint3d first = evalPoint(r.lowerBound());
  double size = 0;
  // Largest distance from the start over 16 even steps, a rough extent for scaling tolerances. A
  // full circle of radius 5 gives 10, reached at the eighth step.
  for (int i = 1; i <= 16; ++i) size = std::max(size, first.distanceTo(evalPoint(r.lowerBound() + r.length() * i / 16)));
  return size;
}

bool AcGeCurve3d::isClosed(const AcGeTol& tol) const {
  AcGeInterval r;
  getInterval(r);
  return evalPoint(r.lowerBound()).distanceTo(evalPoint(r.upperBound())) <=
         tol.equalPoint() * std::max(1.0, sizeHint());
}

double AcGeCurve3d::length(double from, double to, double tol) const {
  // Reversed limits are swapped, so a length is not negative.
  if (to < from) std::swap(from, to);
  if (to == from) return 0;
  // Start from a few pieces so that a wiggle inside one Gauss panel is not missed.
  const int pieces = 16;
  double sum = 0;
  for (int i = 0; i < pieces; ++i) {
    // Neighbouring pieces compute their shared limit with the same expression, so no gap or
    // overlap arises between them.
    double a = from + (to - from) * i / pieces, b = from + (to - from) * (i + 1) / pieces;
    sum += adaptive(*this, a, b, gauss(*this, a, b), std::max(tol, 1e-14), 20);
  }
  return sum;
}
double AcGeCurve3d::length() const {
  AcGeInterval r;
  getInterval(r);
  return length(r.lowerBound(), r.upperBound());
}

double AcGeCurve3d::paramAtLength(double datum, double len, bool pos, double tol) const {
  AcGeInterval r;
  getInterval(r);
  // The search runs from datum to the end of the interval when pos is set, and from the start of
  // the interval up to datum otherwise.
  double lo = pos ? datum : r.lowerBound(), hi = pos ? r.upperBound() : datum;
  if (len <= 0) return datum;
  double total = length(lo, hi, tol);
  if (len >= total) return pos ? hi : lo;
  // Newton on the monotone length (its derivative is the speed), kept inside a
  // bracket that bisection narrows whenever a step would leave it.
  double a = lo, b = hi;
  // First guess as if the speed were constant, which is exact for evenly parametrised curves.
  double t = pos ? lo + (hi - lo) * len / total : hi - (hi - lo) * len / total;
  for (int i = 0; i < 100; ++i) {
    double got = pos ? length(datum, t, tol) : length(t, datum, tol);
    double err = got - len;
    if (std::fabs(err) <= std::max(tol, 1e-14) * std::max(1.0, total)) break;
    // Going forward, too short a length means t must grow, so t becomes the lower limit. Going
    // backward, too short means t must fall, so it becomes the upper one.
    if ((err < 0) == pos) a = t;
    else b = t;
    double speed = firstDeriv(t).length();
    // The measured length rises with t going forward and falls going backward, so the Newton step
    // changes sign with pos.
    double next = speed > 0 ? t - (pos ? err : -err) / speed : (a + b) / 2;
    // Written as a negated test so that a NaN step is replaced by the midpoint too.
    if (!(next > a && next < b)) next = (a + b) / 2;
    if (b - a <= 1e-15 * std::max(1.0, std::fabs(hi - lo))) break;
    t = next;
  }
  return t;
}

double AcGeCurve3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const {
  AcGeInterval r;
  getInterval(r);
  // Coarse samples find the basin, then golden-section search on the squared distance
  // computed relative to p.
  const int n = searchSamples();
  // The best sample and its distance are kept as a fallback for the refinements that follow.
  double best = r.lowerBound(), bestD = evalPoint(best).distanceTo(p);
  for (int i = 1; i <= n; ++i) {
    double t = r.lowerBound() + r.length() * i / n, d = evalPoint(t).distanceTo(p);
    if (d < bestD) best = t, bestD = d;
  }
  double step = r.length() / n;
  // One sample spacing on each side, cut to the interval.
  double a = std::max(r.lowerBound(), best - step), b = std::min(r.upperBound(), best + step);
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = evalPoint(c).distanceTo(p), fd = evalPoint(d).distanceTo(p);
  for (int i = 0; i < 200 && b - a > 1e-16 * std::max(1.0, std::fabs(r.length())); ++i) {
    // The golden ratio places one old inner point exactly where the next pass needs it, so each
    // pass evaluates the curve only once.
    if (fc < fd) b = d, d = c, fd = fc, c = b - g * (b - a), fc = evalPoint(c).distanceTo(p);
    else a = c, c = d, fc = fd, d = a + g * (b - a), fd = evalPoint(d).distanceTo(p);
  }
  double t = (a + b) / 2;
  // More than one minimum in the bracket can mislead the search; the sample then wins.
  if (evalPoint(t).distanceTo(p) > bestD) t = best;
  // Distances far from the origin are too coarse to place a flat minimum; the root of
  // (P(t) - p) . P'(t) is not, so bisect on its sign where it changes near t.
  auto slope = [&](double u) { return (evalPoint(u) - p).dotProduct(firstDeriv(u)); };
  double lo = std::max(r.lowerBound(), t - step), hi = std::min(r.upperBound(), t + step);
  // The sign of the slope says whether moving forward brings the curve closer (negative) or takes
  // it away (positive).
  double glo = slope(lo), ghi = slope(hi);
  if (glo < 0 && ghi > 0) {
    for (int i = 0; i < 100 && hi - lo > 1e-16 * std::max(1.0, std::fabs(t)); ++i) {
      double m = (lo + hi) / 2;
      (slope(m) < 0 ? lo : hi) = m;
    }
    double u = (lo + hi) / 2;
    // The root is accepted unless it is measurably farther than the present t. The margin covers
    // rounding in the distances being compared.
    if (evalPoint(u).distanceTo(p) <= evalPoint(t).distanceTo(p) + 1e-9 * std::max(1.0, sizeHint())) t = u;
  } else {
    // Moving away from an end of the interval all along: that end is the answer.
    double noise = 1e-9 * std::max(1.0, sizeHint());
    // A slope of zero or more at the start means that leaving it does not bring the curve closer.
    // The distance check keeps an end from replacing a better interior point.
    if (glo >= 0 && lo == r.lowerBound() && evalPoint(lo).distanceTo(p) <= evalPoint(t).distanceTo(p) + noise) t = lo;
    else if (ghi <= 0 && hi == r.upperBound() && evalPoint(hi).distanceTo(p) <= evalPoint(t).distanceTo(p) + noise)
      t = hi;
  }
  return t;
}
AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return evalPoint(paramOf(p, tol));
}
double AcGeCurve3d::distanceTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return closestPointTo(p, tol).distanceTo(p);
}
bool AcGeCurve3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const {
  double t;
  return isOn(p, t, tol);
}
bool AcGeCurve3d::isOn(const AcGePoint3d& p, double& t, const AcGeTol& tol) const {
  double u = paramOf(p, tol);
  // Relative to the curve's size, plus what the coordinates themselves can resolve.
  double coord = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // For a curve 100 across, equalPoint at 1e-10 allows 1e-8, and a coordinate of 4e6 adds 4e-9.
  // The caller's t is written only on success.
  if (evalPoint(u).distanceTo(p) > tol.equalPoint() * std::max(1.0, sizeHint()) + 1e-15 * coord) return false;
  t = u;
  return true;
}

void AcGeCurve3d::getSamplePoints(int n, AcGePoint3dArray& pts) const {
  AcGeInterval r;
  getInterval(r);
  // At least two points, so the division by n - 1 is valid and both ends are included: n = 5 on
  // [0, 1] gives 0, 0.25, 0.5, 0.75 and 1. Points are appended without clearing the array.
  n = std::max(2, n);
  for (int i = 0; i < n; ++i) pts.append(evalPoint(r.lowerBound() + r.length() * i / (n - 1)));
}

void AcGeCurve3d::getSamplePoints(double from, double to, double eps, AcGePoint3dArray& pts,
                                  AcGeDoubleArray& params) const {
  // Halve each span until its midpoint lies within eps of the chord.
  eps = eps > 0 ? eps : 1e-6 * std::max(1.0, sizeHint());
  struct Span { double a, b; int depth; };
  // The first point is added here and each accepted span adds only its end, so joints appear once
  // and pts and params grow in step.
  pts.append(evalPoint(from));
  params.append(from);
  // A first split into 8 keeps closed curves from folding into one chord.
  std::vector<Span> stack;
  // Pushed last to first, because the stack hands back the most recent entry and the points must
  // come out from start to end.
  for (int i = 7; i >= 0; --i) stack.push_back({from + (to - from) * i / 8, from + (to - from) * (i + 1) / 8, 0});
  while (!stack.empty()) {
    Span s = stack.back();
    stack.pop_back();
    double m = (s.a + s.b) / 2;
    AcGePoint3d pa = evalPoint(s.a), pb = evalPoint(s.b), pm = evalPoint(m);
    AcGeVector3d chord = pb - pa;
    double l2 = chord.lengthSqrd();
    AcGeVector3d off = pm - pa;
    // Distance from the midpoint to the chord's line: the part along the chord is taken away from
    // the offset. When both ends coincide there is no line, and the distance to that point is
    // used.
    double dev = l2 > 0 ? (off - chord * (off.dotProduct(chord) / l2)).length() : off.length();
    // The depth limit lets a span through after 20 halvings even if it still deviates, so the loop
    // ends on curves that never flatten.
    if (dev > eps && s.depth < 20) {
      // The right half goes on first so that the left half is handled next, keeping the output in
      // order.
      stack.push_back({m, s.b, s.depth + 1});
      stack.push_back({s.a, m, s.depth + 1});
    } else {
      pts.append(pb);
      params.append(s.b);
    }
  }
}

// ---- lines ----

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line) {
  // Reflection in a line is a half turn about it. Unlike a mirror in a plane, it keeps handedness.
  return setToRotation(M_PI, line.direction(), line.pointOnLine());
}

// Finite limits standing for an endless line. Stepping across them by samples would be useless, so
// length, paramAtLength, paramOf and closestPointTo have direct formulas below.
void AcGeLine3d::getInterval(AcGeInterval& r) const { r.set(-1e300, 1e300); }
AcGeCurve3d& AcGeLine3d::transformBy(const AcGeMatrix3d& m) {
  // Parameters survive the transform: 0 stays at m_a and 1 at m_b, while the length of one unit
  // changes with the scale.
  m_a = m * m_a, m_b = m * m_b;
  return *this;
}
// One unit of parameter covers the distance from m_a to m_b, so with points 5 apart the range 0 to
// 2 measures 10.
double AcGeLine3d::length(double from, double to, double) const { return std::fabs(to - from) * m_a.distanceTo(m_b); }
double AcGeLine3d::paramAtLength(double datum, double len, bool pos, double) const {
  double l = m_a.distanceTo(m_b);
  return l > 0 ? datum + (pos ? len : -len) / l : datum;
}
double AcGeLine3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const {
  AcGeVector3d d = m_b - m_a;
  double l2 = d.lengthSqrd();
  // Projection onto the direction, not limited to [0, 1]; coincident points give 0.
  return l2 > 0 ? (p - m_a).dotProduct(d) / l2 : 0;
}
AcGePoint3d AcGeLine3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return evalPoint(paramOf(p, tol));
}

AcGeCurve3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& m) {
  m_a = m * m_a, m_b = m * m_b;
  return *this;
}
double AcGeLineSeg3d::length(double from, double to, double) const {
  return std::fabs(to - from) * m_a.distanceTo(m_b);
}
double AcGeLineSeg3d::paramAtLength(double datum, double len, bool pos, double) const {
  double l = m_a.distanceTo(m_b);
  // From datum 0 on a segment 10 long, a length of 4 gives 0.4, or -0.4 backwards. Unlike the base
  // version, the result is not held at the ends.
  return l > 0 ? datum + (pos ? len : -len) / l : datum;
}
double AcGeLineSeg3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const {
  AcGeVector3d d = m_b - m_a;
  double l2 = d.lengthSqrd();
  return l2 > 0 ? (p - m_a).dotProduct(d) / l2 : 0;
}
AcGePoint3d AcGeLineSeg3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  // The clamp belongs here because paramOf returns the projection on the endless line: a point
  // projecting to 1.3 gets the end point.
  return evalPoint(std::clamp(paramOf(p, tol), 0.0, 1.0));
}

// ---- circular arcs ----

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, double r) { set(c, n, r); }
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                             double a0, double a1) {
  set(c, n, ref, r, a0, a1);
}
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& c, const AcGeVector3d& n, double r) {
  // A full circle has no natural start, so perpVector chooses one in the plane; angle 0 lies
  // there.
  return set(c, n, n.perpVector(), r, 0, 2 * M_PI);
}
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                                  double a0, double a1) {
  m_center = c;
  // Normalised first, since the projection of the reference onto the plane below needs a unit
  // normal.
  m_normal = n.normal();
  // The reference vector is kept in the arc's plane.
  AcGeVector3d inPlane = ref - m_normal * ref.dotProduct(m_normal);
  // A reference along the normal leaves nothing in the plane, so an arbitrary perpendicular
  // replaces it.
  m_ref = inPlane.isZeroLength() ? m_normal.perpVector() : inPlane.normal();
  m_radius = r;
  return setAngles(a0, a1);
}
AcGeCircArc3d& AcGeCircArc3d::setAngles(double a0, double a1) {
  // A sweep that wraps below the start continues counter-clockwise past 2 pi.
  a1 = cadge::AtOrAbove(a1, a0);
  // From 3 pi/2 to pi/2, the end has been raised to 5 pi/2 and the sweep is pi. Later code relies
  // on m_end not being below m_start.
  m_start = a0, m_end = a1;
  return *this;
}
AcGePoint3d AcGeCircArc3d::evalPoint(double a) const {
  return m_center + m_ref * (m_radius * std::cos(a)) + yAxis() * (m_radius * std::sin(a));
}
AcGeVector3d AcGeCircArc3d::firstDeriv(double a) const {
  // The vector's length equals the radius, so speed is constant and the length formulas below need
  // no integration.
  return m_ref * (-m_radius * std::sin(a)) + yAxis() * (m_radius * std::cos(a));
}
bool AcGeCircArc3d::isClosed(const AcGeTol&) const { return m_end - m_start >= 2 * M_PI - 1e-12; }
double AcGeCircArc3d::length(double from, double to, double) const { return m_radius * std::fabs(to - from); }
double AcGeCircArc3d::paramAtLength(double datum, double len, bool pos, double) const {
  // Angle is length over radius: 5 along a radius of 10 moves 0.5. A zero radius leaves datum
  // where it is, and the result is not held to the sweep.
  return m_radius > 0 ? datum + (pos ? len : -len) / m_radius : datum;
}
double AcGeCircArc3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const {
  AcGeVector3d v = p - m_center;
  // Both axes lie in the arc's plane, so any height of p above it drops out.
  double a = std::atan2(v.dotProduct(yAxis()), v.dotProduct(m_ref));
  // Into [start, start + 2 pi); outside the arc the nearer end wins.
  a = cadge::Below(cadge::AtOrAbove(a, m_start), m_start + 2 * M_PI);
  if (a <= m_end) return a;
  // For an arc from 0 to pi/2, a = pi is pi/2 past the end and pi before the start, so the end
  // wins; a = 3 pi/2 goes to the start.
  double toEnd = a - m_end, toStart = m_start + 2 * M_PI - a;
  return toEnd <= toStart ? m_end : m_start;
}
AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  AcGeVector3d v = p - m_center;
  // Removing the height first makes the direction purely radial, so stepping out by the radius
  // lands on the circle.
  AcGeVector3d inPlane = v - m_normal * v.dotProduct(m_normal);
  if (inPlane.isZeroLength()) return startPoint();  // every point is as near
  double a = paramOf(p, tol);
  // paramOf returns exactly an end angle for points outside the sweep, so a strict interior result
  // means the radial direction is on the arc.
  if (a > m_start && a < m_end) return m_center + inPlane.normal() * m_radius;
  AcGePoint3d s = startPoint(), e = endPoint();
  return s.distanceTo(p) <= e.distanceTo(p) ? s : e;
}
AcGeCurve3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m) {
  // The second point lies half a radian on, past the end if the arc is shorter. It only has to be
  // less than half a turn away, so that the cross product below shows the direction of travel.
  AcGePoint3d s = startPoint(), e = evalPoint(m_start + 0.5);
  double sweep = m_end - m_start;
  AcGePoint3d c = m * m_center;
  s = m * s, e = m * e;
  AcGeVector3d x = s - c, y = e - c;
  AcGeVector3d n = x.crossProduct(y);
  // If the image collapses to a line or a point there is no plane to take, and the arc stays as it
  // was.
  if (n.isZeroLength()) return *this;
  // The radius is read from the image of the start point alone, which describes the whole arc only
  // when the matrix scales evenly, since otherwise a circle becomes an ellipse. The image of the
  // start also becomes the new reference, so an arc from pi/2 to pi comes back as 0 to pi/2.
  double r = x.length();
  // Mirrors turn the sense: the normal follows the image so the arc runs the same way.
  set(c, n, x, r, 0, sweep);
  return *this;
}

// ---- elliptical arcs ----

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& c, const AcGeVector3d& major, const AcGeVector3d& minor,
                               double majorR, double minorR, double a0, double a1) {
  set(c, major, minor, majorR, minorR, a0, a1);
}
AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& c, const AcGeVector3d& major, const AcGeVector3d& minor,
                                    double majorR, double minorR, double a0, double a1) {
  m_center = c;
  m_major = major.normal();
  // The minor direction is made perpendicular to the major one; the radii are stored as given,
  // without sorting them by size.
  AcGeVector3d m = minor - m_major * minor.dotProduct(m_major);
  m_minor = m.isZeroLength() ? m_major.perpVector() : m.normal();
  m_majorR = majorR, m_minorR = minorR;
  a1 = cadge::AtOrAbove(a1, a0);
  m_start = a0, m_end = a1;
  return *this;
}
AcGePoint3d AcGeEllipArc3d::evalPoint(double t) const {
  // t is not the polar angle: with radii 4 and 2, t = pi/4 gives about (2.83, 1.41), seen from the
  // centre at about 26.6 degrees.
  return m_center + m_major * (m_majorR * std::cos(t)) + m_minor * (m_minorR * std::sin(t));
}
AcGeVector3d AcGeEllipArc3d::firstDeriv(double t) const {
  return m_major * (-m_majorR * std::sin(t)) + m_minor * (m_minorR * std::cos(t));
}
bool AcGeEllipArc3d::isClosed(const AcGeTol&) const { return m_end - m_start >= 2 * M_PI - 1e-12; }
AcGeCurve3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& m) {
  // The image of an ellipse under an affine map is an ellipse: its conjugate
  // half-axes map to conjugate half-axes, from which the principal axes follow.
  AcGeVector3d u = m_major * m_majorR, v = m_minor * m_minorR;
  // Half-axes are vectors, so they take the 3x3 part only, and their new lengths carry the
  // scaling.
  u.transformBy(m), v.transformBy(m);
  AcGePoint3d c = m * m_center;
  double uu = u.dotProduct(u), vv = v.dotProduct(v), uv = u.dotProduct(v);
  // The squared length of u cos s + v sin s peaks where 2s equals this atan2. With u = (1, 0) and
  // v = (0, 2) it is atan2(0, -3) = pi, so shift is pi/2 and a becomes v, the longer one.
  double shift = 0.5 * std::atan2(2 * uv, uu - vv);  // the parameter of the major vertex
  AcGeVector3d a = u * std::cos(shift) + v * std::sin(shift);
  AcGeVector3d b = u * -std::sin(shift) + v * std::cos(shift);
  // shift maximises |a|, so a is the major half-axis and b the minor one.
  double ra = a.length(), rb = b.length();
  // u cos t + v sin t equals a cos(t - shift) + b sin(t - shift), so moving both limits by shift
  // keeps the same end points, sweep and direction.
  double a0 = m_start - shift, a1 = m_end - shift;
  set(c, a, b, ra, rb, a0, a1);
  return *this;
}

// ---- composite ----

AcGeCompositeCurve3d::AcGeCompositeCurve3d(const AcGeVoidPointerArray& list) { setCurveList(list); }
AcGeCompositeCurve3d::AcGeCompositeCurve3d(const AcGeCompositeCurve3d& o) : AcGeCurve3d(o) { *this = o; }
AcGeCompositeCurve3d& AcGeCompositeCurve3d::operator=(const AcGeCompositeCurve3d& o) {
  // Without this check, self-assignment would clear the pieces before copying them.
  if (this == &o) return *this;
  m_curves.clear();
  // Each piece is duplicated through copy(), so the two composites do not share curves.
  for (const auto& c : o.m_curves) m_curves.emplace_back(c->copy());
  m_starts = o.m_starts;
  return *this;
}
AcGeCompositeCurve3d& AcGeCompositeCurve3d::setCurveList(const AcGeVoidPointerArray& list) {
  m_curves.clear();
  m_starts.clear();
  // Running total of the pieces' interval lengths, not their arc lengths. A segment on [0, 1]
  // followed by an arc on [0, pi/2] starts at 0 and 1 and ends near 2.571.
  double at = 0;
  for (void* p : list) {
    if (!p) continue;
    // The cast from void* needs each entry to have been stored as an AcGeCurve3d pointer. Null
    // entries are skipped, so indexes here can differ from those in the list.
    auto* c = static_cast<const AcGeCurve3d*>(p);
    AcGeInterval r;
    c->getInterval(r);
    m_starts.push_back(at);
    at += r.length();
    m_curves.emplace_back(c->copy());
  }
  return *this;
}
void AcGeCompositeCurve3d::getCurveList(AcGeVoidPointerArray& list) const {
  list.setLogicalLength(0);
  // The pointers still belong to this object and dangle once it is destroyed, reassigned or given
  // a new list.
  for (const auto& c : m_curves) list.append(c.get());
}
void AcGeCompositeCurve3d::getInterval(AcGeInterval& r) const {
  if (m_curves.empty()) {
    r.set(0, 0);
    return;
  }
  AcGeInterval last;
  m_curves.back()->getInterval(last);
  r.set(0, m_starts.back() + last.length());
}
double AcGeCompositeCurve3d::globalToLocalParam(double t, int& seg) const {
  seg = 0;
  // With no pieces seg is 0 but names nothing, so evalPoint and firstDeriv test for an empty curve
  // before indexing.
  if (m_curves.empty()) return t;
  while (seg + 1 < numCurves() && t >= m_starts[seg + 1]) ++seg;
  AcGeInterval r;
  m_curves[seg]->getInterval(r);
  // A parameter on a joint goes to the later piece. In the segment-and-arc case, 1.5 falls in
  // piece 1 at local 0.5. Values before the start or past the end run on into the first or last
  // piece.
  return r.lowerBound() + (t - m_starts[seg]);
}
double AcGeCompositeCurve3d::localToGlobalParam(double t, int seg) const {
  // An index out of range hands t back unchanged.
  if (seg < 0 || seg >= numCurves()) return t;
  AcGeInterval r;
  m_curves[seg]->getInterval(r);
  return m_starts[seg] + (t - r.lowerBound());
}
AcGePoint3d AcGeCompositeCurve3d::evalPoint(double t) const {
  if (m_curves.empty()) return AcGePoint3d();
  int seg;
  double u = globalToLocalParam(t, seg);
  return m_curves[seg]->evalPoint(u);
}
AcGeVector3d AcGeCompositeCurve3d::firstDeriv(double t) const {
  if (m_curves.empty()) return AcGeVector3d();
  int seg;
  double u = globalToLocalParam(t, seg);
  // Global and local parameters differ only by an offset, so the derivative needs no scaling.
  return m_curves[seg]->firstDeriv(u);
}
double AcGeCompositeCurve3d::length(double from, double to, double tol) const {
  if (to < from) std::swap(from, to);
  double sum = 0;
  for (int i = 0; i < numCurves(); ++i) {
    AcGeInterval r;
    m_curves[i]->getInterval(r);
    // The requested range is cut to this piece's share and then moved to its own parameters;
    // pieces outside the range add nothing.
    double a = std::max(from, m_starts[i]), b = std::min(to, m_starts[i] + r.length());
    if (b > a) sum += m_curves[i]->length(r.lowerBound() + a - m_starts[i], r.lowerBound() + b - m_starts[i], tol);
  }
  return sum;
}
double AcGeCompositeCurve3d::paramOf(const AcGePoint3d& p, const AcGeTol& tol) const {
  double best = 0, bestD = 1e300;
  for (int i = 0; i < numCurves(); ++i) {
    double u = m_curves[i]->paramOf(p, tol);
    double d = m_curves[i]->evalPoint(u).distanceTo(p);
    // The strict comparison keeps the earlier piece on a tie, as at a joint. An empty composite
    // returns 0.
    if (d < bestD) bestD = d, best = localToGlobalParam(u, i);
  }
  return best;
}
AcGePoint3d AcGeCompositeCurve3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  // Returned as it stands when there are no pieces.
  AcGePoint3d best;
  double bestD = 1e300;
  for (const auto& c : m_curves) {
    AcGePoint3d q = c->closestPointTo(p, tol);
    if (q.distanceTo(p) < bestD) bestD = q.distanceTo(p), best = q;
  }
  return best;
}
AcGeCurve3d& AcGeCompositeCurve3d::transformBy(const AcGeMatrix3d& m) {
  // m_starts stays valid only while each piece keeps its interval length. The arc and ellipse
  // transforms may move their limits but keep the sweep, and the lower bounds are read afresh on
  // each conversion.
  for (auto& c : m_curves) c->transformBy(m);
  return *this;
}
