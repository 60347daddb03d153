/*
 * Keeps objects under text keys in a dictionary, loose typed data in an Xrecord and sets of
 * entities in a group, and carries all three through the binary filers and DXF. Entries and
 * members are ids, and an id whose object has been erased may stay in the lists, so lookups and
 * counts have to step over it. A group holds no name of its own: its name is its key in the owning
 * dictionary, so renaming a group edits that dictionary. Membership is kept on two sides, the
 * group's list and the member's persistent reactors, and the editing calls update both.
 */
#include <algorithm>
#include <unordered_set>
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbXrecord.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, 0, 0, 0, DICTIONARY, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, 0, 0, 0, XRECORD, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbGroup, AcDbObject, 0, 0, 0, GROUP, "")

int AcDbDictionary::find(const std::string& key) const {
  std::string k = AcDbSymbolTable::foldName(key);
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (AcDbSymbolTable::foldName(m_entries[i].key) == k && !m_entries[i].id.isErased()) return static_cast<int>(i);
  return -1;
}

// A missing key leaves the caller's id as it was, as the symbol tables do.
Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObjectId& id) const {
  if (!key) return Acad::eInvalidKey;
  int i = find(key);
  if (i < 0) return Acad::eKeyNotFound;
  id = m_entries[i].id;
  return Acad::eOk;
}

// The id is looked up first and then opened in the given mode, so the status is either the
// lookup's or the open's. obj is cleared at the start and does not keep an old pointer when the
// key is missing.
Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  return es == Acad::eOk ? acdbOpenObject(obj, id, mode) : es;
}

bool AcDbDictionary::has(const ACHAR* key) const { return key && find(key) >= 0; }
bool AcDbDictionary::has(AcDbObjectId id) const {
  for (const Entry& e : m_entries)
    if (e.id == id && !id.isErased()) return true;
  return false;
}

// Unlike find, this also answers for an entry whose object is erased. When the id is not held, key
// stays as the caller passed it; AcDbGroup::name relies on that to return an empty string.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::string& key) const {
  for (const Entry& e : m_entries)
    if (e.id == id) {
      key = e.key;
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

uint32_t AcDbDictionary::numEntries() const {
  uint32_t n = 0;
  for (const Entry& e : m_entries)
    if (!e.id.isErased()) ++n;
  return n;
}

// Files obj under the key and makes this dictionary its owner. Every check that can fail comes
// before the entry list changes, so any status other than eOk means obj was not entered and the
// caller still has to deal with it, as the cloning code does by deleting it.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* keyIn, AcDbObject* obj, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  if (!keyIn || !*keyIn) return Acad::eInvalidKey;
  if (!obj) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  std::string key = keyIn;
  // "*" and the anonymous-group key "*A" each get a free "*A<n>", so a second anonymous
  // entry never replaces the first.
  if (key == "*" || key == "*A" || key == "*a") {
    // The lowest number whose key is free wins: with "*A1" and "*A3" live, the new entry becomes
    // "*A2". Since find ignores erased entries, the number of an erased group can be given out
    // again.
    for (int n = 1;; ++n) {
      key = "*A" + std::to_string(n);
      if (find(key) < 0) break;
    }
  }
  // Setting an object again under the key it already has must end here. Further down, the existing
  // entry's object is erased, which would be obj itself.
  int existing = find(key);
  if (existing >= 0 && m_entries[existing].id.stub() && m_entries[existing].id.stub()->object == obj) {
    id = m_entries[existing].id;
    return Acad::eOk;
  }
  if (obj->database() && obj->database() != database()) return Acad::eWrongDatabase;
  // An object new to the drawing gets its id from the database; one already in it keeps the id it
  // has. An object of another drawing was turned away above, since an entry's id has to belong to
  // this database.
  if (!obj->database()) {
    Acad::ErrorStatus es = database()->addAcDbObject(id, obj);
    if (es != Acad::eOk) return es;
  } else {
    id = obj->objectId();
  }
  obj->setOwnerId(objectId());
  // Replacing an entry erases the object it held, then drops the entry. The new one goes to the
  // end of the list, so a replaced key does not keep its place in the order.
  if (existing >= 0) {
    AcDbObject* old = nullptr;
    if (acdbOpenObject(old, m_entries[existing].id, AcDb::kForWrite) == Acad::eOk) {
      old->erase();
      old->close();
    }
    m_entries.erase(m_entries.begin() + existing);
  }
  m_entries.push_back({key, id});
  assertWriteEnabled();
  return Acad::eOk;
}

