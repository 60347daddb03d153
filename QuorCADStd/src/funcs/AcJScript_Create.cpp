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

// A creation descriptor being built: its items, the base point its solid is placed on,
// and the layer and colour it names.
struct Request {
  JImage* e;
  std::vector<std::string> items;
  AcGePoint3d base;
  std::string layer;
  int colour = 0;
};

// One kind's maker: the solid or surface to place on the base point, or null when there
// is none or the maker has given the model entity what it made itself.
using Make = AcDbEntity* (*)(Request& r);

// Each region of the curves goes to the entity, all but the last to copies of it.
AcDbEntity* MakeRegion(Request& r) {
  std::vector<AcDbEntity*> curves = Converted(r.items[1], true);
  if (curves.empty()) return nullptr;
  AcDbVoidPtrArray regions;
  AcDbRegion::createFromCurves(VoidList(curves), regions);
  DeleteAll(curves);
  for (int i = 0; i < regions.length(); ++i) {
    auto* region = static_cast<AcDbEntity*>(regions[i]);
    Dress(region, r.layer, r.colour);
    if (i + 1 < regions.length())
      CarryCopy(r.e, region, r.layer);
    else
      Carry(r.e, region, r.layer);
  }
  return nullptr;
}

// Polylines stand where their points are: no base point moves them.
AcDbEntity* Make3dPolyline(Request& r) {
  AcGePoint3dArray points;
  CAcGeo3D::GetAcGePoint3D(r.items[1], points);
  AcDbEntity* pl = new AcDb3dPolyline(static_cast<AcDb::Poly3dType>(Integer(r.items, 2)), points,
                                      Integer(r.items, 3) != 0);
  Dress(pl, r.layer, r.colour);
  Carry(r.e, pl, r.layer);
  return nullptr;
}

AcDbEntity* Make2dPolyline(Request& r) {
  AcGePoint3dArray points;
  CAcGeo3D::GetAcGePoint3D(r.items[1], points);
  CDoubleArray read;
  read.SetDataByString(r.items[2], ":");
  AcGeDoubleArray bulges;
  for (int i = 0; i < points.length(); ++i)
    bulges.append(i < static_cast<int>(read.size()) ? read[i] : 0.0);
  AcDbEntity* pl = new AcDb2dPolyline(static_cast<AcDb::Poly2dType>(Integer(r.items, 3)), points,
                                      Real(r.items, 5), Integer(r.items, 4) != 0, Real(r.items, 6),
                                      Real(r.items, 7), &bulges, nullptr);
  Dress(pl, r.layer, r.colour);
  Carry(r.e, pl, r.layer);
  return nullptr;
}

AcDbEntity* MakeBox(Request& r) {
  auto* solid = new AcDb3dSolid;
  solid->createBox(Real(r.items, 2), Real(r.items, 3), Real(r.items, 4));
  return solid;
}

AcDbEntity* MakeWedge(Request& r) {
  auto* solid = new AcDb3dSolid;
  solid->createWedge(Real(r.items, 2), Real(r.items, 3), Real(r.items, 4));
  return solid;
}

AcDbEntity* MakeFrustum(Request& r) {
  const double h = Real(r.items, 2);
  // The host centres the frustum on the origin; its base goes on the base point.
  r.base.z += h * 0.5;
  auto* solid = new AcDb3dSolid;
  solid->createFrustum(h, Real(r.items, 3), Real(r.items, 4), Real(r.items, 5));
  return solid;
}

AcDbEntity* MakeSphere(Request& r) {
  auto* solid = new AcDb3dSolid;
  solid->createSphere(Real(r.items, 2));
  return solid;
}

AcDbEntity* MakeTorus(Request& r) {
  auto* solid = new AcDb3dSolid;
  solid->createTorus(Real(r.items, 2), Real(r.items, 3));
  return solid;
}

// What a sweep does with one region; false when it could not.
using Sweep = bool (*)(const Request& r, AcDb3dSolid* made, AcDbRegion* region, AcDbObjectId path);

