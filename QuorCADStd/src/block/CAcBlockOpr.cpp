/*
 * Looks up, lists, names, edits and erases the block definitions of a drawing. Work over the whole
 * table goes through EachRecord, which takes an iterator from a table already closed again and
 * opens one record at a time; work on a single definition opens its record by id and closes it
 * within the call. Many failures come back as an empty string, a null id or an empty list, the
 * same as a real absence. The search for a free name keeps state between calls, a map of hints
 * guarded by a mutex.
 */
#include "QuorCADStd/CAcBlockOpr.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLayout.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/SymbolNamesFreed.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

CAcBlockOpr::~CAcBlockOpr() = default;

namespace {

// The block table's records, read after the table is closed again.
std::unique_ptr<AcDbBlockTableIterator> RecordsOf(AcDbDatabase* db, bool& ok) {
  ok = false;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return nullptr;
  AcDbBlockTableIterator* it = nullptr;
  const Acad::ErrorStatus es = table->newIterator(it, true, true);
  table->close();
  if (es != Acad::eOk || !it) return nullptr;
  ok = true;
  return std::unique_ptr<AcDbBlockTableIterator>(it);
}

// Walks the records that open for read; f sees each one open and may not close it.
template <class F>
bool EachRecord(AcDbDatabase* db, F f) {
  bool ok = false;
  auto it = RecordsOf(db, ok);
  if (!ok) return false;
  // A record that does not open is skipped, and f has no way to end the walk, so a search must
  // itself ignore the records after its match.
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk || !rec) continue;
    f(rec);
    rec->close();
  }
  return true;
}

// A null db gives 0 and leaves names untouched. Otherwise the list is emptied first, and -1 tells
// a table that could not be read from one without a matching name.
int ListNames(std::vector<std::string>& names, AcDbDatabase* db, bool namedOnly) {
  if (!db) return 0;
  names.clear();
  const bool ok = EachRecord(db, [&](AcDbBlockTableRecord* rec) {
    const std::string& name = rec->name();
    // Both tests count: a name such as *Model_Space is left out by its star even when the record
    // does not report itself anonymous.
    if (namedOnly && (rec->isAnonymous() || (!name.empty() && name[0] == '*'))) return;
    names.push_back(name);
  });
  return ok ? static_cast<int>(names.size()) : -1;
}

AcDbBlockTableRecord* OpenRecord(AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, id, mode) != Acad::eOk) return nullptr;
  return rec;
}

}  // namespace

// The caller's id changes only when the name is found; a missing name gives eKeyNotFound, and the
// table is closed either way.
Acad::ErrorStatus CAcBlockOpr::getBlockId(AcDbObjectId& id, std::string name, AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  if (table->has(name.c_str())) {
    AcDbObjectId found;
    es = table->getAt(name.c_str(), found, false);
    if (es == Acad::eOk) id = found;
  } else {
    es = Acad::eKeyNotFound;
  }
  table->close();
  return es;
}

AcDbObjectId CAcBlockOpr::getBlockId(std::string name, AcDbDatabase* db) {
  AcDbObjectId id;
  return getBlockId(id, name, db) == Acad::eOk ? id : AcDbObjectId::kNull;
}

int CAcBlockOpr::hasBlockName(std::string name, AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  const int has = table->has(name.c_str()) ? 1 : 0;
  table->close();
  return has;
}

namespace {

// Where the last search for a free name of a base stopped, per drawing (by its serial,
// which no other database shares) and base (folded as the table compares names). While
// the host frees no symbol name, the names before that number are all still taken.
struct NameHint {
  uint64_t freed = 0;
  int next = 0;  // 0: the base itself
};
std::mutex g_hintLock;
std::unordered_map<std::string, NameHint> g_hints;

// The bar keeps serial and base apart: serial 1 with base 23 gives 1|23 and serial 12 with base 3
// gives 12|3, which would otherwise both be 123.
std::string HintKey(AcDbDatabase* db, const std::string& base) {
  return std::to_string(db->cadhostSerial()) + '|' + AcDbSymbolTable::foldName(base);
}

std::string Numbered(const std::string& base, int n) { return n ? base + std::to_string(n) : base; }

}  // namespace

// Tries the base, then the base with 1, 2 and so on, starting at the hint. With A and A1 taken it
// returns A2 and keeps 2, so the next call starts there. The name is not reserved: until a record
// takes it, another call can return it again. If the table does not open, the base comes back
// untested.
std::string CAcBlockOpr::getBlockName(std::string base, AcDbDatabase* db) {
  if (!db) return "";
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return base;
  // Read before the search, so that a name freed while it runs leaves the stored count out of date
  // and the hint is ignored next time.
  const uint64_t freed = cadhostSymbolNamesFreed();
  const std::string key = HintKey(db, base);
  int n = 0;
  {
    std::lock_guard<std::mutex> lock(g_hintLock);
    auto it = g_hints.find(key);
    // After a name has been freed a lower number may be available again, so an older hint is
    // dropped and the search starts at the base.
    if (it != g_hints.end() && it->second.freed == freed) n = it->second.next;
  }
  std::string candidate = Numbered(base, n);
  while (table->has(candidate.c_str())) candidate = Numbered(base, ++n);
  table->close();
  std::lock_guard<std::mutex> lock(g_hintLock);
  if (g_hints.size() >= 4096) g_hints.clear();  // drawings long gone keep no memory
  // Keeps the number just found free, not the one after it, since the caller may never use the
  // name.
  g_hints[key] = NameHint{freed, n};
  return candidate;
}

