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
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {
enum RefKind { kHardOwner, kSoftOwner, kHardPointer, kSoftPointer };

// Records the ids an object files, by kind; nothing else is kept.
class IdCollectFiler : public AcDbDwgFiler {
 public:
  explicit IdCollectFiler(AcDbDatabase* db) : m_db(db) {}
  AcDb::FilerType filerType() const override { return AcDb::kIdFiler; }
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus readBytes(void*, uint64_t) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeBytes(const void*, uint64_t) override { return Acad::eOk; }
  Acad::ErrorStatus readId(AcDbObjectId*) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeId(const AcDbObjectId& id) override { return add(id, kSoftPointer); }
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override { return add(id, kHardOwner); }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override { return add(id, kSoftOwner); }
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override { return add(id, kHardPointer); }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override { return add(id, kSoftPointer); }
  std::vector<std::pair<AcDbObjectId, RefKind>> ids;

 private:
  Acad::ErrorStatus add(const AcDbObjectId& id, RefKind k) {
    if (!id.isNull()) ids.push_back({id, k});
    return Acad::eOk;
  }
  AcDbDatabase* m_db;
};

// Reads a copy stream, translating ids through the map.
class XlateFiler : public AcDbMemoryDwgFiler {
 public:
  XlateFiler(AcDbDatabase* dest, std::vector<unsigned char> data, const std::unordered_map<AcDbStub*, AcDbObjectId>& map)
      : AcDbMemoryDwgFiler(dest, AcDb::kIdXlateFiler, std::move(data)), m_map(map) {}
  Acad::ErrorStatus readId(AcDbObjectId* id) override {
    uint64_t v = 0;
    Acad::ErrorStatus es = readUInt64(&v);
    *id = AcDbObjectId::kNull;
    auto* s = reinterpret_cast<AcDbStub*>(static_cast<uintptr_t>(v));
    if (!s) return es;
    auto it = m_map.find(s);
    if (it != m_map.end()) *id = it->second;
    else if (s->db == database()) *id = AcDbObjectId(s);
    return es;
  }

 private:
  const std::unordered_map<AcDbStub*, AcDbObjectId>& m_map;
};

struct Cloner {
  AcDbDatabase* src;
  AcDbDatabase* dest;
  bool wblock;  // references to records and blocks are carried into dest
  AcDbIdMapping& map;
  std::unordered_map<AcDbStub*, AcDbObjectId> index;
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> toTranslate;  // source, clone
  std::unordered_map<AcDbStub*, AcDbObjectId> owners;               // clone's owner
  std::unordered_set<AcDbStub*> recordNames;                        // clones whose name must stay
  // A copy of a whole drawing: a record dest has by name (a fresh drawing's standard
  // records) takes the source's contents; block records keep their own.
  bool takeSameNamed = false;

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
    if (tableId.isNull() || acdbOpenObject(t, tableId, AcDb::kForWrite) != Acad::eOk) {
      o->close();
      return;
    }
    AcDbObjectId existing;
    bool anonymous = AcDbBlockTableRecord::cast(rec) && AcDbBlockTableRecord::cast(rec)->isAnonymous();
    if (!anonymous && t->getAt(rec->name().c_str(), existing) == Acad::eOk) {
      t->close();
      const bool take = takeSameNamed && !AcDbBlockTableRecord::cast(rec);
      o->close();
      assign(id, existing, take, false);
      if (take) {
        owners[existing.stub()] = tableId;
        recordNames.insert(existing.stub());
        toTranslate.push_back({id, existing});
        follow(id, existing);
      }
      return;
    }
    auto* copy = AcDbSymbolTableRecord::cast(rec->clone());
    o->close();
    AcDbObjectId newId;
    if (!copy || t->add(newId, copy) != Acad::eOk) {
      delete copy;
      t->close();
      return;
    }
    t->close();
    copy->close();
    assign(id, newId, true, false);
    owners[newId.stub()] = tableId;
    recordNames.insert(newId.stub());
    toTranslate.push_back({id, newId});
    follow(id, newId);
  }

  // The dictionary of dest at the place a source dictionary has under the named-object
  // dictionary (made when missing); null when the source one hangs elsewhere.
  AcDbObjectId destDictionaryFor(AcDbObjectId dict, int depth = 0) {
    if (dict == src->namedObjectsDictionaryId()) return dest->namedObjectsDictionaryId();
    if (mapped(dict)) return index[dict.stub()];
    AcDbDictionary* d = nullptr;
    if (depth > 32 || acdbOpenObject(d, dict, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId parent = d->ownerId();
    bool hard = d->isTreatElementsAsHard();
    AcDb::DuplicateRecordCloning merge = d->mergeStyle();
    d->close();
    std::string key;
    AcDbDictionary* p = nullptr;
    if (acdbOpenObject(p, parent, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    Acad::ErrorStatus named = p->nameAt(dict, key);
    p->close();
    AcDbObjectId destParent = named == Acad::eOk ? destDictionaryFor(parent, depth + 1) : AcDbObjectId::kNull;
    if (destParent.isNull() || acdbOpenObject(p, destParent, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId there;
    if (p->getAt(key.c_str(), there) != Acad::eOk) {
      auto* made = new AcDbDictionary;
      made->setTreatElementsAsHard(hard);
      made->setMergeStyle(merge);
      if (p->setAt(key.c_str(), made, there) == Acad::eOk) {
        made->close();
      } else {
        delete made;
        there = AcDbObjectId::kNull;
      }
    }
    p->close();
    auto* e = there.stub() && there.stub()->object ? AcDbDictionary::cast(there.stub()->object) : nullptr;
    if (!e) return AcDbObjectId::kNull;
    assign(dict, there, false, false);
    return there;
  }

  // An object a copied one needs that lives in a named dictionary (an image's
  // definition, a material): dest's entry of that key when it has one, else a copy.
  void carryNamedObject(AcDbObjectId id) {
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, id, AcDb::kForRead) != Acad::eOk) return;
    AcDbObjectId owner = o->ownerId();
    o->close();
    AcDbDictionary* d = nullptr;
    if (acdbOpenObject(d, owner, AcDb::kForRead) != Acad::eOk) return;
    std::string key;
    Acad::ErrorStatus named = d->nameAt(id, key);
    d->close();
    if (named != Acad::eOk) return;
    AcDbObjectId to = destDictionaryFor(owner);
    if (to.isNull() || acdbOpenObject(d, to, AcDb::kForRead) != Acad::eOk) return;
    AcDbObjectId existing;
    bool has = d->getAt(key.c_str(), existing) == Acad::eOk;
    d->close();
    if (has) {
      assign(id, existing, false, false);
      return;
    }
    AcDbObjectId copy = cloneOne(id, to, false, false);
    if (copy.isNull() || acdbOpenObject(d, to, AcDb::kForWrite) != Acad::eOk) return;
    d->cadhostAddEntry(key, copy);
    d->close();
  }

  // Copies one object into dest under the owner.
  AcDbObjectId cloneOne(AcDbObjectId id, AcDbObjectId ownerInDest, bool primary, bool appendToOwner,
                        bool followNow = true) {
    if (mapped(id)) return index[id.stub()];
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, id, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    // The object's own cloning (which tells its reactors), so a class that hands its
    // copy something the file does not hold gets to; the ids are translated below.
    AcDbObject* copy = nullptr;
    const Acad::ErrorStatus made =
        wblock ? o->wblockClone(nullptr, copy, map, primary) : o->deepClone(nullptr, copy, map, primary);
    if (made != Acad::eOk || !copy) {
      o->close();
      delete copy;
      return AcDbObjectId::kNull;
    }
    AcDbObjectId newId;
    if (dest->addAcDbObject(newId, copy) != Acad::eOk) {
      o->close();
      delete copy;
      return AcDbObjectId::kNull;
    }
    o->close();
    copy->close();
    assign(id, newId, true, primary);
    owners[newId.stub()] = ownerInDest;
    toTranslate.push_back({id, newId});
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
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> made;
    for (const AcDbObjectId& id : ids) {
      bool fresh = !mapped(id);
      AcDbObjectId copy = cloneOne(id, owner, true, toBlock, false);
      if (fresh && !copy.isNull()) made.push_back({id, copy});
    }
    for (auto& [id, copy] : made) follow(id, copy);
  }

  void follow(AcDbObjectId id, AcDbObjectId newId) {
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, id, AcDb::kForRead, true) != Acad::eOk) return;
    IdCollectFiler f(src);
    o->dwgOutFields(&f);
    AcDbObjectId owner = o->ownerId();
    o->close();
    for (auto& [ref, kind] : f.ids) {
      if (ref == owner || mapped(ref)) continue;
      if (kind == kHardOwner || kind == kSoftOwner) cloneOne(ref, newId, false, false);
      else if (kind == kHardPointer && wblock && ref.database() == src) {
        AcDbStub* s = ref.stub();
        if (s && s->object && AcDbSymbolTableRecord::cast(s->object)) carryRecord(ref);
        else carryNamedObject(ref);
      }
    }
  }

  // Copies the entries of a source dictionary into one of dest: a key dest lacks gets a
  // copy of the entry (and all it owns); a key both have keeps dest's object, and two
  // dictionaries under one key are merged the same way.
  void mergeDictionary(AcDbObjectId from, AcDbObjectId to, int depth = 0) {
    AcDbDictionary* d = nullptr;
    if (depth > 32 || acdbOpenObject(d, from, AcDb::kForRead) != Acad::eOk) return;
    std::vector<AcDbDictionary::Entry> entries = d->entries();
    d->close();
    auto isDict = [](AcDbObjectId id) {
      AcDbStub* s = id.stub();
      return s && s->object && AcDbDictionary::cast(s->object);
    };
    for (const AcDbDictionary::Entry& e : entries) {
      if (e.id.isErased()) continue;
      if (mapped(e.id)) {
        // Made already for something copied earlier: the rest of its entries still come.
        if (isDict(e.id) && isDict(index[e.id.stub()])) mergeDictionary(e.id, index[e.id.stub()], depth + 1);
        continue;
      }
      AcDbDictionary* target = nullptr;
      if (acdbOpenObject(target, to, AcDb::kForRead) != Acad::eOk) return;
      AcDbObjectId existing;
      bool has = target->getAt(e.key.c_str(), existing) == Acad::eOk;
      target->close();
      if (has) {
        assign(e.id, existing, false, false);
        if (isDict(e.id) && isDict(existing)) mergeDictionary(e.id, existing, depth + 1);
        continue;
      }
      AcDbObjectId copy = cloneOne(e.id, to, false, false);
      if (copy.isNull()) continue;
      if (acdbOpenObject(target, to, AcDb::kForWrite) != Acad::eOk) continue;
      target->cadhostAddEntry(e.key, copy);
      target->close();
    }
  }

  // Members name their groups among their reactors; the copies' groups tell theirs.
  void markGroupMembers() {
    for (auto& [from, to] : toTranslate) {
      AcDbGroup* g = nullptr;
      if (acdbOpenObject(g, to, AcDb::kForRead, true) != Acad::eOk) continue;
      g->cadhostMarkMembers();
      g->close();
    }
  }

  void translate() {
    // The copies are the clone's own to fill, on whatever layer they lie.
    const cadhostdb::LockedLayersOpen fill;
    for (auto& [from, to] : toTranslate) {
      AcDbObject* o = nullptr;
      if (acdbOpenAcDbObject(o, from, AcDb::kForRead, true) != Acad::eOk) continue;
      AcDbMemoryDwgFiler out(src, AcDb::kCopyFiler);
      o->dwgOutFields(&out);
      o->close();
      AcDbObject* c = nullptr;
      if (acdbOpenAcDbObject(c, to, AcDb::kForWrite, true) != Acad::eOk) continue;
      std::string keepName;
      auto* rec = AcDbSymbolTableRecord::cast(c);
      if (rec) keepName = rec->name();
      XlateFiler in(dest, out.takeData(), index);
      c->dwgInFields(&in);
      if (rec && recordNames.count(to.stub())) rec->cadhostSetName(keepName);
      c->setOwnerId(owners[to.stub()]);
      c->cadhostSetErased(false);
      c->close();
    }
  }
};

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
  Cloner c{this, this, false, map, {}, {}, {}, {}};
  bool toBlock = owner.stub() && owner.stub()->object && AcDbBlockTableRecord::cast(owner.stub()->object);
  for (const AcDbObjectId& id : ids)
    if (id.database() != this) return Acad::eWrongDatabase;
  c.clonePrimaries(ids, owner, toBlock);
  c.translate();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                                   AcDb::DuplicateRecordCloning drc, bool) {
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

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out, const AcDbObjectIdArray& ids, const AcGePoint3d& base) {
  out = new AcDbDatabase(true, true);
  AcDbIdMapping map;
  Acad::ErrorStatus es = wblockCloneObjects(ids, out->modelSpaceId(), map, AcDb::kDrcIgnore);
  if (es != Acad::eOk) {
    delete out;
    out = nullptr;
    return es;
  }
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
  AcGePoint3d base = isModelSpace(blockId) ? m_insbase : rec->origin();
  rec->close();
  return wblock(out, ids, base);
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out) {
  out = new AcDbDatabase(true, true);
  AcDbIdMapping map;
  map.setOrigDb(this);
  map.setDestDb(out);
  map.setDeepCloneContext(AcDb::kDcWblock);
  map.setDuplicateRecordCloning(AcDb::kDrcIgnore);
  Cloner c{this, out, true, map, {}, {}, {}, {}};
  c.takeSameNamed = true;
  // The containers every drawing has stand for themselves in the copy, so that what
  // points at them (owners, a layout's block, a draw order's space) lands on the copy's.
  for (int i = 0; i < kTableCount; ++i)
    if (!m_tables[i].isNull() && !out->m_tables[i].isNull()) c.assign(m_tables[i], out->m_tables[i], false, false);
  c.assign(m_nod, out->m_nod, false, false);
  const AcDbObjectId spaces[2] = {modelSpaceId(), paperSpaceId()};
  const AcDbObjectId outSpaces[2] = {out->modelSpaceId(), out->paperSpaceId()};
  for (int k = 0; k < 2; ++k)
    if (!spaces[k].isNull() && !outSpaces[k].isNull()) c.assign(spaces[k], outSpaces[k], false, false);

  // The entities of both spaces, in their order.
  for (int k = 0; k < 2; ++k) {
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, spaces[k], AcDb::kForRead) != Acad::eOk) continue;
    AcDbObjectIdArray ids;
    for (AcDbObjectId id : rec->entityIds())
      if (!id.isErased()) ids.append(id);
    AcDbObjectId xdict = rec->extensionDictionary();
    rec->close();
    c.clonePrimaries(ids, outSpaces[k], true);
    // The space's own dictionary (its draw order) when the copy has none yet.
    AcDbBlockTableRecord* to = nullptr;
    if (!xdict.isResident() || acdbOpenObject(to, outSpaces[k], AcDb::kForWrite) != Acad::eOk) continue;
    if (to->extensionDictionary().isNull()) {
      AcDbObjectId copy = c.cloneOne(xdict, outSpaces[k], false, false);
      if (!copy.isNull()) to->cadhostSetExtDict(copy);
    }
    to->close();
  }
  // Every named record, used or not; blocks bring their entities.
  for (int i = 0; i < kTableCount; ++i) {
    AcDbSymbolTable* t = nullptr;
    if (acdbOpenObject(t, m_tables[i], AcDb::kForRead) != Acad::eOk) continue;
    std::vector<AcDbObjectId> recs = t->recordIds();
    t->close();
    for (const AcDbObjectId& id : recs)
      if (!id.isErased() && !c.mapped(id)) c.carryRecord(id);
  }
  // The named objects: groups, images' definitions, materials, layouts and whatever a
  // plug-in keeps there.
  c.mergeDictionary(m_nod, out->m_nod);
  c.translate();
  c.markGroupMembers();

  auto mappedOr = [&](AcDbObjectId id, AcDbObjectId fallback) {
    auto it = c.index.find(id.stub());
    return it != c.index.end() && it->second.isResident() ? it->second : fallback;
  };
  out->cadhostSetHeader(mappedOr(m_clayer, out->m_clayer), mappedOr(m_textstyle, out->m_textstyle),
                        mappedOr(m_dimstyle, out->m_dimstyle), mappedOr(m_celtype, out->m_celtype));
  out->m_insbase = m_insbase;
  out->m_ltscale = m_ltscale;
  out->m_pdmode = m_pdmode;
  out->m_pdsize = m_pdsize;
  out->m_insunits = m_insunits;
  out->m_tilemode = m_tilemode;
  out->m_pspaceActive = m_pspaceActive;
  out->m_extmin = m_extmin;
  out->m_extmax = m_extmax;
  out->m_ucsorg = m_ucsorg;
  out->m_ucsx = m_ucsx;
  out->m_ucsy = m_ucsy;
  // Saved, the copy is of the drawing's own version.
  out->m_fileVersion = m_fileVersion;
  out->m_fileCodePage = m_fileCodePage;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* name, AcDbDatabase* source, bool) {
  blockId = AcDbObjectId::kNull;
  if (!source || !name || !*name) return Acad::eInvalidInput;
  if (source == this) return Acad::eSelfReference;
  AcDbBlockTable* bt = nullptr;
  Acad::ErrorStatus es = getBlockTable(bt, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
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
  rec->setOrigin(source->insbase());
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
  // The inserted entities are moved into place, on whatever layer they came.
  const cadhostdb::LockedLayersOpen place;
  for (const AcDbIdPair& p : map.pairs()) {
    if (!p.isPrimary()) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, p.value(), AcDb::kForWrite) != Acad::eOk) continue;
    e->transformBy(xform);
    e->close();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  std::unordered_set<AcDbStub*> referenced;
  // An object inside an erased owner (the entities of an erased block) refers to nothing.
  auto inErased = [](const AcDbObject* o) {
    for (int depth = 0; o && depth < 64; ++depth) {
      AcDbStub* owner = o->ownerId().stub();
      if (!owner || !owner->object) return false;
      if (owner->object->isErased()) return true;
      o = owner->object;
    }
    return false;
  };
  for (const AcDbStub& s : m_stubs) {
    if (!s.object || s.object->isErased() || inErased(s.object)) continue;
    IdCollectFiler f(this);
    s.object->dwgOutFields(&f);
    // Its owner's id is the way back to its container, not a use of it.
    bool ownerSkipped = false;
    for (auto& [id, kind] : f.ids) {
      if (!ownerSkipped && kind == kSoftPointer && id == s.object->ownerId()) {
        ownerSkipped = true;
        continue;
      }
      if (kind == kHardPointer || kind == kSoftPointer) referenced.insert(id.stub());
    }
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
  int loaded = 0, present = 0;
  std::string curName, curDesc;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      size_t comma = line.find(',');
      curName = line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1);
      curDesc = comma == std::string::npos ? "" : line.substr(comma + 1);
      continue;
    }
    if (curName.empty() || (line[0] != 'A' && line[0] != 'a')) continue;
    if (!wildcard && AcDbSymbolTable::foldName(curName) != want) {
      curName.clear();
      continue;
    }
    std::vector<double> dashes;
    size_t pos = line.find(',');
    while (pos != std::string::npos) {
      size_t next = line.find(',', pos + 1);
      std::string item = line.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
      if (!item.empty() && item[0] != '[') dashes.push_back(std::strtod(item.c_str(), nullptr));
      pos = next;
    }
    AcDbLinetypeTable* t = nullptr;
    if (getLinetypeTable(t, AcDb::kForWrite) == Acad::eOk) {
      if (t->has(curName.c_str())) {
        ++present;
      } else {
        auto* rec = new AcDbLinetypeTableRecord;
        rec->setName(curName.c_str());
        rec->setComments(curDesc.c_str());
        rec->setNumDashes(static_cast<int>(std::min<size_t>(dashes.size(), 12)));
        double total = 0;
        for (int i = 0; i < rec->numDashes(); ++i) {
          rec->setDashLengthAt(i, dashes[i]);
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
  // A named type the drawing holds already is a duplicate, not a missing one.
  if (wildcard || loaded > 0) return Acad::eOk;
  return present > 0 ? Acad::eDuplicateRecordName : Acad::eKeyNotFound;
}
