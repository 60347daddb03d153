/*
 * Holds a plane as the coefficients of a*x + b*y + c*z + d = 0 and measures points, point lists
 * and boxes against it; positive results lie on the side the normal points to. The set overloads
 * all end in the four-number one, which also derives two box-corner masks from the signs of the
 * normal, and the box test picks its corners by those masks. The normal need not have unit length:
 * some methods divide by its length and others use the coefficients as they stand, so callers must
 * know which kind they call.
 */
#include "QuorView/JPlane.h"

#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"

namespace {
constexpr double kMinNormal = 1e-10;  // a shorter normal makes no plane
}

JPlane::JPlane() : a(0), b(0), c(0), d(0), upperBBCorner(0), lowerBBCorner(0) {}

JPlane::JPlane(const JPlane& other) : JPlane() { set(other); }

JPlane::JPlane(double a_, double b_, double c_, double d_) : JPlane() { set(a_, b_, c_, d_); }

JPlane::JPlane(const JVector& v) : JPlane() { set(v); }

JPlane::JPlane(const JVector& n, double d_) : JPlane() { set(n, d_); }

JPlane::JPlane(const JVector& n, const JVector& p) : JPlane() { set(n, p); }

JPlane::JPlane(const JVector& p1, const JVector& p2, const JVector& p3) : JPlane() { set(p1, p2, p3); }

JPlane& JPlane::operator=(const JPlane& other) {
  if (this != &other) set(other);
  return *this;
}

void JPlane::set(const JPlane& other) { set(other.a, other.b, other.c, other.d); }

// The masks depend on the signs of a, b and c, so they are worked out again once the new
// coefficients are in place.
void JPlane::set(double a_, double b_, double c_, double d_) {
  a = a_, b = b_, c = c_, d = d_;
  calculateUpperLowerBBCorners();
}

void JPlane::set(const JVector& v) { set(v.x, v.y, v.z, v.w); }

void JPlane::set(const JVector& n, double d_) { set(n.x, n.y, n.z, d_); }

// Choosing d as minus the dot product makes p satisfy the equation. The normal is stored at the
// length given.
void JPlane::set(const JVector& n, const JVector& p) {
  set(n.x, n.y, n.z, -(n.x * p.x + n.y * p.y + n.z * p.z));
}

// The normal is the cross product of the edges p1-p2 and p2-p3, so it faces the viewer who sees
// the points run counter-clockwise. For (0,0,5), (1,0,5), (0,1,5) the edges are (1,0,0) and
// (-1,1,0), giving normal (0,0,1) and d = -5.
void JPlane::set(const JVector& p1, const JVector& p2, const JVector& p3) {
  const double u[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  const double v[3] = {p3.x - p2.x, p3.y - p2.y, p3.z - p2.z};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 1e-6) {
    for (double& e : n) e /= len;
  } else {
    // Points that coincide or lie on one line give no direction; all four coefficients become
    // zero, which valid() rejects.
    n[0] = n[1] = n[2] = 0.0;
  }
  set(n[0], n[1], n[2], -(p1.x * n[0] + p1.y * n[1] + p1.z * n[2]));
}

// The same points satisfy the negated equation, but signed distances change sign.
void JPlane::flip() { set(-a, -b, -c, -d); }

void JPlane::makeUnitLength() {
  const double len = std::sqrt(a * a + b * b + c * c);
  // A zero normal has no unit length; dividing would leave NaNs behind.
  if (!(len > 0.0) || !std::isfinite(len)) return;
  const double k = 1.0 / len;
  // d shrinks with the normal so that the plane stays where it is: (0,0,2,-10) becomes (0,0,1,-5).
  // The factor is positive, so no sign changes and the corner masks still hold.
  a *= k, b *= k, c *= k, d *= k;
}

void JPlane::MakeFrom3Points(const JPoint3d& p1, const JPoint3d& p2, const JPoint3d& p3) {
  JVector u(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z, 0);
  JVector v(p3.x - p1.x, p3.y - p1.y, p3.z - p1.z, 0);
  u.Normalize();
  v.Normalize();
  JVector n = u.Cross(v);
  n.Normalize();
  a = n.x, b = n.y, c = n.z;
  d = -(n.x * p1.x + n.y * p1.y + n.z * p1.z);
}

void JPlane::transform(const JMatrix& m) {
  double det = 0.0;
  const JMatrix inv = m.Inverse(&det);
  // The plane keeps its old coefficients in this case.
  if (det == 0.0) return;  // a flattening transform carries no plane
  transformProvidingInverse(inv);
}

void JPlane::transformProvidingInverse(const JMatrix& inv) {
  // A point p' of the result maps back to p = p' * block + t; putting that into
  // n.p + d = 0 gives the new normal block * n and constant n.t + d.
  const double n[3] = {a, b, c};
  double nn[3];
  for (int i = 0; i < 3; ++i) nn[i] = inv.m[i][0] * n[0] + inv.m[i][1] * n[1] + inv.m[i][2] * n[2];
  double dd = d;
  // The offset may sit in the last column or the last row; adding both serves either layout as
  // long as the other one is zero. This needs the old normal n, not nn.
  for (int j = 0; j < 3; ++j) dd += n[j] * (inv.m[j][3] + inv.m[3][j]);
  set(nn[0], nn[1], nn[2], dd);
  makeUnitLength();
}

