/*
 * Represents a 3-D position, kept distinct from the vector type so that differences of points are
 * vectors and only vectors can be added to points. Transforms and plane projection are declared
 * here against types known only by name.
 */
#pragma once
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcGeVector3d.h"

// Forward declarations suffice for reference parameters, and the matrix and plane headers
// themselves include this one, so including them here would be circular.
class AcGeMatrix3d;
class AcGePlane;

class CADHOST_EXPORT AcGePoint3d {
 public:
  AcGePoint3d() = default;
  AcGePoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  // Points equal within the tolerance scaled by their magnitude (survey coordinates).
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
  // An index other than 0 or 1 gives z; there is no range check.
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d asVector() const { return {x, y, z}; }
  // Drops z, which amounts to a view along the world Z axis: (3, 4, 9) becomes (3, 4).
  AcGePoint2d convert2d() const { return {x, y}; }
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  // Orthogonal projection onto the plane.
  AcGePoint3d orthoProject(const AcGePlane& plane) const;
  double x = 0, y = 0, z = 0;
  static const AcGePoint3d kOrigin;
};
AcGePoint3d CADHOST_EXPORT operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
