#pragma once
// Side structures of an octree index: storage for its nodes and arrays, and a point
// index that finds the nodes inside a box without walking the octree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "QuorView/Octree.h"

namespace quorview_octree {

// Memory freed with std::free, on huge pages from 2 MB up; bytes grows to what was
// allocated.
void* BigAlloc(std::size_t& bytes);

// Storage for the nodes of one index: blocks that grow geometrically, so a million
// nodes cost a few hundred allocations instead of a million, sit together in memory
// and, in large blocks, on huge pages. Freed nodes are reused.
class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() { release(); }
  // Room for one node.
  void* take();
  void give(void* p);
  // Frees every block; only when no node of the pool is alive.
  void release();
  // True when no room was ever given back (every room handed out holds a live node).
  bool allAlive() const { return !free_; }
  // Calls f on every node's room when none was ever given back (then every room
  // handed out holds a live node), in memory order; false, calling nothing, otherwise.
  template <class F>
  bool forEachWhenAllAlive(F f) const;
  // The same, last room first.
  template <class F>
  bool forEachBackwardWhenAllAlive(F f) const;

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t roomSize() {
    return (sizeof(OctreeNode) + alignof(OctreeNode) - 1) / alignof(OctreeNode) * alignof(OctreeNode);
  }
  std::vector<std::pair<void*, std::size_t>> blocks_;  // storage, bytes
  char* at_ = nullptr;
  char* end_ = nullptr;
  Free* free_ = nullptr;
  std::size_t nextCount_ = 32;
};

template <class F>
bool NodePool::forEachWhenAllAlive(F f) const {
  if (free_) return false;
  constexpr std::size_t size = roomSize();
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    char* at = static_cast<char*>(blocks_[b].first);
    char* end = b + 1 == blocks_.size() ? at_ : at + blocks_[b].second / size * size;
    for (; at < end; at += size) f(static_cast<void*>(at));
  }
  return true;
}

template <class F>
bool NodePool::forEachBackwardWhenAllAlive(F f) const {
  if (free_) return false;
  constexpr std::size_t size = roomSize();
  for (std::size_t b = blocks_.size(); b-- > 0;) {
    char* first = static_cast<char*>(blocks_[b].first);
    char* end = b + 1 == blocks_.size() ? at_ : first + blocks_[b].second / size * size;
    for (char* at = end; at != first;) {
      at -= size;
      f(static_cast<void*>(at));
    }
  }
  return true;
}

// A point of the index and its node; a point added but not yet placed in the tree has
// no node yet and names its place in the list of such points.
struct PointEntry {
  double c[3];
  OctreeNode* node;
  uint32_t pending;
};

// Growable storage of a trivially copyable type that never copies what it holds to
// grow: large stores are mappings on huge pages that mremap extends or moves page by
// page (a vector would copy the whole array and fault in every page again at each
// doubling; the hash tables of an index are read at random, and on small pages nearly
// every read of a large one also misses the address cache). Elements added by resize
// are left uninitialised.
void GrowRelease(void* data, std::size_t bytes, bool mapped);
// Room for at least `bytes` where data holds `had` bytes (bytes grows to what was
// given); the first `used` bytes are kept.
void* GrowReserve(void* data, std::size_t had, std::size_t& bytes, std::size_t used, bool& mapped);

template <class T>
class GrowArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  GrowArray() = default;
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  ~GrowArray() { release(); }
  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  void clear() { size_ = 0; }
  // n copies of v; the old content is gone.
  void assign(std::size_t n, const T& v) {
    release();
    resize(n);
    std::fill(data_, data_ + n, v);
  }
  void release() {
    GrowRelease(data_, bytes_, mapped_);
    data_ = nullptr;
    size_ = cap_ = bytes_ = 0;
    mapped_ = false;
  }
  void reserve(std::size_t n) {
    n = std::max<std::size_t>(n, 64);
    if (n <= cap_) return;
    std::size_t bytes = n * sizeof(T);
    data_ = static_cast<T*>(GrowReserve(data_, bytes_, bytes, size_ * sizeof(T), mapped_));
    bytes_ = bytes;
    cap_ = bytes / sizeof(T);
  }
  void resize(std::size_t n) {
    if (n > cap_) reserve(std::max(n, 2 * cap_));
    size_ = n;
  }
  void push_back(const T& e) {
    if (size_ == cap_) reserve(2 * cap_);
    data_[size_++] = e;
  }
  void append(const T* b, const T* e) {
    const auto n = static_cast<std::size_t>(e - b);
    if (size_ + n > cap_) reserve(std::max(size_ + n, 2 * cap_));
    if (n) std::memcpy(static_cast<void*>(data_ + size_), b, n * sizeof(T));
    size_ += n;
  }
  void swap(GrowArray& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(cap_, o.cap_);
    std::swap(bytes_, o.bytes_);
    std::swap(mapped_, o.mapped_);
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0, cap_ = 0, bytes_ = 0;
  bool mapped_ = false;
};
using EntryStore = GrowArray<PointEntry>;

