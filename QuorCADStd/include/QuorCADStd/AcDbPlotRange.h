#pragma once
// A frame in the drawing that carries the settings of one plot area. The plug-in does
// not register it at load; a module that uses it calls rxInit. Its outline is empty in
// this form of the entity.
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorCADStd/CPlotRange.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcGePoint2d.h"

class QUORCADSTD_EXPORT AcDbPlotRange : public AcDbPlan3D {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static AcDbPlotRange* cast(const AcRxObject* p) {
    return p && desc() && p->isKindOf(desc()) ? (AcDbPlotRange*)(p) : nullptr;
  }
  static void rxInit();
  static void rxUninit();

  AcDbPlotRange();
  ~AcDbPlotRange() override;

  // The outline: one polyline without vertices (the caller owns it).
  AcArray<void*> Create2dEntity(int option);
  AcArray<void*> Create3dEntity();
  // The plan outline in a plan view, else the 3-D form.
  AcArray<void*> Create();
  int isPtIn(const AcGePoint2d& point);
  static int isPtIn(AcDbObjectId id, const AcGePoint2d& point);
  int isPtOnBorder(const AcGePoint2d& point, double tolerance);
  static int isPtOnBorder(AcDbObjectId id, const AcGePoint2d& point, double tolerance);
  int AuditData() { return 1; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus getArea(double& area) const override;

  CPlotRange m_range;
  double m_dScale = 1.0;
  int m_nOption = 0;

 protected:
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  Acad::ErrorStatus subGetOsnapPoints(int osnapMode, intptr_t gsMarker, const AcGePoint3d& pick,
                                      const AcGePoint3d& last, const AcGeMatrix3d& view,
                                      AcGePoint3dArray& points,
                                      AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices,
                                        const AcGeVector3d& offset) override;
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices,
                                           const AcGeVector3d& offset) override;
};
