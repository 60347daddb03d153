#include "QuorCADStd/CAcEntOpr.h"

Acad::ErrorStatus CAcEntOpr::ClearEntity(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(obj, id, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  const Acad::ErrorStatus erased = obj->erase(true);
  obj->close();
  return erased;
}

Acad::ErrorStatus CAcEntOpr::ClearEntity(AcArray<AcDbObjectId> ids) {
  // The first failure is the answer: a later success must not hide it.
  Acad::ErrorStatus first = Acad::eOk;
  for (int i = 0; i < ids.length(); ++i) {
    const Acad::ErrorStatus es = ClearEntity(ids[i]);
    if (es != Acad::eOk && first == Acad::eOk) first = es;
  }
  return first;
}

void CAcEntOpr::CancelClearEntity(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite, true) != Acad::eOk || !e) return;
  e->erase(false);
  e->close();
}

void CAcEntOpr::CancelClearEntity(AcArray<AcDbObjectId> ids) {
  for (int i = 0; i < ids.length(); ++i) CancelClearEntity(ids[i]);
}

namespace {
// Keeps the ids the test passes, in order, in one sweep: a long list thinned by removing
// one id at a time would shift its tail again for every id that goes.
template <class Goes>
void KeepIds(AcArray<AcDbObjectId>& ids, Goes goes) {
  int kept = 0;
  for (int i = 0; i < ids.length(); ++i) {
    if (goes(ids[i])) continue;
    if (kept != i) ids[kept] = ids[i];
    ++kept;
  }
  ids.setLogicalLength(kept);
}
}  // namespace

void CAcEntOpr::ClearNullEntity(AcArray<AcDbObjectId>& ids) {
  KeepIds(ids, [](const AcDbObjectId& id) { return id.isNull(); });
}

int CAcEntOpr::IsErasedEntity(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(obj, id, AcDb::kForRead);
  if (es == Acad::eOk && obj) {
    const int erased = obj->isErased() ? 1 : 0;
    obj->close();
    return erased;
  }
  return es == Acad::eWasErased ? 1 : 0;
}

void CAcEntOpr::RemoveErasedEntity(AcArray<AcDbObjectId>& ids) {
  KeepIds(ids, [](const AcDbObjectId& id) { return IsErasedEntity(id) != 0; });
}

void CAcEntOpr::DeleteEntity(AcArray<void*>& entities) {
  for (int i = 0; i < entities.length(); ++i) delete static_cast<AcDbEntity*>(entities[i]);
  entities.setLogicalLength(0);
}

void CAcEntOpr::DeleteEntity(std::vector<AcDbEntity*>& entities) {
  for (AcDbEntity* e : entities) delete e;
  entities.clear();
  entities.shrink_to_fit();
}

void CAcEntOpr::DeleteEntity(AcDbEntity* entity) { delete entity; }

void CAcEntOpr::RemoveNullPtr(AcArray<void*>& entities) {
  for (int i = entities.length() - 1; i >= 0; --i)
    if (!entities[i]) entities.removeAt(i);
}
