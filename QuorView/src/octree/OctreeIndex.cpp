/*
 * Keeps tokens in a linked order whose growing labels let two positions be compared by number,
 * hands out fixed-size memory rooms, and files points in a binary tree of halved cells. The tree
 * starts as one leaf without a cell; once that leaf overflows it gets a box, leaves are then
 * halved as they fill, and the root is doubled when a point falls outside. Points that are not
 * finite, or that the box cannot grow to reach, wait in a separate list that removal and placing
 * search first. Building, inserting and descending share one rule, below the split goes left and
 * the rest right, and must change together.
 */
#include "OctreeIndex.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace quorview_octree {

namespace {
constexpr uint64_t kTop = uint64_t(1) << 62;
// Density bound of the relabelling: a range of 2^i labels may hold up to (2/T)^i tokens.
constexpr double kT = 1.3;
}  // namespace

// Only the two sentinels are rejoined. Tokens that were in the list keep their old links and
// labels.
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
  // A free label exists only if the neighbours differ by at least 2; the new token takes the
  // middle. In an empty list that is 2^61, halfway between 0 and 2^62.
  if (b->label - a->label >= 2) {
    t->label = a->label + (b->label - a->label) / 2;
    return;
  }
  // No label is free, so t borrows its predecessor's for a moment. This equal label is valid only
  // as the starting point for relabel, which separates the two.
  t->label = a->label;
  relabel(t);
}

void OrderList::unlink(Token* t) {
  // A token without a predecessor counts as not linked, so unlinking it again does nothing. Labels
  // of the others stay, as a wider gap does not disturb their order.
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
  // Tries ever larger aligned ranges around the label. Each contains the one before, so l, r and
  // count only grow. If t is pushed between labels 4 and 5 with no other token below 8, the ranges
  // of 2 and 4 labels are too dense for 3 tokens; the range 0 to 8 allows 3.6, and the gap of 2
  // gives the labels 2, 4 and 6.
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
    // The second condition keeps the gap at 1 or more, without which neighbours would get equal
    // labels. New labels lie strictly between lo and hi, so order against tokens outside the range
    // holds.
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

void* BigAlloc(std::size_t bytes) {
  constexpr std::size_t kHuge = std::size_t(2) << 20;
  if (bytes == 0) return nullptr;
  const bool huge = bytes >= kHuge;
  // aligned_alloc wants a size that is a multiple of the alignment, so 3 MiB is rounded up to 4
  // MiB. Either kind of block is released with std::free.
  void* p = huge ? std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge) : std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  // Only a hint to the kernel: its result is ignored, and the memory is usable without huge pages.
  if (huge) madvise(p, (bytes + kHuge - 1) / kHuge * kHuge, MADV_HUGEPAGE);
  return p;
}

// Returns raw, uninitialised room: first one given back earlier, then the next unused piece of the
// current block, then a new block. Blocks double in room count up to 16384.
void* NodePool::take() {
  if (free_) {
    Free* f = free_;
    free_ = f->next;
    return f;
  }
  constexpr std::size_t size = roomSize();
  if (at_ == end_) {
    constexpr std::size_t kHuge = std::size_t(2) << 20, kMaxCount = 16384;
    std::size_t bytes = nextCount_ * size;
    const bool huge = bytes >= kHuge;
    if (huge) bytes = (bytes + kHuge - 1) / kHuge * kHuge;
    void* block = huge ? std::aligned_alloc(kHuge, bytes) : std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    // Fresh memory faulted in a page at a time costs more than filling it.
    if (huge) madvise(block, bytes, MADV_HUGEPAGE);
    blocks_.emplace_back(block, bytes);
    at_ = static_cast<char*>(block);
    // Cuts the end down to a whole number of rooms, so that at_ meets end_ exactly and the test
    // for equality above works.
    end_ = at_ + bytes / size * size;
    nextCount_ = std::min(nextCount_ * 2, kMaxCount);
  }
  void* p = at_;
  at_ += size;
  return p;
}

// The link to the next free room is written into the room itself, so whatever lived there must be
// finished with before this call.
void NodePool::give(void* p) {
  auto* f = static_cast<Free*>(p);
  f->next = free_;
  free_ = f;
}

// Frees the blocks without running destructors; every room handed out earlier becomes invalid at
// once.
void NodePool::release() {
  for (auto& b : blocks_) std::free(b.first);
  blocks_.clear();
  at_ = end_ = nullptr;
  free_ = nullptr;
  nextCount_ = 32;
}

