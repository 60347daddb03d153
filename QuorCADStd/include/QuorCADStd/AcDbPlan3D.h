#pragma once
// Base of the suite's custom drawing entities: an identifier that survives saving and
// is renewed on copying, the kind of view it was last drawn in, and the plan-view test.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcGiWorldDraw.h"

class QUORCADSTD_EXPORT AcDbPlan3D : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static AcDbPlan3D* cast(const AcRxObject* p) {
    return p && desc() && p->isKindOf(desc()) ? (AcDbPlan3D*)(p) : nullptr;
  }
  // Registers the class once per process; rxUninit removes it (at unload).
  static void rxInit();
  static void rxUninit();

  AcDbPlan3D();
  ~AcDbPlan3D() override;

  std::string GetUniqueID() const;
  // 1 when the host's current view is not the world plan view.
  int Is3dView() const;
  // The view kind for one draw pass; without a pass, the kind of the last draw.
  int Is3dView(AcGiWorldDraw* draw) const;
  virtual void UpdateDialog();

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                 bool primary) const override;
  Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                   bool primary) const override;
  // The DXF part of a subclass: its marker and version group; eMakeMeProxy for a newer
  // version, eInvalidDxfCode when the version group is missing.
  static Acad::ErrorStatus ReadDxfVersion(AcDbDxfFiler* filer, const char* marker, int known);
  // Gives a fresh clone a new identifier.
  static void Renew(AcDbObject* clone);

 public:
  int m_nViewKind = 0;      // 1 when last drawn in a three-dimensional view
  std::string m_sUniqueID;  // GUID text; empty until set or read
};