// Takes the entry out without erasing the object, unlike a replacement in setAt. The object stays
// in the database with a null owner, and its id is handed back so that the caller can file or
// erase it.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  int i = key ? find(key) : -1;
  if (i < 0) return Acad::eKeyNotFound;
  id = m_entries[i].id;
  m_entries.erase(m_entries.begin() + i);
  if (id.stub() && id.stub()->object) id.stub()->object->setOwnerId(AcDbObjectId::kNull);
  assertWriteEnabled();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
  AcDbObjectId id;
  return remove(key, id);
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  std::string key;
  if (nameAt(id, key) != Acad::eOk) return Acad::eKeyNotFound;
  AcDbObjectId out;
  return remove(key.c_str(), out);
}

// The entry keeps its place and its object; only the key text changes. Because newKey is looked up
// among all live entries, including this one, a name that folds to the entry's present key gives
// eDuplicateKey as well.
Acad::ErrorStatus AcDbDictionary::setName(const ACHAR* oldKey, const ACHAR* newKey) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!oldKey || !newKey || !*newKey) return Acad::eInvalidKey;
  int i = find(oldKey);
  if (i < 0) return Acad::eKeyNotFound;
  if (find(newKey) >= 0) return Acad::eDuplicateKey;
  m_entries[i].key = newKey;
  assertWriteEnabled();
  return Acad::eOk;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const { return new AcDbDictionaryIterator(this); }

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeBool(m_hard);
  f->writeInt16(static_cast<int16_t>(m_merge));
  // The count covers erased entries too, because the loop below writes them all. Skipping erased
  // ones in the loop alone would make the reader run past the end of the list.
  f->writeUInt32(static_cast<uint32_t>(m_entries.size()));
  for (const Entry& e : m_entries) {
    f->writeString(e.key);
    // The kind of ownership matters to filers that sort ids by kind. Deep clone's collector copies
    // what is owned either way, so cloning a dictionary brings its entries along whether m_hard is
    // set or not.
    if (m_hard) f->writeHardOwnershipId(e.id);
    else f->writeSoftOwnershipId(e.id);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  int16_t merge = 1;
  f->readBool(&m_hard);
  f->readInt16(&merge);
  m_merge = static_cast<AcDb::DuplicateRecordCloning>(merge);
  uint32_t n = 0;
  // When the count cannot be read, the old entries are left in place, though the flag and merge
  // style before it have already been read.
  if (f->readCount(&n, 12) != Acad::eOk) return f->filerStatus();
  m_entries.clear();
  // The filer's status is tested before each entry, so a stream that fails partway ends the loop
  // instead of running on to n.
  for (uint32_t i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    Entry e;
    f->readString(e.key);
    f->readSoftOwnershipId(&e.id);
    m_entries.push_back(e);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbDictionary");
  if (m_hard) f->writeInt16(280, 1);
  f->writeInt16(281, static_cast<int16_t>(m_merge));
  // Erased entries are left out here, which needs no count to agree with, as DXF lists the pairs
  // without one. A hard dictionary writes its ids under 360 and a soft one under 350.
  for (const Entry& e : m_entries) {
    if (e.id.isErased()) continue;
    f->writeString(3, e.key);
    f->writeObjectId(m_hard ? 360 : 350, e.id);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  std::string key;
  m_entries.clear();
  // Key and id arrive as separate groups: a 3 is remembered until the 350 or 360 after it
  // completes the entry. A null id adds nothing, so a key whose object could not be resolved is
  // dropped.
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 280) m_hard = g.integer != 0;
    else if (g.code == 281) m_merge = static_cast<AcDb::DuplicateRecordCloning>(g.integer);
    else if (g.code == 3) key = g.text;
    else if ((g.code == 350 || g.code == 360) && !g.id.isNull()) m_entries.push_back({key, g.id});
  }
  return Acad::eOk;
}

AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dict) : m_entries(dict->entries()) { skipErased(); }
// Run by the constructor and after each step, so that the position rests on a live entry or at the
// end.
void AcDbDictionaryIterator::skipErased() {
  while (!done() && m_entries[m_pos].id.isErased()) ++m_pos;
}
const ACHAR* AcDbDictionaryIterator::name() const { return done() ? nullptr : m_entries[m_pos].key.c_str(); }
AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId::kNull : m_entries[m_pos].id; }
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) {
  obj = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(obj, m_entries[m_pos].id, mode);
}
bool AcDbDictionaryIterator::next() {
  ++m_pos;
  skipErased();
  return !done();
}
// Moves to the entry with this id without skipping erased ones. If the id is not found, the
// position stays where it was.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId id) {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].id == id) {
      m_pos = static_cast<int>(i);
      return true;
    }
  return false;
}

