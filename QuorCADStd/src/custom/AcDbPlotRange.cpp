#include "QuorCADStd/AcDbPlotRange.h"

#include <cmath>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/acedads.h"

namespace {

AcRxClass*& PlotRangeSlot() {
  static AcRxClass* cls = nullptr;
  return cls;
}

AcRxObject* CreatePlotRange() { return new AcDbPlotRange(); }

}  // namespace

AcRxClass* AcDbPlotRange::desc() {
  AcRxClass*& cls = PlotRangeSlot();
  if (!cls) cls = acrxFindClass("AcDbPlotRange");
  return cls;
}

AcRxClass* AcDbPlotRange::isA() const { return desc(); }

void AcDbPlotRange::rxInit() {
  PlotRangeSlot() = newAcRxClass("AcDbPlotRange", "AcDbPlan3D", 31, 125, 0x37F, &CreatePlotRange,
                                 "AcDbPlotRange", "\"AcDbPlotRange\"");
}

void AcDbPlotRange::rxUninit() {
  if (AcRxClass* cls = acrxFindClass("AcDbPlotRange")) deleteAcRxClass(cls);
  PlotRangeSlot() = nullptr;
}

AcDbPlotRange::AcDbPlotRange() = default;
AcDbPlotRange::~AcDbPlotRange() = default;

AcArray<void*> AcDbPlotRange::Create2dEntity(int) {
  AcArray<void*> list;
  list.append(new AcDbPolyline);
  return list;
}

AcArray<void*> AcDbPlotRange::Create3dEntity() {
  AcArray<void*> curves = Create2dEntity(0), regions;
  if (AcDbRegion::createFromCurves(curves, regions) == Acad::eOk)
    CAcEntOpr::DeleteEntity(curves);
  else
    regions.removeAll();
  AcArray<void*> list = regions;
  list.append(curves);
  list.append(Create2dEntity(m_nOption));
  return list;
}

AcArray<void*> AcDbPlotRange::Create() {
  resbuf twist{}, world{}, dir{};
  bool plan = acedGetVar("VIEWTWIST", &twist) == RTNORM && std::fabs(twist.resval.rreal) <= 1e-6 &&
              acedGetVar("WORLDUCS", &world) == RTNORM && world.resval.rint != 0 &&
              acedGetVar("VIEWDIR", &dir) == RTNORM &&
              AcGeVector3d(dir.resval.rpoint[0], dir.resval.rpoint[1], dir.resval.rpoint[2])
                  .isEqualTo(AcGeVector3d::kZAxis);
  return plan ? Create2dEntity(m_nOption) : Create3dEntity();
}

int AcDbPlotRange::isPtIn(const AcGePoint2d& point) {
  int answer = 0;
  AcArray<void*> outline = Create2dEntity(m_nOption);
  for (int i = 0; i < outline.length(); ++i) {
    auto* pl = AcDbPolyline::cast(static_cast<AcDbEntity*>(outline[i]));
    if (!pl) continue;
    AcArray<void*> one, regions;
    one.append(pl);
    if (AcDbRegion::createFromCurves(one, regions) == Acad::eOk && regions.length() == 1) {
      answer = CAcEntOpr::PtInBrep(static_cast<AcDbRegion*>(regions[0]),
                                   AcGePoint3d(point.x, point.y, 0));
    }
    CAcEntOpr::DeleteEntity(regions);
  }
  CAcEntOpr::DeleteEntity(outline);
  return answer;
}

int AcDbPlotRange::isPtIn(AcDbObjectId id, const AcGePoint2d& point) {
  AcDbPlotRange* range = nullptr;
  if (acdbOpenObject(range, id, AcDb::kForRead) != Acad::eOk) return 0;
  const int answer = range->isPtIn(point);
  range->close();
  return answer;
}

int AcDbPlotRange::isPtOnBorder(const AcGePoint2d&, double) { return -1; }

int AcDbPlotRange::isPtOnBorder(AcDbObjectId id, const AcGePoint2d& point, double tolerance) {
  AcDbPlotRange* range = nullptr;
  if (acdbOpenObject(range, id, AcDb::kForRead) != Acad::eOk) return 0;
  const int answer = range->isPtOnBorder(point, tolerance);
  range->close();
  return answer;
}

Acad::ErrorStatus AcDbPlotRange::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbPlan3D::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeUInt16(1);
  filer->writeDouble(m_dScale);
  filer->writeInt32(m_nOption);
  filer->writeInt32(m_range.m_nSetting1);
  filer->writeString(m_range.m_rect.GetDataToString());
  filer->writeDouble(m_range.m_dNumber1);
  filer->writeString(m_range.m_sName1);
  filer->writeString(m_range.m_sName2);
  filer->writeString(m_range.m_sName3);
  filer->writeInt32(m_range.m_nSetting2);
  filer->writeDouble(m_range.m_dNumber2);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPlotRange::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbPlan3D::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  uint16_t version = 0;
  if (filer->readUInt16(&version) != Acad::eOk) return filer->filerStatus();
  if (version > 1) return Acad::eMakeMeProxy;
  if (version == 0) return Acad::eOk;
  CPlotRange r;
  double scale = 1.0;
  int32_t option = 0, s1 = 0, s2 = 0;
  std::string rect;
  filer->readDouble(&scale);
  filer->readInt32(&option);
  filer->readInt32(&s1);
  filer->readString(rect);
  filer->readDouble(&r.m_dNumber1);
  filer->readString(r.m_sName1);
  filer->readString(r.m_sName2);
  filer->readString(r.m_sName3);
  filer->readInt32(&s2);
  filer->readDouble(&r.m_dNumber2);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  r.m_nSetting1 = s1;
  r.m_nSetting2 = s2;
  r.m_rect.SetDataByString(rect);
  m_range = r;
  m_dScale = scale;
  m_nOption = option;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotRange::getArea(double& area) const {
  AcDbPolyline outline;
  outline.getArea(area);
  return Acad::eOk;
}

bool AcDbPlotRange::subWorldDraw(AcGiWorldDraw* draw) {
  AcArray<void*> list = Create();
  for (int i = 0; i < list.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(list[i]);
    draw->subEntityTraits().setLineType(e->linetypeId());
    e->worldDraw(draw);
  }
  CAcEntOpr::DeleteEntity(list);
  return true;
}

Acad::ErrorStatus AcDbPlotRange::subGetOsnapPoints(int osnapMode, intptr_t gsMarker,
                                                   const AcGePoint3d& pick, const AcGePoint3d& last,
                                                   const AcGeMatrix3d& view,
                                                   AcGePoint3dArray& points,
                                                   AcDbIntArray& geomIds) const {
  AcArray<void*> list = const_cast<AcDbPlotRange*>(this)->Create();
  for (int i = 0; i < list.length(); ++i)
    static_cast<AcDbEntity*>(list[i])->getOsnapPoints(osnapMode, gsMarker, pick, last, view, points,
                                                      geomIds);
  CAcEntOpr::DeleteEntity(list);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotRange::subTransformBy(const AcGeMatrix3d&) { return Acad::eOk; }

Acad::ErrorStatus AcDbPlotRange::subExplode(AcDbVoidPtrArray& entities) const {
  entities.append(const_cast<AcDbPlotRange*>(this)->Create2dEntity(m_nOption));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotRange::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&,
                                                  AcDbIntArray&) const {
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotRange::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotRange::subMoveStretchPointsAt(const AcDbIntArray& indices,
                                                        const AcGeVector3d& offset) {
  return AcDbPlan3D::subMoveStretchPointsAt(indices, offset);
}
