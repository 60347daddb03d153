/*
 * Turns an alignment element, given by a start point, an azimuth, a length and two radii, into a
 * straight, an arc or a clothoid, and answers points, perpendicular feet and line crossings on it.
 * Calc derives the computed fields from the inputs, and the const queries read those fields, so it
 * has to run again after an input changes. Shapes are solved in a local frame, which GetPt maps to
 * plan coordinates and GetPt00 maps back. Straights and arcs have closed formulas, while clothoid
 * feet and crossings are searched by halving and then refined. A curve type of -1 marks an element
 * without a usable result.
 */
#include "QuorView/JGeoRR.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AlignmentText.h"
#include "QuorView/CGeometry3D.h"
#include "core/AngleConst.h"

namespace {

using quorview::k2Pi;
using quorview::kHalfPi;
using quorview::kPi;

using G = CGeometry3D;

// Searches compare distances in plan, so heights are dropped before points are compared or
// returned.
JPoint3d Flat(JPoint3d p) {
  p.z = 0;
  return p;
}

// One halving step on [lo, hi] split at its middle: a candidate on the first chord is
// taken first, one on the second replaces it when nearer to ref; the interval and d
// follow the candidate taken. False when neither chord has one.
bool TakeNearerChord(bool ca, const JPoint3d& xa, bool cb, const JPoint3d& xb, const JPoint3d& ref,
                     double& lo, double& hi, double& d, JPoint3d& result) {
  bool taken = false;
  double best = 0;
  if (ca) {
    result = xa;
    best = G::GetLength(xa, ref, 1);
    taken = true;
    hi = lo / 2 + hi / 2;
    d = (lo + hi) / 2;
  }
  if (cb) {
    const double db = G::GetLength(xb, ref, 1);
    if (!taken || db < best) {
      result = xb;
      lo = lo / 2 + hi / 2;
      d = (lo + hi) / 2;
      taken = true;
    }
  }
  return taken;
}

}  // namespace

JGeoRR::JGeoRR() { Reset(); }

// Only stores the inputs. The curve type stays at -1, and queries answer with their fallbacks,
// until Calc runs.
JGeoRR::JGeoRR(const JPoint3d& start, double azimuth, double length, double r1, double r2,
               int turn, int terms, int spare) {
  Reset();
  m_ptStart = start;
  m_dAzimuth = azimuth;
  m_dLength = length;
  m_dR1 = r1;
  m_dR2 = r2;
  m_nTurn = turn;
  m_nTerms = terms;
  m_nSpare = spare;
}

void JGeoRR::Reset() {
  m_ptStart = JPoint3d();
  m_dAzimuth = 0;
  m_dLength = 0;
  m_dR1 = 0;
  m_dR2 = 0;
  m_nTurn = 0;
  m_nTerms = 3;
  m_nSpare = 3;
  m_dSpare = 0;
  ClearComputed();
}

// A radius near zero stands for a straight end. Examples: (0, 0) gives 0, (100, 100) gives 1, (0,
// 100) gives 2, (300, 100) gives 3 and (300, -100) gives 4. Equality is tested first, so two zero
// radii are a straight and not type 2.
int JGeoRR::JustCurveType(double r1, double r2) {
  if (std::fabs(r1 - r2) < 1e-5) return std::fabs(r1) <= 1e-5 ? 0 : 1;
  if (std::fabs(r1) < 1e-5 || std::fabs(r2) < 1e-5) return 2;
  if (r1 * r2 > 0) return 3;
  return 4;
}

// An explicit turn wins over the signs of the radii. With no turn set, radii (-100, 0) fall back
// to the first radius and give -1.
int JGeoRR::TurnSign() const {
  if (m_nTurn > 0) return 1;
  if (m_nTurn < 0) return -1;
  // An unset turn follows the radii, which carry it.
  const double r = std::fabs(m_dR2) > 1e-5 ? m_dR2 : m_dR1;
  return r < 0 ? -1 : 1;
}

// Leaves the inputs alone. The type -1 set here is what GetPtByLen, Upright and Inter test before
// they use any computed field.
void JGeoRR::ClearComputed() {
  m_ptEnd = JPoint3d();
  m_dAzimuthEnd = 0;
  m_ptLocalStart = JPoint3d();
  m_dRotOffset = 0;
  m_dFlatR = 0;
  m_dSharpR = 0;
  m_dFlatLs = 0;
  m_dSharpLs = 0;
  m_ptLocalSharp = JPoint3d();
  m_dA = 0;
  m_nCurveType = -1;
  m_nSense = 0;
}

