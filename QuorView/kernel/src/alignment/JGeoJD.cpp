/*
 * Computes a road-style corner in plan: two straights meeting at an intersection point, joined by
 * transition, circular arc and transition. Calc turns the inputs into main points, lengths,
 * directions and display texts, and has to run before the queries, which read those stored
 * results. GetPtByLen goes from chainage to point, Upright from point to chainage, and Inter cuts
 * the corner with a line. The second transition is held reversed, starting at its outer end, so
 * the queries convert its lengths and headings. SetDataString restores what GetDataString writes,
 * apart from the two transition elements.
 */
#include "QuorView/JGeoJD.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "AlignmentText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "core/AngleConst.h"
#include "point/PointMath.h"

namespace {

using quorview::k2Pi;
using quorview::kHalfPi;
using quorview::kPi;

using G = CGeometry3D;

using quorview::FinitePoint;

// Degrees, minutes and seconds of an angle in radians, to the nearest second.
std::string DegreeText(double radians) {
  // Rounding to whole seconds comes before the split, so a carry reaches minutes and degrees and
  // 60 seconds never shows. 1 radian is 206264.8 seconds, rounded to 206265, which gives 57
  // degrees, 17 minutes, 45 seconds.
  const long long total = std::llround(radians * 180.0 / kPi * 3600.0);
  const long long sign = total < 0 ? -1 : 1;
  const long long t = total * sign;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld\xC2\xB0%lld'%lld\"", sign * (t / 3600), (t / 60) % 60, t % 60);
  return buf;
}

// Crossing of the infinite line a-b with the segment p-q in plan; the crossing must lie
// on the segment.
bool LineCrossesSegment(const JPoint3d& a, const JPoint3d& b, const JPoint3d& p, const JPoint3d& q,
                        JPoint3d& x) {
  const double nx = b.x - a.x, ny = b.y - a.y;
  const double ex = q.x - p.x, ey = q.y - p.y;
  const double elen = std::hypot(ex, ey);
  const double nlen = std::hypot(nx, ny);
  if (elen < 1e-10 || nlen < 1e-10) return false;
  // The cross product equals both lengths times the sine of the angle between them, so comparing
  // it with elen * nlen tests for parallel lines independently of the size of the coordinates.
  const double den = ex * ny - ey * nx;
  if (std::fabs(den) < 1e-12 * elen * nlen) return false;
  const double mu = ((a.x - p.x) * ny - (a.y - p.y) * nx) / den;
  // mu is a fraction of the segment, so a slack of 1e-7 in length is divided by the segment length
  // to compare with it.
  const double tol = 1e-7 / elen;
  if (mu < -tol || mu > 1 + tol) return false;
  x = JPoint3d(p.x + mu * ex, p.y + mu * ey, 0);
  return true;
}

}  // namespace

JGeoJD::JGeoJD() { Reset(); }

// Stores the inputs only; the results stay empty until Calc runs.
JGeoJD::JGeoJD(const JPoint3d& prev, const JPoint3d& jd, const JPoint3d& next, double r, double ls1,
               double ls2, double r01, double r02, int terms, int decimals) {
  Reset();
  m_ptPrev = prev;
  m_ptJD = jd;
  m_ptNext = next;
  m_dR = r;
  m_dLs1 = ls1;
  m_dLs2 = ls2;
  m_dR01 = r01;
  m_dR02 = r02;
  m_nTerms = terms;
  m_nDecimals = decimals;
}

// The three points, the radius and the transition lengths are not touched here; the optional
// inputs return to their defaults and the results are cleared.
void JGeoJD::Reset() {
  m_dR01 = 0;
  m_dR02 = 0;
  m_nTerms = 3;
  m_nDecimals = 3;
  ResetResults();
}

