/*
 * Four-component vector arithmetic, in which w takes part in sums, scaling, Dot and length, while
 * Cross and the constructors from points set it to 0. Normalize is the step the others lean on:
 * the three-point normal, operator== and both angleTo forms call it, the last two on copies so
 * that their operands stay unchanged. The text and archive members carry the same four numbers, in
 * the order x, y, z, w, except for the rotate pair, which puts w first.
 */
#include "QuorView/JVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Archive.h"
#include "point/PointText.h"

JVector::JVector(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

JVector::JVector(const JPoint3d& p) : x(p.x), y(p.y), z(p.z), w(0) {}

JVector::JVector(const JPoint3d& a, const JPoint3d& b)
    : x(b.x - a.x), y(b.y - a.y), z(b.z - a.z), w(0) {}

// Crosses p1→p2 with p1→p3, so the order of the points sets the side: (0,0,0), (1,0,0), (0,1,0)
// gives (0,0,1), and swapping the last two gives (0,0,-1).
JVector::JVector(const JPoint3d& p1, const JPoint3d& p2, const JPoint3d& p3) {
  *this = JVector(p1, p2).Cross(JVector(p1, p3));
  // Collinear, coincident or non-finite points: the zero vector, never NaN.
  if (!Normalize()) *this = JVector(0, 0, 0, 0);
}

JVector::JVector(double w_, const JVector& v) : x(v.x), y(v.y), z(v.z), w(w_) {}

JVector::~JVector() = default;

JVector::operator JPoint3d() const { return JPoint3d(x, y, z); }

JVector JVector::operator+(const JVector& v) const {
  return JVector(x + v.x, y + v.y, z + v.z, w + v.w);
}

JVector JVector::operator-(const JVector& v) const {
  return JVector(x - v.x, y - v.y, z - v.z, w - v.w);
}

JVector& JVector::operator+=(const JVector& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  w += v.w;
  return *this;
}

JVector& JVector::operator-=(const JVector& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  w -= v.w;
  return *this;
}

JVector JVector::operator*(const JVector& v) const {
  return JVector(x * v.x, y * v.y, z * v.z, w * v.w);
}

JVector JVector::operator*(const double& f) const { return JVector(x * f, y * f, z * f, w * f); }

JVector JVector::operator/(const double& f) const { return JVector(x / f, y / f, z / f, w / f); }

JVector& JVector::operator*=(const double& f) {
  x *= f;
  y *= f;
  z *= f;
  w *= f;
  return *this;
}

JVector& JVector::operator/=(const double& f) {
  x /= f;
  y /= f;
  z /= f;
  w /= f;
  return *this;
}

JVector JVector::operator-() const { return JVector(-x, -y, -z, -w); }

void JVector::reverse() {
  x = -x;
  y = -y;
  z = -z;
  w = -w;
}

JVector JVector::Min(const JVector& a, const JVector& b) {
  return JVector(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w));
}

JVector JVector::Max(const JVector& a, const JVector& b) {
  return JVector(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w));
}

JVector JVector::Transpose() const { return JVector(y, x, z, w); }

double JVector::Dot(const JVector& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }

JVector JVector::Cross(const JVector& v) const {
  return JVector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x, 0);
}

double JVector::length2() const { return x * x + y * y + z * z + w * w; }

// A NaN sum fails the s > 0 test, so the result is then 0 and not NaN.
double JVector::length() const {
  const double s = length2();
  return s > 0 ? std::sqrt(s) : 0.0;
}

// Returns false and leaves the vector as it was when a component is not finite or all four are
// zero. Callers that ignore the result go on with the unscaled values.
bool JVector::Normalize() {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(w))
    return false;
  const double l2 = length2();
  // Below the smallest normal double the squared length has lost digits or become 0. With x =
  // 1e-200 and the rest 0, l2 is 0, so the second path divides by m = 1e-200 and still returns x =
  // 1.
  if (l2 >= std::numeric_limits<double>::min() && std::isfinite(l2)) {
    const double len = std::sqrt(l2);
    x /= len;
    y /= len;
    z /= len;
    w /= len;
    return true;
  }
  // The square underflowed or overflowed: scale by the largest component first, so a
  // tiny or huge vector still gets its true direction.
  const double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z), std::fabs(w)});
  if (m == 0) return false;
  const double sx = x / m, sy = y / m, sz = z / m, sw = w / m;
  const double len = std::sqrt(sx * sx + sy * sy + sz * sz + sw * sw);
  x = sx / len;
  y = sy / len;
  z = sz / len;
  w = sw / len;
  return true;
}

