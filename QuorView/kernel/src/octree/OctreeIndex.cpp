#include "OctreeIndex.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace quorview_octree {

namespace {
// Bounds of points. Named members, not arrays: in a loop the compiler keeps them in
// registers, where arrays were stored back at every entry.
struct Bounds {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, z0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL, z1 = -HUGE_VAL;
  [[gnu::always_inline]] void add(const PointEntry& e) {
    x0 = std::min(x0, e.c[0]), x1 = std::max(x1, e.c[0]);
    y0 = std::min(y0, e.c[1]), y1 = std::max(y1, e.c[1]);
    z0 = std::min(z0, e.c[2]), z1 = std::max(z1, e.c[2]);
  }
  double spread(int axis) const { return axis == 0 ? x1 - x0 : axis == 1 ? y1 - y0 : z1 - z0; }
};

// Widened to a run of entries, alone in its function so the bounds stay in registers.
[[gnu::noinline]] Bounds Widen(Bounds b, const PointEntry* at, std::size_t n) {
  for (const PointEntry* end = at + n; at != end; ++at) b.add(*at);
  return b;
}

// Moves the entries of [b, e) with c[axis] < mid before the others and returns where
// those begin; widens left and right to the points of either side. Blocks of entries are classified
// without branches first, then the misplaced ones are swapped in pairs: on points in no
// order a branch per entry mispredicts half the time.
std::size_t Partition(PointEntry* d, std::size_t b, std::size_t e, int axis, double mid, Bounds& left,
                      Bounds& right) {
  constexpr std::size_t kBlock = 64;
  uint8_t offL[kBlock], offR[kBlock];
  std::size_t numL = 0, numR = 0, startL = 0, startR = 0;
  std::size_t l = b, r = e;  // [b, l) below mid, [r, e) not; blocks at l and r - kBlock in work
  Bounds bl = left, br = right;
  while (r - l >= 2 * kBlock) {
    if (numL == 0) {
      startL = 0;
      for (std::size_t i = 0; i < kBlock; ++i) {
        offL[numL] = static_cast<uint8_t>(i);
        numL += !(d[l + i].c[axis] < mid);
      }
    }
    if (numR == 0) {
      startR = 0;
      for (std::size_t i = 0; i < kBlock; ++i) {
        offR[numR] = static_cast<uint8_t>(i);
        numR += d[r - 1 - i].c[axis] < mid;
      }
    }
    const std::size_t num = std::min(numL, numR);
    for (std::size_t k = 0; k < num; ++k) std::swap(d[l + offL[startL + k]], d[r - 1 - offR[startR + k]]);
    numL -= num, numR -= num, startL += num, startR += num;
    if (numL == 0) {
      bl = Widen(bl, d + l, kBlock);
      l += kBlock;
    }
    if (numR == 0) {
      r -= kBlock;
      br = Widen(br, d + r, kBlock);
    }
  }
  // The rest, with the blocks still in work, one by one.
  for (;;) {
    while (l < r && d[l].c[axis] < mid) bl.add(d[l++]);
    while (l < r && !(d[r - 1].c[axis] < mid)) br.add(d[--r]);
    if (l >= r) break;
    std::swap(d[l], d[r - 1]);
    bl.add(d[l++]);
    br.add(d[--r]);
  }
  left = bl;
  right = br;
  return l;
}
}  // namespace

void* BigAlloc(std::size_t& bytes) {
  constexpr std::size_t kHuge = std::size_t(2) << 20;
  if (bytes == 0) return nullptr;
  const bool huge = bytes >= kHuge;
  if (huge) bytes = (bytes + kHuge - 1) / kHuge * kHuge;
  void* p = huge ? std::aligned_alloc(kHuge, bytes) : std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  // Fresh memory faulted in a page at a time costs more than filling it.
  if (huge) madvise(p, bytes, MADV_HUGEPAGE);
  return p;
}

