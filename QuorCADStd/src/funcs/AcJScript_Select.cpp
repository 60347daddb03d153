// Script functions that bring drawing entities into the run: each selected entity
// becomes a model entity carrying a copy of it, added to the run's output.
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDragOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/acedads.h"

namespace {

// The new model entities' ids, in selection order; ids that cannot be opened are left
// out. The keep-whole switch (parameter keepParam above 0) marks each in the entity's
// second working value, its expansion flag: 0 asks that a script entity become one
// script instance without its member geometry.
CIntArray Wrap(const AcArray<AcDbObjectId>& ids, int keepParam) {
  const int expand = AcJScript::ParamInt(keepParam) > 0 ? 0 : 1;
  CIntArray made;
  JDatabase* db = AcJScript::RunDatabase();
  if (!db) return made;
  for (int i = 0; i < ids.length(); ++i) {
    JImage* e = nullptr;
    if (!CAcJImage::AddAcDb2JImage(ids[i], e) || !e) continue;
    e->m_nWork2 = expand;
    made.push_back(db->AddImgToDb(e));
  }
  return made;
}

std::string Joined(const CIntArray& ids) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) text += ':';
    text += AcJScript::NumberText(ids[i]);
  }
  return text;
}

JPoint3d PointParam(int i) {
  JPoint3d p;
  p.SetDataByString(AcJScript::ParamText(i), ",");
  return p;
}

// "1" and the ids, or "0" when nothing was taken.
void AnswerIds(const AcArray<AcDbObjectId>& ids, bool ranges, int keepParam) {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  const CIntArray made = ids.length() ? Wrap(ids, keepParam) : CIntArray();
  if (made.empty()) {
    reg->SetResult("0");
    return;
  }
  reg->SetResult("1");
  reg->AddResult(ranges ? JImage::EntID2String(made) : Joined(made));
}

void Prompt(const std::string& text) {
  if (!text.empty()) acutPrintf("\n%s", text.c_str());
}

}  // namespace

void AcJScript::EntitySelectSingle() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  CAcOpr::EnableCAD();
  AcDbObjectId id;
  AcGePoint3d picked;
  if (!CAcEntOpr::GetSelId(ParamText(0), id, &picked) || id.isNull()) {
    reg->SetResult("0");
    return;
  }
  // The pick answers in the user coordinate system; scripts get world points, as from
  // every other input function.
  AcGePoint3d world = picked;
  if (CAcOpr::Ucs2Wcs(picked, world, 0)) picked = world;
  AcArray<AcDbObjectId> one;
  one.append(id);
  const CIntArray made = Wrap(one, 2);
  if (made.empty()) {
    reg->SetResult("0");
    return;
  }
  reg->SetResult("1");
  reg->AddResult(NumberText(made[0]));
  reg->AddResult(CAcGeo3D::SetAcGePoint3D(picked));
}

void AcJScript::EntitySelectMultiple() {
  CAcOpr::EnableCAD();
  Prompt(ParamText(0));
  AcArray<AcDbObjectId> ids;
  CAcEntOpr::GetSelIdArray(ids, ParamText(1));
  AnswerIds(ids, true, 3);
}

void AcJScript::EntitySelect2Point() {
  const JPoint3d first = PointParam(2), second = PointParam(3);
  const std::string filter = ParamText(1);
  AcArray<AcDbObjectId> ids;
  if (JRect(first, second, 0).isValidRect(0)) {
    CAcOpr::EnableCAD();
    Prompt(ParamText(0));
    CAcEntOpr::GetSelIdArray(ids, CAcGeo3D::PointJ2AcGe(first), CAcGeo3D::PointJ2AcGe(second), filter,
                             ParamInt(4) != 0, 0, nullptr);
  } else {
    ids = CAcLayerOpr::GetEntByDxfName("", filter, nullptr);
  }
  AnswerIds(ids, false, 5);
}

void AcJScript::EntitySelectRect() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  CAcOpr::EnableCAD();
  AcGePoint3d low, high;
  if (CAcDragOpr::SelectRect(low, high, ParamText(0), nullptr, "") != 0) {
    reg->SetResult("0");
    return;
  }
  reg->SetResult("1");
  reg->AddResult(CAcGeo3D::SetAcGePoint3D(low));
  reg->AddResult(CAcGeo3D::SetAcGePoint3D(high));
}

void AcJScript::EntitySelectDwg() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  reg->SetResult("0");
  if (!acDocManager || !acDocManager->curDocument()) return;
  AcDbDatabase* db = nullptr;
  int open = 0;
  const bool found = FindDwgDb(db, open, ParamText(2));
  if (!found) {
    db = acdbHostApplicationServices()->workingDatabase();
    open = 1;
  }
  const AcArray<AcDbObjectId> ids = CAcLayerOpr::GetEntByDxfName(ParamText(0), ParamText(1), db);
  if (ids.length()) AnswerIds(ids, false, 3);
  // The wrapped entities carry copies; a side database read here goes.
  if (found && !open) delete db;
}
