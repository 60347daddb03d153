/*
 * Computes normals, projections, angles, intersections and orientation for vectors and for planes
 * written as ax + by + cz + d = 0. The methods keep no state, and the plane overloads mostly turn
 * (a, b, c) into a vector and work on that. Lines are a start point plus a direction whose length
 * counts: parameters 0 to 1 span the segment. Degenerate input yields zero results or flags
 * written through optional pointers.
 */
#include "QuorView/JGeo.h"

#include <cmath>

#include "core/AngleConst.h"

namespace {

using quorview::kHalfPi;

JVector Vec3(double x, double y, double z) { return JVector(x, y, z, 0); }

double Det3(const JVector& r0, const JVector& r1, const JVector& r2) {
  return r0.x * (r1.y * r2.z - r1.z * r2.y) - r0.y * (r1.x * r2.z - r1.z * r2.x) +
         r0.z * (r1.x * r2.y - r1.y * r2.x);
}

}  // namespace

// The comparison is strict, so a tol of 0 rejects even equal values, and NaN matches nothing.
bool JGeo::equivalent(double a, double b, double tol) { return std::fabs(a - b) < tol; }

bool JGeo::equivalent(const JVector& u, const JVector& v, double tol) {
  return equivalent(u.x, v.x, tol) && equivalent(u.y, v.y, tol) && equivalent(u.z, v.z, tol);
}

// On failure n stays the raw cross product, not a unit vector, so test ok before using it.
JVector JGeo::calcNormal(const JVector& u, const JVector& v, bool* ok) {
  JVector n = u.Cross(v);
  const double len = n.length();
  const bool good = std::isfinite(len) && len > 0;
  if (good) n = n * (1.0 / len);
  if (ok) *ok = good;
  return n;
}

JVector JGeo::calcNormal(const JVector& p0, const JVector& p1, const JVector& p2, bool* ok) {
  return calcNormal(p1 - p0, p2 - p0, ok);
}

JVector JGeo::calcProjection(const JVector& v, const JVector& onto) {
  const double oo = onto.Dot(onto);
  if (oo == 0) return JVector(0, 0, 0, 0);
  return onto * (v.Dot(onto) / oo);
}

// Since d is used unscaled, (a, b, c) must have unit length. With normal (0, 0, 1) and d = -5, the
// point (1, 2, 8) is 3 away and lands on (1, 2, 5).
JVector JGeo::calcProjection(const JVector& p, const JPlane& pl) {
  JVector n = Vec3(pl.a, pl.b, pl.c);
  n.Normalize();
  return p - n * (p.Dot(n) + pl.d);
}

double JGeo::calcAngle(const JVector& u, const JVector& v) {
  const double lens = u.length() * v.length();
  if (lens == 0) return 0;
  double c = u.Dot(v) / lens;
  // Rounding can push the cosine of parallel vectors just past 1.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return std::acos(c);
}

// Signed: positive when v leans towards the plane's normal, negative when away from it.
double JGeo::calcAngle(const JVector& v, const JPlane& pl) {
  return kHalfPi - calcAngle(v, Vec3(pl.a, pl.b, pl.c));
}

double JGeo::calcAngle(const JPlane& p1, const JPlane& p2) {
  return calcAngle(Vec3(p1.a, p1.b, p1.c), Vec3(p2.a, p2.b, p2.c));
}

JVector JGeo::calcIntersect(const JVector& P, const JVector& D, const JPlane& pl, bool* hit,
                            bool* inPlane, double* t) {
  if (hit) *hit = false;
  if (inPlane) *inPlane = false;
  if (t) *t = 0;
  const double den = pl.a * D.x + pl.b * D.y + pl.c * D.z;
  const double num = pl.a * P.x + pl.b * P.y + pl.c * P.z + pl.d;
  if (den == 0) {
    if (hit && std::fabs(num) < 1e-6) {
      *hit = true;
      if (inPlane) *inPlane = true;
    }
    return P;
  }
  // For P = (0, 0, 4), D = (0, 0, -8) and the plane z = 1, num is 3 and den is -8, so s = 0.375. A
  // point outside the segment is still returned, with hit left false.
  const double s = -num / den;
  if (hit && s >= 0 && s <= 1) *hit = true;
  if (t) *t = s;
  JVector r = P + D * s;
  r.w = 0;
  return r;
}

