#include "QuorCADStd/AcDbPlan3D.h"

#include <cmath>

#include "QuorStd/CStringOpr.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/acedads.h"

namespace {

AcRxClass*& Plan3DSlot() {
  static AcRxClass* cls = nullptr;
  return cls;
}

AcRxObject* CreatePlan3D() { return new AcDbPlan3D(); }

}  // namespace

AcRxClass* AcDbPlan3D::desc() {
  AcRxClass*& cls = Plan3DSlot();
  if (!cls) cls = acrxFindClass("AcDbPlan3D");
  return cls;
}

AcRxClass* AcDbPlan3D::isA() const { return desc(); }

void AcDbPlan3D::rxInit() {
  Plan3DSlot() = newAcRxClass("AcDbPlan3D", "AcDbCurve", 31, 125, 0x37F, &CreatePlan3D,
                              "AcDbPlan3D", "\"AcDbPlan3D\"");
}

void AcDbPlan3D::rxUninit() {
  if (AcRxClass* cls = acrxFindClass("AcDbPlan3D")) deleteAcRxClass(cls);
  Plan3DSlot() = nullptr;
}

AcDbPlan3D::AcDbPlan3D() = default;
AcDbPlan3D::~AcDbPlan3D() = default;

std::string AcDbPlan3D::GetUniqueID() const {
  assertReadEnabled();
  return m_sUniqueID;
}

int AcDbPlan3D::Is3dView() const {
  resbuf world{}, dir{};
  if (acedGetVar("WORLDUCS", &world) == RTNORM && world.resval.rint == 0) return 1;
  if (acedGetVar("VIEWDIR", &dir) != RTNORM) return 0;
  if (std::fabs(dir.resval.rpoint[0]) > 1e-6 || std::fabs(dir.resval.rpoint[1]) > 1e-6) return 1;
  if (dir.resval.rpoint[2] < 0) return 1;
  return 0;
}

int AcDbPlan3D::Is3dView(AcGiWorldDraw* draw) const {
  if (!draw) return m_nViewKind;
  switch (draw->regenType()) {
    case kAcGiStandardDisplay:
      return Is3dView();
    case kAcGiHideOrShadeCommand:
    case kAcGiShadedDisplay:
      return 1;
    default:
      return 0;
  }
}

void AcDbPlan3D::UpdateDialog() {}

Acad::ErrorStatus AcDbPlan3D::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeUInt16(0);
  // A new object keeps its empty identifier: each save names it afresh in the file.
  filer->writeString(m_sUniqueID.empty() ? CStringOpr::GetGUID() : m_sUniqueID);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPlan3D::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  uint16_t version = 0;
  filer->readUInt16(&version);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (version != 0) return Acad::eMakeMeProxy;
  std::string guid;
  filer->readString(guid);
  // A copy is filled by the id translation from its source's stream: it keeps the
  // identifier it was given, or gets a fresh one, never the source's.
  if (filer->filerType() != AcDb::kIdXlateFiler)
    m_sUniqueID = guid;
  else if (m_sUniqueID.empty())
    m_sUniqueID = CStringOpr::GetGUID();
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPlan3D::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeString(100, "AcDbPlan3D");
  filer->writeInt16(70, 0);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPlan3D::ReadDxfVersion(AcDbDxfFiler* filer, const char* marker, int known) {
  if (!filer->atSubclassData(marker)) return filer->filerStatus();
  AcDbDxfGroup g;
  if (filer->readItem(g) != Acad::eOk) return filer->filerStatus();
  if (g.code != 70) {
    filer->pushBackItem();
    filer->setError(Acad::eInvalidDxfCode, "Error: expected object version group code %d", 70);
    return filer->filerStatus();
  }
  if (g.integer < 0 || g.integer > known) return Acad::eMakeMeProxy;
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPlan3D::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return ReadDxfVersion(filer, "AcDbPlan3D", 0);
}

void AcDbPlan3D::Renew(AcDbObject* clone) {
  if (auto* copy = AcDbPlan3D::cast(clone)) copy->m_sUniqueID = CStringOpr::GetGUID();
}

Acad::ErrorStatus AcDbPlan3D::subDeepClone(AcDbObject* owner, AcDbObject*& clone,
                                           AcDbIdMapping& map, bool primary) const {
  Acad::ErrorStatus es = AcDbCurve::subDeepClone(owner, clone, map, primary);
  if (es == Acad::eOk && clone) Renew(clone);
  return es;
}

Acad::ErrorStatus AcDbPlan3D::subWblockClone(AcRxObject* owner, AcDbObject*& clone,
                                             AcDbIdMapping& map, bool primary) const {
  Acad::ErrorStatus es = AcDbCurve::subWblockClone(owner, clone, map, primary);
  if (es == Acad::eOk && clone) Renew(clone);
  return es;
}
