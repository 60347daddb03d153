/*
 * Supplies the bounded case of the straight 3-D curve, working from the two end points kept in the
 * base. Evaluation, derivative and length all derive from that pair, so set() replaces the whole
 * curve while the parameter interval stays 0 to 1.
 */
#pragma once
// A straight segment; its parameter runs from 0 at the start to 1 at the end.
#include "cadhost/AcGeLinearEnt3d.h"

class CADHOST_EXPORT AcGeLineSeg3d : public AcGeLinearEnt3d {
 public:
  // Passes two origin points, since the base's own default would put the second at (1, 0, 0).
  AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d(), AcGePoint3d()) {}
  AcGeLineSeg3d(const AcGePoint3d& a, const AcGePoint3d& b) : AcGeLinearEnt3d(a, b) {}
  AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLineSeg3d || AcGeLinearEnt3d::isKindOf(id); }
  AcGeCurve3d* copy() const override { return new AcGeLineSeg3d(*this); }
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;
  AcGePoint3d startPoint() const { return m_a; }
  AcGePoint3d endPoint() const { return m_b; }
  AcGePoint3d midPoint() const { return m_a + (m_b - m_a) * 0.5; }
  // A length declared here hides the base curve's overloads of that name, which the
  // using-declaration below brings back.
  double length() const { return m_a.distanceTo(m_b); }
  using AcGeCurve3d::length;
  AcGeLineSeg3d& set(const AcGePoint3d& a, const AcGePoint3d& b) { m_a = a, m_b = b; return *this; }

  void getInterval(AcGeInterval& range) const override { range.set(0, 1); }
  // The parameter is not clamped: from x = 0 to x = 10, 1.5 gives x = 15.
  AcGePoint3d evalPoint(double param) const override { return m_a + (m_b - m_a) * param; }
  // Not a unit vector: its size is the segment's length, the distance covered per unit of
  // parameter.
  AcGeVector3d firstDeriv(double) const override { return m_b - m_a; }
  bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = 1e-10) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
};