// Finite inputs can still overflow on the way, so Calc checks its results here and discards all of
// them if one is infinite or NaN.
bool JGeoRR::ComputedFinite() const {
  const double v[] = {m_ptEnd.x,        m_ptEnd.y,        m_ptEnd.z,   m_dAzimuthEnd,
                      m_ptLocalStart.x, m_ptLocalStart.y, m_dRotOffset, m_dFlatR,
                      m_dSharpR,        m_dFlatLs,        m_dSharpLs,  m_ptLocalSharp.x,
                      m_ptLocalSharp.y, m_dA};
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}

void JGeoRR::Calc() {
  // Every run starts clean, so an element whose input became unusable answers nothing
  // from an earlier run.
  ClearComputed();
  if (!std::isfinite(m_ptStart.x) || !std::isfinite(m_ptStart.y) || !std::isfinite(m_ptStart.z) ||
      !std::isfinite(m_dAzimuth) || !std::isfinite(m_dLength) || !std::isfinite(m_dR1) ||
      !std::isfinite(m_dR2))
    return;

  const double L = m_dLength;
  const int n = m_nTerms;
  const int turn = TurnSign();
  const int type = JustCurveType(m_dR1, m_dR2);

  if (type == 0 || type == 1) {
    // Straights and arcs use a local frame at the start with +x along the start
    // tangent, so the same mapping (GetPt) serves every curve type.
    m_nCurveType = type;
    m_nSense = 1;
    // Straights and arcs keep their whole length in m_dSharpLs, which their queries read instead
    // of m_dLength.
    m_dSharpLs = L;
    if (type == 0) {
      m_ptLocalSharp = JPoint3d(L, 0, 0);
      m_dAzimuthEnd = m_dAzimuth;
    } else {
      const double r = m_dR1;
      const double phi = L / r;
      // 2r sin²(phi/2) equals r(1 - cos phi) but does not cancel digits when phi is small. For r =
      // 100 and L = 50, phi is 0.5 and the local end is about (47.94, 12.24).
      const double half = std::sin(phi / 2);
      m_dFlatR = r;
      m_dSharpR = r;
      m_ptLocalSharp = JPoint3d(r * std::sin(phi), 2 * r * half * half, 0);
      m_dAzimuthEnd = m_dAzimuth + phi;
    }
    G::ValidAngle(m_dAzimuthEnd, 1);
    // The end takes over the start height; only x and y come through the mapping. GetPt can be
    // used already because the local start and the rotation offset are still zero.
    m_ptEnd = m_ptStart;
    const JPoint3d end = GetPt(m_ptLocalSharp);
    m_ptEnd.x = end.x;
    m_ptEnd.y = end.y;
    if (!ComputedFinite()) ClearComputed();
    return;
  }

  // r becomes the radius of the sharper end and rf that of the flatter one, with 0 for a straight
  // end. s is 1 when the curve tightens along the element and -1 when it opens out.
  double r = m_dR1;
  double rf = 0;
  int s = -1;
  if (type == 2) {
    if (std::fabs(m_dR1) < 1e-5) {
      r = m_dR2;
      s = 1;
    }
  } else {
    rf = m_dR2;
    if (std::fabs(m_dR2) < std::fabs(m_dR1)) {
      r = m_dR2;
      rf = m_dR1;
      s = 1;
    }
  }
  // The local clothoid runs from flat to sharp. An element that opens out is walked against it,
  // where a left bend looks like a right one, so both radii change sign. Radii (100, 0) give s =
  // -1 and r = -100.
  r *= s;
  rf *= s;

  // Leaves before the general case, where a zero length would leave no clothoid parameter to work
  // with. The type stays valid while m_dA and m_dSharpLs stay 0, which ClothoidPtByLen recognises.
  if (std::fabs(L) < 1e-5) {
    m_dFlatR = rf;
    m_dSharpR = r;
    m_nCurveType = type;
    m_nSense = s;
    m_ptEnd = m_ptStart;
    m_dAzimuthEnd = m_dAzimuth;
    m_ptLocalStart = m_ptStart;
    return;
  }

  double ls = L;
  double lf = 0;
  double A = 0;
  JPoint3d F(0, 0, 0);
  double thF = 0;
  if (type == 2) {
    A = G::ClothoidA(L, std::fabs(r));
  } else {
    // On a clothoid, length times radius is constant, so ls * r = lf * rf, and for radii of one
    // sign ls - lf = L. Radii 300 and 100 with L = 40 give ls = 300 * 40 / 200 = 60, A² = 6000 and
    // lf = 6000 / 300 = 20.
    ls = rf * L / (rf - r);
    A = G::ClothoidA(ls, std::fabs(r));
    lf = G::ClothoidLs(A, std::fabs(rf));
    const JPoint3d K = G::ClothoidCirCen(lf, rf, n) + JPoint3d(0, rf, 0);
    F = G::ClothoidPtByLc(lf, ls, r, n);
    // The tangent is square to the radius, so its direction is the angle from the centre to the
    // point plus a quarter turn. s is included because the bend is mirrored in the local frame
    // when the element is walked backwards.
    thF = G::GetAngle(K, F, 1) + s * turn * kHalfPi;
  }
  const JPoint3d K2 = G::ClothoidCirCen(ls, r, n) + JPoint3d(0, r, 0);
  const JPoint3d S = G::ClothoidPtByLc(ls, ls, r, n);
  double thS = G::GetAngle(K2, S, 1) + s * turn * kHalfPi;
  G::ValidAngle(thS, 1);
  const double chord = G::GetLength(F, S, 1);
  const double phi = G::GetAngle(F, S, 1);

  double delta = 0;
  // The element starts at the sharp point S and heads against the local direction, hence the extra
  // half turn in the offset. The offset makes the local heading at the start land on m_dAzimuth.
  if (s < 0) {
    m_ptLocalStart = S;
    m_dRotOffset = kPi - thS;
    delta = thF - thS;
    m_ptEnd = G::Polar(m_ptStart, m_dAzimuth - (thS - phi), chord);
  } else {
    // The element starts at the flat point F and follows the local direction, so turning by -thF
    // aligns its start tangent with m_dAzimuth. The end lies one chord away, at the chord's angle
    // relative to that tangent.
    m_ptLocalStart = F;
    m_dRotOffset = -thF;
    delta = thS - thF;
    m_ptEnd = G::Polar(m_ptStart, m_dAzimuth + phi - thF, chord);
  }
  m_dAzimuthEnd = m_dAzimuth + delta;
  G::ValidAngle(m_dAzimuthEnd, 1);

  m_dFlatR = rf;
  m_dSharpR = r;
  m_dFlatLs = lf;
  m_dSharpLs = ls;
  m_ptLocalSharp = S;
  m_dA = A;
  m_nCurveType = type;
  m_nSense = s;
  if (!ComputedFinite()) ClearComputed();
}