JVector JGeo::calcIntersect(const JVector& P1, const JVector& D1, const JVector& P2,
                            const JVector& D2, bool checkCoplanar, bool* hit, bool* overlap,
                            double* t) {
  if (hit) *hit = false;
  if (overlap) *overlap = false;
  if (t) *t = 0;
  const JVector zero(0, 0, 0, 0);
  if (D1.length() == 0 || D2.length() == 0) return zero;
  const JVector v = P2 - P1;
  const JVector c = D1.Cross(D2);
  const double L = c.Dot(c);
  bool coplanar = true;
  if (checkCoplanar) coplanar = std::fabs(Det3(v, D1, D2)) < 1e-6;

  // L is the squared lengths of D1 and D2 times the squared sine between them, so this bound
  // depends on length as well as angle.
  if (std::fabs(L) < 1e-6) {
    JVector e = v;
    // Coinciding starts give no direction to compare with D1, so the second segment's far end is
    // used.
    if (e.x == 0 && e.y == 0 && e.z == 0) e = P2 + D2 - P1;
    JVector d1 = D1;
    e.Normalize();
    d1.Normalize();
    if (!equivalent(e, d1) && !equivalent(e, -d1)) return zero;
    if (hit) *hit = true;
    if (overlap) *overlap = true;
    const double d22 = D2.Dot(D2), d11 = D1.Dot(D1);
    // The four ends are tried in turn, and the first lying on the other segment is returned. Here
    // t runs along D2 for the ends of the first segment, but along D1 for those of the second.
    double s = (P1 - P2).Dot(D2) / d22;
    if (t) *t = s;
    if (s >= 0 && s <= 1) return P1;
    s = (P1 + D1 - P2).Dot(D2) / d22;
    if (t) *t = s;
    if (s >= 0 && s <= 1) return P1 + D1;
    s = (P2 - P1).Dot(D1) / d11;
    if (t) *t = s;
    if (s >= 0 && s <= 1) return P2;
    s = (P2 + D2 - P1).Dot(D1) / d11;
    if (t) *t = s;
    if (s >= 0 && s <= 1) return P2 + D2;
    if (hit) *hit = false;
    if (overlap) *overlap = false;
    return zero;
  }
  // Crossing v = s1 * D1 - s2 * D2 with D2 or D1 leaves one unknown each. D1 = (4, 0, 0) from the
  // origin and D2 = (0, 2, 0) from (1, -1, 0) give s1 = 16/64 and s2 = 32/64, meeting at (1, 0,
  // 0).
  const double s1 = Det3(v, D2, c) / L;
  const double s2 = Det3(v, D1, c) / L;
  if (hit && coplanar && s1 >= 0 && s1 <= 1 && s2 >= 0 && s2 <= 1) *hit = true;
  if (t) *t = s1;
  return P1 + D1 * s1;
}

JPlane JGeo::calcPlane(const JVector& p0, const JVector& p1, const JVector& p2, bool* ok) {
  bool good = false;
  const JVector n = calcNormal(p0, p1, p2, &good);
  JPlane pl;
  // The zero plane is returned only to callers that pass ok; otherwise the plane is set from
  // whatever normal came back.
  if (ok) {
    *ok = good;
    if (!good) {
      pl.set(0.0, 0.0, 0.0, 0.0);
      return pl;
    }
  }
  pl.set(n, p0);
  return pl;
}

double JGeo::checkOrientation(const JVector& a, const JVector& b, const JVector& n) {
  if (a.length() == 0 || b.length() == 0) return 0;
  if (n == JVector(0, 0, 1, 0)) return a.y * b.x - a.x * b.y;
  if (n == JVector(1, 0, 0, 0)) return a.z * b.y - a.y * b.z;
  if (n == JVector(0, 1, 0, 0)) return a.x * b.z - a.z * b.x;
  const JPlane through(n, 0.0);
  const JVector pa = calcProjection(a, through);
  const JVector pb = calcProjection(b, through);
  JVector c = pa.Cross(pb);
  // Parallel projections span no area and would leave Normalize without a direction.
  if (equivalent(c, JVector(0, 0, 0, 0))) return 0;
  c.Normalize();
  return (n.length2() <= (c + n).length2()) ? 1.0 : -1.0;
}
