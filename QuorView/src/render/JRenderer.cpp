/*
 * Keeps one table that maps each display list handle to the renderer that made it, and a queue of
 * handles waiting to be freed. ReleaseList only queues a handle, whatever the thread; the owning
 * renderer deletes it later in FlushReleased, which has to run while that renderer's context is
 * current. One mutex guards the table, the queue and the handle counter, while the current
 * renderer is a separate pointer for each thread.
 */
#include "QuorView/JRenderer.h"

#include <algorithm>
#include <limits>

std::mutex JRenderer::lock_;
std::vector<int> JRenderer::released_;
std::unordered_map<int, JRenderer*> JRenderer::owners_;
int JRenderer::nextHandle_ = 1;

namespace {
thread_local JRenderer* t_current = nullptr;
}

JRenderer::JRenderer() = default;

JRenderer::~JRenderer() {
  // The lists die with the renderer (its derived class frees them, or its context
  // goes); handles still held by entities then name nothing and are dropped.
  std::lock_guard<std::mutex> g(lock_);
  for (auto it = owners_.begin(); it != owners_.end();) {
    if (it->second == this)
      it = owners_.erase(it);
    else
      ++it;
  }
  // This has to follow the loop above: a queued handle is dropped once its table entry is gone,
  // and handles of other renderers stay queued.
  released_.erase(std::remove_if(released_.begin(), released_.end(),
                                 [](int h) { return owners_.find(h) == owners_.end(); }),
                  released_.end());
  if (t_current == this) t_current = nullptr;
}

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

void JRenderer::FlushReleased() {
  std::vector<int> mine;
  {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<int> keep;
    for (int h : released_) {
      auto it = owners_.find(h);
      if (it == owners_.end()) continue;  // its renderer has gone
      if (it->second == this)
        mine.push_back(h);
      else
        keep.push_back(h);
    }
    released_.swap(keep);
  }
  std::sort(mine.begin(), mine.end());
  // ReleaseList accepts the same handle twice, so duplicates are removed to delete each list once.
  mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
  // The lock is already released here, because a DeleteList that calls UnregisterHandle would lock
  // the same non-recursive mutex again.
  for (int h : mine) DeleteList(h);
}

bool JRenderer::Owns(int handle) const {
  // Zero and the negative markers that entities hold, such as -1 and -100, are never owned.
  if (handle <= 0) return false;
  std::lock_guard<std::mutex> g(lock_);
  auto it = owners_.find(handle);
  return it != owners_.end() && it->second == this;
}

int JRenderer::LiveListCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int>(std::count_if(owners_.begin(), owners_.end(),
                                        [this](const auto& kv) { return kv.second == this; }));
}

JRenderer* JRenderer::Current() { return t_current; }

void JRenderer::SetCurrent(JRenderer* renderer) { t_current = renderer; }

void JRenderer::ReleaseList(int handle) {
  if (handle <= 0) return;
  std::lock_guard<std::mutex> g(lock_);
  if (owners_.find(handle) == owners_.end()) return;
  released_.push_back(handle);
}

int JRenderer::PendingReleaseCount() {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int>(released_.size());
}

int JRenderer::RegisterHandle() {
  std::lock_guard<std::mutex> g(lock_);
  // Skip numbers still in use after the counter wrapped (a very long session).
  for (;;) {
    // The counter restarts at 1 before it can overflow, so handles stay positive.
    if (nextHandle_ <= 0 || nextHandle_ == std::numeric_limits<int>::max()) nextHandle_ = 1;
    if (!owners_.count(nextHandle_)) break;
    ++nextHandle_;
  }
  int h = nextHandle_++;
  owners_[h] = this;
  return h;
}

void JRenderer::UnregisterHandle(int handle) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = owners_.find(handle);
  if (it != owners_.end() && it->second == this) owners_.erase(it);
}

std::vector<int> JRenderer::OwnedHandles() const {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<int> out;
  for (const auto& kv : owners_)
    if (kv.second == this) out.push_back(kv.first);
  std::sort(out.begin(), out.end());
  return out;
}
