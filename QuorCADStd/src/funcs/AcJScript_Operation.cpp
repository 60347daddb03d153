// Operations the entity model asks of host entities its model entities carry, and the
// script functions that turn run entities and bring drawing entities in by handle.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbMaterial.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeLinearEnt3d.h"
#include "cadhost/acdbads.h"
#include "cadhost/adsdef.h"

namespace {

AcGePoint3d PointOf(const std::string& text) {
  JPoint3d p;
  p.SetDataByString(text, ",");
  return CAcGeo3D::PointJ2AcGe(p);
}

AcDbEntity* Carried(JImage* e) { return e ? static_cast<AcDbEntity*>(e->m_pPlatform) : nullptr; }

// The drawing entity the model entity came from, by its handle in the working drawing.
bool DrawingName(JImage* e, ads_name name, AcDbObjectId* id = nullptr) {
  AcDbObjectId found;
  if (e->m_sPlatformHandle.empty() ||
      !CAcOpr::HandleStrToObjectId(e->m_sPlatformHandle, found, acdbHostApplicationServices()->workingDatabase()) ||
      found.isNull())
    return false;
  if (id) *id = found;
  return acdbGetAdsName(name, found) == Acad::eOk;
}

std::string ValueText(const resbuf& rb, int type) {
  const ads_u_val& v = rb.resval;
  switch (type) {
    case 0:
      return CStringOpr::TrimZero(v.rreal, -1, 1);
    case 1:
      return CAcGeo3D::PointAcGe2J(CAcGeo3D::ptAds2Acge3d(v.rpoint)).GetDataToString(",", 0, "");
    case 2:
      return CStringOpr::TrimZero(v.rint, -1, 1);
    case 3:
      return v.rstring ? std::string(v.rstring) : std::string();
    case 4: {
      AcDbObjectId id;
      if (acdbGetObjectId(id, v.rlname) != Acad::eOk || id.isNull()) return std::string();
      std::string handle;
      CAcOpr::ObjectIdToHandleStr(id, handle);
      return handle;
    }
    case 5:
      return CStringOpr::TrimZero(v.rlong, -1, 1);
    case 6:
      return v.rbinary.buf ? std::string(v.rbinary.buf, strnlen(v.rbinary.buf, v.rbinary.clen)) : std::string();
    case 7: {
      // References: the handle text of the object named, as the entity-name groups.
      AcDbObjectId id;
      if (acdbGetObjectId(id, v.rlname) != Acad::eOk || id.isNull()) return std::string();
      std::string handle;
      CAcOpr::ObjectIdToHandleStr(id, handle);
      return handle;
    }
    default:
      return std::string();
  }
}

// The value text into the group; false for a type this cannot write.
bool SetValue(resbuf& rb, const std::string& text, int type) {
  ads_u_val& v = rb.resval;
  switch (type) {
    case 0:
      v.rreal = std::strtod(text.c_str(), nullptr);
      return true;
    case 1: {
      const AcGePoint3d p = PointOf(text);
      v.rpoint[0] = p.x, v.rpoint[1] = p.y, v.rpoint[2] = p.z;
      return true;
    }
    case 2:
      v.rint = static_cast<short>(std::atoi(text.c_str()));
      return true;
    case 3:
      std::free(v.rstring);
      v.rstring = static_cast<ACHAR*>(std::malloc(text.size() + 1));
      std::memcpy(v.rstring, text.c_str(), text.size() + 1);
      return true;
    case 5:
      v.rlong = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
      return true;
    default:
      return false;
  }
}

resbuf* FirstOf(resbuf* list, int code) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

void GetDxf(JImage* e, AcDbEntity* carried) {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  const int code = AcJScript::ParamInt(0);
  ads_name name;
  if (DrawingName(e, name)) {
    resbuf* list = acdbEntGet(name);
    if (!list) return;
    std::string text;
    bool first = true;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype != code) continue;
      if (!first) text += ':';
      text += ValueText(*rb, CAcOpr::GetDxfType(code));
      first = false;
    }
    acutRelRb(list);
    if (!text.empty()) reg->SetResult(text);
    return;
  }
  if (code == 62) reg->SetResult(CStringOpr::TrimZero(carried->colorIndex(), -1, 1));
  if (code == 8) reg->SetResult(carried->layer());
}

