// Ear clipping of simple polygons. The corners are tried in the classic order, so
// the triangles and their order stay what callers and stored solids expect, but the
// corners live in a doubly linked ring, the walk jumps straight to the next corner that
// is convex enough to be an ear, and "is any corner inside this ear" is answered by a
// kd-tree of the remaining corners: outlines of 10^5 corners take a fraction of a
// second instead of cubic time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "core/HugePages.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/JVertexArray.h"

namespace {

// The ear threshold has always been held in single precision.
const double kEarEpsilon = static_cast<double>(1e-10f);

inline int InsidePlan(double ax, double ay, double bx, double by, double cx, double cy, double px,
                      double py) {
  const double c1 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
  const double c2 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
  const double c3 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  return (c1 >= 0.0 && c2 >= 0.0 && c3 >= 0.0) ? 1 : 0;
}

inline double TurnPlan(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool AllFinite(const JPoint3dArray& pts) {
  for (const JPoint3d& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

// Indexes of the first occurrence of every point, later ones within 1e-5 of a kept
// point dropped: the rule of JPoint3dArray::RemoveSamePoint. Kept points are chained
// by cell in a hash table, and a point looks at the kept points of the cells its
// tolerance ball reaches (usually one); cells sharing a hash only add candidates.
std::vector<int> WithoutRepeats(const JPoint3dArray& pts) {
  static constexpr double kTol = 1e-5;
  // Wide cells centred on 0 and on no round number, so points on a plane or a grid
  // rarely lie near a cell's side.
  static constexpr double kCell = 73.3 * kTol;
  static constexpr double kLimit = 4.0e18;
  auto cellOf = [](double c) {
    const double k = std::floor(c / kCell + 0.5);
    return static_cast<int64_t>(std::clamp(k, -kLimit, kLimit));
  };
  auto key = [](int64_t i, int64_t j, int64_t k) {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    // Mixed down to the low bits the table uses: cells in a row must not cluster.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
  };
  const int n = pts.GetSize();
  struct Slot {
    uint64_t key;
    int head;  // last kept point of the cell; -1: free slot
  };
  std::size_t size = 64;
  while (size < 2 * static_cast<std::size_t>(n)) size *= 2;
  const std::size_t mask = size - 1;
  std::vector<Slot> slots(size, Slot{0, -1});
  std::vector<int> chained(static_cast<std::size_t>(n), -1);  // the cell's previous kept point
  auto slotOf = [&](uint64_t h) -> Slot& {
    std::size_t i = h & mask;
    while (slots[i].head >= 0 && slots[i].key != h) i = (i + 1) & mask;
    return slots[i];
  };
  std::vector<int> kept;
  kept.reserve(static_cast<std::size_t>(n));
  for (int idx = 0; idx < n; ++idx) {
    const JPoint3d& p = pts[idx];
    // Only the cells that the tolerance ball around p reaches.
    const int64_t i0 = cellOf(p.x - kTol), i1 = cellOf(p.x + kTol);
    const int64_t j0 = cellOf(p.y - kTol), j1 = cellOf(p.y + kTol);
    const int64_t k0 = cellOf(p.z - kTol), k1 = cellOf(p.z + kTol);
    bool repeat = false;
    for (int64_t ci = i0; ci <= i1 && !repeat; ++ci)
      for (int64_t cj = j0; cj <= j1 && !repeat; ++cj)
        for (int64_t ck = k0; ck <= k1 && !repeat; ++ck)
          for (int q = slotOf(key(ci, cj, ck)).head; q >= 0 && !repeat; q = chained[static_cast<std::size_t>(q)]) {
            const JPoint3d& o = pts[q];
            const double dx = p.x - o.x, dy = p.y - o.y, dz = p.z - o.z;
            if (dx * dx + dy * dy + dz * dz < kTol * kTol) repeat = true;
          }
    if (repeat) continue;
    Slot& own = slotOf(key(cellOf(p.x), cellOf(p.y), cellOf(p.z)));
    own.key = key(cellOf(p.x), cellOf(p.y), cellOf(p.z));
    chained[static_cast<std::size_t>(idx)] = own.head;
    own.head = idx;
    kept.push_back(idx);
  }
  return kept;
}

// Remaining corners in a kd-tree with tight node boxes. A subtree is skipped when it
// holds no remaining corner or when its box lies wholly outside one edge of the
// candidate ear (by a margin far above rounding), so a query costs about the corners
// near the ear, even for long thin ears across thousands of corners.
class CornerTree {
 public:
  CornerTree(const std::vector<double>& xs, const std::vector<double>& ys) : xs_(xs), ys_(ys) {
    const int n = static_cast<int>(xs.size());
    // Built on copies of the corners, so partitions move and compare them directly.
    std::vector<Pt> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pts[i] = Pt{xs[i], ys[i], i};
    leafOf_.assign(static_cast<std::size_t>(n), -1);
    double mag = 0;
    for (int i = 0; i < n; ++i) mag = std::max({mag, std::fabs(xs[i]), std::fabs(ys[i])});
    scale_ = mag;
    nodes_.reserve(static_cast<std::size_t>(2 * (n / kLeaf + 1)));
    parents_.reserve(nodes_.capacity());
    cells_.reserve(nodes_.capacity());
    Build(pts, 0, n, -1, Cell{-INFINITY, -INFINITY, INFINITY, INFINITY});
    // The corners in tree order, so a leaf reads its corners in sequence.
    ids_.resize(static_cast<std::size_t>(n));
    lx_.resize(static_cast<std::size_t>(n));
    ly_.resize(static_cast<std::size_t>(n));
    at_.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      ids_[k] = pts[k].id;
      lx_[k] = pts[k].x;
      ly_[k] = pts[k].y;
      at_[pts[k].id] = k;
    }
  }

  // A leaf keeps its remaining corners first, and every box shrinks to the corners that
  // remain: boxes of mostly cut regions would otherwise keep meeting later ears.
  void Remove(int i) {
    int node = leafOf_[i];
    Node& leaf = nodes_[node];
    const int k = at_[i], last = leaf.begin + leaf.alive - 1;
    std::swap(lx_[k], lx_[last]);
    std::swap(ly_[k], ly_[last]);
    std::swap(ids_[k], ids_[last]);
    at_[ids_[k]] = k;
    at_[ids_[last]] = last;
    --leaf.alive;
    // Only a corner on the box's side can make it shrink.
    const double gx = lx_[last], gy = ly_[last];
    if (leaf.alive > 0 && gx != leaf.minX && gx != leaf.maxX && gy != leaf.minY && gy != leaf.maxY) {
      for (node = parents_[node]; node >= 0; node = parents_[node]) --nodes_[node].alive;
      return;
    }
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int q = leaf.begin; q < last; ++q) {
      minX = std::min(minX, lx_[q]);
      maxX = std::max(maxX, lx_[q]);
      minY = std::min(minY, ly_[q]);
      maxY = std::max(maxY, ly_[q]);
    }
    bool shrinking = SetBox(leaf, minX, minY, maxX, maxY);
    for (node = parents_[node]; node >= 0; node = parents_[node]) {
      Node& up = nodes_[node];
      --up.alive;
      if (!shrinking) continue;
      const Node& l = nodes_[up.left];
      const Node& r = nodes_[up.right];
      minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
      for (const Node* c : {&l, &r}) {
        if (c->alive == 0) continue;
        minX = std::min(minX, c->minX);
        maxX = std::max(maxX, c->maxX);
        minY = std::min(minY, c->minY);
        maxY = std::max(maxY, c->maxY);
      }
      shrinking = SetBox(up, minX, minY, maxX, maxY);
    }
  }

  // Whether any remaining corner other than a, b and c lies in the plan triangle
  // a, b, c (counter-clockwise) or on its border.
  bool AnyInside(int a, int b, int c) const {
    const double ax = xs_[a], ay = ys_[a], bx = xs_[b], by = ys_[b], cx = xs_[c], cy = ys_[c];
    const double margin = scale_ * 1e-9;
    const double x0 = std::min({ax, bx, cx}) - margin, x1 = std::max({ax, bx, cx}) + margin;
    const double y0 = std::min({ay, by, cy}) - margin, y1 = std::max({ay, by, cy}) + margin;
    const Edge edges[3] = {MakeEdge(bx, by, cx, cy), MakeEdge(cx, cy, ax, ay),
                           MakeEdge(ax, ay, bx, by)};
    // The search starts at the lowest node above b's leaf whose cell holds the ear's box
    // with room on every side: every corner in the ear lies below that node.
    int start = leafOf_[b];
    for (; start > 0; start = parents_[start]) {
      const Cell& k = cells_[start];
      if (k.x0 < x0 && x1 < k.x1 && k.y0 < y0 && y1 < k.y1) break;
    }
    if (start < 0) start = 0;
    const int ka = at_[a], kb = at_[b], kc = at_[c];
    int stack[128];
    int top = 0;
    stack[top++] = start;
    while (top > 0) {
      const Node& node = nodes_[stack[--top]];
      if (node.alive == 0) continue;
      if (node.maxX < x0 || node.minX > x1 || node.maxY < y0 || node.minY > y1) continue;
      if (Outside(edges[0], node) || Outside(edges[1], node) || Outside(edges[2], node)) continue;
      if (node.left < 0) {
        for (int k = node.begin, end = node.begin + node.alive; k < end; ++k) {
          if (k == ka || k == kb || k == kc) continue;
          if (InsidePlan(ax, ay, bx, by, cx, cy, lx_[k], ly_[k])) return true;
        }
        continue;
      }
      stack[top++] = node.left;
      stack[top++] = node.right;
    }
    return false;
  }

 private:
  static constexpr int kLeaf = 16;

  // The region a node's corners were split into (sides included: corners equal to a
  // split value may lie on either side).
  struct Cell {
    double x0, y0, x1, y1;
  };
  // What the search reads; the rest of a node lives in parents_ and cells_.
  struct Node {
    double minX, minY, maxX, maxY;
    int begin, left, right, alive;
  };
  // Inside of the edge from (px, py) along (dx, dy) is where the cross product is >= 0.
  struct Edge {
    double px, py, dx, dy, tol;
  };

  // Whether the box changed.
  static bool SetBox(Node& n, double minX, double minY, double maxX, double maxY) {
    if (n.minX == minX && n.minY == minY && n.maxX == maxX && n.maxY == maxY) return false;
    n.minX = minX;
    n.minY = minY;
    n.maxX = maxX;
    n.maxY = maxY;
    return true;
  }

  Edge MakeEdge(double px, double py, double qx, double qy) const {
    const double dx = qx - px, dy = qy - py;
    return Edge{px, py, dx, dy, 1e-12 * (std::fabs(dx) + std::fabs(dy)) * (scale_ + 1e-300)};
  }

  // Every point of the box is strictly outside the edge, with room for rounding.
  static bool Outside(const Edge& e, const Node& n) {
    const double y = e.dx >= 0 ? n.maxY : n.minY;  // the corner with the largest cross
    const double x = e.dy >= 0 ? n.minX : n.maxX;
    return e.dx * (y - e.py) - e.dy * (x - e.px) < -e.tol;
  }

  struct Pt {
    double x, y;
    int id;
  };

  int Build(std::vector<Pt>& pts, int begin, int end, int parent, const Cell& cell) {
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{0, 0, 0, 0, begin, -1, -1, end - begin});
    parents_.push_back(parent);
    cells_.push_back(cell);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int k = begin; k < end; ++k) {
      const Pt& p = pts[k];
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    nodes_[id].minX = minX;
    nodes_[id].minY = minY;
    nodes_[id].maxX = maxX;
    nodes_[id].maxY = maxY;
    if (end - begin <= kLeaf) {
      for (int k = begin; k < end; ++k) leafOf_[pts[k].id] = id;
      return id;
    }
    const bool alongX = maxX - minX >= maxY - minY;
    const int mid = begin + (end - begin) / 2;
    const auto first = pts.begin() + begin, nth = pts.begin() + mid, last = pts.begin() + end;
    if (alongX)
      std::nth_element(first, nth, last, [](const Pt& l, const Pt& r) { return l.x < r.x; });
    else
      std::nth_element(first, nth, last, [](const Pt& l, const Pt& r) { return l.y < r.y; });
    const double split = alongX ? nth->x : nth->y;
    Cell below = cell, above = cell;
    (alongX ? below.x1 : below.y1) = split;
    (alongX ? above.x0 : above.y0) = split;
    const int left = Build(pts, begin, mid, id, below);
    const int right = Build(pts, mid, end, id, above);
    nodes_[id].left = left;
    nodes_[id].right = right;
    return id;
  }

  const std::vector<double>& xs_;
  const std::vector<double>& ys_;
  double scale_ = 0;
  std::vector<int> ids_;  // corner at each tree position
  std::vector<int> leafOf_;
  std::vector<double> lx_, ly_;  // by tree position
  std::vector<int> at_;            // tree position of each corner
  std::vector<Node> nodes_;
  std::vector<int> parents_;
  std::vector<Cell> cells_;
};

// Counts remaining corners by ring position, to charge skipped corners to the guard.
class PositionCounter {
 public:
  explicit PositionCounter(int n) : tree_(static_cast<std::size_t>(n) + 1, 0), n_(n) {
    for (int i = 1; i <= n; ++i) {
      tree_[i] += 1;
      const int j = i + (i & -i);
      if (j <= n) tree_[j] += tree_[i];
    }
  }
  void Remove(int k) {
    for (int i = k + 1; i <= n_; i += i & -i) --tree_[i];
  }
  // Remaining corners at positions [0, k).
  int Before(int k) const {
    int s = 0;
    for (int i = k; i > 0; i -= i & -i) s += tree_[i];
    return s;
  }

