/*
 * Creates block references with their attributes, and reads, moves and finds existing ones. A
 * reference is built either from a position, scales and a rotation, where Placed works out each
 * attribute's points, or from a matrix applied to the reference and its attributes alike. Both
 * ways walk the definition with EachEntity, and the inserting methods put the result into the
 * model space of the record's database. Methods taking an id open the reference, read it and close
 * it before they return. If it does not open, they answer with an empty, null or default value.
 */
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/adsdef.h"
#include "platform/Encoding.h"

namespace {

// A point of block coordinates placed as a reference at p0 with the scales and the
// rotation places it (the block's origin does not enter).
AcGePoint3d Placed(const AcGePoint3d& p, const AcGePoint3d& p0, double sx, double sy, double rotation) {
  // Scaling comes before turning, and z is dropped. With p (2,1), scales 3 and 2, p0 (10,10) and a
  // quarter turn, q is (16,12); its offset (6,2) turns into (-2,6), giving (8,16).
  AcGePoint3d q = p0 + AcGeVector3d(p.x * sx, p.y * sy, 0);
  AcGeMatrix3d turn;
  turn.setToRotation(rotation, AcGeVector3d::kZAxis, p0);
  return q.transformBy(turn);
}

void CopyXData(const AcDbObject* from, AcDbObject* to) {
  resbuf* rb = from->xData();
  if (!rb) return;
  // setXData copies the list, so the one obtained from xData is still ours to release.
  to->setXData(rb);
  acutRelRb(rb);
}

// The attribute of a definition, for a reference made by NewBlockReference.
void AddAttribute(AcDbBlockReference* ref, const AcDbAttributeDefinition* def, const AcGePoint3d& p0, double rotation,
                  double sx, double sy) {
  auto* att = new AcDbAttribute;
  if (ref->appendAttribute(att) != Acad::eOk) {
    delete att;
    return;
  }
  att->setPropertiesFrom(def, true);
  att->setTextStyle(def->textStyle());
  att->setInvisible(def->isInvisible());
  att->setConstant(def->isConstant());  // what the definition fixes stays fixed
  att->setOblique(def->oblique());
  att->setPosition(Placed(def->position(), p0, sx, sy, rotation));
  att->setHeight(def->height() * sy);
  att->setRotation(def->rotation() + rotation);
  // The height already scales the text's width by sy, so the factor only has to add sx / sy. At
  // scales 3 and 2, height 2.5 becomes 5 and factor 1 becomes 1.5: the width grows by 3.
  // NewBlockReference refuses an sy near zero, which this division depends on.
  att->setWidthFactor(def->widthFactor() * sx / sy);
  att->setHorizontalMode(def->horizontalMode());
  att->setVerticalMode(def->verticalMode());
  // The alignment point counts only for text that is not default-aligned. It is set after the
  // modes and before adjustAlignment, which works from both.
  if (!def->isDefaultAlignment()) att->setAlignmentPoint(Placed(def->alignmentPoint(), p0, sx, sy, rotation));
  att->adjustAlignment(att->database());
  att->setTag(def->tagConst());
  // Only a preset definition hands on its text; other attributes start empty, for the caller to
  // fill.
  att->setTextString(def->isPreset() ? def->textStringConst() : "");
  CopyXData(def, att);
  att->close();
}

// Calls f with each member open for read and closes it afterwards, so f must neither close nor
// delete it. A return inside f skips that one member, not the walk. The record has to stay open
// throughout.
template <class F>
void EachEntity(const AcDbBlockTableRecord* rec, F f) {
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (rec->newIterator(raw, true, true) != Acad::eOk || !raw) return;
  std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
    f(e);
    e->close();
  }
}

AcDbBlockReference* OpenReference(AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbBlockReference* ref = nullptr;
  // The typed open also fails for an object of another class, so null can mean that the id is no
  // block reference. GetAllBlkRef uses this to pick references out of mixed members.
  if (acdbOpenObject(ref, id, mode) != Acad::eOk) return nullptr;
  return ref;
}

}  // namespace

