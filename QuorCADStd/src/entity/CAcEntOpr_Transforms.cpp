#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGeVector3d.h"

void CAcEntOpr::RotateEntity(AcDbEntity* entity, AcGePoint3d base, double angle) {
  if (!entity) return;
  AcGeMatrix3d m;
  m.setToRotation(angle, AcGeVector3d::kZAxis, base);
  // An entity that refuses the turn stays as it was.
  entity->transformBy(m);
}
