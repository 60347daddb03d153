#pragma once
// Straight 3-D curves: the unbounded line and the segment share a point and a direction.
#include "cadhost/AcGeCurve3d.h"

class CADHOST_EXPORT AcGeLinearEnt3d : public AcGeCurve3d {
 public:
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLinearEnt3d || AcGeCurve3d::isKindOf(id); }
  AcGePoint3d pointOnLine() const { return m_a; }
  // The unit direction.
  AcGeVector3d direction() const { return (m_b - m_a).normal(); }
  bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const {
    return direction().isParallelTo(line.direction(), tol);
  }

 protected:
  AcGeLinearEnt3d() : m_b(1, 0, 0) {}
  AcGeLinearEnt3d(const AcGePoint3d& a, const AcGePoint3d& b) : m_a(a), m_b(b) {}
  AcGePoint3d m_a, m_b;  // the parameter runs from 0 at a to 1 at b
};

// The unbounded line through a point along a direction (or through two points).
class CADHOST_EXPORT AcGeLine3d : public AcGeLinearEnt3d {
 public:
  AcGeLine3d() : AcGeLinearEnt3d() {}
  AcGeLine3d(const AcGePoint3d& a, const AcGePoint3d& b) : AcGeLinearEnt3d(a, b) {}
  AcGeLine3d(const AcGePoint3d& p, const AcGeVector3d& dir) : AcGeLinearEnt3d(p, p + dir) {}
  AcGe::EntityId type() const override { return AcGe::kLine3d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLine3d || AcGeLinearEnt3d::isKindOf(id); }
  AcGeCurve3d* copy() const override { return new AcGeLine3d(*this); }
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;
  void getInterval(AcGeInterval& range) const override;
  AcGePoint3d evalPoint(double param) const override { return m_a + (m_b - m_a) * param; }
  AcGeVector3d firstDeriv(double) const override { return m_b - m_a; }
  bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = 1e-10) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeLine3d& set(const AcGePoint3d& a, const AcGePoint3d& b) { m_a = a, m_b = b; return *this; }

 protected:
  // Unbounded: its two defining points set the scale.
  double sizeHint() const override { return m_a.distanceTo(m_b); }
};
