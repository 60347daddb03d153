#pragma once
// The suite's 4x4 transformation and a list of them.
//
// Convention (kept as stored files, scripts and entities rely on it): elements are
// m[row][col], stored row by row. A point transforms as a row vector times the
// upper-left 3x3 block plus a translation taken from column 3 (and row 3) —
// p'c = x*m[0][c] + y*m[1][c] + z*m[2][c] + m[c][3] + m[3][c]. A * B is the ordinary
// product B.A, so the linear part of A * B applies B's block first. Rotating(a) turns
// points clockwise in plan; quaternion rotations turn counter-clockwise.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

namespace plat {
class CArchive;
}
class JPoint3d;
class JPoint3dArray;
class JVector;
class JQuat;
struct JVectorTriple;
class JRect;

class QUORVIEW_EXPORT JMatrix {
 public:
  JMatrix();
  JMatrix(const JMatrix& other);
  // 16 doubles row by row.
  explicit JMatrix(const double* const values);
  // The matrix whose decompose() gives these parts: a point is stretched by S along
  // the axes SO turns to, turned by R, then moved by T.
  JMatrix(JVector& T, JQuat& R, JVector& S, JQuat& SO);
  ~JMatrix() = default;
  JMatrix& operator=(const JMatrix& other);

  // ---- access ----
  JMatrix& Init();      // all zero
  JMatrix& Identity();  // identity
  // The 3x3 block row by row; the other elements stay.
  JMatrix& set(double a00, double a01, double a02, double a10, double a11, double a12, double a20,
               double a21, double a22);
  JMatrix& set(double a00, double a01, double a02, double a03, double a10, double a11, double a12,
               double a13, double a20, double a21, double a22, double a23, double a30, double a31,
               double a32, double a33);
  // m[r][0..2] = v.x, v.y, v.z (r clamped to 0..3).
  JMatrix& SetRow(int r, const JVector& v);
  double GetValue(int r, int c) const;  // indexes clamped to 0..3
  JMatrix SwapRC() const;               // the transpose
  // Appends one text per row: each number followed by ", ".
  void GetStringArray(std::vector<std::string>& rows) const;
  virtual std::string GetDataToString(const std::string& sep = std::string()) const;
  virtual int SetDataByString(const std::string& text, const std::string& sep = std::string());
  // Version 0 and 16 doubles; 1, or 0 for another version (matrix unchanged).
  int ESerialize(plat::CArchive& ar);
  // Every element within 1e-5.
  bool operator==(const JMatrix& other) const;
  bool operator!=(const JMatrix& other) const;

  // ---- builders (each starts from the identity unless noted) ----
  JMatrix& Translation(double x, double y, double z);
  JMatrix& Translation(const JVector& v);
  JMatrix& Translation(const JPoint3d& p);
  JMatrix& Translation(const JPoint3d& from, const JPoint3d& to);
  // A factor of exactly 0 is ignored.
  JMatrix& Scaling(double sx, double sy, double sz);
  JMatrix& Scaling(const JVector& s);
  // Scaling that keeps base fixed in plan.
  JMatrix& Scaling(const JPoint3d& base, const JVector& s);
  JMatrix& Scaling(const JPoint3d& base, double sx, double sy, double sz);
  JMatrix& Scaling(const JPoint3d& base, const JPoint3d& s);
  JMatrix& Rotating(double a);  // clockwise in plan
  JMatrix& Rotating(const JVector& axis, double a);
  JMatrix& Rotating(const JVector& from, const JVector& to);  // turns from into to
  // Multiplies onto the current matrix: ((this * Rx(-y)) * Ry(x)) * Rz(-z).
  JMatrix& Rotating(const JVector& angles);
  // The rotation of the matching overload, then moved so that c stays put in plan.
  JMatrix& Rotating(const JPoint3d& c, double a);
  JMatrix& Rotating(const JPoint3d& c, double a, const JVector& axis);
  JMatrix& Rotating(const JPoint3d& c, const JVector& angles);
  // True reflection about the line through a and b.
  JMatrix& Mirroring(const JPoint3d& a, const JPoint3d& b);
  JMatrix& setRotate(const JQuat& q);  // the 3x3 block only
  JQuat getRotate() const;
  // Plan warp of three points onto three others, composed as stored files expect:
  // exact when the frames differ by a move or both first points are the origin. 0
  // (matrix unchanged) when the source frame is degenerate.
  int WarpVectors(const JVectorTriple& from, const JVectorTriple& to);

  // ---- measures ----
  double Determinant() const;
  double Determinant2D() const;
  // Full affine inverse. *pDet receives the determinant; a matrix that is singular
  // relative to its scale gives the identity and *pDet = 0.
  JMatrix Inverse(double* pDet = nullptr) const;
  JMatrix& Cross(const JVector& v);  // cross-product matrix of v
  JMatrix& Dot(const JVector& v);    // outer product of v with itself
  // Shoemake's affine decomposition: translation, rotation, scale (sign folded in),
  // stretch rotation.
  void decompose(JVector& T, JQuat& R, JVector& S, JQuat& SO) const;
  JVector GetTran() const;
  JQuat GetRot() const;
  JVector GetScale() const;
  JQuat GetSo() const;

  // ---- applying and combining ----
  int Transform(const JPoint3d& p, JPoint3d& out) const;  // out keeps its texts
  int Transform(JPoint3d& p) const;
  int Transform(const JVector& v, JVector& out) const;  // linear part only; out.w stays
  // d becomes the length of (d, 0, 0) carried through the linear part.
  int Transform(double& d) const;
  int Transform(JPoint3dArray& pts) const;
  // Plan direction and plan length carried through the matrix in the plane of a normal.
  double TransformAngle(const JPoint3d& base, double angle, const JVector& normal) const;
  double TransformLen(const JPoint3d& base, double len, double angle, const JVector& normal) const;
  JPoint3d operator*(const JPoint3d& p) const;
  // (v.xyz * block + row 3, w = 0).
  JVector operator*(const JVector& v) const;
  JMatrix operator*(const JMatrix& B) const;  // B.this
  JMatrix operator*=(const JMatrix& B);
  JMatrix operator*(const double& k) const;
  JMatrix operator+(const JMatrix& B) const;
  // The plan extent of the transformed rectangle.
  JRect operator*(const JRect& r) const;

  double m[4][4];
};

// A list of matrices with an archive form.
class QUORVIEW_EXPORT JMatrixArray : public plat::CArray<JMatrix, JMatrix&> {
 public:
  JMatrixArray();
  JMatrixArray(const JMatrixArray& other);
  ~JMatrixArray() override;
  JMatrixArray& operator=(const JMatrixArray& other);
  void Reset();
  // Version 0, a count and the matrices; 0 for another version or a failing matrix.
  int ESerialize(plat::CArchive& ar);
};
