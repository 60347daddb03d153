/*
 * Finds or makes layers and text styles, keeps one text per key in an object's extension
 * dictionary, and moves entities by a matrix. Layer and TextStyle pass their database through
 * Target first, so a null means the host's working drawing. Each function closes what it opens
 * before it returns, because an object left open blocks later opens. Nothing is shown to the user
 * on failure, so callers must test the result.
 */
#include "draw/SheetDb.h"

#include <cmath>

#include "QuorFrame/CJDwgSet.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbXrecord.h"
#include "cadhost/acedhost.h"
#include "cadhost/adsdef.h"

namespace sheetdb {

AcDbDatabase* Target(AcDbDatabase* db) { return db ? db : acdbHostApplicationServices()->workingDatabase(); }

// An existing layer is returned as it stands, so the colour matters only when the layer is made.
// The table is reopened for writing only when the name is missing.
AcDbObjectId Layer(AcDbDatabase* db, const std::string& name, int colour) {
  db = Target(db);
  AcDbObjectId id;
  if (!db) return id;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table) return id;
  if (table->getAt(name.c_str(), id) == Acad::eOk) {
    table->close();
    return id;
  }
  table->close();
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk || !table) return id;
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name.c_str());
  AcCmColor c;
  c.setColorIndex(static_cast<int16_t>(colour));
  rec->setColor(c);
  // Once added, the record belongs to the database and is only closed; a refused one still belongs
  // to this function and must be deleted.
  if (table->add(id, rec) == Acad::eOk)
    rec->close();
  else
    delete rec;
  table->close();
  return id;
}

// Works like Layer: a style already in the drawing keeps its own font, height and width factor,
// whatever is passed here.
AcDbObjectId TextStyle(AcDbDatabase* db, const std::string& name, const std::string& face, double height,
                       double widthFactor) {
  db = Target(db);
  AcDbObjectId id;
  if (!db) return id;
  AcDbTextStyleTable* table = nullptr;
  if (db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk || !table) return id;
  if (table->getAt(name.c_str(), id) == Acad::eOk) {
    table->close();
    return id;
  }
  table->close();
  if (db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk || !table) return id;
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName(name.c_str());
  rec->setFont(face.c_str(), false, false, 0, 0);
  rec->setXScale(widthFactor);
  // The prior size is the height offered for the next text; it does not fix the style to that
  // height.
  rec->setPriorSize(height);
  if (table->add(id, rec) == Acad::eOk)
    rec->close();
  else
    delete rec;
  table->close();
  return id;
}

// A null style, one that cannot be opened, or a factor that is not positive gives 1.0.
double WidthFactor(AcDbObjectId style) {
  AcDbTextStyleTableRecord* rec = nullptr;
  if (style.isNull() || acdbOpenObject(rec, style, AcDb::kForRead) != Acad::eOk || !rec) return 1.0;
  const double f = rec->xScale();
  rec->close();
  return f > 0 ? f : 1.0;
}

double PlotScale(AcDbDatabase*) {
  const double s = CJDwgSet::GetPlotScale();
  return s > 1e-6 ? s : 1.0;
}

int SetXDictText(AcDbObjectId object, const std::string& key, const std::string& text) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, object, AcDb::kForWrite) != Acad::eOk || !obj) return 0;
  obj->createExtensionDictionary();
  const AcDbObjectId dictId = obj->extensionDictionary();
  obj->close();
  AcDbDictionary* dict = nullptr;
  if (dictId.isNull() || acdbOpenObject(dict, dictId, AcDb::kForWrite) != Acad::eOk || !dict) return 0;
  AcDbObjectId old;
  // An earlier record under the key is erased and its entry removed first, so the key holds one
  // text at a time.
  if (dict->getAt(key.c_str(), old) == Acad::eOk) {
    AcDbObject* o = nullptr;
    if (acdbOpenObject(o, old, AcDb::kForWrite) == Acad::eOk && o) {
      o->erase();
      o->close();
    }
    dict->remove(key.c_str());
  }
  auto* rec = new AcDbXrecord;
  // The text is stored as group 1, the group GetXDictText searches for, so both must change
  // together.
  resbuf* rb = acutBuildList(1, text.c_str(), 0);
  rec->setFromRbChain(*rb);
  acutRelRb(rb);
  AcDbObjectId recId;
  const bool ok = dict->setAt(key.c_str(), rec, recId) == Acad::eOk;
  if (ok)
    rec->close();
  else
    delete rec;
  dict->close();
  return ok ? 1 : 0;
}

std::string GetXDictText(AcDbObjectId object, const std::string& key) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, object, AcDb::kForRead) != Acad::eOk || !obj) return {};
  const AcDbObjectId dictId = obj->extensionDictionary();
  obj->close();
  AcDbDictionary* dict = nullptr;
  if (dictId.isNull() || acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk || !dict) return {};
  AcDbObject* o = nullptr;
  std::string text;
  if (dict->getAt(key.c_str(), o, AcDb::kForRead) == Acad::eOk && o) {
    if (auto* rec = AcDbXrecord::cast(o)) {
      resbuf* rb = nullptr;
      rec->rbChain(&rb);
      // Only the first group 1 string counts; it is copied before the chain is released.
      for (resbuf* p = rb; p; p = p->rbnext)
        if (p->restype == 1 && p->resval.rstring) {
          text = p->resval.rstring;
          break;
        }
      acutRelRb(rb);
    }
    o->close();
  }
  dict->close();
  return text;
}

AcGeMatrix3d UcsToWorld() {
  AcGeMatrix3d m;
  if (acedGetCurrentUCS(m) != Acad::eOk) return AcGeMatrix3d::kIdentity;
  return m;
}

AcGeMatrix3d UcsTurn() {
  AcGeMatrix3d m = UcsToWorld();
  m.setTranslation(AcGeVector3d(0, 0, 0));
  return m;
}

void Carry(AcDbEntity* e, const AcGeMatrix3d& m) {
  if (!e) return;
  auto* text = dynamic_cast<AcDbText*>(e);
  if (!text) {
    e->transformBy(m);
    return;
  }
  // The host's text transform measures the new angle in the world's plane, which turns a
  // text carried into a tilted plane; its angle belongs to its own plane's system.
  AcGeVector3d dir(std::cos(text->rotation()), std::sin(text->rotation()), 0);
  // The direction must reach the world through the old normal, before the text itself is
  // transformed.
  dir.transformBy(AcGeMatrix3d::planeToWorld(text->normal()));
  dir.transformBy(m);
  text->transformBy(m);
  AcGeVector3d local = dir;
  // The transform has changed the normal too, so the angle is measured in the new plane. A text at
  // angle 0 turned 90 degrees about X keeps direction (1,0,0); its new normal (0,-1,0) has that
  // same X axis, so the angle stays 0.
  local.transformBy(AcGeMatrix3d::worldToPlane(text->normal()));
  text->setRotation(std::atan2(local.y, local.x));
}

void Carry(const AcArray<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForWrite) != Acad::eOk || !e) continue;
    Carry(e, m);
    e->close();
  }
}

}  // namespace sheetdb
