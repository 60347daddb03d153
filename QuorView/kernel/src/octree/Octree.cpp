#include "platform/NumText.h"
#include "QuorView/Octree.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>

#include "OctreeIndex.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "platform/UiHooks.h"

using quorview_octree::PointEntry;
using quorview_octree::PointIndex;

namespace {

constexpr double kSame = 1e-6;  // point equality, per axis
constexpr uint8_t kCellEmpty = 0x40;

bool SamePoint(const double a[3], const double b[3]) {
  return std::fabs(a[0] - b[0]) <= kSame && std::fabs(a[1] - b[1]) <= kSame &&
         std::fabs(a[2] - b[2]) <= kSame;
}

double Dist(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool InBox(const double p[3], const double lo[3], const double hi[3]) {
  return lo[0] <= p[0] && p[0] <= hi[0] && lo[1] <= p[1] && p[1] <= hi[1] && lo[2] <= p[2] &&
         p[2] <= hi[2];
}

bool BoxesMeet(const double alo[3], const double ahi[3], const double blo[3], const double bhi[3]) {
  for (int a = 0; a < 3; ++a)
    if (!(std::min(ahi[a], bhi[a]) >= std::max(alo[a], blo[a]))) return false;
  return true;
}

// Octant bits of the axes: x 2, y 1, z 4.
constexpr int kAxisBit[3] = {2, 1, 4};

int Octant(const double p[3], const double c[3]) {
  if (SamePoint(p, c)) return -1;
  int k = 0;
  for (int a = 0; a < 3; ++a)
    if (p[a] >= c[a]) k += kAxisBit[a];
  return k;
}

// The cube p +- r as the box of its two corners (ordered per axis).
void CubeAround(const double p[3], double r, double lo[3], double hi[3]) {
  for (int a = 0; a < 3; ++a) {
    const double u = p[a] + r, v = p[a] - r;
    lo[a] = std::min(u, v);
    hi[a] = std::max(u, v);
  }
}

void GrownBox(const JBoundingBox& box, double r, double lo[3], double hi[3]) {
  lo[0] = box.ptMin.x - r;
  lo[1] = box.ptMin.y - r;
  lo[2] = box.ptMin.z - r;
  hi[0] = box.ptMax.x + r;
  hi[1] = box.ptMax.y + r;
  hi[2] = box.ptMax.z + r;
}

bool AnyNaN(const double v[3]) { return std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]); }