void PointIndex::clear() {
  nodes_.clear();
  aside_.clear();
  root_ = 0;
  maxDepth_ = 0;
  size_ = 0;
  boxed_ = false;
}

// Returns the entries of the separate list first, then those of the nodes, and leaves the index
// empty.
std::vector<PointEntry> PointIndex::takeAll() {
  std::vector<PointEntry> all;
  all.reserve(size_);
  all.insert(all.end(), aside_.begin(), aside_.end());
  for (Node& n : nodes_) all.insert(all.end(), n.bucket.begin(), n.bucket.end());
  clear();
  return all;
}

void PointIndex::build(std::vector<PointEntry> all) {
  clear();
  std::vector<PointEntry> pts;
  pts.reserve(all.size());
  for (const PointEntry& e : all) {
    if (std::isfinite(e.c[0]) && std::isfinite(e.c[1]) && std::isfinite(e.c[2])) pts.push_back(e);
    else aside_.push_back(e);
  }
  size_ = all.size();
  // Gives back the input's memory before the tree is built, so that both copies are not held
  // meanwhile.
  all = std::vector<PointEntry>();
  if (pts.empty()) return;
  root_ = newLeaf();
  if (pts.size() <= kLeaf) {
    nodes_[root_].bucket = std::move(pts);
    return;
  }
  // The first cell as makeBox makes it, then cells halved as splitLeaf halves them.
  boxAround(pts);
  struct Job {
    uint32_t node;
    std::size_t b, e;
    double lo[3], hi[3];
    int depth;
  };
  std::vector<Job> jobs{{root_, 0, pts.size(), {lo_[0], lo_[1], lo_[2]}, {hi_[0], hi_[1], hi_[2]}, 0}};
  while (!jobs.empty()) {
    // Each job owns a range of pts and the cell around it. Ranges of waiting jobs do not overlap,
    // so partitioning one in place leaves the others untouched.
    Job j = jobs.back();
    jobs.pop_back();
    const auto first = pts.begin() + static_cast<std::ptrdiff_t>(j.b);
    const auto last = pts.begin() + static_cast<std::ptrdiff_t>(j.e);
    int axis = -1;
    double spread = 0;
    if (j.e - j.b > kLeaf && j.depth < kMaxDepth)
      for (int a = 0; a < 3; ++a) {
        double lo = first->c[a], hi = lo;
        for (auto it = first; it != last; ++it) lo = std::min(lo, it->c[a]), hi = std::max(hi, it->c[a]);
        if (hi - lo > spread) spread = hi - lo, axis = a;
      }
    const double mid = axis < 0 ? 0 : j.lo[axis] + (j.hi[axis] - j.lo[axis]) / 2;
    // Becomes a leaf, of whatever size, when it is small enough, at the depth limit, made of
    // coinciding points, or in a cell so narrow that no number lies between its borders.
    if (axis < 0 || !(mid > j.lo[axis] && mid < j.hi[axis])) {
      nodes_[j.node].bucket.assign(first, last);
      continue;
    }
    const auto cut = std::partition(first, last, [&](const PointEntry& e) { return e.c[axis] < mid; });
    // newLeaf may move nodes_, so nodes are named by index and looked up again after it.
    const uint32_t left = newLeaf(), right = newLeaf();
    nodes_[j.node].split = mid;
    nodes_[j.node].axis = axis;
    nodes_[j.node].a = left;
    nodes_[j.node].b = right;
    maxDepth_ = std::max(maxDepth_, j.depth + 1);
    Job l = j, r = j;
    l.node = left, l.e = static_cast<std::size_t>(cut - pts.begin()), l.hi[axis] = mid, ++l.depth;
    r.node = right, r.b = l.e, r.lo[axis] = mid, ++r.depth;
    jobs.push_back(l);
    jobs.push_back(r);
  }
}

uint32_t PointIndex::newLeaf() {
  nodes_.push_back(Node{0, -1, 0, 0, {}});
  return static_cast<uint32_t>(nodes_.size() - 1);
}