 private:
  std::vector<int> tree_;
  int n_;
};

// A set of ring positions 0 .. n-1 as bits, with a bit per word that has any set, so
// the next member from a position is found a word at a time.
class PositionSet {
 public:
  explicit PositionSet(int n)
      : words_((static_cast<std::size_t>(n) + 63) / 64, 0), summary_((words_.size() + 63) / 64, 0) {}
  void insert(int i) {
    const std::size_t w = static_cast<std::size_t>(i) >> 6;
    if (!(words_[w] & Bit(i))) ++size_;
    words_[w] |= Bit(i);
    summary_[w >> 6] |= Bit(static_cast<int>(w));
  }
  void erase(int i) {
    const std::size_t w = static_cast<std::size_t>(i) >> 6;
    if (words_[w] & Bit(i)) --size_;
    words_[w] &= ~Bit(i);
    if (!words_[w]) summary_[w >> 6] &= ~Bit(static_cast<int>(w));
  }
  bool empty() const { return size_ == 0; }
  // The first member at or after i; -1 when there is none.
  int from(int i) const {
    std::size_t w = static_cast<std::size_t>(i) >> 6;
    if (w >= words_.size()) return -1;
    const uint64_t here = words_[w] & (~uint64_t(0) << (i & 63));
    if (here) return static_cast<int>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(here)));
    ++w;
    std::size_t s = w >> 6;
    if (s >= summary_.size()) return -1;
    uint64_t sum = (w & 63) ? summary_[s] & (~uint64_t(0) << (w & 63)) : summary_[s];
    while (!sum) {
      if (++s >= summary_.size()) return -1;
      sum = summary_[s];
    }
    const std::size_t word = s * 64 + static_cast<std::size_t>(__builtin_ctzll(sum));
    return static_cast<int>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(words_[word])));
  }

 private:
  static uint64_t Bit(int i) { return uint64_t(1) << (i & 63); }
  std::vector<uint64_t> words_, summary_;
  int size_ = 0;
};

}  // namespace