// A solid swept from each region of the profiles (counter-clockwise outlines turned for
// the host when asked); all but the last go to copies of the model entity, placed and
// dressed, the last is the one to place. The sweep's path (the first curve of item 3)
// belongs to the drawing for as long as the sweeps take.
AcDbEntity* SweepProfiles(Request& r, bool turnCcw, bool refuseBadProfiles, bool alongPath,
                          Sweep sweep) {
  std::vector<AcDbEntity*> profiles = Converted(r.items[2], true, nullptr, nullptr, turnCcw);
  AcDbCurve* path = nullptr;
  if (alongPath) {
    std::vector<AcDbEntity*> p = Converted(r.items[3], true);
    for (size_t i = 0; i < p.size(); ++i)
      if (i == 0)
        path = AcDbCurve::cast(p[0]);
      else
        delete p[i];
  }
  if (profiles.empty()) {
    delete path;
    return nullptr;
  }
  AcDbVoidPtrArray regions;
  const Acad::ErrorStatus es = AcDbRegion::createFromCurves(VoidList(profiles), regions);
  DeleteAll(profiles);
  if (refuseBadProfiles && es != Acad::eOk) {
    for (int i = 0; i < regions.length(); ++i) delete static_cast<AcDbEntity*>(regions[i]);
    delete path;
    return nullptr;
  }
  AcDbObjectId pathId;
  const CAcDocLock lock;
  if (path) {
    pathId = CAcEntAdd::AddEntity(path, nullptr, 1);
    if (pathId.isNull()) delete path, path = nullptr;
  }
  AcDb3dSolid* last = nullptr;
  for (int i = 0; i < regions.length(); ++i) {
    auto* region = static_cast<AcDbRegion*>(regions[i]);
    auto* made = new AcDb3dSolid;
    const bool ok = sweep(r, made, region, pathId);
    delete region;
    if (!ok) {
      delete made;
      continue;
    }
    if (i + 1 < regions.length()) {
      made->transformBy(AcGeMatrix3d::translation(r.base - AcGePoint3d::kOrigin));
      Dress(made, r.layer, r.colour);
      CarryCopy(r.e, made, r.layer);
    } else {
      last = made;
    }
  }
  if (!pathId.isNull()) CAcEntOpr::ClearEntity(pathId);
  return last;
}

bool ExtrudeOne(const Request& r, AcDb3dSolid* made, AcDbRegion* region, AcDbObjectId) {
  made->extrude(region, Real(r.items, 3), Real(r.items, 4));
  return true;
}

bool RevolveOne(const Request& r, AcDb3dSolid* made, AcDbRegion* region, AcDbObjectId) {
  made->revolve(region, CAcGeo3D::GetAcGePoint3D(r.items[3]), CAcGeo3D::GetAcGeVector3D(r.items[4]),
                Real(r.items, 5));
  return true;
}

bool SweepOneAlong(const Request&, AcDb3dSolid* made, AcDbRegion* region, AcDbObjectId pathId) {
  AcDbCurve* open = nullptr;
  if (pathId.isNull() || acdbOpenObject(open, pathId, AcDb::kForRead) != Acad::eOk || !open)
    return false;
  made->extrudeAlongPath(region, open, 0);
  open->close();
  return true;
}

AcDbEntity* MakeExtrude(Request& r) { return SweepProfiles(r, true, true, false, &ExtrudeOne); }

AcDbEntity* MakeRevolve(Request& r) { return SweepProfiles(r, false, false, false, &RevolveOne); }

AcDbEntity* MakeExtrudeAlongPath(Request& r) {
  return SweepProfiles(r, false, false, true, &SweepOneAlong);
}

