#include <cmath>

#include "EntityFilters.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcGePlane.h"

namespace {

AcGeMatrix3d CopyShift(const AcGePoint3d& from, const AcGePoint3d& to) {
  AcGeMatrix3d m;
  m.setTranslation(to - from);
  return m;
}

// The vertical plane through the line first-second in plan. Built from the plan
// direction rather than three points, so the heights of the points never make it
// degenerate; false when the points coincide in plan (no line to mirror about).
bool CopyMirror(const AcGePoint3d& first, const AcGePoint3d& second, AcGeMatrix3d& m) {
  const double dx = second.x - first.x, dy = second.y - first.y;
  const double size =
      std::max({1.0, std::abs(first.x), std::abs(first.y), std::abs(second.x), std::abs(second.y)});
  if (std::hypot(dx, dy) <= 1e-12 * size) return false;
  m.setToMirroring(AcGePlane(first, AcGeVector3d(-dy, dx, 0)));
  return true;
}

AcGeMatrix3d CopyRotation(const AcGePoint3d& base, double angle) {
  AcGeMatrix3d m;
  m.setToRotation(angle, AcGeVector3d::kZAxis, base);
  return m;
}

AcGeMatrix3d CopyScaling(const AcGePoint3d& base, double factor) {
  AcGeMatrix3d m;
  m.setToScaling(factor, base);
  return m;
}

AcDbEntity* TransformedClone(const AcDbEntity* e, const AcGeMatrix3d& m) {
  if (!e) return nullptr;
  auto* copy = static_cast<AcDbEntity*>(e->clone());
  if (copy) copy->transformBy(m);  // an entity that refuses stays as it was
  return copy;
}

AcArray<void*> CloneList(const AcArray<void*>& entities, const AcGeMatrix3d& m) {
  AcArray<void*> out;
  for (int i = 0; i < entities.length(); ++i)
    if (AcDbEntity* c = TransformedClone(static_cast<const AcDbEntity*>(entities[i]), m))
      out.append(c);
  return out;
}

// A transformed copy of the entity added to the current space of its own drawing; the
// null id when it does not open or the copy was not added.
AcDbObjectId CopyInto(AcDbObjectId id, const AcGeMatrix3d& m) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return AcDbObjectId::kNull;
  AcDbDatabase* db = e->database();
  AcDbEntity* copy = TransformedClone(e, m);
  e->close();
  if (!copy) return AcDbObjectId::kNull;
  const AcDbObjectId added = CAcEntAdd::AddEntity(copy, db, 0);
  if (added.isNull()) {
    if (copy->objectId().isNull()) delete copy;
  } else {
    copy->close();
  }
  return added;
}

AcArray<AcDbObjectId> CopyAll(const AcArray<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;  // passed over
    e->close();
    out.append(CopyInto(ids[i], m));
  }
  return out;
}

void CopyInPlace(AcDbObjectId id, const AcGeMatrix3d& m) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return;
  if (!cadstd_entity::OnLockedLayer(e)) e->transformBy(m);
  e->close();
}

void CopyInPlace(const AcArray<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  for (int i = 0; i < ids.length(); ++i) CopyInPlace(ids[i], m);
}

void CopyInPlace(const AcArray<void*>& entities, const AcGeMatrix3d& m) {
  for (int i = 0; i < entities.length(); ++i)
    if (auto* e = static_cast<AcDbEntity*>(entities[i])) e->transformBy(m);
}

}  // namespace

AcArray<void*> CAcEntOpr::CloneEntity(const AcArray<void*>& entities) {
  AcArray<void*> out;
  for (int i = 0; i < entities.length(); ++i) {
    const auto* e = static_cast<const AcDbEntity*>(entities[i]);
    // A null entry has no clone; the rest keep their order.
    if (AcRxObject* c = e ? e->clone() : nullptr) out.append(c);
  }
  return out;
}

AcArray<void*> CAcEntOpr::CopyEntity(const AcArray<void*>& entities, AcGePoint3d from,
                                     AcGePoint3d to) {
  return CloneList(entities, CopyShift(from, to));
}

AcArray<AcDbObjectId> CAcEntOpr::CopyEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d from,
                                            AcGePoint3d to) {
  return CopyAll(ids, CopyShift(from, to));
}

AcDbObjectId CAcEntOpr::CopyEntity(AcDbObjectId id, AcGePoint3d from, AcGePoint3d to) {
  return CopyInto(id, CopyShift(from, to));
}

AcDbEntity* CAcEntOpr::CopyEntity(const AcDbEntity* entity, AcGePoint3d from, AcGePoint3d to) {
  return TransformedClone(entity, CopyShift(from, to));
}

