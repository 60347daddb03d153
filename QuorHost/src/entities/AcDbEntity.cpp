/*
 * Keeps the properties common to drawing entities (layer, line type, colour, scale, weight,
 * visibility, material, transparency) and supplies default behaviour for geometry, grips and
 * drawing. Public geometry calls check write access or null pointers where needed, then pass
 * control to a matching sub* member that derived classes can override. Setters taking a layer,
 * line type or material name resolve it to an id and forward to the setter that takes the id. The
 * same fields travel through a binary pair, which depends on a fixed order, and a DXF pair, which
 * depends on group codes. Console text goes through one replaceable print hook.
 */
#include <cstdarg>
#include <cstdio>
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcGiWorldDraw.h"
#include "../db/RecordName.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

void cadhostWriteColor(AcDbDwgFiler* f, const AcCmColor& c);
void cadhostReadColor(AcDbDwgFiler* f, AcCmColor& c);

namespace {
using cadhostdb::recordName;

AcutPrintHook gPrint = nullptr;

// An entity not yet in a database falls back to the host's working database, so names can still be
// resolved for it. The result can be null when there is no working database either.
AcDbDatabase* dbOf(const AcDbObject* o) {
  return o->database() ? o->database() : acdbHostApplicationServices()->workingDatabase();
}

// Finds a record id by name in the symbol table that the given getter opens. A missing database, a
// null name, a table that cannot be opened and an unknown name are not told apart: callers only
// test the id for null. The table is closed before returning, so no read lock outlives the call.
template <class Table>
AcDbObjectId lookup(AcDbDatabase* db, Acad::ErrorStatus (AcDbDatabase::*get)(Table*&, AcDb::OpenMode),
                    const ACHAR* name) {
  AcDbObjectId id;
  Table* t = nullptr;
  if (!db || !name || (db->*get)(t, AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name, id);
  t->close();
  return id;
}

}  // namespace

int acutPrintf(const ACHAR* format, ...) {
  va_list ap, again;
  va_start(ap, format);
  // The measuring pass uses up ap, so the formatting pass needs its own copy; each list gets its
  // own va_end on both exits.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  if (n < 0) {
    va_end(again);
    return n;
  }
  std::string text(static_cast<size_t>(n), '\0');
  // The size passed includes the terminator, which lands on the string's own closing null. With
  // "%d" and 42, n is 2, the string holds 2 characters and the limit is 3.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  // The pointer is valid only during the call, so a hook that keeps the text must copy it.
  if (gPrint) gPrint(text.c_str());
  else std::fputs(text.c_str(), stdout);
  return n;
}
// Passing null sends output back to stdout.
void cadhostSetPrintHook(AcutPrintHook hook) { gPrint = hook; }

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

// An empty record name reads as layer "0", so callers and the DXF writer get a usable name even
// before a layer is set.
std::string AcDbEntity::layer() const {
  std::string n = recordName(m_layerId);
  return n.empty() ? std::string("0") : n;
}

// Every lookup failure comes back as eKeyNotFound; write access is checked afterwards, by the id
// overload.
Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool, bool) {
  AcDbObjectId id = lookup<AcDbLayerTable>(dbOf(this), &AcDbDatabase::getLayerTable, name);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLayer(id);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (id.isNull()) return Acad::eNullObjectId;
  m_layerId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& c, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_color = c;
  return es;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(int16_t index, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The index is tried on a local colour first, so a rejected value leaves m_color untouched. 256
  // is the highest index stored; 257 returns eInvalidInput whatever the colour class says.
  AcCmColor c;
  es = c.setColorIndex(index);
  if (es == Acad::eOk && index <= 256) m_color = c;
  return index > 256 ? Acad::eInvalidInput : es;
}

std::string AcDbEntity::linetype() const {
  std::string n = recordName(m_linetypeId);
  return n.empty() ? std::string("ByLayer") : n;
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* name, bool) {
  AcDbObjectId id = lookup<AcDbLinetypeTable>(dbOf(this), &AcDbDatabase::getLinetypeTable, name);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLinetype(id);
}

// Unlike the layer setter, this accepts a null id; dxfOutFields then writes no group 6.
Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_linetypeId = id;
  return es;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double s, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // Written as a negated test so that NaN is refused along with zero and negative scales.
  if (!(s > 0)) return Acad::eInvalidInput;
  m_ltScale = s;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight w, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_lineWeight = w;
  return es;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_visibility = v;
  return es;
}

