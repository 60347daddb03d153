#pragma once
// A plane elliptical arc: centre + majorRadius cos(t) majorAxis + minorRadius sin(t)
// minorAxis for t from the start angle to the end angle.
#include "cadhost/AcGeCurve2d.h"

class CADHOST_EXPORT AcGeEllipArc2d : public AcGeCurve2d {
 public:
  AcGeEllipArc2d() = default;
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle = 0, double endAngle = 2 * M_PI)
      : m_center(center), m_major(majorAxis.normal()), m_minor(minorAxis.normal()), m_majorR(majorRadius),
        m_minorR(minorRadius), m_start(startAngle), m_end(SweepEnd(startAngle, endAngle)) {}
  AcGe::EntityId type() const override { return AcGe::kEllipArc2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kEllipArc2d || AcGeCurve2d::isKindOf(id); }
  AcGeCurve2d* copy() const override { return new AcGeEllipArc2d(*this); }
  AcGePoint2d center() const { return m_center; }
  AcGeVector2d majorAxis() const { return m_major; }
  AcGeVector2d minorAxis() const { return m_minor; }
  double majorRadius() const { return m_majorR; }
  double minorRadius() const { return m_minorR; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  void getInterval(AcGeInterval& r) const override { r.set(m_start, m_end); }
  AcGePoint2d evalPoint(double t) const override {
    return m_center + m_major * (m_majorR * std::cos(t)) + m_minor * (m_minorR * std::sin(t));
  }
  bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return m_end - m_start >= 2 * M_PI - 1e-12; }

 private:
  // The end moved by whole turns to lie at or past the start (counted, not stepped, and
  // the same when it is there already).
  static double SweepEnd(double start, double end) {
    if (!(end < start)) return end;
    if (!std::isfinite(start) || !std::isfinite(end)) return start;
    const double e = end + std::ceil((start - end) / (2 * M_PI)) * (2 * M_PI);
    return e < start ? start : e;
  }
  AcGePoint2d m_center;
  AcGeVector2d m_major = AcGeVector2d::kXAxis, m_minor = AcGeVector2d::kYAxis;
  double m_majorR = 1, m_minorR = 1, m_start = 0, m_end = 2 * M_PI;
};
