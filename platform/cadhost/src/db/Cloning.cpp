// Deep clone, wblock and insert. Objects are copied in two passes: first every object
// to copy gets its clone and id (the given ids in order, then what they own or need,
// as met); then each clone reads its source's fields with every id translated through
// the map, so references between the copies point at the copies.
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <unordered_set>
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {
// The kind decides what copying does: owned objects are cloned with their owner, hard pointers can
// bring table records into another database, and soft pointers bring nothing along.
enum RefKind { kHardOwner, kSoftOwner, kHardPointer, kSoftPointer };

// Records the ids an object files, by kind; nothing else is kept.
class IdCollectFiler : public AcDbDwgFiler {
 public:
  explicit IdCollectFiler(AcDbDatabase* db) : m_db(db) {}
  AcDb::FilerType filerType() const override { return AcDb::kIdFiler; }
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus readBytes(void*, uint64_t) override { return Acad::eNotApplicable; }
  // Plain data is accepted and dropped, so an object's dwgOutFields runs to its end and passes
  // every id.
  Acad::ErrorStatus writeBytes(const void*, uint64_t) override { return Acad::eOk; }
  Acad::ErrorStatus readId(AcDbObjectId*) override { return Acad::eNotApplicable; }
  // An id filed without a kind counts as a soft pointer: it causes no cloning, but purge still
  // sees it as a use.
  Acad::ErrorStatus writeId(const AcDbObjectId& id) override { return add(id, kSoftPointer); }
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override { return add(id, kHardOwner); }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override { return add(id, kSoftOwner); }
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override { return add(id, kHardPointer); }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override { return add(id, kSoftPointer); }
  std::vector<std::pair<AcDbObjectId, RefKind>> ids;

 private:
  Acad::ErrorStatus add(const AcDbObjectId& id, RefKind k) {
    // Repeated ids stay in the list; follow passes over those already mapped.
    if (!id.isNull()) ids.push_back({id, k});
    return Acad::eOk;
  }
  AcDbDatabase* m_db;
};

// Reads a copy stream, translating ids through the map.
class XlateFiler : public AcDbMemoryDwgFiler {
 public:
  // The map is held by reference, so it must outlive the filer and be complete before reading
  // starts.
  XlateFiler(AcDbDatabase* dest, std::vector<unsigned char> data, const std::unordered_map<AcDbStub*, AcDbObjectId>& map)
      : AcDbMemoryDwgFiler(dest, AcDb::kIdXlateFiler, std::move(data)), m_map(map) {}
  Acad::ErrorStatus readId(AcDbObjectId* id) override {
    uint64_t v = 0;
    // The copy stream carries an id as the address of its stub, so the stream only has meaning
    // within the running process.
    Acad::ErrorStatus es = readUInt64(&v);
    *id = AcDbObjectId::kNull;
    auto* s = reinterpret_cast<AcDbStub*>(static_cast<uintptr_t>(v));
    if (!s) return es;
    // A copied object's id becomes its clone's. An unmapped id stays as it is if it already
    // belongs to the database being read into, as in a deep clone within one drawing; any other
    // becomes null, so no clone points into a foreign database.
    auto it = m_map.find(s);
    if (it != m_map.end()) *id = it->second;
    else if (s->db == database()) *id = AcDbObjectId(s);
    return es;
  }

 private:
  const std::unordered_map<AcDbStub*, AcDbObjectId>& m_map;
};

// State of one copying run. The cloning calls fill index, owners and toTranslate, and translate
// must come last, when every clone has its id. Callers set it up with braces, so the order of the
// members matters.
struct Cloner {
  AcDbDatabase* src;
  AcDbDatabase* dest;
  bool wblock;  // references to records and blocks are carried into dest
  AcDbIdMapping& map;
  // The same pairs as the caller's map, keyed by source stub for quick lookup; assign writes both
  // so they agree.
  std::unordered_map<AcDbStub*, AcDbObjectId> index;
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> toTranslate;  // source, clone
  std::unordered_map<AcDbStub*, AcDbObjectId> owners;               // clone's owner
  std::unordered_set<AcDbStub*> recordNames;                        // clones whose name must stay

  bool mapped(AcDbObjectId id) const { return index.count(id.stub()) > 0; }
  void assign(AcDbObjectId key, AcDbObjectId value, bool cloned, bool primary) {
    index[key.stub()] = value;
    map.assign(AcDbIdPair(key, value, cloned, primary));
  }

  // The table of dest that holds records of this class.
  AcDbObjectId destTableFor(const AcDbObject* rec) const {
    for (int i = 0; i < AcDbDatabase::kTableCount; ++i) {
      AcDbSymbolTable* t = nullptr;
      if (acdbOpenObject(t, dest->cadhostTableId(i), AcDb::kForRead) != Acad::eOk) continue;
      // Each table is asked for its record class; a class derived from it fits too.
      bool fits = rec->isKindOf(t->recordClass());
      t->close();
      if (fits) return dest->cadhostTableId(i);
    }
    return AcDbObjectId::kNull;
  }

  // A record referenced from what is copied: the one of the same name in dest
  // (kept as it is), or a copy of it.
  void carryRecord(AcDbObjectId id) {
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, id, AcDb::kForRead, true) != Acad::eOk) return;
    auto* rec = AcDbSymbolTableRecord::cast(o);
    if (!rec) {
      o->close();
      return;
    }
    AcDbObjectId tableId = destTableFor(rec);
    AcDbSymbolTable* t = nullptr;
    // Opened for write because the copy may be added below; destTableFor has closed its own read
    // access by then.
    if (tableId.isNull() || acdbOpenObject(t, tableId, AcDb::kForWrite) != Acad::eOk) {
      o->close();
      return;
    }
    AcDbObjectId existing;
    // An anonymous block's name is only unique within its own drawing, so an equal name in dest
    // says nothing about equal contents. Such blocks are copied, not matched.
    bool anonymous = AcDbBlockTableRecord::cast(rec) && AcDbBlockTableRecord::cast(rec)->isAnonymous();
    if (!anonymous && t->getAt(rec->name().c_str(), existing) == Acad::eOk) {
      t->close();
      o->close();
      // References to the source record will now lead to the one in dest. It gets no toTranslate
      // entry, so its fields are not overwritten.
      assign(id, existing, false, false);
      return;
    }
    auto* copy = AcDbSymbolTableRecord::cast(rec->clone());
    o->close();
    AcDbObjectId newId;
    // The table takes over the copy only when add succeeds; until then it must be deleted here.
    if (!copy || t->add(newId, copy) != Acad::eOk) {
      delete copy;
      t->close();
      return;
    }
    t->close();
    copy->close();
    // Mapped before follow runs, so a chain of references that leads back to this record finds it
    // done and the recursion ends.
    assign(id, newId, true, false);
    owners[newId.stub()] = tableId;
    // translate reads the source's fields over the clone, name included; this entry makes it put
    // back the name the record has in dest.
    recordNames.insert(newId.stub());
    toTranslate.push_back({id, newId});
    follow(id, newId);
  }

  // Copies one object into dest under the owner.
  AcDbObjectId cloneOne(AcDbObjectId id, AcDbObjectId ownerInDest, bool primary, bool appendToOwner,
                        bool followNow = true) {
    // An object met twice is cloned once: the second call returns the first clone and does not
    // append it to the owner again.
    if (mapped(id)) return index[id.stub()];
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, id, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcRxClass* cls = o->isA();
    // Only an empty object of the same class is made here; its fields arrive in translate. A class
    // that cannot create an instance gives no clone.
    AcDbObject* copy = AcDbObject::cast(cls ? cls->create() : nullptr);
    o->close();
    if (!copy) return AcDbObjectId::kNull;
    AcDbObjectId newId;
    if (dest->addAcDbObject(newId, copy) != Acad::eOk) {
      delete copy;
      return AcDbObjectId::kNull;
    }
    copy->close();
    assign(id, newId, true, primary);
    owners[newId.stub()] = ownerInDest;
    toTranslate.push_back({id, newId});
    // Only primaries going into a block are appended. An owned object is named in its owner's own
    // fields, and translate turns that id into the clone's.
    if (appendToOwner) {
      AcDbBlockTableRecord* btr = nullptr;
      if (acdbOpenObject(btr, ownerInDest, AcDb::kForWrite) == Acad::eOk) {
        btr->cadhostAdd(newId);
        btr->close();
      }
    }
    if (followNow) follow(id, newId);
    return newId;
  }

  // The given objects first, in their order, then what each owns or needs.
  void clonePrimaries(const AcDbObjectIdArray& ids, AcDbObjectId owner, bool toBlock) {
    // Two loops, so the primaries get their ids before anything they own. For A and B where A owns
    // C, the clones are made in the order A, B, C.
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> made;
    for (const AcDbObjectId& id : ids) {
      // Tested before cloning, since afterwards the id is mapped either way; a repeated id is then
      // followed once only.
      bool fresh = !mapped(id);
      AcDbObjectId copy = cloneOne(id, owner, true, toBlock, false);
      if (fresh && !copy.isNull()) made.push_back({id, copy});
    }
    for (auto& [id, copy] : made) follow(id, copy);
  }

  // Finds what the source refers to by letting it file itself into an IdCollectFiler, then clones
  // its owned objects under newId. Calls itself through cloneOne and carryRecord until nothing
  // unmapped is left.
  void follow(AcDbObjectId id, AcDbObjectId newId) {
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, id, AcDb::kForRead, true) != Acad::eOk) return;
    IdCollectFiler f(src);
    o->dwgOutFields(&f);
    AcDbObjectId owner = o->ownerId();
    // Closed before the recursion below, which works from the collected list and may open further
    // objects.
    o->close();
    for (auto& [ref, kind] : f.ids) {
      // The link back to the owner is skipped, or copying one entity could draw in the block that
      // holds it.
      if (ref == owner || mapped(ref)) continue;
      if (kind == kHardOwner || kind == kSoftOwner) cloneOne(ref, newId, false, false);
      else if (kind == kHardPointer && wblock && ref.database() == src) {
        AcDbStub* s = ref.stub();
        if (s && s->object && AcDbSymbolTableRecord::cast(s->object)) carryRecord(ref);
      }
    }
  }

  // Second pass: each source writes its fields to memory and its clone reads them through index.
  // It cannot be merged into the first pass, because an object may refer to one that is cloned
  // after it.
  void translate() {
    for (auto& [from, to] : toTranslate) {
      AcDbObject* o = nullptr;
      if (acdbOpenAcDbObject(o, from, AcDb::kForRead, true) != Acad::eOk) continue;
      AcDbMemoryDwgFiler out(src, AcDb::kCopyFiler);
      o->dwgOutFields(&out);
      // The source is closed before its clone is opened, so only one of the two is open at a time.
      o->close();
      AcDbObject* c = nullptr;
      if (acdbOpenAcDbObject(c, to, AcDb::kForWrite, true) != Acad::eOk) continue;
      std::string keepName;
      auto* rec = AcDbSymbolTableRecord::cast(c);
      // Must be taken before dwgInFields replaces it.
      if (rec) keepName = rec->name();
      XlateFiler in(dest, out.takeData(), index);
      c->dwgInFields(&in);
      if (rec && recordNames.count(to.stub())) rec->cadhostSetName(keepName);
      // Set after the read, so the owner chosen while cloning stands whatever the fields brought.
      // A primary's source owner is normally not mapped at all.
      c->setOwnerId(owners[to.stub()]);
      // Sources are opened even when erased, so the clone is marked live explicitly.
      c->cadhostSetErased(false);
      c->close();
    }
  }
};

