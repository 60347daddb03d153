#pragma once
// Three- and four-sided flat pieces: the 3-D face (corners in world coordinates, each
// edge visible or not) and the 2-D solid and trace (corners in their plane, filled).
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbFace : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbFace)
 public:
  AcDbFace() = default;
  // A triangle gives the third corner twice.
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
           bool e0Visible = true, bool e1Visible = true, bool e2Visible = true, bool e3Visible = true);
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, bool e0Visible = true,
           bool e1Visible = true, bool e2Visible = true, bool e3Visible = true);
  Acad::ErrorStatus getVertexAt(uint16_t index, AcGePoint3d& p) const;
  Acad::ErrorStatus setVertexAt(uint16_t index, const AcGePoint3d& p);
  Acad::ErrorStatus isEdgeVisibleAt(uint16_t index, bool& visible) const;
  Acad::ErrorStatus makeEdgeVisibleAt(uint16_t index);
  Acad::ErrorStatus makeEdgeInvisibleAt(uint16_t index);
  bool isTriangle() const { return m_p[2].isEqualTo(m_p[3]); }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  AcGePoint3d m_p[4];
  int m_invisible = 0;  // bit i: edge i hidden
};

// Corners in the plane of the normal (DXF order: 0, 1, 3, 2 around the outline).
class CADHOST_EXPORT AcDbSolid : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbSolid)
 public:
  AcDbSolid() = default;
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2);
  Acad::ErrorStatus getPointAt(uint16_t index, AcGePoint3d& p) const;
  Acad::ErrorStatus setPointAt(uint16_t index, const AcGePoint3d& p);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);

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
  const char* subclassMarker() const;

  AcGePoint3d m_p[4];  // world coordinates
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0;
};

// A trace: filed as TRACE, otherwise a 2-D solid.
class CADHOST_EXPORT AcDbTrace : public AcDbSolid {
  ACRX_DECLARE_MEMBERS(AcDbTrace)
 public:
  AcDbTrace() = default;
  AcDbTrace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
      : AcDbSolid(p0, p1, p2, p3) {}
};
