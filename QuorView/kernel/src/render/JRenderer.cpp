/*
 * Keeps track of which renderer owns each display list handle, in one registry shared by all
 * renderers and guarded by its mutex. RegisterHandle gives out a number and UnregisterHandle takes
 * it back. ReleaseList can be called without the owner at hand: it only queues the handle, and the
 * owner frees it later in FlushReleased. Members that take the lock must not be called while it is
 * held, because std::mutex is not recursive.
 */
#include "QuorView/JRenderer.h"

#include <algorithm>
#include <limits>

// Allocated once and never deleted, so it still exists for renderers and handles that are
// destroyed during program exit.
JRenderer::Registry& JRenderer::registry() {
  static Registry* r = new Registry;
  return *r;
}

namespace {
// One current renderer per thread; setting it in one thread does not change it in another.
thread_local JRenderer* t_current = nullptr;
}

JRenderer::JRenderer() = default;

JRenderer::~JRenderer() {
  // The lists die with the renderer (its derived class frees them, or its context
  // goes); handles still held by entities then name nothing and are dropped.
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  for (auto it = reg.owners.begin(); it != reg.owners.end();) {
    if (it->second == this)
      it = reg.owners.erase(it);
    else
      ++it;
  }
  // Runs after the owner entries are erased: a queued handle without an owner is then one that
  // nobody can free.
  reg.released.erase(std::remove_if(reg.released.begin(), reg.released.end(),
                                    [&reg](int h) { return reg.owners.find(h) == reg.owners.end(); }),
                     reg.released.end());
  if (t_current == this) t_current = nullptr;
}

// These calls are optional for a derived renderer: what it does not override does nothing.
void JRenderer::Enable(Capability, bool) {}
void JRenderer::SmoothShading(bool) {}
void JRenderer::Translate(double, double, double) {}
void JRenderer::Rotate(double, double, double, double) {}
void JRenderer::Scale(double, double, double) {}
void JRenderer::InitNames() {}
void JRenderer::PushName(unsigned) {}
void JRenderer::LoadName(unsigned) {}
void JRenderer::PopName() {}
void JRenderer::DefaultMaterial() {}

// Takes out this renderer's handles under the lock and puts the others back for their owners.
// DeleteList runs after the lock is released, since an override may call Owns or UnregisterHandle,
// which lock again.
void JRenderer::FlushReleased() {
  std::vector<int> mine;
  {
    Registry& reg = registry();
    std::lock_guard<std::mutex> g(reg.lock);
    std::vector<int> keep;
    for (int h : reg.released) {
      auto it = reg.owners.find(h);
      if (it == reg.owners.end()) continue;  // its renderer has gone
      if (it->second == this)
        mine.push_back(h);
      else
        keep.push_back(h);
    }
    reg.released.swap(keep);
  }
  // ReleaseList can queue the same handle twice; 7, 3, 7 becomes 3, 7, so each list is deleted
  // once.
  std::sort(mine.begin(), mine.end());
  mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
  for (int h : mine) DeleteList(h);
}

bool JRenderer::Owns(int handle) const {
  if (handle <= 0) return false;
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  auto it = reg.owners.find(handle);
  return it != reg.owners.end() && it->second == this;
}

int JRenderer::LiveListCount() const {
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  return static_cast<int>(std::count_if(reg.owners.begin(), reg.owners.end(),
                                        [this](const auto& kv) { return kv.second == this; }));
}

JRenderer* JRenderer::Current() { return t_current; }

void JRenderer::SetCurrent(JRenderer* renderer) { t_current = renderer; }

// Unknown handles are ignored, so the queue does not fill with numbers that no renderer would
// collect.
void JRenderer::ReleaseList(int handle) {
  if (handle <= 0) return;
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  if (reg.owners.find(handle) == reg.owners.end()) return;
  reg.released.push_back(handle);
}

int JRenderer::PendingReleaseCount() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  return static_cast<int>(reg.released.size());
}

// An owned list is deleted at once; another renderer's is left in the queue for it. The caller's
// handle becomes -1 either way, so a second call does nothing.
void JRenderer::DropHandle(int& handle) {
  if (handle > 0) {
    if (Owns(handle))
      DeleteList(handle);
    else
      ReleaseList(handle);
  }
  handle = -1;
}

int JRenderer::RegisterHandle() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  // Skip numbers still in use after the counter wrapped (a very long session).
  for (;;) {
    // The counter restarts at 1 before it reaches the largest int, so the increments below cannot
    // overflow and a handle is always positive. If 5 is in use and the counter is 5, the result is
    // 6 and the counter moves on to 7.
    if (reg.nextHandle <= 0 || reg.nextHandle == std::numeric_limits<int>::max())
      reg.nextHandle = 1;
    if (!reg.owners.count(reg.nextHandle)) break;
    ++reg.nextHandle;
  }
  int h = reg.nextHandle++;
  reg.owners[h] = this;
  return h;
}

// Does nothing if the handle is unknown or belongs to another renderer.
void JRenderer::UnregisterHandle(int handle) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  auto it = reg.owners.find(handle);
  if (it != reg.owners.end() && it->second == this) reg.owners.erase(it);
}

// A sorted copy, so the caller can delete the lists while walking through it.
std::vector<int> JRenderer::OwnedHandles() const {
  Registry& reg = registry();
  std::lock_guard<std::mutex> g(reg.lock);
  std::vector<int> out;
  for (const auto& kv : reg.owners)
    if (kv.second == this) out.push_back(kv.first);
  std::sort(out.begin(), out.end());
  return out;
}
