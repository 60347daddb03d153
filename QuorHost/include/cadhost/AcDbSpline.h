#pragma once
// A NURBS curve kept as its data (degree, knots, control points, weights, fit points);
// evaluated by de Boor's rule for points, lengths and extents.
#include <memory>
#include <vector>
#include "cadhost/AcDbCurve.h"

class CADHOST_EXPORT AcDbSpline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbSpline)
 public:
  AcDbSpline() = default;
  // A non-rational spline from its control points and knots (uniform clamped knots
  // when none are given).
  AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
             const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0,
             double knotTol = 0);
  Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                 AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots, AcGeDoubleArray& weights,
                                 double& controlPtTol, double& knotTol) const;
  Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                 const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                 const AcGeDoubleArray& weights, double controlPtTol = 0, double knotTol = 0);
  int degree() const { return m_degree; }
  bool isRational() const { return m_rational; }
  bool isClosed() const override { return m_closed; }
  bool isPeriodic() const override { return m_periodic; }
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& p) const;
  int numFitPoints() const { return static_cast<int>(m_fit.size()); }
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& p) const;
  // Keeps the points as fit data without changing the curve.
  Acad::ErrorStatus setFitPoints(const AcGePoint3dArray& points);
  // No curve: neither control points that make one nor fit points to make it from.
  bool isNull() const;
  bool hasFitData() const { return !m_fit.empty(); }
  // eNotApplicable when the spline has no fit data. Tangents exist when either is set.
  Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
                               AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
  // The curve through the fit points (cubic unless the degree says otherwise); zero
  // tangents leave the ends free.
  Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                               const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
  Acad::ErrorStatus purgeFitData();
  double fitTolerance() const { return m_fitTol; }
  double weightAt(int index) const;

  Acad::ErrorStatus getStartParam(double& p) const override;
  Acad::ErrorStatus getEndParam(double& p) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& d) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                      bool extend = false) const override;
  Acad::ErrorStatus getSamplePoints(int perArc, AcGePoint3dArray& points) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  bool valid() const;
  // Control points and knots interpolated from the fit data.
  bool fitCurve();
  Acad::ErrorStatus evaluate(double t, const AcGePoint3d& origin, AcGeVector3d& out) const;
  // Dense samples with their parameters (for lengths and closest points).
  void polyline(std::vector<double>& params, std::vector<AcGePoint3d>& points) const;
  int m_degree = 3;
  bool m_rational = false, m_closed = false, m_periodic = false;
  std::vector<AcGePoint3d> m_ctrl, m_fit;
  std::vector<double> m_knots, m_weights;
  double m_ctrlTol = 1e-10, m_knotTol = 1e-10, m_fitTol = 0;
  AcGeVector3d m_normal;
  AcGeVector3d m_startTan, m_endTan;
  // Span lengths, kept while the curve's data stay the same (long splines are sampled
  // by distance many thousand times).
  struct Lengths;
  const Lengths* lengths() const;
  mutable std::shared_ptr<Lengths> m_lengths;
};
