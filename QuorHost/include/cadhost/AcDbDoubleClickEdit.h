#pragma once
// The protocol extension a class offers for double-click editing: a plug-in attaches
// an object of a class derived from this one to its entity class with addX.
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbDoubleClickEdit : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbDoubleClickEdit)
 public:
  ~AcDbDoubleClickEdit() override = default;
  virtual void startEdit(AcDbEntity* entity, AcGePoint3d clickPoint) = 0;
  virtual void finishEdit() = 0;
};

// Runs the double-click edit of the entity's class (or the nearest base class with
// one): startEdit with the entity open for read, then finishEdit. False when the
// entity does not open or no class of it offers one.
CADHOST_EXPORT bool cadhostDoubleClickEdit(AcDbObjectId entity, const AcGePoint3d& clickPoint);
