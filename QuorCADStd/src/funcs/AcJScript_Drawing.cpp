// Script functions that read and set the open drawing's state: its variables and current
// layer, its view, its documents, points the user gives, text measured with its styles,
// the command line, and drawing entities the run stands for blinked.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcEntRad.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3d.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/acedads.h"
#include "platform/Encoding.h"

namespace {

JPoint3d DrawingPointParam(int i) {
  JPoint3d p;
  p.SetDataByString(AcJScript::ParamText(i), ",");
  return p;
}

bool HasDrawing() { return acDocManager && acDocManager->curDocument(); }

// The drawing entities that run entities of the id list stand for (by their handle).
AcArray<AcDbObjectId> DrawnFor(const std::string& ids) {
  AcArray<AcDbObjectId> found;
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(ids, ":", pieces);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  for (const std::string& piece : pieces) {
    JImage* e = AcJScript::RunEntity(std::atoi(piece.c_str()));
    AcDbObjectId id;
    if (e && !e->m_sPlatformHandle.empty() && CAcOpr::HandleStrToObjectId(e->m_sPlatformHandle, id, db) &&
        !id.isNull())
      found.append(id);
  }
  return found;
}

// A window of two world corners shown in the current view.
void ShowWorldWindow(AcGePoint3d a, AcGePoint3d b) {
  CAcOpr::Wcs2Ucs(a, 0);
  CAcOpr::Wcs2Ucs(b, 0);
  CAcOpr::ZoomWindow(a, b, nullptr);
}

}  // namespace

void AcJScript::GetTextWidth() {
  const double height = ParamNumber(2), factor = ParamNumber(3);
  // Measured with the drawing's style of that name; an unknown name measures with the
  // drawing's default style at the given height.
  const CAcTextStyle style(height, factor > 0 ? factor : 1.0,
                           CAcTextOpr::GetTextStyleId(ParamText(1).c_str(), nullptr));
  STDGlobeInfo()->SetResult(NumberText(CAcTextOpr::GetTextLength(ParamText(0), style, nullptr)));
}

void AcJScript::GetVar() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  const std::string name = ParamText(0);
  // The empty name asks where the script runs; "PLATFORM" whether its calls act in the
  // drawing or, with the host-geometry switch cleared, in the run's own model.
  if (name.empty()) {
    reg->SetResult("AcDb");
    return;
  }
  if (plat::CompareNoCase(name, "PLATFORM") == 0) {
    reg->SetResult(RunningScript()->m_nPlatform == 0 ? "QUOR" : "AcDb");
    return;
  }
  std::string text;
  int whole = 0;
  double real = 0;
  AcGePoint3d point;
  if (CAcOpr::GetVar(name, text) == RTNORM) {
    reg->SetResult(text);
  } else if (CAcOpr::GetVar(name, whole) == RTNORM) {
    reg->SetResult(NumberText(whole));
  } else if (CAcOpr::GetVar(name, real) == RTNORM) {
    reg->SetResult(NumberText(real));
  } else if (CAcOpr::GetVar(name, point) == RTNORM) {
    reg->SetResult(CAcGeo3D::SetAcGePoint3D(point));
  } else {
    reg->SetResult(std::string());
  }
}

void AcJScript::SetVar() {
  // The value is written in the variable's own kind; a variable the host does not have,
  // or a value it refuses, answers "0".
  const std::string name = ParamText(0), value = ParamText(2);
  std::string text;
  int whole = 0;
  double real = 0;
  AcGePoint3d point;
  int rc = RTERROR;
  if (name.empty()) {
  } else if (plat::CompareNoCase(name, "TRUSTEDPATHS") == 0 &&
             CLuaRestricted::RefuseWrite("QC_AcadSetVar TRUSTEDPATHS", cadhost::SessionSettingsFile())) {
    // A drawing's code never widens what is trusted (the value is kept in the session's
    // settings file).
  } else if (CAcOpr::GetVar(name, text) == RTNORM) {
    rc = CAcOpr::SetVar(name, value);
  } else if (CAcOpr::GetVar(name, whole) == RTNORM) {
    rc = CAcOpr::SetVar(name, ParamInt(2));
  } else if (CAcOpr::GetVar(name, real) == RTNORM) {
    rc = CAcOpr::SetVar(name, ParamNumber(2));
  } else if (CAcOpr::GetVar(name, point) == RTNORM) {
    rc = CAcOpr::SetVar(name, CAcGeo3D::PointJ2AcGe(DrawingPointParam(2)));
  }
  STDGlobeInfo()->SetResult(rc == RTNORM ? "1" : "0");
}

void AcJScript::Printf() {
  const std::string text = ParamText(0);
  // Printed as it is: a per cent sign in the text is no format.
  if (!text.empty()) acutPrintf("%s", text.c_str());
}

void AcJScript::GetPoint() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  CAcOpr::EnableCAD();
  const std::string prompt = ParamText(0);
  const bool hasBase = !ParamText(1).empty();
  ads_point base = {0, 0, 0}, picked = {0, 0, 0};
  if (hasBase) {
    AcGePoint3d b = CAcGeo3D::PointJ2AcGe(DrawingPointParam(1));
    CAcOpr::Wcs2Ucs(b, 0);
    base[0] = b.x, base[1] = b.y, base[2] = b.z;
  }
  if (acedGetPoint(hasBase ? base : nullptr, prompt.empty() ? nullptr : prompt.c_str(), picked) != RTNORM) {
    reg->SetResult("0");
    return;
  }
  // The host answers in the user's coordinate system; scripts work in the world's.
  AcGePoint3d at;
  CAcOpr::Ucs2Wcs(AcGePoint3d(picked[0], picked[1], picked[2]), at, 0);
  reg->SetResult("1");
  reg->AddResult(CAcGeo3D::SetAcGePoint3D(at));
}

