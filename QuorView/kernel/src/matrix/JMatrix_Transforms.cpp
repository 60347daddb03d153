// Matrix members that work on rectangles, mirror lines and plan directions.
#include <algorithm>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"

JRect JMatrix::operator*(const JRect& r) const {
  // All four corners: a rotated rectangle's extent is not spanned by two of them.
  const JPoint3d corners[4] = {JPoint3d(r.left, r.bottom, 0), JPoint3d(r.right, r.bottom, 0),
                               JPoint3d(r.right, r.top, 0), JPoint3d(r.left, r.top, 0)};
  JPoint3d q;
  Transform(corners[0], q);
  double l = q.x, rt = q.x, b = q.y, t = q.y;
  for (int i = 1; i < 4; ++i) {
    Transform(corners[i], q);
    l = std::min(l, q.x), rt = std::max(rt, q.x);
    b = std::min(b, q.y), t = std::max(t, q.y);
  }
  return JRect(l, t, rt, b);
}

JMatrix& JMatrix::Mirroring(const JPoint3d& a, const JPoint3d& b) {
  const double theta = CGeometry3D::GetAngle(a, b, 1);
  // Points turn clockwise under Rotating and A * B applies B first, so this block turns
  // the line onto +X, flips Y and turns back.
  JMatrix turnOn, turnBack, flip;
  turnOn.Rotating(theta);
  turnBack.Rotating(-theta);
  flip.Scaling(1, -1, 1);
  const JMatrix reflect = turnBack * (flip * turnOn);
  // Moved so that a stays put: the product adds -a reflected, then a (a reflection's
  // block is symmetric, so the column and row forms of the offset agree).
  JMatrix toOrigin, back;
  toOrigin.Translation(-a.x, -a.y, -a.z);
  back.Translation(a.x, a.y, a.z);
  *this = (toOrigin * reflect) * back;
  return *this;
}

double JMatrix::TransformAngle(const JPoint3d& base, double angle, const JVector& normal) const {
  // Base and tip go through the matrix alike, so the translation drops out.
  JPoint3d tip(base);
  CGeometry3D::MovePtTo(tip, 100, angle);
  JPoint3d b2, t2;
  Transform(base, b2);
  Transform(tip, t2);
  return CGeometry3D::GetAngle(b2, t2, JPoint3d(normal.x, normal.y, normal.z), 1);
}

double JMatrix::TransformLen(const JPoint3d& base, double len, double angle,
                             const JVector& normal) const {
  JPoint3d tip(base);
  CGeometry3D::MovePtTo(tip, len, angle);
  JMatrix toNormal;
  toNormal.Rotating(JVector(0, 0, 1, 0), normal);
  JPoint3d b2(base);
  toNormal.Transform(tip);
  toNormal.Transform(b2);
  Transform(tip);
  Transform(b2);
  return CGeometry3D::GetLength(b2, tip, 1);
}
