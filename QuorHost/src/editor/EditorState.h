#pragma once
// What the editor keeps between input calls of one host: the selection sets handed out
// and the sets "previous" and "pickfirst" stand for.
#include <cstdint>
#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"

namespace cadhost {

// A selection set: its entities in order, and an index of them, so that adding one to a
// large set (a drag of a whole placement) does not search the set; while entities come
// in the order they were made, the index waits until a question needs it.
struct SelectionSet {
  std::vector<AcDbObjectId> ids;

  SelectionSet() = default;
  // A list handed over whole may name an entity twice.
  explicit SelectionSet(std::vector<AcDbObjectId> list) : ids(std::move(list)), ordered_(ids.empty()) {}
  bool Has(const AcDbObjectId& id) const { return Members().count(id.stub()) != 0; }
  void Add(const AcDbObjectId& id) {
    const AcDbStub* s = id.stub();
    // An entity made after every member (a run's entities added one by one as they were
    // made) is new to the set: the table of members is only made once it is asked.
    if (ordered_ && s && (ids.empty() || (s->db == db_ && s->index > last_))) {
      db_ = s->db;
      last_ = s->index;
      ids.push_back(id);
      if (indexed_) members_.insert(s);
      return;
    }
    ordered_ = false;
    Members();
    if (members_.insert(s).second) ids.push_back(id);
  }
  bool Remove(const AcDbObjectId& id) {
    if (!Members().count(id.stub())) return false;
    ids.erase(std::find(ids.begin(), ids.end(), id));
    // A list handed over whole may name an entity twice: it stays a member while named.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) members_.erase(id.stub());
    return true;
  }

 private:
  const std::unordered_set<const AcDbStub*>& Members() const {
    if (!indexed_) {
      members_.reserve(ids.size());
      for (const AcDbObjectId& id : ids) members_.insert(id.stub());
      indexed_ = true;
    }
    return members_;
  }
  mutable std::unordered_set<const AcDbStub*> members_;
  mutable bool indexed_ = false;
  // While every member came later than the one before, in one drawing: that drawing and
  // the place of the last one in its list.
  bool ordered_ = true;
  const AcDbDatabase* db_ = nullptr;
  uint64_t last_ = 0;
};

struct EditorState {
  std::map<int64_t, SelectionSet> sets;
  int64_t nextSet = 1;
  std::vector<AcDbObjectId> previous;
  std::vector<AcDbObjectId> pickfirst;
};

// The current UCS belongs to the working drawing (its paper space's while a layout
// works in paper space, else model space's), so each document keeps its own and the
// drawing's own settings reach the conversions. False when no drawing is open: the host
// keeps one of its own then.
bool DrawingUcs(double origin[3], double xAxis[3], double yAxis[3]);
bool SetDrawingUcs(const double origin[3], const double xAxis[3], const double yAxis[3]);

// Selection-set names carry this mark in their second word (entity names never do).
constexpr int64_t kSelectionSetMark = 0x5353;

}  // namespace cadhost
