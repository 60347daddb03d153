#pragma once
#include "cadhost/AcGePoint3d.h"

class AcGePlane;
class AcGeLine3d;

// 4x4 affine transform acting on column vectors: p' = M p.
class CADHOST_EXPORT AcGeMatrix3d {
 public:
  AcGeMatrix3d();
  static const AcGeMatrix3d kIdentity;
  double operator()(int r, int c) const { return entry[r][c]; }
  double& operator()(int r, int c) { return entry[r][c]; }
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return *this = *this * m; }
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // Replaces the translation part only; the linear part stays.
  AcGeMatrix3d& setTranslation(const AcGeVector3d& v) {
    entry[0][3] = v.x, entry[1][3] = v.y, entry[2][3] = v.z;
    return *this;
  }
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& point);
  // Mirroring in a line: the half turn about it.
  AcGeMatrix3d& setToMirroring(const AcGeLine3d& line);
  // Maps the world axes onto the given coordinate system.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
                               const AcGeVector3d& z);
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePlane& plane);
  // The transform from world coordinates into the plane's coordinate system (arbitrary
  // axis rule for the X direction) and back.
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal) { return *this = worldToPlane(normal); }
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal) { return *this = planeToWorld(normal); }
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& invert() { return *this = inverse(); }
  double det() const;
  // Uniform scale factor (the cube root of the determinant's size).
  double scale() const;
  AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  double entry[4][4];
};
