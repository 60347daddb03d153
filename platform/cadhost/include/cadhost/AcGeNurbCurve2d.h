/*
 * Holds a NURBS curve's data as plain values and answers the general curve queries through the
 * AcGeCurve2d interface. An empty weight list marks the curve as non-rational, and the weight
 * queries follow from that.
 */
#pragma once
// A plane NURBS curve from its degree, knots, control points and weights.
#include <vector>
#include "cadhost/AcGeCurve2d.h"
#include "cadhost/AcGeKnotVector.h"

class CADHOST_EXPORT AcGeNurbCurve2d : public AcGeCurve2d {
 public:
  AcGeNurbCurve2d() = default;
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                  bool isPeriodic = false);
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                  const AcGeDoubleArray& weights, bool isPeriodic = false);
  AcGe::EntityId type() const override { return AcGe::kNurbCurve2d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kNurbCurve2d || id == AcGe::kSplineEnt2d || AcGeCurve2d::isKindOf(id);
  }
  // A new heap object with its own knots, points and weights; the caller deletes it.
  AcGeCurve2d* copy() const override { return new AcGeNurbCurve2d(*this); }
  int degree() const { return m_degree; }
  // Goes by the list alone: weights that are all 1 still count as rational.
  bool isRational() const { return !m_weights.empty(); }
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }
  AcGePoint2d controlPointAt(int index) const { return m_ctrl.at(index); }
  // Without weights every index gives 1.0, unchecked; with weights, at() throws on an index out of
  // range.
  double weightAt(int index) const { return m_weights.empty() ? 1.0 : m_weights.at(index); }
  const AcGeKnotVector& knots() const { return m_knots; }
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