// The five main points are left alone, so Calc has to place them itself after calling this.
void JGeoJD::ResetResults() {
  m_nTurn = -1;
  m_bArc = 0;
  m_dBulge = 0;
  m_dArcStart = 0;
  m_dArcEnd = 0;
  m_dQ1 = 0;
  m_dQ2 = 0;
  m_dP1 = 0;
  m_dP2 = 0;
  m_dT1 = 0;
  m_dT2 = 0;
  m_dCenDir1 = 0;
  m_dCenDir2 = 0;
  m_dAlpha = 0;
  m_dCurveLen = 0;
  m_dArcLen = 0;
  m_sAlpha.clear();
  m_sT.clear();
  m_sCurveLen.clear();
  m_sE.clear();
  m_rr1.Reset();
  m_rr2.Reset();
}

bool JGeoJD::ResultsFinite() const {
  const double v[] = {m_dBulge, m_dArcStart, m_dArcEnd, m_dQ1,      m_dQ2,     m_dP1,
                      m_dP2,    m_dT1,       m_dT2,     m_dCenDir1, m_dCenDir2, m_dAlpha,
                      m_dCurveLen, m_dArcLen};
  for (double d : v)
    if (!std::isfinite(d)) return false;
  for (const JPoint3d* p : {&m_ptTS, &m_ptST, &m_ptSC, &m_ptCS, &m_ptCenter})
    if (!FinitePoint(*p)) return false;
  return true;
}

