// Curve functions that measure, cut, join and offset with the host's own curve geometry:
// drawing curves the run carries are read as they are, model curves through a temporary
// host curve. New pieces are model polylines in the run's output.
#include <cstdlib>
#include <memory>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPolyLine.h"
#include "cadhost/AcDbPolyline.h"

namespace {

bool HandedOver() { return RunningScript()->m_nPlatform == 0; }

// The host curve to measure: the carried one of a drawing curve (not owned), or a
// temporary conversion of a model curve (owned through temp).
AcDbCurve* CurveOf(JImage* e, std::unique_ptr<AcDbEntity>& temp, bool& drawing) {
  drawing = false;
  if (!e) return nullptr;
  if (e->IsA() == "IMAGE") {
    drawing = true;
    return AcDbCurve::cast(static_cast<AcDbEntity*>(e->m_pPlatform));
  }
  if (e->IsC() != "CURVE") return nullptr;
  AcDbEntity* host = nullptr;
  CAcJImage::CreateJImage2AcDb(e, host, nullptr);
  temp.reset(host);
  return AcDbCurve::cast(host);
}

// A polyline of the curve, owned by the caller.
AcDbPolyline* PolylineOf(AcDbCurve* curve, double tolerance) {
  if (!curve) return nullptr;
  if (auto* pl = AcDbPolyline::cast(curve)) return AcDbPolyline::cast(pl->clone());
  return CAcEntOpr::ConverToPline(curve, tolerance);
}

int AddPolyline(JDatabase* db, AcDbPolyline* pl, JImage* from) {
  JPolyLine* piece = CAcJImage::Ac2JImage(pl, AcGeMatrix3d::kIdentity, AcGeVector3d::kIdentity, "");
  if (!piece) return -1;
  if (from) {
    piece->m_nColor = from->m_nColor;
    piece->m_sLayer = from->m_sLayer;
  }
  return db->AddImgToDb(piece);
}

void CurveAnswer(bool ok, const std::string& value) {
  STDGlobeInfo()->SetResult(ok ? "1" : "0");
  STDGlobeInfo()->AddResult(value);
}

JPoint3d CurvePoint(int i) {
  JPoint3d p;
  p.SetDataByString(AcJScript::ParamText(i), ",");
  return p;
}

}  // namespace

void AcJScript::CurveClosestPoint() {
  if (HandedOver()) return CRunJImage::CurveClosestPoint();
  JImage* e = RunEntity(ParamInt(0));
  const AcGePoint3d point = CAcGeo3D::PointJ2AcGe(CurvePoint(1));
  const CAcDocLock lock;
  std::unique_ptr<AcDbEntity> temp;
  bool drawing = false;
  AcDbCurve* curve = CurveOf(e, temp, drawing);
  if (!curve) return;
  AcGePoint3d closest = AcGePoint3d::kOrigin;
  // A model curve is measured on its extension too, as the model measures.
  const bool ok = curve->getClosestPointTo(point, closest, !drawing) == Acad::eOk;
  CurveAnswer(ok, CAcGeo3D::SetAcGePoint3D(closest));
}

void AcJScript::CurveDistAtPoint() {
  if (HandedOver()) return CRunJImage::CurveDistAtPoint();
  JImage* e = RunEntity(ParamInt(0));
  if (e && (e->IsA() == "LINE" || e->IsA() == "ARC")) return CRunJImage::CurveDistAtPoint();
  const AcGePoint3d point = CAcGeo3D::PointJ2AcGe(CurvePoint(1));
  const bool param = ParamInt(2) > 0;
  const CAcDocLock lock;
  std::unique_ptr<AcDbEntity> temp;
  bool drawing = false;
  AcDbCurve* curve = CurveOf(e, temp, drawing);
  if (!curve) return;
  double value = 0;
  const bool ok = (param ? curve->getParamAtPoint(point, value) : curve->getDistAtPoint(point, value)) == Acad::eOk;
  CurveAnswer(ok, NumberText(value));
}

void AcJScript::CurveEndDist() {
  if (HandedOver()) return CRunJImage::CurveEndDist();
  JImage* e = RunEntity(ParamInt(0));
  if (e && (e->IsA() == "LINE" || e->IsA() == "ARC")) return CRunJImage::CurveEndDist();
  const bool param = ParamInt(1) > 0;
  const CAcDocLock lock;
  std::unique_ptr<AcDbEntity> temp;
  bool drawing = false;
  AcDbCurve* curve = CurveOf(e, temp, drawing);
  if (!curve) return;
  double end = 0, value = 0;
  bool ok = curve->getEndParam(end) == Acad::eOk;
  if (ok) {
    if (param)
      value = end;
    else
      ok = curve->getDistAtParam(end, value) == Acad::eOk;
  }
  CurveAnswer(ok, NumberText(value));
}