// A list position as a node's text.
std::string IdText(int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Side structures of an index.

struct Octree::Impl {
  // First member: destroyed last, after every node.
  quorview_octree::NodePool pool;
  PointIndex points;
  std::size_t count = 0;  // nodes in the index
  std::size_t texts = 0;  // nodes of the pool that were given a text object
  std::vector<std::vector<OctreeNode*>> chains;
  std::vector<uint32_t> freeChains;
  // Boxes of the index's nodes, handed out when boxes are first computed (a deque keeps
  // them in place as it grows).
  std::deque<std::array<double, 6>> boxes;
  uint32_t epoch = 1;  // flags set before the last "enable all" are stale
  int epochValue = 1;
  bool boxesDirty = false;
  // Set while the caller has just searched a radius that holds every equal point and
  // found none.
  bool noneEqual = false;
  // Points the list added that are sure to become new nodes, in order, not yet placed
  // in the tree: the tree is grown from them in one go when it is next looked at.
  struct Pending {
    double c[3];
    int value;    // the list position; the node's text is made from it when placed
    bool inGrid;  // found through the grid below, not yet in the point index
  };
  quorview_octree::GrowArray<Pending> pending;

  // Pending points in hashed cells several times the tolerance of the first addition
  // wide: the coincidence test of every addition looks into a cell or a few, where the
  // point index would be walked from its root. Cells sharing a hash share a list.
  struct Grid {
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Slot {
      uint64_t key;
      uint32_t head = kNone;
    };
    double cell = 0;  // 0 until set
    double inv = 0;   // 1 / cell
    quorview_octree::GrowArray<Slot> slots;
    std::size_t used = 0;
    quorview_octree::GrowArray<uint32_t> next;  // by pending point: the next one of its cell

    // The newest points wait a few additions before they are filed: filing reads their
    // cell's slot, a cache miss, which is fetched when a point arrives and is there by
    // the time it is filed. Searches look at the waiting ones directly.
    static constexpr unsigned kStaged = 8;
    struct Staged {
      uint32_t i;
      uint64_t key;
    };
    Staged staged[kStaged];
    unsigned nStaged = 0, stagedAt = 0;

    // A filter of 8 to 16 bits per cell in use, two of them set by each cell in one word,
    // so that the search of every addition learns that a cell is empty without a cache
    // miss in the table (a few empty cells in a hundred are taken for used).
    quorview_octree::GrowArray<uint64_t> seen;
    unsigned seenShift = 64;  // words: 2^(64 - seenShift)

    void clear() {
      slots.release();
      next.release();
      seen.release();
      seenShift = 64;
      used = 0;
      nStaged = stagedAt = 0;
    }
    void setCell(double c) {
      cell = c;
      inv = c > 0 ? 1 / c : 0;
    }
    // Pending point i, whose cell's hash is key, is filed a few additions from now.
    void stage(uint32_t i, uint64_t key) {
      if (!slots.empty()) __builtin_prefetch(&slots[key & (slots.size() - 1)], 1);
      if (nStaged == kStaged) {
        add(staged[stagedAt].i, staged[stagedAt].key);
        staged[stagedAt] = Staged{i, key};
        stagedAt = (stagedAt + 1) % kStaged;
        return;
      }
      staged[(stagedAt + nStaged++) % kStaged] = Staged{i, key};
    }
    void prefetchSeen(uint64_t key) const {
      if (seenShift < 64) __builtin_prefetch(&seen[seenWord(key)]);
    }
    std::size_t seenWord(uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> seenShift); }
    static uint64_t seenMask(uint64_t key) { return (uint64_t(1) << (key & 63)) | (uint64_t(1) << ((key >> 6) & 63)); }
    bool maybe(uint64_t key) const {
      const uint64_t m = seenMask(key);
      return (seen[seenWord(key)] & m) == m;
    }
    void markSeen(uint64_t key) { seen[seenWord(key)] |= seenMask(key); }
    void growSeen() {
      std::size_t bits = seenShift < 64 ? std::size_t(64) << (64 - seenShift) : 0;
      if (seenShift < 64 && 8 * used <= bits) return;
      unsigned shift = 64 - 6;
      while ((std::size_t(64) << (64 - shift)) < 16 * used) --shift;
      seenShift = shift;
      bits = std::size_t(64) << (64 - shift);
      seen.assign(bits / 64, 0);
      for (const Slot& o : slots)
        if (o.head != kNone) markSeen(o.key);
    }
    // Any function of the coordinates that never decreases as they grow serves: a
    // product by the inverse is, and a floor by truncation needs no library call.
    bool cellOf(const double c[3], int64_t k[3]) const {
      for (int a = 0; a < 3; ++a) {
        const double u = c[a] * inv;
        if (!(std::fabs(u) < 0x1p52)) return false;
        const auto t = static_cast<int64_t>(u);
        k[a] = t - (static_cast<double>(t) > u);
      }
      return true;
    }
    static uint64_t hash(const int64_t k[3]) {
      uint64_t h = static_cast<uint64_t>(k[0]) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<uint64_t>(k[1]) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
      h ^= static_cast<uint64_t>(k[2]) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
      // Mixed down to the low bits the table uses: cells in a row must not cluster.
      h ^= h >> 33;
      h *= 0xFF51AFD7ED558CCDull;
      h ^= h >> 33;
      h *= 0xC4CEB9FE1A85EC53ull;
      return h ^ (h >> 33);
    }
    Slot* find(uint64_t key) {
      if (slots.empty()) return nullptr;
      const std::size_t mask = slots.size() - 1;
      for (std::size_t i = key & mask;; i = (i + 1) & mask) {
        if (slots[i].head == kNone) return nullptr;
        if (slots[i].key == key) return &slots[i];
      }
    }
    // Files pending point i under the cell whose hash is key.
    void add(uint32_t i, uint64_t key) {
      if (2 * (used + 1) > slots.size()) {
        quorview_octree::GrowArray<Slot> old;
        old.swap(slots);
        slots.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
        for (const Slot& o : old)
          if (o.head != kNone) *place(o.key) = o;
      }
      if (next.size() <= i) next.resize(i + 1);
      Slot* s = place(key);
      if (s->head == kNone) {
        ++used, s->key = key;
        s->head = i;  // in use before the filter is rebuilt from the table
        next[i] = kNone;
        growSeen();
        markSeen(key);
        return;
      }
      next[i] = s->head;
      s->head = i;
    }
    Slot* place(uint64_t key) {
      const std::size_t mask = slots.size() - 1;
      std::size_t i = key & mask;
      while (slots[i].head != kNone && slots[i].key != key) i = (i + 1) & mask;
      return &slots[i];
    }
    // Calls f(i) for every pending point in the cells that the cube q +- t reaches and
    // for the waiting ones; false (nothing called) when that is more than 27 cells or q
    // has no cell. own, when given, is q's cell and ownKey its hash.
    template <class F>
    bool query(const double q[3], double t, F f, const int64_t* own = nullptr, uint64_t ownKey = 0) {
      if (!(cell > 0)) return false;
      if (used == 0 && nStaged == 0) return true;
      int64_t lo[3], hi[3];
      const double a[3] = {q[0] - t, q[1] - t, q[2] - t}, b[3] = {q[0] + t, q[1] + t, q[2] + t};
      if (!cellOf(a, lo) || !cellOf(b, hi)) return false;
      if ((hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1) > 27) return false;
      for (unsigned s = 0; s < nStaged; ++s) f(staged[s].i);
      if (used == 0) return true;
      int64_t k[3];
      for (k[0] = lo[0]; k[0] <= hi[0]; ++k[0])
        for (k[1] = lo[1]; k[1] <= hi[1]; ++k[1])
          for (k[2] = lo[2]; k[2] <= hi[2]; ++k[2]) {
            const bool isOwn = own && k[0] == own[0] && k[1] == own[1] && k[2] == own[2];
            const uint64_t h = isOwn ? ownKey : hash(k);
            if (!maybe(h)) continue;
            if (const Slot* s = find(h))
              for (uint32_t i = s->head; i != kNone; i = next[i]) f(i);
          }
      return true;
    }
  };
  Grid grid;
  // While pending points are placed: the new nodes are in the point index already, and
  // (when the whole order is rebuilt afterwards) get no order labels one by one.
  bool placing = false, labelLater = false;

  void clear() {
    points.clear();
    pending.clear();
    grid.clear();
    grid.setCell(0);
    count = 0;
    chains.clear();
    freeChains.clear();
    boxes.clear();
    ++epoch;
    epochValue = 1;
    boxesDirty = false;
  }

  static bool inCell(const OctreeNode* v, const double p[3]) {
    const uint8_t m = v->m_cellMask;
    if (m & kCellEmpty) return false;
    for (int a = 0; a < 3; ++a) {
      if ((m & (1u << a)) && !(p[a] >= v->m_cellLo[a])) return false;
      if ((m & (8u << a)) && p[a] >= v->m_cellHi[a]) return false;
    }
    return true;
  }

  static bool inSubtree(const OctreeNode* v, const OctreeNode* u) {
    return u->m_enter.label <= v->m_enter.label && v->m_exit.label <= u->m_exit.label;
  }

  // A node whose text is id; value, when given, is the number id spells (then only the
  // number is kept).
  OctreeNode* make(double x, double y, double z, const std::string& id, std::optional<int> value = std::nullopt) {
    auto* v = value ? new (pool.take()) OctreeNode(x, y, z, *value) : new (pool.take()) OctreeNode(x, y, z, id);
    if (!value) ++texts;
    v->m_bPooled = 1;
    return v;
  }

  uint32_t newChain() {
    if (!freeChains.empty()) {
      uint32_t c = freeChains.back();
      freeChains.pop_back();
      return c;
    }
    chains.emplace_back();
    return static_cast<uint32_t>(chains.size() - 1);
  }

  // Makes v (fresh, with its point set) a node of the index: slot k of parent, or the
  // root when parent is null.
  void attach(Octree* owner, OctreeNode* parent, int k, OctreeNode* v) {
    v->m_pOwner = owner;
    v->m_bEnable = 1;
    v->m_nEnableEpoch = epoch;
    const double c[3] = {v->m_x, v->m_y, v->m_z};
    if (!parent) {
      v->m_pParent = nullptr;
      v->m_nIndex = -1;
      v->m_cellMask = 0;
      v->m_nChain = newChain();
      v->m_nChainPos = 0;
      chains[v->m_nChain].assign(1, v);
    } else {
      v->m_pParent = parent;
      v->m_nIndex = static_cast<int8_t>(k);
      parent->m_pChild[k] = v;
      // The region that descends into slot k of the parent.
      const double pc[3] = {parent->m_x, parent->m_y, parent->m_z};
      uint8_t m = parent->m_cellMask;
      for (int a = 0; a < 3; ++a) {
        v->m_cellLo[a] = parent->m_cellLo[a];
        v->m_cellHi[a] = parent->m_cellHi[a];
        if (k & kAxisBit[a]) {  // p >= centre
          if (std::isnan(pc[a])) m |= kCellEmpty;
          else if (m & (1u << a)) v->m_cellLo[a] = std::max(v->m_cellLo[a], pc[a]);
          else v->m_cellLo[a] = pc[a], m |= static_cast<uint8_t>(1u << a);
        } else if (!std::isnan(pc[a])) {  // not (p >= centre)
          if (m & (8u << a)) v->m_cellHi[a] = std::min(v->m_cellHi[a], pc[a]);
          else v->m_cellHi[a] = pc[a], m |= static_cast<uint8_t>(8u << a);
        }
      }
      v->m_cellMask = m;
      auto& chain = chains[parent->m_nChain];
      if (parent->m_nChainPos + 1 == chain.size()) {
        v->m_nChain = parent->m_nChain;
        v->m_nChainPos = static_cast<uint32_t>(chain.size());
        chain.push_back(v);
      } else {
        v->m_nChain = newChain();
        v->m_nChainPos = 0;
        chains[v->m_nChain].assign(1, v);
      }
    }
    ++count;
    if (!labelLater) labelNew(owner, v);
    if (!AnyNaN(c) && !placing) points.insert(PointEntry{{c[0], c[1], c[2]}, v, 0});
    boxesDirty = true;
  }

  // Places the pending points in the tree, in the order they were added. A few against
  // a large tree go one by one; many are partitioned down the tree level by level,
  // which reads them in sequence instead of walking from the root for each, and the
  // depth-first order is then labelled afresh in one pass.
  void place(Octree* owner) {
    if (pending.empty()) return;
    quorview_octree::GrowArray<Pending> todo;
    todo.swap(pending);
    placing = true;
    noneEqual = true;  // no pending point equals another point: each was checked
    const std::size_t n = todo.size();
    grid.clear();
    if (n * 8 < count) {
      for (uint32_t i = 0; i < n; ++i) {
        const Pending& pd = todo[i];
        OctreeNode* v = owner->m_pRoot ? addBelow(owner, owner->m_pRoot, pd.c, std::string(), nullptr, kPlainSteps, pd.value) : placeRoot(owner, pd);
        if (pd.inGrid) points.insert(PointEntry{{pd.c[0], pd.c[1], pd.c[2]}, v, 0});
        else if (!AnyNaN(pd.c)) points.place(pd.c, i, v);
      }
    } else {
      labelLater = true;
      std::vector<OctreeNode*> nodeOf(n, nullptr);
      placeAll(owner, todo, nodeOf);
      labelLater = false;
      relabelAll(owner->m_pRoot);
      points.placeAll([&](uint32_t i) { return nodeOf[i]; });
      // The grid's points join the point index; many at once rebuild it level by level.
      points.addAll(n, [&](auto add) {
        for (uint32_t i = 0; i < n; ++i)
          if (todo[i].inGrid) add(PointEntry{{todo[i].c[0], todo[i].c[1], todo[i].c[2]}, nodeOf[i], 0});
      });
    }
    placing = false;
    noneEqual = false;
  }

  OctreeNode* placeRoot(Octree* owner, const Pending& pd) {
    auto* v = make(pd.c[0], pd.c[1], pd.c[2], std::string(), pd.value);
    owner->m_pRoot = v;
    attach(owner, nullptr, -1, v);
    return v;
  }

  void placeAll(Octree* owner, const quorview_octree::GrowArray<Pending>& todo, std::vector<OctreeNode*>& nodeOf) {
    // The points by their place in todo: partitioning moves four bytes a point.
    const std::size_t n = todo.size();
    std::vector<uint32_t> ids(n), scratch(n);
    for (uint32_t i = 0; i < n; ++i) ids[i] = i;
    std::size_t first = 0;
    if (!owner->m_pRoot) nodeOf[0] = placeRoot(owner, todo[0]), first = 1;
    struct Range {
      OctreeNode* v;
      std::size_t b, e;
      int depth, lopsided;  // levels, and levels in a row that left nearly all in one part
    };
    std::vector<Range> stack{{owner->m_pRoot, first, n, 0, 0}};
    std::vector<int8_t> slot(n);
    while (!stack.empty()) {
      const Range g = stack.back();
      stack.pop_back();
      if (g.b == g.e) continue;
      OctreeNode* v = g.v;
      if (g.depth > kPartitionDepth || g.lopsided > kLopsided) {
        // A deep or lopsided range (sorted or crafted input): one by one, as the chains
        // serve it. Points that follow each other usually lie close: a walk starts at
        // the last node placed or the nearest of its ancestors whose region holds the
        // point (all such nodes lie on the point's walk).
        OctreeNode* last = nullptr;
        for (std::size_t k = g.b; k < g.e; ++k) {
          const Pending& r = todo[ids[k]];
          OctreeNode* from = last ? holderAbove(last, r.c, v) : v;
          last = nodeOf[ids[k]] = addBelow(owner, from, r.c, std::string(), nullptr, 2, r.value);
        }
        continue;
      }
      // Stable partition by octant: each part keeps the order the points came in.
      const double c[3] = {v->m_x, v->m_y, v->m_z};
      std::size_t counts[8] = {};
      for (std::size_t k = g.b; k < g.e; ++k) {
        const int o = Octant(todo[ids[k]].c, c);
        slot[k] = static_cast<int8_t>(o);
        if (o >= 0) ++counts[o];
      }
      std::size_t at[8], pos = g.b;
      for (int o = 0; o < 8; ++o) at[o] = pos, pos += counts[o];
      std::vector<uint32_t> equal;
      for (std::size_t k = g.b; k < g.e; ++k) {
        if (slot[k] < 0) equal.push_back(ids[k]);
        else scratch[at[slot[k]]++] = ids[k];
      }
      std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(g.b), scratch.begin() + static_cast<std::ptrdiff_t>(pos),
                ids.begin() + static_cast<std::ptrdiff_t>(g.b));
      // (never: a pending point has no equal node; kept as the walk would treat it)
      for (const uint32_t i : equal) {
        v->AppendID(IdText(todo[i].value));
        nodeOf[i] = v;
      }
      const std::size_t most = *std::max_element(counts, counts + 8);
      const int lopsided = most + (pos - g.b) / 16 >= pos - g.b ? g.lopsided + 1 : 0;
      std::size_t b = g.b;
      for (int o = 0; o < 8; ++o) {
        std::size_t e = b + counts[o];
        if (b == e) continue;
        OctreeNode* child = v->m_pChild[o];
        if (!child) {
          const Pending& r = todo[ids[b]];
          child = make(r.c[0], r.c[1], r.c[2], std::string(), r.value);
          attach(owner, v, o, child);
          nodeOf[ids[b]] = child;
          ++b;
        }
        stack.push_back({child, b, e, g.depth + 1, lopsided});
        b = e;
      }
    }
  }

  // The deepest node holding p among u and its ancestors, found chain by chain (regions
  // shrink down a chain, so the holders of a chain come first); `fallback` when a few
  // chains up hold nothing. Any node whose region holds p lies on p's walk.
  OctreeNode* holderAbove(OctreeNode* u, const double p[3], OctreeNode* fallback) {
    for (int hop = 0; u && hop < 4; ++hop) {
      if (inCell(u, p)) return u;
      const auto& chain = chains[u->m_nChain];
      if (!inCell(chain[0], p)) {
        u = chain[0]->m_pParent;
        continue;
      }
      std::size_t lo = 0, hi = u->m_nChainPos;  // chain[lo] holds p, chain[hi] does not
      // The holder usually lies a few nodes up: gallop up from u before bisecting.
      for (std::size_t step = 1; hi - lo > 1; step *= 2) {
        const std::size_t at = u->m_nChainPos > lo + step ? u->m_nChainPos - step : lo;
        if (at <= lo) break;
        if (inCell(chain[at], p)) {
          lo = at;
          break;
        }
        hi = at;
      }
      while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (inCell(chain[mid], p)) lo = mid;
        else hi = mid;
      }
      return chain[lo];
    }
    return fallback;
  }

  static constexpr int kPartitionDepth = 64;
  static constexpr int kLopsided = 0;

  // ---- the depth-first order of the marks ----
  // A node's entry mark, the marks of its subtree in slot order, then its exit mark.
  // Labels grow along the order and are compared to tell order and ancestry; the order
  // itself is the tree's, so a mark finds its neighbours from its node, the parent and
  // the siblings.
  static constexpr uint64_t kTop = uint64_t(1) << 62;  // every label lies below
  struct Mark {
    OctreeNode* v;  // null: past either end
    bool exit;
    uint64_t label() const { return exit ? v->m_exit.label : v->m_enter.label; }
    void set(uint64_t l) const { (exit ? v->m_exit : v->m_enter).label = l; }
  };
  static Mark nextMark(Mark m) {
    const OctreeNode* v = m.v;
    if (!m.exit) {
      for (OctreeNode* c : v->m_pChild)
        if (c) return {c, false};
      return {m.v, true};
    }
    OctreeNode* p = v->m_pParent;
    if (!p) return {nullptr, false};
    for (int s = v->m_nIndex + 1; s < 8; ++s)
      if (p->m_pChild[s]) return {p->m_pChild[s], false};
    return {p, true};
  }
  static Mark prevMark(Mark m) {
    const OctreeNode* v = m.v;
    if (m.exit) {
      for (int s = 7; s >= 0; --s)
        if (v->m_pChild[s]) return {v->m_pChild[s], true};
      return {m.v, false};
    }
    OctreeNode* p = v->m_pParent;
    if (!p) return {nullptr, false};
    for (int s = v->m_nIndex - 1; s >= 0; --s)
      if (p->m_pChild[s]) return {p->m_pChild[s], true};
    return {p, false};
  }

  // Labels the marks of v, a leaf just attached, between its neighbours'.
  void labelNew(Octree* owner, OctreeNode* v) {
    const Mark before = prevMark({v, false}), after = nextMark({v, true});
    const uint64_t a = before.v ? before.label() : 0;
    const uint64_t b = after.v ? after.label() : kTop;
    if (b - a >= 3) {
      const uint64_t e = a + (b - a) / 2;
      v->m_enter.label = e;
      v->m_exit.label = e + (b - e) / 2;
      return;
    }
    v->m_enter.label = v->m_exit.label = a;
    relabelAround(owner, {v, false});
  }

  // Spreads the labels of the smallest aligned label range around t that is sparse
  // enough (a range of 2^i labels may hold up to (2/1.3)^i marks): amortised
  // logarithmic per insertion.
  void relabelAround(Octree* owner, Mark t) {
    static const std::vector<double> limits = [] {
      std::vector<double> v(62);
      for (int i = 0; i < 62; ++i) v[static_cast<std::size_t>(i)] = std::pow(2.0 / 1.3, i);
      return v;
    }();
    const uint64_t base = t.label();
    Mark l = t, r = t;
    uint64_t n = 1;
    for (int i = 1; i < 62; ++i) {
      const uint64_t size = uint64_t(1) << i;
      const uint64_t lo = base & ~(size - 1);
      const uint64_t hi = lo + size;
      for (Mark m = prevMark(l); m.v && m.label() >= lo; m = prevMark(l)) l = m, ++n;
      for (Mark m = nextMark(r); m.v && m.label() < hi; m = nextMark(r)) r = m, ++n;
      if (static_cast<double>(n) < limits[static_cast<std::size_t>(i)] && n + 1 < size) {
        const uint64_t gap = size / (n + 1);
        Mark x = l;
        for (uint64_t k = 0; k < n; ++k, x = nextMark(x)) x.set(lo + gap * (k + 1));
        return;
      }
    }
    // Too dense everywhere (never with realistic sizes).
    relabelAll(owner->m_pRoot);
  }

  // Labels the whole depth-first order afresh, evenly spaced.
  void relabelAll(OctreeNode* root) {
    if (!root || relabelInPoolOrder(root)) return;
    const uint64_t gap = kTop / (2 * count + 1);
    uint64_t at = 0;
    struct Frame {
      OctreeNode* v;
      int next;
    };
    std::vector<Frame> stack{{root, 0}};
    root->m_enter.label = gap * ++at;
    while (!stack.empty()) {
      Frame& f = stack.back();
      while (f.next < 8 && !f.v->m_pChild[f.next]) ++f.next;
      if (f.next < 8) {
        OctreeNode* c = f.v->m_pChild[f.next++];
        c->m_enter.label = gap * ++at;
        stack.push_back({c, 0});
        continue;
      }
      f.v->m_exit.label = gap * ++at;
      stack.pop_back();
    }
  }

  // While no node was ever freed, the pool holds the nodes in the order they were made,
  // every parent before its children. The order is then labelled in two passes over
  // memory, subtree sizes last node first and positions first node first, whose reads
  // of children do not wait on each other, where a depth-first walk waits for every
  // node it steps to. False, with labels to be made afresh, when the pool is not so.
  bool relabelInPoolOrder(OctreeNode* root) {
    constexpr uint64_t kUnset = UINT64_MAX;
    // Sizes in the exit marks' labels, positions in the entry marks' until labelled.
    const bool alive = pool.forEachBackwardWhenAllAlive([](void* room) {
      auto* v = static_cast<OctreeNode*>(room);
      uint64_t size = 1;
      for (const OctreeNode* c : v->m_pChild)
        if (c) size += c->m_exit.label;
      v->m_exit.label = size;
      v->m_enter.label = kUnset;
    });
    if (!alive) return false;
    const uint64_t gap = kTop / (2 * count + 1);
    root->m_enter.label = 0;
    bool inOrder = true;
    std::size_t labelled = 0;
    pool.forEachWhenAllAlive([&](void* room) {
      auto* v = static_cast<OctreeNode*>(room);
      const uint64_t pos = v->m_enter.label;
      if (!inOrder || pos == kUnset) {
        inOrder = false;
        return;
      }
      const uint64_t size = v->m_exit.label;
      uint64_t at = pos + 1;
      for (OctreeNode* c : v->m_pChild)
        if (c) {
          c->m_enter.label = at;
          at += 2 * c->m_exit.label;
        }
      v->m_enter.label = gap * (pos + 1);
      v->m_exit.label = gap * (pos + 2 * size);
      ++labelled;
    });
    return inOrder && labelled == count;
  }

  // Every live node of the index whose point lies in the box.
  template <class F>
  void inBox(const double lo[3], const double hi[3], F f) const {
    points.query(lo, hi, f);
  }

  // Insertion below start (a node of this index). Same result as walking down from
  // start: the walk reaches exactly the nodes whose region holds p.
  OctreeNode* addBelow(Octree* owner, OctreeNode* start, const double p[3], const std::string& id, int* pbNew,
                       int plainSteps = kPlainSteps, std::optional<int> value = std::nullopt) {
    // The added point's text: id, or the number value when one is given.
    auto text = [&] { return value ? IdText(*value) : id; };
    // p joins the equal node u.
    auto join = [&](OctreeNode* u) {
      u->AppendID(text());
      if (pbNew) *pbNew = 0;
      return u;
    };
    if (!inCell(start, p)) return start->literalAdd(p[0], p[1], p[2], text(), pbNew);
    // A node equal to p on the walk ends it; the walk meets the shallowest first.
    OctreeNode* same = nullptr;
    if (!AnyNaN(p) && !noneEqual) {
      const double lo[3] = {p[0] - 2 * kSame, p[1] - 2 * kSame, p[2] - 2 * kSame};
      const double hi[3] = {p[0] + 2 * kSame, p[1] + 2 * kSame, p[2] + 2 * kSame};
      inBox(lo, hi, [&](OctreeNode* q) {
        const double c[3] = {q->m_x, q->m_y, q->m_z};
        if (!SamePoint(p, c) || !inCell(q, p) || !inSubtree(q, start)) return;
        if (!same || q->m_enter.label < same->m_enter.label) same = q;  // the shallowest
      });
    }
    if (same) return join(same);
    OctreeNode* u = start;
    // Plainly first, a node a level: walks are short unless the input is sorted or
    // crafted, and then the chains take over.
    for (int step = 0; step < plainSteps; ++step) {
      const double c[3] = {u->m_x, u->m_y, u->m_z};
      const int k = Octant(p, c);
      if (k < 0) return join(u);  // cannot happen: an equal node on the walk was found above
      OctreeNode* next = u->m_pChild[k];
      if (!next) {
        auto* v = make(p[0], p[1], p[2], id, value);
        attach(owner, u, k, v);
        if (pbNew) *pbNew = 1;
        return v;
      }
      u = next;
    }
    // Where the walk left a chain (x) for the chain headed by one of its children (y).
    leftAt.clear();
    for (;;) {
      // Regions shrink down a chain, so the deepest chain node holding p is searched
      // for. Each node looked at is a cache miss: sorted input mostly ends at the
      // chain's end or near where the walk entered, so both are tried before the
      // bisection, which then gallops out from the entry.
      const auto& chain = chains[u->m_nChain];
      std::size_t lo = u->m_nChainPos, hi = chain.size() - 1;
      if (lo < hi && inCell(chain[hi], p)) lo = hi;
      else if (lo < hi) {
        --hi;  // chain[hi + 1] does not hold p
        for (std::size_t step = 1; lo < hi; step *= 2) {
          const std::size_t at = std::min(hi, u->m_nChainPos + step);
          if (!inCell(chain[at], p)) {
            hi = at - 1;
            break;
          }
          lo = at;
        }
      }
      while (lo < hi) {
        std::size_t mid = lo + (hi - lo + 1) / 2;
        if (inCell(chain[mid], p)) lo = mid;
        else hi = mid - 1;
      }
      u = chain[lo];
      const double c[3] = {u->m_x, u->m_y, u->m_z};
      const int k = Octant(p, c);
      OctreeNode* next = k >= 0 ? u->m_pChild[k] : nullptr;
      if (k < 0) return join(u);  // cannot happen: an equal node on the walk was found above
      if (!next) {
        auto* v = make(p[0], p[1], p[2], id, value);
        attach(owner, u, k, v);
        if (leftAt.size() > kMaxSwitches) rechain(leftAt);
        if (pbNew) *pbNew = 1;
        return v;
      }
      leftAt.emplace_back(u, next);
      u = next;
    }
  }

  // A walk that switched chains often (a comb: every node's first child a leaf, the
  // walk going on through its second) joins the chains along its way, wherever the
  // chain it goes on into is longer than the tail it leaves, so the next walk there
  // bisects one chain.
  static constexpr std::size_t kMaxSwitches = 24;
  static constexpr int kPlainSteps = 32;
  std::vector<std::pair<OctreeNode*, OctreeNode*>> leftAt;

  void rechain(const std::vector<std::pair<OctreeNode*, OctreeNode*>>& leftAt) {
    for (const auto& [x, y] : leftAt) {
      const uint32_t cx = x->m_nChain;
      const std::size_t tail = chains[cx].size() - x->m_nChainPos - 1;
      if (y->m_nChainPos != 0 || chains[y->m_nChain].size() <= tail) continue;
      cutAfter(x);
      const uint32_t cy = y->m_nChain;
      std::vector<OctreeNode*> moved;
      moved.swap(chains[cy]);
      freeChains.push_back(cy);
      auto& dst = chains[cx];
      for (OctreeNode* v : moved) {
        v->m_nChain = cx;
        v->m_nChainPos = static_cast<uint32_t>(dst.size());
        dst.push_back(v);
      }
    }
  }

  // The part of x's chain below x becomes a chain of its own.
  void cutAfter(OctreeNode* x) {
    const uint32_t cx = x->m_nChain;
    const std::size_t from = x->m_nChainPos + 1;
    if (from >= chains[cx].size()) return;
    const uint32_t c = newChain();  // may reallocate the chain table
    std::vector<OctreeNode*>& src = chains[cx];
    std::vector<OctreeNode*>& dst = chains[c];
    dst.assign(src.begin() + static_cast<std::ptrdiff_t>(from), src.end());
    src.resize(from);
    for (uint32_t i = 0; i < dst.size(); ++i) {
      dst[i]->m_nChain = c;
      dst[i]->m_nChainPos = i;
    }
  }

  // Forgets the subtree of top (already detached from its parent) in every side
  // structure.
  void forget(OctreeNode* top) {
    auto& chain = chains[top->m_nChain];
    if (top->m_nChainPos == 0) {
      chain.clear();
      chain.shrink_to_fit();
      freeChains.push_back(top->m_nChain);
    } else {
      chain.resize(top->m_nChainPos);
    }
    std::vector<OctreeNode*> stack{top};
    while (!stack.empty()) {
      OctreeNode* v = stack.back();
      stack.pop_back();
      if (v != top && v->m_nChainPos == 0) {
        chains[v->m_nChain].clear();
        chains[v->m_nChain].shrink_to_fit();
        freeChains.push_back(v->m_nChain);
      }
      const double c[3] = {v->m_x, v->m_y, v->m_z};
      if (!AnyNaN(c)) points.remove(PointEntry{{c[0], c[1], c[2]}, v, 0});
      --count;
      for (OctreeNode* c : v->m_pChild)
        if (c) stack.push_back(c);
    }
    boxesDirty = true;
  }
};

