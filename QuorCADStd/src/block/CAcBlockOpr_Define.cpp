/*
 * Builds and fills block table records from entities, from a record of another database or from a
 * drawing file. New content arrives in one of two ways: ids are cloned straight into an open
 * database's record, or CopyRecord writes a whole record to a temporary database and inserts that.
 * The overloads taking names or files resolve them to ids and databases first and then use the
 * same two ways. Objects are opened and closed by hand, so an early return has to close what was
 * opened before it. Failure shows as a null id, an empty array or 0.
 */
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbSymbolTable.h"

namespace {

// The null test comes first so that callers can check a single pointer for both a null id and an
// id without a database.
AcDbDatabase* DatabaseOf(AcDbObjectId id) { return id.isNull() ? nullptr : id.database(); }

// The record written out of its database and inserted into the target under the name;
// the temporary database goes whatever happens.
AcDbObjectId CopyRecord(AcDbDatabase* source, AcDbObjectId record, const std::string& name, AcDbDatabase* target) {
  if (!source || !target) return AcDbObjectId::kNull;
  AcDbDatabase* out = nullptr;
  if (source->wblock(out, record) != Acad::eOk || !out) {
    // A failed wblock may or may not have set out; deleting a null pointer does nothing, so both
    // cases end here.
    delete out;
    return AcDbObjectId::kNull;
  }
  std::unique_ptr<AcDbDatabase> written(out);
  AcDbObjectId inserted;
  // The last argument keeps the source database intact, so written still owns a whole database to
  // destroy on return.
  if (target->insert(inserted, name.c_str(), written.get(), true) != Acad::eOk) return AcDbObjectId::kNull;
  return inserted;
}

// A drawing file read into a database of its own, or null.
std::unique_ptr<AcDbDatabase> ReadDrawing(const std::string& file) {
  // No default drawing is built, because readDwgFile needs an empty database to read into.
  auto db = std::make_unique<AcDbDatabase>(false, false);
  if (db->readDwgFile(file.c_str(), CAcOpr::DbOpenMode(0x40), false, nullptr) != Acad::eOk) return nullptr;
  return db;
}

}  // namespace

AcDbObjectId CAcBlockOpr::AddToBlock(AcDbEntity* entity, AcDbObjectId record, int close) {
  if (!record.isValid()) return AcDbObjectId::kNull;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForWrite) != Acad::eOk || !rec) return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (rec->appendAcDbEntity(id, entity) != Acad::eOk) {
    // A null object id means that no database owns the entity, so it is freed here. An entity with
    // an id belongs to its database and must not be deleted.
    if (entity && entity->objectId().isNull()) delete entity;
    rec->close();
    return AcDbObjectId::kNull;
  }
  // With close at 0 the entity stays open and the caller must close it, as the matrix form of
  // InsertBlockReference does.
  if (close) entity->close();
  rec->close();
  return id;
}

AcDbObjectId CAcBlockOpr::AddToBlock(AcDbEntity* entity, std::string record, AcDbDatabase* db, int close) {
  AcDbObjectId id;
  // The status is not tested here: an id left null is stopped by the isValid check of the overload
  // below.
  getBlockId(id, record, db);
  return AddToBlock(entity, id, close);
}

// The caller's ids array is filtered in place: entries that do not open, proxies and erased
// objects are gone from it afterwards.
AcArray<AcDbObjectId> CAcBlockOpr::CopyObjToBlockRecord(AcArray<AcDbObjectId>& ids, AcDbObjectId record) {
  AcArray<AcDbObjectId> copies;
  if (ids.length() == 0) return copies;
  // Runs backwards so that removeAt shifts only entries already checked. With a, b, c and b
  // dropped at index 1, c moves to 1 and the loop goes on with 0.
  for (int i = ids.length() - 1; i >= 0; --i) {
    AcDbObject* obj = nullptr;
    bool drop = acdbOpenObject(obj, ids[i], AcDb::kForRead) != Acad::eOk || !obj;
    if (!drop) {
      drop = obj->isAProxy() || obj->isErased();
      obj->close();
    }
    if (drop) ids.removeAt(i);
  }
  // One owner stands for the whole list: its database decides below between cloning within a
  // drawing and across drawings.
  const AcDbObjectId owner = CAcOpr::GetObjectOwnerId(ids);
  AcDbDatabase* target = DatabaseOf(record);
  if (owner.isNull() || !target) return copies;
  AcDbIdMapping map;
  // Across drawings the objects' own database writes them out into the record.
  if (DatabaseOf(owner) == target)
    target->deepCloneObjects(ids, record, map, false);
  else
    DatabaseOf(owner)->wblockCloneObjects(ids, record, map, AcDb::kDrcIgnore, false);
  AcDbIdMappingIter it(map);
  for (it.start(); !it.done(); it.next()) {
    AcDbIdPair pair;
    // The map also holds objects cloned along with the requested ones; isPrimary keeps those that
    // were asked for. The result follows the map's order, so copies[i] need not be the copy of
    // ids[i].
    if (it.getMap(pair) && pair.isCloned() && pair.isPrimary()) copies.append(pair.value());
  }
  return copies;
}

