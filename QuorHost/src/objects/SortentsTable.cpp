/*
 * Keeps the draw order of a block's entities as a map from entity to sort handle, where the lowest
 * handle is drawn first and an entity without an entry sorts by its own handle. The move methods
 * go through place(), which rearranges the current order and deals the same handles out again.
 * cadhostDrawOrder() finds the table through the block's extension dictionary and applies it to
 * the block's entity list. DWG and DXF both store the block and the entity and handle pairs.
 */
#include <algorithm>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSortentsTable.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbSortentsTable, AcDbObject, 0, 0, 0, SORTENTSTABLE, "")

namespace {
bool live(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  return s && !s->gone && s->object && !s->object->isErased();
}
}  // namespace

Acad::ErrorStatus AcDbSortentsTable::setBlockId(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_block = id;
  return es;
}

// Entities come in block order without the erased ones, so place() refuses to move an erased
// entity. A missing block gives an empty list.
std::vector<AcDbObjectId> AcDbSortentsTable::spaceEntities() const {
  std::vector<AcDbObjectId> out;
  AcDbStub* s = m_block.stub();
  auto* btr = s && s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
  if (!btr) return out;
  for (AcDbObjectId id : btr->entityIds())
    if (live(id)) out.push_back(id);
  return out;
}

AcDbHandle AcDbSortentsTable::sortHandle(AcDbObjectId id) const {
  auto it = m_sort.find(id);
  return it == m_sort.end() ? id.handle() : it->second;
}

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& ids, uint8_t) const {
  Acad::ErrorStatus es = assertReadEnabled();
  if (es != Acad::eOk) return es;
  std::vector<AcDbObjectId> ents = spaceEntities();
  // The sort is stable, so entities with equal sort handles stay in block order.
  std::stable_sort(ents.begin(), ents.end(),
                   [&](AcDbObjectId a, AcDbObjectId b) { return sortHandle(a) < sortHandle(b); });
  ids.removeAll();
  for (AcDbObjectId id : ents) ids.append(id);
  return Acad::eOk;
}

// where is 0 for top, 1 for bottom, 2 for above the target and 3 for below it; the target matters
// only for the last two. The ids are checked before m_sort changes, so a refused call leaves the
// order alone. The moved entities keep their present order among themselves, whatever their order
// in the argument.
Acad::ErrorStatus AcDbSortentsTable::place(const AcDbObjectIdArray& moving, int where, AcDbObjectId target) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcDbObjectIdArray order;
  getFullDrawOrder(order);
  std::vector<AcDbObjectId> current(order.begin(), order.end());
  for (AcDbObjectId id : moving)
    if (std::find(current.begin(), current.end(), id) == current.end()) return Acad::eInvalidInput;
  // A target that is itself moving would be missing from kept, so the loop below would never
  // insert the moved group.
  if (where >= 2 && (std::find(current.begin(), current.end(), target) == current.end() || moving.contains(target)))
    return Acad::eInvalidInput;
  // The sort handles the space has, lowest first, go round the new order.
  std::vector<AcDbHandle> handles;
  // With A, B and C on handles 10, 11 and 12, moving A to the top makes the order B, C, A, and
  // they receive 10, 11 and 12 in turn.
  for (AcDbObjectId id : current) handles.push_back(sortHandle(id));
  std::sort(handles.begin(), handles.end());
  std::vector<AcDbObjectId> kept, moved;
  for (AcDbObjectId id : current) (moving.contains(id) ? moved : kept).push_back(id);
  std::vector<AcDbObjectId> next;
  if (where == 0) {  // top
    next = kept;
    next.insert(next.end(), moved.begin(), moved.end());
  } else if (where == 1) {  // bottom
    next = moved;
    next.insert(next.end(), kept.begin(), kept.end());
  } else {
    for (AcDbObjectId id : kept) {
      if (id == target && where == 3) next.insert(next.end(), moved.begin(), moved.end());
      next.push_back(id);
      if (id == target && where == 2) next.insert(next.end(), moved.begin(), moved.end());
    }
  }
  // next holds the same entities as current, so it has one handle for each. Clearing first drops
  // entries of entities no longer in the space, and an entity that receives its own handle needs
  // no entry.
  m_sort.clear();
  for (size_t i = 0; i < next.size(); ++i)
    if (handles[i] != next[i].handle()) m_sort[next[i]] = handles[i];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& ids) { return place(ids, 0, {}); }
Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& ids) { return place(ids, 1, {}); }
Acad::ErrorStatus AcDbSortentsTable::moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId target) {
  return place(ids, 2, target);
}
Acad::ErrorStatus AcDbSortentsTable::moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId target) {
  return place(ids, 3, target);
}