// ---------------------------------------------------------------------------------------
// OctreeNode

namespace {
double* NewPointBox(double x, double y, double z) { return new double[6]{x, y, z, x, y, z}; }
}  // namespace

OctreeNode::OctreeNode(JPoint3d p, std::string id) : OctreeNode(p.x, p.y, p.z, std::move(id)) {
  m_pBox = NewPointBox(m_x, m_y, m_z);
}

OctreeNode::OctreeNode(double x, double y, double z, const std::string& id)
    : m_x(x), m_y(y), m_z(z), m_nValue(plat::CLeadingInt(id)), m_pText(new std::string(id)) {}

OctreeNode::OctreeNode(double x, double y, double z, int value) : m_x(x), m_y(y), m_z(z), m_nValue(value) {}

std::string& OctreeNode::Text() const {
  if (!m_pText) {
    m_pText = new std::string(IdText(m_nValue));
    if (m_bPooled) ++m_pOwner->m_impl->texts;
  }
  return *m_pText;
}

const std::string& OctreeNode::GetID() const { return Text(); }

void OctreeNode::AppendID(const std::string& id) {
  std::string& text = Text();
  if (!text.empty()) text += ":" + id;
}

OctreeNode::~OctreeNode() {
  // Children are detached before they are deleted, so no destructor recurses.
  std::vector<OctreeNode*> stack;
  for (OctreeNode*& c : m_pChild)
    if (c) stack.push_back(c), c = nullptr;
  while (!stack.empty()) {
    OctreeNode* v = stack.back();
    stack.pop_back();
    for (OctreeNode*& c : v->m_pChild)
      if (c) stack.push_back(c), c = nullptr;
    delete v;
  }
  if (!m_bPooled) delete[] m_pBox;
  delete m_pText;
}