// Vertex widths and bulges of a carried polyline, by the group's values in order.
bool SetPolylineDxf(AcDbPolyline* pl, int code, const std::string& text) {
  if (code != 40 && code != 41 && code != 42 && code != 10) return false;
  std::vector<std::string> values;
  CStringOpr::SpliteStrToAry(text, ":", values);
  if (values.empty()) return true;
  const unsigned n = pl->numVerts();
  std::vector<double> bulge(n, 0), start(n, -1), end(n, -1);
  for (unsigned i = 0; i < n; ++i) {
    pl->getBulgeAt(i, bulge[i]);
    pl->getWidthsAt(i, start[i], end[i]);
  }
  if (code == 10) {
    for (unsigned i = n; i-- > 1;) pl->removeVertexAt(i);
    for (size_t i = 0; i < values.size(); ++i) {
      const AcGePoint2d p = CAcGeo3D::Point3dTo2d(CAcGeo3D::GetAcGePoint3D(values[i]));
      const bool had = i < n;
      if (i == 0 && n > 0) {
        pl->setPointAt(0, p);
        pl->setBulgeAt(0, bulge[0]);
        pl->setWidthsAt(0, start[0], end[0]);
      } else {
        pl->addVertexAt(static_cast<unsigned>(i), p, had ? bulge[i] : 0, had ? start[i] : -1, had ? end[i] : -1);
      }
    }
    return true;
  }
  for (size_t i = 0; i < values.size() && i < n; ++i) {
    const double v = std::strtod(values[i].c_str(), nullptr);
    if (code == 40) pl->setWidthsAt(static_cast<unsigned>(i), v, end[i]);
    if (code == 41) pl->setWidthsAt(static_cast<unsigned>(i), start[i], v);
    if (code == 42) pl->setBulgeAt(static_cast<unsigned>(i), v);
  }
  return true;
}

// The records an entity in no drawing refers to, by name: ids of one drawing mean nothing
// in another, and a drawing's ids dangle once it is deleted.
struct RecordNames {
  std::string layer, linetype, material, style, block;
};

std::string NameOfRecord(AcDbObjectId id) {
  AcDbSymbolTableRecord* r = nullptr;
  if (id.isNull() || acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk || !r) return std::string();
  std::string name = r->name();
  r->close();
  return name;
}

AcDbObjectId StyleOf(const AcDbEntity* e) {
  if (auto* t = AcDbText::cast(e)) return t->textStyle();
  if (auto* t = AcDbMText::cast(e)) return t->textStyle();
  if (auto* d = AcDbDimension::cast(e)) return d->dimensionStyle();
  return AcDbObjectId::kNull;
}

RecordNames NamesOf(const AcDbEntity* e) {
  RecordNames n;
  n.layer = NameOfRecord(e->layerId());
  n.linetype = NameOfRecord(e->linetypeId());
  AcDbMaterial* m = nullptr;
  if (!e->materialId().isNull() && acdbOpenObject(m, e->materialId(), AcDb::kForRead) == Acad::eOk && m) {
    n.material = m->name();
    m->close();
  }
  n.style = NameOfRecord(StyleOf(e));
  if (auto* ref = AcDbBlockReference::cast(e)) n.block = NameOfRecord(ref->blockTableRecord());
  return n;
}

template <class Table>
AcDbObjectId RecordIn(AcDbDatabase* db, const std::string& name) {
  AcDbObjectId id;
  Table* t = nullptr;
  if (name.empty() || db->getSymbolTable(t, AcDb::kForRead) != Acad::eOk || !t) return id;
  t->getAt(name.c_str(), id);
  t->close();
  return id;
}