// False for a null id or one whose object is not loaded. The folded name makes the test
// independent of case.
bool isModelSpace(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  auto* r = s && s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
  return r && AcDbSymbolTable::foldName(r->name()) == "*MODEL_SPACE";
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                                 bool) {
  if (owner.database() != this) return Acad::eWrongDatabase;
  map.setOrigDb(this);
  map.setDestDb(this);
  map.setDeepCloneContext(AcDb::kDcCopy);
  // wblock is false and both databases are this one: clones keep pointing at the same layers and
  // styles as their sources.
  Cloner c{this, this, false, map, {}, {}, {}, {}};
  // With an owner that is not a block, the clones get their owner id but are not entered in any
  // list of it.
  bool toBlock = owner.stub() && owner.stub()->object && AcDbBlockTableRecord::cast(owner.stub()->object);
  // All ids are checked before the first clone is made, so a foreign id leaves the database
  // without partial copies.
  for (const AcDbObjectId& id : ids)
    if (id.database() != this) return Acad::eWrongDatabase;
  c.clonePrimaries(ids, owner, toBlock);
  c.translate();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                                   AcDb::DuplicateRecordCloning drc, bool) {
  // The owner alone decides the destination, which is how insert brings objects from another
  // drawing into this one.
  AcDbDatabase* dest = owner.database();
  if (!dest) return Acad::eNullObjectId;
  map.setOrigDb(this);
  map.setDestDb(dest);
  map.setDeepCloneContext(AcDb::kDcWblkObjects);
  map.setDuplicateRecordCloning(drc);
  Cloner c{this, dest, true, map, {}, {}, {}, {}};
  // Records that already match by name are kept (the ignore rule).
  bool toBlock = owner.stub() && owner.stub()->object && AcDbBlockTableRecord::cast(owner.stub()->object);
  for (const AcDbObjectId& id : ids)
    if (id.database() != this) return Acad::eWrongDatabase;
  c.clonePrimaries(ids, owner, toBlock);
  c.translate();
  return Acad::eOk;
}