void OctreeNode::operator delete(OctreeNode* p, std::destroying_delete_t) {
  quorview_octree::NodePool* pool = p->m_bPooled ? &p->m_pOwner->m_impl->pool : nullptr;
  p->~OctreeNode();
  if (pool) pool->give(p);
  else ::operator delete(p);
}

JPoint3d OctreeNode::GetPt() const { return JPoint3d(m_x, m_y, m_z); }

int OctreeNode::GetIndexValue() const { return m_nValue; }

void OctreeNode::SetID(const std::string& id) {
  Text() = id;
  m_nValue = plat::CLeadingInt(id);
}

int OctreeNode::IsEnabled() const {
  if (m_pOwner && m_nEnableEpoch != m_pOwner->m_impl->epoch) return m_pOwner->m_impl->epochValue;
  return m_bEnable;
}

void OctreeNode::SetEnable(int b) {
  m_bEnable = b;
  if (m_pOwner) m_nEnableEpoch = m_pOwner->m_impl->epoch;
}

int OctreeNode::findChild(JPoint3d p, JPoint3d* pCentre) const {
  const double q[3] = {p.x, p.y, p.z};
  double c[3] = {m_x, m_y, m_z};
  if (pCentre) c[0] = pCentre->x, c[1] = pCentre->y, c[2] = pCentre->z;
  return Octant(q, c);
}