Acad::ErrorStatus AcDbEntity::setTransparency(const AcCmTransparency& t, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_transparency = t;
  return es;
}

Acad::ErrorStatus AcDbEntity::setMaterial(AcDbObjectId id, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_materialId = id;
  return es;
}

Acad::ErrorStatus AcDbEntity::setMaterial(const ACHAR* name, bool doSubents) {
  if (!name || !*name) return Acad::eInvalidInput;
  AcDbDatabase* db = dbOf(this);
  AcDbDictionary* materials = nullptr;
  if (!db || db->getMaterialDictionary(materials, AcDb::kForRead) != Acad::eOk) return Acad::eNoDatabase;
  AcDbObjectId id;
  const Acad::ErrorStatus found = materials->getAt(name, id);
  // Closed before the lookup status is examined, so the dictionary is released on the failure path
  // too.
  materials->close();
  if (found != Acad::eOk) return Acad::eKeyNotFound;
  return setMaterial(id, doSubents);
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) db = dbOf(this);
  if (!db) return;
  // Only ids that are null or belong to another database are replaced; a layer or line type
  // already chosen from db survives the call.
  if (m_layerId.isNull() || m_layerId.database() != db) m_layerId = db->clayer();
  if (m_linetypeId.isNull() || m_linetypeId.database() != db) m_linetypeId = db->celtype();
  subSetDatabaseDefaults(db);
}

Acad::ErrorStatus AcDbEntity::subSetDatabaseDefaults(AcDbDatabase*) { return Acad::eOk; }

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* o, bool) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!o) return Acad::eNullEntityPointer;
  m_layerId = o->m_layerId, m_linetypeId = o->m_linetypeId, m_color = o->m_color, m_ltScale = o->m_ltScale;
  m_lineWeight = o->m_lineWeight, m_visibility = o->m_visibility, m_materialId = o->m_materialId;
  m_transparency = o->m_transparency;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& m) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  return subTransformBy(m);
}
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const {
  return subGetTransformedCopy(m, copy);
}
Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& e) const { return subExplode(e); }
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& e) const { return subGetGeomExtents(e); }
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* o, AcDb::Intersect t, AcGePoint3dArray& p, intptr_t a,
                                            intptr_t b) const {
  if (!o) return Acad::eNullEntityPointer;
  return subIntersectWith(o, t, p, a, b);
}
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* o, AcDb::Intersect t, const AcGePlane& pl,
                                            AcGePoint3dArray& p, intptr_t a, intptr_t b) const {
  if (!o) return Acad::eNullEntityPointer;
  return subIntersectWith(o, t, pl, p, a, b);
}
Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray& p, AcDbIntArray& m, AcDbIntArray& g) const {
  return subGetGripPoints(p, m, g);
}
Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray& i, const AcGeVector3d& o) {
  Acad::ErrorStatus es = assertWriteEnabled();
  return es == Acad::eOk ? subMoveGripPointsAt(i, o) : es;
}
Acad::ErrorStatus AcDbEntity::getStretchPoints(AcGePoint3dArray& p) const { return subGetStretchPoints(p); }
Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray& i, const AcGeVector3d& o) {
  Acad::ErrorStatus es = assertWriteEnabled();
  return es == Acad::eOk ? subMoveStretchPointsAt(i, o) : es;
}
Acad::ErrorStatus AcDbEntity::getOsnapPoints(int mode, intptr_t gs, const AcGePoint3d& pick, const AcGePoint3d& last,
                                             const AcGeMatrix3d& view, AcGePoint3dArray& p, AcDbIntArray& g) const {
  return subGetOsnapPoints(mode, gs, pick, last, view, p, g);
}
bool AcDbEntity::worldDraw(AcGiWorldDraw* d) { return d ? subWorldDraw(d) : false; }
void AcDbEntity::list() const { subList(); }
Acad::ErrorStatus AcDbEntity::draw() { return Acad::eOk; }