int CGeometry3D::TriangleInside(JPoint3d A, JPoint3d B, JPoint3d C, JPoint3d P) {
  return InsidePlan(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y);
}

int CGeometry3D::TriangleSnip(const JPoint3dArray& contour, int u, int v, int w, int n, int* V) {
  const JPoint3d& A = contour[V[u]];
  const JPoint3d& B = contour[V[v]];
  const JPoint3d& C = contour[V[w]];
  if (TurnPlan(A.x, A.y, B.x, B.y, C.x, C.y) < kEarEpsilon) return 0;
  for (int p = 0; p < n; ++p) {
    if (p == u || p == v || p == w) continue;
    const JPoint3d& P = contour[V[p]];
    if (InsidePlan(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y)) return 0;
  }
  return 1;
}

int CGeometry3D::TriangleProcessXY(const JPoint3dArray& contour, JPoint3dArray& result) {
  if (!AllFinite(contour)) return 0;
  const std::vector<int> kept = WithoutRepeats(contour);
  const int n = static_cast<int>(kept.size());
  if (n < 3) return 0;

  std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    xs[i] = contour[kept[i]].x;
    ys[i] = contour[kept[i]].y;
  }
  // Signed plan area as the point list sums it; corners then run counter-clockwise.
  double twiceArea = 0;
  for (int i = 0; i < n; ++i) {
    const int j = i == 0 ? n - 1 : i - 1;
    twiceArea += xs[j] * ys[i] - xs[i] * ys[j];
  }
  const bool ccw = twiceArea / 2 > 0;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = ccw ? i : n - 1 - i;
  std::vector<int> next(static_cast<std::size_t>(n)), prev(static_cast<std::size_t>(n));
  std::vector<int> pos(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    next[order[i]] = order[(i + 1) % n];
    prev[order[i]] = order[(i + n - 1) % n];
    pos[order[i]] = i;
  }
  CornerTree tree(xs, ys);
  PositionCounter remaining(n);

  // Corners convex enough to be tried as ears, by ring position. A corner's turn only
  // changes when a neighbour is cut, so the walk can jump over the others; each jumped
  // corner still counts as one failed try against the guard.
  auto convex = [&](int i) {
    const int u = prev[i], w = next[i];
    return TurnPlan(xs[u], ys[u], xs[i], ys[i], xs[w], ys[w]) >= kEarEpsilon;
  };
  PositionSet candidates(n);
  for (int i = 0; i < n; ++i)
    if (convex(i)) candidates.insert(pos[i]);
  auto refresh = [&](int i) {
    if (convex(i))
      candidates.insert(pos[i]);
    else
      candidates.erase(pos[i]);
  };

  // Room for every triangle at once; each point is copied straight into place (Add
  // would copy it twice, and made room would be built empty before being overwritten).
  // Growth stays geometric for callers that append many small outlines to one list.
  std::vector<JPoint3d>& out = result.Vector();
  const std::size_t room = out.size() + 3 * static_cast<std::size_t>(n - 2);
  if (room > out.capacity()) {
    out.reserve(std::max(room, 2 * out.capacity()));
    quorview::AskForHugePages(out.data(), out.capacity() * sizeof(JPoint3d));
  }
  int nv = n;
  int guard = 2 * nv;
  int cur = order[0];  // the first corner tried lies between the last and the second
  while (nv > 2) {
    // No ear within 2*nv tries: the outline is not simple, or it is degenerate.
    if (candidates.empty()) return 0;
    const int from = pos[cur];
    int at = candidates.from(from);
    int skipped;
    if (at >= 0) {
      skipped = remaining.Before(at) - remaining.Before(from);
    } else {
      at = candidates.from(0);
      skipped = remaining.Before(n) - remaining.Before(from) + remaining.Before(at);
    }
    if (skipped >= guard) return 0;
    guard -= skipped + 1;
    cur = order[at];
    const int u = prev[cur], w = next[cur];
    if (tree.AnyInside(u, cur, w)) {
      cur = w;
      continue;
    }
    out.push_back(contour[kept[u]]);
    out.push_back(contour[kept[cur]]);
    out.push_back(contour[kept[w]]);
    next[u] = w;
    prev[w] = u;
    tree.Remove(cur);
    remaining.Remove(pos[cur]);
    candidates.erase(pos[cur]);
    --nv;
    guard = 2 * nv;
    refresh(u);
    refresh(w);
    cur = next[w];
  }
  return 1;
}