double& JPlane::operator[](unsigned int i) {
  switch (i) {
    case 0:
      return a;
    case 1:
      return b;
    case 2:
      return c;
    default:
      return d;  // out-of-range indexes are held at the last coefficient
  }
}

double JPlane::operator[](unsigned int i) const {
  switch (i) {
    case 0:
      return a;
    case 1:
      return b;
    case 2:
      return c;
    default:
      return d;
  }
}

// Bit 0 stands for x, bit 1 for y and bit 2 for z, as Corner reads them. Normal signs (+,-,+) give
// upper 5, the corner at max x, min y, max z, and lower 2, the opposite one. A zero component
// counts as positive; either side gives the same distance then.
void JPlane::calculateUpperLowerBBCorners() {
  upperBBCorner = (a >= 0 ? 1u : 0u) | (b >= 0 ? 2u : 0u) | (c >= 0 ? 4u : 0u);
  lowerBBCorner = (~upperBBCorner) & 7u;
}

JVector JPlane::asVec4() const { return JVector(a, b, c, d); }

JVector JPlane::getNormal() const { return JVector(a, b, c, 0); }

// Not divided by the normal's length, so it is a true distance only for a unit normal, though its
// sign holds for any length. For (0,0,2,-4) and z = 5 it gives 6, where DistanceSigned gives 3.
double JPlane::distance(const JVector& v) const { return a * v.x + b * v.y + c * v.z + d; }

double JPlane::dotProductNormal(const JVector& v) const { return a * v.x + b * v.y + c * v.z; }

double JPlane::Distance(const JPoint3d& p) const { return std::fabs(DistanceSigned(p)); }

double JPlane::DistanceSigned(const JPoint3d& p) const {
  const double len = std::sqrt(a * a + b * b + c * c);
  // Written as a negation so that a NaN length ends here too.
  if (!(len > 0.0)) return 0.0;  // no plane to measure from
  return (a * p.x + b * p.y + c * p.z + d) / len;
}

double JPlane::Angle(const JPlane& o) const {
  const JVector n1(a, b, c, 0), n2(o.a, o.b, o.c, 0);
  return CGeometry3D::GetAngle(n1, n2);
}

// Takes away the part of v along the normal, which is exact only when the normal has unit length.
// d plays no part, since a direction has no position.
JPoint3d JPlane::ProjectVectorOnPlane(const JVector& v) const {
  const double k = v.x * a + v.y * b + v.z * c;
  return JPoint3d(v.x - a * k, v.y - b * k, v.z - c * k);
}

// Returns 1 for above, -1 for below and 0 for points on both sides. Points exactly on the plane
// count for neither side, so a list lying wholly in it gives -1, as an empty list does.
int JPlane::intersect(const std::vector<JVector>& pts) const {
  if (pts.empty()) return -1;
  int above = 0, below = 0;
  for (const JVector& p : pts) {
    const double dist = distance(p);
    if (dist > 0)
      ++above;
    else if (dist < 0)
      ++below;
  }
  if (above == 0) return -1;
  return below == 0 ? 1 : 0;
}

namespace {
// Corner i of a box: bit 0 takes the x maximum, bit 1 y, bit 2 z.
JVector Corner(const JBoundingBox& bb, unsigned int i) {
  return JVector((i & 1u) ? bb.ptMax.x : bb.ptMin.x, (i & 2u) ? bb.ptMax.y : bb.ptMin.y,
                 (i & 4u) ? bb.ptMax.z : bb.ptMin.z, 0);
}
}  // namespace

int JPlane::intersect(const JBoundingBox& bb) const {
  // The corner furthest against the normal above the plane puts the whole box above;
  // the one furthest along it below puts the whole box below.
  if (distance(Corner(bb, lowerBBCorner)) > 0) return 1;
  if (distance(Corner(bb, upperBBCorner)) < 0) return -1;
  // A box that merely touches the plane also ends here, because both tests above are strict.
  return 0;
}

bool JPlane::isNaN(double x) { return std::isnan(x); }

bool JPlane::isNaN() const { return isNaN(a) || isNaN(b) || isNaN(c) || isNaN(d); }

// Finiteness is checked first, since an infinite coefficient would pass the length test.
bool JPlane::valid() const {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) return false;
  return std::sqrt(a * a + b * b + c * c) > kMinNormal;
}

// Compares coefficients exactly: (0,0,1,-5) and (0,0,2,-10) describe the same points yet are
// unequal.
bool JPlane::operator==(const JPlane& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }

bool JPlane::operator!=(const JPlane& o) const { return !(*this == o); }

// Orders by a, then b, c and d, which agrees with operator== and suits sorted containers as long
// as no coefficient is NaN.
bool JPlane::operator<(const JPlane& o) const {
  if (a != o.a) return a < o.a;
  if (b != o.b) return b < o.b;
  if (c != o.c) return c < o.c;
  return d < o.d;
}