OctreeNode* OctreeNode::add(JPoint3d p, std::string id, int* pbNew) {
  if (m_pOwner) m_pOwner->place();
  const double q[3] = {p.x, p.y, p.z};
  if (m_pOwner) return m_pOwner->m_impl->addBelow(m_pOwner, this, q, id, pbNew);
  return literalAdd(q[0], q[1], q[2], id, pbNew);
}

OctreeNode* OctreeNode::literalAdd(double x, double y, double z, const std::string& id, int* pbNew) {
  const double p[3] = {x, y, z};
  OctreeNode* u = this;
  for (;;) {
    const double c[3] = {u->m_x, u->m_y, u->m_z};
    const int k = Octant(p, c);
    if (k < 0) {
      u->AppendID(id);
      if (pbNew) *pbNew = 0;
      return u;
    }
    if (u->m_pChild[k]) {
      u = u->m_pChild[k];
      continue;
    }
    auto* v = u->m_pOwner ? u->m_pOwner->m_impl->make(x, y, z, id) : new OctreeNode(x, y, z, id);
    if (u->m_pOwner) {  // an index refreshes its boxes when they are asked for
      u->m_pOwner->m_impl->attach(u->m_pOwner, u, k, v);
    } else {
      v->m_pBox = NewPointBox(x, y, z);
      v->m_pParent = u;
      v->m_nIndex = k;
      u->m_pChild[k] = v;
      v->depthReverse();
    }
    if (pbNew) *pbNew = 1;
    return v;
  }
}

