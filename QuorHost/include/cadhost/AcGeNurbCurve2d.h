/*
 * Holds a plane spline's definition by value and answers the spline base's queries from it, so
 * copy() gives an independent curve. The constructors take the whole definition at once and there
 * are no setters here. A default-constructed curve has degree 3 but no control points, so
 * isValid() is there to ask before evaluating.
 */
#pragma once
// A plane NURBS curve from its degree, knots, control points and weights.
#include <vector>
#include "cadhost/AcGeSplineEnt2d.h"

class CADHOST_EXPORT AcGeNurbCurve2d : public AcGeSplineEnt2d {
 public:
  AcGeNurbCurve2d() = default;
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                  bool isPeriodic = false);
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                  const AcGeDoubleArray& weights, bool isPeriodic = false);
  AcGe::EntityId type() const override { return AcGe::kNurbCurve2d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kNurbCurve2d || AcGeSplineEnt2d::isKindOf(id);
  }
  AcGeCurve2d* copy() const override { return new AcGeNurbCurve2d(*this); }
  int degree() const override { return m_degree; }
  // Presence of weights alone decides this; no separate flag is kept.
  bool isRational() const override { return !m_weights.empty(); }
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const override { return static_cast<int>(m_ctrl.size()); }
  // The checked at() throws std::out_of_range on a bad index, a negative one included.
  AcGePoint2d controlPointAt(int index) const override { return m_ctrl.at(index); }
  // Without weights every index gives 1.0, even one beyond the control points; with weights a bad
  // index throws.
  double weightAt(int index) const { return m_weights.empty() ? 1.0 : m_weights.at(index); }
  const AcGeKnotVector& knots() const override { return m_knots; }
  int numKnots() const override { return m_knots.length(); }
  double knotAt(int index) const override { return m_knots[index]; }
  bool isValid() const;
  void getInterval(AcGeInterval& r) const override;
  AcGePoint2d evalPoint(double t) const override;

 private:
  int m_degree = 3;
  bool m_periodic = false;
  AcGeKnotVector m_knots;
  std::vector<AcGePoint2d> m_ctrl;
  std::vector<double> m_weights;
};
