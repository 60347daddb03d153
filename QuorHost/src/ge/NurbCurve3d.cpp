// NURBS curves of the geometry library: de Boor evaluation, interpolation through fit
// points (chord-length parameters, averaged knots) and the exact rational ellipse.
#include <algorithm>
#include <cmath>
#include "cadhost/AcGeNurbCurve3d.h"

// Builds curves from given control data, fit points or an ellipse arc, and evaluates, closes and
// moves them. Whichever way a curve is made, it ends up as a degree, knots, control points and
// optional weights, and isValid() checks that their counts agree before evaluation indexes into
// them. Evaluation finds the knot span of the parameter and blends the control points of that
// span; interpolation uses the same span and basis helpers to fill a linear system whose solution
// is the control points. Fit points and end tangents are stored beside the curve, so purging them
// leaves its shape alone.
double AcGeKnotVector::globalKnotTolerance = 1e-9;

AcGeKnotVector::AcGeKnotVector(int size, const double knots[], double tol) : m_tol(tol) {
  for (int i = 0; i < size; ++i) m_knots.push_back(knots[i]);
}
AcGeKnotVector::AcGeKnotVector(const AcGeDoubleArray& knots, double tol)
    : m_knots(knots.begin(), knots.end()), m_tol(tol) {}
// Counts the knots within tolerance of the one at index, itself included: in {0,0,0,1,1,1} index 1
// gives 3. An index out of range gives 0.
int AcGeKnotVector::multiplicityAt(int index) const {
  if (index < 0 || index >= length()) return 0;
  int n = 0;
  for (double k : m_knots)
    if (std::fabs(k - m_knots[index]) <= m_tol) ++n;
  return n;
}
// The comparison uses this vector's tolerance; the other vector's is not consulted.
bool AcGeKnotVector::isEqualTo(const AcGeKnotVector& o) const {
  if (o.length() != length()) return false;
  for (int i = 0; i < length(); ++i)
    if (std::fabs(m_knots[i] - o.m_knots[i]) > m_tol) return false;
  return true;
}
// Each knot is compared with the last one kept, so the knots must be in ascending order:
// {0,0,0,0.5,1,1,1} gives {0,0.5,1}.
void AcGeKnotVector::getDistinctKnots(AcGeDoubleArray& out) const {
  out.setLogicalLength(0);
  for (double k : m_knots)
    if (out.isEmpty() || std::fabs(k - out.last()) > m_tol) out.append(k);
}
AcGeDoubleArray AcGeKnotVector::asArray() const {
  AcGeDoubleArray a;
  for (double k : m_knots) a.append(k);
  return a;
}

