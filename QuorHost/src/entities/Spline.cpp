/*
 * Implements a spline entity that holds a NURBS curve (degree, knots, control points, optional
 * weights) beside optional fit points. Curve queries first ask valid(); evaluate() then gives
 * points relative to a chosen origin, and polyline() samples the curve for the closest-point,
 * extents and drawing methods. Length queries share a cached table that is compared with the
 * current data on each use, so code that changes the curve does not have to reset it. Fit points
 * become control points only through fitCurve(), which setFitData() runs, as does a DXF read that
 * finds no control points.
 */
#include <algorithm>
#include <cmath>
#include "Geom.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcGeNurbCurve3d.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbSpline, AcDbCurve, 0, 0, 0, SPLINE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
// Clamped uniform knots for n control points of the degree.
std::vector<double> clampedKnots(int n, int degree) {
  std::vector<double> k;
  // At least one span is made even when n <= degree. For n = 5 and degree 3 there are 2 spans,
  // giving 0 0 0 0 1 2 2 2 2, which is the n + degree + 1 = 9 knots that valid() asks for.
  int spans = std::max(1, n - degree);
  for (int i = 0; i <= degree; ++i) k.push_back(0);
  for (int i = 1; i < spans; ++i) k.push_back(i);
  for (int i = 0; i <= degree; ++i) k.push_back(spans);
  return k;
}
}  // namespace

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& ctrl,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double ctrlTol, double knotTol) {
  m_degree = degree;
  m_rational = rational;
  m_closed = closed;
  m_periodic = periodic;
  m_ctrl.assign(ctrl.begin(), ctrl.end());
  m_knots.assign(knots.begin(), knots.end());
  m_weights.assign(weights.begin(), weights.end());
  // Empty knots ask for the default clamped vector. Nothing is rejected here, so a caller has to
  // test valid() afterwards, as setNurbsData() does.
  if (m_knots.empty()) m_knots = clampedKnots(static_cast<int>(m_ctrl.size()), m_degree);
  m_ctrlTol = ctrlTol, m_knotTol = knotTol;
}