// ---- Xrecord ----

namespace {
// The code goes first because readGroup chooses the type of the value from it. The two switches
// must stay in step: a type written one way and read another would shift everything behind it in
// the stream.
void writeGroup(AcDbDwgFiler* f, const AcDbDxfGroup& g) {
  f->writeInt16(static_cast<int16_t>(g.code));
  switch (acdbGroupCodeToType(g.code)) {
    case RTSTR: f->writeString(g.text); break;
    case RTREAL: f->writeDouble(g.real); break;
    case RT3DPOINT: f->writePoint3d(g.point); break;
    case RTDXF0: f->writeBinary(g.binary); break;
    // An id goes out as a soft pointer whatever its group code, so purge counts the object it
    // names as referenced, while deep clone does not copy that object on this account.
    case RTENAME: f->writeSoftPointerId(g.id); break;
    default: f->writeInt64(g.integer); break;
  }
}
void readGroup(AcDbDwgFiler* f, AcDbDxfGroup& g) {
  int16_t code = 0;
  f->readInt16(&code);
  g.code = code;
  switch (acdbGroupCodeToType(g.code)) {
    case RTSTR: f->readString(g.text); break;
    case RTREAL: f->readDouble(&g.real); break;
    case RT3DPOINT: f->readPoint3d(&g.point); break;
    case RTDXF0: f->readBinary(g.binary); break;
    case RTENAME: f->readSoftPointerId(&g.id); break;
    default: f->readInt64(&g.integer); break;
  }
}
}  // namespace

// Builds a new chain with one resbuf per group, in order. The caller takes it over and has to
// release it. A record without data gives a null chain and still eOk.
Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase*) const {
  AcDbDxfFiler f(database(), m_groups);
  resbuf *head = nullptr, *tail = nullptr;
  while (!f.atEOF()) {
    resbuf* rb = acutNewRb(0);
    f.readItem(rb);
    (head ? tail->rbnext : head) = rb;
    tail = rb;
  }
  *chain = head;
  return Acad::eOk;
}

// Codes an Xrecord's data can hold in the drawing file: a 1001 would start extended
// data there, a 999 is a comment, and 0 or a code outside the file's range would end
// or break the object.
static bool xrecordDataCode(int code) { return code > 0 && code <= 1071 && code != 999 && code != 1001; }

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& chain, AcDbDatabase*) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The chain is gathered in a separate filer first, and m_groups is replaced after the last item
  // has passed. One refused code or value therefore leaves the record's earlier data whole.
  AcDbDxfFiler f(database());
  for (const resbuf* rb = &chain; rb; rb = rb->rbnext)
    if (!xrecordDataCode(rb->restype) || f.writeItem(*rb) != Acad::eOk) return Acad::eInvalidResBuf;
  m_groups = f.groups();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeUInt32(static_cast<uint32_t>(m_groups.size()));
  for (const AcDbDxfGroup& g : m_groups) writeGroup(f, g);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  uint32_t n = 0;
  if (f->readCount(&n, 3) != Acad::eOk) return f->filerStatus();
  m_groups.assign(n, AcDbDxfGroup());
  for (AcDbDxfGroup& g : m_groups) {
    readGroup(f, g);
    // The same test as for a chain set in memory, so data read from a binary stream cannot bring
    // in a code that DXF output could not hold.
    if (!xrecordDataCode(g.code)) {
      f->setFilerStatus(Acad::eInvalidInput);
      break;
    }
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbXrecord");
  // Written even when the data is empty or starts with a 280 of its own, because the reader takes
  // the first 280 as the cloning rule. Data beginning with 280 = 5 is written as 280 = 1, 280 = 5,
  // and the reader drops the first and keeps the second.
  f->writeInt16(280, 1);
  for (const AcDbDxfGroup& g : m_groups) f->writeItem(g);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  m_groups.clear();
  // True until the first group after the subclass marker has been dealt with. The marker leaves it
  // set, so a 280 right behind it is still taken as the rule; any 280 after that is data.
  bool first = true;
  while (f->readItem(g) == Acad::eOk) {
    if (first && g.code == 100 && g.text == "AcDbXrecord") continue;
    if (first && g.code == 280) {  // the cloning rule, not data
      first = false;
      continue;
    }
    first = false;
    if (!xrecordDataCode(g.code)) {
      f->setError(Acad::eInvalidInput, "group %d cannot be Xrecord data", g.code);
      return Acad::eInvalidInput;
    }
    m_groups.push_back(g);
  }
  return Acad::eOk;
}

