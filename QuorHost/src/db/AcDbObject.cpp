/*
 * Implements the base behaviour of drawing objects: opening and closing, erasing, extended data,
 * the extension dictionary, filing, copying and reactor lists. An object's stub decides most
 * paths: without one, database() is null, open and close calls succeed without effect, and reading
 * and writing are allowed. Resident objects pass through cadhostOpen or upgradeOpen, then
 * assertWriteEnabled before a change, then close or downgradeOpen, where reactors learn of it.
 * Copying runs the object through dwgOutFields into memory and back through dwgInFields, so the
 * two must agree on order. A process-wide counter moves with changes so that others can notice
 * them.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include "LockedLayers.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/DrawingFileText.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/SymbolNamesFreed.h"
#include "cadhost/AcGeMatrix3d.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcRxObject)

namespace {
// Applies to one object: with 256 read openings outstanding, the next one gets eAtMaxReaders until
// a close frees a place.
constexpr int kMaxReaders = 256;
std::atomic<uint64_t> g_changes{1};
// A depth rather than a flag, so nested LockedLayersOpen guards work: the layers count as locked
// again only when the outermost guard ends. Being thread_local, a guard lifts the check for its
// own thread alone.
thread_local int t_lockedLayersOpen = 0;

// An entity of a space or a block on a locked layer is seen, not changed. Its vertices
// and attributes go with it: their owner was opened first.
bool OnLockedLayer(const AcDbObject* obj) {
  if (t_lockedLayersOpen) return false;
  const auto* e = AcDbEntity::cast(obj);
  if (!e) return false;
  AcDbStub* owner = e->ownerId().stub();
  // Only an entity owned directly by a block table record is tested. A vertex owned by a polyline
  // gets false here, whatever its own layer says, because the check was made when the polyline was
  // opened.
  if (!owner || !owner->object || !AcDbBlockTableRecord::cast(owner->object)) return false;
  AcDbStub* layer = e->layerId().stub();
  // A layer id that is null, or leads to no loaded layer record, counts as unlocked.
  const auto* rec = layer && layer->object ? AcDbLayerTableRecord::cast(layer->object) : nullptr;
  return rec && rec->isLocked();
}
}  // namespace

cadhostdb::LockedLayersOpen::LockedLayersOpen() { ++t_lockedLayersOpen; }
cadhostdb::LockedLayersOpen::~LockedLayersOpen() { --t_lockedLayersOpen; }

// Relaxed ordering makes the count itself exact but orders no other memory: a thread that sees a
// new value may not conclude from it that the changed object's data is visible too.
uint64_t cadhostChangeCount() { return g_changes.load(std::memory_order_relaxed); }
void cadhostNoteChange() { g_changes.fetch_add(1, std::memory_order_relaxed); }

AcDbObject::AcDbObject() = default;
// The derived parts are already destroyed when kGoodbye goes out, so a virtual call made on the
// object by a reactor reaches the AcDbObject versions.
AcDbObject::~AcDbObject() {
  if (m_id.stub()) cadhostNoteChange();
  if (!m_transientReactors.empty()) notifyReactors(Notice::kGoodbye);
}

// Sets the flag directly, with no check of the open state, no subErase and no notice to reactors;
// erase() is the path that does all three. Erasing a symbol table record still reports its name as
// freed.
void AcDbObject::cadhostSetErased(bool e) {
  m_erased = e;
  cadhostNoteChange();
  if (e && AcDbSymbolTableRecord::cast(this)) cadhostNoteSymbolNameFreed();
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  m_ownerId = owner;
  return Acad::eOk;
}

AcDbDatabase* AcDbObject::database() const { return m_id.stub() ? m_id.stub()->db : nullptr; }
AcDbHandle AcDbObject::handle() const { return m_id.handle(); }

// The stub is what makes the object resident: from here on database() can answer, and the
// open-state checks begin to apply.
void AcDbObject::cadhostAttach(AcDbStub* stub, AcDbObjectId owner) {
  m_id = AcDbObjectId(stub);
  m_ownerId = owner;
  cadhostNoteChange();
}

// Allows one writer or up to kMaxReaders readers, not both. Notify openings are counted apart and
// are refused only while a writer holds the object, so they can coexist with readers.
Acad::ErrorStatus AcDbObject::cadhostOpen(AcDb::OpenMode mode) {
  switch (mode) {
    case AcDb::kForRead:
      if (m_writer) return Acad::eWasOpenForWrite;
      if (m_readers >= kMaxReaders) return Acad::eAtMaxReaders;
      ++m_readers;
      return Acad::eOk;
    case AcDb::kForWrite:
      if (m_writer) return Acad::eWasOpenForWrite;
      if (m_readers > 0) return Acad::eWasOpenForRead;
      // Must run before m_writer is set and before the caller gets the object, as the database
      // needs to see its state from before the change.
      if (AcDbDatabase* db = database()) db->cadhostBeforeChange(this);
      cadhostNoteChange();
      m_writer = true;
      // These flags describe a single write opening. Left over from the last one, they would
      // suppress the openedForModify notice or report a change that did not happen.
      m_openNotified = m_openChanged = m_openXDataChanged = false;
      return Acad::eOk;
    case AcDb::kForNotify:
      if (m_writer) return Acad::eWasOpenForWrite;
      ++m_notifiers;
      return Acad::eOk;
  }
  return Acad::eInvalidOpenState;
}

// Gives back one opening, the strongest first: writer, then reader, then notifier. With one read
// and one notify opening, the first close drops the reader and the second the notifier.
Acad::ErrorStatus AcDbObject::close() {
  if (!database()) return Acad::eOk;
  if (m_writer) return finishWriteOpening(false);
  if (m_readers > 0) {
    --m_readers;
    return subClose();
  }
  if (m_notifiers > 0) {
    --m_notifiers;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::subClose() { return Acad::eOk; }

// Turns the sole read opening into the write opening. With two readers it fails with
// eHadMultipleReaders and both stay as they were; a non-resident object or one already open for
// write reports success unchanged.
Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!database() || m_writer) return Acad::eOk;
  if (m_readers == 0) return Acad::eNotOpenForRead;
  // Opening for read does not look at the layer, so the lock has to be tested here as well as in
  // acdbOpenAcDbObject.
  if (OnLockedLayer(this)) return Acad::eOnLockedLayer;
  if (m_readers > 1) return Acad::eHadMultipleReaders;
  if (AcDbDatabase* db = database()) db->cadhostBeforeChange(this);
  cadhostNoteChange();
  m_readers = 0;
  m_writer = true;
  m_openNotified = m_openChanged = m_openXDataChanged = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!database()) return Acad::eOk;
  if (!m_writer) return Acad::eNotOpenForWrite;
  // The changes so far are told as at a close; the object stays open for read.
  if (m_openChanged) notifyReactors(Notice::kModified);
  // Cleared only after the notice above, which depends on m_openChanged. A later upgradeOpen then
  // starts a fresh round of notices.
  m_openNotified = m_openChanged = m_openXDataChanged = false;
  m_writer = false;
  m_readers = 1;
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const { return !database() || m_writer || m_readers > 0 || m_notifiers > 0; }
bool AcDbObject::isWriteEnabled() const { return !database() || m_writer; }

Acad::ErrorStatus AcDbObject::assertReadEnabled() const {
  return isReadEnabled() ? Acad::eOk : Acad::eNotOpenForRead;
}

// Every changing method calls this before it touches data, so reactors hear kOpenedForModify while
// the old values are still in place. It also marks the object modified, even if the caller then
// finds nothing to change.
Acad::ErrorStatus AcDbObject::assertWriteEnabled() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_modified = true;
  if (m_id.stub()) cadhostNoteChange();
  if (m_writer) {
    m_openChanged = true;
    if (!m_openNotified) {
      // Set before the call, so a reactor that leads back into this method does not set off a
      // second notice.
      m_openNotified = true;
      notifyReactors(Notice::kOpenedForModify);
    }
  }
  return Acad::eOk;
}

// Erases or, with false, restores. The object must be open for write, and asking for the state it
// already has is an error: erasing twice gives eWasErased, restoring a live object eWasNotErased.
Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!database()) return Acad::eNotInDatabase;
  if (!m_writer) return Acad::eNotOpenForWrite;
  if (erasing == m_erased) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
  // Tells openedForModify before the first change of this opening.
  assertWriteEnabled();
  // A derived class can refuse here; m_erased then keeps its value and no erased or unerased
  // notice is sent.
  Acad::ErrorStatus es = subErase(erasing);
  if (es != Acad::eOk) return es;
  m_erased = erasing;
  m_modified = true;
  m_openChanged = true;
  cadhostNoteChange();
  if (erasing && AcDbSymbolTableRecord::cast(this)) cadhostNoteSymbolNameFreed();
  notifyReactors(erasing ? Notice::kErased : Notice::kUnerased);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subErase(bool) { return Acad::eOk; }

// ---- extended data ----

namespace {
// Builds one result buffer holding its own copies of text and binary data, so the chain outlives
// changes to the object. The caller must release it.
resbuf* groupToRb(const AcDbDxfGroup& g) {
  resbuf* rb = acutNewRb(g.code);
  switch (acdbGroupCodeToType(g.code)) {
    case RTSTR: rb->resval.rstring = acutNewString(g.text.c_str()); break;
    case RTREAL: rb->resval.rreal = g.real; break;
    case RT3DPOINT:
      rb->resval.rpoint[0] = g.point.x;
      rb->resval.rpoint[1] = g.point.y;
      rb->resval.rpoint[2] = g.point.z;
      break;
    case RTSHORT: rb->resval.rint = static_cast<short>(g.integer); break;
    case RTLONG: rb->resval.rlong = static_cast<int32_t>(g.integer); break;
    case RTINT64: rb->resval.mnInt64 = g.integer; break;
    case RTDXF0:
      rb->resval.rbinary.clen = static_cast<short>(g.binary.size());
      // The extra byte keeps the request above zero for an empty chunk, where malloc(0) could
      // return null.
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(g.binary.size() + 1));
      if (!g.binary.empty()) std::memcpy(rb->resval.rbinary.buf, g.binary.data(), g.binary.size());
      break;
    default: break;
  }
  return rb;
}

// The reverse of groupToRb. The group is reset first so that no value of an earlier use remains; a
// null string becomes empty text, and a code of no listed type returns false.
bool rbToGroup(const resbuf* rb, AcDbDxfGroup& g) {
  g = AcDbDxfGroup();
  g.code = rb->restype;
  switch (acdbGroupCodeToType(rb->restype)) {
    case RTSTR: g.text = rb->resval.rstring ? rb->resval.rstring : ""; return true;
    case RTREAL: g.real = rb->resval.rreal; return true;
    case RT3DPOINT: g.point = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]); return true;
    case RTSHORT: g.integer = rb->resval.rint; return true;
    case RTLONG: g.integer = rb->resval.rlong; return true;
    case RTINT64: g.integer = rb->resval.mnInt64; return true;
    case RTDXF0:
      if (rb->resval.rbinary.clen > 0)
        g.binary.assign(rb->resval.rbinary.buf, rb->resval.rbinary.buf + rb->resval.rbinary.clen);
      return true;
    default: return false;
  }
}

bool sameName(const std::string& a, const char* b) { return AcDbSymbolTable::foldName(a) == AcDbSymbolTable::foldName(b); }

// What the drawing format holds of extended data: a string of at most 255 bytes and a
// binary chunk of at most 127, as the drawing file writes them, and 16383 bytes for all of
// an object's extended data, each group counted as its code (2 bytes) and its value (a
// text its bytes in the file and 2 more, a chunk its bytes and 1, a point 24, a real 8,
// an integer 2 or 4). A reader of the format refuses more.
constexpr std::size_t kXDataStringBytes = 255, kXDataChunkBytes = 127, kXDataBytes = 16383;

// An application name taking 4 bytes in the file counts 2 + 2 + 4 = 8, a 1040 real 2 + 8 = 10 and
// a 1070 integer 2 + 2 = 4, so the three together come to 22. Codes 1010 to 1039 are points, 1040
// to 1059 reals.
std::size_t XDataBytes(const std::vector<AcDbDxfGroup>& groups) {
  std::size_t n = 0;
  for (const AcDbDxfGroup& g : groups) {
    n += 2;
    if (g.code == 1004)
      n += 1 + g.binary.size();
    else if (g.code >= 1010 && g.code <= 1059)
      n += g.code <= 1039 ? 24 : 8;
    else if (g.code == 1070)
      n += 2;
    else if (g.code == 1071)
      n += 4;
    else
      n += 2 + cadhostDrawingFileTextBytes(g.text.c_str());
  }
  return n;
}
}  // namespace

// Each 1001 group switches copying on or off for the groups that follow it, up to the next 1001. A
// null app selects everything; with no match the result is null.
resbuf* AcDbObject::xData(const ACHAR* app) const {
  resbuf *head = nullptr, *tail = nullptr;
  bool in = false;
  for (const AcDbDxfGroup& g : m_xdata) {
    if (g.code == 1001) in = !app || sameName(g.text, app);
    if (!in) continue;
    resbuf* rb = groupToRb(g);
    (head ? tail->rbnext : head) = rb;
    tail = rb;
  }
  return head;
}

// Replaces the data of the applications named in the chain and leaves the others alone. A name
// with nothing after it removes that application's data, and a null chain changes no data.
Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // Split the new chain into applications.
  std::vector<std::pair<std::string, std::vector<AcDbDxfGroup>>> apps;
  for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
    AcDbDxfGroup g;
    if (!rbToGroup(rb, g)) return Acad::eInvalidResBuf;
    if (g.code == 1001) {
      apps.push_back({g.text, {g}});
      continue;
    }
    // Every value needs a 1001 name before it, since the name is what later assigns it to an
    // application.
    if (apps.empty() || g.code < 1000) return Acad::eInvalidInput;
    if (g.code == 1000 && cadhostDrawingFileTextBytes(g.text.c_str()) > kXDataStringBytes) return Acad::eInvalidInput;
    if (g.code == 1004 && g.binary.size() > kXDataChunkBytes) return Acad::eInvalidInput;
    apps.back().second.push_back(g);
  }
  AcDbDatabase* db = database();
  // An object not yet in a database is checked against the working database. Without either, the
  // names go unchecked.
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (db) {
    AcDbRegAppTable* t = nullptr;
    if (db->getRegAppTable(t, AcDb::kForRead) == Acad::eOk) {
      bool ok = true;
      for (auto& a : apps) ok = ok && t->has(a.first.c_str());
      t->close();
      if (!ok) return Acad::eRegappIdNotFound;
    }
  }
  // The merge works on a copy, so exceeding the size limit leaves the stored data as it was.
  std::vector<AcDbDxfGroup> merged = m_xdata;
  // Drops the application's old run of groups, then appends the new one. Data held as A, B with a
  // new A ends up as B, A. If the chain names A twice, the later run replaces the earlier.
  for (auto& a : apps) {
    std::vector<AcDbDxfGroup> kept;
    bool in = false;
    for (const AcDbDxfGroup& g : merged) {
      if (g.code == 1001) in = sameName(g.text, a.first.c_str());
      if (!in) kept.push_back(g);
    }
    // The first element is the 1001 group itself, so a size of 1 means a name without data.
    if (a.second.size() > 1) kept.insert(kept.end(), a.second.begin(), a.second.end());
    merged = std::move(kept);
  }
  // Size limit of the drawing format for one object's extended data, with what the
  // other applications keep on it.
  if (XDataBytes(merged) > kXDataBytes) return Acad::eXdataSizeExceeded;
  if (m_writer) m_openXDataChanged = true;
  m_xdata = std::move(merged);
  return Acad::eOk;
}

// 1011 is moved as a position, 1012 and 1013 are turned as vectors, and 1041 and 1042 are
// multiplied by the scale; other groups, 1010 among them, stay. Under a pure move by (10,0,0), a
// 1011 at (1,2,0) becomes (11,2,0) while a 1012 with the same values does not change.
Acad::ErrorStatus AcDbObject::xDataTransformBy(const AcGeMatrix3d& m) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  double s = m.scale();
  for (AcDbDxfGroup& g : m_xdata) {
    if (g.code == 1011) g.point = m * g.point;
    else if (g.code == 1012 || g.code == 1013) {
      AcGeVector3d v = g.point.asVector();
      v.transformBy(m);
      g.point = AcGePoint3d(v.x, v.y, v.z);
    } else if (g.code == 1041 || g.code == 1042)
      g.real *= s;
  }
  return Acad::eOk;
}

std::vector<std::string> AcDbObject::xDataApplications() const {
  std::vector<std::string> r;
  for (const AcDbDxfGroup& g : m_xdata)
    if (g.code == 1001) r.push_back(g.text);
  return r;
}

// ---- extension dictionary ----

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  if (!m_writer) return Acad::eNotOpenForWrite;
  // An erased dictionary does not count: a new one may take its place, and m_extDict then points
  // to that.
  if (!m_extDict.isNull() && !m_extDict.isErased()) return Acad::eAlreadyInDb;
  auto* dict = new AcDbDictionary;
  AcDbObjectId id;
  Acad::ErrorStatus es = db->addAcDbObject(id, dict);
  if (es != Acad::eOk) {
    // Until addAcDbObject succeeds the dictionary belongs to no database, so it has to be deleted
    // here.
    delete dict;
    return es;
  }
  dict->setOwnerId(m_id);
  dict->close();
  m_extDict = id;
  m_modified = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (!m_writer) return Acad::eNotOpenForWrite;
  if (m_extDict.isNull()) return Acad::eOk;
  AcDbDictionary* dict = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(dict, m_extDict, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  // Only an empty dictionary may go, as erasing a full one would strand its entries. Both ways out
  // close it; otherwise it would stay open for write.
  if (dict->numEntries() > 0) {
    dict->close();
    return Acad::eContainerNotEmpty;
  }
  dict->erase();
  dict->close();
  m_extDict = AcDbObjectId::kNull;
  return Acad::eOk;
}

// ---- filing ----

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* f) const {
  // The order and widths here are the stream's layout, and dwgInFields reads the same sequence. A
  // change to one needs the same change to the other.
  f->writeSoftPointerId(m_ownerId);
  f->writeHardOwnershipId(m_extDict);
  f->writeUInt32(static_cast<uint32_t>(m_xdata.size()));
  for (const AcDbDxfGroup& g : m_xdata) {
    f->writeInt16(static_cast<int16_t>(g.code));
    switch (acdbGroupCodeToType(g.code)) {
      case RTSTR: f->writeString(g.text); break;
      case RTREAL: f->writeDouble(g.real); break;
      case RT3DPOINT: f->writePoint3d(g.point); break;
      case RTDXF0: f->writeBinary(g.binary); break;
      // Integers of every width go out as 64 bits, which the default case of dwgInFields relies
      // on.
      default: f->writeInt64(g.integer); break;
    }
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* f) {
  if (m_id.stub()) cadhostNoteChange();  // an undo or a copy taken in
  // The owner is read for every kind of filer, even where it is then ignored, to keep the stream
  // in step for the fields after it.
  AcDbObjectId owner;
  f->readSoftPointerId(&owner);
  // A kept copy of an object has no owner of its own; a resident object keeps the one
  // its container gave it.
  if (f->filerType() == AcDb::kFileFiler || f->filerType() == AcDb::kUndoFiler) m_ownerId = owner;
  f->readHardOwnershipId(&m_extDict);
  uint32_t n = 0;
  if (f->readCount(&n, 3) != Acad::eOk) return f->filerStatus();
  m_xdata.clear();
  for (uint32_t i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    AcDbDxfGroup g;
    int16_t code = 0;
    f->readInt16(&code);
    g.code = code;
    // Extended data is groups 1000-1071, each application's after its name: a damaged
    // stream must not give an object a drawing file cannot hold.
    if (code < 1000 || code > 1071 || (m_xdata.empty() && code != 1001)) {
      f->setFilerStatus(Acad::eInvalidInput);
      break;
    }
    switch (acdbGroupCodeToType(g.code)) {
      case RTSTR: f->readString(g.text); break;
      case RTREAL: f->readDouble(&g.real); break;
      case RT3DPOINT: f->readPoint3d(&g.point); break;
      case RTDXF0: f->readBinary(g.binary); break;
      default: f->readInt64(&g.integer); break;
    }
    m_xdata.push_back(std::move(g));
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler*) const { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler*) { return Acad::eOk; }

// Creates an empty object of the same runtime class and fills it through a memory filer. The
// filing calls are virtual, so derived fields travel along. Returns null if the class cannot
// create an instance or the reading fails; the result belongs to the caller.
AcRxObject* AcDbObject::clone() const {
  AcRxClass* cls = isA();
  AcRxObject* o = cls ? cls->create() : nullptr;
  auto* copy = AcDbObject::cast(o);
  if (!copy) {
    delete o;
    return nullptr;
  }
  AcDbMemoryDwgFiler f(database(), AcDb::kCopyFiler);
  dwgOutFields(&f);
  f.rewind();
  if (copy->dwgInFields(&f) != Acad::eOk) {
    delete copy;
    return nullptr;
  }
  copy->m_ownerId = AcDbObjectId::kNull;
  // A copy owns no extension dictionary: deep cloning copies that separately.
  copy->m_extDict = AcDbObjectId::kNull;
  return copy;
}

namespace {
// Counts the objects a stream owns besides the extension dictionary.
class OwnershipProbe : public AcDbDwgFiler {
 public:
  OwnershipProbe(AcDbDatabase* db, AcDbObjectId xdict) : m_db(db), m_xdict(xdict) {}
  AcDb::FilerType filerType() const override { return AcDb::kIdFiler; }
  AcDbDatabase* database() const override { return m_db; }
  // The probe only receives writes: a source files itself into it, the data is discarded, and just
  // the ownership ids are noted.
  Acad::ErrorStatus readBytes(void*, uint64_t) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeBytes(const void*, uint64_t) override { return Acad::eOk; }
  Acad::ErrorStatus readId(AcDbObjectId*) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeId(const AcDbObjectId&) override { return Acad::eOk; }
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override { return owned(id); }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override { return owned(id); }
  int count = 0;

 private:
  Acad::ErrorStatus owned(const AcDbObjectId& id) {
    // An object with an extension dictionary and two attributes counts 2; null ids and the
    // dictionary add nothing.
    if (!id.isNull() && id != m_xdict) ++count;
    return Acad::eOk;
  }
  AcDbDatabase* m_db;
  AcDbObjectId m_xdict;
};
}  // namespace

// Takes over the contents of an object of exactly the same class; a derived or base class is
// refused. This object keeps its own id, owner and extension dictionary.
Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* other) {
  const auto* src = other ? AcDbObject::cast(other) : nullptr;
  if (!src || src->isA() != isA()) return Acad::eWrongObjectType;
  if (src == this) return Acad::eOk;
  // Two objects cannot own the same vertices, attributes or entries: such objects are
  // copied by deep cloning.
  OwnershipProbe probe(src->database(), src->m_extDict);
  // The trial run comes before assertWriteEnabled, so a refused copy neither marks this object
  // modified nor notifies its reactors.
  src->dwgOutFields(&probe);
  if (probe.count > 0) return Acad::eNotApplicable;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcDbMemoryDwgFiler f(src->database(), AcDb::kCopyFiler);
  src->dwgOutFields(&f);
  f.rewind();
  // Reading the stream replaces m_extDict with the source's, which would leave two objects owning
  // one dictionary. Both ids are put back even when reading fails.
  const AcDbObjectId owner = m_ownerId, xdict = m_extDict;
  es = dwgInFields(&f);
  m_ownerId = owner;
  m_extDict = xdict;
  return es;
}

bool AcDbObject::isAProxy() const {
  return isKindOf(acrxFindClass("AcDbProxyEntity")) || isKindOf(acrxFindClass("AcDbProxyObject"));
}

// Derived classes change the cloning in subDeepClone, while the notice stays here. The original's
// reactors are told, with the clone as argument; success without a clone sends nothing.
Acad::ErrorStatus AcDbObject::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                        bool primary) const {
  Acad::ErrorStatus es = subDeepClone(owner, clone, map, primary);
  if (es == Acad::eOk && clone) notifyReactors(Notice::kCopied, clone);
  return es;
}

Acad::ErrorStatus AcDbObject::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                          bool primary) const {
  Acad::ErrorStatus es = subWblockClone(owner, clone, map, primary);
  if (es == Acad::eOk && clone) notifyReactors(Notice::kCopied, clone);
  return es;
}

// The default makes a plain copy: it neither gives it an owner nor records it in the map.
Acad::ErrorStatus AcDbObject::subDeepClone(AcDbObject*, AcDbObject*& clone, AcDbIdMapping&, bool) const {
  clone = AcDbObject::cast(this->clone());
  return clone ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbObject::subWblockClone(AcRxObject*, AcDbObject*& clone, AcDbIdMapping&, bool) const {
  clone = AcDbObject::cast(this->clone());
  return clone ? Acad::eOk : Acad::eNotApplicable;
}

// Checks from the id inward, and obj stays null unless the opening succeeds. An erased object
// opens only with openErased, and a locked layer blocks writing but not reading. Each success must
// be matched by a close().
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* s = id.stub();
  if (s->gone) return Acad::ePermanentlyErased;
  if (!s->object) return Acad::eUnknownHandle;
  if (s->object->isErased() && !openErased) return Acad::eWasErased;
  if (mode == AcDb::kForWrite && OnLockedLayer(s->object)) return Acad::eOnLockedLayer;
  Acad::ErrorStatus es = s->object->cadhostOpen(mode);
  if (es != Acad::eOk) return es;
  obj = s->object;
  return Acad::eOk;
}

// ---- persistent reactors ----

namespace {
// A persistent reactor's item is its stub with the low bit set (stubs are aligned), so it
// is never mistaken for a pointer to a reactor object.
void* reactorItem(AcDbObjectId id) { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(id.stub()) | 1u); }
}  // namespace

// For a stub at address 0x1000 the item is 0x1001: the low bit marks it as persistent, and
// clearing that bit gives the stub back. An item must pass this test before it is used as a
// reactor pointer.
bool acdbIsPersistentReactor(const void* item) { return (reinterpret_cast<uintptr_t>(item) & 1u) != 0; }

AcDbObjectId acdbPersistentReactorObjectId(const void* item) {
  if (!acdbIsPersistentReactor(item)) return AcDbObjectId::kNull;
  return AcDbObjectId(reinterpret_cast<AcDbStub*>(reinterpret_cast<uintptr_t>(item) & ~uintptr_t{1}));
}

// Rebuilds one array kept in the object, transient reactors first, and returns its address. The
// next call overwrites the contents, so a caller that adds or removes reactors while looping
// should take a copy. Returns null when there are none.
const AcArray<void*>* AcDbObject::reactors() const {
  if (m_reactors.empty() && m_transientReactors.empty()) return nullptr;
  m_reactorItems.removeAll();
  for (AcDbObjectReactor* r : m_transientReactors) m_reactorItems.append(r);
  for (AcDbObjectId id : m_reactors) m_reactorItems.append(reactorItem(id));
  return &m_reactorItems;
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId id) const {
  return std::find(m_reactors.begin(), m_reactors.end(), id) != m_reactors.end();
}

// Each id is held once: adding it again succeeds without a second entry.
Acad::ErrorStatus AcDbObject::addPersistentReactor(AcDbObjectId id) {
  if (id.isNull()) return Acad::eNullObjectId;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!hasPersistentReactor(id)) m_reactors.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  auto it = std::find(m_reactors.begin(), m_reactors.end(), id);
  if (it == m_reactors.end()) return Acad::eKeyNotFound;
  m_reactors.erase(it);
  return Acad::eOk;
}

// Replaces the whole list as given, without the write check, the duplicate test or the notices of
// addPersistentReactor.
void AcDbObject::cadhostSetReactors(std::vector<AcDbObjectId> ids) { m_reactors = std::move(ids); }