void AcJScript::CurvePointAtDist() {
  if (HandedOver()) return CRunJImage::CurvePointAtDist();
  JImage* e = RunEntity(ParamInt(0));
  if (e && (e->IsA() == "LINE" || e->IsA() == "ARC")) return CRunJImage::CurvePointAtDist();
  const double number = ParamNumber(1);
  const bool param = ParamInt(2) > 0;
  const CAcDocLock lock;
  std::unique_ptr<AcDbEntity> temp;
  bool drawing = false;
  AcDbCurve* curve = CurveOf(e, temp, drawing);
  if (!curve) return;
  AcGePoint3d point = AcGePoint3d::kOrigin;
  bool ok = (param ? curve->getPointAtParam(number, point) : curve->getPointAtDist(number, point)) == Acad::eOk;
  if (!ok) point = AcGePoint3d::kOrigin;
  CurveAnswer(ok, CAcGeo3D::SetAcGePoint3D(point));
}

void AcJScript::CurveBreak() {
  if (HandedOver()) return CRunJImage::CurveBreak();
  JDatabase* db = RunDatabase();
  JImage* e = RunEntity(ParamInt(0));
  AcArray<AcGePoint3d> points;
  CAcGeo3D::GetAcGePoint3D(ParamText(1), points);
  const double tolerance = ParamNumber(2);
  CIntArray made;
  if (e && db) {
    const CAcDocLock lock;
    std::unique_ptr<AcDbEntity> temp;
    bool drawing = false;
    AcDbCurve* curve = CurveOf(e, temp, drawing);
    std::unique_ptr<AcDbPolyline> pl(PolylineOf(curve, tolerance));
    if (pl && points.length()) {
      AcGePoint3dArray at = CAcEntOpr::GetClosestPoint(pl.get(), points);
      AcArray<void*> pieces;
      if (CAcEntOpr::SplitPline(pieces, pl.get(), at)) {
        for (int i = 0; i < pieces.length(); ++i) {
          auto* piece = AcDbPolyline::cast(static_cast<AcDbEntity*>(pieces[i]));
          const int id = piece ? AddPolyline(db, piece, drawing ? nullptr : e) : -1;
          if (id >= 0) made.push_back(id);
        }
      }
      CAcEntOpr::DeleteEntity(pieces);
    }
  }
  STDGlobeInfo()->SetResult(JImage::EntID2String(made));
}

void AcJScript::CurveMerge() {
  JDatabase* db = RunDatabase();
  CIntArray ids, kept, temporary;
  ids.SetDataByString(ParamText(0), ":");
  const double tolerance = ParamNumber(1);
  for (const int id : ids) {
    JImage* e = RunEntity(id);
    if (!e || !db) continue;
    if (e->IsA() != "IMAGE") {
      kept.push_back(id);
      continue;
    }
    std::unique_ptr<AcDbPolyline> pl(PolylineOf(AcDbCurve::cast(static_cast<AcDbEntity*>(e->m_pPlatform)), tolerance));
    if (!pl) continue;
    const int made = AddPolyline(db, pl.get(), nullptr);
    if (made >= 0) temporary.push_back(made);
  }
  CIntArray all = kept;
  all.insert(all.end(), temporary.begin(), temporary.end());
  STDGlobeInfo()->SetParameter(all.GetDataToString(":", 0), 0);
  CRunJImage::CurveMerge();
  if (db && !temporary.empty()) db->m_ImageArray.DelId(temporary, 1);
}

void AcJScript::CurveOffset() {
  JDatabase* db = RunDatabase();
  std::vector<std::string> ids;
  CStringOpr::SpliteStrToAry(ParamText(0), ":", ids);
  const double distance = ParamNumber(1);
  CIntArray made;
  for (const std::string& text : ids) {
    JImage* e = RunEntity(std::atoi(text.c_str()));
    if (!e || !db) continue;
    if (e->IsA() == "IMAGE") {
      std::unique_ptr<AcDbPolyline> pl(
          PolylineOf(AcDbCurve::cast(static_cast<AcDbEntity*>(e->m_pPlatform)), 0.005));
      if (!pl) continue;
      AcDbVoidPtrArray curves;
      pl->getOffsetCurves(distance, curves);
      for (int i = 0; i < curves.length(); ++i) {
        auto* c = static_cast<AcDbEntity*>(curves[i]);
        if (auto* off = AcDbPolyline::cast(c)) {
          const int id = AddPolyline(db, off, nullptr);
          if (id >= 0) made.push_back(id);
        }
        delete c;
      }
    } else if (e->IsC() == "CURVE") {
      auto* pl = new JPolyLine(e);
      pl->Offset(distance);
      made.push_back(db->AddImgToDb(pl));
    }
  }
  STDGlobeInfo()->SetResult(JImage::EntID2String(made));
}