// A clothoid turns by l / (2R) from its origin, so the part before the flat end is subtracted.
// Radii 300 and 100 with L = 40 give 60 / 200 - 20 / 600, about 0.267 radians. Zero radii are
// skipped to avoid dividing by them.
double JGeoRR::GetAngle() const {
  switch (m_nCurveType) {
    case 1:
      return std::fabs(m_dSharpR) < 1e-5 ? 0 : m_dSharpLs / m_dSharpR;
    case 2:
    case 3:
    case 4: {
      double a = std::fabs(m_dSharpR) < 1e-5 ? 0 : m_dSharpLs / m_dSharpR / 2;
      if (std::fabs(m_dFlatR) > 1e-5) a -= m_dFlatLs / m_dFlatR / 2;
      return a;
    }
    default:
      return 0;
  }
}

// Shifts the local start onto m_ptStart, then turns about m_ptStart. GetPt00 undoes the two steps
// in reverse order, so a change to one method needs the matching change in the other.
JPoint3d JGeoRR::GetPt(JPoint3d p) const {
  G::MovePtTo(p, m_ptLocalStart, m_ptStart);
  const double a = m_dAzimuth + m_dRotOffset;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double dx = p.x - m_ptStart.x;
  const double dy = p.y - m_ptStart.y;
  p.x = m_ptStart.x + dx * c - dy * s;
  p.y = m_ptStart.y + dx * s + dy * c;
  return p;
}

