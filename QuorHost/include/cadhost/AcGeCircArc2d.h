#pragma once
// A plane circular arc from the start angle to the end angle, angles measured from the
// reference vector in the arc's sense of travel (counter-clockwise unless clockwise).
#include "cadhost/AcGeCurve2d.h"

class AcGeLinearEnt2d;

class CADHOST_EXPORT AcGeCircArc2d : public AcGeCurve2d {
 public:
  AcGeCircArc2d() = default;
  AcGeCircArc2d(const AcGePoint2d& center, double radius) : m_center(center), m_radius(radius) {}
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  // The arc through three points.
  AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& mid, const AcGePoint2d& end);
  AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(id); }
  AcGeCurve2d* copy() const override { return new AcGeCircArc2d(*this); }
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                     const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);

  AcGePoint2d center() const { return m_center; }
  double radius() const { return m_radius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  AcGeVector2d refVec() const { return m_ref; }
  bool isClockWise() const { return m_cw; }
  AcGePoint2d startPoint() const { return evalPoint(m_start); }
  AcGePoint2d endPoint() const { return evalPoint(m_end); }
  double length() const { return m_radius * (m_end - m_start); }

  void getInterval(AcGeInterval& r) const override { r.set(m_start, m_end); }
  AcGePoint2d evalPoint(double angle) const override;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Whether the point's direction from the centre lies within the arc's sweep.
  bool isInSweep(const AcGePoint2d& p, double angleTol = 0) const;
  // Points on both (0, 1 or 2; a tangent contact counts once). The tolerance is a
  // distance, with a floor relative to the pieces' size.
  bool intersectWith(const AcGeLinearEnt2d& line, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool intersectWith(const AcGeCircArc2d& arc, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;

 private:
  AcGeVector2d perp() const { return m_cw ? AcGeVector2d(m_ref.y, -m_ref.x) : AcGeVector2d(-m_ref.y, m_ref.x); }
  AcGePoint2d m_center;
  double m_radius = 0, m_start = 0, m_end = 2 * M_PI;
  AcGeVector2d m_ref = AcGeVector2d::kXAxis;
  bool m_cw = false;
};