namespace {
// The collocation matrix of B-spline interpolation is banded: each row holds at most
// degree + 1 neighbours of its diagonal. It is kept as rows of 2w + 1 entries about
// the diagonal and solved by elimination without pivoting (stable for these totally
// positive systems), so thousands of fit points cost linear time and memory.
struct Band {
  int n, w;
  std::vector<double> v;
  Band(int size, int width) : n(size), w(width), v(static_cast<size_t>(size) * (2 * width + 1), 0.0) {}
  bool inBand(int r, int c) const { return c >= r - w && c <= r + w; }
  // Column c of row r sits c - r + w places into that row's slice: with w = 2, entry (3,4) is at 3
  // * 5 + 3 = 18. Nothing is checked here, and a column outside the band would land in a
  // neighbouring row, so callers must stay within inBand().
  double& at(int r, int c) { return v[static_cast<size_t>(r) * (2 * w + 1) + (c - r + w)]; }
};
// Works in place: the matrix is overwritten by the elimination and b turns from right-hand sides
// into the solution. On a near-zero pivot it returns false with both half changed.
bool solve(Band& a, std::vector<AcGeVector3d>& b) {
  int n = a.n;
  for (int c = 0; c < n; ++c) {
    double piv = a.at(c, c);
    if (std::fabs(piv) < 1e-14) return false;
    for (int r = c + 1; r < std::min(n, c + a.w + 1); ++r) {
      double f = a.at(r, c) / piv;
      if (f == 0) continue;
      for (int k = c; k < std::min(n, c + a.w + 1); ++k)
        if (a.inBand(r, k)) a.at(r, k) -= f * a.at(c, k);
      b[r] = b[r] - b[c] * f;
    }
  }
  // Back substitution from the last row up; the b[k] read here are already solved values.
  for (int r = n - 1; r >= 0; --r) {
    AcGeVector3d s = b[r];
    for (int k = r + 1; k < std::min(n, r + a.w + 1); ++k) s = s - b[k] * a.at(r, k);
    b[r] = s / a.at(r, r);
  }
  return true;
}

// The non-zero basis functions N[span-p .. span] of degree p at t.
int findSpan(const std::vector<double>& U, int n, int p, double t) {
  // n is the index of the last control point. The end parameter belongs to no half-open span, so
  // it is given to the last one; with U = {0,0,0,0.5,1,1,1}, p = 2 and n = 3, t = 1 gives 3, and
  // so does t = 0.5.
  if (t >= U[n + 1]) return n;
  if (t <= U[p]) return p;
  int lo = p, hi = n + 1;
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    (t < U[mid] ? hi : lo) = mid;
  }
  return lo;
}
// Raises the degree one step per pass of j, overwriting N in place; saved carries the share of
// each old value that goes to the next function. For U = {0,0,1,1}, span 1, p = 1 and t = 0.25 the
// result is 0.75 and 0.25.
void basis(const std::vector<double>& U, int span, int p, double t, std::vector<double>& N) {
  N.assign(p + 1, 0.0);
  std::vector<double> left(p + 1), right(p + 1);
  N[0] = 1;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - U[span + 1 - j];
    right[j] = U[span + j] - t;
    double saved = 0;
    for (int r = 0; r < j; ++r) {
      double den = right[r + 1] + left[j - r];
      // A zero denominator comes from coinciding knots; its term counts as 0.
      double tmp = den != 0 ? N[r] / den : 0;
      N[r] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    N[j] = saved;
  }
}
}  // namespace

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& ctrl, bool periodic)
    : m_degree(degree), m_periodic(periodic), m_knots(knots), m_ctrl(ctrl.begin(), ctrl.end()) {}
AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& ctrl,
                                 const AcGeDoubleArray& weights, bool periodic)
    : AcGeNurbCurve3d(degree, knots, ctrl, periodic) {
  m_weights.assign(weights.begin(), weights.end());
  // Weights all 1 make a plain curve.
  if (std::all_of(m_weights.begin(), m_weights.end(), [](double w) { return w == 1.0; })) m_weights.clear();
}
// The result of interpolate() is not reported: with fewer than two distinct points the control
// points stay empty and isValid() tells the caller.
AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fit, const AcGeVector3d& st, const AcGeVector3d& et,
                                 bool stDef, bool etDef, const AcGeTol& tol) {
  m_fitTol = tol;
  m_fit.assign(fit.begin(), fit.end());
  if (stDef) m_startTan = st;
  if (etDef) m_endTan = et;
  // A zero-length tangent has no direction to impose, so it is passed as absent even when its flag
  // is set.
  interpolate(3, m_fit, stDef && !st.isZeroLength() ? &st : nullptr, etDef && !et.isZeroLength() ? &et : nullptr);
}
AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fit, const AcGeTol& tol) {
  m_fitTol = tol;
  m_fit.assign(fit.begin(), fit.end());
  interpolate(3, m_fit, nullptr, nullptr);
}

// Quadratic rational pieces of at most a quarter turn each.
AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGeEllipArc3d& e) {
  m_degree = 2;
  double a0 = e.startAng(), a1 = e.endAng(), sweep = a1 - a0;
  // The small subtraction keeps rounding from adding a piece: a half turn gives 2, not 3. A full
  // turn gives 4 pieces, 9 control points and 12 knots.
  int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (M_PI / 2) - 1e-9)));
  // w is the weight of each middle control point, the cosine of half the piece's angle: about
  // 0.7071 for a quarter turn.
  double step = sweep / pieces, w = std::cos(step / 2);
  AcGeVector3d u = e.majorAxis() * e.majorRadius(), v = e.minorAxis() * e.minorRadius();
  auto at = [&](double t, double scale) { return e.center() + (u * std::cos(t) + v * std::sin(t)) * scale; };
  // Knots are the ellipse's own angles, so parameter and angle agree at the ends and joints of the
  // pieces.
  std::vector<double> U{a0, a0, a0};
  for (int i = 0; i < pieces; ++i) {
    double t0 = a0 + step * i, tm = t0 + step / 2;
    if (i == 0) m_ctrl.push_back(at(t0, 1)), m_weights.push_back(1);
    // The middle point lies where the end tangents meet, pushed out by 1 / w: for the first
    // quarter of a unit circle it is (1,1), between (1,0) and (0,1).
    m_ctrl.push_back(at(tm, 1 / w)), m_weights.push_back(w);
    m_ctrl.push_back(at(t0 + step, 1)), m_weights.push_back(1);
    double k = t0 + step;
    // Inner joints are doubled, so the degree 2 curve passes through the control point there.
    if (i + 1 < pieces) U.push_back(k), U.push_back(k);
  }
  U.push_back(a1), U.push_back(a1), U.push_back(a1);
  m_knots = AcGeKnotVector(static_cast<int>(U.size()), U.data());
}