// A solid through the sections (and guides, and a path), or, given a thickness, the
// lofted surface made thick; lofts lie where their sections are. Without a layer and
// colour of its own the loft takes the last section's.
AcDbEntity* MakeLoft(Request& r) {
  r.base = AcGePoint3d::kOrigin;
  std::string sectionLayer = r.layer;
  int sectionColour = r.colour;
  std::vector<AcDbEntity*> sections = Converted(r.items[1], false, &sectionLayer, &sectionColour);
  if (r.items.size() <= 5) r.layer = sectionLayer;
  if (r.items.size() <= 6) r.colour = sectionColour;
  std::vector<AcDbEntity*> guides = Converted(r.items[2], false);
  std::vector<AcDbEntity*> pathList = Converted(r.items[3], false);
  AcDbEntity* path = pathList.empty() ? nullptr : pathList[0];
  for (size_t i = 1; i < pathList.size(); ++i) delete pathList[i];
  AcArray<AcDbEntity*> cs, gs;
  for (AcDbEntity* s : sections) cs.append(s);
  for (AcDbEntity* g : guides) gs.append(g);
  AcDbLoftOptions options;
  const double thickness = Real(r.items, 4);
  AcDbEntity* made = nullptr;
  if (!sections.empty()) {
    if (thickness < 0.00001) {
      auto* solid = new AcDb3dSolid;
      if (solid->createLoftedSolid(cs, gs, path, options) != Acad::eOk)
        delete solid, solid = nullptr;
      made = solid;
    } else {
      auto* lofted = new AcDbLoftedSurface;
      if (lofted->createLoftedSurface(cs, gs, path, options) != Acad::eOk) {
        delete lofted;
      } else {
        made = lofted;
        AcDb3dSolid* thick = nullptr;
        if (lofted->thicken(thickness, true, thick) == Acad::eOk && thick) {
          made = thick;
          delete lofted;
        }
      }
    }
  }
  DeleteAll(sections);
  DeleteAll(guides);
  delete path;
  return made;
}

// The kinds, their least number of items, and where their layer and colour stand.
const struct Kind {
  const char* name;
  size_t min;
  size_t layerItem;  // the colour follows it
  Make make;
} kKinds[] = {
    {"AcDbRegion", 4, 2, &MakeRegion},
    {"AcDb3dPolyline", 6, 4, &Make3dPolyline},
    {"AcDb2dPolyline", 10, 8, &Make2dPolyline},
    {"AcDbBox", 7, 5, &MakeBox},
    {"AcDbFrustum", 8, 7, &MakeFrustum},
    {"AcDbSphere", 5, 3, &MakeSphere},
    {"AcDbTorus", 8, 4, &MakeTorus},
    {"AcDbWedge", 8, 5, &MakeWedge},
    {"AcDbExtrude", 7, 5, &MakeExtrude},
    {"AcDbExtrudeAlongPath", 7, 5, &MakeExtrudeAlongPath},
    {"AcDbRevolve", 8, 6, &MakeRevolve},
    {"AcDbLoftedSolid", 5, 5, &MakeLoft},
};

}  // namespace

void AcJScript::EntityCreate() {
  if (RunningScript()->m_nPlatform == 0) return CRunJImage::EntityCreate();
  auto* e = static_cast<JImage*>(STDGlobeInfo()->GetObject());
  if (!e) return;
  Request r{e, {}, AcGePoint3d::kOrigin, std::string(), 0};
  CStringOpr::SpliteStrToAry(e->m_sPlatformData, "=|=", r.items);
  if (r.items.size() < 2) return;
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (r.items[0] == k.name) kind = &k;
  if (!kind || r.items.size() < kind->min) return;
  JPoint3d p;
  p.SetDataByString(r.items[1], ",");
  r.base = CAcGeo3D::PointJ2AcGe(p);
  if (kind->layerItem < r.items.size()) r.layer = r.items[kind->layerItem];
  if (kind->layerItem + 1 < r.items.size()) r.colour = Integer(r.items, kind->layerItem + 1);
  AcDbEntity* made = kind->make(r);
  if (!made) return;
  made->transformBy(AcGeMatrix3d::translation(r.base - AcGePoint3d::kOrigin));
  Dress(made, r.layer, r.colour);
  Carry(e, made, r.layer);
}
