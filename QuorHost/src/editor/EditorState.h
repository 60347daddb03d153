#pragma once
// What the editor keeps between input calls of one host: the selection sets handed out
// and the sets "previous" and "pickfirst" stand for.
#include <cstdint>
#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "cadhost/AcDbObjectId.h"

namespace cadhost {

// A selection set: its entities in order, and an index of them, so that adding one to a
// large set (a drag of a whole placement) does not search the set.
struct SelectionSet {
  std::vector<AcDbObjectId> ids;
  std::unordered_set<AcDbStub*> members;

  SelectionSet() = default;
  explicit SelectionSet(std::vector<AcDbObjectId> list) : ids(std::move(list)) {
    members.reserve(ids.size());
    for (const AcDbObjectId& id : ids) members.insert(id.stub());
  }
  bool Has(const AcDbObjectId& id) const { return members.count(id.stub()) != 0; }
  void Add(const AcDbObjectId& id) {
    if (members.insert(id.stub()).second) ids.push_back(id);
  }
  bool Remove(const AcDbObjectId& id) {
    if (!members.count(id.stub())) return false;
    ids.erase(std::find(ids.begin(), ids.end(), id));
    // A list handed over whole may name an entity twice: it stays a member while named.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) members.erase(id.stub());
    return true;
  }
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