// The result belongs to no database yet: the caller must append it or delete it.
AcDbBlockReference* CAcBlockOpr::NewBlockReference(AcDbObjectId record, AcGePoint3d position, double rotation,
                                                   double sx, double sy, double sz) {
  // This refuses negative scales as well as tiny ones, so a mirrored reference needs the matrix
  // form. sz is not checked.
  if (sx < 1e-6 || sy < 1e-6) return nullptr;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForRead) != Acad::eOk || !rec) return nullptr;
  auto* ref = new AcDbBlockReference;
  ref->setDatabaseDefaults(rec->database());
  ref->setNormal(AcGeVector3d::kZAxis);
  ref->setBlockTableRecord(record);
  ref->setPosition(position);
  ref->setScaleFactors(AcGeScale3d(sx, sy, sz));
  ref->setRotation(rotation);
  EachEntity(rec, [&](AcDbEntity* e) {
    if (auto* def = AcDbAttributeDefinition::cast(e)) AddAttribute(ref, def, position, rotation, sx, sy);
  });
  rec->close();
  return ref;
}

AcDbObjectId CAcBlockOpr::InsertBlockReference(AcDbObjectId record, AcGePoint3d position, double rotation, double sx,
                                               double sy, double sz) {
  AcDbBlockReference* ref = NewBlockReference(record, position, rotation, sx, sy, sz);
  if (!ref) return AcDbObjectId::kNull;
  // AddToBlock closes the reference on success, so only the id is left to work with.
  return AddToBlock(ref, "*Model_Space", record.database(), 1);
}

AcDbObjectId CAcBlockOpr::InsertBlockReference(std::string name, AcGePoint3d position, double rotation, double sx,
                                               double sy, double sz, AcDbDatabase* db) {
  return InsertBlockReference(getBlockId(name, db), position, rotation, sx, sy, sz);
}

AcDbObjectId CAcBlockOpr::InsertBlockReference(AcDbObjectId record, AcGeMatrix3d transform) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForRead) != Acad::eOk || !rec) return AcDbObjectId::kNull;
  auto* ref = new AcDbBlockReference;
  // Appended while still blank and with close at 0, so the reference is in the database and open
  // for write while its attributes are added.
  const AcDbObjectId id = AddToBlock(ref, "*Model_Space", rec->database(), 0);
  if (id.isNull()) {
    rec->close();
    return id;
  }
  ref->setNormal(AcGeVector3d::kZAxis);
  ref->setBlockTableRecord(record);
  ref->setBlockTransform(transform);
  // Attributes are made in block coordinates and placed by the same transform as the
  // block, position and alignment point alike.
  EachEntity(rec, [&](AcDbEntity* e) {
    auto* def = AcDbAttributeDefinition::cast(e);
    // Constant definitions get no attribute here, whereas AddAttribute makes one and marks it
    // constant.
    if (!def || def->isConstant()) return;
    auto* att = new AcDbAttribute;
    if (ref->appendAttribute(att) != Acad::eOk) {
      delete att;
      return;
    }
    att->setDatabaseDefaults();
    att->setPropertiesFrom(def, true);
    att->setWidthFactor(def->widthFactor());
    att->setTextStyle(def->textStyle());
    att->setInvisible(def->isInvisible());
    att->setPosition(def->position());
    att->setHeight(def->height());
    att->setRotation(def->rotation());
    att->setOblique(def->oblique());
    att->setHorizontalMode(def->horizontalMode());
    att->setVerticalMode(def->verticalMode());
    if (!def->isDefaultAlignment()) att->setAlignmentPoint(def->alignmentPoint());
    // All geometry has to be set before this line: a position or height set later would stay in
    // block coordinates.
    att->transformBy(transform);
    // The alignment is worked out again from the transformed points, so this has to follow
    // transformBy.
    if (!def->isDefaultAlignment()) att->adjustAlignment(att->database());
    att->setTag(def->tagConst());
    att->setTextString(def->isPreset() ? def->textStringConst() : "");
    att->close();
  });
  ref->close();
  rec->close();
  return id;
}

AcDbObjectId CAcBlockOpr::InsertBlockReference(std::string name, AcGeMatrix3d transform, AcDbDatabase* db) {
  return InsertBlockReference(getBlockId(name, db), transform);
}

std::string CAcBlockOpr::GetBlockName(AcDbBlockReference* ref) {
  if (!ref || !ref->isReadEnabled()) return "";
  return GetBlkRecName(ref->blockTableRecord());
}

