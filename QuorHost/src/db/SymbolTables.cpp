/*
 * Keeps named records in tables, each with an ordered list of record ids and an index from name to
 * id. Index keys are folded to upper case, so lookups ignore the case of ASCII letters. Adding,
 * removing and reading a table change the list and the index together, while a rename touches the
 * index alone. A record that belongs to a database renames itself through its owner table, which
 * must update the index before the record takes the new name. Iterators walk the ids obtained from
 * a table, and a macro gives each concrete table typed versions of these calls.
 */
#include <cstring>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/SymbolNamesFreed.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)

std::string AcDbSymbolTable::foldName(const std::string& name) {
  // Folds a to z alone and does not consult the locale, so Layer1 and LAYER1 share a key while
  // accented letters keep their case.
  std::string r = name;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// A name that is not found leaves the caller's id as it was: callers start from a
// default and go on with it.
Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const {
  if (!name) return Acad::eInvalidInput;
  AcDbObjectId found;
  // One key can hold several ids, such as an erased record and a live one added later under the
  // same name. A live record ends the search at once; an erased one is remembered as a fallback if
  // getErased is set.
  auto range = m_byName.equal_range(foldName(name));
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.isErased() && !getErased) continue;
    found = it->second;
    if (!it->second.isErased()) break;
  }
  if (found.isNull()) return Acad::eKeyNotFound;
  id = found;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                                         bool openErased) const {
  // Cleared first so that a failed lookup leaves the caller with null. openErased goes to both the
  // lookup and the open, which have to agree on erased records.
  rec = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(rec, id, mode, openErased);
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
  // Erased records can stay in the list, so finding the id is not enough: an erased one still
  // gives false.
  for (AcDbObjectId r : m_records)
    if (r == id) return !id.isErased();
  return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* rec) {
  // The id is null on each of the early error returns below, so a caller cannot go on with an old
  // one.
  id = AcDbObjectId::kNull;
  if (!rec) return Acad::eNullObjectPointer;
  if (!isWriteEnabled() || !database()) return Acad::eNotOpenForWrite;
  if (rec->database()) return Acad::eAlreadyInDb;
  if (!rec->isKindOf(recordClass())) return Acad::eWrongObjectType;
  // The block table may replace the name here, for example *U by *U1, so the steps below use the
  // local name and not rec->name().
  std::string name = uniqueName(rec->name());
  if (name.empty()) return Acad::eInvalidSymbolTableName;
  // has() ignores erased records, so the name of an erased record can be used again.
  if (has(name.c_str())) return Acad::eDuplicateRecordName;
  rec->cadhostSetName(name);
  Acad::ErrorStatus es = database()->addAcDbObject(id, rec);
  if (es != Acad::eOk) return es;
  // The table is updated after the database has accepted the record and given it an id, so a
  // failed add leaves the list and the index unchanged.
  rec->setOwnerId(objectId());
  m_records.push_back(id);
  m_byName.emplace(foldName(name), id);
  assertWriteEnabled();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* rec) {
  AcDbObjectId id;
  return add(id, rec);
}

// Moves the index entry to the new key and leaves the list order alone. The id is compared as well
// as the key, because records with the same folded name share a key.
void AcDbSymbolTable::cadhostRename(AcDbObjectId id, const std::string& oldName, const std::string& newName) {
  cadhostNoteSymbolNameFreed();
  auto range = m_byName.equal_range(foldName(oldName));
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == id) {
      m_byName.erase(it);
      break;
    }
  m_byName.emplace(foldName(newName), id);
}

// Works from the id alone. The index is sorted by name, so it has to be scanned from the start to
// find the entry.
void AcDbSymbolTable::cadhostRemove(AcDbObjectId id) {
  cadhostNoteSymbolNameFreed();
  for (auto it = m_records.begin(); it != m_records.end(); ++it)
    if (*it == id) {
      m_records.erase(it);
      break;
    }
  for (auto it = m_byName.begin(); it != m_byName.end(); ++it)
    if (it->second == id) {
      m_byName.erase(it);
      break;
    }
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& it, bool atBeginning, bool skipDeleted) const {
  // The caller owns the new iterator and has to delete it.
  it = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  // Ids go out in list order, including those of erased records. Names are not written, because
  // dwgInFields builds the index again from the records.
  f->writeUInt32(static_cast<uint32_t>(m_records.size()));
  for (AcDbObjectId id : m_records) f->writeSoftOwnershipId(id);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  uint32_t n = 0;
  // A refused count returns before anything is cleared, so the table keeps its current list and
  // index.
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  m_records.clear();
  m_byName.clear();
  cadhostNoteSymbolNameFreed();
  for (uint32_t i = 0; i < n; ++i) {
    AcDbObjectId id;
    f->readSoftOwnershipId(&id);
    m_records.push_back(id);
  }
  // Names come from the records themselves (they are restored with their own state).
  for (AcDbObjectId id : m_records)
    if (id.stub() && id.stub()->object)
      if (auto* r = AcDbSymbolTableRecord::cast(id.stub()->object)) m_byName.emplace(foldName(r->name()), id);
  return f->filerStatus();
}