// ---- group ----

namespace {
// Each member names its group among its persistent reactors, so a member finds its
// groups without searching the group dictionary.
void markMember(const AcDbGroup* group, AcDbObjectId member, bool add) {
  AcDbStub* s = member.stub();
  AcDbDatabase* db = group->database();
  if (!db || !s || !s->object || s->db != db) return;
  AcDbObject* m = s->object;
  // Nothing to do when the list already agrees. This makes repeated marking harmless, with no
  // second entry for the same group, and means that the erase below has an id to find.
  if (m->hasPersistentReactor(group->objectId()) == add) return;
  // The database is told before the reactors change, while the member still has its old state.
  db->cadhostBeforeChange(m);
  std::vector<AcDbObjectId> ids = m->cadhostReactors();
  if (add) ids.push_back(group->objectId());
  else ids.erase(std::find(ids.begin(), ids.end(), group->objectId()));
  m->cadhostSetReactors(std::move(ids));
}
}  // namespace

// Members inserted while the group had no database could not be marked then, as markMember needs
// the group's database and id. This pass makes up for it.
void AcDbGroup::cadhostAddedToDatabase() {
  for (AcDbObjectId id : m_members) markMember(this, id, true);
}

// For a group whose members came in through dwgInFields, which fills the list without touching any
// reactors. A whole-drawing wblock calls it once the copies' ids are translated.
void AcDbGroup::cadhostMarkMembers() {
  for (AcDbObjectId id : m_members) markMember(this, id, true);
}

AcDbGroup::AcDbGroup(const ACHAR* description, bool selectable)
    : m_description(description ? description : ""), m_selectable(selectable) {}

// Empty when the owner is not a resident dictionary or has no entry for this group.
std::string AcDbGroup::name() const {
  // The name is the group's key in its dictionary, read in place: the dictionary may be
  // open for write (a group just added, or renamed) and the name is asked all the same.
  std::string key;
  const AcDbStub* s = ownerId().stub();
  if (const AcDbDictionary* d = s && s->object ? AcDbDictionary::cast(s->object) : nullptr) d->nameAt(objectId(), key);
  return key;
}

// Renames through the owning dictionary, so its rules apply: an empty name gives eInvalidKey and a
// taken one eDuplicateKey. The dictionary must be free to open for write; otherwise the status of
// the open comes back and nothing changes.
Acad::ErrorStatus AcDbGroup::setName(const ACHAR* n) {
  AcDbDictionary* d = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(d, ownerId(), AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  std::string old;
  d->nameAt(objectId(), old);
  es = d->setName(old.c_str(), n);
  d->close();
  return es;
}

Acad::ErrorStatus AcDbGroup::setDescription(const ACHAR* t) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_description = t ? t : "";
  return es;
}
Acad::ErrorStatus AcDbGroup::setSelectable(bool s) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_selectable = s;
  return es;
}
Acad::ErrorStatus AcDbGroup::setAnonymous() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_anonymous = true;
  return es;
}