// Points the entity's references at the records of the same names in the drawing; a name
// the drawing lacks takes the drawing's current layer or line type, or none.
void BindByName(AcDbEntity* e, const RecordNames& n, AcDbDatabase* db) {
  const AcDbObjectId layer = RecordIn<AcDbLayerTable>(db, n.layer);
  e->setLayer(layer.isNull() ? db->clayer() : layer);
  const AcDbObjectId linetype = RecordIn<AcDbLinetypeTable>(db, n.linetype);
  e->setLinetype(linetype.isNull() ? db->celtype() : linetype);
  AcDbObjectId material;
  AcDbDictionary* materials = nullptr;
  if (!n.material.empty() && db->getMaterialDictionary(materials, AcDb::kForRead) == Acad::eOk && materials) {
    materials->getAt(n.material.c_str(), material);
    materials->close();
  }
  e->setMaterial(material);
  if (auto* t = AcDbText::cast(e)) t->setTextStyle(RecordIn<AcDbTextStyleTable>(db, n.style));
  if (auto* t = AcDbMText::cast(e)) t->setTextStyle(RecordIn<AcDbTextStyleTable>(db, n.style));
  if (auto* d = AcDbDimension::cast(e)) d->setDimensionStyle(RecordIn<AcDbDimStyleTable>(db, n.style));
  if (auto* ref = AcDbBlockReference::cast(e)) ref->setBlockTableRecord(RecordIn<AcDbBlockTable>(db, n.block));
}

// The first group of the code takes the value, or a new one is added at the end.
bool WriteGroup(const ads_name name, int code, const std::string& text, int type) {
  resbuf* list = acdbEntGet(name);
  if (!list) return false;
  resbuf* rb = FirstOf(list, code);
  bool written = false;
  if (rb) {
    written = SetValue(*rb, text, type);
  } else if (resbuf* added = acutNewRb(code)) {
    if (SetValue(*added, text, type)) {
      resbuf* last = list;
      while (last->rbnext) last = last->rbnext;
      last->rbnext = added;
      written = true;
    } else {
      acutRelRb(added);
    }
  }
  const bool ok = written && acdbEntMod(list) == RTNORM;
  acutRelRb(list);
  return ok;
}

void SetDxf(JImage* e, AcDbEntity* carried) {
  const int code = AcJScript::ParamInt(0);
  const std::string text = AcJScript::ParamText(1);
  const int type = CAcOpr::GetDxfType(code);
  if (type == 0 || type == 1) {
    if (auto* pl = AcDbPolyline::cast(carried)) {
      const CAcDocLock lock;
      if (SetPolylineDxf(pl, code, text)) return;
    }
  }
  ads_name name;
  AcDbObjectId id;
  if (DrawingName(e, name, &id)) {
    const CAcDocLock lock;
    if (RunningScript()->IsPreview() == 0) {
      if (!WriteGroup(name, code, text, type)) return;
      // The changed drawing entity becomes the carried one, in place of the old.
      CAcJImage::AddAcDb2JImage(id, e);
      return;
    }
    // A preview changes a copy in a drawing of its own, never the user's drawing; the
    // model entity shows the copy and keeps the drawing entity's handle.
    AcDbDatabase* scratch = nullptr;
    AcDbObjectIdArray one;
    one.append(id);
    if (!id.database() || id.database()->wblock(scratch, one, AcGePoint3d::kOrigin) != Acad::eOk || !scratch) {
      delete scratch;
      return;
    }
    // The drawing's copy brings the tables along; the changed one is the carried entity,
    // so earlier changes of the same preview stay.
    auto* mine = AcDbEntity::cast(carried->clone());
    if (mine) BindByName(mine, NamesOf(carried), scratch);
    const AcDbObjectId copyId = mine ? CAcEntAdd::AddEntity(mine, scratch, 1) : AcDbObjectId::kNull;
    if (mine && copyId.isNull()) delete mine;
    ads_name copyName;
    if (!copyId.isNull() && acdbGetAdsName(copyName, copyId) == Acad::eOk && WriteGroup(copyName, code, text, type)) {
      const std::string handle = e->m_sPlatformHandle;
      CAcJImage::AddAcDb2JImage(copyId, e);
      e->m_sPlatformHandle = handle;
      // The copy outlives the scratch drawing: it refers to the user's drawing instead.
      if (AcDbEntity* shown = Carried(e)) BindByName(shown, NamesOf(shown), id.database());
    }
    delete scratch;
    return;
  }
  if (code == 62) {
    e->m_nColor = std::atoi(text.c_str());
    CAcEntOpr::SetColorIndex(carried, e->m_nColor);
  } else if (code == 8) {
    e->m_sLayer = text;
    carried->setLayer(text.c_str(), true, false);
  }
}

}  // namespace