// Checks counts, not knot order: a cubic with 4 control points needs 8 knots.
bool AcGeNurbCurve3d::isValid() const {
  int n = numControlPoints();
  return m_degree >= 1 && n > m_degree && m_knots.length() == n + m_degree + 1 &&
         (m_weights.empty() || static_cast<int>(m_weights.size()) == n);
}
void AcGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                                        AcGePoint3dArray& ctrl, AcGeDoubleArray& weights) const {
  degree = m_degree, rational = isRational(), periodic = m_periodic, knots = m_knots;
  ctrl.setLogicalLength(0);
  for (const AcGePoint3d& p : m_ctrl) ctrl.append(p);
  weights.setLogicalLength(0);
  for (double w : m_weights) weights.append(w);
}
void AcGeNurbCurve3d::getInterval(AcGeInterval& r) const {
  if (!isValid()) {
    r.set(0, 0);
    return;
  }
  // The curve is defined between these two knots; in an unclamped vector the knots outside them
  // only shape the basis.
  r.set(m_knots[m_degree], m_knots[numControlPoints()]);
}

// Returns the point as an offset from origin. Subtracting origin before blending keeps digits that
// large coordinates would swallow, which firstDeriv() depends on when it subtracts two very close
// points.
AcGeVector3d AcGeNurbCurve3d::evalLocal(double t, const AcGePoint3d& origin) const {
  if (!isValid()) return AcGeVector3d();
  const std::vector<double>& U = m_knots.values();
  int n = numControlPoints() - 1, p = m_degree;
  // Parameters outside the interval are held at its ends.
  t = std::clamp(t, U[p], U[n + 1]);
  int span = findSpan(U, n, p, t);
  std::vector<double> N;
  basis(U, span, p, t, N);
  AcGeVector3d s;
  double w = 0;
  for (int j = 0; j <= p; ++j) {
    int i = span - p + j;
    double wi = weightAt(i) * N[j];
    s += (m_ctrl[i] - origin) * wi;
    w += wi;
  }
  // Dividing by the summed weights is the rational step; without weights the sum is 1 up to
  // rounding.
  return w != 0 ? s / w : AcGeVector3d();
}
AcGePoint3d AcGeNurbCurve3d::evalPoint(double t) const {
  if (!isValid()) return m_ctrl.empty() ? AcGePoint3d() : m_ctrl.front();
  return m_ctrl.front() + evalLocal(t, m_ctrl.front());
}
AcGeVector3d AcGeNurbCurve3d::firstDeriv(double t) const {
  AcGeInterval r;
  getInterval(r);
  // The derivative is a central difference with a step of one ten-millionth of the interval; at an
  // end one side is cut off and it becomes one-sided. On 0..10 at t = 0 the points used are 0 and
  // 0.000001. Well outside the interval b falls below a and the result is zero.
  double h = std::max(r.length(), 1e-12) * 1e-7;
  double a = std::max(r.lowerBound(), t - h), b = std::min(r.upperBound(), t + h);
  if (b <= a || !isValid()) return AcGeVector3d();
  AcGePoint3d o = evalPoint(t);
  return (evalLocal(b, o) - evalLocal(a, o)) / (b - a);
}
bool AcGeNurbCurve3d::isClosed(const AcGeTol& tol) const {
  if (!isValid()) return false;
  return AcGeCurve3d::isClosed(tol);
}
void AcGeNurbCurve3d::getSamplePoints(double from, double to, double eps, AcGePoint3dArray& pts,
                                      AcGeDoubleArray& params) const {
  AcGeCurve3d::getSamplePoints(from, to, eps, pts, params);
}
AcGeCurve3d& AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& m) {
  // Affine maps move a NURBS curve by its control points.
  for (AcGePoint3d& p : m_ctrl) p = m * p;
  // The fit data moves too, so that getFitData() still matches the moved curve.
  for (AcGePoint3d& p : m_fit) p = m * p;
  m_startTan.transformBy(m);
  m_endTan.transformBy(m);
  return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeClosed() {
  if (!isValid() || isClosed()) return *this;
  const std::vector<double>& U = m_knots.values();
  int p = m_degree, n = numControlPoints();
  double end = U[n];
  // Only a curve clamped at its end can take a straight closing span.
  for (int i = n; i <= n + p; ++i)
    if (std::fabs(U[i] - end) > m_knots.tolerance()) return *this;
  // The closing span gets the average length of the existing spans, assuming simple inner knots.
  double spanLen = (end - U[p]) / std::max(1, n - p);
  AcGePoint3d a = m_ctrl.back(), b = m_ctrl.front();
  // Dropping one end knot leaves p of them at the joint, which allows a corner there. With p = 2
  // and {0,0,0,1,1,1} the result is {0,0,0,1,1,2,2,2}: 8 knots for 5 control points.
  std::vector<double> knots(U.begin(), U.begin() + n + p);  // the end knot once less
  for (int i = 0; i <= p; ++i) knots.push_back(end + spanLen);
  for (int i = 1; i <= p; ++i) {
    // Evenly spaced points on the segment from the last control point to the first make the new
    // span straight.
    m_ctrl.push_back(a + (b - a) * (static_cast<double>(i) / p));
    if (!m_weights.empty()) m_weights.push_back(1.0);
  }
  m_knots = AcGeKnotVector(static_cast<int>(knots.size()), knots.data(), m_knots.tolerance());
  return *this;
}

bool AcGeNurbCurve3d::getFitPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numFitPoints()) return false;
  p = m_fit[i];
  return true;
}
bool AcGeNurbCurve3d::getFitTangents(AcGeVector3d& st, AcGeVector3d& et) const {
  // Both outputs are written even when the result is false; one non-zero tangent is enough for
  // true.
  st = m_startTan, et = m_endTan;
  return hasFitData() && (!st.isZeroLength() || !et.isZeroLength());
}
bool AcGeNurbCurve3d::getFitData(AcGePoint3dArray& fit, AcGeTol& tol, bool& tangentsExist, AcGeVector3d& st,
                                 AcGeVector3d& et) const {
  if (!hasFitData()) return false;
  fit.setLogicalLength(0);
  for (const AcGePoint3d& p : m_fit) fit.append(p);
  tol = m_fitTol;
  tangentsExist = getFitTangents(st, et);
  return true;
}
namespace {
// The points to interpolate: a closed curve's fit points end at their first again.
std::vector<AcGePoint3d> closedIfNeeded(const AcGePoint3dArray& fit, bool closed) {
  std::vector<AcGePoint3d> pts(fit.begin(), fit.end());
  // Two points are left open: closing them would only run back along the same chord.
  if (closed && pts.size() >= 3 && !pts.front().isEqualTo(pts.back())) pts.push_back(pts.front());
  return pts;
}
}  // namespace
bool AcGeNurbCurve3d::setFitData(const AcGePoint3dArray& fit, const AcGeVector3d& st, const AcGeVector3d& et,
                                 const AcGeTol& tol) {
  // Closedness is read from the present curve before interpolate() replaces it. If that fails,
  // neither the curve nor its stored fit data changes.
  bool closed = isValid() && isClosed();
  if (!interpolate(3, closedIfNeeded(fit, closed), st.isZeroLength() ? nullptr : &st,
                   et.isZeroLength() ? nullptr : &et))
    return false;
  // The points are stored as given, without the closing point added for interpolation.
  m_fit.assign(fit.begin(), fit.end());
  m_startTan = st, m_endTan = et, m_fitTol = tol;
  return true;
}
bool AcGeNurbCurve3d::setFitData(int degree, const AcGePoint3dArray& fit, const AcGeTol& tol) {
  bool closed = isValid() && isClosed();
  if (!interpolate(degree, closedIfNeeded(fit, closed), nullptr, nullptr)) return false;
  m_fit.assign(fit.begin(), fit.end());
  m_startTan = AcGeVector3d(), m_endTan = AcGeVector3d(), m_fitTol = tol;
  return true;
}
bool AcGeNurbCurve3d::purgeFitData() {
  bool had = hasFitData();
  m_fit.clear();
  m_startTan = m_endTan = AcGeVector3d();
  return had;
}