void AcJScript::GetLayer() {
  std::string layer;
  if (HasDrawing()) CAcOpr::GetVar("CLAYER", layer);
  STDGlobeInfo()->SetResult(layer);
}

void AcJScript::SetLayer() {
  const std::string name = ParamText(0);
  const int rc = HasDrawing() && !name.empty() ? CAcOpr::SetVar("CLAYER", name) : RTERROR;
  STDGlobeInfo()->SetResult(rc == RTNORM ? "1" : "0");
}

void AcJScript::GetViewRect() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  AcGePoint3d low, high;
  if (!HasDrawing() || !CAcOpr::GetScreenView(low, high)) {
    reg->SetResult(std::string());
    return;
  }
  reg->SetResult(CAcGeo3D::SetAcGePoint3D(low));
  reg->AddResult(CAcGeo3D::SetAcGePoint3D(high));
}

void AcJScript::SetViewRect() {
  if (!HasDrawing()) return;
  ShowWorldWindow(CAcGeo3D::PointJ2AcGe(DrawingPointParam(0)), CAcGeo3D::PointJ2AcGe(DrawingPointParam(1)));
}

void AcJScript::SetView() {
  if (!HasDrawing()) return;
  // The run entities' joined box: where their drawing stands once the output is drawn.
  JBoundingBox box;
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(ParamText(0), ":", pieces);
  for (const std::string& piece : pieces)
    if (JImage* e = RunEntity(std::atoi(piece.c_str()))) {
      const JBoundingBox b = e->GetBox();
      if (b.isValid(0.0)) box.AddBox(b);
    }
  if (!box.isValid(0.0)) return;
  // A flat box (a line along x, say) is shown with the other side as tall as it is long.
  AcGePoint3d low(box.XMin(), box.YMin(), box.ptMin.z), high(box.XMax(), box.YMax(), box.ptMax.z);
  const double w = high.x - low.x, h = high.y - low.y;
  const double side = std::max(std::max(w, h), 1e-3);
  if (w < side * 1e-6) low.x -= side / 2, high.x += side / 2;
  if (h < side * 1e-6) low.y -= side / 2, high.y += side / 2;
  ShowWorldWindow(low, high);
}

void AcJScript::MoveAcadDwgView() {
  AcGePoint3d low, high;
  if (!HasDrawing() || ParamText(0).empty() || !CAcOpr::GetScreenView(low, high)) return;
  // The view keeps its size and is centred on the point.
  const AcGePoint3d centre = CAcGeo3D::PointJ2AcGe(DrawingPointParam(0));
  const AcGeVector3d half = (high - low) / 2;
  ShowWorldWindow(centre - half, centre + half);
}

void AcJScript::SetDoc() {
  // By its path, a path beside the running script, or its file name alone.
  const std::string name = ParamText(0);
  AcApDocument* doc = name.empty() ? nullptr : CAcOpr::GetDoc(name.c_str(), 1);
  if (!doc && !name.empty() && !RunPath(name).empty()) doc = CAcOpr::GetDoc(RunPath(name).c_str(), 0);
  const bool made = doc && acDocManager->activateDocument(doc, false) == Acad::eOk;
  STDGlobeInfo()->SetResult(made ? "1" : "0");
}

void AcJScript::RadiEnt() {
  const AcArray<AcDbObjectId> ids = DrawnFor(ParamText(0));
  const double seconds = ParamNumber(1);
  // Seconds; nothing or less than a millisecond blinks for the blinker's own while.
  const unsigned long duration = seconds >= 0.001 ? static_cast<unsigned long>(seconds * 1000 + 0.5) : 0;
  for (int i = 0; i < ids.length(); ++i) {
    ads_name name;
    if (acdbGetAdsName(name, ids[i]) == Acad::eOk) CAcEntRad::The().RadianceEnt(name, -1, "", -1, duration);
  }
}

void AcJScript::UpdateEnt() {
  const AcArray<AcDbObjectId> ids = DrawnFor(ParamText(0));
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForWrite) == Acad::eOk && e) {
      e->recordGraphicsModified(true);
      e->close();
    } else if (acdbOpenObject(e, ids[i], AcDb::kForRead) == Acad::eOk && e) {
      // On a locked layer: shown again all the same, unchanged.
      e->recordGraphicsModified(false);
      e->close();
    }
  }
}

void AcJScript::SearchAlt() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  // The height the drawing's elevation-point blocks give the plan point: the plane of
  // the three nearest of them.
  AcGePoint3d at = CAcGeo3D::PointJ2AcGe(DrawingPointParam(0));
  if (!HasDrawing() || ParamText(0).empty() || !CAcGeo3D::GetGcByPoint(at)) {
    reg->SetResult("0");
    return;
  }
  reg->SetResult("1");
  reg->AddResult(NumberText(at.z));
  reg->AddResult(CAcGeo3D::SetAcGePoint3D(at));
}