AcArray<void*> CAcEntOpr::GetMirrorEntity(const AcArray<void*>& entities, AcGePoint3d first,
                                          AcGePoint3d second) {
  AcGeMatrix3d m;
  if (!CopyMirror(first, second, m)) return {};
  return CloneList(entities, m);
}

AcArray<AcDbObjectId> CAcEntOpr::GetMirrorEntity(const AcArray<AcDbObjectId>& ids,
                                                 AcGePoint3d first, AcGePoint3d second) {
  AcGeMatrix3d m;
  if (!CopyMirror(first, second, m)) return {};
  return CopyAll(ids, m);
}

// The copy goes to the source's own drawing, as the list form does: a clone keeps its
// layer and line type ids, which mean nothing in another drawing.
AcDbObjectId CAcEntOpr::GetMirrorEntity(AcDbObjectId id, AcGePoint3d first, AcGePoint3d second) {
  AcGeMatrix3d m;
  if (!CopyMirror(first, second, m)) return AcDbObjectId::kNull;
  return CopyInto(id, m);
}

AcDbEntity* CAcEntOpr::GetMirrorEntity(AcDbEntity* entity, AcGePoint3d first, AcGePoint3d second) {
  AcGeMatrix3d m;
  if (!CopyMirror(first, second, m)) return nullptr;
  return TransformedClone(entity, m);
}

AcArray<void*> CAcEntOpr::MirrorEntity(const AcArray<void*>& entities, AcGePoint3d first,
                                       AcGePoint3d second) {
  AcGeMatrix3d m;
  if (CopyMirror(first, second, m)) CopyInPlace(entities, m);
  return entities;
}

AcArray<AcDbObjectId> CAcEntOpr::MirrorEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d first,
                                              AcGePoint3d second) {
  AcGeMatrix3d m;
  if (CopyMirror(first, second, m)) CopyInPlace(ids, m);
  return ids;
}

AcDbObjectId CAcEntOpr::MirrorEntity(AcDbObjectId id, AcGePoint3d first, AcGePoint3d second) {
  AcGeMatrix3d m;
  if (CopyMirror(first, second, m)) CopyInPlace(id, m);
  return id;
}

AcDbEntity* CAcEntOpr::MirrorEntity(AcDbEntity* entity, AcGePoint3d first, AcGePoint3d second) {
  AcGeMatrix3d m;
  if (entity && CopyMirror(first, second, m)) entity->transformBy(m);
  return entity;
}

void CAcEntOpr::MoveEntity(const AcArray<void*>& entities, AcGePoint3d from, AcGePoint3d to) {
  CopyInPlace(entities, CopyShift(from, to));
}
void CAcEntOpr::MoveEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d from, AcGePoint3d to) {
  CopyInPlace(ids, CopyShift(from, to));
}
void CAcEntOpr::MoveEntity(AcDbEntity* entity, AcGePoint3d from, AcGePoint3d to) {
  if (entity) entity->transformBy(CopyShift(from, to));
}
void CAcEntOpr::MoveEntity(AcDbObjectId id, AcGePoint3d from, AcGePoint3d to) {
  CopyInPlace(id, CopyShift(from, to));
}

void CAcEntOpr::RotateEntity(AcArray<void*>& entities, AcGePoint3d base, double angle) {
  CopyInPlace(entities, CopyRotation(base, angle));
}
void CAcEntOpr::RotateEntity(AcArray<AcDbObjectId>& ids, AcGePoint3d base, double angle) {
  CopyInPlace(ids, CopyRotation(base, angle));
}
void CAcEntOpr::RotateEntity(AcDbObjectId id, AcGePoint3d base, double angle) {
  CopyInPlace(id, CopyRotation(base, angle));
}

void CAcEntOpr::ScaleEntity(AcArray<void*>& entities, AcGePoint3d base, double factor) {
  CopyInPlace(entities, CopyScaling(base, factor));
}
void CAcEntOpr::ScaleEntity(AcArray<AcDbObjectId>& ids, AcGePoint3d base, double factor) {
  CopyInPlace(ids, CopyScaling(base, factor));
}
void CAcEntOpr::ScaleEntity(AcDbEntity* entity, AcGePoint3d base, double factor) {
  if (entity) entity->transformBy(CopyScaling(base, factor));
}
void CAcEntOpr::ScaleEntity(AcDbObjectId id, AcGePoint3d base, double factor) {
  CopyInPlace(id, CopyScaling(base, factor));
}