// Global interpolation: chord-length parameters, knots by averaging; end tangents add
// one equation each (the derivative at the end, scaled to the parameter range).
bool AcGeNurbCurve3d::interpolate(int degree, const std::vector<AcGePoint3d>& given, const AcGeVector3d* st,
                                  const AcGeVector3d* et) {
  // Repeated neighbours would give two equations at one parameter.
  std::vector<AcGePoint3d> pts;
  for (const AcGePoint3d& q : given)
    if (pts.empty() || !pts.back().isEqualTo(q)) pts.push_back(q);
  int m = static_cast<int>(pts.size());
  if (m < 2 || degree < 1) return false;
  std::vector<double> u(m, 0.0);
  double total = 0;
  for (int i = 1; i < m; ++i) total += pts[i].distanceTo(pts[i - 1]);
  if (total <= 0) return false;
  for (int i = 1; i < m; ++i) u[i] = u[i - 1] + pts[i].distanceTo(pts[i - 1]) / total;
  // Set exactly, so that rounding in the sum cannot leave the last point short of the end knot.
  u[m - 1] = 1;
  int extra = (st ? 1 : 0) + (et ? 1 : 0);
  int n = m + extra;  // control points
  // Few points lower the degree: two points alone give a line, two points with both tangents a
  // cubic.
  int p = std::min(degree, n - 1);
  // Parameters of the equations, with the tangent rows repeating the end parameters.
  std::vector<double> eqU;
  for (int i = 0; i < m; ++i) {
    eqU.push_back(u[i]);
    if (i == 0 && st) eqU.push_back(u[0]);
    if (i == m - 1 && et) eqU.push_back(u[m - 1]);
  }
  std::vector<double> U(n + p + 1, 0.0);
  for (int i = n; i <= n + p; ++i) U[i] = 1;
  for (int j = 1; j < n - p; ++j) {
    double s = 0;
    for (int i = j; i < j + p; ++i) s += eqU[i];
    // Each inner knot is the mean of p successive equation parameters: for parameters 0, 0.25,
    // 0.5, 0.75, 1 and p = 3 the single one is 0.5. This ties the knots to the data and keeps the
    // diagonal entries non-zero.
    U[j + p] = s / p;
  }
  // Solving for offsets from the first point keeps precision far from the world origin; it is
  // added back at the end.
  AcGePoint3d origin = pts.front();
  Band A(n, 2 * p + 2);
  std::vector<AcGeVector3d> B(n);
  int row = 0;
  std::vector<double> N;
  for (int i = 0; i < m; ++i) {
    // The end tangent's row comes before the last point's, keeping the diagonal full.
    if (i == m - 1 && et) {
      // The end derivative is f times the last control point minus the one before it. With two
      // points and both tangents there are no inner knots, so f is 3.
      double f = p / (1 - U[n - 1]);
      A.at(row, n - 2) = -f, A.at(row, n - 1) = f;
      B[row++] = et->normal() * total;
    }
    int span = findSpan(U, n - 1, p, u[i]);
    basis(U, span, p, u[i], N);
    for (int j = 0; j <= p; ++j) {
      // Refuses the fit rather than write outside the row's storage.
      if (!A.inBand(row, span - p + j)) return false;
      A.at(row, span - p + j) = N[j];
    }
    B[row++] = pts[i] - origin;
    if (i == 0 && st) {
      // P'(0) = p / U[p+1] (P1 - P0), the tangent scaled to the whole chord length.
      double f = p / U[p + 1];
      A.at(row, 0) = -f, A.at(row, 1) = f;
      // Only the tangent's direction is used. The parameter runs from 0 to 1 over the whole chord
      // length, so that length is the natural speed.
      B[row++] = st->normal() * total;
    }
  }
  if (!solve(A, B)) return false;
  // Members change only from here on, after the last possible failure.
  m_degree = p;
  m_periodic = false;
  m_weights.clear();
  m_ctrl.clear();
  for (const AcGeVector3d& v : B) m_ctrl.push_back(origin + v);
  m_knots = AcGeKnotVector(static_cast<int>(U.size()), U.data());
  return true;
}