void* NodePool::take() {
  if (free_) {
    Free* f = free_;
    free_ = f->next;
    return f;
  }
  constexpr std::size_t size = roomSize();
  if (at_ == end_) {
    constexpr std::size_t kMaxCount = 16384;
    std::size_t bytes = nextCount_ * size;
    void* block = BigAlloc(bytes);
    blocks_.emplace_back(block, bytes);
    at_ = static_cast<char*>(block);
    end_ = at_ + bytes / size * size;
    nextCount_ = std::min(nextCount_ * 2, kMaxCount);
  }
  void* p = at_;
  at_ += size;
  return p;
}

void NodePool::give(void* p) {
  auto* f = static_cast<Free*>(p);
  f->next = free_;
  free_ = f;
}

void NodePool::release() {
  for (auto& b : blocks_) std::free(b.first);
  blocks_.clear();
  at_ = end_ = nullptr;
  free_ = nullptr;
  nextCount_ = 32;
}

void GrowRelease(void* data, std::size_t bytes, bool mapped) {
  if (mapped) munmap(data, bytes);
  else std::free(data);
}

void* GrowReserve(void* data, std::size_t had, std::size_t& bytes, std::size_t used, bool& mapped) {
  constexpr std::size_t kHuge = std::size_t(2) << 20;
  if (bytes < kHuge && !mapped) {
    void* p = std::realloc(data, bytes);
    if (!p) throw std::bad_alloc();
    return p;
  }
  bytes = (bytes + kHuge - 1) / kHuge * kHuge;
  void* p = mapped ? mremap(data, had, bytes, MREMAP_MAYMOVE)
                   : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Fresh memory faulted in a page at a time costs more than filling it.
  madvise(p, bytes, MADV_HUGEPAGE);
  if (!mapped) {
    if (used) std::memcpy(p, data, used);
    std::free(data);
    mapped = true;
  }
  return p;
}

void PointIndex::clear() {
  nodes_.clear();
  ents_.clear();
  aside_.clear();
  root_ = 0;
  maxDepth_ = 0;
  size_ = 0;
  moved_ = 0;
  boxed_ = false;
}

uint32_t PointIndex::newLeaf(std::size_t first, std::size_t count, std::size_t room) {
  nodes_.push_back(Node{0, -1, static_cast<uint32_t>(first), static_cast<uint32_t>(count), static_cast<uint32_t>(room)});
  return static_cast<uint32_t>(nodes_.size() - 1);
}

void PointIndex::finishAdd(std::size_t mark, std::size_t before) {
  const std::size_t added = size_ - before;
  if (added == 0) return;
  if (added >= before) {
    // The leaves' entries and the new ones, packed, make one range to build over.
    const std::size_t asideBefore = aside_.size() - (added - (ents_.size() - mark));
    if (mark != before - asideBefore) pack(mark, false);
    buildTree();
    return;
  }
  std::vector<PointEntry> fresh(ents_.data() + mark, ents_.data() + ents_.size());
  ents_.resize(mark);
  size_ -= fresh.size();
  for (const PointEntry& e : fresh) insert(e);
}

void PointIndex::pack(std::size_t tail, bool keepRoom) {
  EntryStore packed;
  packed.reserve(ents_.size() - moved_);
  if (!nodes_.empty()) {
    std::vector<uint32_t> stack{root_};
    while (!stack.empty()) {
      Node& n = nodes_[stack.back()];
      stack.pop_back();
      if (n.axis >= 0) {
        stack.push_back(n.b);
        stack.push_back(n.a);
        continue;
      }
      const std::size_t first = packed.size();
      if (!keepRoom) n.room = n.b;
      packed.append(ents_.data() + n.a, ents_.data() + n.a + n.room);
      n.a = static_cast<uint32_t>(first);
    }
  }
  packed.append(ents_.data() + tail, ents_.data() + ents_.size());
  ents_.swap(packed);
  moved_ = 0;
}

