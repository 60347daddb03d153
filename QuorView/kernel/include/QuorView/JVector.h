#pragma once
// Four-component vector of the geometry kernel: directions, normals, axes and
// homogeneous points (w = 0 for directions made from points). Arithmetic, the dot
// product, lengths, normalising and equality use all four components; the cross
// product and the point conversions are three-dimensional.
#include <string>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JPoint3dArray;
namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JVector {
 public:
  double x = 0;
  double y = 0;
  double z = 1;
  double w = 0;

  // (0, 0, 1, 0): the unit Z axis.
  JVector() = default;
  explicit JVector(double x, double y = 0, double z = 1, double w = 0);
  // (p.x, p.y, p.z, 0).
  JVector(const JPoint3d& p);  // NOLINT: points convert to directions freely
  // b - a with w = 0.
  JVector(const JPoint3d& a, const JPoint3d& b);
  // Unit normal of (p2 - p1) x (p3 - p1); (0, 0, 0, 0) for degenerate points.
  JVector(const JPoint3d& p1, const JPoint3d& p2, const JPoint3d& p3);
  // Winding normal of a point list: the normal of its first three distinct points;
  // (0, 0, 0, 0) when it has fewer.
  explicit JVector(const JPoint3dArray& pts);
  // An axis (v.x, v.y, v.z) carrying an angle in w.
  JVector(double w, const JVector& v);
  JVector(const JVector&) = default;
  JVector& operator=(const JVector&) = default;
  virtual ~JVector();

  // The point (x, y, z); w is dropped.
  operator JPoint3d() const;  // NOLINT: used as a point wherever one is expected

  JVector operator+(const JVector& v) const;
  JVector operator-(const JVector& v) const;
  JVector& operator+=(const JVector& v);
  JVector& operator-=(const JVector& v);
  // Component-wise product.
  JVector operator*(const JVector& v) const;
  JVector operator*(const double& f) const;
  // No zero test: the caller knows its divisor.
  JVector operator/(const double& f) const;
  JVector& operator*=(const double& f);
  JVector& operator/=(const double& f);
  JVector operator-() const;
  void reverse();
  static JVector Min(const JVector& a, const JVector& b);
  static JVector Max(const JVector& a, const JVector& b);
  // x and y exchanged.
  JVector Transpose() const;
  double Dot(const JVector& v) const;
  // Three-dimensional; the result's w is 0.
  JVector Cross(const JVector& v) const;
  double length2() const;
  double length() const;
  // False (vector unchanged) for the zero vector or a non-finite component.
  bool Normalize();
  // 0 when length2() < 1e-10.
  int isValid() const;
  // Same direction: normalised copies agree within 1e-5 per component.
  bool operator==(const JVector& v) const;
  bool operator!=(const JVector& v) const;
  // Angle in [0, pi].
  double angleTo(const JVector& v) const;
  // Signed angle in (-pi, pi], positive when this x v points along ref.
  double angleTo(const JVector& v, const JVector& ref) const;

  // Version 1: x, y, z, w. Reads versions 0 (x, y, z; w kept) and 1; 0 otherwise.
  virtual int ESerialize(plat::CArchive& ar);
  // x, y, z and w (no w when noW) joined by sep (empty means ",").
  virtual std::string GetDataToString(const std::string& sep = ",", int noW = 0) const;
  // Parts 0..3 set x, y, z, w; missing parts keep their components. Always 1.
  virtual int SetDataByString(const std::string& s, const std::string& sep = ",");
  // Angle first: w, x, y, z.
  std::string GetRotateData(const std::string& sep = ",") const;
  // Starts from (0, 0, 1, 0); parts set w, x, y, z. Always 1.
  int SetRotateData(const std::string& s, const std::string& sep = ",");
};