// Also reports the leaf's cell and depth, which splitLeaf needs to go on halving from there. A
// coordinate equal to the split goes right.
uint32_t PointIndex::leafOf(const double c[3], double lo[3], double hi[3], int& depth) const {
  for (int a = 0; a < 3; ++a) lo[a] = lo_[a], hi[a] = hi_[a];
  uint32_t n = root_;
  depth = 0;
  while (nodes_[n].axis >= 0) {
    const Node& x = nodes_[n];
    if (c[x.axis] < x.split) {
      hi[x.axis] = x.split;
      n = x.a;
    } else {
      lo[x.axis] = x.split;
      n = x.b;
    }
    ++depth;
  }
  return n;
}

// The first cell: a cube around the points, twice their extent wide (never so thin
// that halving it loses meaning against the coordinates).
void PointIndex::boxAround(const std::vector<PointEntry>& pts) {
  double mn[3], mx[3], big = 0;
  for (int a = 0; a < 3; ++a) mn[a] = mx[a] = pts[0].c[a];
  for (const PointEntry& e : pts)
    for (int a = 0; a < 3; ++a) {
      mn[a] = std::min(mn[a], e.c[a]);
      mx[a] = std::max(mx[a], e.c[a]);
      big = std::max(big, std::fabs(e.c[a]));
    }
  // For points with x from 2 to 6 and smaller extents on y and z, side is 4 and the cell spans 0
  // to 8 on x. Coinciding points get the lower limit instead, so the cell has a width even at the
  // origin.
  double side = std::max(big * 0x1p-30, 1e-300);
  for (int a = 0; a < 3; ++a) side = std::max(side, mx[a] - mn[a]);
  for (int a = 0; a < 3; ++a) {
    const double mid = mn[a] + (mx[a] - mn[a]) / 2;
    lo_[a] = mid - side;
    hi_[a] = mid + side;
  }
  boxed_ = true;
}

// The first cell around the points of the root leaf, split as far as they need.
void PointIndex::makeBox() {
  boxAround(nodes_[root_].bucket);
  double lo[3] = {lo_[0], lo_[1], lo_[2]}, hi[3] = {hi_[0], hi_[1], hi_[2]};
  splitLeaf(root_, lo, hi, 0);
}

