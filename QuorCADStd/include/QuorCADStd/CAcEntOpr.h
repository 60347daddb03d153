#pragma once
// Operations on drawing entities: static members only, no state between calls.
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbText.h"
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
  // eOk when every id was cleared (and for an empty list), else the first failure.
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

  // ---- colours and copied properties ----
  // A suite colour number as a host colour: 0 to 256 are indexes, above that true colours.
  static AcCmColor AcColor(int colour);
  // The entity's colour index, its layer's when it is by layer.
  static int GetColorIndex(AcDbEntity* entity);
  static int SetColorIndex(AcDbEntity* entity, int colour);
  static int SetColorIndex(AcArray<void*>& entities, int colour);
  // Colour, layer, line type and its scale, visibility (target open for write).
  static void SetAcDbEntityProp(AcDbEntity* target, const AcDbEntity* source);
  static void SetAcDbTextProp(AcDbText* target, const AcDbText* source);
  static void SetAcDbAttributeProp(AcDbAttribute* target, const AcDbAttribute* source);
  static void SetLineTypeScale(AcArray<void*>& entities, double scale);

  // The line type record of that name in the drawing (which must be given), or null.
  static AcDbObjectId GetLineId(AcDbDatabase* db, const char* name);

  // ---- copies ----
  // Deep-clones the entity into the owner (a block record of the working drawing); the
  // clone's id goes to clone, which stays as it was when nothing was cloned.
  static void CloneEntity(AcDbObjectId source, AcDbObjectId owner, AcDbObjectId& clone);

  // ---- curves, polylines, vertices and groups (added below this line) ----

  // ---- look-up, selection, copies and transforms, draw order, exploding (added below this line) ----
  // Radians, counter-clockwise about the Z axis through the base point.
  static void RotateEntity(AcDbEntity* entity, AcGePoint3d base, double angle);

  // ---- colours, extents, intersections, containment (added below this line) ----
};