// The limit applies to the squared length, so vectors shorter than 1e-5 count as invalid.
int JVector::isValid() const { return length2() < 1e-10 ? 0 : 1; }

// Compares directions, not sizes: (1,0,0) equals (5,0,0). A zero vector stays zero through
// Normalize, so it equals another zero vector but no unit one.
bool JVector::operator==(const JVector& v) const {
  JVector a(*this), b(v);
  a.Normalize();
  b.Normalize();
  return std::fabs(a.x - b.x) <= 1e-5 && std::fabs(a.y - b.y) <= 1e-5 &&
         std::fabs(a.z - b.z) <= 1e-5 && std::fabs(a.w - b.w) <= 1e-5;
}

bool JVector::operator!=(const JVector& v) const { return !(*this == v); }

// Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN, hence
// the clamp. A zero vector gives a dot product of 0 and so an angle of pi/2.
double JVector::angleTo(const JVector& v) const {
  JVector a(*this), b(v);
  a.Normalize();
  b.Normalize();
  const double d = a.Dot(b);
  return std::acos(std::clamp(d, -1.0, 1.0));
}

// The signed angle, from -pi to pi, positive when the turn is counterclockwise seen from the tip
// of ref. From x to y it is +pi/2 with ref (0,0,1) and -pi/2 with ref (0,0,-1). ref is not
// normalised here, so it should be a unit vector along the axis of the turn.
double JVector::angleTo(const JVector& v, const JVector& ref) const {
  JVector a(*this), b(v);
  a.Normalize();
  b.Normalize();
  return std::atan2(ref.Dot(a.Cross(b)), a.Dot(b));
}

// Writes version 1 with all four numbers. A version 0 record has no w, so nw starts from the
// current w and that value survives the load. An unknown version returns 0 before a member is
// changed.
int JVector::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1) << x << y << z << w;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0 && version != 1) return 0;
  double nx = 0, ny = 0, nz = 0, nw = w;
  ar >> nx >> ny >> nz;
  if (version == 1) ar >> nw;
  x = nx;
  y = ny;
  z = nz;
  w = nw;
  return 1;
}

std::string JVector::GetDataToString(const std::string& sep, int noW) const {
  const std::string s = sep.empty() ? std::string(",") : sep;
  std::string text = quorview_point::NumberText(x) + s + quorview_point::NumberText(y) + s +
                     quorview_point::NumberText(z);
  if (!noW) text += s + quorview_point::NumberText(w);
  return text;
}

// Fields without a part keep their old values: "1,2" sets x and y and leaves z and w alone. Parts
// after the fourth are ignored.
int JVector::SetDataByString(const std::string& text, const std::string& sep) {
  const std::vector<std::string> parts = quorview_point::SplitParts(text, sep);
  double* fields[4] = {&x, &y, &z, &w};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
    *fields[i] = quorview_point::ReadNumber(parts[i]);
  return 1;
}

std::string JVector::GetRotateData(const std::string& sep) const {
  const std::string s = sep.empty() ? std::string(",") : sep;
  return quorview_point::NumberText(w) + s + quorview_point::NumberText(x) + s +
         quorview_point::NumberText(y) + s + quorview_point::NumberText(z);
}

// Unlike SetDataByString, this starts from a default vector, so a short text leaves nothing of the
// old value behind.
int JVector::SetRotateData(const std::string& text, const std::string& sep) {
  *this = JVector();
  const std::vector<std::string> parts = quorview_point::SplitParts(text, sep);
  double* fields[4] = {&w, &x, &y, &z};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
    *fields[i] = quorview_point::ReadNumber(parts[i]);
  return 1;
}