int OctreeNode::depthReverse() {
  int n = 0;
  for (OctreeNode* a = m_pParent; a; a = a->m_pParent, ++n) a->growBoxBy(m_x, m_y, m_z);
  return n;
}

void OctreeNode::growBoxBy(double x, double y, double z) {
  // A node of an index without a box has never had boxes computed: they will be.
  if (!m_pBox) return;
  const double p[3] = {x, y, z};
  for (int a = 0; a < 3; ++a) {
    m_pBox[a] = std::min(m_pBox[a], p[a]);
    m_pBox[3 + a] = std::max(m_pBox[3 + a], p[a]);
  }
}

int OctreeNode::depth() {
  if (m_pOwner) m_pOwner->place();
  // Post-order walk: a node is finished once all its children are.
  struct Frame {
    OctreeNode* v;
    int next;
  };
  std::vector<Frame> stack{{this, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == 0) {
      OctreeNode* v = f.v;
      v->m_nDepth = 1;
      if (!v->m_pBox) v->m_pBox = v->m_pOwner->m_impl->boxes.emplace_back().data();
      v->m_pBox[0] = v->m_pBox[3] = v->m_x;
      v->m_pBox[1] = v->m_pBox[4] = v->m_y;
      v->m_pBox[2] = v->m_pBox[5] = v->m_z;
    }
    while (f.next < 8 && !f.v->m_pChild[f.next]) ++f.next;
    if (f.next < 8) {
      OctreeNode* c = f.v->m_pChild[f.next++];
      stack.push_back({c, 0});
      continue;
    }
    OctreeNode* done = f.v;
    stack.pop_back();
    if (!stack.empty()) {
      OctreeNode* parent = stack.back().v;
      parent->m_nDepth = std::max(parent->m_nDepth, done->m_nDepth + 1);
      for (int a = 0; a < 3; ++a) {
        parent->m_pBox[a] = std::min(parent->m_pBox[a], done->m_pBox[a]);
        parent->m_pBox[3 + a] = std::max(parent->m_pBox[3 + a], done->m_pBox[3 + a]);
      }
    }
  }
  if (m_pOwner && !m_pParent) m_pOwner->m_impl->boxesDirty = false;
  return m_nDepth;
}

void OctreeNode::refreshBoxes() {
  if (!m_pOwner || !m_pOwner->m_impl->boxesDirty) return;
  if (OctreeNode* root = m_pOwner->m_pRoot) root->depth();
}

JBoundingBox OctreeNode::GetBox() {
  if (m_pOwner) m_pOwner->place();
  refreshBoxes();
  JBoundingBox b;
  if (!m_pBox) depth();  // a subtree of an index whose boxes were never asked for
  b.AddBox(JPoint3d(m_pBox[0], m_pBox[1], m_pBox[2]));
  b.AddBox(JPoint3d(m_pBox[3], m_pBox[4], m_pBox[5]));
  return b;
}

void OctreeNode::Enable(int b) {
  if (m_pOwner) m_pOwner->place();
  if (m_pOwner && !m_pParent) {  // the whole index but this root: one step
    const int own = IsEnabled();
    Octree::Impl& impl = *m_pOwner->m_impl;
    ++impl.epoch;
    impl.epochValue = b;
    SetEnable(own);
    return;
  }
  std::vector<OctreeNode*> stack;
  for (OctreeNode* c : m_pChild)
    if (c) stack.push_back(c);
  while (!stack.empty()) {
    OctreeNode* v = stack.back();
    stack.pop_back();
    v->SetEnable(b);
    for (OctreeNode* c : v->m_pChild)
      if (c) stack.push_back(c);
  }
}

namespace {
// Depth-first in slot order, node before its children.
template <class F>
void PreOrder(OctreeNode* top, bool withTop, F f) {
  std::vector<OctreeNode*> stack;
  auto pushChildren = [&](OctreeNode* v) {
    for (int s = 7; s >= 0; --s)
      if (OctreeNode* c = v->GetChild(s)) stack.push_back(c);
  };
  if (withTop) stack.push_back(top);
  else pushChildren(top);
  while (!stack.empty()) {
    OctreeNode* v = stack.back();
    stack.pop_back();
    f(v);
    pushChildren(v);
  }
}
}  // namespace

void OctreeNode::GetPoint(JPoint3dArray& out) {
  if (m_pOwner) m_pOwner->place();
  PreOrder(this, true, [&](OctreeNode* v) { out.AddPoint(v->GetPt(), 1e-5); });
}

void OctreeNode::SubNodeData(JPoint3dArray& pts, std::vector<std::string>& ids) {
  if (m_pOwner) m_pOwner->place();
  PreOrder(this, false, [&](OctreeNode* v) {
    pts.Add(v->GetPt());
    ids.push_back(v->m_pText ? *v->m_pText : IdText(v->m_nValue));
  });
}

// Searches. Inside an index the answer is chosen among the nodes the point index finds
// in the search box by their depth-first position, which is what the walk below gives;
// the walk itself serves nodes built outside an index.

OctreeNode* OctreeNode::find(JPoint3d p, double r, int mode) {
  if (m_pOwner) m_pOwner->place();
  const double q[3] = {p.x, p.y, p.z};
  if (std::isnan(r)) return nullptr;
  if (!m_pOwner) return literalFind(q[0], q[1], q[2], r, mode);
  double lo[3], hi[3];
  CubeAround(q, r, lo, hi);
  OctreeNode* best = nullptr;
  m_pOwner->m_impl->inBox(lo, hi, [&](OctreeNode* v) {
    if (!Octree::Impl::inSubtree(v, this) || !v->IsEnabled()) return;
    const double c[3] = {v->m_x, v->m_y, v->m_z};
    if (mode == 0) {
      if (!(Dist(c, q) < r)) return;
      if (!best || v->m_enter.label < best->m_enter.label) best = v;
    } else {
      if (!best || v->m_exit.label < best->m_exit.label) best = v;
    }
  });
  return best;
}

