/*
 * Combines existing entities into a group or an anonymous block, and makes a clipped, scaled
 * detail of a region. ReduceGraph draws the region's outline, selects what it touches and passes
 * the ids to MakeNonameBlkNew. That function clones them into a new block, inserts it and clips it
 * through AddClipBound. ReduceGraph then places, turns and scales the returned reference.
 */
#include <cmath>

#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {
constexpr double kGroupTol = 1e-05;
}  // namespace

AcDbObjectId CAcEntAdd::AddGroup(AcArray<AcDbObjectId>& ids, AcDbDatabase* db, std::string name) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  // Changes the caller's array too, as it is passed by reference. A list with nothing left in it
  // makes no group.
  CAcEntOpr::ClearNullEntity(ids);
  if (ids.isEmpty() || !db) return AcDbObjectId::kNull;
  AcDbDictionary* dict = nullptr;
  if (db->getGroupDictionary(dict, AcDb::kForWrite) != Acad::eOk || !dict) return AcDbObjectId::kNull;
  auto* group = new AcDbGroup;
  AcDbObjectId groupId;
  const Acad::ErrorStatus es = dict->setAt(name.c_str(), group, groupId);
  dict->close();
  if (es != Acad::eOk) {
    delete group;  // filed nowhere, so nobody else holds it
    return AcDbObjectId::kNull;
  }
  // Filled once it is in the drawing, so each member is checked and marked in one walk
  // (filled before, the members would be marked in a second walk as it went in).
  group->append(ids);
  group->close();
  return groupId;
}

// Clones the entities into a new block whose origin is the middle between the two corners, then
// inserts it into the current space. The polygon is in world coordinates and is used only when
// clip is nonzero. The source entities stay in place.
AcDbObjectId CAcEntAdd::MakeNonameBlkNew(AcArray<AcDbObjectId> ids, AcGePoint3d corner1,
                                         AcGePoint3d corner2, AcGePoint3d insertion, double xScale,
                                         double yScale, int clip,
                                         AcArray<AcGePoint3d> clipPolygon) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return AcDbObjectId::kNull;
  const AcGePoint3d middle = corner1 + (corner2 - corner1) / 2;
  auto* rec = new AcDbBlockTableRecord;
  // The host completes this name with a number of its own when the record is added, so repeated
  // calls do not collide.
  rec->setName("*U");
  AcDbBlockTable* table = nullptr;
  AcDbObjectId recId;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk || !table) {
    delete rec;
    return AcDbObjectId::kNull;
  }
  if (table->add(recId, rec) == Acad::eOk)
    rec->close();
  else
    delete rec, recId = AcDbObjectId::kNull;
  table->close();
  if (recId.isNull()) return AcDbObjectId::kNull;

  // For corners (10,10) and (30,20) the middle is (20,15), so each clone moves by (-20,-15) and
  // the insertion point falls on the middle of the region.
  const AcGeMatrix3d toOrigin = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - middle);
  acedSetStatusBarProgressMeter("正在合成块,请等候", 0, ids.length());
  for (int i = 0; i < ids.length(); ++i) {
    acedSetStatusBarProgressMeterPos(i);
    AcDbObjectId cloneId;
    CAcEntOpr::CloneEntity(ids[i], recId, cloneId);
    AcDbEntity* clone = nullptr;
    // A clone that cannot be opened is passed over, and the rest are still moved.
    if (acdbOpenObject(clone, cloneId, AcDb::kForWrite) == Acad::eOk && clone) {
      clone->transformBy(toOrigin);
      clone->close();
    }
  }
  acedRestoreStatusBar();

  auto* ref = new AcDbBlockReference(insertion, recId);
  const AcDbObjectId refId = AddEntity(ref, nullptr, 1);
  if (refId.isNull()) {
    delete ref;
    return refId;
  }
  // Scaled before it is clipped, so the clip lies on the polygon as given in the world.
  if (acdbOpenObject(ref, refId, AcDb::kForWrite) == Acad::eOk && ref) {
    ref->setScaleFactors(AcGeScale3d(xScale, yScale, xScale));
    ref->close();
  }
  if (clip) AddClipBound(refId, clipPolygon);
  return refId;
}