int CAcBlockOpr::GetAllBlcokName(std::vector<std::string>& names, AcDbDatabase* db) {
  return ListNames(names, db, false);
}

int CAcBlockOpr::GetAllNamedBlcokName(std::vector<std::string>& names, AcDbDatabase* db) {
  return ListNames(names, db, true);
}

std::string CAcBlockOpr::GetBlkRecName(AcDbObjectId record) {
  AcDbBlockTableRecord* rec = OpenRecord(record, AcDb::kForRead);
  if (!rec) return "";
  std::string name;
  rec->getName(name);
  rec->close();
  return name;
}

std::string CAcBlockOpr::GetBlkRecComments(AcDbObjectId record) {
  AcDbBlockTableRecord* rec = OpenRecord(record, AcDb::kForRead);
  if (!rec) return "";
  const ACHAR* text = nullptr;
  std::string comments;
  if (rec->comments(text) == Acad::eOk && text) comments = text;
  rec->close();
  return comments;
}

AcGePoint3d CAcBlockOpr::GetBlkRecOrigin(AcDbObjectId record) {
  AcDbBlockTableRecord* rec = OpenRecord(record, AcDb::kForRead);
  if (!rec) return AcGePoint3d::kOrigin;
  const AcGePoint3d origin = rec->origin();
  rec->close();
  return origin;
}

Acad::ErrorStatus CAcBlockOpr::SetBlkRecOrigin(AcDbObjectId record, AcGePoint3d origin) {
  AcDbBlockTableRecord* rec = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(rec, record, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  const Acad::ErrorStatus set = rec->setOrigin(origin);
  rec->close();
  return set;
}

// Makes the origin zero and moves the members by the same vector, so their offsets from it stay.
// With origin (10,5,0) a member at (12,5,0) goes to (2,0,0), still 2 along x from the origin. A
// record that does not open reads as a zero origin, which ends the call early.
void CAcBlockOpr::SetBlkRecOrigin(AcDbObjectId record) {
  AcArray<AcDbObjectId> members = GetMembersInBlock(record);
  const AcGePoint3d origin = GetBlkRecOrigin(record);
  if (origin == AcGePoint3d::kOrigin) return;
  if (SetBlkRecOrigin(record, AcGePoint3d::kOrigin) != Acad::eOk) return;  // keep geometry and origin together
  AcGeMatrix3d move;
  move.setToTranslation(-origin.asVector());
  CAcEntOpr::Transform(members, move);
}

AcArray<AcDbObjectId> CAcBlockOpr::GetMembersInBlock(AcDbObjectId record) {
  AcArray<AcDbObjectId> ids;
  if (!record.isValid() && record.isErased()) return ids;
  AcDbBlockTableRecord* rec = OpenRecord(record, AcDb::kForRead);
  if (!rec) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  const Acad::ErrorStatus es = rec->newIterator(it, true, true);
  rec->close();
  if (es != Acad::eOk || !it) return ids;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) == Acad::eOk) ids.append(id);
  }
  delete it;
  return ids;
}

AcArray<AcDbObjectId> CAcBlockOpr::GetMembersInBlock(std::string name, AcDbDatabase* db) {
  if (name.empty()) return {};
  const AcDbObjectId id = getBlockId(name, db);
  if (id.isNull()) return {};
  return GetMembersInBlock(id);
}

// Compares the active layout's name, ignoring case, with the layout behind each layout record. The
// result is the id of the block record, not of the layout, and null when none matches.
AcDbObjectId CAcBlockOpr::GetActiveLayoutBlkID() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
  if (!db || !layouts) return AcDbObjectId::kNull;
  const std::string active = layouts->findActiveLayout(true, db);
  AcDbObjectId found;
  EachRecord(db, [&](AcDbBlockTableRecord* rec) {
    if (!found.isNull() || !rec->isLayout()) return;
    AcDbObject* layout = nullptr;
    if (acdbOpenObject(layout, rec->getLayoutId(), AcDb::kForRead) != Acad::eOk || !layout) return;
    const ACHAR* name = nullptr;
    auto* l = AcDbLayout::cast(layout);
    const bool same = l && l->getLayoutName(name) == Acad::eOk && name && plat::EqualsNoCase(name, active);
    layout->close();
    if (same) found = rec->objectId();
  });
  return found;
}

AcArray<AcDbObjectId> CAcBlockOpr::GetBlkIdIsLayout(AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  EachRecord(db, [&](AcDbBlockTableRecord* rec) {
    if (rec->isLayout()) ids.append(rec->objectId());
  });
  return ids;
}

// Gives the ids of the layout objects themselves, where GetBlkIdIsLayout gives the ids of the
// block records.
AcArray<AcDbObjectId> CAcBlockOpr::GetLayoutBlkID(AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  EachRecord(db, [&](AcDbBlockTableRecord* rec) {
    if (rec->isLayout()) ids.append(rec->getLayoutId());
  });
  return ids;
}

// The table is opened for write once for the whole list; a name whose record cannot be opened is
// passed over and the rest go on.
void CAcBlockOpr::delBlock(std::vector<std::string>& names, AcDbDatabase* db) {
  if (!db) return;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk || !table) {
    plat::Ui().MessageBox("BlockTable wrong!", "", plat::MB_OK);
    return;
  }
  for (const std::string& name : names) {
    AcDbBlockTableRecord* rec = nullptr;
    if (table->getAt(name.c_str(), rec, AcDb::kForWrite) != Acad::eOk || !rec) continue;
    rec->erase(true);
    rec->close();
  }
  table->close();
}

void CAcBlockOpr::DeleteBlock(AcDbDatabase*, std::string) {}
