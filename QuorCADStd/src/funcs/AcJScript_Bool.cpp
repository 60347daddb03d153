// Booleans and slices on the host solids run entities carry, by the host's own modeller.
// A step that fails leaves every solid as it was.
#include <cstdlib>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JImage.h"
#include "QuorView/JPlatformOwner.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JText.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcGePlane.h"

namespace {

AcDb3dSolid* SolidOf(JImage* e) { return e ? AcDb3dSolid::cast(static_cast<AcDbEntity*>(e->m_pPlatform)) : nullptr; }

// A three-dimensional TrueType text takes part through the solid of its outlines.
void CoverText(JImage* e) {
  if (!e || e->IsA() != "TEXT") return;
  auto* text = static_cast<JText*>(e);
  if (text->Is3D() && !text->GetFont().IsShx()) CAcJImage::CoverText3DSolid(text);
}

AcGePoint3d BoolPoint(const std::string& text) {
  JPoint3d p;
  p.SetDataByString(text, ",");
  return CAcGeo3D::PointJ2AcGe(p);
}

}  // namespace

void AcJScript::EntityBoolOper() {
  const int code = ParamInt(0);
  if (code < 0 || code > 2) return;
  JImage* base = RunEntity(ParamInt(1));
  if (!base) return;
  CoverText(base);
  if (base->m_sPlatformData.empty()) return CRunJImage::EntityBoolOper();
  if (!SolidOf(base)) return;
  std::vector<std::string> tools;
  CStringOpr::SpliteStrToAry(ParamText(2), ":", tools);
  for (const std::string& text : tools) {
    JImage* tool = RunEntity(std::atoi(text.c_str()));
    if (!tool || tool == base) continue;
    CoverText(tool);
    AcDb3dSolid* b = SolidOf(base);
    AcDb3dSolid* t = SolidOf(tool);
    if (!b || !t || tool->m_sPlatformData.empty()) continue;
    auto* baseCopy = AcDb3dSolid::cast(b->clone());
    auto* toolCopy = AcDb3dSolid::cast(t->clone());
    if (b->booleanOper(static_cast<AcDb::BoolOperType>(code), t) == Acad::eOk) {
      quorview::DropPlatformObject(*tool);  // used up by the boolean
      delete baseCopy;
      delete toolCopy;
    } else {
      quorview::CarryPlatformObject(*base, baseCopy);
      quorview::CarryPlatformObject(*tool, toolCopy);
    }
  }
}

void AcJScript::EntityBoolSlice() {
  JImage* e = RunEntity(ParamInt(0));
  AcDb3dSolid* solid = SolidOf(e);
  if (!solid || e->m_sPlatformData.empty()) return;
  const AcGePoint3d at = BoolPoint(ParamText(1));
  const AcGeVector3d normal = BoolPoint(ParamText(2)) - AcGePoint3d::kOrigin;
  if (normal.length() < 1e-12) return;
  AcDb3dSolid* other = nullptr;
  if (solid->getSlice(AcGePlane(at, normal), true, other) != Acad::eOk) return;
  quorview::CarryPlatformObject(*e, other);
}