JPoint3d JGeoRR::GetPt00(JPoint3d p) const {
  const double a = -(m_dAzimuth + m_dRotOffset);
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double dx = p.x - m_ptStart.x;
  const double dy = p.y - m_ptStart.y;
  p.x = m_ptStart.x + dx * c - dy * s;
  p.y = m_ptStart.y + dx * s + dy * c;
  G::MovePtTo(p, m_ptStart, m_ptLocalStart);
  return p;
}

// Centre at the sharp end. The series gives the shift of the circle from the local axes, and
// adding r along y reaches the centre. Where there is no radius the start point is returned, so
// that answer alone does not prove a centre exists.
JPoint3d JGeoRR::CirCen() const {
  if (m_nCurveType == 1) return GetPt(m_ptLocalStart + JPoint3d(0, m_dSharpR, 0));
  if (!IsClothoid() || std::fabs(m_dSharpR) < 1e-5) return m_ptStart;
  return GetPt(G::ClothoidCirCen(m_dSharpLs, m_dSharpR, m_nTerms) + JPoint3d(0, m_dSharpR, 0));
}

JPoint3d JGeoRR::CirCenC() const {
  if (m_nCurveType == 1) return GetPt(m_ptLocalStart + JPoint3d(0, m_dFlatR, 0));
  if (!IsClothoid() || std::fabs(m_dFlatR) < 1e-5) return m_ptStart;
  return GetPt(G::ClothoidCirCen(m_dFlatLs, m_dFlatR, m_nTerms) + JPoint3d(0, m_dFlatR, 0));
}

// With a positive sense the flat end comes first, so the start centre is the flat one; otherwise
// the two swap. For an arc both radii are the same and either call gives the same centre.
JPoint3d JGeoRR::CirCenSt() const { return m_nSense > 0 ? CirCenC() : CirCen(); }

JPoint3d JGeoRR::CirCenEd() const { return m_nSense > 0 ? CirCen() : CirCenC(); }

// Returns 0 with the start point and start azimuth when nothing is computed or d is not finite,
// and 1 otherwise. d is not limited to the element, and azimuth may be null.
int JGeoRR::GetPtByLen(JPoint3d& out, double d, double* azimuth) const {
  if (m_nCurveType < 0 || !std::isfinite(d)) {
    out = m_ptStart;
    if (azimuth) *azimuth = m_dAzimuth;
    return 0;
  }
  if (m_nCurveType <= 1) return LinePtByLen(out, d, azimuth);
  return ClothoidPtByLen(out, d, azimuth);
}

// A distance outside the element continues the same line or circle, so callers that need a point
// on the element clamp d first.
int JGeoRR::LinePtByLen(JPoint3d& out, double d, double* azimuth) const {
  double az = m_dAzimuth;
  if (m_nCurveType == 1 && std::fabs(m_dSharpR) >= 1e-5) {
    const double r = m_dSharpR;
    const double phi = d / r;
    const double half = std::sin(phi / 2);
    out = GetPt(m_ptLocalStart + JPoint3d(r * std::sin(phi), 2 * r * half * half, 0));
    az += phi;
  } else {
    out = GetPt(m_ptLocalStart + JPoint3d(d, 0, 0));
  }
  G::FixAngle(az);
  if (azimuth) *azimuth = az;
  return 1;
}

int JGeoRR::ClothoidPtByLen(JPoint3d& out, double d, double* azimuth) const {
  const int turn = TurnSign();
  // l is the distance from the clothoid's own origin. With ls = 60 and lf = 20, d = 10 gives l =
  // 30 on a tightening element and l = 50 on an opening one.
  const double l = m_nSense < 0 ? m_dSharpLs - d : d + m_dFlatLs;
  double az = 0;
  // At or before the origin the series is not used; the point falls back to the element end on the
  // origin's side, with its azimuth.
  if (l < 1e-5) {
    out = m_nSense > 0 ? m_ptStart : m_ptEnd;
    az = m_nSense > 0 ? m_dAzimuth : m_dAzimuthEnd;
  } else if (std::fabs(m_dSharpLs * m_dSharpR) < 1e-10 || std::fabs(m_dA) < 1e-10) {
    // A zero-length transition carries no clothoid: go on along its tangent.
    out = G::Polar(m_ptStart, m_dAzimuth, d);
    out.z = 0;
    az = m_dAzimuth;
  } else {
    out = GetPt(G::ClothoidPtByLc(l, m_dSharpLs, m_dSharpR, m_nTerms));
    if (azimuth) {
      // The radius at l takes the same sign as the local sharp radius. Mapping its centre to plan
      // lets the tangent follow from centre and point, with the true turn and no sense factor.
      const double rho = G::ClothoidR(l, m_dA) * m_nSense * turn;
      if (std::fabs(rho) < 1e-5) {
        az = m_dAzimuth;
      } else {
        const JPoint3d K = GetPt(G::ClothoidCirCen(l, rho, m_nTerms) + JPoint3d(0, rho, 0));
        az = G::GetAngle(K, out, 1) + turn * kHalfPi;
      }
    }
  }
  if (azimuth) *azimuth = az;
  return 1;
}

