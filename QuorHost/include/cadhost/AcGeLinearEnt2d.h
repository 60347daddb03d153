#pragma once
// Straight plane curves: the unbounded line and the segment.
#include "cadhost/AcGeCurve2d.h"

class CADHOST_EXPORT AcGeLinearEnt2d : public AcGeCurve2d {
 public:
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLinearEnt2d || AcGeCurve2d::isKindOf(id); }
  AcGePoint2d pointOnLine() const { return m_a; }
  AcGeVector2d direction() const { return (m_b - m_a).normal(); }
  AcGePoint2d evalPoint(double t) const override { return m_a + (m_b - m_a) * t; }
  // Whether this is bounded at its ends (a segment) or not (a line).
  virtual bool isBounded() const = 0;
  // The one point where the two meet, each within its bounds; the tolerance is a
  // distance (with a floor relative to the pieces' size). Parallel ones give none.
  bool intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt2d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // The parameter of the foot of p (0 at the first point, 1 at the second).
  double paramOf(const AcGePoint2d& p) const;
  AcGePoint2d closestPointTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const override;

 protected:
  AcGeLinearEnt2d(const AcGePoint2d& a, const AcGePoint2d& b) : m_a(a), m_b(b) {}
  AcGePoint2d m_a, m_b;
};

class CADHOST_EXPORT AcGeLine2d : public AcGeLinearEnt2d {
 public:
  AcGeLine2d() : AcGeLinearEnt2d(AcGePoint2d(0, 0), AcGePoint2d(1, 0)) {}
  AcGeLine2d(const AcGePoint2d& a, const AcGePoint2d& b) : AcGeLinearEnt2d(a, b) {}
  AcGeLine2d(const AcGePoint2d& p, const AcGeVector2d& dir) : AcGeLinearEnt2d(p, p + dir) {}
  AcGe::EntityId type() const override { return AcGe::kLine2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLine2d || AcGeLinearEnt2d::isKindOf(id); }
  AcGeCurve2d* copy() const override { return new AcGeLine2d(*this); }
  void getInterval(AcGeInterval& r) const override { r.set(-1e300, 1e300); }
  bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
  bool isBounded() const override { return false; }
};