std::string CAcBlockOpr::GetBlockName(AcDbObjectId id) {
  if (!id.isValid()) return "";
  AcDbBlockReference* ref = OpenReference(id, AcDb::kForRead);
  if (!ref) return "";
  const std::string name = GetBlockName(ref);
  ref->close();
  return name;
}

AcDbObjectId CAcBlockOpr::GetBlockId(AcDbObjectId id) {
  AcDbBlockReference* ref = OpenReference(id, AcDb::kForRead);
  if (!ref) return AcDbObjectId::kNull;
  // This is the record that contains the reference, such as model space, not the definition it
  // shows; GetBlockName asks for the latter through blockTableRecord.
  const AcDbObjectId owner = ref->blockId();
  ref->close();
  return owner;
}

AcGePoint3d CAcBlockOpr::GetBlkRefPosition(AcDbObjectId id) {
  AcDbBlockReference* ref = OpenReference(id, AcDb::kForRead);
  // The origin is also a possible position, so a caller cannot tell a failed open from a reference
  // placed there.
  if (!ref) return AcGePoint3d::kOrigin;
  const AcGePoint3d p = ref->position();
  ref->close();
  return p;
}

int CAcBlockOpr::SetBlkRefPosition(AcDbObjectId id, AcGePoint3d position) {
  AcDbBlockReference* ref = OpenReference(id, AcDb::kForRead);
  if (!ref) return 0;  // no reference, nothing moved
  const AcGePoint3d now = ref->position();
  ref->close();
  AcGeMatrix3d move;
  // The move is the difference of the two positions: from (1,1,0) to (4,5,0) it is (3,4,0). The
  // reference is closed before this, since Transform is given the id and not the open object.
  move.setToTranslation(position - now);
  return CAcEntOpr::Transform(id, move);
}

double CAcBlockOpr::GetBlkRefRotation(AcDbObjectId id) {
  AcDbBlockReference* ref = OpenReference(id, AcDb::kForRead);
  // -1.0 stands for a reference that did not open and is not an angle to compute with.
  if (!ref) return -1.0;
  const double r = ref->rotation();
  ref->close();
  return r;
}

// Collects the definition's point entities in the coordinates of the space that holds the
// reference. Points inside nested references are not visited.
AcArray<AcGePoint3d> CAcBlockOpr::GetBlockPoints(AcDbBlockReference* ref) {
  AcArray<AcGePoint3d> points;
  if (!ref) return points;
  const AcGeMatrix3d m = ref->blockTransform();
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk || !rec) return points;
  // The block transform already takes the block's origin to the insertion point.
  EachEntity(rec, [&](AcDbEntity* e) {
    if (auto* pt = AcDbPoint::cast(e)) {
      // A copy is needed because transformBy changes the point it is called on.
      AcGePoint3d p = pt->position();
      points.append(p.transformBy(m));
    }
  });
  rec->close();
  return points;
}

AcArray<AcGePoint3d> CAcBlockOpr::GetBlockPoints(AcDbObjectId id) {
  if (!id.isValid()) return {};
  AcDbBlockReference* ref = OpenReference(id, AcDb::kForRead);
  if (!ref) return {};
  AcArray<AcGePoint3d> points = GetBlockPoints(ref);
  ref->close();
  return points;
}

// Searches the direct members of one space, so references nested inside other blocks are not
// found. Names are compared without regard to case.
AcArray<AcDbObjectId> CAcBlockOpr::GetAllBlkRef(std::string block, AcDbObjectId space) {
  AcArray<AcDbObjectId> refs;
  if (block.empty()) return refs;
  const AcArray<AcDbObjectId> members = GetMembersInBlock(space);
  for (int i = 0; i < members.length(); ++i) {
    AcDbBlockReference* ref = OpenReference(members[i], AcDb::kForRead);
    if (!ref) continue;  // not a reference, or it does not open
    const std::string name = GetBlockName(ref);
    ref->close();
    if (plat::EqualsNoCase(name, block)) refs.append(members[i]);
  }
  return refs;
}

AcArray<AcDbObjectId> CAcBlockOpr::GetAllBlkRef(std::string block, std::string space, AcDbDatabase* db) {
  if (block.empty()) return {};
  return GetAllBlkRef(block, getBlockId(space, db));
}