// All checks come before the list is touched. The index counts every stored member, erased ones
// included, and may equal the size: with 3 members, 3 appends and 4 gives eInvalidIndex.
Acad::ErrorStatus AcDbGroup::insertAt(uint32_t index, AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (id.isNull()) return Acad::eNullObjectId;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  AcDbStub* s = id.stub();
  // The type can be checked only when the object is resident; an id without an object is accepted
  // as it is.
  if (s && s->object && !AcDbEntity::cast(s->object)) return Acad::eNotAnEntity;
  if (std::find(m_members.begin(), m_members.end(), id) != m_members.end()) return Acad::eAlreadyInGroup;
  if (index > m_members.size()) return Acad::eInvalidIndex;
  m_members.insert(m_members.begin() + index, id);
  markMember(this, id, true);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) { return insertAt(static_cast<uint32_t>(m_members.size()), id); }
Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id) { return insertAt(0, id); }
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // Ids of one drawing in the order they were made (a placement's, into a new group)
  // cannot repeat; any other list is checked through one look-up table, so a group of a
  // whole placement is made in linear time. Each id is checked as insertAt checks it.
  bool inOrder = m_members.empty();
  // Indexes 5, 9, 12 in one drawing rise strictly, so no id can repeat and no table is needed.
  // With 5, 9, 9 the last comparison fails, the table is built, and the second 9 is refused below.
  for (int i = 1; inOrder && i < ids.length(); ++i) {
    const AcDbStub *a = ids[i - 1].stub(), *b = ids[i].stub();
    inOrder = a && b && a->db == b->db && a->index < b->index;
  }
  std::unordered_set<const AcDbStub*> have;
  if (!inOrder) {
    have.reserve(m_members.size() + static_cast<size_t>(ids.length()));
    for (const AcDbObjectId& m : m_members) have.insert(m.stub());
  }
  for (const AcDbObjectId& id : ids) {
    if (id.isNull()) return Acad::eNullObjectId;
    if (database() && id.database() != database()) return Acad::eWrongDatabase;
    AcDbStub* s = id.stub();
    if (s && s->object && !AcDbEntity::cast(s->object)) return Acad::eNotAnEntity;
    // The insert both tests and records the id, so it catches a repeat within ids as well as one
    // of the members put in the table beforehand.
    if (!inOrder && !have.insert(s).second) return Acad::eAlreadyInGroup;
    m_members.push_back(id);
    markMember(this, id, true);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  auto it = std::find(m_members.begin(), m_members.end(), id);
  if (it == m_members.end()) return Acad::eNotInGroup;
  m_members.erase(it);
  markMember(this, id, false);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::removeAt(uint32_t index) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (index >= m_members.size()) return Acad::eInvalidIndex;
  AcDbObjectId id = m_members[index];
  m_members.erase(m_members.begin() + index);
  markMember(this, id, false);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::clear() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The reactors are removed first, since m_members is what tells which objects to unmark.
  for (AcDbObjectId id : m_members) markMember(this, id, false);
  m_members.clear();
  return es;
}
// An erased entity does not count as a member, even though its id is still in the list.
bool AcDbGroup::has(AcDbObjectId id) const {
  return !id.isErased() && std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}
bool AcDbGroup::has(const AcDbObject* ent) const { return ent && has(ent->objectId()); }
uint32_t AcDbGroup::numEntities() const {
  uint32_t n = 0;
  for (AcDbObjectId id : m_members)
    if (!id.isErased()) ++n;
  return n;
}
// Adds to whatever the array already holds; it is not cleared here.
Acad::ErrorStatus AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  for (AcDbObjectId id : m_members)
    if (!id.isErased()) ids.append(id);
  return Acad::eOk;
}
// Gives the position among live members, matching the order of allEntityIds. With A, an erased B
// and C stored, C has index 1, not its place 2 in m_members. index is left alone when the id is
// not found.
Acad::ErrorStatus AcDbGroup::getIndex(AcDbObjectId id, uint32_t& index) const {
  uint32_t i = 0;
  for (AcDbObjectId m : m_members) {
    if (m.isErased()) continue;
    if (m == id) {
      index = i;
      return Acad::eOk;
    }
    ++i;
  }
  return Acad::eNotInGroup;
}

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_description);
  f->writeBool(m_selectable);
  f->writeBool(m_anonymous);
  // Erased members are counted and written here, so the count fits the loop; DXF output leaves
  // them out.
  f->writeUInt32(static_cast<uint32_t>(m_members.size()));
  // As hard pointers, the members count as referenced in purge, and a wblock that copies the group
  // follows them.
  for (AcDbObjectId id : m_members) f->writeHardPointerId(id);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  f->readString(m_description);
  f->readBool(&m_selectable);
  f->readBool(&m_anonymous);
  uint32_t n = 0;
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  m_members.assign(n, AcDbObjectId());
  for (AcDbObjectId& id : m_members) f->readHardPointerId(&id);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbGroup");
  f->writeString(300, m_description);
  f->writeInt16(70, m_anonymous ? 1 : 0);
  f->writeInt16(71, m_selectable ? 1 : 0);
  for (AcDbObjectId id : m_members)
    if (!id.isErased()) f->writeObjectId(340, id);
  return f->filerStatus();
}

// Refills the list only, without marking any member's reactors. Null ids are skipped, so a member
// that could not be resolved takes no place in the group.
Acad::ErrorStatus AcDbGroup::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  m_members.clear();
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 300) m_description = g.text;
    else if (g.code == 70) m_anonymous = g.integer != 0;
    else if (g.code == 71) m_selectable = g.integer != 0;
    else if (g.code == 340 && !g.id.isNull()) m_members.push_back(g.id);
  }
  return Acad::eOk;
}
