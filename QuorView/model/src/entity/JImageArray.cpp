// Entity lists: ownership, ids, extents, extended data and removal.
#include "QuorView/JImageArray.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "EntityText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/ViewGlobeInfo.h"

using quorview_entity::SameNoCase;

// ---- JImagePtrArray ----

JImagePtrArray::JImagePtrArray(const JImagePtrArray& other) : plat::CArray<JImage*, JImage*>() {
  *this = other;
}

JImagePtrArray::~JImagePtrArray() { Reset(); }

// Copies the pointers, not the entities, and leaves out null slots, so positions can differ from
// the source.
JImagePtrArray& JImagePtrArray::operator=(const JImagePtrArray& other) {
  if (this == &other) return *this;
  Reset();
  for (JImage* e : other)
    if (e) Add(e);
  return *this;
}

JImagePtrArray& JImagePtrArray::operator=(const JImageArray& other) {
  if (static_cast<const JImagePtrArray*>(&other) == this) return *this;
  Reset();
  for (JImage* e : other)
    if (e) Add(e);
  return *this;
}

// Lets go of the pointers without deleting the entities; JImageArray, which owns its entities,
// deletes them itself.
void JImagePtrArray::Reset() { RemoveAll(); }

// The remaining entities keep their order but move down, so positions held elsewhere no longer
// fit.
void JImagePtrArray::ClearNull() {
  data_.erase(std::remove(data_.begin(), data_.end(), nullptr), data_.end());
}

// ---- JImageArray: life cycle ----

JImageArray::JImageArray() { Reset(); }

// Clones the source's entities through the assignment below, so the two lists share none.
JImageArray::JImageArray(const JImageArray& other) : JImagePtrArray() { *this = other; }

JImageArray::JImageArray(JImageArray&& other) noexcept : JImagePtrArray() {
  *this = std::move(other);
}

JImageArray::~JImageArray() {
  // A list destroyed during its own render pass is a caller's error; its entities go.
  for (JImage* e : data_) delete e;
  // Entities set aside by Dispose are in no slot any more, yet the list still owns them.
  for (JImage* e : m_deferred) delete e;
  data_.clear();
  m_deferred.clear();
}

// Takes over the entities and the index that describes them without cloning. The render count and
// the deferred entities stay with their own list.
JImageArray& JImageArray::operator=(JImageArray&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  data_ = std::move(other.data_);
  other.data_.clear();
  m_Rect = other.m_Rect;
  m_Box = other.m_Box;
  m_nReserved = other.m_nReserved;
  m_bRenderIncomplete = other.m_bRenderIncomplete;
  m_bShowProgress = other.m_bShowProgress;
  m_idDense = std::move(other.m_idDense);
  m_idSparse = std::move(other.m_idSparse);
  m_bSparseIds = other.m_bSparseIds;
  m_nIndexed = other.m_nIndexed;
  m_nNextId = other.m_nNextId;
  other.m_idDense.clear();
  other.m_idSparse.clear();
  // An empty list with 0 indexed slots counts as indexed, so the source can be filled again at
  // once.
  other.m_nIndexed = 0;
  other.m_nNextId = 0;
  return *this;
}

// Takes an entity that has already left, or is leaving, its slot. During a render pass it is only
// set aside, because the pass may still hold a pointer to it.
void JImageArray::Dispose(JImage* entity) {
  if (!entity) return;
  if (m_bRendering) {
    m_deferred.push_back(entity);
    return;
  }
  entity->Reset();
  delete entity;
}

void JImageArray::FlushDeferred() {
  if (m_bRendering || m_deferred.empty()) return;
  std::vector<JImage*> gone;
  // The list is emptied before the first delete, so a nested call cannot meet the same entity
  // again.
  gone.swap(m_deferred);
  for (JImage* e : gone) {
    e->Reset();
    delete e;
  }
}

// A count rather than a flag: passes may nest, and deferred entities are freed when the last one
// ends.
void JImageArray::BeginRenderPass() { ++m_bRendering; }

void JImageArray::EndRenderPass() {
  if (m_bRendering > 0) --m_bRendering;
  FlushDeferred();
}

// Ids start again from 0 afterwards. The progress setting is cleared too, which is why JDatabase
// saves and restores it around this call.
void JImageArray::Reset() {
  FlushDeferred();
  std::vector<JImage*> slots;
  // The slots are taken out first, so the list is already empty while its entities are being
  // deleted.
  slots.swap(data_);
  for (JImage* e : slots) Dispose(e);
  m_Rect.clear();
  m_Box.clear();
  m_nReserved = -1;
  m_bRenderIncomplete = 0;
  m_bShowProgress = 0;
  m_idDense.clear();
  m_idSparse.clear();
  m_bSparseIds = false;
  m_nIndexed = 0;
  m_nNextId = 0;
}