OctreeNode* OctreeNode::find(const JBoundingBox& box, double r, int mode) {
  if (m_pOwner) m_pOwner->place();
  double lo[3], hi[3];
  GrownBox(box, r, lo, hi);
  if (!m_pOwner) return literalFindBox(lo, hi, mode);
  OctreeNode* best = nullptr;
  m_pOwner->m_impl->inBox(lo, hi, [&](OctreeNode* v) {
    if (!Octree::Impl::inSubtree(v, this) || !v->IsEnabled()) return;
    if (mode == 0) {
      if (!best || v->m_enter.label < best->m_enter.label) best = v;
    } else {
      if (!best || v->m_exit.label < best->m_exit.label) best = v;
    }
  });
  return best;
}

namespace {
// The walk of the radius and box searches. Mode 0 returns the first enabled match in
// pre-order. Mode 1 searches the children first (pruned by their boxes); an enabled
// node without an answer below it then picks the nearest to centre among itself and
// its enabled children inside the search box.
template <class Match>
OctreeNode* Walk(OctreeNode* top, const double lo[3], const double hi[3], const double centre[3], int mode,
                 Match match, const double* (*boxLo)(OctreeNode*), const double* (*boxHi)(OctreeNode*)) {
  struct Frame {
    OctreeNode* v;
    int next;
  };
  std::vector<Frame> stack{{top, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    OctreeNode* v = f.v;
    if (f.next == 0 && mode == 0 && v->IsEnabled() && match(v)) return v;
    while (f.next < 8) {
      OctreeNode* c = v->GetChild(f.next);
      if (c && BoxesMeet(boxLo(c), boxHi(c), lo, hi)) break;
      ++f.next;
    }
    if (f.next < 8) {
      OctreeNode* c = v->GetChild(f.next++);
      stack.push_back({c, 0});
      continue;
    }
    stack.pop_back();
    if (mode == 0 || !v->IsEnabled()) continue;
    OctreeNode* best = nullptr;
    double bestD = 0;
    auto consider = [&](OctreeNode* n) {
      const double c[3] = {n->X(), n->Y(), n->Z()};
      if (!InBox(c, lo, hi)) return;
      const double dx = c[0] - centre[0], dy = c[1] - centre[1], dz = c[2] - centre[2];
      const double d = dx * dx + dy * dy + dz * dz;
      if (!best || d < bestD) best = n, bestD = d;
    };
    consider(v);
    for (int s = 0; s < 8; ++s)
      if (OctreeNode* c = v->GetChild(s); c && c->IsEnabled()) consider(c);
    if (best) return best;
  }
  return nullptr;
}
}  // namespace

OctreeNode* OctreeNode::literalFind(double x, double y, double z, double r, int mode) {
  const double p[3] = {x, y, z};
  double lo[3], hi[3];
  CubeAround(p, r, lo, hi);
  refreshBoxes();
  auto match = [&](OctreeNode* v) {
    const double c[3] = {v->m_x, v->m_y, v->m_z};
    return Dist(c, p) < r;
  };
  return Walk(
      this, lo, hi, p, mode, match, [](OctreeNode* n) -> const double* { return n->m_pBox; },
      [](OctreeNode* n) -> const double* { return n->m_pBox + 3; });
}

OctreeNode* OctreeNode::literalFindBox(const double lo[3], const double hi[3], int mode) {
  const double centre[3] = {(hi[0] + lo[0]) / 2, (hi[1] + lo[1]) / 2, (hi[2] + lo[2]) / 2};
  refreshBoxes();
  auto match = [&](OctreeNode* v) {
    const double c[3] = {v->m_x, v->m_y, v->m_z};
    return InBox(c, lo, hi);
  };
  return Walk(
      this, lo, hi, centre, mode, match, [](OctreeNode* n) -> const double* { return n->m_pBox; },
      [](OctreeNode* n) -> const double* { return n->m_pBox + 3; });
}

// ---------------------------------------------------------------------------------------
// Octree

const char* const Octree::kMissingIndexText = "请修改源代码！八叉树需要 AddPoint8 创建！";

Octree::Octree() : m_impl(std::make_unique<Impl>()) {}

Octree::~Octree() { Reset(); }

void Octree::Reset() {
  OctreeNode* root = m_pRoot;
  m_pRoot = nullptr;
  m_impl->clear();
  // Without removals every node of the pool is one of the tree: they are destroyed
  // block by block, in memory order, instead of by a walk that misses the cache at
  // every node; when no node was ever given a text, nodes hold nothing to free and the
  // blocks simply go.
  const bool bare = m_impl->texts == 0 && m_impl->pool.allAlive();
  const bool swept = root && (bare || m_impl->pool.forEachWhenAllAlive([](void* room) {
    auto* v = static_cast<OctreeNode*>(room);
    std::fill(std::begin(v->m_pChild), std::end(v->m_pChild), nullptr);
    v->~OctreeNode();
  }));
  if (!swept) delete root;
  m_impl->pool.release();
  m_impl->texts = 0;
}

int Octree::GetCount() const { return static_cast<int>(m_impl->count + m_impl->pending.size()); }

void Octree::place() { m_impl->place(this); }

OctreeNode* Octree::GetRoot() {
  place();
  return m_pRoot;
}

bool Octree::IsEmpty() const { return !m_pRoot && m_impl->pending.empty(); }

int Octree::depth() {
  place();
  return m_pRoot ? m_pRoot->depth() : 0;
}

OctreeNode* Octree::add(JPoint3d p, std::string id, int* pbNew) {
  place();
  if (!m_bIs3D) p = JPoint3d(p.x, p.y, 0);
  if (!m_pRoot) {
    m_pRoot = m_impl->make(p.x, p.y, p.z, id);
    m_impl->attach(this, nullptr, -1, m_pRoot);
    if (pbNew) *pbNew = 1;
    return m_pRoot;
  }
  return m_pRoot->add(p, std::move(id), pbNew);
}

OctreeNode* Octree::find(JPoint3d p, double r) {
  place();
  if (!m_pRoot) return nullptr;
  if (!m_bIs3D) p = JPoint3d(p.x, p.y, 0);
  return m_pRoot->find(p, r, 0);
}

OctreeNode* Octree::nearest(JPoint3d p, double r) {
  place();
  if (!m_pRoot) return nullptr;
  if (!m_bIs3D) p = JPoint3d(p.x, p.y, 0);
  return m_pRoot->find(p, r, 1);
}

void Octree::ReportMissingIndex() { plat::Ui().Diagnostic(kMissingIndexText); }

int Octree::AddPoint8(const JPoint3d& p, int nextIndex, int& idx, double tol) {
  double q[3] = {p.x, p.y, p.z};
  flatten(q[2]);
  Impl& impl = *m_impl;
  const bool any = !IsEmpty();
  int64_t own[3];
  uint64_t ownKey = 0;
  bool ownOk = impl.grid.cell > 0 && impl.grid.cellOf(q, own);
  if (ownOk) {
    ownKey = Impl::Grid::hash(own);
    impl.grid.prefetchSeen(ownKey);
  }
  // Indexed points within t of q (strictly), placed or waiting, as their distance and
  // node (null for a waiting point) or waiting position. Falls back to placing every
  // waiting point when the grid cannot answer.
  struct Found {
    double d;
    OctreeNode* node;
    uint32_t pending;
  };
  auto near = [&](double t, auto f) {
    double lo[3], hi[3];
    CubeAround(q, t, lo, hi);
    auto take = [&](const double c[3], OctreeNode* node, uint32_t i) {
      const double d = Dist(c, q);
      if (d < t) f(Found{d, node, i});
    };
    if (!impl.grid.query(q, t, [&](uint32_t i) { take(impl.pending[i].c, nullptr, i); }, ownOk ? own : nullptr, ownKey))
      place();
    impl.points.queryEntries(lo, hi, [&](const PointEntry& e) { take(e.c, e.node, e.pending); });
  };
  if (any && tol > 0 && !AnyNaN(q)) {
    // Merge with the nearest indexed point within tol (first in depth-first order
    // among equally near ones), enabled or not. Waiting points have no place in that
    // order yet: equally near ones are placed first.
    bool found = false, tie = false;
    Found best{0, nullptr, 0};
    near(tol, [&](const Found& f) {
      if (!found || f.d < best.d) best = f, found = true, tie = false;
      else if (f.d == best.d) tie = true;
    });
    if (tie) {
      place();
      found = false;
      near(tol, [&](const Found& f) {
        if (!found || f.d < best.d || (f.d == best.d && f.node->m_enter.label < best.node->m_enter.label))
          best = f, found = true;
      });
    }
    if (found) {
      idx = best.node ? best.node->GetIndexValue() : impl.pending[best.pending].value;
      return -1;
    }
  }
  // A point that surely makes a new node waits to be placed: the first point, one not
  // a number (never equal to anything), and one with no indexed point within 1e-6 per
  // axis (the tolerance search above covers 2e-6 when tol is larger).
  bool isNew = !any || AnyNaN(q) || tol > 2e-6;
  if (!isNew) {
    isNew = true;
    near(2e-6 * 1.8, [&](const Found&) { isNew = false; });
  }
  if (isNew) {
    const auto at = static_cast<uint32_t>(impl.pending.size());
    Impl::Grid& grid = impl.grid;
    // Cells of 64 tolerances: nine searches in ten stay inside one cell, whose filter
    // bit is then the only memory the search reads.
    if (!(grid.cell > 0)) {
      grid.setCell(64 * (tol > 2e-6 && std::isfinite(tol) ? tol : 4e-6));
      ownOk = grid.cellOf(q, own);
      if (ownOk) ownKey = Impl::Grid::hash(own);
    }
    const bool inGrid = ownOk;
    impl.pending.push_back(Impl::Pending{{q[0], q[1], q[2]}, nextIndex, inGrid});
    if (inGrid) grid.stage(at, ownKey);
    else if (!AnyNaN(q)) impl.points.insert(PointEntry{{q[0], q[1], q[2]}, nullptr, at});
    idx = nextIndex;
    return nextIndex;
  }
  place();
  int bNew = 0;
  OctreeNode* node = add(JPoint3d(q[0], q[1], q[2]), std::string(), &bNew);
  if (!node) return -1;
  if (!bNew) {
    idx = node->GetIndexValue();
    return -1;
  }
  node->SetID(std::to_string(nextIndex));
  idx = nextIndex;
  return nextIndex;
}

int Octree::FindPoint8(JPoint3d p, double r) {
  OctreeNode* v = find(p, r);  // places pending points
  if (!v) return -1;
  const double q[3] = {p.x, p.y, p.z};
  const double c[3] = {v->m_x, v->m_y, v->m_z};
  return Dist(c, q) < r ? v->GetIndexValue() : -1;
}

// The list's passes: each offers the first enabled entry in post-order inside the
// search box; an entry that qualifies and whose position is new is taken (and so
// disabled), one whose position is already taken stays enabled and is offered again on
// every later pass, any other is disabled. The passes are simulated over the candidates
// sorted by post-order, so no flag changes while they run.

CIntArray Octree::FindNearPoint8(JPoint3d p, double r, int nMax, int* pbTruncated) {
  if (pbTruncated) *pbTruncated = 0;
  CIntArray out;
  place();
  if (!m_pRoot) return out;
  const int passes = nMax == -1 ? 10000 : std::max(nMax, 0);
  const double q[3] = {p.x, p.y, p.z};
  std::vector<OctreeNode*> cands;
  if (!std::isnan(r)) {
    double lo[3], hi[3];
    CubeAround(q, r, lo, hi);
    // The nodes are fetched together before any is read: their reads then overlap.
    m_impl->inBox(lo, hi, [&](OctreeNode* v) {
      __builtin_prefetch(reinterpret_cast<const char*>(v));
      __builtin_prefetch(reinterpret_cast<const char*>(v) + 64);
      __builtin_prefetch(&v->m_exit);
      cands.push_back(v);
    });
    cands.erase(std::remove_if(cands.begin(), cands.end(), [](OctreeNode* v) { return !v->IsEnabled(); }),
                cands.end());
  }
  std::sort(cands.begin(), cands.end(), [](OctreeNode* a, OctreeNode* b) { return a->m_exit.label < b->m_exit.label; });
  int used = 0;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    if (used >= passes) {
      if (pbTruncated) *pbTruncated = 1;
      break;
    }
    ++used;
    OctreeNode* v = cands[i];
    const double c[3] = {v->m_x, v->m_y, v->m_z};
    if (!(Dist(c, q) < r)) continue;
    const int idx = v->GetIndexValue();
    if (std::find(out.begin(), out.end(), idx) == out.end()) {
      out.push_back(idx);
      continue;
    }
    // Offered again on every remaining pass.
    if (pbTruncated) *pbTruncated = 1;
    break;
  }
  EnablePoint8(1);
  return out;
}

