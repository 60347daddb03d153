#include "OctreeIndex.h"

#include <algorithm>
#include <cmath>

namespace quorview_octree {

namespace {
constexpr uint64_t kTop = uint64_t(1) << 62;
// Density bound of the relabelling: a range of 2^i labels may hold up to (2/T)^i tokens.
constexpr double kT = 1.3;
}  // namespace

void OrderList::clear() {
  head_.prev = nullptr;
  head_.next = &tail_;
  head_.label = 0;
  tail_.prev = &head_;
  tail_.next = nullptr;
  tail_.label = kTop;
}

void OrderList::insertBefore(Token* b, Token* t) {
  Token* a = b->prev;
  t->prev = a;
  t->next = b;
  a->next = t;
  b->prev = t;
  if (b->label - a->label >= 2) {
    t->label = a->label + (b->label - a->label) / 2;
    return;
  }
  t->label = a->label;
  relabel(t);
}

void OrderList::unlink(Token* t) {
  if (!t->prev) return;
  t->prev->next = t->next;
  t->next->prev = t->prev;
  t->prev = t->next = nullptr;
}

void OrderList::relabel(Token* t) {
  static const std::vector<double> limits = [] {
    std::vector<double> v(62);
    for (int i = 0; i < 62; ++i) v[static_cast<std::size_t>(i)] = std::pow(2.0 / kT, i);
    return v;
  }();
  const uint64_t base = t->label;
  Token* l = t;
  Token* r = t;
  uint64_t count = 1;
  for (int i = 1; i < 62; ++i) {
    const uint64_t size = uint64_t(1) << i;
    const uint64_t lo = base & ~(size - 1);
    const uint64_t hi = lo + size;
    while (l->prev != &head_ && l->prev->label >= lo) {
      l = l->prev;
      ++count;
    }
    while (r->next != &tail_ && r->next->label < hi) {
      r = r->next;
      ++count;
    }
    if (static_cast<double>(count) < limits[static_cast<std::size_t>(i)] && count + 1 < size) {
      const uint64_t gap = size / (count + 1);
      Token* x = l;
      for (uint64_t k = 0; k < count; ++k, x = x->next) x->label = lo + gap * (k + 1);
      return;
    }
  }
  // Too dense everywhere (never with realistic sizes): spread the whole list.
  uint64_t all = 0;
  for (Token* x = head_.next; x != &tail_; x = x->next) ++all;
  const uint64_t gap = kTop / (all + 1);
  uint64_t k = 1;
  for (Token* x = head_.next; x != &tail_; x = x->next, ++k) x->label = gap * k;
}

void PointIndex::build(std::vector<PointEntry>& v) {
  struct Range {
    std::size_t l, r;
    int axis;
  };
  std::vector<Range> stack{{0, v.size(), 0}};
  while (!stack.empty()) {
    Range g = stack.back();
    stack.pop_back();
    if (g.r - g.l < 2) continue;
    const std::size_t mid = g.l + (g.r - g.l) / 2;
    const int a = g.axis;
    std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(g.l), v.begin() + static_cast<std::ptrdiff_t>(mid),
                     v.begin() + static_cast<std::ptrdiff_t>(g.r),
                     [a](const PointEntry& x, const PointEntry& y) { return x.c[a] < y.c[a]; });
    const int next = (a + 1) % 3;
    stack.push_back({g.l, mid, next});
    stack.push_back({mid + 1, g.r, next});
  }
}

void PointIndex::rebuild(std::vector<PointEntry> all) {
  clear();
  if (all.size() <= kBuffer) {
    buffer_.swap(all);
    return;
  }
  std::size_t level = 0;
  while ((kBuffer << level) < all.size()) ++level;
  levels_.resize(level + 1);
  build(all);
  levels_[level].swap(all);
}

}  // namespace quorview_octree