// On success the caller owns the new database; on failure it is deleted here and out is null.
Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out, const AcDbObjectIdArray& ids, const AcGePoint3d& base) {
  out = new AcDbDatabase(true, true);
  AcDbIdMapping map;
  Acad::ErrorStatus es = wblockCloneObjects(ids, out->modelSpaceId(), map, AcDb::kDrcIgnore);
  if (es != Acad::eOk) {
    delete out;
    out = nullptr;
    return es;
  }
  // The entities are not moved. With base (5, 5, 0), one at (7, 5, 0) keeps its coordinates, and a
  // later insert as a block uses the base as the block's origin.
  out->setInsbase(base);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out, AcDbObjectId blockId) {
  out = nullptr;
  AcDbBlockTableRecord* rec = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(rec, blockId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectIdArray ids;
  for (AcDbObjectId id : rec->entityIds())
    if (!id.isErased()) ids.append(id);
  // Model space takes the drawing's insertion base, any other block its own origin. Read before
  // rec is closed.
  AcGePoint3d base = isModelSpace(blockId) ? m_insbase : rec->origin();
  rec->close();
  return wblock(out, ids, base);
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out) {
  Acad::ErrorStatus es = wblock(out, modelSpaceId());
  if (es != Acad::eOk) return es;
  // Every named record comes along, used or not.
  AcDbIdMapping map;
  // Starts at 1: records of table 0 come along only where something copied points to them.
  for (int i = 1; i < kTableCount; ++i) {
    AcDbSymbolTable* t = nullptr;
    if (acdbOpenObject(t, m_tables[i], AcDb::kForRead) != Acad::eOk) continue;
    AcDbObjectIdArray recs;
    for (AcDbObjectId id : t->recordIds())
      if (!id.isErased()) recs.append(id);
    t->close();
    AcDbSymbolTable* dt = nullptr;
    if (acdbOpenObject(dt, out->m_tables[i], AcDb::kForRead) != Acad::eOk) continue;
    // The missing records are listed and the table closed first, because carryRecord opens the
    // same table for write.
    AcDbObjectIdArray missing;
    for (const AcDbObjectId& id : recs) {
      auto* r = AcDbSymbolTableRecord::cast(id.stub()->object);
      if (r && !dt->has(r->name().c_str())) missing.append(id);
    }
    dt->close();
    for (const AcDbObjectId& id : missing) {
      // Each record gets a fresh Cloner with an empty index. One already brought along by an
      // earlier record is then found by name in carryRecord and not copied twice.
      Cloner c{this, out, true, map, {}, {}, {}, {}};
      c.carryRecord(id);
      c.translate();
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* name, AcDbDatabase* source, bool) {
  blockId = AcDbObjectId::kNull;
  if (!source || !name || !*name) return Acad::eInvalidInput;
  if (source == this) return Acad::eSelfReference;
  AcDbBlockTable* bt = nullptr;
  Acad::ErrorStatus es = getBlockTable(bt, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  // Checked before anything is made, so an existing definition is neither replaced nor added to.
  if (bt->has(name)) {
    bt->close();
    return Acad::eDuplicateRecordName;
  }
  auto* rec = new AcDbBlockTableRecord;
  es = rec->setName(name);
  if (es == Acad::eOk) es = bt->add(blockId, rec);
  bt->close();
  if (es != Acad::eOk) {
    delete rec;
    return es;
  }
  // The source's insertion base becomes the point that lands on the block reference's position.
  rec->setOrigin(source->insbase());
  // Must be closed before the cloning below, which opens this block for write to append each
  // entity.
  rec->close();
  AcDbBlockTableRecord* ms = nullptr;
  es = acdbOpenObject(ms, source->modelSpaceId(), AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectIdArray ids;
  for (AcDbObjectId id : ms->entityIds())
    if (!id.isErased()) ids.append(id);
  ms->close();
  AcDbIdMapping map;
  return source->wblockCloneObjects(ids, blockId, map, AcDb::kDrcIgnore);
}

Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& xform, AcDbDatabase* source, bool) {
  if (!source) return Acad::eInvalidInput;
  if (source == this) return Acad::eSelfReference;
  AcDbBlockTableRecord* ms = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(ms, source->modelSpaceId(), AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectIdArray ids;
  for (AcDbObjectId id : ms->entityIds())
    if (!id.isErased()) ids.append(id);
  ms->close();
  AcDbIdMapping map;
  es = source->wblockCloneObjects(ids, modelSpaceId(), map, AcDb::kDrcIgnore);
  if (es != Acad::eOk) return es;
  for (const AcDbIdPair& p : map.pairs()) {
    // Only the model-space entities are moved. Block definitions carried along must keep their
    // coordinates, or their references would be shifted twice.
    if (!p.isPrimary()) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, p.value(), AcDb::kForWrite) != Acad::eOk) continue;
    e->transformBy(xform);
    e->close();
  }
  return Acad::eOk;
}

// Erases nothing: it narrows ids to those no live object points to. A linetype used only by an
// unused layer is held back while that layer exists, so after erasing the layer a second call is
// needed to release it.
Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  std::unordered_set<AcDbStub*> referenced;
  for (const AcDbStub& s : m_stubs) {
    if (!s.object || s.object->isErased()) continue;
    IdCollectFiler f(this);
    s.object->dwgOutFields(&f);
    // Ownership does not count as use, since a table owns all its records and none could ever be
    // purged.
    for (auto& [id, kind] : f.ids)
      if (kind == kHardPointer || kind == kSoftPointer) referenced.insert(id.stub());
  }
  // The header's current records are in use too.
  for (AcDbObjectId h : {m_clayer, m_textstyle, m_dimstyle, m_celtype}) referenced.insert(h.stub());
  AcDbObjectIdArray kept;
  for (const AcDbObjectId& id : ids) {
    if (referenced.count(id.stub())) continue;
    AcDbStub* s = id.stub();
    auto* rec = s && s->object ? AcDbSymbolTableRecord::cast(s->object) : nullptr;
    // Records the drawing cannot lose.
    if (rec) {
      std::string n = AcDbSymbolTable::foldName(rec->name());
      if (n == "0" || n == "STANDARD" || n == "BYLAYER" || n == "BYBLOCK" || n == "CONTINUOUS" || n == "ACAD" ||
          n == "*MODEL_SPACE" || n == "*PAPER_SPACE" || n == "*ACTIVE")
        continue;
    }
    // Ids that are not table records get here too if nothing refers to them; the order of the
    // input is kept.
    kept.append(id);
  }
  ids = kept;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::loadLineTypeFile(const ACHAR* name, const ACHAR* filename) {
  if (!name || !filename) return Acad::eInvalidInput;
  std::string path;
  if (acdbHostApplicationServices()->findFile(path, filename, this) != Acad::eOk) return Acad::eFileNotFound;
  std::ifstream in(path);
  if (!in) return Acad::eFileAccessErr;
  std::string line, want = AcDbSymbolTable::foldName(name);
  bool wildcard = want == "*";
  int loaded = 0;
  std::string curName, curDesc;
  while (std::getline(in, line)) {
    // Files with CR LF line ends leave the CR on the line, where it would end up in the
    // description.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    // A header line is *name,description. For "*DASHED,long gaps" the comma is at 7, so the name
    // is the 6 characters from 1. Without a comma the whole rest is the name.
    if (line[0] == '*') {
      size_t comma = line.find(',');
      curName = line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1);
      curDesc = comma == std::string::npos ? "" : line.substr(comma + 1);
      continue;
    }
    // A definition counts only after a header, and only when it starts with the alignment letter
    // A.
    if (curName.empty() || (line[0] != 'A' && line[0] != 'a')) continue;
    if (!wildcard && AcDbSymbolTable::foldName(curName) != want) {
      // Dropping the name also skips any further lines up to the next header.
      curName.clear();
      continue;
    }
    std::vector<double> dashes;
    // Starts at the comma behind the alignment letter: "A,.5,-.25" gives the dashes 0.5 and -0.25.
    size_t pos = line.find(',');
    while (pos != std::string::npos) {
      size_t next = line.find(',', pos + 1);
      std::string item = line.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
      if (!item.empty() && item[0] != '[') dashes.push_back(std::strtod(item.c_str(), nullptr));
      pos = next;
    }
    AcDbLinetypeTable* t = nullptr;
    if (getLinetypeTable(t, AcDb::kForWrite) == Acad::eOk) {
      // A linetype already in the table is kept as it is and not counted as loaded.
      if (!t->has(curName.c_str())) {
        auto* rec = new AcDbLinetypeTableRecord;
        rec->setName(curName.c_str());
        rec->setComments(curDesc.c_str());
        // At most 12 dashes are kept, and the pattern length is summed over the kept ones only.
        rec->setNumDashes(static_cast<int>(std::min<size_t>(dashes.size(), 12)));
        double total = 0;
        for (int i = 0; i < rec->numDashes(); ++i) {
          rec->setDashLengthAt(i, dashes[i]);
          // Gaps are negative, so absolute values are added: 0.5 and -0.25 give a length of 0.75.
          total += std::fabs(dashes[i]);
        }
        rec->setPatternLength(total);
        if (t->add(rec) == Acad::eOk) {
          rec->close();
          ++loaded;
        } else {
          delete rec;
        }
      }
      t->close();
    }
    curName.clear();
  }
  // With "*" the result is eOk even if nothing was added; for a single name it is eOk only if this
  // call added the record.
  return loaded > 0 || (!wildcard) ? (loaded > 0 ? Acad::eOk : Acad::eKeyNotFound) : Acad::eOk;
}
