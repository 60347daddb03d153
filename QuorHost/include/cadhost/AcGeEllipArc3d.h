#pragma once
// An elliptical arc: centre + majorRadius cos(t) majorAxis + minorRadius sin(t)
// minorAxis for the parameter t from the start angle to the end angle (axes unit and
// at right angles).
#include "cadhost/AcGeCurve3d.h"

class CADHOST_EXPORT AcGeEllipArc3d : public AcGeCurve3d {
 public:
  AcGeEllipArc3d() = default;
  AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle = 0, double endAngle = 2 * M_PI);
  AcGe::EntityId type() const override { return AcGe::kEllipArc3d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kEllipArc3d || AcGeCurve3d::isKindOf(id); }
  AcGeCurve3d* copy() const override { return new AcGeEllipArc3d(*this); }
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

  AcGePoint3d center() const { return m_center; }
  AcGeVector3d majorAxis() const { return m_major; }
  AcGeVector3d minorAxis() const { return m_minor; }
  AcGeVector3d normal() const { return m_major.crossProduct(m_minor).normal(); }
  double majorRadius() const { return m_majorR; }
  double minorRadius() const { return m_minorR; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  AcGePoint3d startPoint() const { return evalPoint(m_start); }
  AcGePoint3d endPoint() const { return evalPoint(m_end); }
  AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle = 0, double endAngle = 2 * M_PI);
  AcGeEllipArc3d& setAngles(double startAngle, double endAngle) { m_start = startAngle, m_end = endAngle; return *this; }

  void getInterval(AcGeInterval& range) const override { range.set(m_start, m_end); }
  AcGePoint3d evalPoint(double param) const override;
  AcGeVector3d firstDeriv(double param) const override;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_major = AcGeVector3d::kXAxis, m_minor = AcGeVector3d::kYAxis;
  double m_majorR = 1, m_minorR = 1, m_start = 0, m_end = 2 * M_PI;
};