// Returns the foot with z = 0 and puts its distance along the element in d. An unusable element or
// point gives the start, d = 0 and converged 0. Straights and arcs are solved directly, so they
// report 1.
JPoint3d JGeoRR::Upright(JPoint3d pt, double& d, int* converged) const {
  if (converged) *converged = 0;
  if (m_nCurveType < 0 || !std::isfinite(pt.x) || !std::isfinite(pt.y)) {
    d = 0;
    return Flat(m_ptStart);
  }
  pt.z = 0;
  if (m_nCurveType == 0 || m_nCurveType == 1) {
    const JPoint3d foot = m_nCurveType == 0 ? LineUpright(pt, d) : ArcUpright(pt, d);
    if (converged) *converged = 1;
    return foot;
  }
  return ClothoidUpright(pt, d, converged);
}

JPoint3d JGeoRR::LineUpright(JPoint3d pt, double& d) const {
  // A negative length puts the far end below 0, and std::clamp requires ordered bounds. With a
  // length of 50, a foot at 70 is moved back to the end at 50.
  const double lo = std::min(0.0, m_dSharpLs);
  const double hi = std::max(0.0, m_dSharpLs);
  d = std::clamp(GetPt00(pt).x - m_ptLocalStart.x, lo, hi);
  JPoint3d foot;
  LinePtByLen(foot, d, nullptr);
  return Flat(foot);
}

JPoint3d JGeoRR::ArcUpright(JPoint3d pt, double& d) const {
  const double r = m_dSharpR;
  if (std::fabs(r) < 1e-5) return LineUpright(pt, d);
  const JPoint3d local = GetPt00(pt);
  const double vx = local.x - m_ptLocalStart.x;
  const double vy = local.y - m_ptLocalStart.y - r;
  const double sr = r < 0 ? -1.0 : 1.0;
  // Parameter of the circle point towards pt, counted from the start in the turn.
  const double circ = k2Pi * std::fabs(r);
  // Multiplying by sr makes the formula hold for both turns. With r = 100 and a point level with
  // the centre on the +x side, the angle is pi / 2 and t is about 157.08.
  double t = std::atan2(sr * vx, -sr * vy) * r;
  const double L = m_dSharpLs;
  // atan2 covers half a turn each way, so t is wrapped to the sign of L. With r = 100 and L = 50,
  // t = -10 becomes about 618.3, which is past the end, and the nearer end is chosen below.
  if (L >= 0) {
    if (t < 0) t += circ;
  } else if (t > 0) {
    t -= circ;
  }
  const bool inside = L >= 0 ? t <= L : t >= L;
  if (inside) {
    d = t;
  } else {
    JPoint3d a, b;
    LinePtByLen(a, 0, nullptr);
    LinePtByLen(b, L, nullptr);
    d = G::GetLength(Flat(a), pt, 0) <= G::GetLength(Flat(b), pt, 0) ? 0 : L;
  }
  JPoint3d foot;
  LinePtByLen(foot, d, nullptr);
  return Flat(foot);
}