AcDbObjectId CAcEntAdd::ReduceGraph(AcArray<AcGePoint3d> outline, AcGePoint3d target,
                                    double rotation, double scale) {
  AcDbObjectId result;
  if (outline.length() < 3) return result;  // no region to copy
  AcGePoint3d low = outline[0], high = outline[0];
  CAcGeo3D::GetPtMaxAndMin(outline, low, high);

  const bool closedByCaller =
      CAcGeo3D::GetLength(outline[0], outline[outline.length() - 1], 1) <= kGroupTol;
  // The outline is closed for drawing and the last point dropped afterwards, so later steps see
  // each corner once. Four open corners go to five and back to four; five points with a repeated
  // first one also end as four.
  if (!closedByCaller) outline.append(outline[0]);
  AcDbObjectId outlineId;
  DrawPolyline(outline, outlineId);
  outline.removeLast();

  AcArray<AcDbObjectId> ids;
  resbuf* corners = nullptr;
  resbuf* last = nullptr;
  resbuf fromWorld, toUcs;
  fromWorld.restype = toUcs.restype = RTSHORT;
  fromWorld.resval.rint = 0, toUcs.resval.rint = 1;
  fromWorld.rbnext = toUcs.rbnext = nullptr;
  for (int i = 0; i < outline.length(); ++i) {
    resbuf* rb = acutNewRb(RTPOINT);
    // The selection takes its corners in the current UCS; the outline is in the world.
    ads_point world;
    CAcGeo3D::ptAcge2Ads(world, outline[i]);
    if (acedTrans(world, &fromWorld, &toUcs, 0, rb->resval.rpoint) != RTNORM)
      CAcGeo3D::ptAcge2Ads(rb->resval.rpoint, outline[i]);
    (last ? last->rbnext : corners) = rb;
    last = rb;
  }
  ads_name set;
  // A crossing polygon also picks up entities that only partly lie inside; the clip later cuts off
  // what sticks out.
  if (acedSSGet("CP", corners, nullptr, nullptr, set) == RTNORM) {
    CAcOpr::GetIdArray(set, ids);
    acedSSFree(set);
  }
  // The whole chain is freed here, whether or not the selection found anything.
  acutRelRb(corners);
  // The outline is the block's first entity; the selection may hold it already.
  for (int i = ids.length() - 1; i >= 0; --i)
    if (ids[i] == outlineId) ids.removeAt(i);
  if (!outlineId.isNull()) ids.append(outlineId);
  // The outline was appended last, so reversing puts it first: A, B, outline becomes outline, B,
  // A.
  ids.reverse();

  const AcGePoint3d middle = low + (high - low) / 2;
  AcArray<AcGePoint3d> moved;
  // The block is inserted with its middle on target, so the clip polygon is shifted the same way.
  // With middle (20,15) and target (100,50), each corner moves by (80,35).
  for (int i = 0; i < outline.length(); ++i) moved.append(outline[i] + (target - middle));
  const AcDbObjectId refId = MakeNonameBlkNew(ids, low, high, target, 1.0, 1.0, 1, moved);

  AcDbBlockReference* ref = nullptr;
  if (!refId.isNull() && acdbOpenObject(ref, refId, AcDb::kForWrite) == Acad::eOk && ref) {
    // Moves the reference from its middle on target to its low corner on target. Rotation and
    // scale then act about the insertion point, so the corner meets target exactly only at scale 1
    // and rotation 0. The clip is stored in block coordinates and follows along.
    ref->transformBy(AcGeMatrix3d::translation(middle - low));
    ref->setRotation(rotation);
    ref->setScaleFactors(AcGeScale3d(scale, scale, scale));
    result = refId;
    ref->close();
  }
  // The block holds its own clone of the outline, so the drawn one is no longer needed, even if
  // building the block failed.
  CAcEntOpr::ClearEntity(outlineId);
  return result;
}