void JGeoJD::Calc() {
  // Nothing of an earlier run survives: an early stop leaves a corner without curve,
  // every main point at the intersection point.
  ResetResults();
  const JPoint3d corner = FinitePoint(m_ptJD) ? m_ptJD : JPoint3d(0, 0, 0);
  m_ptTS = m_ptST = m_ptSC = m_ptCS = m_ptCenter = corner;

  if (!FinitePoint(m_ptPrev) || !FinitePoint(m_ptJD) || !FinitePoint(m_ptNext) ||
      !std::isfinite(m_dR) || !std::isfinite(m_dLs1) || !std::isfinite(m_dLs2) ||
      !std::isfinite(m_dR01) || !std::isfinite(m_dR02))
    return;

  const JPoint3d& P0 = m_ptPrev;
  const JPoint3d& P1 = m_ptJD;
  const JPoint3d& P2 = m_ptNext;
  const double R = m_dR;
  const int n = m_nTerms;

  const double c = G::GetLength(P0, P2, 1);
  const double d1 = G::GetLength(P0, P1, 1);
  const double d2 = G::GetLength(P1, P2, 1);
  double cosg = 0;
  // Law of cosines for the angle between the legs at the corner. The clamp below keeps rounding
  // from pushing the cosine past 1, where acos gives NaN. Alpha is the change of direction: legs
  // of 100 and 100 with c * c = 20000 give cosg 0, so gamma and alpha are both pi/2.
  if (c > 1e-5 && d1 > 1e-5 && d2 > 1e-5) cosg = (d1 * d1 + d2 * d2 - c * c) / (2 * d1 * d2);
  cosg = std::fmax(-1.0, std::fmin(1.0, cosg));
  const double gamma = std::acos(cosg);
  const double alpha = gamma > 0 ? kPi - gamma : kPi + gamma;
  m_dAlpha = alpha;

  const double aIn = G::GetAngle(P0, P1, 1);
  const double aBack = G::GetAngle(P2, P1, 1);
  double delta = aIn - aBack;
  G::FixAngle(delta);
  // A difference of 0 or a full turn means the road doubles back on itself, and pi means it runs
  // straight on. Neither gets a curve; m_dAlpha is already set, but the texts stay empty.
  if (std::fabs(delta) < 1e-10 || std::fabs(delta - k2Pi) < 1e-10 || std::fabs(delta - kPi) < 1e-5)
    return;

  int turn = -1;
  // Points (0,0), (100,0), (100,100) give aIn 0 and aBack 3pi/2, hence delta pi/2 and turn 1, a
  // counterclockwise corner. Both centre directions then point to the left of travel.
  if (delta > 0 && delta < kPi) {
    turn = 1;
    m_dCenDir1 = aIn + kHalfPi;
    m_dCenDir2 = aBack - kHalfPi;
  } else {
    m_dCenDir1 = aIn - kHalfPi;
    m_dCenDir2 = aBack + kHalfPi;
  }
  m_nTurn = turn;

  // Without a radius the main points stay at the corner and m_bArc stays 0, so the queries treat
  // the path as two straights. The tangent lengths become the full legs.
  if (R < 1e-5) {
    m_dT1 = G::GetLength(P1, P0, 1);
    m_dT2 = G::GetLength(P1, P2, 1);
    m_dArcLen = 0;
    m_dCurveLen = m_dLs1 + m_dLs2;
  } else {
    // Trial transitions from the origin along the x axis, used just to measure where the circle
    // centre falls: q is its offset along the tangent, p how far the circle is shifted away from
    // it.
    JGeoRR e1(JPoint3d(0, 0, 0), 0, m_dLs1, m_dR01, R, 1, n, 3);
    JGeoRR e2(JPoint3d(0, 0, 0), 0, m_dLs2, m_dR02, R, 1, n, 3);
    e1.Calc();
    e2.Calc();
    const JPoint3d k1 = e1.CirCenEd();
    const JPoint3d k2 = e2.CirCenEd();
    m_dQ1 = std::fabs(k1.x);
    m_dQ2 = std::fabs(k2.x);
    m_dP1 = std::fabs(k1.y) - std::fabs(e1.m_dSharpR);
    m_dP2 = std::fabs(k2.y) - std::fabs(e2.m_dSharpR);

    if (alpha >= 1e-5) {
      const double ta = std::tan(alpha / 2);
      const double sa = std::sin(alpha);
      // The sine terms balance unequal shifts. With R = 50, alpha = pi/2, p1 = 1, p2 = 3 and both
      // q at 0, T1 is 51 + 2 = 53 and T2 is 53 - 2 = 51; with equal shifts they vanish.
      m_dT1 = (R + m_dP1) * ta + (m_dP2 - m_dP1) / sa + m_dQ1;
      m_dT2 = (R + m_dP2) * ta + (m_dP1 - m_dP2) / sa + m_dQ2;
    }

    m_ptTS = P1;
    G::MovePtTo(m_ptTS, m_dT1, aIn + kPi);
    m_ptST = P1;
    G::MovePtTo(m_ptST, m_dT2, aBack + kPi);

    m_rr1 = JGeoRR(m_ptTS, aIn, m_dLs1, turn * m_dR01, turn * R, turn, n, 3);
    // Built from ST back towards the arc, so the heading is the reverse of travel and the turn and
    // radii change sign. Lengths along m_rr2 therefore count from ST, which the queries have to
    // undo.
    m_rr2 = JGeoRR(m_ptST, aBack, m_dLs2, -turn * m_dR02, -turn * R, -turn, n, 3);
    m_rr1.Calc();
    m_rr2.Calc();

    // The arc turns through what the transitions leave over: alpha 1.5708 less 0.3 and 0.3 leaves
    // 0.9708, and R = 50 gives a length of 48.54. Transitions that use up the whole angle leave an
    // arc of length 0.
    double central = alpha - std::fabs(m_rr1.GetAngle()) - std::fabs(m_rr2.GetAngle());
    if (central < 1e-5) central = 0;
    m_dArcLen = R * central;
    m_dCurveLen = m_dLs1 + m_dArcLen + m_dLs2;

    if (m_dLs1 < 0.001)
      m_ptSC = m_ptTS;
    else
      m_rr1.GetPtByLen(m_ptSC, m_dLs1, nullptr);
    if (m_dLs2 < 0.001)
      m_ptCS = m_ptST;
    else
      m_rr2.GetPtByLen(m_ptCS, m_dLs2, nullptr);

    const double h = G::GetLength(m_ptSC, m_ptCS, 1) / 2;
    // Pythagoras on half the chord SC-CS: R = 50 and h = 30 put the centre 40 from the chord's
    // midpoint, on the side of the turn. If rounding or long transitions make h reach R, the
    // midpoint itself is used.
    const double rise2 = R * R - h * h;
    m_ptCenter = G::GetLineMidPoint(m_ptSC, m_ptCS);
    G::MovePtTo(m_ptCenter, rise2 > 0 ? std::sqrt(rise2) : 0.0,
                G::GetAngle(m_ptSC, m_ptCS, 1) + turn * kHalfPi);

    m_bArc = 1;
    m_dArcStart = G::GetAngle(m_ptCenter, m_ptSC, 1);
    m_dArcEnd = G::GetAngle(m_ptCenter, m_ptCS, 1);
    // Directions jump at a full turn, so the difference is brought back within half a turn either
    // way. From 350 to 80 degrees it is -270, which becomes 90, and the bulge is tan(22.5 degrees)
    // = 0.4142; clockwise arcs get a negative one.
    double sweep = m_dArcEnd - m_dArcStart;
    if (sweep < -kPi) sweep += k2Pi;
    if (sweep > kPi) sweep -= k2Pi;
    m_dBulge = std::tan(sweep / 4);
  }

  // Finite inputs can still overflow or divide badly on the way. The corner then falls back to the
  // state of an early stop, so no half-computed result is left.
  if (!ResultsFinite()) {
    ResetResults();
    m_ptTS = m_ptST = m_ptSC = m_ptCS = m_ptCenter = corner;
    return;
  }

  // The decimals may come from a script's text; no double needs more than this many.
  const int dec = m_nDecimals > 100 ? 100 : m_nDecimals;
  m_sAlpha = DegreeText(m_dAlpha);
  const std::string t1 = CStringOpr::TrimZero(m_dT1, dec, 0);
  // One text when both tangents agree, otherwise the two values separated by a space.
  m_sT = std::fabs(m_dT1 - m_dT2) < 1e-5 ? t1 : t1 + " " + CStringOpr::TrimZero(m_dT2, dec, 0);
  if (R >= 1e-5) {
    m_sCurveLen = CStringOpr::TrimZero(m_dCurveLen, dec, 0);
    m_sE = CStringOpr::TrimZero(G::GetLength(m_ptCenter, P1, 0) - R, dec, 0);
  }
}

