/*
 * Points, vectors and 4x4 affine matrices share one convention here: a matrix multiplies a column
 * on its right, with translation in column 3. Points pick up that column while vectors pass
 * through the 3x3 part alone. The in-place setters build on an identity matrix and return the
 * object, and the static factories call them on a temporary. Comparisons scale the caller's
 * tolerance by the size of the operands, with a floor of 1. The plane conversions take their axes
 * from the DXF codec and are undone by the affine inverse.
 */
#include <algorithm>
#include <cmath>
#include "QuorDxf/DxfOcs.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePlane.h"
#include "cadhost/AcGeScale3d.h"

// The one mutable object in this group; the constants below it are fixed. Objects in one source
// file are initialised from top to bottom.
AcGeTol AcGeContext::gTol;
const AcGeVector2d AcGeVector2d::kXAxis(1, 0);
const AcGeVector2d AcGeVector2d::kYAxis(0, 1);
const AcGePoint2d AcGePoint2d::kOrigin(0, 0);
const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);
const AcGeVector3d AcGeVector3d::kIdentity(0, 0, 0);
const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);
// Planes are given by a point and their normal, so the YZ plane carries the X axis and the ZX
// plane the Y axis.
const AcGePlane AcGePlane::kXYPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0));
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

namespace {
// The tolerance grows with the magnitude of what is compared, so a point at 4e6 m
// compares the same way as one at the origin (doubles carry ~16 digits).
double scaledTol(double tol, double magnitude) { return tol * std::max(1.0, magnitude); }
}  // namespace

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  double mag = std::max({std::fabs(x), std::fabs(y), std::fabs(p.x), std::fabs(p.y)});
  // With equalPoint at 1e-10, points near the origin may differ by 1e-10 and points at 4e6 by
  // 4e-4. The test is inclusive, so identical points match even at zero tolerance.
  return distanceTo(p) <= scaledTol(tol.equalPoint(), mag);
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  double mag = std::max({std::fabs(x), std::fabs(y), std::fabs(z), std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  return distanceTo(p) <= scaledTol(tol.equalPoint(), mag);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const {
  // The signed distance makes the step go back to the plane from either side, provided the normal
  // has unit length: (1, 2, 5) against z = 0 gives distance 5 and lands on (1, 2, 0).
  return *this - plane.normal() * plane.signedDistanceTo(*this);
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  return {e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
          e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
          e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]};
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  double c = crossProduct(v).length(), d = dotProduct(v);
  // atan2 needs no unit vectors and stays accurate near 0 and pi, where an arc cosine loses
  // digits. The result lies in [0, pi].
  return std::atan2(c, d);
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
  double a = angleTo(v);
  // A cross product pointing against the reference means the turn is more than half way round.
  // From X to -Y about Z the plain angle is pi/2 and the result 3 pi/2.
  if (crossProduct(v).dotProduct(reference) < 0) a = 2 * M_PI - a;
  // A tiny angle subtracted from 2 pi can round to 2 pi itself; this folds it to 0, keeping the
  // range half open.
  if (a >= 2 * M_PI) a -= 2 * M_PI;
  return a;
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  // The cross product's length is l1 * l2 * sine, so the lengths cancel and the sine is what is
  // tested. Opposite directions count as parallel; vectors of negligible length were turned away
  // above.
  return crossProduct(v).length() <= tol.equalVector() * l1 * l2 * 1e3;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  double mag = std::max({1.0, length(), v.length()});
  return (*this - v).length() <= tol.equalVector() * mag * 1e2;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  // Cross with an axis well away from this vector. For a unit vector, |x| < 0.5 keeps X at least
  // 60 degrees off, and otherwise Y is at least 30 degrees off. Z gives Z x X = Y.
  AcGeVector3d axis = std::fabs(x) < 0.5 ? kXAxis : kYAxis;
  return crossProduct(axis).normal();
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  const auto& e = m.entry;
  // Translation is left out because a direction has no position. The result goes into a separate
  // vector since each row still needs the old x, y and z. Length is not restored, so scaling shows
  // in it.
  AcGeVector3d r(e[0][0] * x + e[0][1] * y + e[0][2] * z, e[1][0] * x + e[1][1] * y + e[1][2] * z,
                 e[2][0] * x + e[2][1] * y + e[2][2] * z);
  return *this = r;
}

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1 : 0;
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      // Row times column, so in A * B the matrix B acts on a point first.
      for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double a = entry[i][j], b = m.entry[i][j];
      if (std::fabs(a - b) > tol.equalVector() * 1e2 * std::max({1.0, std::fabs(a), std::fabs(b)})) return false;
    }
  return true;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axisIn, const AcGePoint3d& c) {
  // The formula below holds only for a unit axis.
  AcGeVector3d a = axisIn.normal();
  double co = std::cos(angle), si = std::sin(angle), t = 1 - co;
  setToIdentity();
  // With 90 degrees about Z, t is 1, entry[0][1] becomes -1 and entry[1][0] becomes 1, which
  // carries X onto Y: positive angles turn counter-clockwise seen from the tip of the axis.
  entry[0][0] = t * a.x * a.x + co;
  entry[0][1] = t * a.x * a.y - si * a.z;
  entry[0][2] = t * a.x * a.z + si * a.y;
  entry[1][0] = t * a.x * a.y + si * a.z;
  entry[1][1] = t * a.y * a.y + co;
  entry[1][2] = t * a.y * a.z - si * a.x;
  entry[2][0] = t * a.x * a.z - si * a.y;
  entry[2][1] = t * a.y * a.z + si * a.x;
  entry[2][2] = t * a.z * a.z + co;
  // Rotate about the centre: c - R c as translation.
  for (int r = 0; r < 3; ++r) entry[r][3] = c[r] - (entry[r][0] * c.x + entry[r][1] * c.y + entry[r][2] * c.z);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double s, const AcGePoint3d& c) {
  setToIdentity();
  for (int r = 0; r < 3; ++r) {
    entry[r][r] = s;
    // This translation keeps c fixed: scaling by 2 about x = 3 gives 2 * 3 + 3 * (1 - 2) = 3.
    entry[r][3] = c[r] * (1 - s);
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  AcGeVector3d n = plane.normal();
  AcGePoint3d o = plane.pointOnPlane();
  setToIdentity();
  double nn[3] = {n.x, n.y, n.z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = (r == c ? 1 : 0) - 2 * nn[r] * nn[c];
  // The plane's distance from the origin along its unit normal. For z = 3 the offset is 6, so z =
  // 5 maps to -5 + 6 = 1.
  double d = o.asVector().dotProduct(n);
  for (int r = 0; r < 3; ++r) entry[r][3] = 2 * d * nn[r];
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& p) {
  // Scaling by -1 sends q to 2p - q. In three dimensions this reverses handedness, as a plane
  // mirror does.
  setToScaling(-1, p);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y,
                                           const AcGeVector3d& z) {
  setToIdentity();
  for (int r = 0; r < 3; ++r) {
    // The axes become columns, so the matrix maps local coordinates to world ones: local (1, 0, 0)
    // goes to o + x. The axes are stored as given, without normalising.
    entry[r][0] = x[r];
    entry[r][1] = y[r];
    entry[r][2] = z[r];
    entry[r][3] = o[r];
  }
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
AcGeMatrix3d AcGeMatrix3d::rotation(double a, const AcGeVector3d& axis, const AcGePoint3d& c) {
  return AcGeMatrix3d().setToRotation(a, axis, c);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& c) { return AcGeMatrix3d().setToScaling(s, c); }
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& p) { return AcGeMatrix3d().setToMirroring(p); }

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normalIn) {
  // The arbitrary-axis rule of the drawing format.
  const double n[3] = {normalIn.x, normalIn.y, normalIn.z};
  double ax[3], ay[3], az[3];
  dxfcodec::OcsAxes(n, ax, ay, az);
  return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(ax[0], ax[1], ax[2]),
                                       AcGeVector3d(ay[0], ay[1], ay[2]), AcGeVector3d(az[0], az[1], az[2]));
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return planeToWorld(normal).inverse(); }