void AcJScript::EntityOperation() {
  if (RunningScript()->m_nPlatform == 0) return CRunJImage::EntityOperation();
  CSTDGlobeInfo* reg = STDGlobeInfo();
  reg->SetResult("");
  auto* e = static_cast<JImage*>(reg->GetObject());
  AcDbEntity* carried = Carried(e);
  if (!carried) return;
  const std::string op = e->m_sPlatformData;
  std::vector<std::string> items;
  CStringOpr::SpliteStrToAry(op, "=|=", items);
  if (items.empty()) return;
  const std::string& kind = items[0];
  const size_t n = items.size();

  if (kind == "DELENT") {
    if (n < 2 || std::atoi(items[1].c_str()) <= 1) return;
    AcDbObjectId id;
    if (!CAcOpr::HandleStrToObjectId(e->m_sPlatformHandle, id, acdbHostApplicationServices()->workingDatabase()) ||
        id.isNull())
      return;
    const CAcDocLock lock;
    CAcEntOpr::ClearEntity(id);
  } else if (kind == "MOVEENT" || kind == "COPYENT" || kind == "MIRRORENT") {
    if (n != (kind == "MIRRORENT" ? 5u : 4u)) return;
    const AcGePoint3d from = PointOf(items[2]), to = PointOf(items[3]);
    AcGeMatrix3d m;
    if (kind == "MIRRORENT")
      m.setToMirroring(AcGeLine3d(from, to));
    else
      m.setToTranslation(to - from);
    carried->transformBy(m);
  } else if (kind == "SCALEENT") {
    if (n < 4) return;
    const AcGePoint3d base = PointOf(items[2]);
    JPoint3d s;
    if (items[3].find(',') != std::string::npos) {
      s.SetDataByString(items[3], ",");
    } else {
      const double v = std::strtod(items[3].c_str(), nullptr);
      s = JPoint3d(v, v, v);
    }
    double k[3] = {s.x, s.y, s.z};
    for (double& c : k)
      if (std::fabs(c) < 1e-5) c = 1;
    if (k[0] == k[1] && k[1] == k[2]) {
      carried->transformBy(AcGeMatrix3d::scaling(k[0], base));
    } else {
      // Scaled as asked on each axis; an entity the host cannot stretch so stays as it is.
      AcGeMatrix3d m;
      for (int i = 0; i < 3; ++i) m(i, i) = k[i];
      m(0, 3) = base.x * (1 - k[0]), m(1, 3) = base.y * (1 - k[1]), m(2, 3) = base.z * (1 - k[2]);
      carried->transformBy(m);
    }
  } else if (kind == "ROTATEENT") {
    if (n < 5) return;
    const AcGePoint3d base = PointOf(items[2]);
    AcGeVector3d axis(0, 0, 1);
    if (items[4].find(',') != std::string::npos) axis = PointOf(items[4]) - AcGePoint3d::kOrigin;
    if (axis.length() < 1e-12) return;
    if (items[3].find(',') != std::string::npos) {
      // The turn that brings the direction onto the axis, about the base point.
      const JPoint3d d = CAcGeo3D::PointAcGe2J(PointOf(items[3])), a = CAcGeo3D::PointAcGe2J(
                                                                          AcGePoint3d::kOrigin + axis);
      JMatrix turn;
      turn.Rotating(JVector(d.x, d.y, d.z), JVector(a.x, a.y, a.z));
      const AcGeMatrix3d r = CAcGeo3D::TransformJ2AcGe(turn);
      carried->transformBy(AcGeMatrix3d::translation(base - AcGePoint3d::kOrigin) * r *
                           AcGeMatrix3d::translation(AcGePoint3d::kOrigin - base));
    } else {
      // Counter-clockwise about the axis through the base point, as the host turns.
      carried->transformBy(AcGeMatrix3d::rotation(std::strtod(items[3].c_str(), nullptr), axis, base));
    }
  } else if (op == "GETPOINT") {
    if (carried->isKindOf(AcDbCurve::desc())) {
      AcGePoint3dArray points;
      CAcEntOpr::GetXLinePointArray(carried, points);
      reg->SetResult(CAcGeo3D::SetAcGePoint3D(points));
    } else if (auto* text = AcDbText::cast(carried)) {
      reg->SetResult(CAcGeo3D::SetAcGePoint3D(text->position()));
    }
  } else if (op == "GETRECT") {
    AcDbExtents ext;
    if (carried->getGeomExtents(ext) != Acad::eOk) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%f,%f,%f,%f", ext.minPoint().x, ext.maxPoint().y, ext.maxPoint().x,
                  ext.minPoint().y);
    reg->SetResult(buf);
  } else if (op == "GETKIND") {
    reg->SetResult(carried->isA()->name());
  } else if (op == "GETDXF") {
    GetDxf(e, carried);
  } else if (op == "SETDXF") {
    SetDxf(e, carried);
  }
}