// Also true for an arc of length 0, since Calc sets m_bArc whenever it gets through with a usable
// radius.
bool JGeoJD::HasCurve() const { return m_dR >= 1e-5 && m_bArc != 0; }

// Angle from the arc's start to dir, measured in the direction of the turn, so clockwise and
// counterclockwise arcs compare alike. For a clockwise arc starting at 80 degrees, dir 350 gives
// -270, fixed to 90.
double JGeoJD::Sweep(double dir) const {
  double sweep = m_nTurn == 1 ? dir - m_dArcStart : m_dArcStart - dir;
  G::FixAngle(sweep);
  return sweep;
}

double JGeoJD::ArcSpan() const {
  double span = Sweep(m_dArcEnd);
  // Equal end directions with a length are a full turn.
  if (m_dArcLen > 0 && span < 1e-9) span = k2Pi;
  return span;
}

// s counts from ref when given, otherwise from TS, and may run back before that start. Segments
// are 0 incoming straight, 1 and 3 transitions, 2 arc, 4 outgoing straight; TS, ST and a corner
// without curve also report 0. On a result of 0 the outputs are untouched.
int JGeoJD::GetPtByLen(JPoint3d& out, double s, const JPoint3d* ref, double* azimuth,
                       int* segment) const {
  if (!std::isfinite(s)) return 0;
  const double b = ref ? G::GetLength(*ref, m_ptTS, 1) : 0;
  const double tail = G::GetLength(m_ptST, m_ptNext, 1);
  const double aIn = G::GetAngle(m_ptPrev, m_ptJD, 1);
  const double aOut = G::GetAngle(m_ptJD, m_ptNext, 1);
  JPoint3d p;
  double az = 0;
  int code = 0;

  if (!HasCurve()) {
    if (b + tail < s) return 0;
    if (b < s) {
      p = m_ptST;
      G::MovePtTo(p, s - b, aOut);
      az = aOut;
    } else {
      p = ref ? *ref : m_ptTS;
      G::MovePtTo(p, s, aIn);
      az = aIn;
    }
  } else {
    const double e1 = b + m_dLs1;
    const double e2 = e1 + m_dArcLen;
    const double e3 = e2 + m_dLs2;
    if (e3 + tail + 1e-7 < s) return 0;
    // The two tangent points are tested first, so within 1e-5 of them the point and heading come
    // from the straights and not from a transition evaluated at its very end.
    if (std::fabs(b - s) < 1e-5) {
      p = m_ptTS;
      az = aIn;
    } else if (std::fabs(e3 - s) < 1e-5) {
      p = m_ptST;
      az = aOut;
    } else if (s < b) {
      p = m_ptTS;
      G::MovePtTo(p, s - b, aIn);
      az = aIn;
    } else if (s < e1 || std::fabs(e1 - s) < 1e-5) {
      m_rr1.GetPtByLen(p, s - b, &az);
      code = 1;
    } else if (s < e2) {
      // The signed angle travelled on the arc: 25 along a clockwise arc of radius 50 is -0.5. The
      // heading is the radius direction turned a quarter turn towards the curve.
      const double phi = m_nTurn * (s - b - m_dLs1) / m_dR;
      p = m_ptCenter;
      G::MovePtTo(p, m_dR, m_dArcStart + phi);
      az = m_dArcStart + phi + m_nTurn * kHalfPi;
      code = 2;
    } else if (s < e3 || std::fabs(e2 - s) < 1e-5) {
      // Converts to the length left before ST. With a curve length of 108, s - b = 90 lies 18 from
      // ST. The azimuth found there points against travel, hence the added pi.
      m_rr2.GetPtByLen(p, m_dCurveLen - (s - b), &az);
      az += kPi;
      code = 3;
    } else {
      p = m_ptST;
      G::MovePtTo(p, s - b - m_dCurveLen, aOut);
      az = aOut;
      code = 4;
    }
  }
  out = p;
  G::FixAngle(az);
  if (azimuth) *azimuth = az;
  if (segment) *segment = code;
  return 1;
}

