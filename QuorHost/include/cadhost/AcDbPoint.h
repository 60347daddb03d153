#pragma once
#include "cadhost/AcDbEntity.h"

// A point (survey points, elevation marks).
class CADHOST_EXPORT AcDbPoint : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbPoint)
 public:
  AcDbPoint() = default;
  explicit AcDbPoint(const AcGePoint3d& p) : m_position(p) {}
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  double ecsRotation() const { return m_ecsRotation; }
  Acad::ErrorStatus setEcsRotation(double a);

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
  AcGePoint3d m_position;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0, m_ecsRotation = 0;
};