void AcJScript::EntityRotate() {
  std::vector<std::string> ids;
  CStringOpr::SpliteStrToAry(ParamText(0), ":", ids);
  const AcGePoint3d base = PointOf(ParamText(1)), second = PointOf(ParamText(3));
  AcGeVector3d axis = second - base;
  if (axis.length() < 1e-12) axis = AcGeVector3d(0, 0, 1);
  const AcGeMatrix3d m = AcGeMatrix3d::rotation(ParamNumber(2), axis, base);
  for (const std::string& text : ids) {
    JImage* e = RunEntity(std::atoi(text.c_str()));
    if (!e) continue;
    if (e->m_sPlatformData.empty())
      // The model applies its matrices the other way round: the host's turn goes over as
      // the same motion, not as copied entries that would turn it back.
      e->transformBy(CAcGeo3D::TransformAcGe2J(m));
    else if (AcDbEntity* carried = Carried(e))
      carried->transformBy(m);
  }
}

void AcJScript::EntityHandle2Id() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  AcDbObjectId id;
  JDatabase* db = RunDatabase();
  JImage* e = nullptr;
  if (!db ||
      !CAcOpr::HandleStrToObjectId(ParamText(0), id, acdbHostApplicationServices()->workingDatabase()) ||
      id.isNull() || !CAcJImage::AddAcDb2JImage(id, e) || !e) {
    reg->SetResult("-1");
    return;
  }
  reg->SetResult(NumberText(db->AddImgToDb(e)));
}

void AcJScript::EntityId2Handle() {
  const std::string text = ParamText(0);
  JImage* e = text.empty() ? nullptr : RunEntity(ParamInt(0));
  STDGlobeInfo()->SetResult(e ? e->m_sPlatformHandle : std::string());
}