// Nearest point of the corner to pt, with s counted from m_ptPrev. Candidates from the pieces
// compete by plan distance, the earlier one winning a tie. A pt that is not finite gives segment
// -1 and leaves s unchanged; both straights report 0 here.
JPoint3d JGeoJD::Upright(JPoint3d pt, double& s, int* segment) const {
  pt.z = 0;
  int code = -1;
  JPoint3d result(0, 0, 0);
  double bestDist = 0;
  double bestS = 0;
  const bool usable = std::isfinite(pt.x) && std::isfinite(pt.y);
  auto offer = [&](const JPoint3d& c, int cd, double sv) {
    const double dist = G::GetLength(c, pt, 1);
    if (code == -1 || dist < bestDist) {
      code = cd;
      result = c;
      bestDist = dist;
      bestS = sv;
    }
  };

  // acc is the chainage at the start of the piece being tried, and q the start of the straight
  // being tried.
  double acc = 0;
  JPoint3d q = m_ptPrev;
  if (usable && !HasCurve()) {
    const JPoint3d foot = G::GetUprightPoint(m_ptPrev, m_ptJD, pt);
    if (G::PtInLine(m_ptPrev, m_ptJD, foot, 0.001) == 1) offer(foot, 0, acc + G::GetLength(foot, q, 1));
    offer(q, 0, acc);
    acc += G::GetLength(m_ptJD, q, 1);
    q = m_ptJD;
  } else if (usable) {
    JPoint3d foot = G::GetUprightPoint(m_ptPrev, m_ptTS, pt);
    if (G::PtInLine(m_ptPrev, m_ptTS, foot, 1e-5) == 1) offer(foot, 0, acc + G::GetLength(foot, q, 1));
    acc += G::GetLength(m_ptTS, q, 1);

    // Transition candidates carry their piece's start chainage; they are refined below.
    foot = G::GetUprightPoint(m_ptTS, m_ptSC, pt);
    // A transition competes through the foot on its chord and its outer end, which stand in for
    // the true nearest point when pieces are compared.
    if (G::PtInLine(m_ptTS, m_ptSC, foot, 1e-5) == 1) offer(foot, 1, acc);
    offer(m_ptTS, 1, acc);
    acc += m_dLs1;

    // Signed sweep from SC in the turn direction, so arcs beyond a half turn count on;
    // the arc's end directions themselves belong to the transitions.
    const double dir = G::GetAngle(m_ptCenter, pt, 1);
    const double sweep = Sweep(dir);
    if (sweep > 0 && sweep < ArcSpan()) {
      JPoint3d onArc = m_ptCenter;
      G::MovePtTo(onArc, m_dR, dir);
      offer(onArc, 2, acc + m_dR * sweep);
    }
    acc += m_dArcLen;

    foot = G::GetUprightPoint(m_ptCS, m_ptST, pt);
    if (G::PtInLine(m_ptCS, m_ptST, foot, 1e-5) == 1) offer(foot, 3, acc);
    offer(m_ptST, 3, acc);
    acc += m_dLs2;
    q = m_ptST;
  }

  if (usable && G::GetLength2(m_ptNext, q, 1) > 1e-5) {
    const JPoint3d foot = G::GetUprightPoint(q, m_ptNext, pt);
    if (G::PtInLine(q, m_ptNext, foot, 0.001) == 1) offer(foot, 0, acc + G::GetLength(foot, q, 1));
    offer(m_ptNext, 0, acc + G::GetLength(m_ptNext, q, 1));
  }

  if (segment) *segment = code;
  if (code == -1) return JPoint3d(0, 0, 0);
  if (code == 1) {
    double t = 0;
    result = m_rr1.Upright(pt, t, nullptr);
    s = bestS + t;
  } else if (code == 3) {
    double t = 0;
    result = m_rr2.Upright(pt, t, nullptr);
    s = bestS + m_dLs2 - t;
  } else {
    s = bestS;
  }
  return result;
}

