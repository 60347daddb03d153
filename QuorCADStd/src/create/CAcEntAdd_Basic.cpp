/*
 * Builds simple entities (lines, circles, arcs, points) and appends them to the current space of a
 * drawing. The Create functions return an object that is in no drawing yet and belongs to the
 * caller; the Add functions append it and return its id, or a null id on failure. OpenSpace finds
 * the space, AddEntity appends, and Finish completes most of the single entities. A null database
 * stands for the working one.
 */
#include <cmath>

#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorView/CGeometry3D.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"
#include "platform/UiHooks.h"

namespace {

// Serves both as a length in drawing units and as an angle in radians.
constexpr double kTol = 1e-05;

AcDbDatabase* Target(AcDbDatabase* db) { return db ? db : acdbHostApplicationServices()->workingDatabase(); }

// The current space of the drawing, open for write; the table opened with the mode given.
AcDbBlockTableRecord* OpenSpace(AcDbDatabase* db, AcDb::OpenMode tableMode, bool& tableOpened) {
  // Lets the caller tell a table that would not open from a space record that would not, and word
  // its message accordingly.
  tableOpened = false;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getSymbolTable(table, tableMode) != Acad::eOk || !table) return nullptr;
  tableOpened = true;
  AcDbBlockTableRecord* rec = nullptr;
  if (table->getAt(CAcOpr::GetCurSpace(db).c_str(), rec, AcDb::kForWrite, false) != Acad::eOk) rec = nullptr;
  // The record stays open on its own, so the table is released before the caller starts appending.
  table->close();
  return rec;
}

// Opens the space once for the whole list. The result has one id per input position, null where
// the entry was null or could not be appended, so ids and entities can be matched by index. An
// entity that failed is neither closed nor deleted here and remains the caller's.
template <class List, class At>
AcArray<AcDbObjectId> AddList(List& entities, int count, At at, AcDbDatabase* db, int close) {
  AcArray<AcDbObjectId> ids;
  db = Target(db);
  bool tableOpened = false;
  AcDbBlockTableRecord* rec = OpenSpace(db, AcDb::kForWrite, tableOpened);
  if (!rec) {
    plat::Ui().MessageBox(tableOpened ? "Blocktable record open wrong!" : "Blocktable open wrong!", "", plat::MB_OK);
    return ids;
  }
  for (int i = 0; i < count; ++i) {
    AcDbEntity* e = at(entities, i);
    AcDbObjectId id;
    if (e && rec->appendAcDbEntity(id, e) == Acad::eOk) {
      // With close 0 the appended entities stay open and the caller has to close them.
      if (close) e->close();
    } else {
      id = AcDbObjectId::kNull;
    }
    ids.append(id);
  }
  rec->close();
  return ids;
}

}  // namespace

CAcEntAdd::~CAcEntAdd() = default;

// A null id means the entity was not appended: it is then left unclosed whatever close says, and
// the caller still has to delete it. With close 0 it also stays open after success, for further
// changes.
AcDbObjectId CAcEntAdd::AddEntity(AcDbEntity* entity, AcDbDatabase* db, int close) {
  if (!entity) return AcDbObjectId::kNull;
  db = Target(db);
  bool tableOpened = false;
  AcDbBlockTableRecord* rec = OpenSpace(db, AcDb::kForRead, tableOpened);
  if (!rec) {
    acutPrintf(tableOpened ? "\nBlocktable record open wrong!" : "\nBlocktable open wrong!");
    return AcDbObjectId::kNull;
  }
  AcDbObjectId id;
  rec->appendAcDbEntity(id, entity);
  rec->close();
  if (close && !id.isNull()) entity->close();
  return id;
}

AcArray<AcDbObjectId> CAcEntAdd::AddEntity(AcArray<void*>& entities, AcDbDatabase* db, int close) {
  return AddList(entities, entities.length(),
                 [](AcArray<void*>& l, int i) { return static_cast<AcDbEntity*>(l[i]); }, db, close);
}

AcArray<AcDbObjectId> CAcEntAdd::AddEntity(std::vector<AcDbEntity*>& entities, AcDbDatabase* db, int close) {
  return AddList(entities, static_cast<int>(entities.size()),
                 [](std::vector<AcDbEntity*>& l, int i) { return l[static_cast<std::size_t>(i)]; }, db, close);
}

// Counterpart to adding a list with close 0. Null entries and objects that are not entities are
// passed over.
void CAcEntAdd::closeEntity(AcArray<void*>& objects) {
  for (int i = objects.length() - 1; i >= 0; --i) {
    auto* obj = static_cast<AcRxObject*>(objects[i]);
    if (auto* e = obj ? AcDbEntity::cast(obj) : nullptr) e->close();
  }
}

// Takes over the entity, which must not be null: it ends up either closed in the drawing or
// deleted, so callers must not touch the pointer afterwards.
AcDbObjectId CAcEntAdd::Finish(AcDbEntity* entity, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  entity->setLayer(layer, true, false);
  // Left open by the append, because the extended data is set only once the entity is in the
  // drawing.
  const AcDbObjectId id = AddEntity(entity, db, 0);
  if (id.isNull()) {
    delete entity;  // it is in no drawing and nobody else holds it
    return id;
  }
  entity->setXData(xdata);
  entity->close();
  return id;
}