// Keeps the slots whose mark is 0 in their order and disposes of the others. With ids 5, 6 and 7
// in slots 0 to 2 and slot 1 marked, id 6 leaves the index and id 7 now points to slot 1. Slots
// beyond the end of the marks are kept.
void JImageArray::RemoveSlots(const std::vector<char>& remove) {
  // The id index follows the slots as they move, so removals never force a rebuild.
  const bool indexed = m_nIndexed == GetSize();
  std::size_t out = 0;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    JImage* e = data_[i];
    // An entity is tracked only if the index points to its own slot; a later one with an equal id
    // must not change the first one's entry.
    const bool tracked = indexed && e && e->m_nId >= 0 && IndexGet(e->m_nId) == static_cast<int>(i);
    if (i < remove.size() && remove[i]) {
      if (tracked) IndexPut(e->m_nId, -1);
      Dispose(e);
      continue;
    }
    if (tracked) IndexPut(e->m_nId, static_cast<int>(out));
    data_[out++] = e;
  }
  data_.resize(out);
  // The value -1 never equals a size, so a list that was not indexed is rebuilt at the next
  // look-up.
  m_nIndexed = indexed ? GetSize() : -1;
}

int JImageArray::RemoveErase() {
  FlushDeferred();
  std::vector<char> remove(data_.size(), 0);
  for (std::size_t i = 0; i < data_.size(); ++i) remove[i] = !data_[i] || data_[i]->m_bErase == 1;
  RemoveSlots(remove);
  return 0;
}

int JImageArray::RemoveNULL() {
  ClearNull();
  // ClearNull moves slots without touching the index, so it has to be marked stale here.
  m_nIndexed = -1;
  return 0;
}

namespace {

void ShowProgress(const char* what, int i, int n) {
  char text[256];
  std::snprintf(text, sizeof text, "%s %d / %d ", what, i + 1, n);
  ViewGlobeInfo()->ProgressShow(i + 1, n, text);
}

}  // namespace

// Null slots are left out, and the clones stay in source order. The source's progress setting
// decides whether progress is shown; it is not copied.
JImageArray& JImageArray::operator=(const JImageArray& other) {
  if (this == &other) return *this;
  const int progress = other.m_bShowProgress;
  Reset();
  const int n = other.GetSize();
  data_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (progress && i % 100 == 0) {
      ShowProgress("正在准备构件", i, n);
      // Cancelling keeps the clones made so far, with the extents still cleared.
      if (ViewGlobeInfo()->ProgressCancelled()) return *this;
    }
    if (JImage* e = other.data_[static_cast<std::size_t>(i)]) data_.push_back(e->clone());
  }
  m_nIndexed = -1;
  m_Rect = other.m_Rect;
  m_Box = other.m_Box;
  return *this;
}

// Adds clones, so the source keeps its own entities. Appending a list to itself does nothing.
int JImageArray::Append(JImageArray& source) {
  if (&source == this) return 0;
  FlushDeferred();
  if (source.GetSize() > 0) {
    m_Box.AddBox(source.GetBox());
    const JRect r = source.GetRect();
    // Tested before the clones go in: an empty list has no extent to widen and takes the source's
    // as it is. Top is the larger y, hence max for top and min for bottom.
    if (GetSize() > 0) {
      m_Rect.left = std::min(m_Rect.left, r.left);
      m_Rect.top = std::max(m_Rect.top, r.top);
      m_Rect.right = std::max(m_Rect.right, r.right);
      m_Rect.bottom = std::min(m_Rect.bottom, r.bottom);
    } else {
      m_Rect = r;
    }
  }
  for (JImage* e : source)
    if (e) data_.push_back(e->clone());
  m_nIndexed = -1;
  return 0;
}

int JImageArray::transformBy(const JMatrix& m) {
  for (JImage* e : data_)
    if (e) e->transformBy(m);
  return 0;
}

void JImageArray::SetColor(int colour) {
  for (JImage* e : data_)
    if (e) e->m_nColor = colour;
}

int JImageArray::SetDatabase(JDatabase* db) {
  if (!db) return 0;
  for (JImage* e : data_)
    if (e) e->SetDatabase(db);
  return 1;
}

