/*
 * Implements the block definition record, an ordered list of entity ids, and the iterator over it.
 * An entity joins through appendAcDbEntity, which checks it, adds it to the database, sets its
 * owner and only then lists it. Searches for references go the other way and scan the whole
 * database. The extents are computed by recursion through nested references and cached per record
 * until the change count moves.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <vector>
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, 0, 0, 0, BLOCK_RECORD, "")

namespace {

// Whether the record `from` holds, directly or through the blocks it references, a
// reference to the record `to`. Each record is looked at once.
bool Reaches(AcDbStub* from, const AcDbStub* to) {
  // A work list instead of recursion, so deep nesting cannot exhaust the stack. If B holds a
  // reference to A, the question for appending B into A starts at B, pushes A from that reference
  // and answers true.
  std::unordered_set<AcDbStub*> seen;
  std::vector<AcDbStub*> todo{from};
  while (!todo.empty()) {
    AcDbStub* s = todo.back();
    todo.pop_back();
    // Tested before the record is looked into, so a start equal to the target counts: a block
    // inserted straight into itself is found on the first turn.
    if (s == to) return true;
    if (!s || !seen.insert(s).second) continue;
    auto* rec = s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
    if (!rec) continue;
    for (AcDbObjectId id : rec->entityIds()) {
      AcDbStub* es = id.stub();
      // Erased references do not count as nesting.
      auto* ref = es && es->object && !es->object->isErased() ? AcDbBlockReference::cast(es->object) : nullptr;
      if (ref) todo.push_back(ref->blockTableRecord().stub());
    }
  }
  return false;
}

}  // namespace

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;

// All checks run before the database is touched, so a refused entity stays outside it and id stays
// null.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* ent) {
  id = AcDbObjectId::kNull;
  if (!ent) return Acad::eNullEntityPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (ent->database()) return Acad::eAlreadyInDb;
  // Vertices and attributes live in their polyline or reference only; one standing in
  // a block would make a drawing file that cannot be read again.
  if (ent->isKindOf(AcDbVertex::desc()) || ent->isKindOf(AcDbAttribute::desc())) return Acad::eWrongObjectType;
  // A reference to this block, or to one that holds it, would put the block inside
  // itself: it has no shape, and the drawing saved with it would not open again.
  if (auto* ref = AcDbBlockReference::cast(ent))
    if (ref->blockTableRecord().database() == database() && Reaches(ref->blockTableRecord().stub(), objectId().stub()))
      return Acad::eSelfReference;
  Acad::ErrorStatus es = database()->addAcDbObject(id, ent);
  if (es != Acad::eOk) return es;
  ent->setOwnerId(objectId());
  // A layer id that is null or belongs to another database has no meaning here, so the entity
  // takes this database's defaults.
  if (ent->layerId().isNull() || ent->layerId().database() != database()) ent->setDatabaseDefaults(database());
  m_entities.push_back(id);
  assertWriteEnabled();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* ent) {
  AcDbObjectId id;
  return appendAcDbEntity(id, ent);
}

// The record keeps no pointer to the iterator; the caller has to delete it.
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning,
                                                    bool skipDeleted) const {
  it = new AcDbBlockTableRecordIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& p) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_origin = p;
  return es;
}
// A null text is stored as an empty one.
Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* t) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_comments = t ? t : "";
  return es;
}
Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* t) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_path = t ? t : "";
  return es;
}

// "*U12" is anonymous by this test; "*D3" and "*Model_Space" are not.
bool AcDbBlockTableRecord::isAnonymous() const {
  const std::string& n = name();
  return n.size() >= 2 && n[0] == '*' && (n[1] == 'U' || n[1] == 'u');
}

Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_layout = id;
  return es;
}

// A layout id settles it. Without one the folded name decides: model space must match whole, paper
// space by its start, so "*PAPER_SPACE0" counts too.
bool AcDbBlockTableRecord::isLayout() const {
  if (!m_layout.isNull()) return true;
  std::string n = AcDbSymbolTable::foldName(name());
  return n == "*MODEL_SPACE" || n.rfind("*PAPER_SPACE", 0) == 0;
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (AcDbObjectId id : m_entities) {
    AcDbStub* s = id.stub();
    if (s && s->object && !s->object->isErased() && s->object->isKindOf(AcDbAttributeDefinition::desc())) return true;
  }
  return false;
}

int AcDbBlockTableRecord::numEntities(bool skipErased) const {
  int n = 0;
  for (AcDbObjectId id : m_entities)
    if (!skipErased || !id.isErased()) ++n;
  return n;
}

namespace {
// Looks at every object of the database, so the cost grows with the drawing, not with the block.
// The flag picks either the live or the erased references, never both, and found ids are added to
// what the array already holds.
void collectReferences(const AcDbBlockTableRecord* rec, AcDbObjectIdArray& ids, bool erased) {
  AcDbDatabase* db = rec->database();
  if (!db) return;
  for (const AcDbStub& s : db->cadhostStubs()) {
    auto* ref = s.object ? AcDbBlockReference::cast(s.object) : nullptr;
    if (!ref || ref->blockTableRecord() != rec->objectId()) continue;
    if (ref->isErased() == erased) ids.append(ref->objectId());
  }
}
}  // namespace

Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool, bool) const {
  collectReferences(this, ids, false);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::getErasedBlockReferenceIds(AcDbObjectIdArray& ids) const {
  collectReferences(this, ids, true);
  return Acad::eOk;
}

// Lists an id without the checks of appendAcDbEntity and without setting an owner; both are up to
// the caller.
void AcDbBlockTableRecord::cadhostAdd(AcDbObjectId id) {
  m_entities.push_back(id);
  cadhostNoteChange();
}

// Takes out every occurrence of the id, should it be listed twice.
void AcDbBlockTableRecord::cadhostRemove(AcDbObjectId id) {
  m_entities.erase(std::remove(m_entities.begin(), m_entities.end(), id), m_entities.end());
  cadhostNoteChange();
}

// ---- extents of the definition ----

struct AcDbBlockTableRecord::BoxCache {
  // The change count the boxes were computed at; another count makes them stale.
  uint64_t stamp = 0;
  // Set while this record's box is being computed, which is how a definition met again inside
  // itself is recognised.
  bool busy = false;
  // The box with the whole nesting expanded; valid when `whole` is set.
  bool whole = false;
  CadhostBox full;
  // Boxes cut short by the nesting bound (or a definition that inserts itself), by the
  // number of levels they had.
  std::map<int, CadhostBox> cut;
};

// True when each row of the 3x3 part has exactly one entry that matters, as with scaling,
// mirroring or quarter turns. The limit is relative to the row's largest entry: a 90 degree turn
// may leave 6e-17 beside 1, which is ignored, while 45 degrees leaves two entries of 0.707 and
// fails. A row of zeros fails as well.
bool AcDbBlockTableRecord::cadhostKeepsAxes(const AcGeMatrix3d& m) {
  for (int i = 0; i < 3; ++i) {
    double big = 0;
    for (int j = 0; j < 3; ++j) big = std::max(big, std::fabs(m.entry[i][j]));
    int nonzero = 0;
    for (int j = 0; j < 3; ++j)
      if (std::fabs(m.entry[i][j]) > 1e-12 * big) ++nonzero;
    if (nonzero != 1) return false;
  }
  return true;
}

// With levels at 1 the references are not expanded. If A holds a line and a reference to B, and B
// holds two lines, levels 1 gives a count of 1 kept as a cut box; levels 2 gives 3 and the box is
// whole. The result refers into the cache, so copy it if it must outlast a change.
const AcDbBlockTableRecord::CadhostBox& AcDbBlockTableRecord::cadhostBox(int levels) const {
  static const CadhostBox kEmpty;
  if (!m_boxes) m_boxes = std::make_shared<BoxCache>();
  BoxCache& c = *m_boxes;
  if (c.busy) return kEmpty;  // a definition inside itself: the inner one shows nothing
  const uint64_t now = cadhostChangeCount();
  // A change in a nested definition alters this box without touching this record's own list, so a
  // moved count drops all of its boxes.
  if (c.stamp != now) {
    c.whole = false;
    c.cut.clear();
    c.stamp = now;
  }
  // A whole box answers for any number of levels; a cut one only for the number it was made with.
  if (c.whole) return c.full;
  auto found = c.cut.find(levels);
  if (found != c.cut.end()) return found->second;

  CadhostBox box;
  bool cutShort = false;
  c.busy = true;
  for (AcDbObjectId id : m_entities) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* ref = AcDbBlockReference::cast(e)) {
      AcDbBlockTableRecord* inner = nullptr;
      if (levels <= 1) {
        cutShort = true;
      } else if (acdbOpenObject(inner, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        // A busy inner record is one of the callers further out. Its content is missing here, so
        // this result must not be kept as whole.
        if (inner->m_boxes && inner->m_boxes->busy) cutShort = true;
        const CadhostBox ib = inner->cadhostBox(levels - 1);
        // Being cut passes outwards: a box built on a cut inner box is cut too.
        if (inner->m_boxes && !inner->m_boxes->whole) cutShort = true;
        if (ib.ext.isValid()) {
          const AcGeMatrix3d xf = ref->blockTransform();
          AcDbExtents placed = ib.ext;
          placed.transformBy(xf);
          box.ext.addExt(placed);
          // The inner box is transformed, not the geometry. A circle of diameter 1 turned by 45
          // degrees still spans 1, but its turned box spans 1.414, so the result is exact only
          // when the axes are kept.
          box.exact = box.exact && ib.exact && cadhostKeepsAxes(xf);
        }
        box.count += ib.count;
        inner->close();
      }
    } else {
      AcDbExtents ee;
      if (e->getGeomExtents(ee) == Acad::eOk) box.ext.addExt(ee);
      // An entity without extents still counts. A reference adds the count of its content, not one
      // for itself.
      box.count += 1;
    }
    e->close();
  }
  c.busy = false;
  // A change made meanwhile (reading makes none) has moved the count past the stamp, so
  // the next call computes again.
  if (!cutShort) {
    c.whole = true;
    c.full = box;
    return c.full;
  }
  return c.cut[levels] = box;
}

// The front of the list is the bottom. An id that is not listed changes nothing.
void AcDbBlockTableRecord::cadhostMoveToEnd(AcDbObjectId id, bool toBottom) {
  auto it = std::find(m_entities.begin(), m_entities.end(), id);
  if (it == m_entities.end()) return;
  m_entities.erase(it);
  if (toBottom) m_entities.insert(m_entities.begin(), id);
  else m_entities.push_back(id);
}

// The order of the fields is the format: dwgInFields reads them in the same sequence, so both must
// change together.
Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writePoint3d(m_origin);
  f->writeString(m_comments);
  f->writeString(m_path);
  f->writeUInt32(static_cast<uint32_t>(m_entities.size()));
  for (AcDbObjectId id : m_entities) f->writeHardOwnershipId(id);
  f->writeSoftPointerId(m_layout);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::dwgInFields(f);
  f->readPoint3d(&m_origin);
  f->readString(m_comments);
  f->readString(m_path);
  uint32_t n = 0;
  // Without a count the list is not resized and the layout is not read; the former entity ids
  // stay.
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  m_entities.assign(n, AcDbObjectId());
  for (AcDbObjectId& id : m_entities) f->readHardOwnershipId(&id);
  f->readSoftPointerId(&m_layout);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbBlockTableRecord");
  f->writeString(2, name());
  // An erased layout is left out, so the output does not point to an erased object.
  if (!m_layout.isNull() && !m_layout.isErased()) f->writeObjectId(340, m_layout);
  return f->filerStatus();
}

// Group codes other than 2 and 340 are passed over, including the 100 marker that dxfOutFields
// writes.
Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 2) cadhostSetName(g.text);
    else if (g.code == 340) m_layout = g.id;
  }
  return Acad::eOk;
}

// ---- iterator ----

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* rec, bool atBeginning,
                                                           bool skipDeleted)
    : m_ids(rec->entityIds()) {
  start(atBeginning, skipDeleted);
}
void AcDbBlockTableRecordIterator::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (!done() && m_ids[m_pos].isErased()) m_pos += forward ? 1 : -1;
}
// Running backwards over an empty list starts at -1 and forwards at 0; done() is true for both.
void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_pos = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(atBeginning, skipDeleted);
}
// The size is cast to int because a comparison with an unsigned size would turn -1 into a huge
// number.
bool AcDbBlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= static_cast<int>(m_ids.size()); }
void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& ent, AcDb::OpenMode mode, bool openErased) const {
  ent = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(ent, m_ids[m_pos], mode, openErased);
}
// Finds erased entities as well, and leaves the position alone when the id is not listed.
Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) {
      m_pos = static_cast<int>(i);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}