AcDbLine* CAcEntAdd::CreateLine(AcGePoint3d start, AcGePoint3d end, AcDbObjectId layer, const resbuf* xdata,
                                double ltScale) {
  // The distance is taken in space, so a line that runs only along z is still valid.
  if (CAcGeo3D::GetLength(start, end, 1) <= kTol) return nullptr;
  auto* line = new AcDbLine(start, end);
  // A null layer id leaves the line on the layer it was constructed with.
  if (!layer.isNull()) line->setLayer(layer, true, false);
  line->setLinetypeScale(ltScale, true);
  line->setXData(xdata);
  return line;
}

AcDbLine* CAcEntAdd::CreateLine(AcGePoint3d start, double length, double angle, AcDbObjectId layer,
                                const resbuf* xdata, double ltScale) {
  // The absolute value lets a negative length through, which draws backwards: length -5 at angle 0
  // from (0,0) ends at (-5,0).
  if (std::fabs(length) <= kTol) return nullptr;
  AcGePoint3d end = start;
  CAcGeo3D::MovePtTo(end, length, angle);
  return CreateLine(start, end, layer, xdata, ltScale);
}

AcDbObjectId CAcEntAdd::AddLine(AcGePoint3d start, AcGePoint3d end, AcDbObjectId layer, const resbuf* xdata,
                                AcDbDatabase* db, double ltScale) {
  AcDbLine* line = CreateLine(start, end, layer, xdata, ltScale);
  if (!line) return AcDbObjectId::kNull;
  const AcDbObjectId id = AddEntity(line, db, 1);
  // AddEntity has closed the line only if it was appended; otherwise it is still owned here.
  if (id.isNull()) delete line;
  return id;
}

AcDbObjectId CAcEntAdd::AddLine(AcGePoint3d start, double length, double angle, AcDbObjectId layer,
                                const resbuf* xdata, AcDbDatabase* db, double ltScale) {
  if (std::fabs(length) <= kTol) return AcDbObjectId::kNull;
  AcGePoint3d end = start;
  CAcGeo3D::MovePtTo(end, length, angle);
  return AddLine(start, end, layer, xdata, db, ltScale);
}

AcDbCircle* CAcEntAdd::CreateCircle(AcGePoint3d centre, double radius, AcDbObjectId layer, const resbuf* xdata) {
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(radius > 0)) return nullptr;
  auto* circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, radius);
  circle->setLayer(layer, true, false);
  circle->setXData(xdata);
  return circle;
}

AcDbObjectId CAcEntAdd::AddCircle(AcGePoint3d centre, double radius, AcDbObjectId layer, const resbuf* xdata,
                                  AcDbDatabase* db) {
  if (!(radius > 0)) return AcDbObjectId::kNull;
  return Finish(new AcDbCircle(centre, AcGeVector3d::kZAxis, radius), layer, xdata, db);
}

// Angles are in radians and the arc runs counterclockwise from start to end. Nearly equal angles
// are refused, but 0 to 2pi passes, since the raw values differ by about 6.28.
AcDbObjectId CAcEntAdd::AddArc(AcGePoint3d centre, double radius, double startAngle, double endAngle,
                               AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  if (!(radius > 0) || !(std::fabs(startAngle - endAngle) >= kTol)) return AcDbObjectId::kNull;
  auto* arc = new AcDbArc;
  arc->setCenter(centre);
  arc->setRadius(radius);
  arc->setStartAngle(startAngle);
  arc->setEndAngle(endAngle);
  return Finish(arc, layer, xdata, db);
}

// The two points give only the directions from the centre; the radius is used as passed, so the
// arc need not go through them. For centre (0,0), radius 5 and start (1,0), it begins at (5,0).
AcDbObjectId CAcEntAdd::AddArc(AcGePoint3d centre, double radius, AcGePoint3d start, AcGePoint3d end,
                               AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  double a = CAcGeo3D::GetAngle(centre, start, 1), b = CAcGeo3D::GetAngle(centre, end, 1);
  CGeometry3D::FixAngle(a);
  CGeometry3D::FixAngle(b);
  return AddArc(centre, radius, a, b, layer, xdata, db);
}

AcDbPoint* CAcEntAdd::CreatePoint(AcGePoint3d position, AcDbObjectId layer, const resbuf* xdata) {
  auto* point = new AcDbPoint(position);
  point->setLayer(layer, true, false);
  point->setXData(xdata);
  return point;
}

AcDbObjectId CAcEntAdd::AddPoint(AcGePoint3d position, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  return Finish(new AcDbPoint(position), layer, xdata, db);
}

// Looks the linetype up before loading it, so a definition the drawing already has is used as it
// stands.
AcDbObjectId CAcEntAdd::AddLineType(AcDbDatabase* db, const char* name) {
  db = Target(db);
  AcDbObjectId id = CAcEntOpr::GetLineId(db, name);
  if (id.isNull()) {
    db->loadLineTypeFile(name, "acadiso.lin");
    // The second lookup decides the result: if the file did not supply the name, the id is still
    // null.
    id = CAcEntOpr::GetLineId(db, name);
  }
  return id;
}
