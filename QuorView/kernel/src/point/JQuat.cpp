/*
 * Quaternion arithmetic and rotations, stored as x, y, z, w with the scalar last and angles in
 * radians. The makeRotate family builds rotations, products chain them with the left factor
 * applied first, and multiplying by a vector applies the result. Nothing normalises a quaternion
 * after arithmetic or loading, so callers that rotate vectors must keep it at unit length.
 * Degenerate input to the rotation builders gives the identity.
 */
#include "QuorView/JQuat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Archive.h"
#include "point/PointText.h"

// The identity rotation, not the zero quaternion.
JQuat::JQuat() : m_v{0, 0, 0, 1} {}

JQuat::JQuat(double x_, double y_, double z_, double w_) : m_v{x_, y_, z_, w_} {}

// Takes the four components as they are; the vector is not read as an axis.
JQuat::JQuat(const JVector& v) : m_v{v.x, v.y, v.z, v.w} {}

JQuat::JQuat(double angle, const JVector& axis) : JQuat() { makeRotate(angle, axis); }

JQuat::JQuat(double angle1, const JVector& axis1, double angle2, const JVector& axis2,
             double angle3, const JVector& axis3)
    : JQuat() {
  makeRotate(angle1, axis1, angle2, axis2, angle3, axis3);
}

JQuat::~JQuat() = default;

void JQuat::set(double x_, double y_, double z_, double w_) {
  m_v[0] = x_;
  m_v[1] = y_;
  m_v[2] = z_;
  m_v[3] = w_;
}

void JQuat::set(const JVector& v) { set(v.x, v.y, v.z, v.w); }

JVector JQuat::asVec4() const { return JVector(m_v[0], m_v[1], m_v[2], m_v[3]); }

JVector JQuat::asVec3() const { return JVector(m_v[0], m_v[1], m_v[2], 0); }

// An exact test. (0, 0, 0, -1) turns nothing either, yet gives false, as does a w that rounding
// has moved off 1.
bool JQuat::zeroRotation() const {
  return m_v[0] == 0 && m_v[1] == 0 && m_v[2] == 0 && m_v[3] == 1;
}

// Compares components, not rotations: q and -q rotate alike but are unequal.
bool JQuat::operator==(const JQuat& q) const {
  return m_v[0] == q.m_v[0] && m_v[1] == q.m_v[1] && m_v[2] == q.m_v[2] && m_v[3] == q.m_v[3];
}

bool JQuat::operator!=(const JQuat& q) const { return !(*this == q); }

// Lexicographic order over x, y, z, w, in line with operator== as long as no component is NaN. A
// NaN compares neither way, so the next component decides.
bool JQuat::operator<(const JQuat& q) const {
  for (int i = 0; i < 4; ++i) {
    if (m_v[i] < q.m_v[i]) return true;
    if (m_v[i] > q.m_v[i]) return false;
  }
  return false;
}

JQuat JQuat::operator*(double f) const {
  return JQuat(m_v[0] * f, m_v[1] * f, m_v[2] * f, m_v[3] * f);
}

JQuat& JQuat::operator*=(double f) {
  for (double& c : m_v) c *= f;
  return *this;
}

// Multiplies by the reciprocal, so a zero divisor gives infinite or NaN components.
JQuat JQuat::operator/(double f) const { return *this * (1.0 / f); }

JQuat& JQuat::operator/=(double f) { return *this *= (1.0 / f); }

JQuat JQuat::operator+(const JQuat& q) const {
  return JQuat(m_v[0] + q.m_v[0], m_v[1] + q.m_v[1], m_v[2] + q.m_v[2], m_v[3] + q.m_v[3]);
}

JQuat& JQuat::operator+=(const JQuat& q) {
  for (int i = 0; i < 4; ++i) m_v[i] += q.m_v[i];
  return *this;
}

JQuat JQuat::operator-(const JQuat& q) const {
  return JQuat(m_v[0] - q.m_v[0], m_v[1] - q.m_v[1], m_v[2] - q.m_v[2], m_v[3] - q.m_v[3]);
}

JQuat& JQuat::operator-=(const JQuat& q) {
  for (int i = 0; i < 4; ++i) m_v[i] -= q.m_v[i];
  return *this;
}

JQuat JQuat::operator-() const { return JQuat(-m_v[0], -m_v[1], -m_v[2], -m_v[3]); }

// The factors are in the reverse of the usual Hamilton order: a * b rotates by a first and then by
// b, so (a * b) * v equals b * (a * v). With a as a quarter turn about x and b as one about z, (0,
// 1, 0) goes to (0, 0, 1) and stays there; b * a would send it to (-1, 0, 0).
JQuat JQuat::operator*(const JQuat& r) const {
  const double x_ = m_v[0], y_ = m_v[1], z_ = m_v[2], w_ = m_v[3];
  const double rx = r.m_v[0], ry = r.m_v[1], rz = r.m_v[2], rw = r.m_v[3];
  return JQuat(rw * x_ + rx * w_ + ry * z_ - rz * y_, rw * y_ - rx * z_ + ry * w_ + rz * x_,
               rw * z_ + rx * y_ - ry * x_ + rz * w_, rw * w_ - rx * x_ - ry * y_ - rz * z_);
}

