/*
 * Supplies the bounded case of the straight plane curve. The base holds the two end points and
 * evaluates on them, while this class reports the 0 to 1 interval and that it is bounded, which
 * sets it apart from the unbounded line.
 */
#pragma once
// A plane segment; its parameter runs from 0 at the start to 1 at the end.
#include "cadhost/AcGeLinearEnt2d.h"

class CADHOST_EXPORT AcGeLineSeg2d : public AcGeLinearEnt2d {
 public:
  // Both ends lie at the origin, so length() is 0 and direction() yields the zero vector until
  // set() is called.
  AcGeLineSeg2d() : AcGeLinearEnt2d(AcGePoint2d(), AcGePoint2d()) {}
  AcGeLineSeg2d(const AcGePoint2d& a, const AcGePoint2d& b) : AcGeLinearEnt2d(a, b) {}
  AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLineSeg2d || AcGeLinearEnt2d::isKindOf(id); }
  AcGeCurve2d* copy() const override { return new AcGeLineSeg2d(*this); }
  void getInterval(AcGeInterval& r) const override { r.set(0, 1); }
  // Open even when both ends coincide.
  bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
  bool isBounded() const override { return true; }
  AcGePoint2d startPoint() const { return m_a; }
  AcGePoint2d endPoint() const { return m_b; }
  AcGePoint2d midPoint() const { return m_a + (m_b - m_a) * 0.5; }
  double length() const { return m_a.distanceTo(m_b); }
  AcGeLineSeg2d& set(const AcGePoint2d& a, const AcGePoint2d& b) { m_a = a, m_b = b; return *this; }
};