int CGeometry3D::TriangleProcess(const JPoint3dArray& contour, JPoint3dArray& result) {
  if (contour.GetSize() < 3 || !AllFinite(contour)) return 0;
  JPoint3dArray tri;
  if (!TriangleProcessXY(contour, tri)) {
    // A vertical outline has no plan area: cut it in the YZ plane, then the ZX plane.
    tri.RemoveAll();
    JPoint3dArray turned, cut;
    turned.Reserve(contour.GetSize());
    for (const JPoint3d& p : contour) turned.Add(JPoint3d(p.y, p.z, p.x));
    if (TriangleProcessXY(turned, cut)) {
      for (const JPoint3d& q : cut) tri.Add(JPoint3d(q.z, q.x, q.y));
    } else {
      turned.RemoveAll();
      cut.RemoveAll();
      for (const JPoint3d& p : contour) turned.Add(JPoint3d(p.z, p.x, p.y));
      if (!TriangleProcessXY(turned, cut)) return 0;
      for (const JPoint3d& q : cut) tri.Add(JPoint3d(q.y, q.z, q.x));
    }
  }
  if (tri.GetSize() % 3 != 0) return 0;
  result = std::move(tri);
  return 1;
}

int CGeometry3D::TriangleVector(JPoint3dArray& tri, JVector dir) {
  if (tri.GetSize() % 3 != 0) return 0;
  dir.Normalize();
  for (int k = 0; k + 2 < tri.GetSize(); k += 3) {
    JVector n(tri[k], tri[k + 1], tri[k + 2]);
    n.Normalize();
    if (n.Dot(dir) < 0) std::swap(tri[k], tri[k + 2]);
  }
  return 1;
}