// The first entity that has a database answers for the whole list.
JDatabase* JImageArray::GetDatabase() {
  for (JImage* e : data_)
    if (e)
      if (JDatabase* db = e->GetDatabase()) return db;
  return nullptr;
}

// ---- ids ----

namespace {

// Stops at INT_MAX instead of overflowing; -1, the mark of no id, gives 0.
int AfterId(int id) { return id < INT_MAX ? id + 1 : INT_MAX; }

}  // namespace

// Takes ids from 0 up only: the dense table is indexed with the id itself. The result is -1 for an
// id it does not know.
int JImageArray::IndexGet(int id) const {
  if (m_bSparseIds) {
    const auto it = m_idSparse.find(id);
    return it == m_idSparse.end() ? -1 : it->second;
  }
  return id < static_cast<int>(m_idDense.size()) ? m_idDense[static_cast<std::size_t>(id)] : -1;
}

// A slot of -1 removes the entry. In the dense form that needs no new room for an id beyond the
// table.
void JImageArray::IndexPut(int id, int slot) const {
  if (m_bSparseIds) {
    if (slot < 0)
      m_idSparse.erase(id);
    else
      m_idSparse[id] = slot;
    return;
  }
  if (id >= static_cast<int>(m_idDense.size())) {
    if (slot < 0) return;
    m_idDense.resize(static_cast<std::size_t>(id) + 1, -1);
  }
  m_idDense[static_cast<std::size_t>(id)] = slot;
}

void JImageArray::RebuildIdIndex() const {
  const int n = GetSize();
  int maxId = -1;
  for (const JImage* e : data_)
    if (e && e->m_nId > maxId) maxId = e->m_nId;
  // Ids read from files can be anything: a table only while it stays near the count.
  m_bSparseIds = maxId >= 2 * n + 1024;
  m_idDense.clear();
  m_idSparse.clear();
  if (!m_bSparseIds) m_idDense.assign(static_cast<std::size_t>(maxId + 1), -1);
  for (int i = 0; i < n; ++i) {
    const JImage* e = data_[static_cast<std::size_t>(i)];
    if (!e || e->m_nId < 0) continue;
    if (IndexGet(e->m_nId) < 0) IndexPut(e->m_nId, i);  // the first of equal ids wins
  }
  // Only ever raised here, so the id of a removed entity is not given out again before Reset.
  m_nNextId = std::max(m_nNextId, AfterId(maxId));
  m_nIndexed = n;
}

// Tries the slot with the id's own number first, then the index, and last an entity without an id
// at that position. With equal ids, the one in the slot of that number therefore wins over the
// indexed one.
int JImageArray::SlotOfId(int id) const {
  if (id < 0) return -1;
  const int n = GetSize();
  auto holds = [this, n, id](int slot) {
    if (slot < 0 || slot >= n) return false;
    const JImage* e = data_[static_cast<std::size_t>(slot)];
    return e && e->m_nId == id;
  };
  if (holds(id)) return id;
  // The index is stale when slots were changed through the base array.
  int slot = m_nIndexed == n ? IndexGet(id) : -2;
  // The size can match although slots were exchanged, so the entity itself is checked before the
  // index is believed.
  if (slot >= 0 && !holds(slot)) slot = -2;
  if (slot == -2) {
    RebuildIdIndex();
    slot = IndexGet(id);
  }
  if (slot >= 0) return slot;
  // A slot without an id is reached by its position.
  if (id < n) {
    const JImage* e = data_[static_cast<std::size_t>(id)];
    if (!e || e->m_nId < 0) return id;
  }
  return -1;
}

void JImageArray::AddIndexed(JImage* entity) {
  const int slot = GetSize();
  data_.push_back(entity);
  const int id = entity ? entity->m_nId : -1;
  // The same limit as in RebuildIdIndex, for the size after the add: into an empty list, id 1025
  // still goes in the table. A larger id marks the index stale, and the next look-up chooses the
  // form anew.
  if (m_nIndexed == slot && (m_bSparseIds || id < 2 * (slot + 1) + 1024)) {
    if (id >= 0 && IndexGet(id) < 0) IndexPut(id, slot);
    m_nIndexed = slot + 1;
  } else {
    m_nIndexed = -1;
  }
  m_nNextId = std::max(m_nNextId, AfterId(id));
}

int JImageArray::idValid(int id) const { return SlotOfId(id) >= 0 ? 1 : 0; }

