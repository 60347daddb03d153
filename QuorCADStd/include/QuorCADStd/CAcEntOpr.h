#pragma once
// Operations on drawing entities: static members only, no state between calls.
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"

class QUORCADSTD_EXPORT CAcEntOpr {
 public:
  CAcEntOpr() = default;
  virtual ~CAcEntOpr();

  // Matrix transforms. The pointer form expects the entity open for write and leaves it
  // open; the id form opens and closes it. 1 when the transform was applied.
  static int Transform(AcDbEntity* entity, AcGeMatrix3d matrix);
  static int Transform(AcDbObjectId id, AcGeMatrix3d matrix);
  static void Transform(AcArray<void*>& entities, AcGeMatrix3d matrix);
  static void Transform(AcArray<AcDbObjectId>& ids, AcGeMatrix3d matrix);

  // Clearing erases database-resident entities (undoable; cancelling brings them back).
  // Deleting destroys entities the caller owns that are in no database.
  static Acad::ErrorStatus ClearEntity(AcDbObjectId id);
  // The status of the last id's last step; eOk for an empty list.
  static Acad::ErrorStatus ClearEntity(AcArray<AcDbObjectId> ids);
  static void CancelClearEntity(AcDbObjectId id);
  static void CancelClearEntity(AcArray<AcDbObjectId> ids);
  static void ClearNullEntity(AcArray<AcDbObjectId>& ids);
  static void RemoveErasedEntity(AcArray<AcDbObjectId>& ids);
  static int IsErasedEntity(AcDbObjectId id);
  static void DeleteEntity(AcArray<void*>& entities);
  static void DeleteEntity(std::vector<AcDbEntity*>& entities);
  static void DeleteEntity(AcDbEntity* entity);
  static void RemoveNullPtr(AcArray<void*>& entities);

  // The line type record of that name in the drawing (which must be given), or null.
  static AcDbObjectId GetLineId(AcDbDatabase* db, const char* name);

  // ---- copies ----
  // Deep-clones the entity into the owner (a block record of the working drawing); the
  // clone's id goes to clone, which stays as it was when nothing was cloned.
  static void CloneEntity(AcDbObjectId source, AcDbObjectId owner, AcDbObjectId& clone);
};
