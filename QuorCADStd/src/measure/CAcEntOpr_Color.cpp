/*
 * Sets the colour of entities by id and, for a block reference, carries the change into its
 * attributes and its definition. SetColor lets Recolour change the entity and collect the
 * attribute and definition ids, then treats the attributes, and last sends the definition through
 * ByBlock, which calls itself for nested blocks. Entities on locked layers are left alone
 * throughout.
 */
#include <memory>
#include <set>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

constexpr int kByBlock = 0;

// A layer that cannot be read counts as not locked.
bool OnLockedLayer(const AcDbEntity* entity) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) != Acad::eOk || !layer) return false;
  const bool locked = layer->isLocked();
  layer->close();
  return locked;
}

// Sets the colour of one entity in place; the attribute ids and definition of a block
// reference go to the caller, which goes on after the entity is closed.
bool Recolour(AcDbObjectId id, int colour, AcArray<AcDbObjectId>* attributes,
              AcDbObjectId* definition) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk || !entity) return false;
  if (OnLockedLayer(entity)) {
    entity->close();
    return false;
  }
  const bool done = CAcEntOpr::SetColorIndex(entity, colour) == 1;
  // Reached only for an entity on an unlocked layer, so a locked nested reference yields no ids
  // and its definition is not entered through it.
  if (auto* ref = AcDbBlockReference::cast(entity); ref && attributes && definition) {
    *definition = ref->blockTableRecord();
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    if (it)
      for (it->start(); !it->done(); it->step(false, true)) attributes->append(it->objectId());
  }
  entity->close();
  return done;
}

// The entities of a definition take the colour of the reference that shows them.
void ByBlock(AcDbObjectId record, std::set<AcDbObjectId>& seen) {
  // The set stops both repeated work and endless descent when definitions refer to each other.
  if (record.isNull() || !seen.insert(record).second) return;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForRead) != Acad::eOk || !rec) return;
  AcDbBlockTableRecordIterator* raw = nullptr;
  const Acad::ErrorStatus es = rec->newIterator(raw, true, true);
  // Closed before any member is changed; the ids are gathered first, so no entity is edited while
  // the iterator runs.
  rec->close();
  if (es != Acad::eOk || !raw) return;
  std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
  AcArray<AcDbObjectId> members;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) == Acad::eOk) members.append(id);
  }
  for (int i = 0; i < members.length(); ++i) {
    AcArray<AcDbObjectId> attributes;
    AcDbObjectId nested;
    Recolour(members[i], kByBlock, &attributes, &nested);
    for (int k = 0; k < attributes.length(); ++k)
      Recolour(attributes[k], kByBlock, nullptr, nullptr);
    // nested stays null for a member that is no block reference, and the call then returns at
    // once.
    ByBlock(nested, seen);
  }
}

}  // namespace

AcArray<AcDbObjectId> CAcEntOpr::SetColor(AcDbObjectId id, int colour, AcDbDatabase* db) {
  AcArray<AcDbObjectId> done;
  AcArray<AcDbObjectId> attributes;
  AcDbObjectId definition;
  // db serves only as a switch: null recolours the entity alone, anything else includes attributes
  // and definition.
  if (!Recolour(id, colour, db ? &attributes : nullptr, db ? &definition : nullptr)) return done;
  done.append(id);
  if (!db) return done;
  for (int i = 0; i < attributes.length(); ++i) Recolour(attributes[i], colour, nullptr, nullptr);
  std::set<AcDbObjectId> seen;
  // The definition is shared, so its other references will also show their own colour through it.
  ByBlock(definition, seen);
  return done;
}

// Returns only the ids whose colour was set, so it may be shorter than ids.
AcArray<AcDbObjectId> CAcEntOpr::SetColor(const AcArray<AcDbObjectId>& ids, int colour,
                                          AcDbDatabase* db) {
  AcArray<AcDbObjectId> done;
  for (int i = 0; i < ids.length(); ++i) done.append(SetColor(ids[i], colour, db));
  return done;
}
