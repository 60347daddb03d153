#pragma once
// Side structures of an octree index: the depth-first order list with comparable
// labels, and a balanced point index (logarithmic method over static kd-trees) that
// finds the nodes inside a box without walking the octree.
#include <cstdint>
#include <utility>
#include <vector>

#include "QuorView/Octree.h"

namespace quorview_octree {

using Token = OrderToken;

// Order-maintenance list: tokens between two sentinels carry labels that grow along
// the list; a full gap is mended by relabelling the smallest enclosing label range
// that is sparse enough (amortised logarithmic).
class OrderList {
 public:
  OrderList() { clear(); }
  OrderList(const OrderList&) = delete;
  OrderList& operator=(const OrderList&) = delete;
  void clear();
  Token* head() { return &head_; }
  Token* tail() { return &tail_; }
  // Links t directly before b.
  void insertBefore(Token* b, Token* t);
  static void unlink(Token* t);

 private:
  void relabel(Token* t);
  Token head_, tail_;
};

struct PointEntry {
  double c[3];
  uint32_t id;
};

// Points with ids; ids whose node has died are skipped by the caller's table. Points
// with a NaN coordinate are never inside any box, so they are not stored.
class PointIndex {
 public:
  void clear() {
    buffer_.clear();
    levels_.clear();
  }
  // isLive(id) tells which entries still count when levels are merged.
  template <class Live>
  void insert(const PointEntry& e, Live isLive);
  // Every entry with lo <= c <= hi on all axes.
  template <class F>
  void query(const double lo[3], const double hi[3], F f) const;
  // Replaces the content by the given entries.
  void rebuild(std::vector<PointEntry> all);

 private:
  static void build(std::vector<PointEntry>& v);
  static constexpr std::size_t kBuffer = 64;
  std::vector<PointEntry> buffer_;
  std::vector<std::vector<PointEntry>> levels_;
};

template <class Live>
void PointIndex::insert(const PointEntry& e, Live isLive) {
  buffer_.push_back(e);
  if (buffer_.size() <= kBuffer) return;
  std::vector<PointEntry> carry;
  carry.swap(buffer_);
  for (std::size_t i = 0;; ++i) {
    if (i == levels_.size()) levels_.emplace_back();
    if (levels_[i].empty()) {
      build(carry);
      levels_[i].swap(carry);
      return;
    }
    for (const PointEntry& x : levels_[i])
      if (isLive(x.id)) carry.push_back(x);
    levels_[i].clear();
    levels_[i].shrink_to_fit();
  }
}

template <class F>
void PointIndex::query(const double lo[3], const double hi[3], F f) const {
  auto inside = [&](const PointEntry& e) {
    return e.c[0] >= lo[0] && e.c[0] <= hi[0] && e.c[1] >= lo[1] && e.c[1] <= hi[1] &&
           e.c[2] >= lo[2] && e.c[2] <= hi[2];
  };
  for (const PointEntry& e : buffer_)
    if (inside(e)) f(e.id);
  struct Range {
    std::size_t l, r;
    int axis;
  };
  std::vector<Range> stack;
  for (const auto& level : levels_) {
    if (level.empty()) continue;
    stack.push_back({0, level.size(), 0});
    while (!stack.empty()) {
      Range g = stack.back();
      stack.pop_back();
      if (g.l >= g.r) continue;
      std::size_t mid = g.l + (g.r - g.l) / 2;
      const PointEntry& m = level[mid];
      if (inside(m)) f(m.id);
      const int next = (g.axis + 1) % 3;
      // Left holds coordinates <= the splitter's, right >= (entries are never NaN).
      const double v = m.c[g.axis];
      if (lo[g.axis] <= v) stack.push_back({g.l, mid, next});
      if (hi[g.axis] >= v) stack.push_back({mid + 1, g.r, next});
    }
  }
}

}  // namespace quorview_octree