double AcGeMatrix3d::det() const {
  const auto& e = entry;
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

// Uniform scaling by 2 has determinant 8, giving 2. The absolute value keeps mirrors positive;
// uneven scaling yields the geometric mean of its factors.
double AcGeMatrix3d::scale() const { return std::cbrt(std::fabs(det())); }

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  // Affine inverse: the 3x3 part inverted, translation -R^-1 t.
  const auto& e = entry;
  double d = det();
  AcGeMatrix3d r;
  // A determinant of exactly zero yields the identity, so a caller that must tell the cases apart
  // has to test det() itself.
  if (d == 0) return r;
  r.entry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
  r.entry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
  r.entry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
  r.entry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
  r.entry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
  r.entry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
  r.entry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
  r.entry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
  r.entry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
  // Runs after the 3x3 part because it multiplies the old translation by the already inverted
  // rows.
  for (int i = 0; i < 3; ++i)
    r.entry[i][3] = -(r.entry[i][0] * e[0][3] + r.entry[i][1] * e[1][3] + r.entry[i][2] * e[2][3]);
  return r;
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGeVector3d c0(entry[0][0], entry[1][0], entry[2][0]), c1(entry[0][1], entry[1][1], entry[2][1]),
      c2(entry[0][2], entry[1][2], entry[2][2]);
  double l = c0.length();
  // Dot products grow with the square of the scale, hence l * l. Handedness is not tested, so
  // mirrors pass too.
  double eps = tol.equalVector() * 1e3 * std::max(1.0, l * l);
  return std::fabs(c1.length() - l) <= eps * l && std::fabs(c2.length() - l) <= eps * l &&
         std::fabs(c0.dotProduct(c1)) <= eps && std::fabs(c0.dotProduct(c2)) <= eps &&
         std::fabs(c1.dotProduct(c2)) <= eps;
}
