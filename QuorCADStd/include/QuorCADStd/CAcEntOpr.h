#pragma once
// Operations on drawing entities: static members only, no state between calls.
#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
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
};