// From A B C D, the list C, A gives A B D C and then B D C A. An empty list changes nothing, and
// an id that is refused ends the loop with the earlier ones already moved.
Acad::ErrorStatus AcDbSortentsTable::setRelativeDrawOrder(const AcDbObjectIdArray& ids) {
  // The listed entities in turn to the top leaves them in the given order above the rest.
  Acad::ErrorStatus es = Acad::eOk;
  for (AcDbObjectId id : ids) {
    AcDbObjectIdArray one;
    one.append(id);
    es = moveToTop(one);
    if (es != Acad::eOk) return es;
  }
  return es;
}

Acad::ErrorStatus AcDbSortentsTable::swapOrder(AcDbObjectId a, AcDbObjectId b) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!live(a) || !live(b)) return Acad::eInvalidInput;
  // Both handles are read before the entries are erased, since sortHandle() would otherwise fall
  // back to the entities' own. Swapping 10 and 12 stores two entries; swapping again gives both
  // their own handles back and leaves none.
  AcDbHandle ha = sortHandle(a), hb = sortHandle(b);
  m_sort.erase(a), m_sort.erase(b);
  if (hb != a.handle()) m_sort[a] = hb;
  if (ha != b.handle()) m_sort[b] = ha;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getSortHandle(AcDbObjectId id, AcDbHandle& h) const {
  h = sortHandle(id);
  return id.isNull() ? Acad::eNullObjectId : Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second,
                                                                    bool& result) const {
  AcDbObjectIdArray order;
  Acad::ErrorStatus es = getFullDrawOrder(order);
  if (es != Acad::eOk) return es;
  int i = -1, j = -1;
  // The order lists only live entities of the block, so any other id is refused and result is left
  // untouched.
  if (!order.find(first, i) || !order.find(second, j)) return Acad::eInvalidInput;
  result = i < j;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeSoftPointerId(m_block);
  // The count comes first because dwgInFields() needs it to know how many pairs follow. Entries of
  // erased entities are written here, unlike in DXF.
  f->writeUInt32(static_cast<uint32_t>(m_sort.size()));
  for (const auto& [id, h] : m_sort) {
    f->writeSoftPointerId(id);
    f->writeUInt64(h.value());
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSortentsTable::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  f->readSoftPointerId(&m_block);
  uint32_t n = 0;
  if (f->readCount(&n, 16) != Acad::eOk) return f->filerStatus();
  m_sort.clear();
  // Testing the filer's status each time round ends the loop at the first failed read instead of
  // running up to the count.
  for (uint32_t i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    AcDbObjectId id;
    uint64_t h = 0;
    f->readSoftPointerId(&id);
    f->readUInt64(&h);
    m_sort[id] = AcDbHandle(h);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSortentsTable::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbSortentsTable");
  f->writeObjectId(330, m_block);
  for (const auto& [id, h] : m_sort) {
    if (!live(id)) continue;
    f->writeObjectId(331, id);
    f->writeString(5, h.asString());
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSortentsTable::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  m_sort.clear();
  AcDbObjectId pending;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 330) m_block = g.id;
    else if (g.code == 331) pending = g.id;
    else if (g.code == 5 && !pending.isNull()) {
      // A group 5 completes the pair opened by the last 331, and without one it is passed over.
      // Clearing pending afterwards keeps a second group 5 from overwriting the entry; text that
      // is no handle drops the pair.
      AcDbHandle h;
      if (AcDbHandle::fromString(g.text, h)) m_sort[pending] = h;
      pending = AcDbObjectId();
    }
  }
  return Acad::eOk;
}

// Falls back to the block's own order when the dictionary or the table is missing, not to handle
// order. Unlike spaceEntities(), it does not filter out erased entities. space must not be null.
std::vector<AcDbObjectId> cadhostDrawOrder(const AcDbBlockTableRecord* space) {
  std::vector<AcDbObjectId> ids = space->entityIds();
  AcDbStub* xs = space->extensionDictionary().stub();
  auto* dict = xs && !xs->gone && xs->object ? AcDbDictionary::cast(xs->object) : nullptr;
  AcDbObjectId tid;
  if (!dict || dict->getAt("ACAD_SORTENTS", tid) != Acad::eOk) return ids;
  AcDbStub* ts = tid.stub();
  auto* table = ts && !ts->gone && ts->object ? AcDbSortentsTable::cast(ts->object) : nullptr;
  if (!table) return ids;
  std::stable_sort(ids.begin(), ids.end(), [&](AcDbObjectId a, AcDbObjectId b) {
    AcDbHandle ha, hb;
    table->getSortHandle(a, ha);
    table->getSortHandle(b, hb);
    return ha < hb;
  });
  return ids;
}
