// Host entities a model entity asks the host to build from its creation descriptor:
// regions, polylines and solids made by the host's own modelling. The new entity is
// carried by the model entity until the run's output is drawn.
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPlatformOwner.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRect.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbLoftOptions.h"
#include "cadhost/AcDbSurface.h"

namespace {

struct Item {
  const char* kind;
  size_t min;
};
const Item kKinds[] = {{"AcDbRegion", 4},  {"AcDb3dPolyline", 6},  {"AcDb2dPolyline", 10},
                       {"AcDbBox", 7},     {"AcDbFrustum", 8},     {"AcDbSphere", 5},
                       {"AcDbTorus", 8},   {"AcDbWedge", 8},       {"AcDbExtrude", 7},
                       {"AcDbExtrudeAlongPath", 7}, {"AcDbRevolve", 8}, {"AcDbLoftedSolid", 5}};

double Real(const std::vector<std::string>& items, size_t i) {
  return i < items.size() ? std::strtod(items[i].c_str(), nullptr) : 0.0;
}
int Integer(const std::vector<std::string>& items, size_t i) {
  return i < items.size() ? std::atoi(items[i].c_str()) : 0;
}

// The model entity carries the host entity, with its plan extent as rectangle.
// The model entity names the layer too: one the drawing lacks yet is made when the
// run is placed, and the entity lands on it.
void Carry(JImage* e, AcDbEntity* host, const std::string& layer) {
  if (!layer.empty()) e->m_sLayer = layer;
  AcDbExtents ext;
  if (host->getGeomExtents(ext) == Acad::eOk)
    e->m_Rect = JRect(CAcGeo3D::PointAcGe2J(ext.minPoint()), CAcGeo3D::PointAcGe2J(ext.maxPoint()), 1);
  quorview::CarryPlatformObject(*e, host);
}

void Dress(AcDbEntity* host, const std::string& layer, int colour) {
  if (!layer.empty()) host->setLayer(layer.c_str(), true, false);
  CAcEntOpr::SetColorIndex(host, colour);
}

// The run entities of an id list as host entities of no drawing; kinds the filter
// refuses are deleted.
std::vector<AcDbEntity*> Converted(const std::string& ids, bool curvesOnly, std::string* layer = nullptr,
                                   int* colour = nullptr, bool reverseCcw = false) {
  std::vector<AcDbEntity*> out;
  CIntArray list;
  list.SetDataByString(ids, ":");
  for (const int id : list) {
    JImage* e = AcJScript::RunEntity(id);
    if (!e) continue;
    if (layer) *layer = e->m_sLayer;
    if (colour) *colour = e->m_nColor;
    if (reverseCcw && e->IsA() == "POLYLINE") {
      auto* pl = static_cast<JPolyLine*>(e);
      if (pl->m_Points.Area() > 0) pl->reverse();
    }
    AcDbEntity* host = nullptr;
    CAcJImage::CreateJImage2AcDb(e, host, nullptr);
    if (!host) continue;
    if (curvesOnly && !host->isKindOf(AcDbCurve::desc())) {
      delete host;
      continue;
    }
    out.push_back(host);
  }
  return out;
}

AcDbVoidPtrArray VoidList(const std::vector<AcDbEntity*>& list) {
  AcDbVoidPtrArray v;
  for (AcDbEntity* e : list) v.append(e);
  return v;
}

void DeleteAll(std::vector<AcDbEntity*>& list) {
  for (AcDbEntity* e : list) delete e;
  list.clear();
}

// Every solid but the last goes to a copy of the model entity in the run's output.
void CarryCopy(JImage* e, AcDbEntity* host, const std::string& layer) {
  JDatabase* db = AcJScript::RunDatabase();
  JImage* copy = e->clone();
  if (!db || !copy) {
    delete host;
    delete copy;
    return;
  }
  Carry(copy, host, layer);
  db->AddImgToDb(copy);
}

}  // namespace

