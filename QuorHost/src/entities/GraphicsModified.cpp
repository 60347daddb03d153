// An entity asking to be drawn again: with setModified it is marked changed (its reactors
// hear openedForModify now and modified at close, as for any change), and the views of
// its database are told, so they repaint it with its new graphics.
#include "cadhost/GraphicsModified.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "cadhost/AcDbEntity.h"

namespace cadhost {

namespace {

struct Listener {
  int key;
  GraphicsListener call;
};

// Never destroyed: a view may go after this library's statics, at the process's exit.
std::vector<Listener>& Listeners() {
  static auto* const listeners = new std::vector<Listener>;
  return *listeners;
}

int g_nextKey = 0;

std::unordered_set<AcDbObjectId>& Hidden() {
  static auto* const hidden = new std::unordered_set<AcDbObjectId>;
  return *hidden;
}

}  // namespace

void HideEntity(AcDbObjectId id, bool hidden) {
  if (id.isNull()) return;
  if (hidden)
    Hidden().insert(id);
  else
    Hidden().erase(id);
}

bool EntityHidden(AcDbObjectId id) { return !Hidden().empty() && Hidden().count(id) > 0; }

bool ShowHiddenEntities() {
  if (Hidden().empty()) return false;
  Hidden().clear();
  return true;
}

int AddGraphicsListener(GraphicsListener listener) {
  if (!listener) return -1;
  Listeners().push_back({++g_nextKey, std::move(listener)});
  return g_nextKey;
}

void RemoveGraphicsListener(int key) {
  auto& all = Listeners();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->key == key) {
      all.erase(it);
      return;
    }
}

void RedrawDrawing(AcDbDatabase* db) {
  if (!db) return;
  const std::vector<Listener> now = Listeners();
  for (const auto& l : now) l.call(db, AcDbObjectId());
}

}  // namespace cadhost

Acad::ErrorStatus AcDbEntity::recordGraphicsModified(bool setModified) {
  if (setModified) {
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk) return es;
  }
  AcDbDatabase* db = database();
  if (!db || objectId().isNull()) return Acad::eOk;  // shown nowhere
  // A listener may add or remove listeners while it is told: tell a copy.
  const std::vector<cadhost::Listener> now = cadhost::Listeners();
  for (const auto& l : now) l.call(db, objectId());
  return Acad::eOk;
}
