#pragma once
// The plane a*x + b*y + c*z + d = 0 used by the solids' BSP trees and booleans. The
// corner indexes name the box corners furthest along (upper) and against (lower) the
// normal: bit 0 the x maximum, bit 1 y, bit 2 z.
#include <vector>

#include "QuorView/QuorViewExport.h"

class JPoint3d;
class JVector;
class JMatrix;
class JBoundingBox;

class QUORVIEW_EXPORT JPlane {
 public:
  JPlane();
  JPlane(const JPlane& other);
  JPlane(double a, double b, double c, double d);
  explicit JPlane(const JVector& v);               // (v.x, v.y, v.z, v.w)
  JPlane(const JVector& n, double d);              // normal and constant
  JPlane(const JVector& n, const JVector& p);      // normal through a point
  JPlane(const JVector& p1, const JVector& p2, const JVector& p3);  // unit normal
  JPlane& operator=(const JPlane& other);

  void set(const JPlane& other);
  void set(double a, double b, double c, double d);
  void set(const JVector& v);
  void set(const JVector& n, double d);
  void set(const JVector& n, const JVector& p);
  // Through three points with a unit normal; collinear points give (0, 0, 0, 0).
  void set(const JVector& p1, const JVector& p2, const JVector& p3);
  void flip();
  // Divides all four coefficients by the normal's length (a zero normal is left).
  void makeUnitLength();
  void MakeFrom3Points(const JPoint3d& p1, const JPoint3d& p2, const JPoint3d& p3);
  // The plane carried by m; a singular m leaves the plane as it was.
  void transform(const JMatrix& m);
  // The same with the inverse of the transform already at hand.
  void transformProvidingInverse(const JMatrix& inv);
  double& operator[](unsigned int i);  // 0 a .. 3 d; not bounded, corners not recomputed
  double operator[](unsigned int i) const;
  void calculateUpperLowerBBCorners();

  JVector asVec4() const;
  JVector getNormal() const;
  double distance(const JVector& v) const;  // signed, not divided by |n|
  double dotProductNormal(const JVector& v) const;
  double Distance(const JPoint3d& p) const;  // |signed distance|
  double DistanceSigned(const JPoint3d& p) const;
  double Angle(const JPlane& o) const;  // between the normals, [0, pi]
  JPoint3d ProjectVectorOnPlane(const JVector& v) const;
  // -1 nothing above, 1 nothing below (something above), 0 straddling.
  int intersect(const std::vector<JVector>& pts) const;
  int intersect(const JBoundingBox& bb) const;
  static bool isNaN(double x);
  bool isNaN() const;  // any coefficient not a number
  bool valid() const;  // a usable normal
  bool operator==(const JPlane& o) const;
  bool operator!=(const JPlane& o) const;
  bool operator<(const JPlane& o) const;

  double a;
  double b;
  double c;
  double d;
  unsigned int upperBBCorner;
  unsigned int lowerBBCorner;
};
