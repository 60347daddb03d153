// Mesh solids built from primitive descriptor texts ("AcDbBox=|=...") for the "AcDb"
// stand-in entity that the entity text form creates.
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/BoolOperator.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRect.h"
#include "QuorView/JSolid.h"
#include "QuorView/JTessellator.h"
#include "QuorView/JVector.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcsolid/SolidOpUtil.h"

namespace {

struct Descriptor {
  std::vector<std::string> f;
  std::string Field(std::size_t i) const { return i < f.size() ? f[i] : std::string(); }
  JPoint3d Point(std::size_t i) const { return qcsolid::ReadPoint(Field(i)); }
  double Num(std::size_t i) const { return qcfunc::ReadNum(Field(i)); }
  int Int(std::size_t i) const { return qcfunc::ReadInt(Field(i)); }
  CIntArray Ids(std::size_t i) const {
    CIntArray ids;
    for (int id : quor::ReadIdList(Field(i))) ids.push_back(id);
    return ids;
  }
  // Layer, colour and the smoothing pair that follow a kind's own fields; the pair
  // counts only when both of its fields are there.
  void Tail(std::size_t layerAt, std::string& layer, int& colour, double& smooth,
            double& smoothLen, bool hasPair) const {
    if (layerAt < f.size()) layer = f[layerAt];
    if (layerAt + 1 < f.size()) colour = Int(layerAt + 1);
    if (hasPair && layerAt + 3 < f.size()) {
      smooth = Num(layerAt + 2);
      smoothLen = Num(layerAt + 3);
    }
  }
};

JImage* Entity(int id) {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  return out ? out->m_db.OpenId(id) : nullptr;
}

JPolyLine* Polyline(int id) {
  JImage* e = Entity(id);
  return e && e->IsA() == "POLYLINE" ? static_cast<JPolyLine*>(e) : nullptr;
}

// The curves of the region joined into outlines and filled in one pass, so outlines
// inside others cut holes (odd winding) and every place is covered once.
std::unique_ptr<JSolid> BuildRegion(const CIntArray& ids, double smooth, double smoothLen) {
  auto solid = std::make_unique<JSolid>();
  JImageArray curves;
  for (int id : ids) {
    JImage* e = Entity(id);
    if (!e) continue;
    const std::string kind = e->IsA();
    if (kind == "POLYLINE" || kind == "LINE" || kind == "ARC" || kind == "CIRCLE")
      curves.Add(e->clone());
  }
  JPolyLine::MergePline(curves, 0.00005, 0);
  if (curves.GetSize() == 0) return solid;

  JVector normal(0, 0, 1);
  if (curves[0]->IsA() == "POLYLINE") {
    auto* first = static_cast<JPolyLine*>(curves[0]);
    first->InitNormalByPoints();
    normal = JVector(first->m_Normal);
  }
  JTessellator tess(smooth, smoothLen);
  if (tess.Tess(curves, normal) <= 0) return solid;

  JFace3dArray faces = tess.m_Faces;
  JFace3dArray flat = tess.m_Faces;
  JMatrix toPlan;
  toPlan.Rotating(normal, JVector(0, 0, 1));
  flat.transformBy(toPlan);
  const JRect r = flat.GetRect();
  const JPoint3d low = r.minPoint();
  const double w = r.Width(), h = r.Height();
  for (int i = 0; i < faces.GetSize(); ++i) {
    JVertexArray& vs = faces[i].m_aVertex;
    const JVertexArray& fs = flat[i].m_aVertex;
    for (int k = 0; k < vs.GetSize(); ++k) {
      const JPoint3d& p = fs[k].m_ptPos;
      vs[k].m_ptTexture = JPoint3d(w > 0 ? (p.x - low.x) / w : 0, h > 0 ? (p.y - low.y) / h : 0, p.z);
    }
  }
  for (int i = 0; i < faces.GetSize(); ++i) solid->AddFace(faces[i]);
  return solid;
}

enum class Sweep { Extrude, AlongPath, Revolve };

// The first polyline of the list makes the body; every later one makes a body of the
// same kind that is subtracted from it. Null when the list names no polyline.
std::unique_ptr<JSolid> BuildSwept(Sweep how, const CIntArray& ids, JPolyLine* path, double h,
                                   double angle, const JPoint3d& axisPoint, const JVector& axis,
                                   double sweep, double smooth, double smoothLen) {
  std::unique_ptr<JSolid> solid;
  for (int id : ids) {
    JPolyLine* outline = Polyline(id);
    if (!outline) continue;
    auto body = std::make_unique<JSolid>();
    std::unique_ptr<JPolyLine> copy(static_cast<JPolyLine*>(outline->clone()));
    switch (how) {
      case Sweep::Extrude: body->CreateExtrude(copy.get(), h, angle, smooth, smoothLen); break;
      case Sweep::AlongPath:
        body->CreateExtrude(copy.get(), path, angle, smooth, smoothLen);
        break;
      case Sweep::Revolve:
        body->revolve(copy.get(), axisPoint, axis, sweep, smooth, smoothLen);
        break;
    }
    if (!solid)
      solid = std::move(body);
    else
      BoolOperator::booleanOper(BspTree::Difference, solid.get(), body.get());
  }
  return solid;
}

}  // namespace