// Null for an unknown id and for an empty slot, so callers test the result.
JImage* JImageArray::OpenId(int id) {
  const int slot = SlotOfId(id);
  return slot >= 0 ? data_[static_cast<std::size_t>(slot)] : nullptr;
}

void JImageArray::DelId(int id, int flag) {
  if (JImage* e = OpenId(id)) e->m_bErase = flag ? 1 : 0;
}

void JImageArray::DelId(CIntArray& ids, int flag) {
  // The caller's own list is left sorted.
  std::sort(ids.begin(), ids.end());
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) DelId(*it, flag);
}

// Frees the entity, unlike DelId, which only sets its mark. Pointers to it and later positions are
// no longer valid.
void JImageArray::RemoveId(int id) {
  FlushDeferred();
  const int slot = SlotOfId(id);
  if (slot < 0) return;
  std::vector<char> remove(data_.size(), 0);
  remove[static_cast<std::size_t>(slot)] = 1;
  RemoveSlots(remove);
}

void JImageArray::RemoveId(CIntArray& ids) {
  FlushDeferred();
  std::sort(ids.begin(), ids.end());
  // Every id is found before anything moves; then the slots go in one pass.
  std::vector<char> remove(data_.size(), 0);
  bool any = false;
  for (int id : ids) {
    const int slot = SlotOfId(id);
    if (slot >= 0) remove[static_cast<std::size_t>(slot)] = 1, any = true;
  }
  if (any) RemoveSlots(remove);
}

int JImageArray::CloneById(JImageArray& target, const CIntArray& ids) {
  int added = 0;
  for (int id : ids) {
    if (JImage* e = OpenId(id)) {
      target.data_.push_back(e->clone());
      ++added;
    }
  }
  // The clones can bring ids the target already has, so its index must be built again.
  if (added) target.m_nIndexed = -1;
  return added;
}

CIntArray JImageArray::getID(int all) {
  CIntArray ids;
  for (JImage* e : data_)
    if (e && (all || e->m_bErase == 0)) ids.push_back(e->m_nId);
  return ids;
}

// An empty layer or type matches everything. Both are compared without regard to case, for the
// letters a to z only.
CIntArray JImageArray::findID(const std::string& layer, const std::string& type, int all) {
  CIntArray ids;
  for (JImage* e : data_) {
    if (!e || (!all && e->m_bErase != 0)) continue;
    if (!layer.empty() && !SameNoCase(e->m_sLayer, layer)) continue;
    if (!type.empty() && !SameNoCase(e->IsA(), type)) continue;
    ids.push_back(e->m_nId);
  }
  return ids;
}

// ---- box and extent ----

JBoundingBox JImageArray::GetBox() {
  m_Box.clear();
  for (JImage* e : data_) {
    if (!e || e->m_bErase != 0) continue;
    const JBoundingBox b = e->GetBox();
    if (b.isValid(0.0)) m_Box.AddBox(b);
  }
  m_Rect = JRect(m_Box.ptMax, m_Box.ptMin);
  return m_Box;
}

JBoundingBox JImageArray::GetBox(const CIntArray& ids) {
  JBoundingBox box;
  for (int id : ids) {
    JImage* e = OpenId(id);
    if (!e || e->m_bErase != 0) continue;
    const JBoundingBox b = e->GetBox();
    if (b.isValid(0.0)) box.AddBox(b);
  }
  return box;
}

// Worked out from the entities each time, without block definitions; the stored m_Rect is neither
// read nor changed.
JRect JImageArray::GetRect() const {
  JRect r;
  for (JImage* e : data_) {
    if (!e || e->IsA() == JBlockTable::desc()) continue;
    const JRect er = e->GetRect();
    if (er.isValid(0)) r.add(er);
  }
  return r;
}

// ---- database ----