// Halves the element towards the chord holding the foot, then refines the distance with Newton
// steps. converged reports 1 if either stage settles.
JPoint3d JGeoRR::ClothoidUpright(JPoint3d p, double& d, int* converged) const {
  double lo = 0;
  double hi = m_dLength;
  double m = (lo + hi) / 2;
  JPoint3d result(0, 0, 0);
  int conv = 0;
  // ClothoidPtByLen can hand back the start or end point with its height, which would distort the
  // plan distances, so z is dropped.
  auto at = [this](double x) {
    JPoint3d q;
    ClothoidPtByLen(q, x, nullptr);
    return Flat(q);
  };
  for (int it = 0; it < 30; ++it) {
    const double mid = lo / 2 + hi / 2;
    const JPoint3d pa = at(lo), pm = at(mid), pb = at(hi);
    const JPoint3d fa = G::GetUprightPoint(pa, pm, p);
    const JPoint3d fb = G::GetUprightPoint(pm, pb, p);
    const bool ca = G::PtInLine(pa, pm, fa, 0.003) == 1;
    const bool cb = G::PtInLine(pm, pb, fb, 0.003) == 1;
    if (ca || cb) {
      TakeNearerChord(ca, fa, cb, fb, p, lo, hi, d, result);
    } else {
      // With no foot on either chord, as for a point past an end, the half with the nearest sample
      // is kept. On [0, 40] the samples are 0, 10, 20 and 30, and a tie goes to the second half.
      const double quarter = (hi - lo) / 4;
      const double pos[4] = {lo, lo + quarter, mid, mid + quarter};
      JPoint3d pts[4];
      double dist[4];
      for (int i = 0; i < 4; ++i) {
        pts[i] = at(pos[i]);
        dist[i] = G::GetLength(pts[i], p, 1);
      }
      const int i1 = dist[1] < dist[0] ? 1 : 0;
      const int i2 = dist[3] < dist[2] ? 3 : 2;
      if (dist[i2] <= dist[i1]) {
        result = pts[i2];
        d = pos[i2];
        lo = mid;
      } else {
        result = pts[i1];
        d = pos[i1];
        hi = mid;
      }
    }
    // While feet are found on chords, d moves by a quarter of the interval per pass. For a length
    // of 100 the thirtieth pass still moves it by about 4.7e-8, so there only the refinement can
    // set conv.
    if (std::fabs(m - d) < 1e-8) {
      conv = 1;
      break;
    }
    m = d;
  }

  // The halving only settles on the polyline of its samples (a foot may sit several
  // centimetres from the true one); polish to where p - P(l) is normal to the tangent.
  const double lo0 = std::min(0.0, m_dLength);
  const double hi0 = std::max(0.0, m_dLength);
  const double h = std::max(1e-6, 1e-6 * (hi0 - lo0));
  // Offset from p to the curve point measured along the unit tangent; it is zero at a true foot.
  // Two samples that coincide give no tangent, and 0 is returned instead of dividing by zero.
  auto slope = [&](double x) {
    const JPoint3d q = at(x), q1 = at(x + h), q0 = at(x - h);
    const double tx = q1.x - q0.x, ty = q1.y - q0.y;
    const double tl = std::hypot(tx, ty);
    return tl > 0 ? ((q.x - p.x) * tx + (q.y - p.y) * ty) / tl : 0.0;
  };
  double l = std::clamp(d, lo0, hi0);
  bool settled = false;
  for (int it = 0; it < 40 && hi0 > lo0; ++it) {
    const double g = slope(l);
    const double dg = (slope(l + h) - slope(l - h)) / (2 * h);
    // The negated test also stops on NaN, which a plain comparison with <= would let through.
    if (!(std::fabs(dg) > 1e-12)) break;
    // Clamping keeps the step on the element. If the foot lies beyond an end, l stays at that end
    // on the next pass and counts as settled.
    const double next = std::clamp(l - g / dg, lo0, hi0);
    if (std::fabs(next - l) < 1e-10) {
      settled = true;
      break;
    }
    l = next;
  }
  if (settled) {
    const JPoint3d foot = at(l);
    // The slope is zero at a farthest point too, so the refined foot is taken only if it is no
    // farther from p than the halving result.
    if (G::GetLength(foot, p, 0) <= G::GetLength(Flat(result), p, 0) + 1e-9) {
      result = foot;
      d = l;
      conv = 1;
    }
  }
  if (converged) *converged = conv;
  return result;
}

double JGeoRR::GetLcByPt(JPoint3d pt, int* converged) const {
  double d = 0;
  Upright(pt, d, converged);
  return d;
}