void PointIndex::buildTree() {
  nodes_.clear();
  root_ = 0;
  maxDepth_ = 0;
  boxed_ = false;
  const std::size_t count = ents_.size();
  if (count == 0) return;
  root_ = newLeaf(0, count, count);
  if (count <= kLeaf) return;
  nodes_.reserve(count / 12 + 16);
  // The first cell as makeBox makes it, then cells halved as splitLeaf halves them. Each
  // partition also bounds the points of both halves, so a level reads its points once.
  struct Job {
    uint32_t node;
    int depth;
    std::size_t b, e;
    double lo[3], hi[3];
    Bounds box;  // of its points
  };
  Job root{root_, 0, 0, count, {}, {}, {}};
  {
    double mn[3], mx[3];
    boxAround(0, count, mn, mx);
    root.box = Bounds{mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]};
  }
  for (int a = 0; a < 3; ++a) root.lo[a] = lo_[a], root.hi[a] = hi_[a];
  std::vector<Job> jobs{root};
  PointEntry* d = ents_.data();
  while (!jobs.empty()) {
    const Job j = jobs.back();
    jobs.pop_back();
    if (j.depth >= kMaxDepth) continue;
    int axis = -1;
    double spread = 0;
    for (int a = 0; a < 3; ++a)
      if (j.box.spread(a) > spread) spread = j.box.spread(a), axis = a;
    if (axis < 0) continue;
    const double mid = j.lo[axis] + (j.hi[axis] - j.lo[axis]) / 2;
    if (!(mid > j.lo[axis] && mid < j.hi[axis])) continue;
    Job l = j, r = j;
    l.box = r.box = Bounds();
    const std::size_t i = Partition(d, j.b, j.e, axis, mid, l.box, r.box);
    const uint32_t left = newLeaf(j.b, i - j.b, i - j.b), right = newLeaf(i, j.e - i, j.e - i);
    Node& x = nodes_[j.node];
    x.split = mid;
    x.axis = axis;
    x.a = left;
    x.b = right;
    x.room = 0;
    maxDepth_ = std::max(maxDepth_, j.depth + 1);
    l.node = left, l.e = i, l.hi[axis] = mid, ++l.depth;
    r.node = right, r.b = i, r.lo[axis] = mid, ++r.depth;
    if (l.e - l.b > kLeaf) jobs.push_back(l);
    if (r.e - r.b > kLeaf) jobs.push_back(r);
  }
}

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
// that halving it loses meaning against the coordinates). mn, mx: the points' bounds.
void PointIndex::boxAround(std::size_t first, std::size_t last, double mn[3], double mx[3]) {
  double big = 0;
  for (int a = 0; a < 3; ++a) mn[a] = mx[a] = ents_[first].c[a];
  for (std::size_t i = first; i < last; ++i)
    for (int a = 0; a < 3; ++a) {
      const double v = ents_[i].c[a];
      mn[a] = std::min(mn[a], v);
      mx[a] = std::max(mx[a], v);
      big = std::max(big, std::fabs(v));
    }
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
  double mn[3], mx[3];
  boxAround(nodes_[root_].a, nodes_[root_].a + nodes_[root_].b, mn, mx);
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
    Node top{0, axis, 0, 0, 0};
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
    if (maxDepth_ + 1 > kMaxDepth || !(width > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return false;
    const uint32_t fresh = newLeaf(ents_.size(), 0, 0);
    top.a = below ? fresh : root_;
    top.b = below ? root_ : fresh;
    nodes_.push_back(top);
    root_ = static_cast<uint32_t>(nodes_.size() - 1);
    lo_[axis] = lo;
    hi_[axis] = hi;
    ++maxDepth_;
  }
}

// Halves the leaf's cell along the axis where its points spread most, again while one
// half takes them all; a cell whose points cannot be told apart stays one leaf. The
// halves share the leaf's range, the upper one keeping the room behind it.
void PointIndex::splitLeaf(uint32_t n, double lo[3], double hi[3], int depth) {
  while (nodes_[n].b > kLeaf && depth < kMaxDepth) {
    const uint32_t first = nodes_[n].a, count = nodes_[n].b, room = nodes_[n].room;
    PointEntry* d = ents_.data() + first;
    int axis = -1;
    double spread = 0;
    for (int a = 0; a < 3; ++a) {
      double mn = d[0].c[a], mx = mn;
      for (uint32_t i = 0; i < count; ++i) mn = std::min(mn, d[i].c[a]), mx = std::max(mx, d[i].c[a]);
      if (mx - mn > spread) spread = mx - mn, axis = a;
    }
    if (axis < 0) return;
    const double mid = lo[axis] + (hi[axis] - lo[axis]) / 2;
    if (!(mid > lo[axis] && mid < hi[axis])) return;
    const auto k = static_cast<uint32_t>(
        std::partition(d, d + count, [&](const PointEntry& e) { return e.c[axis] < mid; }) - d);
    const uint32_t left = newLeaf(first, k, k), right = newLeaf(first + k, count - k, room - k);
    Node& x = nodes_[n];
    x.split = mid;
    x.axis = axis;
    x.a = left;
    x.b = right;
    x.room = 0;
    ++depth;
    maxDepth_ = std::max(maxDepth_, depth);
    if (nodes_[left].b > kLeaf) {
      hi[axis] = mid;
      n = left;
    } else {
      lo[axis] = mid;
      n = right;
    }
  }
}

// Appends e to the leaf. A full leaf at the end of the array grows there; any other
// moves to the end with room to reach its split (or twice its size when it cannot
// split), and the ranges left behind are packed away once they outweigh the entries.
void PointIndex::push(uint32_t leaf, const PointEntry& e) {
  Node& x = nodes_[leaf];
  if (x.b == x.room) {
    const std::size_t room = x.b <= kLeaf ? kLeaf + 1 : 2 * std::size_t(x.b);
    if (x.a + std::size_t(x.room) == ents_.size()) {
      ents_.resize(x.a + room);
    } else {
      const std::size_t first = ents_.size();
      ents_.resize(first + room);
      std::copy(ents_.data() + x.a, ents_.data() + x.a + x.b, ents_.data() + first);
      x.a = static_cast<uint32_t>(first);
      moved_ += x.room;
    }
    x.room = static_cast<uint32_t>(room);
  }
  ents_[x.a + x.b++] = e;
  // Leaves keep their room, which more points will fill.
  if (moved_ > 4096 && moved_ > size_) pack(ents_.size(), true);
}

void PointIndex::insert(const PointEntry& e) {
  ++size_;
  if (!finite(e.c)) {
    aside_.push_back(e);
    return;
  }
  if (nodes_.empty()) root_ = newLeaf(ents_.size(), 0, 0);
  if (!boxed_) {
    push(root_, e);
    if (nodes_[root_].b > kLeaf) makeBox();
    return;
  }
  if (!grow(e.c)) {
    aside_.push_back(e);
    return;
  }
  double lo[3], hi[3];
  int depth = 0;
  const uint32_t n = leafOf(e.c, lo, hi, depth);
  push(n, e);
  if (nodes_[n].b > kLeaf) splitLeaf(n, lo, hi, depth);
}

void PointIndex::place(const double c[3], uint32_t pending, OctreeNode* node) {
  auto give = [&](PointEntry* at, PointEntry* end) {
    for (; at != end; ++at)
      if (!at->node && at->pending == pending) {
        at->node = node;
        return true;
      }
    return false;
  };
  if (give(aside_.data(), aside_.data() + aside_.size()) || nodes_.empty()) return;
  double lo[3], hi[3];
  int depth = 0;
  const Node& x = nodes_[boxed_ ? leafOf(c, lo, hi, depth) : root_];
  give(ents_.data() + x.a, ents_.data() + x.a + x.b);
}

void PointIndex::remove(const PointEntry& e) {
  for (std::size_t i = 0; i < aside_.size(); ++i)
    if (aside_[i].node == e.node) {
      aside_[i] = aside_.back();
      aside_.pop_back();
      --size_;
      return;
    }
  if (nodes_.empty()) return;
  double lo[3], hi[3];
  int depth = 0;
  Node& x = nodes_[boxed_ ? leafOf(e.c, lo, hi, depth) : root_];
  PointEntry* d = ents_.data() + x.a;
  for (uint32_t i = 0; i < x.b; ++i)
    if (d[i].node == e.node) {
      d[i] = d[x.b - 1];
      --x.b;
      --size_;
      return;
    }
}
}  // namespace quorview_octree