// The product is complete before it is assigned, so q *= q works.
JQuat& JQuat::operator*=(const JQuat& r) { return *this = *this * r; }

// Undoes a right-hand factor: (p * r) / r gives p back, up to rounding.
JQuat JQuat::operator/(const JQuat& r) const { return *this * r.inverse(); }

JQuat& JQuat::operator/=(const JQuat& r) { return *this = *this * r.inverse(); }

double JQuat::length() const { return std::sqrt(length2()); }

double JQuat::length2() const {
  return m_v[0] * m_v[0] + m_v[1] * m_v[1] + m_v[2] * m_v[2] + m_v[3] * m_v[3];
}

JQuat JQuat::conj() const { return JQuat(-m_v[0], -m_v[1], -m_v[2], m_v[3]); }

JQuat JQuat::inverse() const {
  const double l2 = length2();
  // A zero quaternion has no inverse and is returned as it is, which makes a division by it yield
  // zero instead of NaN.
  if (l2 == 0) return *this;
  return conj() / l2;
}

// Expands the product of quaternion, vector and conjugate into two cross products, which holds for
// unit length only. A half turn about z, (0, 0, 1, 0), sends (1, 0, 0) to (-1, 0, 0); doubled to
// (0, 0, 2, 0) it would give (-7, 0, 0).
JVector JQuat::operator*(const JVector& v) const {
  const JVector u(m_v[0], m_v[1], m_v[2], 0);
  const JVector uv = u.Cross(v);
  const JVector uuv = u.Cross(uv);
  return v + uv * (2.0 * m_v[3]) + uuv * 2.0;
}

void JQuat::makeRotate(double angle, double ax, double ay, double az) {
  const double len = std::sqrt(ax * ax + ay * ay + az * az);
  // A tiny, infinite or NaN axis (or angle) has no rotation to give: the identity.
  if (!(len >= 1e-7) || !std::isfinite(len) || !std::isfinite(angle)) {
    set(0, 0, 0, 1);
    return;
  }
  // Dividing by the length here normalises the axis, so it may have any usable length. An angle of
  // pi about (0, 0, 2) gives s = 0.5, hence z = 1 and w about 0.
  const double s = std::sin(angle * 0.5) / len;
  set(ax * s, ay * s, az * s, std::cos(angle * 0.5));
}

void JQuat::makeRotate(double angle, const JVector& axis) {
  makeRotate(angle, axis.x, axis.y, axis.z);
}

void JQuat::makeRotate(double angle1, const JVector& axis1, double angle2, const JVector& axis2,
                       double angle3, const JVector& axis3) {
  // Given the product order, the first rotation is applied first and the third last.
  const JQuat q1(angle1, axis1), q2(angle2, axis2), q3(angle3, axis3);
  *this = (q1 * q2) * q3;
}

void JQuat::makeRotate(const JVector& from, const JVector& to) {
  JVector f(from), t(to);
  const double l1 = f.length2();
  const double l2 = t.length2();
  if (!(l1 > 0) || !(l2 > 0) || !std::isfinite(l1) || !std::isfinite(l2)) {
    set(0, 0, 0, 1);
    return;
  }
  // Stays 1 when from is close enough to unit length to be used undivided; the division of to
  // below may reuse it.
  double fromLen = 1.0;
  if (l1 < 0.9999999 || l1 > 1.0000001) {
    fromLen = std::sqrt(l1);
    f /= fromLen;
  }
  if (l2 < 0.9999999 || l2 > 1.0000001) {
    // Vectors of the same length share one divisor, so equal inputs stay equal.
    if (l2 > l1 - 1e-7 && l2 < l1 + 1e-7)
      t /= fromLen;
    else
      t /= std::sqrt(l2);
  }
  // One plus the cosine of the angle between the vectors: 2 for equal directions, 0 for opposite
  // ones. Near 0 the general formula would divide a vanishing cross product by a vanishing s.
  const double d = 1.0 + f.Dot(t);
  if (d < 1e-7) {
    // Opposite vectors: a half turn about an axis perpendicular to from.
    if (std::fabs(f.x) < 0.6) {
      // A component under 0.6 keeps this root at 0.8 or more, so the division is well conditioned.
      // If x and y are both at least 0.6 in size, z squared is at most 0.28, so the last branch is
      // sound too. For from = (1, 0, 0) the y branch is taken and the axis is z.
      const double n = std::sqrt(1.0 - f.x * f.x);
      set(0, f.z / n, -f.y / n, 0);
    } else if (std::fabs(f.y) < 0.6) {
      const double n = std::sqrt(1.0 - f.y * f.y);
      set(-f.z / n, 0, f.x / n, 0);
    } else {
      const double n = std::sqrt(1.0 - f.z * f.z);
      set(f.y / n, -f.x / n, 0, 0);
    }
    return;
  }
  // By the half-angle formula s is the cosine of half the angle. The cross product has length
  // sin(angle), which divided by 2 * s leaves the sine of half the angle, so no trigonometric call
  // is needed. From x to y: d = 1, s = 0.7071, and z = 1 / 1.4142 = 0.7071.
  const double s = std::sqrt(0.5 * d);
  const JVector c = f.Cross(t);
  set(c.x / (2 * s), c.y / (2 * s), c.z / (2 * s), s);
}