// Failure returns the origin with status -1 and leaves d unchanged. The origin may also be a real
// crossing, so callers need status to tell the two apart.
JPoint3d JGeoRR::Inter(JPoint3d a, JPoint3d b, double& d, int* status) const {
  if (status) *status = -1;
  a.z = 0;
  b.z = 0;
  if (m_nCurveType < 0 || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
      !std::isfinite(b.y) || G::GetLength(a, b, 0) < 1e-10)
    return JPoint3d(0, 0, 0);
  if (m_nCurveType <= 1) return LineArcInter(a, b, d, status);
  return ClothoidInter(a, b, d, status);
}

JPoint3d JGeoRR::ClothoidInter(JPoint3d a, JPoint3d b, double& d, int* status) const {
  double lo = 0;
  double hi = m_dLength;
  double m = (lo + hi) / 2;
  JPoint3d result(0, 0, 0);
  bool found = false;
  auto at = [this](double x) {
    JPoint3d q;
    ClothoidPtByLen(q, x, nullptr);
    return Flat(q);
  };
  for (int it = 0; it < 30; ++it) {
    const double mid = lo / 2 + hi / 2;
    const JPoint3d pa = at(lo), pm = at(mid), pb = at(hi);
    JPoint3d xa, xb;
    const int ra = G::GetLineIntersect(a, b, pa, pm, xa);
    const int rb = G::GetLineIntersect(a, b, pm, pb, xb);
    const bool ca = ra == 1 || ra == 4;
    const bool cb = rb == 1 || rb == 4;
    const bool taken = TakeNearerChord(ca, xa, cb, xb, a, lo, hi, d, result);
    found = found || taken;
    if (std::fabs(m - d) < 1e-8) break;
    m = d;
  }
  if (!found) return JPoint3d(0, 0, 0);

  // The halving ends on a chord and may lose the crossing where two chords both claim it;
  // polish to the curve point on the line.
  const double lo0 = std::min(0.0, m_dLength);
  const double hi0 = std::max(0.0, m_dLength);
  const double len = G::GetLength(a, b, 0);
  const double h = std::max(1e-6, 1e-6 * (hi0 - lo0));
  // Signed distance of the curve point from the line through a and b; the crossing is where it
  // becomes zero.
  auto side = [&](double x) {
    const JPoint3d q = at(x);
    return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / len;
  };
  double l = std::clamp(d, lo0, hi0);
  for (int it = 0; it < 40; ++it) {
    const double f = side(l);
    if (std::fabs(f) < 1e-10) break;
    const double df = (side(l + h) - side(l - h)) / (2 * h);
    if (!(std::fabs(df) > 1e-12)) break;
    l = std::clamp(l - f / df, lo0, hi0);
  }
  // If the refinement does not reach the line, the chord crossing from the halving is kept, and
  // status is still 1.
  if (std::fabs(side(l)) < 1e-7) {
    result = at(l);
    d = l;
  }
  if (status) *status = 1;
  return result;
}