// The points of the index in a bucketed kd-tree whose cells are halved at their middle,
// so its depth follows how close the points lie, not the order they come in: sorted
// input stays shallow. The root cell grows by doubling when a point lies outside it.
// Points with an infinite coordinate are kept aside and looked at by every query; the
// caller never stores points with a NaN coordinate (they lie in no box).
// The entries live in one array: a leaf is a range of it with some room behind its
// entries. A bulk build partitions that array in place, so the points of a leaf sit
// together and no leaf owns an allocation; a leaf that outgrows its room moves to the
// end of the array, and the ranges left behind are packed away once they are many.
class PointIndex {
 public:
  void clear();
  std::size_t size() const { return size_; }
  void insert(const PointEntry& e);
  // Adds the entries that each(add) passes to add (about `expected` of them): as many
  // as the index holds or more rebuild it level by level, fewer go in one by one.
  template <class F>
  void addAll(std::size_t expected, F each);
  // Removes the entry of e.node stored at e.c.
  void remove(const PointEntry& e);
  // The node of every entry with lo <= c <= hi on all axes (entries with a node).
  template <class F>
  void query(const double lo[3], const double hi[3], F f) const;
  // Every entry with lo <= c <= hi, placed or not.
  template <class F>
  void queryEntries(const double lo[3], const double hi[3], F f) const;
  // Gives the entry of pending point `pending`, stored at c, its node.
  void place(const double c[3], uint32_t pending, OctreeNode* node);
  // Gives every entry without a node the node nodeOf(pending).
  template <class F>
  void placeAll(F nodeOf);

 private:
  struct Node {
    double split;
    int32_t axis;  // -1 for a leaf
    // Inner node: children (a: c < split, b: c >= split). Leaf: its first entry and
    // entry count in ents_.
    uint32_t a, b;
    uint32_t room;  // a leaf's room from its first entry
  };
  static constexpr std::size_t kLeaf = 48;
  // Queries walk with a fixed stack; splitting and growing stop below this depth (points
  // that would need more go aside).
  static constexpr int kMaxDepth = 480;

  static bool finite(const double c[3]) { return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]); }
  uint32_t newLeaf(std::size_t first, std::size_t count, std::size_t room);
  void finishAdd(std::size_t mark, std::size_t before);
  // Rebuilds the tree over every entry of ents_ (all of which are live).
  void buildTree();
  // Packs the leaves' entries (with their room, or without) to the front of ents_, in
  // tree order, keeping the entries from `tail` on after them.
  void pack(std::size_t tail, bool keepRoom);
  void push(uint32_t leaf, const PointEntry& e);
  void makeBox();
  void boxAround(std::size_t first, std::size_t last, double mn[3], double mx[3]);
  bool grow(const double c[3]);
  void splitLeaf(uint32_t n, double lo[3], double hi[3], int depth);
  uint32_t leafOf(const double c[3], double lo[3], double hi[3], int& depth) const;

  std::vector<Node> nodes_;
  EntryStore ents_;
  std::vector<PointEntry> aside_;
  uint32_t root_ = 0;
  int maxDepth_ = 0;
  std::size_t size_ = 0;
  std::size_t moved_ = 0;  // entries of ents_ left behind by leaves that moved
  bool boxed_ = false;  // until the first split, the root is a leaf without a cell
  double lo_[3] = {0, 0, 0}, hi_[3] = {0, 0, 0};
};

template <class F>
void PointIndex::query(const double lo[3], const double hi[3], F f) const {
  queryEntries(lo, hi, [&](const PointEntry& e) {
    if (e.node) f(e.node);
  });
}

template <class F>
void PointIndex::placeAll(F nodeOf) {
  for (PointEntry& e : aside_)
    if (!e.node) e.node = nodeOf(e.pending);
  for (const Node& n : nodes_) {
    if (n.axis >= 0) continue;
    PointEntry* at = ents_.data() + n.a;
    for (PointEntry* end = at + n.b; at != end; ++at)
      if (!at->node) at->node = nodeOf(at->pending);
  }
}

template <class F>
void PointIndex::addAll(std::size_t expected, F each) {
  const std::size_t before = size_, mark = ents_.size();
  ents_.reserve(mark + expected);
  each([&](const PointEntry& e) {
    ++size_;
    if (finite(e.c)) ents_.push_back(e);
    else aside_.push_back(e);
  });
  finishAdd(mark, before);
}

template <class F>
void PointIndex::queryEntries(const double lo[3], const double hi[3], F f) const {
  auto inside = [&](const PointEntry& e) {
    return e.c[0] >= lo[0] && e.c[0] <= hi[0] && e.c[1] >= lo[1] && e.c[1] <= hi[1] &&
           e.c[2] >= lo[2] && e.c[2] <= hi[2];
  };
  for (const PointEntry& e : aside_)
    if (inside(e)) f(e);
  if (nodes_.empty()) return;
  const Node* nodes = nodes_.data();
  const PointEntry* ents = ents_.data();
  uint32_t stack[kMaxDepth + 8];
  int top = 0;
  stack[top++] = root_;
  while (top > 0) {
    const Node& n = nodes[stack[--top]];
    if (n.axis < 0) {
      for (const PointEntry *e = ents + n.a, *end = e + n.b; e != end; ++e)
        if (inside(*e)) f(*e);
      continue;
    }
    // The stack keeps at most one sibling a level.
    if (hi[n.axis] >= n.split) stack[top++] = n.b;
    if (lo[n.axis] < n.split) stack[top++] = n.a;
  }
}

}  // namespace quorview_octree