// ---- defaults of the sub* members ----

Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::subGetTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const {
  // The copy is a clone that the caller owns on success. It is transformed through the public
  // transformBy, so its own write check applies too.
  copy = AcDbEntity::cast(clone());
  if (!copy) return Acad::eNotApplicable;
  Acad::ErrorStatus es = copy->transformBy(m);
  if (es != Acad::eOk) {
    // A copy that refuses the transform is destroyed and the pointer cleared, so the caller never
    // receives a half-made entity.
    delete copy;
    copy = nullptr;
  }
  return es;
}

Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus cadhostIntersect(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect type,
                                   const AcGePlane* plane, AcGePoint3dArray& points);

// Both overloads share one routine; a null plane marks the call without a projection plane.
Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity* o, AcDb::Intersect t, AcGePoint3dArray& p, intptr_t,
                                               intptr_t) const {
  return cadhostIntersect(this, o, t, nullptr, p);
}
Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity* o, AcDb::Intersect t, const AcGePlane& pl,
                                               AcGePoint3dArray& p, intptr_t, intptr_t) const {
  return cadhostIntersect(this, o, t, &pl, p);
}
Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return Acad::eOk;
}
// The indices are ignored: moving any grip shifts the whole entity by the offset. A class that
// overrides only subTransformBy therefore gets working grip moves, while one that does not returns
// eNotApplicable.
Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
  return subTransformBy(AcGeMatrix3d::translation(offset));
}
// Stretch and object snap points default to the grip points, so overriding subGetGripPoints feeds
// all three. The two index arrays are required by that call and thrown away.
Acad::ErrorStatus AcDbEntity::subGetStretchPoints(AcGePoint3dArray& p) const {
  AcDbIntArray a, b;
  return subGetGripPoints(p, a, b);
}
Acad::ErrorStatus AcDbEntity::subMoveStretchPointsAt(const AcDbIntArray& i, const AcGeVector3d& o) {
  return subMoveGripPointsAt(i, o);
}
Acad::ErrorStatus AcDbEntity::subGetOsnapPoints(int, intptr_t, const AcGePoint3d&, const AcGePoint3d&,
                                                const AcGeMatrix3d&, AcGePoint3dArray& p, AcDbIntArray&) const {
  AcDbIntArray a, b;
  return subGetGripPoints(p, a, b);
}
bool AcDbEntity::subWorldDraw(AcGiWorldDraw*) { return true; }
void AcDbEntity::subList() const {
  acutPrintf("\n%s\tLayer: \"%s\"\n\tHandle = %s", isA() ? isA()->dxfName() : "", layer().c_str(),
             handle().asString().c_str());
}

// ---- filing ----

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  // dwgInFields reads these values back by position, so any change of order, width or condition
  // must be made in both.
  f->writeHardPointerId(m_layerId);
  f->writeHardPointerId(m_linetypeId);
  f->writeHardPointerId(m_materialId);
  cadhostWriteColor(f, m_color);
  f->writeDouble(m_ltScale);
  f->writeInt16(static_cast<int16_t>(m_lineWeight));
  f->writeInt16(static_cast<int16_t>(m_visibility));
  // Not in a file's stream: plug-in objects already filed carry none, and the file keeps
  // the transparency in the entity's groups.
  if (f->filerType() != AcDb::kFileFiler) f->writeUInt32(m_transparency.serializeOut());
  return f->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  f->readHardPointerId(&m_layerId);
  f->readHardPointerId(&m_linetypeId);
  f->readHardPointerId(&m_materialId);
  cadhostReadColor(f, m_color);
  f->readDouble(&m_ltScale);
  // The enums are filed as 16-bit values, so they are read into locals of that width and then
  // converted.
  int16_t w = 0, v = 0;
  f->readInt16(&w);
  f->readInt16(&v);
  m_lineWeight = static_cast<AcDb::LineWeight>(w);
  m_visibility = static_cast<AcDb::Visibility>(v);
  // Must mirror the writer's condition: reading four bytes that were never written would shift
  // everything a derived class reads next. From a file stream the transparency keeps its present
  // value.
  if (f->filerType() != AcDb::kFileFiler) {
    uint32_t t = 0;
    f->readUInt32(&t);
    m_transparency.serializeIn(t);
  }
  return f->filerStatus();
}

