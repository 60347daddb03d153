#pragma once
// Vector and plane routines of the solid booleans: tolerant comparison, normals,
// projections, angles, line-plane and segment-segment intersection, the plane through
// three points and the turning sense of two vectors. Dot products and lengths take all
// four components; the vectors used here have w = 0.
#include "QuorView/JPlane.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JGeo {
 public:
  // |a - b| < tol, strictly; false when either is not a number.
  static bool equivalent(double a, double b, double tol = 1e-6);
  // equivalent() on x, y and z of v - u.
  static bool equivalent(const JVector& u, const JVector& v, double tol = 1e-6);

  // u x v scaled to unit length; a zero cross product comes back unscaled. ok (when
  // given) tells whether the scaling worked.
  static JVector calcNormal(const JVector& u, const JVector& v, bool* ok = nullptr);
  // Unit normal of the triangle p0, p1, p2 (counter-clockwise seen from its tip).
  static JVector calcNormal(const JVector& p0, const JVector& p1, const JVector& p2,
                            bool* ok = nullptr);

  // The component of v along onto; the zero vector when onto is zero.
  static JVector calcProjection(const JVector& v, const JVector& onto);
  // p minus the unit normal times (p . n + d).
  static JVector calcProjection(const JVector& p, const JPlane& pl);

  static double calcAngle(const JVector& u, const JVector& v);
  static double calcAngle(const JVector& v, const JPlane& pl);
  static double calcAngle(const JPlane& p1, const JPlane& p2);

  // The line P + t D against the plane. hit: the segment P..P+D reaches it (or lies in
  // it); inPlane: the line lies in the plane.
  static JVector calcIntersect(const JVector& P, const JVector& D, const JPlane& pl,
                               bool* hit = nullptr, bool* inPlane = nullptr,
                               double* t = nullptr);
  // The segments P1 + s D1 and P2 + u D2 (s, u in 0..1). overlap: they lie on one line.
  static JVector calcIntersect(const JVector& P1, const JVector& D1, const JVector& P2,
                               const JVector& D2, bool checkCoplanar, bool* hit = nullptr,
                               bool* overlap = nullptr, double* t = nullptr);

  // The plane through p0 with the unit normal of the three points. With ok given and
  // the points on one line, all four coefficients are 0.
  static JPlane calcPlane(const JVector& p0, const JVector& p1, const JVector& p2,
                          bool* ok = nullptr);

  // Turning sense of a then b about n: the signed axis component for the axes, else
  // +1 / -1 (0 for parallel or zero vectors).
  static double checkOrientation(const JVector& a, const JVector& b, const JVector& n);
};
