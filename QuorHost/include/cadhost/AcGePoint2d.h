/*
 * Keeps positions apart from displacements: subtracting two points gives a vector, and adding a
 * vector to a point gives a point.
 */
#pragma once
#include "cadhost/AcGeVector2d.h"

class CADHOST_EXPORT AcGePoint2d {
 public:
  AcGePoint2d() = default;
  AcGePoint2d(double x_, double y_) : x(x_), y(y_) {}
  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  /* Compares within gTol as it stands at the moment of the call, so changing that global changes
     the result of == and !=. */
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }
  double distanceTo(const AcGePoint2d& p) const { return (*this - p).length(); }
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  double x = 0, y = 0;
  static const AcGePoint2d kOrigin;
};
