/*
 * Holds one drawing: its objects through stubs, its symbol tables and dictionaries, its header
 * settings, and its link to a file on disk. Objects are reached through stubs, which stay at a
 * fixed address while the object behind them may come and go. A process-wide registry maps serial
 * numbers to live databases, so a name made of serial and index can be resolved from any thread.
 * Reading a file fills a second database and swaps the contents in; undo is passed on to the
 * recorder.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include "DatabaseFiles.h"
#include "UndoRecorder.h"
#include "services/SupportFolder.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/SymbolNamesFreed.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbTransactionManager.h"

AcRxClass* AcDbDatabase::desc() { return acrxFindClass("AcDbDatabase"); }
AcRxClass* AcDbDatabase::isA() const { return desc(); }

namespace {
// The live databases by serial, for entity names. Databases may be made on worker
// threads (side databases), so the table is locked.
struct DatabaseRegistry {
  // Guards live and next; generation is also read without it.
  std::mutex lock;
  std::unordered_map<uint64_t, AcDbDatabase*> live;
  uint64_t next = 1;
  // Bumped on every change, so a thread's cached look-up knows when it may be stale.
  std::atomic<uint64_t> generation{1};
};
DatabaseRegistry& databaseRegistry() {
  static DatabaseRegistry* r = new DatabaseRegistry;  // never destroyed: databases may outlive static teardown
  return *r;
}
}  // namespace

AcDbDatabase::AcDbDatabase(bool buildDefault, bool)
    : m_tm(std::make_unique<AcDbTransactionManager>(this)), m_recorder(std::make_unique<AcDbUndoRecorder>(this)) {
  {
    // Number and entry are made under one lock, so two threads cannot get the same serial. The
    // database is registered before its default drawing is built, so names resolve during the
    // build.
    DatabaseRegistry& r = databaseRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    m_serial = r.next++;
    r.live[m_serial] = this;
    r.generation.fetch_add(1, std::memory_order_release);
  }
  if (buildDefault) buildDefaultDrawing();
}

// Turns a serial and a stub index back into the stub. The result is null when the database is gone
// or the index lies past its stubs.
AcDbStub* AcDbDatabase::cadhostStubOf(uint64_t serial, uint64_t index) {
  // Names come in runs of one drawing: the last look-up is kept per thread and used
  // while no database has come, gone or swapped since.
  struct Last {
    // The registry's generation starts at 1, so a thread's first look-up never matches this 0 and
    // goes to the table.
    uint64_t generation = 0, serial = 0;
    AcDbDatabase* db = nullptr;
  };
  thread_local Last last;
  DatabaseRegistry& r = databaseRegistry();
  const uint64_t now = r.generation.load(std::memory_order_acquire);
  AcDbDatabase* db = nullptr;
  if (last.generation == now && last.serial == serial) {
    db = last.db;
  } else {
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.live.find(serial);
    db = it == r.live.end() ? nullptr : it->second;
    // Writers raise the generation while holding the lock, so the value read here belongs to the
    // table just searched, while the one read earlier may be older. A miss is remembered too.
    last = Last{r.generation.load(std::memory_order_relaxed), serial, db};
  }
  if (!db) return nullptr;
  std::deque<AcDbStub>& stubs = db->m_stubs;
  return index < stubs.size() ? &stubs[index] : nullptr;
}

AcDbDatabase::~AcDbDatabase() {
  {
    // The entry goes first, so a look-up that starts later finds no database rather than one whose
    // objects are being deleted.
    DatabaseRegistry& r = databaseRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    r.live.erase(m_serial);
    r.generation.fetch_add(1, std::memory_order_release);
  }
  for (AcDbStub& s : m_stubs) {
    // The database owns its objects, so pointers to them end here.
    delete s.object;
    s.object = nullptr;
    s.gone = true;
  }
}

AcDbStub* AcDbDatabase::HandleIndex::find(uint64_t h) const {
  // An empty slot does not settle the matter: a handle put in the map earlier may have been
  // overtaken by the vector's growth since, so the map is asked as well.
  if (h < dense_.size() && dense_[h]) return dense_[h];
  if (sparse_.empty()) return nullptr;
  const auto it = sparse_.find(h);
  return it == sparse_.end() ? nullptr : it->second;
}

// With an empty vector, handle 100 grows it to 101 slots. Handle 5000 then lies beyond 2 * 101 +
// 4096 = 4298 and goes to the map.
void AcDbDatabase::HandleIndex::set(uint64_t h, AcDbStub* s) {
  // A handle up to about twice as far as the handles so far grows the vector; one
  // beyond that (a drawing's odd handle) would leave most of it empty.
  if (h >= dense_.size() && h < 2 * static_cast<uint64_t>(dense_.size()) + 4096) dense_.resize(h + 1, nullptr);
  if (h < dense_.size()) {
    dense_[h] = s;
    // Drops an entry made before the vector reached this handle, so that it cannot come back once
    // the slot is cleared.
    if (!sparse_.empty()) sparse_.erase(h);
  } else {
    sparse_[h] = s;
  }
}

void AcDbDatabase::HandleIndex::erase(uint64_t h) {
  if (h < dense_.size()) dense_[h] = nullptr;
  if (!sparse_.empty()) sparse_.erase(h);
}

AcDbStub* AcDbDatabase::cadhostNewStub(AcDbHandle h) {
  // A deque does not move its elements when it grows at the end, so stub pointers held by the
  // handle index and by object ids stay good. A vector here would break them.
  m_stubs.emplace_back();
  AcDbStub* s = &m_stubs.back();
  // The index is the stub's position in the deque, which is what cadhostStubOf looks up; stubs
  // must therefore never be taken out or reordered.
  s->index = m_stubs.size() - 1;
  s->db = this;
  s->handle = h;
  m_byHandle.set(h.value(), s);
  // Keeps the seed above each handle handed in. With the seed at 32, handle 80 moves it to 81,
  // while handle 10 leaves it alone.
  if (!(h < m_handseed)) m_handseed = AcDbHandle(h.value() + 1);
  return s;
}

// On success the database owns the object, which is left open for write; the caller closes it. On
// an error nothing was taken over.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  if (!obj) return Acad::eNullObjectPointer;
  if (obj->database()) return Acad::eAlreadyInDb;
  // The seed is the next free handle, and cadhostNewStub moves it on.
  AcDbStub* s = cadhostNewStub(m_handseed);
  s->object = obj;
  obj->cadhostAttach(s, obj->ownerId());
  if (m_recorder->recording()) m_recorder->created(obj);
  obj->cadhostResetOpen();
  obj->cadhostOpen(AcDb::kForWrite);
  id = AcDbObjectId(s);
  obj->cadhostAddedToDatabase();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* obj) {
  AcDbObjectId id;
  return addAcDbObject(id, obj);
}

Acad::ErrorStatus AcDbDatabase::cadhostAddWithHandle(AcDbObject* obj, AcDbHandle h, AcDbObjectId& id) {
  if (!obj) return Acad::eNullObjectPointer;
  if (h.isNull()) return addAcDbObject(id, obj);
  // A stub may already exist without an object, made by getAcDbObjectId for a reference met before
  // its target. Filling that stub makes the ids given out earlier lead to the object.
  AcDbStub* s = m_byHandle.find(h.value());
  if (s) {
    if (s->object) return Acad::eHandleInUse;
    s->gone = false;
  } else {
    s = cadhostNewStub(h);
  }
  s->object = obj;
  obj->cadhostAttach(s, obj->ownerId());
  if (m_recorder->recording()) m_recorder->created(obj);
  obj->cadhostResetOpen();
  obj->cadhostOpen(AcDb::kForWrite);
  id = AcDbObjectId(s);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool create, const AcDbHandle& h, uint32_t) {
  id = AcDbObjectId::kNull;
  if (h.isNull()) return Acad::eNullHandle;
  // Finds the stub whether or not it has an object yet, so eOk does not mean that the id can be
  // opened.
  if (AcDbStub* known = m_byHandle.find(h.value())) {
    id = AcDbObjectId(known);
    return Acad::eOk;
  }
  if (!create) return Acad::eUnknownHandle;
  // Reserves the handle with an empty stub, which cadhostAddWithHandle can fill later.
  AcDbStub* s = cadhostNewStub(h);
  id = AcDbObjectId(s);
  return Acad::eOk;
}

void AcDbDatabase::cadhostRemoveObject(AcDbStub* s) {
  if (!s) return;
  // Has to be asked before the delete, while the object's class can still be read.
  if (s->object && AcDbSymbolTableRecord::cast(s->object)) cadhostNoteSymbolNameFreed();
  delete s->object;
  s->object = nullptr;
  // The stub stays in the deque, so ids that point to it find it marked gone instead of dangling.
  // Only the handle is forgotten.
  s->gone = true;
  m_byHandle.erase(s->handle.value());
}

int32_t AcDbDatabase::approxNumObjects() const {
  int32_t n = 0;
  // Walks all stubs on each call, passing over empty ones and erased objects.
  for (const AcDbStub& s : m_stubs)
    if (s.object && !s.object->isErased()) ++n;
  return n;
}

void AcDbDatabase::cadhostBeforeChange(AcDbObject* obj) { m_recorder->beforeChange(obj); }
void AcDbDatabase::cadhostCreated(AcDbObject* obj) { m_recorder->created(obj); }

// Uses the same stub again, so ids from before the removal work once more. The handle is entered
// anew because cadhostRemoveObject took it out of the index.
void AcDbDatabase::cadhostRestoreObject(AcDbStub* s, AcDbObject* obj) {
  s->object = obj;
  s->gone = false;
  m_byHandle.set(s->handle.value(), s);
  cadhostNoteChange();
}

// ---- default drawing ----

namespace {
template <class Table>
AcDbObjectId makeTable(AcDbDatabase* db, AcDbObjectId nod) {
  auto* t = new Table;
  AcDbObjectId id;
  db->addAcDbObject(id, t);
  t->setOwnerId(nod.isNull() ? AcDbObjectId::kNull : AcDbObjectId::kNull);
  t->close();
  return id;
}

// Takes over rec in any case: the table gets it, or it is deleted when the table cannot be opened
// or refuses it. The new record is closed before the table.
template <class Table, class Record>
AcDbObjectId addRecord(AcDbObjectId tableId, Record* rec, const char* name) {
  Table* t = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(t, tableId, AcDb::kForWrite) != Acad::eOk) {
    delete rec;
    return id;
  }
  rec->setName(name);
  if (t->add(id, rec) == Acad::eOk) rec->close();
  else delete rec;
  t->close();
  return id;
}
}  // namespace

void AcDbDatabase::buildDefaultDrawing() { cadhostCompleteDrawing(); }

namespace {
// The id stays null both when the name is absent and when the table cannot be opened.
template <class Table>
AcDbObjectId existing(AcDbObjectId tableId, const char* name) {
  Table* t = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(t, tableId, AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name, id);
  t->close();
  return id;
}

// make() runs only when the record is missing, so a record the drawing already has is neither
// replaced nor changed.
template <class Table, class Make>
AcDbObjectId ensureRecord(AcDbObjectId tableId, const char* name, Make make) {
  AcDbObjectId id = existing<Table>(tableId, name);
  return id.isNull() ? addRecord<Table>(tableId, make(), name) : id;
}
}  // namespace

void cadhostCompleteLayouts(AcDbDatabase* db);

// Adds what every drawing has and a file may lack: the tables, the named-object and
// group dictionaries, the spaces, layer "0", the standard line types and styles.
void AcDbDatabase::cadhostCompleteDrawing() {
  // With undo off no undo group can begin while the missing parts go in. The earlier setting is
  // put back on the last line, so an early return added between would leave undo off.
  bool undo = m_undoOn;
  m_undoOn = false;
  // Each part is made only if absent, so calling this on a complete drawing adds no second copy.
  if (m_tables[kBlock].isNull()) m_tables[kBlock] = makeTable<AcDbBlockTable>(this, {});
  if (m_tables[kLayer].isNull()) m_tables[kLayer] = makeTable<AcDbLayerTable>(this, {});
  if (m_tables[kStyle].isNull()) m_tables[kStyle] = makeTable<AcDbTextStyleTable>(this, {});
  if (m_tables[kLtype].isNull()) m_tables[kLtype] = makeTable<AcDbLinetypeTable>(this, {});
  if (m_tables[kView].isNull()) m_tables[kView] = makeTable<AcDbViewTable>(this, {});
  if (m_tables[kUcs].isNull()) m_tables[kUcs] = makeTable<AcDbUCSTable>(this, {});
  if (m_tables[kVport].isNull()) m_tables[kVport] = makeTable<AcDbViewportTable>(this, {});
  if (m_tables[kAppId].isNull()) m_tables[kAppId] = makeTable<AcDbRegAppTable>(this, {});
  if (m_tables[kDimStyle].isNull()) m_tables[kDimStyle] = makeTable<AcDbDimStyleTable>(this, {});

  // The id may be set and still have no object behind it, for instance a handle that was referred
  // to but never filled; that counts as missing.
  if (m_nod.isNull() || !m_nod.isResident()) {
    auto* nod = new AcDbDictionary;
    addAcDbObject(m_nod, nod);
    nod->close();
  }
  AcDbDictionary* d = nullptr;
  if (acdbOpenObject(d, m_nod, AcDb::kForWrite) == Acad::eOk) {
    if (!d->has("ACAD_GROUP")) {
      AcDbObjectId gid;
      auto* groups = new AcDbDictionary;
      d->setAt("ACAD_GROUP", groups, gid);
      groups->close();
    }
    d->close();
  }

  ensureRecord<AcDbBlockTable>(m_tables[kBlock], ACDB_MODEL_SPACE, [] { return new AcDbBlockTableRecord; });
  ensureRecord<AcDbBlockTable>(m_tables[kBlock], ACDB_PAPER_SPACE, [] { return new AcDbBlockTableRecord; });
  ensureRecord<AcDbLinetypeTable>(m_tables[kLtype], "ByBlock", [] { return new AcDbLinetypeTableRecord; });
  AcDbObjectId byLayer =
      ensureRecord<AcDbLinetypeTable>(m_tables[kLtype], "ByLayer", [] { return new AcDbLinetypeTableRecord; });
  // Made before layer "0", which takes this id as its line type.
  AcDbObjectId continuous = ensureRecord<AcDbLinetypeTable>(m_tables[kLtype], "Continuous", [] {
    auto* cont = new AcDbLinetypeTableRecord;
    cont->setComments("Solid line");
    return cont;
  });
  AcDbObjectId layer0 = existing<AcDbLayerTable>(m_tables[kLayer], "0");
  // Colour and line type are given only to a new layer; a layer "0" that came with the file keeps
  // its own.
  if (layer0.isNull()) {
    auto* rec = new AcDbLayerTableRecord;
    AcCmColor white;
    white.setColorIndex(7);
    rec->setColor(white);
    rec->setLinetypeObjectId(continuous);
    layer0 = addRecord<AcDbLayerTable>(m_tables[kLayer], rec, "0");
  }
  AcDbObjectId standard =
      ensureRecord<AcDbTextStyleTable>(m_tables[kStyle], "Standard", [] { return new AcDbTextStyleTableRecord; });
  AcDbObjectId dimStandard =
      ensureRecord<AcDbDimStyleTable>(m_tables[kDimStyle], "Standard", [] { return new AcDbDimStyleTableRecord; });
  ensureRecord<AcDbRegAppTable>(m_tables[kAppId], "ACAD", [] { return new AcDbRegAppTableRecord; });
  ensureRecord<AcDbViewportTable>(m_tables[kVport], "*Active", [] { return new AcDbViewportTableRecord; });
  // A current setting survives if its object is really there; otherwise it falls back to the
  // standard record found or made above.
  if (!m_clayer.isResident()) m_clayer = layer0;
  if (!m_textstyle.isResident()) m_textstyle = standard;
  if (!m_dimstyle.isResident()) m_dimstyle = dimStandard;
  if (!m_celtype.isResident()) m_celtype = byLayer;
  // Comes after the block table has its model and paper space records.
  cadhostCompleteLayouts(this);
  m_undoOn = undo;
}

// ---- tables ----

namespace {
template <class T>
Acad::ErrorStatus openTable(AcDbObjectId id, T*& t, AcDb::OpenMode mode) {
  // The caller's pointer is null after a null id, never left as it came in.
  t = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(t, id, mode);
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kBlock], t, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kLayer], t, m); }
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kStyle], t, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kLtype], t, m); }
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kDimStyle], t, m); }
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kView], t, m); }
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kUcs], t, m); }
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kAppId], t, m); }
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode m) { return openTable(m_tables[kVport], t, m); }

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode mode) {
  return openTable(m_nod, d, mode);
}

// Null when the named-object dictionary cannot be opened for read or has no group entry;
// getGroupDictionary then answers eNullObjectId.
AcDbObjectId AcDbDatabase::groupDictionaryId() const {
  AcDbDictionary* nod = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(nod, m_nod, AcDb::kForRead) != Acad::eOk) return id;
  nod->getAt("ACAD_GROUP", id);
  nod->close();
  return id;
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& d, AcDb::OpenMode mode) {
  return openTable(groupDictionaryId(), d, mode);
}

// Unlike the group dictionary, this one is not made with the drawing but on the first open for
// write. Opening for read changes nothing and reports eKeyNotFound while it is missing.
Acad::ErrorStatus AcDbDatabase::getMaterialDictionary(AcDbDictionary*& d, AcDb::OpenMode mode) {
  d = nullptr;
  AcDbDictionary* nod = nullptr;
  // The parent is opened for write only when an entry may have to be added to it.
  Acad::ErrorStatus es = acdbOpenObject(nod, m_nod, mode == AcDb::kForWrite ? AcDb::kForWrite : AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectId id;
  if (nod->getAt("ACAD_MATERIAL", id) != Acad::eOk) {
    if (mode != AcDb::kForWrite) {
      nod->close();
      return Acad::eKeyNotFound;
    }
    auto* mats = new AcDbDictionary;
    nod->setAt("ACAD_MATERIAL", mats, id);
    // Closed here so that the last line can open it again in the mode asked for, just as it does a
    // dictionary that was already there.
    mats->close();
  }
  nod->close();
  return acdbOpenObject(d, id, mode);
}

// The spaces are kept on the database rather than looked up by opening the block
// table, which fails while the table is open for write (the usual "add a record,
// then append into model space"). A kept id is checked against its record's name,
// since layouts swap which block is "*Paper_Space"; a stale one is looked up again
// in the table object itself, which needs no open.
AcDbObjectId AcDbDatabase::cadhostSpaceId(AcDbObjectId& kept, const char* name) const {
  // An id passes only if its object is present, belongs to this database, and is a block record
  // whose folded name equals the one wanted.
  auto named = [&](AcDbObjectId id) {
    if (!id.isResident() || id.database() != this) return false;
    auto* rec = AcDbBlockTableRecord::cast(id.stub()->object);
    return rec && AcDbSymbolTable::foldName(rec->name()) == AcDbSymbolTable::foldName(name);
  };
  if (named(kept)) return kept;
  // Cleared before the new look-up, so a failure returns null and not the stale id.
  kept = AcDbObjectId::kNull;
  const AcDbObjectId tableId = m_tables[kBlock];
  if (!tableId.isResident()) return kept;
  auto* table = AcDbBlockTable::cast(tableId.stub()->object);
  AcDbObjectId found;
  if (table && table->getAt(name, found) == Acad::eOk && named(found)) kept = found;
  return kept;
}

AcDbObjectId AcDbDatabase::modelSpaceId() const { return cadhostSpaceId(m_modelSpace, ACDB_MODEL_SPACE); }

AcDbObjectId AcDbDatabase::paperSpaceId() const { return cadhostSpaceId(m_paperSpace, ACDB_PAPER_SPACE); }

// Paper space is current only with tile mode off and paper space active. With tile mode off but
// paper space not active the answer is still model space.
AcDbObjectId AcDbDatabase::currentSpaceId() const {
  return m_tilemode || !m_pspaceActive ? modelSpaceId() : paperSpaceId();
}

// A name already registered counts as success, so callers may repeat the call. The table is opened
// for read first and upgraded only when a record must be added.
Acad::ErrorStatus AcDbDatabase::registerApplication(const ACHAR* name) {
  AcDbRegAppTable* t = nullptr;
  Acad::ErrorStatus es = getRegAppTable(t, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  if (t->has(name)) {
    t->close();
    return Acad::eOk;
  }
  es = t->upgradeOpen();
  if (es == Acad::eOk) {
    auto* rec = new AcDbRegAppTableRecord;
    es = rec->setName(name);
    if (es == Acad::eOk) es = t->add(rec);
    // The table owns the record once add succeeds; until then it belongs to this function, which
    // deletes it on failure.
    if (es == Acad::eOk) rec->close();
    else delete rec;
  }
  t->close();
  return es;
}

// ---- header settings ----

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  // An id from another database is refused, since it would stop working when that database goes.
  // The three setters below keep the same rule.
  if (!AcDbObjectId(id).isValid() || id.database() != this) return Acad::eInvalidInput;
  m_clayer = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  if (!id.isValid() || id.database() != this) return Acad::eInvalidInput;
  m_textstyle = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setDimstyle(AcDbObjectId id) {
  if (!id.isValid() || id.database() != this) return Acad::eInvalidInput;
  m_dimstyle = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
  if (!id.isValid() || id.database() != this) return Acad::eInvalidInput;
  m_celtype = id;
  return Acad::eOk;
}
// Paper space is made active only on the change from on to off. Switching off again while already
// off keeps the space the user is working in.
Acad::ErrorStatus AcDbDatabase::setTilemode(bool on) {
  // A layout is entered in its paper space.
  if (m_tilemode && !on) m_pspaceActive = true;
  m_tilemode = on;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setLtscale(double s) {
  // Written as a negated test so that NaN is refused along with zero and negative scales.
  if (!(s > 0)) return Acad::eInvalidInput;
  m_ltscale = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setPdmode(int16_t mode) {
  m_pdmode = mode;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setPdsize(double size) {
  // Zero and negative sizes pass; only NaN and infinities are refused.
  if (!std::isfinite(size)) return Acad::eInvalidInput;
  m_pdsize = size;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& p) {
  m_insbase = p;
  return Acad::eOk;
}
void AcDbDatabase::setUcs(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) {
  m_ucsorg = o;
  m_ucsx = x.normal();
  m_ucsy = y.normal();
}
namespace {
// Stores the direction at unit length: (3,4,0) becomes (0.6,0.8,0). A vector of zero, NaN or
// infinite length is refused and the old axis stays.
Acad::ErrorStatus setAxis(AcGeVector3d& axis, const AcGeVector3d& v) {
  const double len = v.length();
  if (!(len > 0) || !std::isfinite(len)) return Acad::eInvalidInput;
  axis = v / len;
  return Acad::eOk;
}
}  // namespace
Acad::ErrorStatus AcDbDatabase::setUcsorg(const AcGePoint3d& p) {
  m_ucsorg = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setUcsxdir(const AcGeVector3d& v) { return setAxis(m_ucsx, v); }
Acad::ErrorStatus AcDbDatabase::setUcsydir(const AcGeVector3d& v) { return setAxis(m_ucsy, v); }
Acad::ErrorStatus AcDbDatabase::setPucsorg(const AcGePoint3d& p) {
  m_pucsorg = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setPucsxdir(const AcGeVector3d& v) { return setAxis(m_pucsx, v); }
Acad::ErrorStatus AcDbDatabase::setPucsydir(const AcGeVector3d& v) { return setAxis(m_pucsy, v); }
Acad::ErrorStatus AcDbDatabase::setElevation(double z) {
  if (!std::isfinite(z)) return Acad::eInvalidInput;
  m_elevation = z;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setPelevation(double z) {
  if (!std::isfinite(z)) return Acad::eInvalidInput;
  m_pelevation = z;
  return Acad::eOk;
}
// A null id leaves that setting as it is. Unlike the single setters, this does not check which
// database an id belongs to.
void AcDbDatabase::cadhostSetHeader(AcDbObjectId clayer, AcDbObjectId textstyle, AcDbObjectId dimstyle,
                                    AcDbObjectId celtype) {
  if (!clayer.isNull()) m_clayer = clayer;
  if (!textstyle.isNull()) m_textstyle = textstyle;
  if (!dimstyle.isNull()) m_dimstyle = dimstyle;
  if (!celtype.isNull()) m_celtype = celtype;
}

// Joins the extents of the model space entities, passing over those that cannot be opened or have
// none. If nothing is left, the earlier extents stay and the call still succeeds.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
  AcDbBlockTableRecord* ms = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(ms, modelSpaceId(), AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbExtents all;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents x;
    if (e->getGeomExtents(x) == Acad::eOk) all.addExt(x);
    e->close();
  }
  ms->close();
  if (all.isValid()) {
    m_extmin = all.minPoint();
    m_extmax = all.maxPoint();
  }
  return Acad::eOk;
}

// ---- files ----

void AcDbDatabase::cadhostSwapContents(AcDbDatabase& o) {
  {
    // Names of the old contents must not find the new ones.
    DatabaseRegistry& r = databaseRegistry();
    // The serial travels with the contents. If this database was 5 and the other 9, this one
    // becomes 9 and the other 5, so names made with 5 stop resolving when the other is destroyed.
    // Raising the generation makes each thread drop its remembered look-up.
    std::lock_guard<std::mutex> g(r.lock);
    std::swap(m_serial, o.m_serial);
    r.live[m_serial] = this;
    r.live[o.m_serial] = &o;
    r.generation.fetch_add(1, std::memory_order_release);
  }
  // Swapping deques leaves their elements in place, so the stub pointers in both handle indexes
  // stay right.
  std::swap(m_stubs, o.m_stubs);
  std::swap(m_byHandle, o.m_byHandle);
  // The stubs have changed hands, so their way back to the database must be set again on both
  // sides.
  for (AcDbStub& s : m_stubs) s.db = this;
  for (AcDbStub& s : o.m_stubs) s.db = &o;
  // A new member that belongs to the drawing has to be swapped here too, or it would keep the old
  // drawing's value. The transaction manager, undo recorder, undo switch, file mark and error text
  // are left out and stay with the database object.
  std::swap(m_handseed, o.m_handseed);
  for (int i = 0; i < kTableCount; ++i) std::swap(m_tables[i], o.m_tables[i]);
  std::swap(m_nod, o.m_nod);
  std::swap(m_modelSpace, o.m_modelSpace);
  std::swap(m_paperSpace, o.m_paperSpace);
  std::swap(m_clayer, o.m_clayer);
  std::swap(m_textstyle, o.m_textstyle);
  std::swap(m_dimstyle, o.m_dimstyle);
  std::swap(m_celtype, o.m_celtype);
  std::swap(m_tilemode, o.m_tilemode);
  std::swap(m_pspaceActive, o.m_pspaceActive);
  std::swap(m_thumbnail, o.m_thumbnail);
  std::swap(m_acdsKept, o.m_acdsKept);
  std::swap(m_ltscale, o.m_ltscale);
  std::swap(m_pdmode, o.m_pdmode);
  std::swap(m_pdsize, o.m_pdsize);
  std::swap(m_insunits, o.m_insunits);
  std::swap(m_insbase, o.m_insbase);
  std::swap(m_extmin, o.m_extmin);
  std::swap(m_extmax, o.m_extmax);
  std::swap(m_ucsorg, o.m_ucsorg);
  std::swap(m_ucsx, o.m_ucsx);
  std::swap(m_ucsy, o.m_ucsy);
  std::swap(m_pucsorg, o.m_pucsorg);
  std::swap(m_pucsx, o.m_pucsx);
  std::swap(m_pucsy, o.m_pucsy);
  std::swap(m_elevation, o.m_elevation);
  std::swap(m_pelevation, o.m_pelevation);
  std::swap(m_filename, o.m_filename);
  std::swap(m_fileVersion, o.m_fileVersion);
  std::swap(m_fileCodePage, o.m_fileCodePage);
}

void AcDbDatabase::cadhostSetFilename(const std::string& f) {
  m_filename = f;
  // With the same path the older mark is kept, so a change made on disk since then is still
  // noticed.
  if (f != m_mark.path) cadhostMarkFile(f);
}

namespace {

struct OnDisk {
  bool exists = false;
  uint64_t dev = 0, ino = 0, size = 0;
  int64_t sec = 0, nsec = 0;
};

// A path that is empty or cannot be read gives exists = false with zeros, which cadhostMarkFile
// records as no file there.
OnDisk StatOf(const std::string& path) {
  OnDisk d;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return d;
  d.exists = true;
  d.dev = st.st_dev;
  d.ino = st.st_ino;
  d.size = static_cast<uint64_t>(st.st_size);
  d.sec = st.st_mtim.tv_sec;
  d.nsec = st.st_mtim.tv_nsec;
  return d;
}

}  // namespace

void AcDbDatabase::cadhostMarkFile(const std::string& path) {
  const OnDisk d = StatOf(path);
  m_mark = FileMark{path, d.exists, d.dev, d.ino, d.size, d.sec, d.nsec};
}

bool AcDbDatabase::cadhostChangedOnDisk(const std::string& path, std::string& why) const {
  // Only the marked file can be judged; for another path there is nothing to compare with and the
  // answer is no.
  if (path.empty() || path != m_mark.path) return false;
  const OnDisk d = StatOf(path);
  // A file removed meanwhile holds nothing to lose.
  if (!d.exists) return false;
  // The mark says there was no file, yet one is there now.
  if (!m_mark.existed) {
    why = "a file of that name was made since this drawing was begun (by another program or run); it was not "
          "overwritten";
    return true;
  }
  // Every save of the host puts a new file in place: another save shows as another file.
  if (d.dev != m_mark.dev || d.ino != m_mark.ino || d.size != m_mark.size || d.sec != m_mark.sec ||
      d.nsec != m_mark.nsec) {
    why = "the file changed on disk since this drawing was read (another program or run saved it); it was not "
          "overwritten";
    return true;
  }
  return false;
}

// Replaces the drawing with the file's contents. When the read fails the present drawing is
// untouched, and m_fileError says why for a DWG or a DXF that could not be read.
Acad::ErrorStatus AcDbDatabase::readDxfFile(const ACHAR* name) {
  if (!name) return Acad::eInvalidInput;
  // Open undo groups (a running command's among them) stay open and start afresh.
  if (m_tm->numActiveTransactions() > 0) return Acad::eInvalidOpenState;
  const std::string path = cadhostDrawingFileToRead(name);
  if (cadhostIsBinaryDwg(path)) {
    m_fileError = path + " is a DWG drawing: this host reads DXF drawings only";
    return Acad::eInvalidDwgVersion;
  }
  // Read into a fresh database and take its contents only when the whole file read.
  AcDbDatabase fresh(false, true);
  std::string error;
  // The file as it is before the read: a change during the read counts as one after it.
  fresh.cadhostMarkFile(path);
  const FileMark before = fresh.m_mark;
  Acad::ErrorStatus es = cadhostReadDxf(&fresh, path, error);
  if (es != Acad::eOk) {
    m_fileError = error;
    return es;
  }
  // From here fresh holds the old contents, and its destructor deletes them when this function
  // returns. Pointers to the old objects must not be used afterwards.
  cadhostSwapContents(fresh);
  // The recorded steps belong to the contents just swapped out.
  m_recorder->clearHistory();
  // Set after the swap, which also exchanges the file names and would otherwise overwrite this
  // one.
  m_filename = path;
  m_mark = before;
  m_fileError.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* path, OpenMode, bool, const ACHAR*) {
  // The mode and the other arguments have no effect, and a binary DWG comes back as
  // eInvalidDwgVersion.
  return readDxfFile(path);
}

// Writes the drawing unless the target is its marked file and has changed on disk since. Writing a
// copy elsewhere changes neither the drawing's file name nor its mark, so a later save() still
// goes to the original.
Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* path, int, bool) {
  if (!path) return Acad::eInvalidInput;
  std::string error;
  if (cadhostChangedOnDisk(path, error)) {
    m_fileError = "cannot write " + std::string(path) + ": " + error;
    return Acad::eFileSharingViolation;
  }
  Acad::ErrorStatus es = cadhostWriteDxf(this, path, error);
  // A success clears the text of an earlier failure.
  m_fileError = es == Acad::eOk ? std::string() : error;
  // The drawing's own file is now the one just written.
  if (es == Acad::eOk && (path == m_mark.path || path == m_filename)) cadhostMarkFile(path);
  return es;
}

Acad::ErrorStatus AcDbDatabase::save() {
  // A drawing that never had a file name has nowhere to go; dxfOut with a path is the way to write
  // it.
  if (m_filename.empty()) return Acad::eFileNotFound;
  return dxfOut(m_filename.c_str());
}

// ---- undo groups ----

void AcDbDatabase::beginUndoGroup() {
  if (m_undoOn) m_recorder->push(true);
}
void AcDbDatabase::endUndoGroup() {
  // Closes the top group only if it is an undo group, so a surplus call does not end a transaction
  // that is open on top.
  if (m_recorder->topIsUndoGroup()) m_recorder->closeTopGroup();
}
bool AcDbDatabase::undoGroup() { return m_recorder->undoLastGroup(); }
bool AcDbDatabase::redoGroup() { return m_recorder->redoLastGroup(); }
// The result tells whether a group was opened; CommandUndoStep calls cadhostEndCommandGroup only
// after true.
bool AcDbDatabase::cadhostBeginCommandGroup() { return m_undoOn && m_recorder->beginCommand(); }
void AcDbDatabase::cadhostEndCommandGroup() { m_recorder->endCommand(); }

std::vector<AcDbDatabase*> AcDbDatabase::cadhostLiveDatabases() {
  DatabaseRegistry& r = databaseRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  std::vector<std::pair<uint64_t, AcDbDatabase*>> all(r.live.begin(), r.live.end());
  // The map has no fixed order, so sorting by serial makes the result repeatable. The lock is
  // released on return, so a database in the list may be gone by the time it is used.
  std::sort(all.begin(), all.end());
  std::vector<AcDbDatabase*> out;
  for (const auto& [serial, db] : all) out.push_back(db);
  return out;
}

// Only the address is compared and db is never followed, so a pointer to a destroyed database may
// be passed. The table is keyed by serial, hence the walk through all entries.
bool AcDbDatabase::cadhostIsLive(const AcDbDatabase* db) {
  if (!db) return false;
  DatabaseRegistry& r = databaseRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  for (const auto& [serial, live] : r.live)
    if (live == db) return true;
  return false;
}
int AcDbDatabase::undoGroupCount() const { return m_recorder->closedGroups(); }

// ---- application services ----

namespace {
AcDbHostApplicationServices& defaultServices() {
  static AcDbHostApplicationServices s;
  return s;
}
AcDbHostApplicationServices* gServices = nullptr;
}  // namespace

// Falls back to the built-in services while none are set, so the result is never null. Setting
// null brings the built-in ones back.
AcDbHostApplicationServices* acdbHostApplicationServices() { return gServices ? gServices : &defaultServices(); }
void acdbSetHostApplicationServices(AcDbHostApplicationServices* s) { gServices = s; }

// Looks first for the name as given, then for its last part in the support folders in their order,
// then in the shipped folder; the first regular file wins. On failure found is empty.
Acad::ErrorStatus AcDbHostApplicationServices::findFile(std::string& found, const ACHAR* name, AcDbDatabase*) const {
  found.clear();
  if (!name || !*name) return Acad::eInvalidInput;
  struct stat st;
  std::string n(name);
  // Makes backslash paths from drawings usable here: "C:\fonts\a.shx" turns into "C:/fonts/a.shx",
  // whose last part "a.shx" is then sought in the folders.
  for (char& c : n)
    if (c == '\\') c = '/';
  // A folder of that name does not count; S_ISREG lets the search go on.
  if (::stat(n.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    found = n;
    return Acad::eOk;
  }
  std::string base = n.substr(n.find_last_of('/') == std::string::npos ? 0 : n.find_last_of('/') + 1);
  for (const std::string& dir : m_support) {
    std::string p = dir + "/" + base;
    if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      found = p;
      return Acad::eOk;
    }
  }
  const std::string shipped = cadhostShippedSupportFolder() + "/" + base;
  if (::stat(shipped.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    found = shipped;
    return Acad::eOk;
  }
  return Acad::eFileNotFound;
}
