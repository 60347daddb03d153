/*
 * Measures bounding boxes for one entity, an object id, a list, or a selection set. The form that
 * takes an entity pointer does the measuring; the id forms open the object, hand it on and close
 * it again, and the list forms join the single boxes. Forms that return int give 1 when something
 * was measured and 0 otherwise, while those that return a box give it back still in its default
 * state on failure.
 */
#include <algorithm>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiTextStyle.h"
#include "cadhost/acedads.h"

int CAcEntOpr::GetGeomExtents(AcDbEntity* entity, AcDbExtents& box) {
  if (!entity) return 0;
  // If the best fit fails, the reference still gets a second chance with the plain extents call
  // below.
  if (auto* ref = AcDbBlockReference::cast(entity)) {
    AcDbExtents fit;
    if (ref->geomExtentsBestFit(fit, AcGeMatrix3d::kIdentity) == Acad::eOk) {
      box = fit;
      return 1;
    }
  }
  AcDbExtents own;
  if (entity->getGeomExtents(own) == Acad::eOk) {
    box = own;
    return 1;
  }
  if (auto* text = AcDbText::cast(entity)) {
    // Measured in a plain style at the text's size; rotation and justification aside.
    AcGiTextStyle style("宋体", "", text->height(), text->widthFactor(), 0, 0, false, false, false,
                        false, false);
    const AcGePoint2d size = style.extents(text->textStringConst());
    const AcGePoint3d at = text->isDefaultAlignment() ? text->position() : text->alignmentPoint();
    // The box runs right and up from the anchor: text at (10, 5) measuring 8 by 2 gives (10, 5) to
    // (18, 7).
    box = AcDbExtents(at, AcGePoint3d(at.x + size.x, at.y + size.y, at.z));
    return 1;
  }
  if (auto* mtext = AcDbMText::cast(entity)) {
    // A box of no size at the insertion point still counts as found, so the entity takes part in
    // joined boxes.
    box = AcDbExtents(mtext->location(), mtext->location());
    return 1;
  }
  return 0;
}

int CAcEntOpr::GetGeomExtents(AcDbObjectId id, AcDbExtents& box) {
  if (id.isNull()) return 0;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk || !entity) return 0;
  const int found = GetGeomExtents(entity, box);
  entity->close();
  return found;
}

int CAcEntOpr::GetGeomExtents(AcDbObjectId id, AcGePoint3d& low, AcGePoint3d& high) {
  if (!id.isValid()) return 0;
  AcDbExtents box;
  const int found = GetGeomExtents(id, box);
  low = box.minPoint();
  high = box.maxPoint();
  return found;
}

AcDbExtents CAcEntOpr::GetGeomExtents(AcDbEntity* entity) {
  AcDbExtents box;
  GetGeomExtents(entity, box);
  return box;
}

AcDbExtents CAcEntOpr::GetGeomExtents(AcDbObjectId id) {
  AcDbExtents box;
  GetGeomExtents(id, box);
  return box;
}

AcDbExtents CAcEntOpr::GetGeomExtents(const AcArray<void*>& entities) {
  AcDbExtents all;
  for (int i = 0; i < entities.length(); ++i) {
    // A void pointer carries no type, so the elements must have been stored as AcDbObject pointers
    // for these casts to hold.
    auto* entity =
        AcDbEntity::cast(static_cast<AcRxObject*>(static_cast<AcDbObject*>(entities[i])));
    if (!entity || entity->isErased()) continue;
    AcDbExtents box;
    if (GetGeomExtents(entity, box)) all.addExt(box);
  }
  return all;
}

AcDbExtents CAcEntOpr::GetGeomExtents(const AcArray<AcDbObjectId>& ids) {
  AcDbExtents all;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbExtents box;
    if (!ids[i].isNull() && GetGeomExtents(ids[i], box)) all.addExt(box);
  }
  return all;
}

int CAcEntOpr::GetGeomExtents(AcArray<AcDbObjectId>& ids, AcDbExtents& box) {
  bool found = false;
  AcDbExtents all;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbExtents one;
    if (!GetGeomExtents(ids[i], one)) continue;
    if (found)
      all.addExt(one);
    else
      all = one;
    found = true;
  }
  // The caller's box is left alone when no id could be measured.
  if (found) box = all;
  return found ? 1 : 0;
}

int CAcEntOpr::GetGeomExtents(const ads_name name, int isSet, AcGePoint3d& low, AcGePoint3d& high) {
  if (!isSet) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk) return 0;
    return GetGeomExtents(id, low, high);
  }
  ads_name set = {name[0], name[1]};
  AcArray<AcDbObjectId> ids;
  if (!CAcOpr::GetIdArray(set, ids)) return 0;
  bool found = false;
  for (int i = 0; i < ids.length(); ++i) {
    AcGePoint3d lo, hi;
    if (!GetGeomExtents(ids[i], lo, hi)) continue;
    // The first measured entity replaces whatever low and high held on entry; later ones only
    // widen them.
    if (!found) {
      low = lo, high = hi;
      found = true;
      continue;
    }
    low.x = std::min(low.x, lo.x), low.y = std::min(low.y, lo.y);
    high.x = std::max(high.x, hi.x), high.y = std::max(high.y, hi.y);
  }
  return found ? 1 : 0;
}