AcArray<AcDbObjectId> CAcBlockOpr::CopyObjToBlockRecord(AcArray<AcDbObjectId>& ids, std::string record,
                                                        AcDbDatabase* db) {
  AcDbObjectId id;
  if (getBlockId(id, record, db) != Acad::eOk) return {};
  return CopyObjToBlockRecord(ids, id);
}

// Goes through the array form with a list of one, so a proxy or erased object is filtered out and
// gives a null id.
AcDbObjectId CAcBlockOpr::CopyObjToBlockRecord(AcDbObjectId id, AcDbObjectId record) {
  AcArray<AcDbObjectId> one;
  one.append(id);
  const AcArray<AcDbObjectId> copies = CopyObjToBlockRecord(one, record);
  return copies.length() ? copies[0] : AcDbObjectId::kNull;
}

AcDbObjectId CAcBlockOpr::CopyObjToBlockRecord(AcDbObjectId id, std::string record, AcDbDatabase* db) {
  AcDbObjectId rec;
  if (getBlockId(rec, record, db) != Acad::eOk) return AcDbObjectId::kNull;
  return CopyObjToBlockRecord(id, rec);
}

// An existing record of that name is returned unchanged. With create at 0 this is a lookup only,
// and the table is never opened for write.
AcDbObjectId CAcBlockOpr::CreateBlockRecord(std::string name, AcDbDatabase* db, int create) {
  if (name.empty() || !db) return AcDbObjectId::kNull;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (table->getAt(name.c_str(), id) == Acad::eOk && !id.isNull()) {
    table->close();
    return id;
  }
  if (!create) {
    table->close();
    return AcDbObjectId::kNull;
  }
  auto* rec = new AcDbBlockTableRecord;
  // The name is set before add because the table files the record under it. If any of the three
  // steps fails, the table has not taken the record, so it is deleted rather than closed.
  if (rec->setName(name.c_str()) != Acad::eOk || table->upgradeOpen() != Acad::eOk ||
      table->add(id, rec) != Acad::eOk) {
    table->close();
    delete rec;
    return AcDbObjectId::kNull;
  }
  table->close();
  rec->close();
  return id;
}