int JImageArray::AddImgToDb(JImage* entity, JDatabase* owner, JDatabase* maps) {
  FlushDeferred();
  // Nothing is added for null; the answer is the last position, or -1 in an empty list.
  if (!entity) return GetSize() - 1;
  if (m_nIndexed != GetSize()) RebuildIdIndex();
  // The rebuild has brought m_nNextId above the stored ids. Three entities with a highest id of 9
  // give 10, while five without ids give 5, the new entity's own slot.
  int id = std::max(GetSize(), m_nNextId);
  // Only a stored id at the very top of the range (from a file) leaves no room above.
  if (IndexGet(id) >= 0)
    for (id = GetSize(); IndexGet(id) >= 0;) ++id;
  if (maps) {
    // One GUID, one entity: a copy that enters beside its source gets a GUID of its own.
    const int held = maps->m_mapGuid.Find(entity->m_sGUID);
    if (held >= 0) {
      // The map may still name an entity that is gone or has another GUID, so the holder is opened
      // and compared.
      const JImage* holder = OpenId(held);
      if (holder && holder != entity && holder->m_sGUID == entity->m_sGUID)
        entity->m_sGUID = CStringOpr::GetGUID();
    }
  }
  // The id comes first because AddIndexed reads it from the entity, and the database is set before
  // the entity is asked for its box.
  entity->m_nId = id;
  entity->SetDatabase(owner);
  m_Box.AddBox(entity->GetBox());
  AddIndexed(entity);
  if (maps) {
    // Entered only now, when the GUID can no longer change. A later block definition of the same
    // name replaces the earlier one in the map.
    maps->m_mapGuid.Set(entity->m_sGUID, id);
    if (entity->IsA() == JBlockTable::desc())
      maps->m_mapBlock[static_cast<JBlockTable*>(entity)->m_sBlockName] = id;
  }
  return id;
}

// ---- extended data, selection by tag or type ----

namespace {

// Stands in for an empty value, so an entity tagged with an empty text is found under this word
// and not by an empty search.
const std::string kNullXData = "NULL_XDATA";

// Item -1 means the entity's own extended data; other numbers select an entry of its bill.
std::string TagOf(const JImage* e, int item) {
  return item == -1 ? e->m_sXData : e->m_Bill.GetItem(item).m_sValue;
}

}  // namespace

void JImageArray::SetXData(const std::string& value, int item) {
  const std::string v = value.empty() ? kNullXData : value;
  for (JImage* e : data_) {
    if (!e) continue;
    if (item == -1)
      e->m_sXData = v;
    else
      e->m_Bill.SetValue(item, v);
  }
}

void JImageArray::SetXData(const std::string& name, const std::string& value) {
  const std::string v = value.empty() ? kNullXData : value;
  for (JImage* e : data_)
    if (e) e->m_Bill.SetValueByName(name, v, 1);
}

// Gives slot positions, not ids, so they hold only until the list changes.
int JImageArray::FindByXData(CIntArray& positions, const std::string& value, int item) {
  positions.clear();
  for (int i = 0; i < GetSize(); ++i) {
    const JImage* e = data_[static_cast<std::size_t>(i)];
    if (e && TagOf(e, item) == value) positions.push_back(i);
  }
  return static_cast<int>(positions.size());
}

// The target gets clones, so each list owns what it holds.
int JImageArray::FindByXData(JImageArray& target, const std::string& value, int item) {
  // Frees what the target held, so the target must not be the list being searched.
  target.Reset();
  for (JImage* e : data_)
    if (e && TagOf(e, item) == value) target.data_.push_back(e->clone());
  target.m_nIndexed = -1;
  return target.GetSize();
}

void JImageArray::DelByXData(const std::string& value, int flag, int remove, int item) {
  DelByXData(std::vector<std::string>{value}, flag, remove, item);
}

// With remove set the matching entities are freed and flag is not used; otherwise flag sets or
// clears their erase mark.
void JImageArray::DelByXData(const std::vector<std::string>& values, int flag, int remove,
                             int item) {
  FlushDeferred();
  std::vector<char> gone(data_.size(), 0);
  bool any = false;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    JImage* e = data_[i];
    if (!e || CStringOpr::FindArs(values, TagOf(e, item), 1) < 0) continue;
    if (remove)
      gone[i] = 1, any = true;
    else
      e->m_bErase = flag ? 1 : 0;
  }
  // One pass after all matches are known, so no slot moves during the search.
  if (any) RemoveSlots(gone);
}

// The type must match exactly, with case, unlike in findID.
void JImageArray::DelByType(const std::string& type, int flag, int remove) {
  FlushDeferred();
  std::vector<char> gone(data_.size(), 0);
  bool any = false;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    JImage* e = data_[i];
    if (!e || e->IsA() != type) continue;
    if (remove)
      gone[i] = 1, any = true;
    else
      e->m_bErase = flag ? 1 : 0;
  }
  if (any) RemoveSlots(gone);
}

void JImageArray::SetDelele(int flag, int remove) {
  FlushDeferred();
  if (remove) {
    // Empties the list but, unlike Reset, keeps the next id, so entities added later do not reuse
    // earlier ones.
    RemoveSlots(std::vector<char>(data_.size(), 1));
    return;
  }
  for (JImage* e : data_)
    if (e) e->m_bErase = flag ? 1 : 0;
}
