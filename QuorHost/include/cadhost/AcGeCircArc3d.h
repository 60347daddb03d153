#pragma once
// A circular arc counter-clockwise about its normal from the start angle to the end
// angle, angles measured from the reference vector; the parameter is the angle.
#include "cadhost/AcGeCurve3d.h"

class CADHOST_EXPORT AcGeCircArc3d : public AcGeCurve3d {
 public:
  AcGeCircArc3d() = default;
  // The full circle.
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                double startAngle, double endAngle);
  AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kCircArc3d || AcGeCurve3d::isKindOf(id); }
  AcGeCurve3d* copy() const override { return new AcGeCircArc3d(*this); }
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

  AcGePoint3d center() const { return m_center; }
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d refVec() const { return m_ref; }
  double radius() const { return m_radius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  AcGePoint3d startPoint() const { return evalPoint(m_start); }
  AcGePoint3d endPoint() const { return evalPoint(m_end); }
  AcGePoint3d pointAt(double angle) const { return evalPoint(angle); }
  double length() const { return m_radius * (m_end - m_start); }
  using AcGeCurve3d::length;
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                     double radius, double startAngle, double endAngle);
  AcGeCircArc3d& setAngles(double startAngle, double endAngle);

  void getInterval(AcGeInterval& range) const override { range.set(m_start, m_end); }
  AcGePoint3d evalPoint(double angle) const override;
  AcGeVector3d firstDeriv(double angle) const override;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = 1e-10) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;

 private:
  AcGeVector3d yAxis() const { return m_normal.crossProduct(m_ref); }
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis, m_ref = AcGeVector3d::kXAxis;
  double m_radius = 0, m_start = 0, m_end = 2 * M_PI;
};
