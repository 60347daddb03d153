#include "QuorCADStd/CAcEntOpr.h"

CAcEntOpr::~CAcEntOpr() = default;

int CAcEntOpr::Transform(AcDbEntity* entity, AcGeMatrix3d matrix) {
  if (!entity) return 0;
  return entity->transformBy(matrix) == Acad::eOk ? 1 : 0;
}

int CAcEntOpr::Transform(AcDbObjectId id, AcGeMatrix3d matrix) {
  if (!id.isValid()) return 0;
  AcDbEntity* entity = nullptr;
  // An entity that does not open was not moved: that is no success.
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk || !entity) return 0;
  const int done = Transform(entity, matrix);
  entity->close();
  return done;
}

void CAcEntOpr::Transform(AcArray<void*>& entities, AcGeMatrix3d matrix) {
  for (int i = 0; i < entities.length(); ++i) Transform(static_cast<AcDbEntity*>(entities[i]), matrix);
}

void CAcEntOpr::Transform(AcArray<AcDbObjectId>& ids, AcGeMatrix3d matrix) {
  for (int i = 0; i < ids.length(); ++i) Transform(ids[i], matrix);
}
