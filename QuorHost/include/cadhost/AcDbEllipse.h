#pragma once
// An elliptical arc: centre, normal, major axis vector (its length the major radius)
// and the ratio of the minor radius to the major one. The curve parameter t gives
// centre + major cos t + minor sin t; start and end angles are the geometric angles
// from the major axis about the normal.
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcGeEllipArc3d.h"

class CADHOST_EXPORT AcDbEllipse : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbEllipse)
 public:
  AcDbEllipse() = default;
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 2 * M_PI);
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& c);
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d majorAxis() const { return m_major; }
  AcGeVector3d minorAxis() const;
  double majorRadius() const { return m_major.length(); }
  double minorRadius() const { return m_major.length() * m_ratio; }
  double radiusRatio() const { return m_ratio; }
  Acad::ErrorStatus setRadiusRatio(double ratio);
  double startAngle() const { return angleAtParam(m_startParam); }
  double endAngle() const { return angleAtParam(m_endParam); }
  Acad::ErrorStatus setStartAngle(double angle) { return setStartParam(paramAtAngle(angle)); }
  Acad::ErrorStatus setEndAngle(double angle) { return setEndParam(paramAtAngle(angle)); }
  double startParam() const { return m_startParam; }
  double endParam() const { return m_endParam; }
  Acad::ErrorStatus setStartParam(double param);
  Acad::ErrorStatus setEndParam(double param);
  double paramAtAngle(double angle) const;
  double angleAtParam(double param) const;
  Acad::ErrorStatus get(AcGePoint3d& center, AcGeVector3d& unitNormal, AcGeVector3d& majorAxis, double& radiusRatio,
                        double& startAngle, double& endAngle) const;
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                        double radiusRatio, double startAngle = 0.0, double endAngle = 2 * M_PI);
  bool isNull() const;
  // The geometry as a free-standing curve (parameters as this entity's).
  AcGeEllipArc3d geCurve() const;

  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }
  Acad::ErrorStatus getStartParam(double& p) const override;
  Acad::ErrorStatus getEndParam(double& p) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& d) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                      bool extend = false) const override;
  // The area between the arc and its chord (the whole ellipse when closed).
  Acad::ErrorStatus getArea(double& area) const override;
  using AcDbCurve::getSplitCurves;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const override;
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
  bool onSweep(double param) const;
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis, m_major = AcGeVector3d::kXAxis;
  double m_ratio = 1, m_startParam = 0, m_endParam = 2 * M_PI;
};
