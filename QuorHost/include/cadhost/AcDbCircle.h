#pragma once
#include "cadhost/AcDbCurve.h"

// A full circle in the plane of its normal; parameter is the angle from the plane's X
// axis (arbitrary-axis rule).
class CADHOST_EXPORT AcDbCircle : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbCircle)
 public:
  AcDbCircle() = default;
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
      : m_center(center), m_normal(normal.normal()), m_radius(radius) {}
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& c);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double r);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  double circumference() const;
  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }

  Acad::ErrorStatus getStartParam(double& p) const override;
  Acad::ErrorStatus getEndParam(double& p) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& d) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                      bool extend = false) const override;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getSamplePoints(int perArc, AcGePoint3dArray& points) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  // Under a non-uniform scale the copy is an ellipse.
  Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_radius = 0;
  double m_thickness = 0;
};
