#pragma once
#include "cadhost/AcGePoint3d.h"

// An infinite plane: a point on it and its unit normal.
class CADHOST_EXPORT AcGePlane {
 public:
  AcGePlane() = default;
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) : m_origin(origin), m_normal(normal.normal()) {}
  // The plane through origin with its U axis towards pntU and its V axis towards pntV.
  AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& origin, const AcGePoint3d& pntV)
      : m_origin(origin), m_normal((pntU - origin).crossProduct(pntV - origin).normal()) {}
  AcGePoint3d pointOnPlane() const { return m_origin; }
  AcGeVector3d normal() const { return m_normal; }
  double signedDistanceTo(const AcGePoint3d& p) const { return (p - m_origin).dotProduct(m_normal); }
  static const AcGePlane kXYPlane, kYZPlane, kZXPlane;

 private:
  AcGePoint3d m_origin;
  AcGeVector3d m_normal = AcGeVector3d(0, 0, 1);
};