CIntArray Octree::FindNearPoint8(const JBoundingBox& box, double r, int nMax, int* pbTruncated) {
  if (pbTruncated) *pbTruncated = 0;
  CIntArray out;
  place();
  if (!m_pRoot) return out;
  const int passes = nMax == -1 ? 9999 : std::max(nMax - 1, 0);
  double lo[3], hi[3];
  GrownBox(box, r, lo, hi);
  std::vector<OctreeNode*> cands;
  m_impl->inBox(lo, hi, [&](OctreeNode* v) {
    if (v->IsEnabled()) cands.push_back(v);
  });
  std::sort(cands.begin(), cands.end(), [](OctreeNode* a, OctreeNode* b) { return a->m_exit.label < b->m_exit.label; });
  int used = 0;
  for (OctreeNode* v : cands) {
    if (used >= passes) {
      if (pbTruncated) *pbTruncated = 1;
      break;
    }
    ++used;
    const int idx = v->GetIndexValue();
    if (std::find(out.begin(), out.end(), idx) == out.end()) {
      out.push_back(idx);
      continue;
    }
    if (pbTruncated) *pbTruncated = 1;
    break;
  }
  EnablePoint8(1);
  return out;
}

int Octree::DelPoint8(JPoint3d p, double r) {
  OctreeNode* v = find(p, r);
  if (!v) return 0;
  if (v->m_pParent) v->m_pParent->m_pChild[v->m_nIndex] = nullptr;
  else m_pRoot = nullptr;
  v->m_pParent = nullptr;
  JPoint3dArray pts;
  std::vector<std::string> ids;
  v->SubNodeData(pts, ids);
  m_impl->forget(v);
  delete v;
  for (int i = 0; i < pts.GetSize(); ++i) add(pts[i], ids[static_cast<std::size_t>(i)], nullptr);
  return 1;
}

int Octree::EnablePoint8(int b) {
  place();
  if (!m_pRoot) return 0;
  ++m_impl->epoch;
  m_impl->epochValue = b;
  return 1;
}

int Octree::EnablePoint8(JPoint3d p, double r, int b) {
  OctreeNode* v = find(p, r);
  if (!v) return 0;
  v->SetEnable(b);
  return 1;
}