// ---- records ----

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
  // This pointer refers to m_name itself and must not be used after the name changes or the record
  // is destroyed. The next overload allocates a copy with acutNewString, which the caller frees
  // with acutDelString.
  name = m_name.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
  name = acutNewString(m_name.c_str());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableRecord::getName(std::string& name) const {
  name = m_name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!name || !*name) return Acad::eInvalidSymbolTableName;
  std::string n(name);
  // A star is allowed as the first character alone, where it marks special names: *U1 passes,
  // while A*1 is refused.
  bool special = n[0] == '*';
  for (size_t i = special ? 1 : 0; i < n.size(); ++i)
    if (std::strchr("<>/\\\":;?*|,=`", n[i])) return Acad::eInvalidSymbolTableName;
  if (database()) {
    AcDbSymbolTable* t = nullptr;
    if (acdbOpenObject(t, ownerId(), AcDb::kForWrite) == Acad::eOk) {
      AcDbObjectId other;
      // Finding this same record is no conflict, which lets Walls become WALLS although both fold
      // to one key.
      if (t->getAt(name, other) == Acad::eOk && other != objectId()) {
        t->close();
        return Acad::eDuplicateRecordName;
      }
      // Must run while m_name still holds the old name, since that is the key under which the
      // entry is found.
      t->cadhostRename(objectId(), m_name, n);
      t->close();
    }
  }
  m_name = n;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_name);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  // Noted before readString replaces m_name, which can invalidate pointers that getName has given
  // out.
  cadhostNoteSymbolNameFreed();
  f->readString(m_name);
  return f->filerStatus();
}

// ---- iterators ----

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
    : m_ids(table->recordIds()) {
  start(atBeginning, skipDeleted);
}

// Moves past erased ids in the direction of travel until it reaches a live one or leaves the list.
// With live, erased, live, a forward step from 0 reaches 1 and then moves on to 2.
void AcDbSymbolTableIterator::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (m_pos >= 0 && m_pos < static_cast<int>(m_ids.size()) && m_ids[m_pos].isErased()) m_pos += forward ? 1 : -1;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  // An empty list gives 0 or -1 here, and done() is true for both.
  m_pos = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(atBeginning, skipDeleted);
}
bool AcDbSymbolTableIterator::done() const { return m_pos < 0 || m_pos >= static_cast<int>(m_ids.size()); }
void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                                                     bool openErased) const {
  rec = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(rec, m_ids[m_pos], mode, openErased);
}
// Matches erased records too, and leaves the position as it was if the id is not found.
Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) {
      m_pos = static_cast<int>(i);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

// ---- typed tables ----

#define CADHOST_DEFINE_TABLE(TABLE, RECORD, ITER)                                                         \
  ACRX_DXF_DEFINE_MEMBERS(TABLE, AcDbSymbolTable, 0, 0, 0, TABLE, "")                                     \
  Acad::ErrorStatus TABLE::getAt(const ACHAR* name, RECORD*& rec, AcDb::OpenMode mode, bool openErased) const { \
    rec = nullptr;                                                                                        \
    AcDbObjectId id;                                                                                      \
    Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, id, openErased);                                  \
    return es == Acad::eOk ? acdbOpenObject(rec, id, mode, openErased) : es;                              \
  }                                                                                                       \
  Acad::ErrorStatus TABLE::add(RECORD* rec) { return AcDbSymbolTable::add(rec); }                          \
  Acad::ErrorStatus TABLE::add(AcDbObjectId& id, RECORD* rec) { return AcDbSymbolTable::add(id, rec); }    \
  Acad::ErrorStatus TABLE::newIterator(ITER*& it, bool atBeginning, bool skipDeleted) const {             \
    it = new ITER(this, atBeginning, skipDeleted);                                                        \
    return Acad::eOk;                                                                                     \
  }                                                                                                       \
  AcRxClass* TABLE::recordClass() const { return RECORD::desc(); }                                        \
  Acad::ErrorStatus ITER::getRecord(RECORD*& rec, AcDb::OpenMode mode, bool openErased) const {           \
    rec = nullptr;                                                                                        \
    AcDbObjectId id;                                                                                      \
    Acad::ErrorStatus es = getRecordId(id);                                                               \
    return es == Acad::eOk ? acdbOpenObject(rec, id, mode, openErased) : es;                              \
  }

// Each line defines the run-time class, the typed getAt, add and newIterator, and the getRecord of
// the iterator. recordClass returns the matching record type, which the base add uses to refuse
// other kinds of record.
CADHOST_DEFINE_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
CADHOST_DEFINE_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
CADHOST_DEFINE_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
CADHOST_DEFINE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
CADHOST_DEFINE_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)
CADHOST_DEFINE_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
CADHOST_DEFINE_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
CADHOST_DEFINE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)
CADHOST_DEFINE_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator)

std::string AcDbBlockTable::uniqueName(const std::string& name) const {
  // "*U" (any case, with or without a number) gets the next free anonymous number.
  if (name.size() >= 2 && name[0] == '*' && (name[1] == 'U' || name[1] == 'u')) {
    // The second lookup includes erased records, so a number stays taken while its erased block is
    // still in the index. With *U1 live and *U2 erased, the result is *U3.
    for (int n = 1;; ++n) {
      std::string candidate = "*U" + std::to_string(n);
      if (!has(candidate.c_str())) {
        AcDbObjectId erased;
        if (AcDbSymbolTable::getAt(candidate.c_str(), erased, true) != Acad::eOk) return candidate;
      }
    }
  }
  // Any other name passes through unchanged, and add() then tests it for duplicates.
  return name;
}
