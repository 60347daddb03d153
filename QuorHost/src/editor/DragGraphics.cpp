#include "cadhost/DragGraphics.h"

#include <utility>

namespace cadhost {

namespace {

DragGraphics& Shown() {
  static auto* const shown = new DragGraphics;
  return *shown;
}

struct Listener {
  int key;
  std::function<void()> call;
};

// Never destroyed: a view may go after this library's statics, at the process's exit.
std::vector<Listener>& Listeners() {
  static auto* const listeners = new std::vector<Listener>;
  return *listeners;
}

int g_nextKey = 0;

void Tell() {
  // A listener may add or remove listeners while it is told: tell a copy.
  const std::vector<Listener> now = Listeners();
  for (const Listener& l : now) l.call();
}

}  // namespace

const DragGraphics& CurrentDragGraphics() { return Shown(); }

int AddDragListener(std::function<void()> listener) {
  if (!listener) return -1;
  Listeners().push_back({++g_nextKey, std::move(listener)});
  return g_nextKey;
}

void RemoveDragListener(int key) {
  auto& all = Listeners();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->key == key) {
      all.erase(it);
      return;
    }
}

DragScope::DragScope() : before_(Shown()) {}

DragScope::~DragScope() {
  Shown() = std::move(before_);
  Tell();
}

void DragScope::ShowEntity(const AcDbEntity* entity) {
  Shown().entity = entity;
  Tell();
}

void DragScope::ShowSet(std::vector<AcDbObjectId> ids) {
  DragGraphics& g = Shown();
  g.ids = std::move(ids);
  g.xform = AcGeMatrix3d();
  g.moved = false;
  Tell();
}

void DragScope::MoveSet(const AcGeMatrix3d& xform) {
  DragGraphics& g = Shown();
  g.xform = xform;
  g.moved = true;
  Tell();
}

void DragScope::ShowBand(DragGraphics::Band band, const AcGePoint3d& base) {
  DragGraphics& g = Shown();
  g.band = band;
  g.base = base;
  Tell();
}

}  // namespace cadhost