void AcJScript::EntityCreate() {
  if (RunningScript()->m_nPlatform == 0) return CRunJImage::EntityCreate();
  auto* e = static_cast<JImage*>(STDGlobeInfo()->GetObject());
  if (!e) return;
  std::vector<std::string> items;
  CStringOpr::SpliteStrToAry(e->m_sPlatformData, "=|=", items);
  if (items.size() < 2) return;
  const std::string kind = items[0];
  const Item* known = nullptr;
  for (const Item& k : kKinds)
    if (kind == k.kind) known = &k;
  if (!known || items.size() < known->min) return;
  AcGePoint3d base = [&] {
    JPoint3d p;
    p.SetDataByString(items[1], ",");
    return CAcGeo3D::PointJ2AcGe(p);
  }();
  const size_t n = items.size();
  std::string layer;
  int colour = 0;
  // Items of the layer and the colour, by kind.
  size_t layerItem = 0;
  AcDb3dSolid* solid = nullptr;
  AcDbSurface* surface = nullptr;

  if (kind == "AcDbRegion") {
    std::vector<AcDbEntity*> curves = Converted(items[1], true);
    if (curves.empty()) return;
    AcDbVoidPtrArray regions;
    AcDbRegion::createFromCurves(VoidList(curves), regions);
    DeleteAll(curves);
    layer = items[2];
    colour = Integer(items, 3);
    for (int i = 0; i < regions.length(); ++i) {
      auto* r = static_cast<AcDbEntity*>(regions[i]);
      Dress(r, layer, colour);
      if (i + 1 < regions.length())
        CarryCopy(e, r, layer);
      else
        Carry(e, r, layer);
    }
    return;
  }
  if (kind == "AcDb3dPolyline" || kind == "AcDb2dPolyline") {
    AcGePoint3dArray points;
    CAcGeo3D::GetAcGePoint3D(items[1], points);
    AcDbEntity* pl = nullptr;
    if (kind == "AcDb3dPolyline") {
      pl = new AcDb3dPolyline(static_cast<AcDb::Poly3dType>(Integer(items, 2)), points, Integer(items, 3) != 0);
      layer = items[4], colour = Integer(items, 5);
    } else {
      CDoubleArray read;
      read.SetDataByString(items[2], ":");
      AcGeDoubleArray bulges;
      for (int i = 0; i < points.length(); ++i) bulges.append(i < static_cast<int>(read.size()) ? read[i] : 0.0);
      pl = new AcDb2dPolyline(static_cast<AcDb::Poly2dType>(Integer(items, 3)), points, Real(items, 5),
                              Integer(items, 4) != 0, Real(items, 6), Real(items, 7), &bulges, nullptr);
      layer = items[8], colour = Integer(items, 9);
    }
    Dress(pl, layer, colour);
    Carry(e, pl, layer);
    return;
  }

  if (kind == "AcDbBox" || kind == "AcDbWedge") {
    solid = new AcDb3dSolid;
    if (kind == "AcDbBox")
      solid->createBox(Real(items, 2), Real(items, 3), Real(items, 4));
    else
      solid->createWedge(Real(items, 2), Real(items, 3), Real(items, 4));
    layerItem = 5;
  } else if (kind == "AcDbFrustum") {
    const double h = Real(items, 2);
    // The host centres the frustum on the origin; its base goes on the base point.
    base.z += h * 0.5;
    solid = new AcDb3dSolid;
    solid->createFrustum(h, Real(items, 3), Real(items, 4), Real(items, 5));
    layerItem = 7;
  } else if (kind == "AcDbSphere") {
    solid = new AcDb3dSolid;
    solid->createSphere(Real(items, 2));
    layerItem = 3;
  } else if (kind == "AcDbTorus") {
    solid = new AcDb3dSolid;
    solid->createTorus(Real(items, 2), Real(items, 3));
    layerItem = 4;
  } else if (kind == "AcDbExtrude" || kind == "AcDbExtrudeAlongPath" || kind == "AcDbRevolve") {
    layerItem = kind == "AcDbRevolve" ? 6 : 5;
    if (layerItem < n) layer = items[layerItem];
    if (layerItem + 1 < n) colour = Integer(items, layerItem + 1);
    std::vector<AcDbEntity*> profiles = Converted(items[2], true, nullptr, nullptr, kind == "AcDbExtrude");
    AcDbCurve* path = nullptr;
    if (kind == "AcDbExtrudeAlongPath") {
      std::vector<AcDbEntity*> p = Converted(items[3], true);
      for (size_t i = 0; i < p.size(); ++i)
        if (i == 0) path = AcDbCurve::cast(p[0]); else delete p[i];
    }
    if (profiles.empty()) {
      delete path;
      return;
    }
    AcDbVoidPtrArray regions;
    const Acad::ErrorStatus es = AcDbRegion::createFromCurves(VoidList(profiles), regions);
    DeleteAll(profiles);
    if (kind == "AcDbExtrude" && es != Acad::eOk) {
      for (int i = 0; i < regions.length(); ++i) delete static_cast<AcDbEntity*>(regions[i]);
      return;
    }
    // The sweep's path belongs to the drawing for as long as the sweeps take.
    AcDbObjectId pathId;
    const CAcDocLock lock;
    if (path) {
      pathId = CAcEntAdd::AddEntity(path, nullptr, 1);
      if (pathId.isNull()) delete path, path = nullptr;
    }
    for (int i = 0; i < regions.length(); ++i) {
      auto* region = static_cast<AcDbRegion*>(regions[i]);
      auto* made = new AcDb3dSolid;
      bool ok = true;
      if (kind == "AcDbExtrude") {
        made->extrude(region, Real(items, 3), Real(items, 4));
      } else if (kind == "AcDbRevolve") {
        made->revolve(region, CAcGeo3D::GetAcGePoint3D(items[3]), CAcGeo3D::GetAcGeVector3D(items[4]),
                      Real(items, 5));
      } else {
        AcDbCurve* open = nullptr;
        ok = path && acdbOpenObject(open, pathId, AcDb::kForRead) == Acad::eOk && open;
        if (ok) {
          made->extrudeAlongPath(region, open, 0);
          open->close();
        }
      }
      delete region;
      if (!ok) {
        delete made;
        continue;
      }
      if (i + 1 < regions.length()) {
        made->transformBy(AcGeMatrix3d::translation(base - AcGePoint3d::kOrigin));
        Dress(made, layer, colour);
        CarryCopy(e, made, layer);
      } else {
        solid = made;
      }
    }
    if (!pathId.isNull()) CAcEntOpr::ClearEntity(pathId);
    layerItem = 0;
  } else if (kind == "AcDbLoftedSolid") {
    base = AcGePoint3d::kOrigin;  // lofts lie where their sections are
    std::vector<AcDbEntity*> sections = Converted(items[1], false, &layer, &colour);
    std::vector<AcDbEntity*> guides = Converted(items[2], false);
    std::vector<AcDbEntity*> pathList = Converted(items[3], false);
    AcDbEntity* path = pathList.empty() ? nullptr : pathList[0];
    for (size_t i = 1; i < pathList.size(); ++i) delete pathList[i];
    AcArray<AcDbEntity*> cs, gs;
    for (AcDbEntity* s : sections) cs.append(s);
    for (AcDbEntity* g : guides) gs.append(g);
    AcDbLoftOptions options;
    const double thickness = Real(items, 4);
    if (!sections.empty()) {
      if (thickness < 0.00001) {
        solid = new AcDb3dSolid;
        if (solid->createLoftedSolid(cs, gs, path, options) != Acad::eOk) delete solid, solid = nullptr;
      } else {
        auto* lofted = new AcDbLoftedSurface;
        if (lofted->createLoftedSurface(cs, gs, path, options) != Acad::eOk) {
          delete lofted;
        } else {
          surface = lofted;
          AcDb3dSolid* thick = nullptr;
          if (lofted->thicken(thickness, true, thick) == Acad::eOk && thick) {
            solid = thick;
            delete lofted;
            surface = nullptr;
          }
        }
      }
    }
    DeleteAll(sections);
    DeleteAll(guides);
    delete path;
    layerItem = 5;
  }

  if (layerItem && layerItem < n) layer = items[layerItem];
  if (layerItem && layerItem + 1 < n) colour = Integer(items, layerItem + 1);
  AcDbEntity* done = solid ? static_cast<AcDbEntity*>(solid) : surface;
  if (!done) return;
  done->transformBy(AcGeMatrix3d::translation(base - AcGePoint3d::kOrigin));
  Dress(done, layer, colour);
  Carry(e, done, layer);
}