// A new root whose cell is the old one doubled along an axis where c lies outside.
bool PointIndex::grow(const double c[3]) {
  for (;;) {
    int axis = -1;
    for (int a = 0; a < 3 && axis < 0; ++a)
      if (!(c[a] >= lo_[a] && c[a] <= hi_[a])) axis = a;
    if (axis < 0) return true;
    const double width = hi_[axis] - lo_[axis];
    Node top{0, axis, 0, 0, {}};
    double lo = lo_[axis], hi = hi_[axis];
    const bool below = c[axis] < lo_[axis];
    if (below) {
      top.split = lo;
      lo -= width;
    } else {
      // The old cell keeps the points on its upper side: they stay below the split.
      top.split = std::nextafter(hi, HUGE_VAL);
      hi = top.split + width;
    }
    // A new root pushes every leaf one level down, so the depth limit is checked before anything
    // changes.
    if (maxDepth_ + 1 > kMaxDepth || !(width > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return false;
    const uint32_t fresh = newLeaf();
    top.a = below ? fresh : root_;
    top.b = below ? root_ : fresh;
    nodes_.push_back(std::move(top));
    root_ = static_cast<uint32_t>(nodes_.size() - 1);
    lo_[axis] = lo;
    hi_[axis] = hi;
    ++maxDepth_;
  }
}

// Halves the leaf's cell along the axis where its points spread most, again while one
// half takes them all; a cell whose points cannot be told apart stays one leaf.
void PointIndex::splitLeaf(uint32_t n, double lo[3], double hi[3], int depth) {
  while (nodes_[n].bucket.size() > kLeaf && depth < kMaxDepth) {
    std::vector<PointEntry>& pts = nodes_[n].bucket;
    int axis = -1;
    double spread = 0;
    for (int a = 0; a < 3; ++a) {
      double mn = pts[0].c[a], mx = mn;
      for (const PointEntry& e : pts) mn = std::min(mn, e.c[a]), mx = std::max(mx, e.c[a]);
      if (mx - mn > spread) spread = mx - mn, axis = a;
    }
    if (axis < 0) return;
    const double mid = lo[axis] + (hi[axis] - lo[axis]) / 2;
    if (!(mid > lo[axis] && mid < hi[axis])) return;
    const uint32_t left = newLeaf(), right = newLeaf();
    // The reference pts may dangle once newLeaf has grown nodes_; the bucket is therefore fetched
    // again by index and swapped out.
    std::vector<PointEntry> all;
    all.swap(nodes_[n].bucket);
    nodes_[left].bucket.reserve(kLeaf + 1);
    nodes_[right].bucket.reserve(kLeaf + 1);
    for (const PointEntry& e : all) nodes_[e.c[axis] < mid ? left : right].bucket.push_back(e);
    // The split leaf's bucket is left empty; the node becomes inner.
    nodes_[n].split = mid;
    nodes_[n].axis = axis;
    nodes_[n].a = left;
    nodes_[n].b = right;
    ++depth;
    maxDepth_ = std::max(maxDepth_, depth);
    if (nodes_[left].bucket.size() > kLeaf) {
      hi[axis] = mid;
      n = left;
    } else {
      lo[axis] = mid;
      n = right;
    }
  }
}

void PointIndex::insert(const PointEntry& e) {
  // Counts points in the separate list too, as build does.
  ++size_;
  const bool finite = std::isfinite(e.c[0]) && std::isfinite(e.c[1]) && std::isfinite(e.c[2]);
  if (!finite) {
    aside_.push_back(e);
    return;
  }
  if (nodes_.empty()) root_ = newLeaf();
  // Up to kLeaf points sit in the root leaf without a cell; the box is made from them when one
  // more arrives.
  if (!boxed_) {
    nodes_[root_].bucket.push_back(e);
    if (nodes_[root_].bucket.size() > kLeaf) makeBox();
    return;
  }
  if (!grow(e.c)) {
    aside_.push_back(e);
    return;
  }
  double lo[3], hi[3];
  int depth = 0;
  const uint32_t n = leafOf(e.c, lo, hi, depth);
  nodes_[n].bucket.push_back(e);
  if (nodes_[n].bucket.size() > kLeaf) splitLeaf(n, lo, hi, depth);
}

// Overwrites all links and spaces the labels evenly: three tokens get 2^60, 2^61 and 3 * 2^60,
// leaving equal room for later insertions.
void OrderList::assign(const std::vector<Token*>& tokens) {
  clear();
  const uint64_t gap = kTop / (tokens.size() + 1);
  Token* prev = &head_;
  uint64_t label = 0;
  for (Token* t : tokens) {
    label += gap;
    t->label = label;
    t->prev = prev;
    prev->next = t;
    prev = t;
  }
  prev->next = &tail_;
  tail_.prev = prev;
}

// Sets the label step for n expected tokens. The list is closed at the tail only in the
// destructor, so it must not be used as a whole before then.
OrderList::Refill::Refill(OrderList& list, std::size_t n)
    : list_(list), prev_(&list.head_), gap_(kTop / (n + 1)), n_(n) {
  list.clear();
}

OrderList::Refill::~Refill() {
  prev_->next = &list_.tail_;
  list_.tail_.prev = prev_;
  if (added_ <= n_) return;
  // Labels ran past the tail's: spread them again.
  std::vector<Token*> all;
  for (Token* x = list_.head_.next; x != &list_.tail_; x = x->next) all.push_back(x);
  list_.assign(all);
}

// Fills in the node of the first entry that has none yet and carries this pending number. c must
// equal the coordinates used at insertion, or the descent may end in another leaf and nothing is
// set.
void PointIndex::place(const double c[3], uint32_t pending, OctreeNode* node) {
  auto give = [&](std::vector<PointEntry>& v) {
    for (PointEntry& e : v)
      if (!e.node && e.pending == pending) {
        e.node = node;
        return true;
      }
    return false;
  };
  if (nodes_.empty() || give(aside_)) return;
  double lo[3], hi[3];
  int depth = 0;
  const uint32_t n = boxed_ ? leafOf(c, lo, hi, depth) : root_;
  give(nodes_[n].bucket);
}

// Matches by node, not by position, yet needs the inserted coordinates to find the leaf. The last
// entry fills the gap, so bucket order changes; emptied leaves are not merged.
void PointIndex::remove(const PointEntry& e) {
  auto take = [&](std::vector<PointEntry>& v) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i].node == e.node) {
        v[i] = v.back();
        v.pop_back();
        --size_;
        return true;
      }
    return false;
  };
  if (nodes_.empty() || take(aside_)) return;
  double lo[3], hi[3];
  int depth = 0;
  const uint32_t n = boxed_ ? leafOf(e.c, lo, hi, depth) : root_;
  take(nodes_[n].bucket);
}

}  // namespace quorview_octree