int CGeometry3D::TriangleSortByVector(JVertexArray& verts) {
  if (verts.GetSize() == 0 || verts.GetSize() % 3 != 0) return 0;
  const JVector facing(verts[0].m_ptNormal);
  for (int k = 0; k + 2 < verts.GetSize(); k += 3) {
    JVector n = JVector(
        JPoint3dArray(verts[k].m_ptPos, verts[k + 1].m_ptPos, verts[k + 2].m_ptPos));
    n.Normalize();
    if (n.Dot(facing) < 0) std::swap(verts[k], verts[k + 2]);
  }
  return 1;
}

int CGeometry3D::TriangleProcess(JVertexArray& verts) {
  if (verts.GetSize() == 0) return 0;
  if (verts.GetSize() == 3) return 1;
  JPoint3dArray tri;
  if (!TriangleProcess(verts.GetPoint(0), tri)) return 0;
  const JPoint3d normal = verts[0].m_ptNormal;
  const JPoint3d texture = verts[0].m_ptTexture;
  TriangleVector(tri, JVector(normal));
  verts = JVertexArray(tri, normal, texture);
  return 1;
}

JFace3dArray CGeometry3D::TriangleProcess(const JPoint3dArray& contour) {
  JFace3dArray faces;
  JPoint3dArray tri;
  if (!TriangleProcess(contour, tri)) return faces;
  faces.Reserve(tri.GetSize() / 3);
  for (int k = 0; k + 2 < tri.GetSize(); k += 3) {
    const JPoint3dArray t(tri[k], tri[k + 1], tri[k + 2]);
    const JPoint3d normal = JVector(t);
    faces.Add(JFace3d(JVertexArray(t, normal, JPoint3d(0, 0, 0))));
  }
  return faces;
}

