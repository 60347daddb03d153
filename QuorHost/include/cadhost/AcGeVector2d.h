#pragma once
#include <cmath>
#include <limits>
#include "cadhost/AcGeTol.h"

class CADHOST_EXPORT AcGeVector2d {
 public:
  AcGeVector2d() = default;
  AcGeVector2d(double x_, double y_) : x(x_), y(y_) {}
  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  double length() const { return std::hypot(x, y); }
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }
  // Direction from the X axis, in [0, 2pi).
  double angle() const {
    double a = std::atan2(y, x);
    return a < 0 ? a + 2 * M_PI : a;
  }
  // A unit vector (to the last bits of its length) is its own normal, so that normalising
  // again, as each read of a stored direction does, changes nothing.
  AcGeVector2d normal() const {
    double l = length();
    if (std::fabs(l - 1) <= 4 * std::numeric_limits<double>::epsilon()) return *this;
    return l > 0 ? AcGeVector2d(x / l, y / l) : *this;
  }
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalPoint(); }
  double x = 0, y = 0;
  static const AcGeVector2d kXAxis, kYAxis;
};