void CRunJImage::EntityCreate() {
  auto* stand = static_cast<JImage*>(STDGlobeInfo()->GetObject());
  if (!stand) return;
  Descriptor d;
  CStringOpr::SpliteStrToAry(stand->m_sPlatformData, "=|=", d.f);
  const std::size_t n = d.f.size();
  if (n < 2) return;

  const std::string& kind = d.f[0];
  JPoint3d base = d.Point(1);
  std::string layer;
  int colour = 0;
  double smooth = 24, smoothLen = 1;
  std::unique_ptr<JSolid> solid;
  std::string text;

  if (kind == "AcDbRegion") {
    if (n < 4) return;
    base = JPoint3d(0, 0, 0);
    const CIntArray ids = d.Ids(1);
    d.Tail(2, layer, colour, smooth, smoothLen, true);
    solid = BuildRegion(ids, smooth, smoothLen);
    text = JSolid::GetPFO_Region(ids, layer, colour, smooth, smoothLen);
  } else if (kind == "AcDbBox") {
    // At least seven fields, as every other kind reads its minimum and ignores more.
    if (n < 7) return;
    const double x = d.Num(2), y = d.Num(3), z = d.Num(4);
    d.Tail(5, layer, colour, smooth, smoothLen, false);
    solid = std::make_unique<JSolid>();
    solid->CreateBox(x, y, z, 1);
    text = JSolid::GetPFO_Box(base, x, y, z, layer, colour);
  } else if (kind == "AcDbFrustum") {
    if (n < 9) return;
    const double h = d.Num(2), r0x = d.Num(3), r0y = d.Num(4), r1x = d.Num(5), r1y = d.Num(6);
    d.Tail(7, layer, colour, smooth, smoothLen, true);
    solid = std::make_unique<JSolid>();
    solid->CreateCone(h, r0x, r0y, r1x, r1y, smooth, smoothLen);
    text = JSolid::GetPFO_Frustum(base, h, r0x, r0y, r1x, r1y, layer, colour, smooth, smoothLen);
  } else if (kind == "AcDbSphere") {
    if (n < 5) return;
    const double r = d.Num(2);
    d.Tail(3, layer, colour, smooth, smoothLen, true);
    solid = std::make_unique<JSolid>();
    solid->CreateSphere(r, smooth, smoothLen);
    text = JSolid::GetPFO_Sphere(base, r, layer, colour, smooth, smoothLen);
  } else if (kind == "AcDbExtrude" || kind == "AcDbExtrudeAlongPath") {
    if (n < 7) return;
    const bool along = kind == "AcDbExtrudeAlongPath";
    const CIntArray ids = d.Ids(2);
    const int pathId = d.Int(3);
    const double h = d.Num(3), angle = d.Num(4);
    d.Tail(5, layer, colour, smooth, smoothLen, true);
    JPolyLine* path = nullptr;
    if (along && !(path = Polyline(pathId))) return;
    solid = BuildSwept(along ? Sweep::AlongPath : Sweep::Extrude, ids, path, h, angle, JPoint3d(),
                       JVector(), 0, smooth, smoothLen);
    text = along ? JSolid::GetPFO_ExtrudeAlongPath(base, ids, pathId, angle, layer, colour, smooth,
                                                   smoothLen)
                 : JSolid::GetPFO_Extrude(base, ids, h, angle, layer, colour, smooth, smoothLen);
  } else if (kind == "AcDbRevolve") {
    if (n < 8) return;
    const CIntArray ids = d.Ids(2);
    const JPoint3d axisPoint = d.Point(3);
    const JVector axis(d.Point(4));
    const double sweep = d.Num(5);
    d.Tail(6, layer, colour, smooth, smoothLen, true);
    solid = BuildSwept(Sweep::Revolve, ids, nullptr, 0, 0, axisPoint, axis, sweep, smooth,
                       smoothLen);
    text = JSolid::GetPFO_Revolve(base, ids, axisPoint, axis, sweep, layer, colour, smooth,
                                  smoothLen);
  } else if (kind == "AcDbLoftedSolid") {
    if (n < 5) return;
    base = JPoint3d(0, 0, 0);
    const CIntArray sections = d.Ids(1), guides = d.Ids(2);
    const int pathId = d.Int(3);
    const double option = d.Num(4);
    d.Tail(5, layer, colour, smooth, smoothLen, true);
    JImageArray copies;
    for (int id : sections)
      if (JPolyLine* p = Polyline(id)) copies.Add(p->clone());
    solid = std::make_unique<JSolid>();
    solid->Lofted(copies, smooth, smoothLen, 0);
    text = JSolid::GetPFO_Lofted(sections, guides, pathId, option, layer, colour, smooth,
                                 smoothLen);
  } else {
    return;
  }

  // A body without faces is nothing a drawing can show: the stand-in stays as it was,
  // so the entity text reports the failure instead of adding an invisible entity.
  if (!solid || solid->m_Faces.GetSize() == 0) return;
  JMatrix move;
  move.Translation(JPoint3d(0, 0, 0), base);
  solid->transformBy(move);
  solid->m_sLayer = layer;
  solid->m_nColor = colour;
  solid->m_sPlatformData = text;
  solid->GetBox();
  stand->m_pPlatform = solid.release();
  stand->m_sPlatform = "QUOR";
}