JFace3dArray CGeometry3D::TriangleProcess(const JPoint3dArray& contour, JVector dir) {
  JFace3dArray faces;
  JPoint3dArray tri;
  if (!TriangleProcess(contour, tri)) return faces;
  TriangleVector(tri, dir);
  const JPoint3d normal = dir;
  faces.Reserve(tri.GetSize() / 3);
  for (int k = 0; k + 2 < tri.GetSize(); k += 3) {
    JFace3d face(JVertexArray(JPoint3dArray(tri[k], tri[k + 1], tri[k + 2]), normal,
                              JPoint3d(0, 0, 0)));
    face.SortVertexByVector();
    faces.Add(face);
  }
  return faces;
}

JPoint3dArray CGeometry3D::rectpt(JPoint3d c, double w, double h, double a) {
  auto move = [](JPoint3d& p, double dist, double angle) {
    p.x += dist * std::cos(angle);
    p.y += dist * std::sin(angle);
  };
  JPoint3d p1 = c, p2 = c, p3 = c, p4 = c;
  move(p1, w / 2, a + M_PI);
  move(p4, w / 2, a + M_PI);
  move(p2, w / 2, a);
  move(p3, w / 2, a);
  move(p1, h / 2, a + M_PI / 2);
  move(p2, h / 2, a + M_PI / 2);
  move(p3, h / 2, a + 3 * M_PI / 2);
  move(p4, h / 2, a + 3 * M_PI / 2);
  return JPoint3dArray(p1, p2, p3, p4);
}