AcDbObjectId CAcBlockOpr::CreateBlockRecord(AcArray<AcDbObjectId>& ids, std::string name, AcGePoint3d base,
                                            AcDbDatabase* target, int replace) {
  if (ids.length() == 0 || !target) return AcDbObjectId::kNull;
  const AcDbObjectId owner = CAcOpr::GetObjectOwnerId(ids);
  if (owner.isNull()) return AcDbObjectId::kNull;
  AcDbBlockTable* table = nullptr;
  if (target->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return AcDbObjectId::kNull;
  AcDbObjectId existing;
  table->getAt(name.c_str(), existing);
  table->close();
  // Without replace an existing record wins: neither ids nor base has any effect on it.
  if (!replace && !existing.isNull()) return existing;
  // Replacing redefines the record in place: its references keep a definition to show.
  AcArray<AcDbObjectId> old;
  // The old members are listed before cloning. Listed afterwards, they would include the new
  // clones, and the clearing at the end would remove those too.
  if (!existing.isNull()) old = GetMembersInBlock(existing);
  const AcDbObjectId record = existing.isNull() ? CreateBlockRecord(name, target, 1) : existing;
  if (record.isNull()) return AcDbObjectId::kNull;
  const AcGePoint3d oldOrigin = GetBlkRecOrigin(record);
  SetBlkRecOrigin(record, base);
  AcDbIdMapping map;
  const Acad::ErrorStatus es = DatabaseOf(owner) == target
                                   ? target->deepCloneObjects(ids, record, map, false)
                                   : DatabaseOf(owner)->wblockCloneObjects(ids, record, map, AcDb::kDrcIgnore, false);
  if (es != Acad::eOk) {
    // No half-filled definition stays: a new record goes, a replaced one keeps its old self.
    if (existing.isNull()) {
      CAcEntOpr::ClearEntity(record);
    } else {
      AcDbIdMappingIter it(map);
      for (it.start(); !it.done(); it.next()) {
        AcDbIdPair pair;
        // The map tells the clones that were made before the failure from the old members, which
        // stay.
        if (it.getMap(pair) && pair.isCloned() && pair.isPrimary()) CAcEntOpr::ClearEntity(pair.value());
      }
      SetBlkRecOrigin(record, oldOrigin);
    }
    return AcDbObjectId::kNull;
  }
  // The old members go only once cloning has succeeded, as the failure branch above relies on them
  // still being there. For a new record the list is empty.
  CAcEntOpr::ClearEntity(old);
  SetBlkRecOrigin(record);
  return record;
}

AcDbObjectId CAcBlockOpr::CreateBlockRecord(AcDbDatabase* source, std::string sourceName, std::string newName,
                                            AcDbDatabase* target, int replace) {
  if (newName.empty()) newName = sourceName;
  AcDbObjectId present;
  // This comes before the source is looked at, so a null source does no harm when the target
  // already has the block.
  if (!replace && getBlockId(present, newName, target) == Acad::eOk) return present;
  AcDbObjectId record;
  if (!source || getBlockId(record, sourceName, source) != Acad::eOk) return AcDbObjectId::kNull;
  return CopyRecord(source, record, newName, target);
}

AcDbObjectId CAcBlockOpr::CreateBlockRecord(AcDbObjectId sourceRecord, AcDbDatabase* target, std::string name,
                                            int replace) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, sourceRecord, AcDb::kForRead) != Acad::eOk || !rec) return AcDbObjectId::kNull;
  if (name.empty()) rec->getName(name);
  rec->close();
  if (!replace) {
    const AcDbObjectId present = getBlockId(name, target);
    if (!present.isNull()) return present;
  }
  const AcDbObjectId inserted = CopyRecord(DatabaseOf(sourceRecord), sourceRecord, name, target);
  if (inserted.isNull()) return AcDbObjectId::kNull;
  // Of the forms that use CopyRecord, this one alone resets the origin of the inserted record to
  // 0,0,0.
  if (SetBlkRecOrigin(inserted, AcGePoint3d::kOrigin) != Acad::eOk) return AcDbObjectId::kNull;
  return inserted;
}

AcDbObjectId CAcBlockOpr::CreateBlockRecord(std::string file, std::string sourceName, std::string newName,
                                            AcDbDatabase* target, int replace) {
  if (newName.empty()) newName = sourceName;
  // Checked before the file is read, so a block that is already present costs no parsing.
  if (!replace) {
    const AcDbObjectId present = getBlockId(newName, target);
    if (!present.isNull()) return present;
  }
  std::unique_ptr<AcDbDatabase> drawing = ReadDrawing(file);
  if (!drawing) return AcDbObjectId::kNull;
  const AcDbObjectId record = getBlockId(sourceName, drawing.get());
  if (record.isNull()) return AcDbObjectId::kNull;
  return CopyRecord(drawing.get(), record, newName, target);
}

// Here the file is the target: it is read, given the block and saved over itself. With replace at
// 0 and the name already present, the file is saved with its old block and the result is still 1.
int CAcBlockOpr::CreateBlockRecord(AcArray<AcDbObjectId>& ids, std::string file, std::string name, AcGePoint3d base,
                                   int replace) {
  std::unique_ptr<AcDbDatabase> drawing = ReadDrawing(file);
  if (!drawing) return 0;
  if (CreateBlockRecord(ids, name, base, drawing.get(), replace).isNull()) return 0;
  return drawing->saveAs(file.c_str(), true) == Acad::eOk ? 1 : 0;
}
