/*
 * Both types are plain values: a segment holds its two end points; an arc holds center, normal,
 * reference direction, radius and two angles. Mid point, length, direction and arc points are
 * worked out from these on each call, so there is no derived state to keep in step.
 */
#pragma once
// Plain geometric pieces a plug-in gets from a polyline's segments: a straight
// segment and a circular arc (angles from the reference vector about the normal).
#include <cmath>
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"

class CADHOST_EXPORT AcGeLineSeg3d {
 public:
  AcGeLineSeg3d() = default;
  AcGeLineSeg3d(const AcGePoint3d& a, const AcGePoint3d& b) : m_a(a), m_b(b) {}
  AcGePoint3d startPoint() const { return m_a; }
  AcGePoint3d endPoint() const { return m_b; }
  AcGePoint3d midPoint() const { return m_a + (m_b - m_a) * 0.5; }
  double length() const { return m_a.distanceTo(m_b); }
  AcGeVector3d direction() const { return (m_b - m_a).normal(); }
  AcGeLineSeg3d& set(const AcGePoint3d& a, const AcGePoint3d& b) { m_a = a, m_b = b; return *this; }

 private:
  AcGePoint3d m_a, m_b;
};

class CADHOST_EXPORT AcGeCircArc3d {
 public:
  AcGeCircArc3d() = default;
  // Both vectors are made unit length, so pointAt can scale by the radius alone. The angles are
  // radians and are stored as given, not wrapped.
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                double startAngle, double endAngle)
      : m_center(center), m_normal(normal.normal()), m_ref(refVec.normal()), m_radius(radius),
        m_start(startAngle), m_end(endAngle) {}
  AcGePoint3d center() const { return m_center; }
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d refVec() const { return m_ref; }
  double radius() const { return m_radius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  // The second axis is normal x reference: about Z from X with radius 2, angle pi/2 gives center +
  // (0, 2, 0). This needs a reference perpendicular to the normal.
  AcGePoint3d pointAt(double angle) const {
    AcGeVector3d y = m_normal.crossProduct(m_ref);
    return m_center + m_ref * (m_radius * std::cos(angle)) + y * (m_radius * std::sin(angle));
  }
  AcGePoint3d startPoint() const { return pointAt(m_start); }
  AcGePoint3d endPoint() const { return pointAt(m_end); }
  // Signed: the end angle must exceed the start, so radius 2 from 3pi/2 to 5pi/2 gives 2pi.
  double length() const { return m_radius * (m_end - m_start); }

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis, m_ref = AcGeVector3d::kXAxis;
  double m_radius = 0, m_start = 0, m_end = 0;
};
