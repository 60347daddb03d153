#pragma once
// A NURBS curve: degree, knots, control points and (when rational) weights, with the
// fit data it was interpolated from when it has any. Evaluated by de Boor's rule about
// the first control point, so curves at survey coordinates keep their precision.
#include <algorithm>
#include <vector>
#include "cadhost/AcGeEllipArc3d.h"
#include "cadhost/AcGeSplineEnt3d.h"

class CADHOST_EXPORT AcGeNurbCurve3d : public AcGeSplineEnt3d {
 public:
  AcGeNurbCurve3d() = default;
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  bool isPeriodic = false);
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  const AcGeDoubleArray& weights, bool isPeriodic = false);
  // The cubic through the fit points (chord-length parameters); end tangents when given.
  AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                  const AcGeVector3d& endTangent, bool startTangentDefined = true, bool endTangentDefined = true,
                  const AcGeTol& fitTol = AcGeContext::gTol);
  AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeTol& fitTol = AcGeContext::gTol);
  // The exact rational form of an elliptical (or circular) arc.
  explicit AcGeNurbCurve3d(const AcGeEllipArc3d& ellipse);

  AcGe::EntityId type() const override { return AcGe::kNurbCurve3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kNurbCurve3d || AcGeSplineEnt3d::isKindOf(id);
  }
  AcGeCurve3d* copy() const override { return new AcGeNurbCurve3d(*this); }
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

  int degree() const override { return m_degree; }
  bool isRational() const override { return !m_weights.empty(); }
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const override { return static_cast<int>(m_ctrl.size()); }
  AcGePoint3d controlPointAt(int index) const override { return m_ctrl.at(index); }
  AcGeNurbCurve3d& setControlPointAt(int index, const AcGePoint3d& p) { m_ctrl.at(index) = p; return *this; }
  double weightAt(int index) const { return m_weights.empty() ? 1.0 : m_weights.at(index); }
  int numKnots() const override { return m_knots.length(); }
  double knotAt(int index) const override { return m_knots[index]; }
  const AcGeKnotVector& knots() const override { return m_knots; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                         AcGePoint3dArray& controlPoints, AcGeDoubleArray& weights) const;
  // Whether the data make a curve (enough control points, knots and weights).
  bool isValid() const;
  // Joins the end back to the start with a straight span when they differ.
  AcGeNurbCurve3d& makeClosed();

  bool hasFitData() const { return !m_fit.empty(); }
  int numFitPoints() const { return static_cast<int>(m_fit.size()); }
  bool getFitPointAt(int index, AcGePoint3d& p) const;
  bool getFitTolerance(AcGeTol& tol) const { tol = m_fitTol; return hasFitData(); }
  bool getFitTangents(AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
  bool getFitData(AcGePoint3dArray& fitPoints, AcGeTol& fitTol, bool& tangentsExist, AcGeVector3d& startTangent,
                  AcGeVector3d& endTangent) const;
  // Interpolates the fit points again and keeps them as the curve's fit data; a curve
  // that was closed stays closed (the first point ends it again).
  bool setFitData(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                  const AcGeVector3d& endTangent, const AcGeTol& fitTol = AcGeContext::gTol);
  bool setFitData(int degree, const AcGePoint3dArray& fitPoints, const AcGeTol& fitTol = AcGeContext::gTol);
  bool purgeFitData();

  void getInterval(AcGeInterval& range) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGeVector3d firstDeriv(double param) const override;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  void getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& points,
                       AcGeDoubleArray& params) const override;
  using AcGeCurve3d::getSamplePoints;

 protected:
  // A few samples in every span, so long splines are searched all along.
  int searchSamples() const override { return std::max(256, 8 * std::max(1, numControlPoints() - m_degree)); }

 private:
  // The point relative to origin (precision far from the world origin).
  AcGeVector3d evalLocal(double t, const AcGePoint3d& origin) const;
  bool interpolate(int degree, const std::vector<AcGePoint3d>& given, const AcGeVector3d* startTan,
                   const AcGeVector3d* endTan);
  int m_degree = 3;
  bool m_periodic = false;
  AcGeKnotVector m_knots;
  std::vector<AcGePoint3d> m_ctrl;
  std::vector<double> m_weights;  // empty: not rational
  std::vector<AcGePoint3d> m_fit;
  AcGeVector3d m_startTan, m_endTan;
  AcGeTol m_fitTol;
};