// Gets the same kind of rotation through acos and an explicit axis. For opposite vectors the axis
// can differ from the other overload's: for from = (1, 0, 0) it is -y here and z there.
void JQuat::makeRotate_original(const JVector& from, const JVector& to) {
  // A zero vector makes this 0 / 0, which the finite test turns into the identity.
  const double k = from.Dot(to) / (from.length() * to.length());
  if (!std::isfinite(k)) {
    set(0, 0, 0, 1);
    return;
  }
  if (std::fabs(k - 1) < 1e-7) {
    set(0, 0, 0, 1);
    return;
  }
  if (std::fabs(k + 1) < 1e-7) {
    // Crossing from with the coordinate axis of its smallest component keeps the two far from
    // parallel, so the result can be normalised.
    const double ax = std::fabs(from.x), ay = std::fabs(from.y), az = std::fabs(from.z);
    JVector t;
    if (ax < ay)
      t = ax < az ? JVector(1, 0, 0, 0) : JVector(0, 0, 1, 0);
    else
      t = ay < az ? JVector(0, 1, 0, 0) : JVector(0, 0, 1, 0);
    JVector axis = JVector(from.x, from.y, from.z, 0).Cross(t);
    axis.Normalize();
    set(axis.x, axis.y, axis.z, 0);
    return;
  }
  makeRotate(std::acos(std::clamp(k, -1.0, 1.0)), from.Cross(to));
}

// The angle lies between 0 and 2 pi, as s is never negative. Using atan2 on both parts makes it
// independent of the quaternion's length.
void JQuat::getRotate(double& angle, double& ax, double& ay, double& az) const {
  const double s = std::sqrt(m_v[0] * m_v[0] + m_v[1] * m_v[1] + m_v[2] * m_v[2]);
  angle = 2.0 * std::atan2(s, m_v[3]);
  // Without a vector part there is no axis, so z stands in to give callers a unit vector.
  if (s == 0) {
    ax = 0;
    ay = 0;
    az = 1;
  } else {
    ax = m_v[0] / s;
    ay = m_v[1] / s;
    az = m_v[2] / s;
  }
}

void JQuat::getRotate(double& angle, JVector& axis) const {
  getRotate(angle, axis.x, axis.y, axis.z);
}

void JQuat::slerp(double t, const JQuat& from, const JQuat& to) {
  double k = from.asVec4().Dot(to.asVec4());
  JQuat end(to);
  // Since q and -q are the same rotation, negating the end takes the shorter way round. At t = 1
  // the result is then -to, which does not compare equal to to.
  if (k < 0) {
    k = -k;
    end = -to;
  }
  double a, b;
  // For nearly equal rotations sin(omega) approaches 0, so plain linear weights are used. A k that
  // rounding lifts above 1 also goes there and never reaches acos.
  if (1.0 - k > 1e-5) {
    const double omega = std::acos(k);
    const double s = std::sin(omega);
    a = std::sin((1.0 - t) * omega) / s;
    b = std::sin(t * omega) / s;
  } else {
    a = 1.0 - t;
    b = t;
  }
  *this = from * a + end * b;
}

int JQuat::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0) << m_v[0] << m_v[1] << m_v[2] << m_v[3];
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  // Read into a local array first, so the quaternion changes only after all four values have been
  // extracted.
  double v[4];
  ar >> v[0] >> v[1] >> v[2] >> v[3];
  set(v[0], v[1], v[2], v[3]);
  return 1;
}

std::string JQuat::GetDataToString(const std::string& sep) const {
  const std::string s = sep.empty() ? std::string(",") : sep;
  return quorview_point::NumberText(m_v[0]) + s + quorview_point::NumberText(m_v[1]) + s +
         quorview_point::NumberText(m_v[2]) + s + quorview_point::NumberText(m_v[3]);
}

// Parts map to x, y, z, w; missing ones keep their old value and those beyond the fourth are
// ignored. The result is not normalised.
int JQuat::SetDataByString(const std::string& text, const std::string& sep) {
  const std::vector<std::string> parts = quorview_point::SplitParts(text, sep);
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
    m_v[i] = quorview_point::ReadNumber(parts[i]);
  return 1;
}