JPoint3d JGeoRR::LineArcInter(JPoint3d a, JPoint3d b, double& d, int* status) const {
  // Work in the local frame, where the element starts at its local start point
  // heading along +x.
  const JPoint3d la = GetPt00(a);
  const JPoint3d lb = GetPt00(b);
  const double ox = la.x - m_ptLocalStart.x;
  const double oy = la.y - m_ptLocalStart.y;
  const double ex = lb.x - la.x;
  const double ey = lb.y - la.y;
  const double elen = std::hypot(ex, ey);
  const double L = m_dSharpLs;
  const double tol = 1e-7;
  std::vector<double> params;  // distances along the element

  if (m_nCurveType == 0 || std::fabs(m_dSharpR) < 1e-5) {
    // The parallel test scales with the line's length, so the spacing of a and b does not affect
    // it.
    if (std::fabs(ey) < 1e-12 * elen) return JPoint3d(0, 0, 0);
    // The line o + u*e meets the x axis at u = -oy/ey.
    params.push_back(ox - oy * ex / ey);
  } else {
    const double r = m_dSharpR;
    const double ux = ex / elen;
    const double uy = ey / elen;
    // Circle centre (0, r) relative to the local start.
    const double wx = ox;
    const double wy = oy - r;
    // With a unit direction, distances u along the line solve u² + 2 bq u + cq = 0. The line is
    // not cut at a or b, so u may be negative.
    const double bq = wx * ux + wy * uy;
    const double cq = wx * wx + wy * wy - r * r;
    double disc = bq * bq - cq;
    if (disc < 0) {
      // Rounding can push a touching line slightly below zero. Down to -1e-9 r², which is -1e-5
      // for r = 100, it counts as tangent and yields one point.
      if (disc < -1e-9 * r * r) return JPoint3d(0, 0, 0);
      disc = 0;
    }
    const double sq = std::sqrt(disc);
    const double sr = r < 0 ? -1.0 : 1.0;
    const double circ = k2Pi * std::fabs(r);
    for (double u : {-bq - sq, -bq + sq}) {
      const double vx = wx + u * ux;
      const double vy = wy + u * uy;
      double t = std::atan2(sr * vx, -sr * vy) * r;
      if (L >= 0 && t < -tol) t += circ;
      if (L < 0 && t > tol) t -= circ;
      // A crossing at the start can come out just short of a full circle; it is put back to 0 so
      // that the range check does not reject it.
      if (L >= 0 && t > circ - tol) t = 0;
      params.push_back(t);
      if (sq == 0) break;
    }
  }

  // The range is widened by tol so that crossings at the ends survive rounding, and accepted
  // values are then clamped back onto the element. Of two crossings the one nearer to a wins.
  const double lo = std::min(0.0, L) - tol;
  const double hi = std::max(0.0, L) + tol;
  bool found = false;
  JPoint3d best(0, 0, 0);
  double bestDist = 0;
  double bestT = 0;
  for (double t : params) {
    if (!(t >= lo && t <= hi)) continue;
    t = std::clamp(t, std::min(0.0, L), std::max(0.0, L));
    JPoint3d q;
    LinePtByLen(q, t, nullptr);
    q = Flat(q);
    const double dist = G::GetLength(q, a, 0);
    if (!found || dist < bestDist) {
      found = true;
      best = q;
      bestDist = dist;
      bestT = t;
    }
  }
  if (!found) return JPoint3d(0, 0, 0);
  d = bestT;
  if (status) *status = 1;
  return best;
}

// Writes inputs and computed values in a fixed order that SetDataString repeats. A field added,
// removed or moved here needs the same change there.
std::string JGeoRR::GetDataString(const std::string& sep) const {
  using namespace quorview_alignment;
  std::vector<std::string> f;
  f.reserve(20);
  f.push_back(NumText(m_dSpare));
  f.push_back(NumText(m_nCurveType));
  f.push_back(PointText(m_ptStart));
  f.push_back(NumText(m_dAzimuth));
  f.push_back(NumText(m_dLength));
  f.push_back(NumText(m_dR1));
  f.push_back(NumText(m_dR2));
  f.push_back(NumText(m_nTurn));
  f.push_back(PointText(m_ptEnd));
  f.push_back(NumText(m_dAzimuthEnd));
  f.push_back(PointText(m_ptLocalStart));
  f.push_back(NumText(m_dRotOffset));
  f.push_back(NumText(m_dFlatR));
  f.push_back(NumText(m_dSharpR));
  f.push_back(NumText(m_dFlatLs));
  f.push_back(NumText(m_dSharpLs));
  f.push_back(PointText(m_ptLocalSharp));
  f.push_back(NumText(m_dA));
  f.push_back(NumText(m_nSense));
  f.push_back(NumText(m_nTerms));
  return JoinFields(f, sep);
}

// Computed fields are taken from the text as read and Calc is not run. m_nSpare is not part of the
// text and keeps its value.
void JGeoRR::SetDataString(const std::string& text, const std::string& sep) {
  using namespace quorview_alignment;
  FieldReader r(text, sep);
  r.Num(m_dSpare);
  r.Int(m_nCurveType);
  r.Point(m_ptStart);
  r.Num(m_dAzimuth);
  r.Num(m_dLength);
  r.Num(m_dR1);
  r.Num(m_dR2);
  r.Int(m_nTurn);
  r.Point(m_ptEnd);
  r.Num(m_dAzimuthEnd);
  r.Point(m_ptLocalStart);
  r.Num(m_dRotOffset);
  r.Num(m_dFlatR);
  r.Num(m_dSharpR);
  r.Num(m_dFlatLs);
  r.Num(m_dSharpLs);
  r.Point(m_ptLocalSharp);
  r.Num(m_dA);
  r.Int(m_nSense);
  r.Int(m_nTerms);
}