// A point Upright cannot use gives 0, with segment -1.
double JGeoJD::GetLcByPt(JPoint3d pt, int* segment) const {
  double s = 0;
  Upright(pt, s, segment);
  return s;
}

// Treats a-b as an infinite line and returns the crossing nearest to a, with s counted from
// m_ptPrev. Without a crossing status is -1, s keeps its value and the origin is returned.
JPoint3d JGeoJD::Inter(JPoint3d a, JPoint3d b, double& s, int* status) const {
  if (status) *status = -1;
  a.z = 0;
  b.z = 0;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
      G::GetLength(a, b, 0) < 1e-10)
    return JPoint3d(0, 0, 0);

  bool found = false;
  JPoint3d best(0, 0, 0);
  double bestDist = 0;
  double bestS = 0;
  auto offer = [&](const JPoint3d& x, double sv) {
    const double dist = G::GetLength(x, a, 0);
    if (!found || dist < bestDist) {
      found = true;
      best = x;
      bestDist = dist;
      bestS = sv;
    }
  };
  auto leg = [&](const JPoint3d& from, const JPoint3d& to, double acc) {
    JPoint3d x;
    if (LineCrossesSegment(a, b, from, to, x)) offer(x, acc + G::GetLength(x, from, 1));
  };

  double acc = 0;
  if (!HasCurve()) {
    leg(m_ptPrev, m_ptJD, acc);
    acc += G::GetLength(m_ptJD, m_ptPrev, 1);
    leg(m_ptJD, m_ptNext, acc);
  } else {
    leg(m_ptPrev, m_ptTS, acc);
    acc += G::GetLength(m_ptTS, m_ptPrev, 1);

    double t = 0;
    int st = -1;
    JPoint3d x = m_rr1.Inter(a, b, t, &st);
    if (st == 1) offer(x, acc + t);
    acc += m_dLs1;

    // Line against the circle, keeping crossings on the arc (its ends included).
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double ulen = std::hypot(ux, uy);
    const double wx = a.x - m_ptCenter.x, wy = a.y - m_ptCenter.y;
    // With the line direction at unit length, crossings lie at -bq plus or minus the root of disc.
    // For a centre at the origin, R = 50, a = (-100,30) and b = (0,30), bq is -100 and disc 1600,
    // so u is 60 and 140 and x is -40 and 40.
    const double bq = (wx * ux + wy * uy) / ulen;
    const double disc = bq * bq - (wx * wx + wy * wy - m_dR * m_dR);
    // The slack keeps a tangent line that rounding has moved just off the circle; it then yields a
    // single crossing.
    if (disc >= -1e-9 * m_dR * m_dR) {
      const double sq = disc > 0 ? std::sqrt(disc) : 0;
      const double span = ArcSpan();
      for (double u : {-bq - sq, -bq + sq}) {
        JPoint3d c(a.x + u * ux / ulen, a.y + u * uy / ulen, 0);
        double sweep = Sweep(G::GetAngle(m_ptCenter, c, 1));
        // A crossing at SC can come out a hair before the arc's start, which reads as almost a
        // full turn; without this it would be rejected.
        if (sweep > k2Pi - 1e-9) sweep = 0;
        if (sweep <= span + 1e-9) offer(c, acc + m_dR * sweep);
        if (sq == 0) break;
      }
    }
    acc += m_dArcLen;

    st = -1;
    x = m_rr2.Inter(a, b, t, &st);
    if (st == 1) offer(x, acc + m_dLs2 - t);
    acc += m_dLs2;
    if (G::GetLength2(m_ptNext, m_ptST, 1) > 1e-5) leg(m_ptST, m_ptNext, acc);
  }

  if (!found) return JPoint3d(0, 0, 0);
  s = bestS;
  if (status) *status = 1;
  return best;
}