// The common entity groups; names of layer and line type are written as names.
Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbEntity");
  f->writeString(8, layer());
  // The name is folded before comparing, so "ByLayer" in any case counts as the default and is
  // left out.
  if (!m_linetypeId.isNull() && AcDbSymbolTable::foldName(linetype()) != "BYLAYER") f->writeString(6, linetype());
  // A true colour writes both groups, the index first and the RGB value after it, and the reader
  // applies them in that order.
  if (!m_color.isByLayer()) f->writeInt16(62, m_color.colorIndex());
  if (m_color.isByColor()) f->writeInt32(420, static_cast<int32_t>(m_color.rgb()));
  if (m_ltScale != 1.0) f->writeDouble(48, m_ltScale);
  if (m_visibility != AcDb::kVisible) f->writeInt16(60, 1);
  if (m_lineWeight != AcDb::kLnWtByLayer) f->writeInt16(370, static_cast<int16_t>(m_lineWeight));
  if (!m_transparency.isByLayer()) f->writeInt32(440, static_cast<int32_t>(m_transparency.serializeOut()));
  // The material by handle, so that a saved drawing keeps what its entities are made of.
  if (!m_materialId.isNull()) f->writeObjectId(347, m_materialId);
  return f->filerStatus();
}

// Reads groups until one belongs to someone else, then puts it back for the derived class's
// reader. Groups that are absent leave their members as they were, which is why the writer can
// omit defaults.
Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  AcDbDatabase* db = f->database();
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 8: {
        AcDbObjectId id = lookup<AcDbLayerTable>(db, &AcDbDatabase::getLayerTable, g.text.c_str());
        // A name with no record in the database keeps the current layer instead of clearing it.
        if (!id.isNull()) m_layerId = id;
        break;
      }
      case 6: {
        AcDbObjectId id = lookup<AcDbLinetypeTable>(db, &AcDbDatabase::getLinetypeTable, g.text.c_str());
        if (!id.isNull()) m_linetypeId = id;
        break;
      }
      // The sign is dropped and only the magnitude is used, so -3 sets index 3.
      case 62: m_color.setColorIndex(static_cast<int16_t>(g.integer < 0 ? -g.integer : g.integer)); break;
      // Red sits in the high byte: 16744448 is 0xFF8000 and gives 255, 128, 0.
      case 420: m_color.setRGB((g.integer >> 16) & 0xFF, (g.integer >> 8) & 0xFF, g.integer & 0xFF); break;
      case 48: m_ltScale = g.real; break;
      case 60: m_visibility = g.integer ? AcDb::kInvisible : AcDb::kVisible; break;
      case 370: m_lineWeight = static_cast<AcDb::LineWeight>(g.integer); break;
      case 440: m_transparency.serializeIn(static_cast<uint32_t>(g.integer)); break;
      case 100:
        // The entity's own marker is consumed and reading goes on; any other marker opens the next
        // subclass section and ends this one.
        if (g.text != "AcDbEntity") {
          f->pushBackItem();
          return Acad::eOk;
        }
        break;
      // Common groups this database keeps elsewhere or not at all.
      case 347:
        if (!g.id.isNull()) m_materialId = g.id;
        break;
      // Listed so that they are skipped. Falling to the default would end the loop early and leave
      // later common groups, such as a colour, unread here.
      case 67: case 410: case 348: case 390: case 284: case 92: case 430:
        break;
      default:
        // Files without subclass markers (R12) go straight on with the entity's own groups.
        f->pushBackItem();
        return Acad::eOk;
    }
  }
  return Acad::eOk;
}
