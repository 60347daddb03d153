/*
 * Provides the displacement and direction arithmetic on which the 3-D points, planes and lines
 * build. Most operations return a new vector, while the compound operators, normalize() and
 * transformBy() change the object itself. Two tolerances are in play: equalVector decides whether
 * normal() can scale, and equalPoint decides what counts as zero length.
 */
#pragma once
#include <cmath>
#include "cadhost/AcGeTol.h"

class AcGeMatrix3d;

class CADHOST_EXPORT AcGeVector3d {
 public:
  AcGeVector3d() = default;
  AcGeVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  // Avoids the square root, which is enough for comparing lengths.
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  // Right-handed: X cross Y gives Z, and swapping the operands flips the sign. Parallel vectors
  // give zero.
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A vector no longer than equalVector comes
  // back unchanged rather than divided by almost nothing, so the result is not a unit vector in
  // that case.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const {
    double l = length();
    return l > tol.equalVector() ? *this / l : *this;
  }
  AcGeVector3d& normalize() { *this = normal(); return *this; }
  // Angle to v in [0, pi].
  double angleTo(const AcGeVector3d& v) const;
  // Angle to v about the reference axis, in [0, 2pi).
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
  // Coarser than the test in normal(): with the default tolerances a length of 1e-11 is zero here,
  // yet normal() still scales it to 1.
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalPoint(); }
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Any unit vector at right angles to this one.
  AcGeVector3d perpVector() const;
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);
  double x = 0, y = 0, z = 0;
  static const AcGeVector3d kXAxis, kYAxis, kZAxis, kIdentity;
};
// Lets the factor stand on the left, which a member operator cannot offer.
inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