// The field order is the stored format and has to match SetDataString. The transition elements are
// not written.
std::string JGeoJD::GetDataString(const std::string& sep) const {
  using namespace quorview_alignment;
  std::vector<std::string> f;
  f.reserve(35);
  f.push_back(PointText(m_ptPrev));
  f.push_back(PointText(m_ptJD));
  f.push_back(PointText(m_ptNext));
  f.push_back(NumText(m_dR));
  f.push_back(NumText(m_dLs1));
  f.push_back(NumText(m_dLs2));
  f.push_back(NumText(m_dR01));
  f.push_back(NumText(m_dR02));
  f.push_back(NumText(m_nTerms));
  f.push_back(NumText(m_nDecimals));
  f.push_back(PointText(m_ptTS));
  f.push_back(PointText(m_ptST));
  f.push_back(PointText(m_ptSC));
  f.push_back(PointText(m_ptCS));
  f.push_back(PointText(m_ptCenter));
  f.push_back(NumText(m_nTurn));
  f.push_back(NumText(m_bArc));
  for (double v : {m_dBulge, m_dArcStart, m_dArcEnd, m_dQ1, m_dQ2, m_dP1, m_dP2, m_dT1, m_dT2,
                   m_dCenDir1, m_dCenDir2, m_dAlpha, m_dCurveLen, m_dArcLen})
    f.push_back(NumText(v));
  f.push_back(m_sAlpha);
  f.push_back(m_sT);
  f.push_back(m_sCurveLen);
  f.push_back(m_sE);
  return JoinFields(f, sep);
}

// A text with fewer fields leaves the remaining members as they were. m_rr1 and m_rr2 are not
// rebuilt, so run Calc before queries that reach the transitions.
void JGeoJD::SetDataString(const std::string& text, const std::string& sep) {
  using namespace quorview_alignment;
  FieldReader r(text, sep);
  r.Point(m_ptPrev);
  r.Point(m_ptJD);
  r.Point(m_ptNext);
  r.Num(m_dR);
  r.Num(m_dLs1);
  r.Num(m_dLs2);
  r.Num(m_dR01);
  r.Num(m_dR02);
  r.Int(m_nTerms);
  r.Int(m_nDecimals);
  r.Point(m_ptTS);
  r.Point(m_ptST);
  r.Point(m_ptSC);
  r.Point(m_ptCS);
  r.Point(m_ptCenter);
  r.Int(m_nTurn);
  r.Int(m_bArc);
  for (double* v : {&m_dBulge, &m_dArcStart, &m_dArcEnd, &m_dQ1, &m_dQ2, &m_dP1, &m_dP2, &m_dT1,
                    &m_dT2, &m_dCenDir1, &m_dCenDir2, &m_dAlpha, &m_dCurveLen, &m_dArcLen})
    r.Num(*v);
  r.Text(m_sAlpha);
  r.Text(m_sT);
  r.Text(m_sCurveLen);
  r.Text(m_sE);
}
