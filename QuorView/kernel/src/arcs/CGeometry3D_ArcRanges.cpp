#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "arcs/ArcsMath.h"

using arcs::k2Pi;
using arcs::kTol;

void CGeometry3D::ValidAngle(double& angle, int isStart) {
  if (angle > 1e8 || angle < -1e8) return;
  // fmod is exact, so long windings gather no rounding error; a positive angle keeps
  // the range (0, 2pi] that subtracting whole turns gives, a negative one [0, 2pi).
  if (angle > 0) {
    if (angle > k2Pi) {
      angle = std::fmod(angle, k2Pi);
      if (angle == 0) angle = k2Pi;
    }
  } else if (angle < 0) {
    angle = std::fmod(angle, k2Pi);
    if (angle < 0) angle += k2Pi;
    if (angle == 0) angle = 0;  // no negative zero
  }
  if (isStart) {
    if (std::fabs(angle - k2Pi) < kTol) angle = 0;
  } else if (std::fabs(angle) < kTol) {
    angle = k2Pi;
  }
}

void CGeometry3D::ValidAngle(double& start, double& end) {
  ValidAngle(start, 1);
  ValidAngle(end, 0);
  if (end < start) end += k2Pi;
}

int CGeometry3D::EqualAngle(double a, double b, int normalise) {
  if (normalise) ValidAngle(a, b);
  return std::fabs(b - a) < kTol || std::fabs(b - a - k2Pi) < kTol ? 1 : 0;
}

int CGeometry3D::angInArc(double angle, double start, double end) {
  ValidAngle(start, end);
  ValidAngle(angle, 0);
  if (angle < start) angle += k2Pi;
  return start < angle && angle < end ? 1 : 0;
}

int CGeometry3D::angInArc(JPoint3d pt, JPoint3d center, double start, double end) {
  return angInArc(GetAngle(center, pt, 1), start, end);
}

int CGeometry3D::ptInCir(JPoint3d pt, JPoint3d center, double radius) {
  // In plan: an arc at one height still holds the points above and below it, so
  // candidates built at another height are found.
  return std::fabs(arcs::PlanDist(pt, center) - radius) < kTol ? 1 : 0;
}

int CGeometry3D::ptInArc(JPoint3d pt, JPoint3d center, double radius, double start, double end) {
  if (!ptInCir(pt, center, radius)) return 0;
  return angInArc(pt, center, start, end);
}
