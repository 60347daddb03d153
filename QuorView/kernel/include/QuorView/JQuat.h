#pragma once
// Rotation quaternion (vector part x, y, z; scalar part w). The product q1 * q2 is
// the rotation q1 followed by q2; the matrix builds its rotations from it.
#include <string>

#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JQuat {
 public:
  // The identity rotation (0, 0, 0, 1).
  JQuat();
  JQuat(double x, double y, double z, double w);
  explicit JQuat(const JVector& v);
  JQuat(double angle, const JVector& axis);
  JQuat(double angle1, const JVector& axis1, double angle2, const JVector& axis2, double angle3,
        const JVector& axis3);
  JQuat(const JQuat&) = default;
  JQuat& operator=(const JQuat&) = default;
  virtual ~JQuat();

  void set(double x, double y, double z, double w);
  void set(const JVector& v);

  double& x() { return m_v[0]; }
  double& y() { return m_v[1]; }
  double& z() { return m_v[2]; }
  double& w() { return m_v[3]; }
  double x() const { return m_v[0]; }
  double y() const { return m_v[1]; }
  double z() const { return m_v[2]; }
  double w() const { return m_v[3]; }
  // 0..3 are x, y, z, w; the index is not checked.
  double& operator[](int i) { return m_v[i]; }
  double operator[](int i) const { return m_v[i]; }

  JVector asVec4() const;
  // (x, y, z, 0).
  JVector asVec3() const;
  // Exactly (0, 0, 0, 1).
  bool zeroRotation() const;

  // Exact comparisons; < is lexicographic on x, y, z, w.
  bool operator==(const JQuat& q) const;
  bool operator!=(const JQuat& q) const;
  bool operator<(const JQuat& q) const;

  JQuat operator*(double f) const;
  JQuat& operator*=(double f);
  JQuat operator/(double f) const;
  JQuat& operator/=(double f);
  JQuat operator+(const JQuat& q) const;
  JQuat& operator+=(const JQuat& q);
  JQuat operator-(const JQuat& q) const;
  JQuat& operator-=(const JQuat& q);
  JQuat operator-() const;
  // This rotation followed by r.
  JQuat operator*(const JQuat& r) const;
  JQuat& operator*=(const JQuat& r);
  JQuat operator/(const JQuat& r) const;
  JQuat& operator/=(const JQuat& r);

  double length() const;
  double length2() const;
  JQuat conj() const;
  // conj() / length2(); the zero quaternion has no inverse and gives itself.
  JQuat inverse() const;
  // v rotated; the result keeps v.w.
  JVector operator*(const JVector& v) const;

  // Rotation by angle (radians, counter-clockwise) about the axis; the identity
  // for an axis shorter than 1e-7 or a non-finite angle or axis.
  void makeRotate(double angle, double x, double y, double z);
  void makeRotate(double angle, const JVector& axis);
  // (q1 * q2) * q3.
  void makeRotate(double angle1, const JVector& axis1, double angle2, const JVector& axis2,
                  double angle3, const JVector& axis3);
  // Shortest rotation turning from into to; the identity for a zero or non-finite vector.
  void makeRotate(const JVector& from, const JVector& to);
  // The same by the older angle-based method.
  void makeRotate_original(const JVector& from, const JVector& to);
  // Angle and unit axis; axis (0, 0, 1) when the vector part is zero.
  void getRotate(double& angle, double& x, double& y, double& z) const;
  // Sets axis.x, y, z; leaves axis.w.
  void getRotate(double& angle, JVector& axis) const;
  // This becomes the interpolation from (t = 0) to (t = 1), taking the short way.
  void slerp(double t, const JQuat& from, const JQuat& to);

  // Version 0: x, y, z, w. 0 for any other version.
  int ESerialize(plat::CArchive& ar);
  // x, y, z, w joined by sep (empty means ",").
  virtual std::string GetDataToString(const std::string& sep = ",") const;
  // Parts 0..3 set x, y, z, w; missing parts keep their components. Always 1.
  virtual int SetDataByString(const std::string& s, const std::string& sep = ",");

 private:
  double m_v[4];
};