// The size rules that the indexing elsewhere relies on: more control points than the degree,
// exactly control points + degree + 1 knots, and one weight per control point when rational. A
// cubic with 4 points needs 8 knots.
bool AcDbSpline::valid() const {
  return m_degree >= 1 && static_cast<int>(m_ctrl.size()) > m_degree &&
         m_knots.size() == m_ctrl.size() + m_degree + 1 && (!m_rational || m_weights.size() == m_ctrl.size());
}
Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& ctrl, AcGeDoubleArray& knots, AcGeDoubleArray& weights,
                                           double& ctrlTol, double& knotTol) const {
  if (!valid()) return Acad::eDegenerateGeometry;
  degree = m_degree, rational = m_rational, closed = m_closed, periodic = m_periodic;
  // The output arrays are emptied first because the values are appended; a caller may pass arrays
  // that are already filled.
  ctrl.setLogicalLength(0);
  for (const AcGePoint3d& p : m_ctrl) ctrl.append(p);
  knots.setLogicalLength(0);
  for (double k : m_knots) knots.append(k);
  weights.setLogicalLength(0);
  for (double w : m_weights) weights.append(w);
  ctrlTol = m_ctrlTol, knotTol = m_knotTol;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& ctrl, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double ctrlTol, double knotTol) {
  // The macro returns from the method if the object is not open for write, so it stands ahead of
  // any change to a member. It also declares es_, so it can be used only once in a scope.
  CHECK_WRITE
  AcDbSpline probe(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
  // The data is tried on a temporary spline, so a refused call leaves this one as it was. Members
  // are then copied from the probe rather than the arguments, since its constructor may have
  // filled in the knots.
  if (!probe.valid()) return Acad::eInvalidInput;
  m_degree = probe.m_degree, m_rational = rational, m_closed = closed, m_periodic = periodic;
  m_ctrl = probe.m_ctrl, m_knots = probe.m_knots, m_weights = probe.m_weights;
  m_ctrlTol = ctrlTol, m_knotTol = knotTol;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getControlPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numControlPoints()) return Acad::eInvalidIndex;
  p = m_ctrl[i];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getFitPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numFitPoints()) return Acad::eInvalidIndex;
  p = m_fit[i];
  return Acad::eOk;
}
// Stores the points only; the control points and knots stay as they are. setFitData() is the call
// that also recomputes the curve.
Acad::ErrorStatus AcDbSpline::setFitPoints(const AcGePoint3dArray& pts) {
  CHECK_WRITE
  m_fit.assign(pts.begin(), pts.end());
  return Acad::eOk;
}
// Two fit points are enough to count as content even without a valid NURBS form, which is the
// state a DXF read leaves when its fit fails.
bool AcDbSpline::isNull() const { return !valid() && m_fit.size() < 2; }
Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fit, int& degree, double& tol, bool& tangents,
                                         AcGeVector3d& st, AcGeVector3d& et) const {
  if (m_fit.empty()) return Acad::eNotApplicable;
  fit.setLogicalLength(0);
  for (const AcGePoint3d& p : m_fit) fit.append(p);
  degree = m_degree, tol = m_fitTol, st = m_startTan, et = m_endTan;
  // One nonzero end tangent is enough to report tangents, so a caller must still check each vector
  // for zero length.
  tangents = !st.isZeroLength() || !et.isZeroLength();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fit, int degree, double tol, const AcGeVector3d& st,
                                         const AcGeVector3d& et) {
  CHECK_WRITE
  if (fit.length() < 2 || degree < 1) return Acad::eInvalidInput;
  // The fit runs on a temporary spline, so a failed fit changes nothing here.
  AcDbSpline probe;
  probe.m_fit.assign(fit.begin(), fit.end());
  probe.m_degree = degree, probe.m_startTan = st, probe.m_endTan = et;
  if (!probe.fitCurve()) return Acad::eInvalidInput;
  // The fit yields a non-rational curve, so old weights are dropped together with the rational
  // flag; keeping the flag without weights would make valid() fail.
  m_fit = probe.m_fit, m_ctrl = probe.m_ctrl, m_knots = probe.m_knots, m_weights.clear();
  m_degree = probe.m_degree, m_rational = false, m_periodic = false;
  m_startTan = st, m_endTan = et, m_fitTol = tol;
  // Closedness follows from the points: the curve counts as closed when the last fit point equals
  // the first.
  m_closed = m_fit.front().isEqualTo(m_fit.back());
  return Acad::eOk;
}
// Drops the fit points and end tangents but keeps control points and knots, so the curve keeps its
// shape. Grips then fall back to the control points.
Acad::ErrorStatus AcDbSpline::purgeFitData() {
  CHECK_WRITE
  m_fit.clear();
  m_startTan = m_endTan = AcGeVector3d();
  return Acad::eOk;
}
// Computes degree, control points and knots from m_fit, the tangents, m_degree and m_closed, so
// those must be set before the call. On failure it returns before changing any member.
bool AcDbSpline::fitCurve() {
  AcGePoint3dArray pts;
  for (const AcGePoint3d& p : m_fit) pts.append(p);
  // A closed spline's fit points do not repeat the first; the curve comes back to it.
  if (m_closed && pts.length() >= 3 && !pts.first().isEqualTo(pts.last())) pts.append(pts.first());
  AcGeNurbCurve3d c;
  // The degree is passed on only when it is not 3 and neither tangent is given. The other form
  // takes tangents but no degree, which is why the degree is read back from the fitted curve
  // below.
  bool ok = (m_startTan.isZeroLength() && m_endTan.isZeroLength() && m_degree != 3)
                ? c.setFitData(m_degree, pts)
                : c.setFitData(pts, m_startTan, m_endTan);
  if (!ok || !c.isValid()) return false;
  m_degree = c.degree();
  m_ctrl.clear();
  for (int i = 0; i < c.numControlPoints(); ++i) m_ctrl.push_back(c.controlPointAt(i));
  m_knots = c.knots().values();
  return true;
}
// Gives 1 for a non-rational curve or an index outside the list, so evaluate() can treat both
// kinds of curve alike.
double AcDbSpline::weightAt(int i) const {
  return m_rational && i >= 0 && i < static_cast<int>(m_weights.size()) ? m_weights[i] : 1.0;
}
Acad::ErrorStatus AcDbSpline::getStartParam(double& p) const {
  if (!valid()) return Acad::eDegenerateGeometry;
  // The curve is defined from knot [degree] to knot [number of control points], not over the whole
  // vector. With 5 points, degree 3 and knots 0 0 0 0 1 2 2 2 2, that is knots [3] and [5], so 0
  // to 2.
  p = m_knots[m_degree];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getEndParam(double& p) const {
  if (!valid()) return Acad::eDegenerateGeometry;
  p = m_knots[m_ctrl.size()];
  return Acad::eOk;
}
// de Boor's rule in homogeneous coordinates, about a local origin so that points far
// from the world origin keep their precision.
Acad::ErrorStatus AcDbSpline::evaluate(double t, const AcGePoint3d& origin, AcGeVector3d& out) const {
  if (!valid()) return Acad::eDegenerateGeometry;
  double lo = m_knots[m_degree], hi = m_knots[m_ctrl.size()];
  double span = hi - lo;
  // A parameter outside the range by no more than rounding error is accepted and then clamped to
  // the end; anything further out is refused.
  if (t < lo - 1e-12 * std::max(1.0, span) || t > hi + 1e-12 * std::max(1.0, span)) return Acad::eInvalidInput;
  t = std::clamp(t, lo, hi);
  int p = m_degree;
  // Finds the span k with knot[k] <= t < knot[k + 1]. Stopping at the last control point keeps t
  // at the end of the range in the last span: with knots 0 0 0 0 1 2 2 2 2 and 5 points, t = 2
  // gives k = 4, which uses points 1 to 4.
  int k = p;
  while (k < static_cast<int>(m_ctrl.size()) - 1 && t >= m_knots[k + 1]) ++k;
  std::vector<double> x(p + 1), y(p + 1), z(p + 1), w(p + 1);
  for (int j = 0; j <= p; ++j) {
    int i = k - p + j;
    double wi = weightAt(i);
    AcGeVector3d v = m_ctrl[i] - origin;
    // Coordinates are multiplied by their weight so that they can be blended linearly; the
    // division by the blended weight comes at the end.
    x[j] = v.x * wi, y[j] = v.y * wi, z[j] = v.z * wi, w[j] = wi;
  }
  // Each round blends neighbours and leaves the result in slot p. j runs downwards because slot j
  // needs the value slot j - 1 had in the previous round.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      int i = k - p + j;
      double den = m_knots[i + p - r + 1] - m_knots[i];
      // Repeated knots can make the interval empty; the factor is then 0 instead of a division by
      // zero.
      double a = den > 0 ? (t - m_knots[i]) / den : 0;
      x[j] = (1 - a) * x[j - 1] + a * x[j];
      y[j] = (1 - a) * y[j - 1] + a * y[j];
      z[j] = (1 - a) * z[j - 1] + a * z[j];
      w[j] = (1 - a) * w[j - 1] + a * w[j];
    }
  // Weights can cancel out to zero, in which case no finite point exists.
  if (w[p] == 0) return Acad::eDegenerateGeometry;
  out = AcGeVector3d(x[p] / w[p], y[p] / w[p], z[p] / w[p]);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getPointAtParam(double t, AcGePoint3d& out) const {
  if (!valid()) return Acad::eDegenerateGeometry;
  AcGeVector3d v;
  // The first control point serves as the local origin and is added back afterwards, so the
  // blending works on small offsets.
  Acad::ErrorStatus es = evaluate(t, m_ctrl[0], v);
  if (es == Acad::eOk) out = m_ctrl[0] + v;
  return es;
}
// Fills two parallel lists of parameters and points, in rising parameter order. Both come back
// empty for an invalid curve, which callers use as their failure test.
void AcDbSpline::polyline(std::vector<double>& params, std::vector<AcGePoint3d>& points) const {
  params.clear();
  points.clear();
  if (!valid()) return;
  const int perSpan = 64;
  for (size_t s = m_degree; s < m_ctrl.size(); ++s) {
    double a = m_knots[s], b = m_knots[s + 1];
    // Repeated knots give spans of no width; sampling them would only repeat one point.
    if (b <= a) continue;
    // Only the first sampled span includes its start, as later ones begin where the previous
    // ended. Two spans give 65 + 64 = 129 points.
    for (int i = params.empty() ? 0 : 1; i <= perSpan; ++i) {
      double t = a + (b - a) * i / perSpan;
      AcGePoint3d p;
      getPointAtParam(t, p);
      params.push_back(t);
      points.push_back(p);
    }
  }
}
// The length table together with a copy of the data it was built from, so that a change to the
// curve can be noticed.
struct AcDbSpline::Lengths {
  int degree = 0;
  std::vector<AcGePoint3d> ctrl;
  std::vector<double> knots, weights;
  AcGeNurbCurve3d curve;
  std::vector<double> before;  // length up to the start of span degree + i
  bool same(const AcDbSpline& s) const {
    if (degree != s.m_degree || knots != s.m_knots || ctrl.size() != s.m_ctrl.size()) return false;
    // Weights are compared as empty for a non-rational curve, matching what lengths() stores, so
    // leftover weights do not force a rebuild.
    if (weights != (s.m_rational ? s.m_weights : std::vector<double>())) return false;
    for (size_t i = 0; i < ctrl.size(); ++i)
      if (ctrl[i].x != s.m_ctrl[i].x || ctrl[i].y != s.m_ctrl[i].y || ctrl[i].z != s.m_ctrl[i].z) return false;
    return true;
  }
};

// Returns the kept table if it still matches, otherwise builds a new one; null means the curve is
// invalid. m_lengths owns the result, so the pointer should not be held across a later call that
// may replace it.
const AcDbSpline::Lengths* AcDbSpline::lengths() const {
  if (!valid()) return nullptr;
  if (m_lengths && m_lengths->same(*this)) return m_lengths.get();
  auto l = std::make_shared<Lengths>();
  l->degree = m_degree, l->ctrl = m_ctrl, l->knots = m_knots;
  if (m_rational) l->weights = m_weights;
  AcGePoint3dArray pts;
  for (const AcGePoint3d& p : m_ctrl) pts.append(p);
  AcGeDoubleArray w;
  for (double x : l->weights) w.append(x);
  l->curve = AcGeNurbCurve3d(m_degree, AcGeKnotVector(static_cast<int>(m_knots.size()), m_knots.data()), pts, w,
                             m_periodic);
  double sum = 0;
  for (size_t s = m_degree; s < m_ctrl.size(); ++s) {
    l->before.push_back(sum);
    // An empty span adds no length but still gets its entry, so that entry i always belongs to
    // knot [degree + i]. The final push after the loop is the total length.
    if (m_knots[s + 1] > m_knots[s]) sum += l->curve.length(m_knots[s], m_knots[s + 1]);
  }
  l->before.push_back(sum);
  m_lengths = l;
  return l.get();
}

// Gauss-Legendre lengths span by span, the spans before the parameter taken from the
// kept table.
Acad::ErrorStatus AcDbSpline::getDistAtParam(double t, double& d) const {
  const Lengths* l = lengths();
  if (!l) return Acad::eDegenerateGeometry;
  double lo = m_knots[m_degree], hi = m_knots[m_ctrl.size()];
  if (t < lo - 1e-12 * std::max(1.0, hi - lo) || t > hi + 1e-12 * std::max(1.0, hi - lo)) return Acad::eInvalidInput;
  t = std::clamp(t, lo, hi);
  // The first knot above t, less one, is the span start. With knots 0 0 0 0 1 2 2 2 2, 5 points
  // and t = 1.5, the search over knots [3] and [4] ends at 5, so s = 4 and the result is before[1]
  // plus the length from 1 to 1.5.
  size_t s = std::upper_bound(m_knots.begin() + m_degree, m_knots.begin() + m_ctrl.size(), t) - m_knots.begin();
  s = std::max<size_t>(m_degree, std::min(s, m_ctrl.size()) - 1);
  d = l->before[s - m_degree] + (t > m_knots[s] ? l->curve.length(m_knots[s], t) : 0.0);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getParamAtDist(double d, double& t) const {
  const Lengths* l = lengths();
  if (!l) return Acad::eDegenerateGeometry;
  double total = l->before.back();
  // The small allowance lets a caller pass back a total length that carries rounding error; it is
  // then cut to the total.
  if (d < 0 || d > total * (1 + 1e-12) + 1e-12) return Acad::eInvalidInput;
  d = std::min(d, total);
  // The span holding the distance, then Newton on the length inside it (its
  // derivative is the speed), kept in the span by bisection.
  size_t i = std::upper_bound(l->before.begin(), l->before.end() - 1, d) - l->before.begin();
  // Steps back to the span that starts at or before d, then moves past spans of no width, in which
  // there would be nothing to search.
  i = i == 0 ? 0 : i - 1;
  while (i + 1 < l->before.size() - 1 && m_knots[m_degree + i + 1] <= m_knots[m_degree + i]) ++i;
  double a = m_knots[m_degree + i], b = m_knots[m_degree + i + 1], want = d - l->before[i];
  double spanLen = l->before[i + 1] - l->before[i];
  // The first guess assumes constant speed. In a span from 1 to 2 that starts at distance 4 and is
  // 10 long, d = 9 leaves want = 5 and x = 1.5.
  double x = spanLen > 0 ? a + (b - a) * want / spanLen : a;
  for (int k = 0; k < 60 && b > a; ++k) {
    // The length is measured from the span's own start knot, not from a, because a moves as the
    // bracket shrinks.
    double err = l->curve.length(m_knots[m_degree + i], x) - want;
    if (std::fabs(err) <= 1e-12 * std::max(1.0, total)) break;
    (err < 0 ? a : b) = x;
    double speed = l->curve.firstDeriv(x).length();
    double next = speed > 0 ? x - err / speed : (a + b) / 2;
    // The bracket has just been narrowed, so a Newton step that leaves it is replaced by the
    // midpoint. Written as a negation, the test also catches a step that is not a number.
    if (!(next > a && next < b)) next = (a + b) / 2;
    if (b - a <= 1e-15 * std::max(1.0, std::fabs(b))) break;
    x = next;
  }
  t = x;
  return Acad::eOk;
}
namespace {
// The parameter in [a, b] where the distance to g is least: bisection on the sign of
// (P(t) - g) . P'(t), which stays linear near the answer even far from the origin.
template <class Eval>
double refine(const Eval& local, double a, double b, double lo, double hi) {
  double h = (hi - lo) * 1e-6;
  auto slope = [&](double t) {
    // The derivative is taken as a difference over a small step; only its sign matters, so it is
    // not divided by the step. The probes are held within [lo, hi] because evaluate() refuses
    // parameters beyond the curve's ends.
    AcGeVector3d p = local(t), p0 = local(std::max(lo, t - h)), p1 = local(std::min(hi, t + h));
    return p.dotProduct(p1 - p0);
  };
  double fa = slope(a), fb = slope(b);
  if (fa >= 0 && fb >= 0) return a;  // moving away all along
  // The curve still approaches g all the way, so the far end is the nearest.
  if (fa <= 0 && fb <= 0) return b;
  for (int i = 0; i < 80; ++i) {
    double m = (a + b) / 2, fm = slope(m);
    // Keeps the half in which the sign changes: the midpoint replaces whichever end has its sign.
    if ((fm < 0) == (fa < 0)) a = m, fa = fm;
    else b = m;
  }
  return (a + b) / 2;
}
}  // namespace

Acad::ErrorStatus AcDbSpline::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool) const {
  std::vector<double> ts;
  std::vector<AcGePoint3d> ps;
  polyline(ts, ps);
  if (ps.empty()) return Acad::eDegenerateGeometry;
  // The nearest sample picks the right stretch of the curve, as there may be several local minima.
  // The refinement then searches between the samples on either side of it, or on one side only at
  // an end of the curve.
  size_t best = 0;
  for (size_t i = 1; i < ps.size(); ++i)
    if (ps[i].distanceTo(g) < ps[best].distanceTo(g)) best = i;
  // Points are evaluated relative to g, so the vector is the offset from g, and g is added again
  // for the result.
  auto local = [&](double t) {
    AcGeVector3d v;
    evaluate(t, g, v);
    return v;
  };
  double t = refine(local, ts[best > 0 ? best - 1 : 0], ts[std::min(best + 1, ts.size() - 1)], ts.front(), ts.back());
  c = g + local(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& p, double& t) const {
  std::vector<double> ts;
  std::vector<AcGePoint3d> ps;
  polyline(ts, ps);
  if (ps.empty()) return Acad::eDegenerateGeometry;
  size_t best = 0;
  for (size_t i = 1; i < ps.size(); ++i)
    if (ps[i].distanceTo(p) < ps[best].distanceTo(p)) best = i;
  auto local = [&](double x) {
    AcGeVector3d v;
    evaluate(x, p, v);
    return v;
  };
  double found = refine(local, ts[best > 0 ? best - 1 : 0], ts[std::min(best + 1, ts.size() - 1)], ts.front(), ts.back());
  // The allowed gap grows with the point's distance from the origin: 1e-9 up to distance 1, and
  // 1e-3 at a distance of 1e6. t is written only when the point is accepted.
  if (local(found).length() > 1e-9 * std::max(1.0, p.asVector().length())) return Acad::eNotOnCurve;
  t = found;
  return Acad::eOk;
}
// Builds a temporary curve from the current data for each call. Weights are passed only when the
// curve is rational, and an empty list stands for a non-rational one.
Acad::ErrorStatus AcDbSpline::getFirstDeriv(double t, AcGeVector3d& d) const {
  if (!valid()) return Acad::eDegenerateGeometry;
  AcGeNurbCurve3d c(m_degree, AcGeKnotVector(static_cast<int>(m_knots.size()), m_knots.data()),
                    [&] {
                      AcGePoint3dArray a;
                      for (const AcGePoint3d& p : m_ctrl) a.append(p);
                      return a;
                    }(),
                    [&] {
                      AcGeDoubleArray w;
                      if (m_rational)
                        for (double x : m_weights) w.append(x);
                      return w;
                    }(),
                    m_periodic);
  AcGeInterval r;
  c.getInterval(r);
  if (!r.contains(t, 1e-12 * std::max(1.0, r.length()))) return Acad::eInvalidInput;
  d = c.firstDeriv(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getSamplePoints(int, AcGePoint3dArray& points) const {
  std::vector<double> ts;
  std::vector<AcGePoint3d> ps;
  polyline(ts, ps);
  if (ps.empty()) return Acad::eDegenerateGeometry;
  // Points are added after whatever the caller's array already holds.
  for (const AcGePoint3d& p : ps) points.append(p);
  return Acad::eOk;
}
// Affine maps move a NURBS curve by its control points.
Acad::ErrorStatus AcDbSpline::subTransformBy(const AcGeMatrix3d& m) {
  // Knots and weights do not change under the map. The moved control points no longer match the
  // kept length table, so lengths are computed anew on the next query.
  for (AcGePoint3d& p : m_ctrl) p = m * p;
  for (AcGePoint3d& p : m_fit) p = m * p;
  m_startTan.transformBy(m);
  m_endTan.transformBy(m);
  // A zero normal means that none is set and must not be normalized; any other is brought back to
  // unit length, since the matrix may scale it.
  if (!m_normal.isZeroLength()) m_normal.transformBy(m).normalize();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::subGetGeomExtents(AcDbExtents& e) const {
  std::vector<double> ts;
  std::vector<AcGePoint3d> ps;
  polyline(ts, ps);
  e = AcDbExtents();
  for (const AcGePoint3d& p : ps) e.addPoint(p);
  return ps.empty() ? Acad::eInvalidExtents : Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  // Fit points, when there are any, take the place of the control points as grips.
  for (const AcGePoint3d& p : (m_fit.empty() ? m_ctrl : m_fit)) pts.append(p);
  return Acad::eOk;
}
bool AcDbSpline::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray pts;
  if (getSamplePoints(0, pts) == Acad::eOk && pts.length() > 1)
    d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr());
  return true;
}
Acad::ErrorStatus AcDbSpline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writeInt32(m_degree);
  // These bits differ from those of DXF group 70: a rational closed curve is 1 + 2 = 3 here, but 4
  // + 1 = 5 there, before the bit for the normal.
  f->writeUInt8(static_cast<uint8_t>((m_rational ? 1 : 0) | (m_closed ? 2 : 0) | (m_periodic ? 4 : 0)));
  f->writeDouble(m_ctrlTol);
  f->writeDouble(m_knotTol);
  f->writeDouble(m_fitTol);
  f->writeVector3d(m_normal);
  auto points = [&](const std::vector<AcGePoint3d>& v) {
    f->writeUInt32(static_cast<uint32_t>(v.size()));
    for (const AcGePoint3d& p : v) f->writePoint3d(p);
  };
  auto reals = [&](const std::vector<double>& v) {
    f->writeUInt32(static_cast<uint32_t>(v.size()));
    for (double x : v) f->writeDouble(x);
  };
  // Each list is written as a count followed by its items. The order here and in the fields around
  // it must stay the same as in dwgInFields(), as nothing in the stream names a field.
  points(m_ctrl);
  points(m_fit);
  reals(m_knots);
  reals(m_weights);
  f->writeVector3d(m_startTan);
  f->writeVector3d(m_endTan);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSpline::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  int32_t deg = 3;
  uint8_t flags = 0;
  f->readInt32(&deg);
  f->readUInt8(&flags);
  m_degree = deg, m_rational = flags & 1, m_closed = flags & 2, m_periodic = flags & 4;
  f->readDouble(&m_ctrlTol);
  f->readDouble(&m_knotTol);
  f->readDouble(&m_fitTol);
  f->readVector3d(&m_normal);
  auto points = [&](std::vector<AcGePoint3d>& v) {
    uint32_t n = 0;
    // If the count cannot be read, the list stays as it was; the caller learns of trouble from the
    // filer status returned at the end.
    if (f->readCount(&n, 24) != Acad::eOk) return;
    v.assign(n, AcGePoint3d());
    for (AcGePoint3d& p : v) f->readPoint3d(&p);
  };
  auto reals = [&](std::vector<double>& v) {
    uint32_t n = 0;
    if (f->readCount(&n, 8) != Acad::eOk) return;
    v.assign(n, 0.0);
    for (double& x : v) f->readDouble(&x);
  };
  points(m_ctrl);
  points(m_fit);
  reals(m_knots);
  reals(m_weights);
  f->readVector3d(&m_startTan);
  f->readVector3d(&m_endTan);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSpline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDbSpline");
  if (!m_normal.isZeroLength()) f->writeVector3d(210, m_normal);
  f->writeInt16(70, static_cast<int16_t>((m_closed ? 1 : 0) | (m_periodic ? 2 : 0) | (m_rational ? 4 : 0) |
                                         (m_normal.isZeroLength() ? 0 : 8)));
  f->writeInt16(71, static_cast<int16_t>(m_degree));
  f->writeInt16(72, static_cast<int16_t>(m_knots.size()));
  f->writeInt16(73, static_cast<int16_t>(m_ctrl.size()));
  f->writeInt16(74, static_cast<int16_t>(m_fit.size()));
  f->writeDouble(42, m_knotTol);
  f->writeDouble(43, m_ctrlTol);
  f->writeDouble(44, m_fitTol);
  for (double k : m_knots) f->writeDouble(40, k);
  if (m_rational)
    for (double w : m_weights) f->writeDouble(41, w);
  for (const AcGePoint3d& p : m_ctrl) f->writePoint3d(10, p);
  for (const AcGePoint3d& p : m_fit) f->writePoint3d(11, p);
  // End tangents are written only along with fit points, and a zero tangent is left out.
  // dxfInFields() resets both to zero first, so an absent group reads back as no tangent.
  if (!m_fit.empty() && !m_startTan.isZeroLength()) f->writeVector3d(12, m_startTan);
  if (!m_fit.empty() && !m_endTan.isZeroLength()) f->writeVector3d(13, m_endTan);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSpline::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  // The reading loop appends to these lists, so old contents must go first. The lists grow item by
  // item, and the counts in groups 72 to 74 are not used.
  m_ctrl.clear(), m_fit.clear(), m_knots.clear(), m_weights.clear();
  m_startTan = m_endTan = AcGeVector3d();
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 70: m_closed = g.integer & 1, m_periodic = g.integer & 2, m_rational = g.integer & 4; break;
      case 71: m_degree = static_cast<int>(g.integer); break;
      case 42: m_knotTol = g.real; break;
      case 43: m_ctrlTol = g.real; break;
      case 44: m_fitTol = g.real; break;
      case 40: m_knots.push_back(g.real); break;
      case 41: m_weights.push_back(g.real); break;
      case 10: m_ctrl.push_back(g.point); break;
      case 11: m_fit.push_back(g.point); break;
      case 210: m_normal = g.point.asVector(); break;
      case 12: m_startTan = g.point.asVector(); break;
      case 13: m_endTan = g.point.asVector(); break;
      default: break;
    }
  }
  // A spline given by its fit points alone gets its control points from them.
  if (m_ctrl.empty() && m_fit.size() >= 2) {
    m_knots.clear(), m_weights.clear();
    m_rational = false;
    // Fitting waits until all groups are read, since it depends on the degree, the closed flag and
    // the tangents. If it fails, the spline keeps its fit points alone.
    if (!fitCurve()) m_ctrl.clear(), m_knots.clear();
  }
  // Weights all 1 are the same as none.
  if (!m_weights.empty() && m_weights.size() != m_ctrl.size()) m_weights.clear();
  // A weight list whose length differs from the control points has just been dropped, and the
  // rational flag goes with it, or valid() would refuse the curve. Five points with four weights
  // thus load as a non-rational curve.
  if (m_weights.empty()) m_rational = false;
  return Acad::eOk;
}
