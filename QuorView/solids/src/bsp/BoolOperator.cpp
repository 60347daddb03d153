#include "QuorView/BoolOperator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "MeshSeal.h"
#include "QuorView/JGeo.h"
#include "QuorView/JSolid.h"
#include "QuorView/MeshTriangles.h"
#include "bsp/BspGeom.h"
#include "point/PointMath.h"

namespace {

// In local units, where the operands' box has a diagonal of 64 to 128: corners closer
// than this are one. Well above what the trees take as one point or as lying in a
// plane (1e-5), so that the slivers they leave at that size close up.
constexpr double kWeld = 1e-4;
// Corners this close are the same corner written twice.
constexpr double kExact = 1e-9;

using quorview::FinitePoint;

using quorbsp::V;

using quorbsp::Newell;

// Triangles of a convex piece (corners on its edges kept where they can be): each
// step cuts off a corner that really turns; what is left when every remaining corner
// lies on one line has no area and is dropped.
void ConvexTriangles(const JPoint3dArray& piece, std::vector<JPoint3dArray>& out) {
  std::vector<JPoint3d> p(piece.begin(), piece.end());
  JVector n = Newell(piece);
  if (!n.Normalize()) return;
  // Relative to the piece's own size, wherever it lies.
  const double size2 = [&] {
    double m = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
      const JVector d = V(p[i]) - V(p[0]);
      m = std::max(m, d.Dot(d));
    }
    return m;
  }();
  const double minTurn = 1e-14 * size2;
  while (p.size() >= 3) {
    const std::size_t m = p.size();
    if (m == 3) {
      const double turn = (V(p[1]) - V(p[0])).Cross(V(p[2]) - V(p[0])).Dot(n);
      if (turn > minTurn) out.push_back(JPoint3dArray(p[0], p[1], p[2]));
      return;
    }
    std::size_t best = m;
    double bestTurn = minTurn;
    for (std::size_t i = 0; i < m; ++i) {
      const JPoint3d& a = p[(i + m - 1) % m];
      const JPoint3d& b = p[i];
      const JPoint3d& c = p[(i + 1) % m];
      const double turn = (V(b) - V(a)).Cross(V(c) - V(b)).Dot(n);
      // The first real corner whose neighbours are not themselves on a line with it.
      if (turn > bestTurn) {
        best = i;
        break;
      }
    }
    if (best == m) return;
    out.push_back(JPoint3dArray(p[(best + m - 1) % m], p[best], p[(best + 1) % m]));
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

}  // namespace

// Outside the unnamed namespace: BoolOperator::Operands holds two of them.
namespace quorbsp {
// An operand as welded corners and triangles over them, in the local frame: flat
// arrays, no object per face.
struct FlatMesh {
  std::vector<JPoint3d> pts;
  std::vector<std::array<int, 3>> tris;
};
}  // namespace quorbsp

namespace {

using quorbsp::FlatMesh;

struct Box3 {
  double lo[3], hi[3];
};

Box3 TriBox(const FlatMesh& m, int t) {
  Box3 b;
  const auto& c = m.tris[static_cast<std::size_t>(t)];
  for (int k = 0; k < 3; ++k) {
    const JPoint3d& p = m.pts[static_cast<std::size_t>(c[static_cast<std::size_t>(k)])];
    const double v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      b.lo[i] = k == 0 ? v[i] : std::min(b.lo[i], v[i]);
      b.hi[i] = k == 0 ? v[i] : std::max(b.hi[i], v[i]);
    }
  }
  return b;
}

// Bounding-volume tree over a mesh's triangles: boxes that meet a box, and the parity
// of a ray's crossings for inside tests.
class Bvh {
 public:
  // The order in which Overlapping reports triangles follows the tree's shape, and the
  // cuts follow that order, so the tree of an operand whose triangles are looked up is
  // always split at the median along its longest side. A tree only for rays (whose
  // parity no order changes) is built faster: its triangles in the order of their
  // centres along a space-filling curve, halved level by level.
  explicit Bvh(const FlatMesh& m, bool onlyRays = false) : m_mesh(m) {
    const int n = static_cast<int>(m.tris.size());
    m_boxes.resize(static_cast<std::size_t>(n));
    m_order.resize(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) m_boxes[static_cast<std::size_t>(t)] = TriBox(m, t);
    m_nodes.reserve(static_cast<std::size_t>(n / 2 + 1));
    if (n == 0) return;
    if (onlyRays) {
      BuildAlongCurve();
      return;
    }
    std::vector<Item> items(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
      const Box3& b = m_boxes[static_cast<std::size_t>(t)];
      Item& it = items[static_cast<std::size_t>(t)];
      it.t = t;
      for (int i = 0; i < 3; ++i) it.twice[i] = b.lo[i] + b.hi[i];
    }
    Build(items, 0, n);
    for (int k = 0; k < n; ++k) m_order[static_cast<std::size_t>(k)] = items[static_cast<std::size_t>(k)].t;
  }

  // Calls f(t) for every triangle whose box meets q grown by pad.
  template <class F>
  void Overlapping(const Box3& q, double pad, F&& f) const {
    if (m_nodes.empty()) return;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& nd = m_nodes[static_cast<std::size_t>(stack[--top])];
      if (!Meet(nd.box, q, pad)) continue;
      if (nd.count > 0) {
        for (int k = nd.first; k < nd.first + nd.count; ++k) {
          const int t = m_order[static_cast<std::size_t>(k)];
          if (Meet(m_boxes[static_cast<std::size_t>(t)], q, pad)) f(t);
        }
      } else {
        stack[top++] = static_cast<int>(&nd - m_nodes.data()) + 1;
        stack[top++] = nd.right;
      }
    }
  }

  // Parity of the crossings of the ray from p along d: 1 odd, 0 even, -1 when the ray
  // grazes an edge or starts on a face and another ray is needed.
  int Parity(const JPoint3d& p, const double d[3]) const {
    if (m_nodes.empty()) return 0;
    const double o[3] = {p.x, p.y, p.z};
    const double inv[3] = {1 / d[0], 1 / d[1], 1 / d[2]};
    int crossings = 0;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& nd = m_nodes[static_cast<std::size_t>(stack[--top])];
      double t0 = 0, t1 = INFINITY;
      for (int i = 0; i < 3 && t0 <= t1; ++i) {
        double a = (nd.box.lo[i] - kWeld - o[i]) * inv[i], b = (nd.box.hi[i] + kWeld - o[i]) * inv[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
      }
      if (t0 > t1) continue;
      if (nd.count > 0) {
        for (int k = nd.first; k < nd.first + nd.count; ++k) {
          const int r = Hit(m_order[static_cast<std::size_t>(k)], o, d);
          if (r < 0) return -1;
          crossings += r;
        }
      } else {
        stack[top++] = static_cast<int>(&nd - m_nodes.data()) + 1;
        stack[top++] = nd.right;
      }
    }
    return crossings & 1;
  }

 private:
  struct Node {
    Box3 box;
    int first = 0, count = 0, right = 0;  // a leaf holds count > 0 triangles of the order
  };

  static bool Meet(const Box3& a, const Box3& b, double pad) {
    for (int i = 0; i < 3; ++i)
      if (a.lo[i] > b.hi[i] + pad || b.lo[i] > a.hi[i] + pad) return false;
    return true;
  }

  // A triangle with twice its box's centre (its corners' sums), which the build splits
  // by: the build moves these side by side instead of looking each one up.
  struct Item {
    double twice[3];
    int t;
  };

  // Builds the node for items lo to hi and returns its box.
  Box3 Build(std::vector<Item>& items, int lo, int hi) {
    const std::size_t at = m_nodes.size();
    m_nodes.emplace_back();
    double clo[3], chi[3];
    for (int i = 0; i < 3; ++i) clo[i] = chi[i] = items[static_cast<std::size_t>(lo)].twice[i] / 2;
    for (int k = lo + 1; k < hi; ++k) {
      const Item& it = items[static_cast<std::size_t>(k)];
      for (int i = 0; i < 3; ++i) {
        const double c = it.twice[i] / 2;
        clo[i] = std::min(clo[i], c);
        chi[i] = std::max(chi[i], c);
      }
    }
    // Depth stays near log2 of the count: the stacks above have room for 128 levels.
    if (hi - lo <= kLeaf) {
      Box3 box = m_boxes[static_cast<std::size_t>(items[static_cast<std::size_t>(lo)].t)];
      for (int k = lo + 1; k < hi; ++k) Grow(box, m_boxes[static_cast<std::size_t>(items[static_cast<std::size_t>(k)].t)]);
      m_nodes[at].box = box;
      m_nodes[at].first = lo;
      m_nodes[at].count = hi - lo;
      return box;
    }
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (chi[i] - clo[i] > chi[axis] - clo[axis]) axis = i;
    const int mid = lo + (hi - lo) / 2;
    const std::size_t ax = static_cast<std::size_t>(axis);
    std::nth_element(items.begin() + lo, items.begin() + mid, items.begin() + hi,
                     [ax](const Item& x, const Item& y) { return x.twice[ax] < y.twice[ax]; });
    Box3 box = Build(items, lo, mid);
    const int right = static_cast<int>(m_nodes.size());
    Grow(box, Build(items, mid, hi));
    m_nodes[at].box = box;
    m_nodes[at].right = right;
    return box;
  }

  void BuildAlongCurve() {
    const std::size_t n = m_boxes.size();
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const Box3& b : m_boxes)
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], b.lo[i] + b.hi[i]);
        hi[i] = std::max(hi[i], b.lo[i] + b.hi[i]);
      }
    // Ten bits a side, interleaved.
    auto spread = [](std::uint64_t v) {
      v &= 0x3ff;
      v = (v | v << 16) & 0x30000ffull;
      v = (v | v << 8) & 0x300f00full;
      v = (v | v << 4) & 0x30c30c3ull;
      v = (v | v << 2) & 0x9249249ull;
      return v;
    };
    std::vector<std::uint32_t> keys(n);
    for (std::size_t t = 0; t < n; ++t) {
      const Box3& b = m_boxes[t];
      std::uint64_t code = 0;
      for (int i = 0; i < 3; ++i) {
        const double span = hi[i] - lo[i];
        const double u = span > 0 ? (b.lo[i] + b.hi[i] - lo[i]) / span : 0;
        code |= spread(static_cast<std::uint64_t>(std::clamp(u, 0.0, 1.0) * 1023)) << i;
      }
      keys[t] = static_cast<std::uint32_t>(code);
    }
    // By code, equal codes by number: two stable passes of fifteen bits.
    std::vector<int> from(n);
    for (std::size_t t = 0; t < n; ++t) from[t] = static_cast<int>(t);
    std::vector<int> count(std::size_t{1} << 15);
    for (const int shift : {0, 15}) {
      std::fill(count.begin(), count.end(), 0);
      for (std::uint32_t k : keys) ++count[k >> shift & 0x7fff];
      int sum = 0;
      for (int& c : count) {
        const int here = c;
        c = sum;
        sum += here;
      }
      for (const int t : from) m_order[static_cast<std::size_t>(count[keys[static_cast<std::size_t>(t)] >> shift & 0x7fff]++)] = t;
      from.swap(m_order);
    }
    m_order.swap(from);
    Halve(0, static_cast<int>(n));
  }

  Box3 Halve(int lo, int hi) {
    const std::size_t at = m_nodes.size();
    m_nodes.emplace_back();
    Box3 box = m_boxes[static_cast<std::size_t>(m_order[static_cast<std::size_t>(lo)])];
    if (hi - lo <= kLeaf) {
      for (int k = lo + 1; k < hi; ++k) Grow(box, m_boxes[static_cast<std::size_t>(m_order[static_cast<std::size_t>(k)])]);
      m_nodes[at].first = lo;
      m_nodes[at].count = hi - lo;
    } else {
      const int mid = lo + (hi - lo) / 2;
      box = Halve(lo, mid);
      const int right = static_cast<int>(m_nodes.size());
      Grow(box, Halve(mid, hi));
      m_nodes[at].right = right;
    }
    m_nodes[at].box = box;
    return box;
  }

  static void Grow(Box3& box, const Box3& b) {
    for (int i = 0; i < 3; ++i) {
      box.lo[i] = std::min(box.lo[i], b.lo[i]);
      box.hi[i] = std::max(box.hi[i], b.hi[i]);
    }
  }

  // 1 when the ray crosses triangle t, 0 when it misses, -1 when it comes within the
  // tolerance of an edge or starts on the triangle.
  int Hit(int t, const double o[3], const double d[3]) const {
    const auto& c = m_mesh.tris[static_cast<std::size_t>(t)];
    const JPoint3d& a = m_mesh.pts[static_cast<std::size_t>(c[0])];
    const JPoint3d& b = m_mesh.pts[static_cast<std::size_t>(c[1])];
    const JPoint3d& e = m_mesh.pts[static_cast<std::size_t>(c[2])];
    const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {e.x - a.x, e.y - a.y, e.z - a.z};
    const double pv[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
    const double n1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    const double n2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
    // Parallel to the plane: a ray in it grazes the neighbours' edges instead.
    if (std::fabs(det) <= 1e-12 * n1 * n2) return 0;
    const double inv = 1 / det;
    const double tv[3] = {o[0] - a.x, o[1] - a.y, o[2] - a.z};
    const double u = (tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2]) * inv;
    const double qv[3] = {tv[1] * e1[2] - tv[2] * e1[1], tv[2] * e1[0] - tv[0] * e1[2], tv[0] * e1[1] - tv[1] * e1[0]};
    const double v = (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]) * inv;
    const double eps = 1e-9;
    if (u < -eps || v < -eps || u + v > 1 + eps) return 0;
    const double at = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) * inv;
    // Along d (of length about 1), in local units where the operands span about 100.
    if (at < -1e-9) return 0;
    if (at <= 1e-9) return -1;
    if (u < eps || v < eps || u + v > 1 - eps) return -1;
    return 1;
  }

  static constexpr int kLeaf = 4;
  const FlatMesh& m_mesh;
  std::vector<Box3> m_boxes;
  std::vector<int> m_order;
  std::vector<Node> m_nodes;
};

// 1 inside the mesh, 0 outside, -1 when every ray tried grazed something.
int Inside(const Bvh& bvh, const JPoint3d& p) {
  // Directions along no axis nor any simple diagonal, so that rays from points on
  // axis-parallel faces do not run along the faces of boxes.
  static const double kDirs[][3] = {{0.3141, 0.8412, 0.4401},  {-0.7071, 0.3090, 0.6360},
                                    {0.2236, -0.5403, 0.8109}, {0.9013, 0.1317, -0.4126},
                                    {-0.4142, -0.7320, -0.5403}, {0.6180, -0.2718, -0.7382}};
  for (const auto& d : kDirs) {
    const int r = bvh.Parity(p, d);
    if (r >= 0) return r;
  }
  return -1;
}

enum Class : signed char { kOut = 0, kIn = 1, kSame = 2, kOpp = 3, kCut = 4 };

// Whether the result keeps what of the first (a) or second operand lies where c says.
bool Keeps(BspTree::Method m, bool first, signed char c) {
  if (first) {
    switch (m) {
      case BspTree::Intersection: return c == kIn || c == kSame;
      case BspTree::Union: return c == kOut || c == kSame;
      default: return c == kOut || c == kOpp;
    }
  }
  // Faces shared with the first operand come from the first only.
  return m == BspTree::Union ? c == kOut : c == kIn;
}

// One operand's faces as the other operand sees them: a class per face, and for the
// faces that had to be cut, their pieces with a class each.
struct Classified {
  std::vector<signed char> cls;  // per face; kCut for a face cut into pieces
  std::vector<int> cutOf;        // per face: its first piece, for cut faces
  std::vector<int> cutEnd;       // per face: one past its last piece
  std::vector<int> pieceFirst;   // per piece: its first point; one more at the end
  std::vector<signed char> pieceCls;
  std::vector<JPoint3d> piecePts;
};

BspTree::BspFace FaceOf(const FlatMesh& m, int t, int tag) {
  BspTree::BspFace f;
  f.tag = tag;
  for (int k : m.tris[static_cast<std::size_t>(t)]) f.addPoint(m.pts[static_cast<std::size_t>(k)], true);
  return f;
}

JPoint3d Centroid(const JPoint3d* p, int n) {
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < n; ++i) {
    x += p[i].x;
    y += p[i].y;
    z += p[i].z;
  }
  return JPoint3d(x / n, y / n, z / n);
}

// Inside test of a convex polygon: its centroid, else points between it and each
// corner. -1 when every try grazed.
int InsidePolygon(const Bvh& other, const JPoint3d* p, int n) {
  const JPoint3d c = Centroid(p, n);
  int r = Inside(other, c);
  for (int k = 0; k < n && r < 0; ++k)
    r = Inside(other, JPoint3d((2 * c.x + p[k].x) / 3, (2 * c.y + p[k].y) / 3, (2 * c.z + p[k].z) / 3));
  return r;
}

// Classifies the faces of x against y. near[t] lists, from nearFirst[t] to
// nearFirst[t + 1], the faces of y whose boxes meet face t's: only those can cut it,
// against a small tree of them; the pieces are then each wholly inside, outside or on
// y. Faces that meet nothing of y are classified by connected regions (two such faces
// sharing an edge lie on the same side), one inside test per region.
bool Classify(const FlatMesh& x, const FlatMesh& y, const Bvh& yTree, const std::vector<int>& nearFirst,
              const std::vector<int>& near, int tagX, Classified& out, std::string& why) {
  const int n = static_cast<int>(x.tris.size());
  out.cls.assign(static_cast<std::size_t>(n), kOut);
  out.cutOf.assign(static_cast<std::size_t>(n), -1);
  out.cutEnd.assign(static_cast<std::size_t>(n), -1);
  out.pieceFirst.assign(1, 0);
  out.pieceCls.clear();
  out.piecePts.clear();

  JArray<BspTree::BspFace> lists[4];
  for (int t = 0; t < n; ++t) {
    const int b = nearFirst[static_cast<std::size_t>(t)], e = nearFirst[static_cast<std::size_t>(t) + 1];
    if (b == e) continue;
    BspTree local;
    for (int k = b; k < e; ++k) local.addFace(FaceOf(y, near[static_cast<std::size_t>(k)], 1 - tagX));
    local.buildBspTree();
    if (!local.complete() || !local.getRoot()) {
      why = "the faces where the solids meet are too many for a tree";
      return false;
    }
    for (auto& l : lists) l.RemoveAll();
    local.analyzeFace(local.getRoot(), FaceOf(x, t, tagX), lists[kOut], lists[kIn], lists[kSame], lists[kOpp]);
    out.cls[static_cast<std::size_t>(t)] = kCut;
    out.cutOf[static_cast<std::size_t>(t)] = static_cast<int>(out.pieceCls.size());
    for (int c = 0; c < 4; ++c) {
      for (int i = 0; i < lists[c].GetSize(); ++i) {
        const JPoint3dArray& pts = lists[c][i].points;
        if (pts.GetSize() < 3) continue;
        signed char pc = static_cast<signed char>(c);
        // The small tree tells pieces on y's faces; for the rest it sees too little of
        // y, and the whole of y decides.
        if (c == kOut || c == kIn) {
          const int r = InsidePolygon(yTree, pts.GetData(), pts.GetSize());
          if (r >= 0) pc = r ? kIn : kOut;
        }
        out.pieceCls.push_back(pc);
        out.piecePts.insert(out.piecePts.end(), pts.begin(), pts.end());
        out.pieceFirst.push_back(static_cast<int>(out.piecePts.size()));
      }
    }
    // A face whose pieces all fell on one side needs no cut.
    const int first = out.cutOf[static_cast<std::size_t>(t)], last = static_cast<int>(out.pieceCls.size());
    out.cutEnd[static_cast<std::size_t>(t)] = last;
    if (last == first) {
      // Nothing left of it with an area: the face as a whole decides.
      const auto& c = x.tris[static_cast<std::size_t>(t)];
      const JPoint3d p[3] = {x.pts[static_cast<std::size_t>(c[0])], x.pts[static_cast<std::size_t>(c[1])],
                             x.pts[static_cast<std::size_t>(c[2])]};
      out.cls[static_cast<std::size_t>(t)] = InsidePolygon(yTree, p, 3) == 1 ? kIn : kOut;
      out.cutOf[static_cast<std::size_t>(t)] = -1;
      continue;
    }
    bool one = last > first;
    for (int i = first + 1; i < last && one; ++i) one = out.pieceCls[static_cast<std::size_t>(i)] == out.pieceCls[static_cast<std::size_t>(first)];
    if (one && (out.pieceCls[static_cast<std::size_t>(first)] == kOut || out.pieceCls[static_cast<std::size_t>(first)] == kIn)) {
      out.cls[static_cast<std::size_t>(t)] = out.pieceCls[static_cast<std::size_t>(first)];
      out.pieceCls.resize(static_cast<std::size_t>(first));
      out.pieceFirst.resize(static_cast<std::size_t>(first) + 1);
      out.piecePts.resize(static_cast<std::size_t>(out.pieceFirst.back()));
      out.cutOf[static_cast<std::size_t>(t)] = -1;
    }
  }

  // Regions of faces that meet nothing of y, joined across their shared edges.
  std::vector<int> lead(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) lead[static_cast<std::size_t>(t)] = t;
  auto find = [&lead](int v) {
    while (lead[static_cast<std::size_t>(v)] != v)
      v = lead[static_cast<std::size_t>(v)] = lead[static_cast<std::size_t>(lead[static_cast<std::size_t>(v)])];
    return v;
  };
  auto apart = [&](int t) { return nearFirst[static_cast<std::size_t>(t)] == nearFirst[static_cast<std::size_t>(t) + 1]; };
  {
    // The faces at each corner, to find those across each edge.
    const std::size_t nv = x.pts.size();
    std::vector<int> starFirst(nv + 1, 0), star;
    for (int t = 0; t < n; ++t)
      if (apart(t))
        for (int k : x.tris[static_cast<std::size_t>(t)]) ++starFirst[static_cast<std::size_t>(k) + 1];
    for (std::size_t v = 0; v < nv; ++v) starFirst[v + 1] += starFirst[v];
    star.resize(static_cast<std::size_t>(starFirst[nv]));
    {
      std::vector<int> fill(starFirst.begin(), starFirst.end() - 1);
      for (int t = 0; t < n; ++t)
        if (apart(t))
          for (int k : x.tris[static_cast<std::size_t>(t)]) star[static_cast<std::size_t>(fill[static_cast<std::size_t>(k)]++)] = t;
    }
    for (int t = 0; t < n; ++t) {
      if (!apart(t)) continue;
      const auto& c = x.tris[static_cast<std::size_t>(t)];
      for (int k = 0; k < 3; ++k) {
        const int a = c[static_cast<std::size_t>(k)], b = c[static_cast<std::size_t>((k + 1) % 3)];
        for (int j = starFirst[static_cast<std::size_t>(a)]; j < starFirst[static_cast<std::size_t>(a) + 1]; ++j) {
          const int u = star[static_cast<std::size_t>(j)];
          if (u <= t) continue;
          const auto& d = x.tris[static_cast<std::size_t>(u)];
          if (d[0] != b && d[1] != b && d[2] != b) continue;
          const int r1 = find(t), r2 = find(u);
          if (r1 != r2) lead[static_cast<std::size_t>(std::max(r1, r2))] = std::min(r1, r2);
        }
      }
    }
  }
  // Each region's answer, from its first face whose test does not graze.
  std::vector<signed char> regionCls(static_cast<std::size_t>(n), -1);
  for (int t = 0; t < n; ++t) {
    if (!apart(t)) continue;
    const int r = find(t);
    if (regionCls[static_cast<std::size_t>(r)] >= 0) continue;
    const auto& c = x.tris[static_cast<std::size_t>(t)];
    const JPoint3d p[3] = {x.pts[static_cast<std::size_t>(c[0])], x.pts[static_cast<std::size_t>(c[1])],
                           x.pts[static_cast<std::size_t>(c[2])]};
    const int in = InsidePolygon(yTree, p, 3);
    if (in >= 0) regionCls[static_cast<std::size_t>(r)] = in ? kIn : kOut;
  }
  for (int t = 0; t < n; ++t) {
    if (!apart(t)) continue;
    const signed char c = regionCls[static_cast<std::size_t>(find(t))];
    if (c < 0) {
      why = "a part of a solid could not be told inside or outside the other";
      return false;
    }
    out.cls[static_cast<std::size_t>(t)] = c;
  }
  return true;
}

// Reads a solid as a welded triangle mesh in the local frame, and checks that it
// encloses a volume the right way out.
bool ReadSolid(const JSolid* solid, const JPoint3d& origin, double scale, int tag, FlatMesh& out,
               std::string& why) {
  const std::string which = tag == 0 ? "the first solid" : "the second solid";
  // Flat: a list per triangle would cost more than the solid itself.
  std::vector<double> tris;
  std::vector<int> first{0};
  std::vector<quor::CornerTriangle> corner;
  {
    // A face of n corners is about n - 2 triangles: one allocation instead of regrowing.
    std::size_t n = 0;
    for (int f = 0; f < solid->m_Faces.GetSize(); ++f)
      n += static_cast<std::size_t>(std::max(solid->m_Faces[f].m_aVertex.GetSize() - 2, 1));
    tris.reserve(9 * n);
    first.reserve(n + 1);
  }
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
    const JVertexArray& v = solid->m_Faces[f].m_aVertex;
    for (int k = 0; k < v.GetSize(); ++k) {
      if (!FinitePoint(v[k].m_ptPos)) {
        why = which + " has a corner that is not a finite number";
        return false;
      }
    }
    corner.clear();
    quor::FaceTriangles(v, corner);
    for (const quor::CornerTriangle& t : corner) {
      for (int k : t) {
        const JPoint3d& p = v[k].m_ptPos;
        tris.insert(tris.end(), {(p.x - origin.x) * scale, (p.y - origin.y) * scale, (p.z - origin.z) * scale});
      }
      first.push_back(first.back() + 3);
    }
  }
  // Only a closed, outward-facing surface has an inside that can be told.
  // Corners that are one within the tolerance become one point before any of them is
  // classified, so that every face at a corner sees it on the same side of a plane. A
  // solid whose corners already meet exactly (a boolean's result) is taken as it is:
  // welding it wider could join corners across a thin part and open it.
  meshseal::Mesh mesh;
  std::vector<std::vector<int>> welded;
  std::size_t open = 0;
  for (const double tol : {kExact, kWeld}) {
    mesh = meshseal::Weld(tris, first, tol);
    open = meshseal::OpenEdges(mesh.polygons);
    if (open == 0 || mesh.polygons.empty()) {
      welded.swap(mesh.polygons);
      break;
    }
    // Corners on the middle of an edge: the surface may still be closed.
    welded = mesh.polygons;
    meshseal::SplitEdgesAtVertices(mesh, tol);
    open = meshseal::OpenEdges(mesh.polygons);
    if (open == 0) break;
  }
  tris = std::vector<double>();
  first = std::vector<int>();
  if (welded.empty()) {
    why = which + " has no face with an area";
    return false;
  }
  if (open > 0) {
    why = which + " is not closed, or its faces do not all face the same way (" + std::to_string(open) +
          " edges without a neighbour)";
    return false;
  }
  if (mesh.polygons.empty()) mesh.polygons.swap(welded);
  const double volume = meshseal::Volume(mesh), area = meshseal::Area(mesh);
  if (welded.empty()) welded.swap(mesh.polygons);
  if (std::fabs(volume) <= kWeld * area) {
    why = which + " encloses no volume";
    return false;
  }
  if (volume < 0) {
    why = which + " is inside out (its faces face inwards)";
    return false;
  }
  out.pts = std::move(mesh.points);
  out.tris.clear();
  out.tris.reserve(welded.size());
  for (const auto& t : welded) {
    if (t.size() != 3) continue;
    const JPoint3d& a = out.pts[static_cast<std::size_t>(t[0])];
    const JPoint3d& b = out.pts[static_cast<std::size_t>(t[1])];
    const JPoint3d& c = out.pts[static_cast<std::size_t>(t[2])];
    // As a tree face takes it: corners 1e-5 apart or more (closer ones are one point to
    // a face), and a normal.
    auto apart = [](const JPoint3d& p, const JPoint3d& q) {
      const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
      return !(dx * dx + dy * dy + dz * dz < 1e-5 * 1e-5);
    };
    if (!apart(a, b) || !apart(b, c) || !apart(a, c)) continue;
    // A normal, as the tree's faces compute it: a cross product of some finite length.
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double n2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (n2 > 0 && std::isfinite(n2)) out.tris.push_back({t[0], t[1], t[2]});
  }
  return true;
}

// A tree's faces as a mesh: equal corners become one, polygons are fanned (the
// faces of a tree are convex).
void MeshOfFaces(const JArray<BspTree::BspFace>& faces, FlatMesh& out) {
  auto before = [](const JPoint3d& p, const JPoint3d& q) {
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
  };
  out.pts.clear();
  out.tris.clear();
  for (int i = 0; i < faces.GetSize(); ++i)
    out.pts.insert(out.pts.end(), faces[i].points.begin(), faces[i].points.end());
  std::sort(out.pts.begin(), out.pts.end(), before);
  out.pts.erase(std::unique(out.pts.begin(), out.pts.end(),
                            [](const JPoint3d& p, const JPoint3d& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }),
                out.pts.end());
  auto id = [&](const JPoint3d& p) {
    return static_cast<int>(std::lower_bound(out.pts.begin(), out.pts.end(), p, before) - out.pts.begin());
  };
  for (int i = 0; i < faces.GetSize(); ++i) {
    const JPoint3dArray& p = faces[i].points;
    for (int k = 1; k + 1 < p.GetSize(); ++k) {
      bool ok = false;
      JGeo::calcNormal(V(p[0]), V(p[k]), V(p[k + 1]), &ok);
      if (ok) out.tris.push_back({id(p[0]), id(p[k]), id(p[k + 1])});
    }
  }
}

}  // namespace

struct BoolOperator::Operands {
  FlatMesh a, b;
};

BoolOperator::BoolOperator(BspTree::Method m) : method(m) {}

BoolOperator::~BoolOperator() {
  delete treeA;
  delete treeB;
  treeA = treeB = nullptr;
  delete m_flat;
  m_flat = nullptr;
}

void BoolOperator::setFrame(const JSolid* a, const JSolid* b) {
  // The local frame: the centre of both operands' box, and a power of two that brings
  // the box's diagonal to between 64 and 128.
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const JSolid* s : {a, b})
    for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
      const JVertexArray& v = s->m_Faces[f].m_aVertex;
      for (int k = 0; k < v.GetSize(); ++k) {
        const JPoint3d& p = v[k].m_ptPos;
        if (!FinitePoint(p)) continue;
        const double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min(lo[i], c[i]);
          hi[i] = std::max(hi[i], c[i]);
        }
      }
    }
  origin = JPoint3d(0, 0, 0);
  scale = 1.0;
  if (lo[0] <= hi[0]) {
    origin = JPoint3d((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
    const double diag = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    if (diag > 0 && std::isfinite(diag)) {
      int e = 0;
      std::frexp(diag, &e);  // diag = m * 2^e, m in [0.5, 1)
      scale = std::ldexp(1.0, 7 - e);
    }
  }
}

void BoolOperator::setOperands(JSolid* a, JSolid* b) {
  if (!a || !b) return;
  setFrame(a, b);
  auto ta = std::make_unique<BspTree>(5);
  auto tb = std::make_unique<BspTree>(5);
  lastError.clear();
  const bool okA = GetFacesFromSolid(ta.get(), a, 0);
  const std::string whyA = lastError;
  GetFacesFromSolid(tb.get(), b, 1);
  if (!okA) lastError = whyA;
  delete treeA;
  delete treeB;
  delete m_flat;
  m_flat = nullptr;
  treeA = ta.release();
  treeB = tb.release();
}

void BoolOperator::setOperands(BspTree* a, BspTree* b) {
  // Ready trees are in the solids' own coordinates.
  origin = JPoint3d(0, 0, 0);
  scale = 1.0;
  if (treeA != a) delete treeA;
  if (treeB != b) delete treeB;
  treeA = a;
  treeB = b;
  delete m_flat;
  m_flat = nullptr;
}

bool BoolOperator::GetFacesFromSolid(BspTree* tree, JSolid* solid, int tag) {
  if (!solid || !tree) {
    lastError = "no solid";
    return false;
  }
  FlatMesh mesh;
  if (!ReadSolid(solid, origin, scale, tag, mesh, lastError)) return false;
  for (const auto& t : mesh.tris) tree->addFace(FaceOf(mesh, static_cast<int>(&t - mesh.tris.data()), tag));
  tree->method = method;
  tree->buildBspTree();
  return true;
}

bool BoolOperator::output(JSolid* result) {
  FlatMesh fromTreeA, fromTreeB;
  const FlatMesh* A = nullptr;
  const FlatMesh* B = nullptr;
  if (m_flat) {
    A = &m_flat->a;
    B = &m_flat->b;
  } else {
    if (!result || !treeA || !treeB || !treeA->getRoot() || !treeB->getRoot()) {
      if (lastError.empty()) lastError = "an operand has no faces";
      return false;
    }
    if (!treeA->complete() || !treeB->complete()) {
      lastError = "an operand has too many faces for its tree";
      return false;
    }
    MeshOfFaces(treeA->faces, fromTreeA);
    MeshOfFaces(treeB->faces, fromTreeB);
    A = &fromTreeA;
    B = &fromTreeB;
  }
  if (!result) return false;
  if (A->tris.empty() || B->tris.empty()) {
    lastError = "an operand has no faces";
    return false;
  }

  // Which faces of the one operand come near which of the other's.
  // The trees are needed only until every face is classified.
  // The first operand's tree answers only rays.
  auto trees = std::make_unique<std::pair<Bvh, Bvh>>(std::piecewise_construct, std::forward_as_tuple(*A, true),
                                                      std::forward_as_tuple(*B));
  const Bvh& treeOfA = trees->first;
  const Bvh& treeOfB = trees->second;
  std::vector<int> nearFirstA(A->tris.size() + 1, 0), nearA;
  for (std::size_t t = 0; t < A->tris.size(); ++t) {
    treeOfB.Overlapping(TriBox(*A, static_cast<int>(t)), kWeld, [&](int u) { nearA.push_back(u); });
    nearFirstA[t + 1] = static_cast<int>(nearA.size());
  }
  // The same pairs seen from the second operand.
  std::vector<int> nearFirstB(B->tris.size() + 1, 0), nearB(nearA.size());
  for (int u : nearA) ++nearFirstB[static_cast<std::size_t>(u) + 1];
  for (std::size_t u = 0; u < B->tris.size(); ++u) nearFirstB[u + 1] += nearFirstB[u];
  {
    std::vector<int> fill(nearFirstB.begin(), nearFirstB.end() - 1);
    for (std::size_t t = 0; t < A->tris.size(); ++t)
      for (int k = nearFirstA[t]; k < nearFirstA[t + 1]; ++k)
        nearB[static_cast<std::size_t>(fill[static_cast<std::size_t>(nearA[static_cast<std::size_t>(k)])]++)] =
            static_cast<int>(t);
  }

  Classified ca, cb;
  if (!Classify(*A, *B, treeOfB, nearFirstA, nearA, 0, ca, lastError) ||
      !Classify(*B, *A, treeOfA, nearFirstB, nearB, 1, cb, lastError))
    return false;
  nearA = std::vector<int>();
  nearB = std::vector<int>();
  trees.reset();

  // The kept faces and pieces, the first operand's first; the second's turned round
  // in a difference. A face wholly kept stays whole.
  // Corners of whole faces are the operands' corners, the seeds of the weld below, and
  // go as their index; only the pieces' corners go as coordinates.
  std::vector<double> pieces;
  std::vector<int> pieceCorner, pieceFirst{0};
  for (const bool first : {true, false}) {
    const FlatMesh& m = first ? *A : *B;
    const Classified& c = first ? ca : cb;
    const bool turn = !first && method == BspTree::Difference;
    const int seedBase = first ? 0 : static_cast<int>(A->pts.size());
    auto add = [&](const JPoint3d* p, int n) {
      for (int k = 0; k < n; ++k) {
        const JPoint3d& q = p[turn ? n - 1 - k : k];
        pieceCorner.push_back(-1 - static_cast<int>(pieces.size() / 3));
        pieces.insert(pieces.end(), {q.x, q.y, q.z});
      }
      pieceFirst.push_back(pieceFirst.back() + n);
    };
    auto addWhole = [&](const std::array<int, 3>& tri) {
      for (int k = 0; k < 3; ++k) pieceCorner.push_back(seedBase + tri[static_cast<std::size_t>(turn ? 2 - k : k)]);
      pieceFirst.push_back(pieceFirst.back() + 3);
    };
    for (std::size_t t = 0; t < m.tris.size(); ++t) {
      const auto& tri = m.tris[t];
      if (c.cls[t] != kCut) {
        if (Keeps(method, first, c.cls[t])) addWhole(tri);
        continue;
      }
      const int p0 = c.cutOf[t];
      const int p1 = c.cutEnd[t];
      bool anyKept = false, anyDropped = false;
      for (int i = p0; i < p1; ++i) {
        const bool keep = Keeps(method, first, c.pieceCls[static_cast<std::size_t>(i)]);
        anyKept = anyKept || keep;
        anyDropped = anyDropped || !keep;
      }
      if (!anyKept) continue;
      if (!anyDropped) {
        addWhole(tri);
        continue;
      }
      for (int i = p0; i < p1; ++i)
        if (Keeps(method, first, c.pieceCls[static_cast<std::size_t>(i)])) {
          const int f = c.pieceFirst[static_cast<std::size_t>(i)];
          add(&c.piecePts[static_cast<std::size_t>(f)], c.pieceFirst[static_cast<std::size_t>(i) + 1] - f);
        }
    }
  }
  ca = Classified();
  cb = Classified();

  // The pieces meet only approximately and split edges of their neighbours: weld
  // them, split every edge where a corner lies on it, and cut them into triangles.
  // The operands' own corners are exact; cut points near one are that corner.
  std::vector<JPoint3d> corners(A->pts);
  corners.insert(corners.end(), B->pts.begin(), B->pts.end());
  std::size_t seedPoints = 0;
  meshseal::Mesh mesh = meshseal::Weld(pieceCorner, pieces, pieceFirst, kWeld, corners, &seedPoints);
  const std::size_t weldPoints = mesh.points.size();
  pieces = std::vector<double>();
  pieceCorner = std::vector<int>();
  pieceFirst = std::vector<int>();
  meshseal::SplitEdgesAtVertices(mesh, kWeld);
  std::vector<std::array<int, 3>> tris = meshseal::Triangulate(mesh, kWeld);
  // Slivers a little wider than the weld can still leave a crack: close it with a
  // wider reach each round, there only; first by splitting its edges at the corners
  // across it, then by merging those corners.
  mesh.polygons = std::vector<std::vector<int>>();
  const std::size_t open = meshseal::CloseCracks(mesh, tris, kWeld, 4 * kWeld, 64 * kWeld);
  if (open > 0) {
    lastError = "the result does not close (" + std::to_string(open) + " edges without a neighbour)";
    return false;
  }
  // A face cut by coplanar faces of the other operand comes out as many pieces with
  // slivers between them: remake each flat group from its outline. The operands' own
  // corners stay; a group made only of them was not cut.
  {
    auto before = [](const JPoint3d& p, const JPoint3d& q) {
      return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
    };
    // The weld's first points are corners; the pieces' points it added after them are
    // not, as a corner met again takes its corner's point. Only points made later need
    // a look.
    std::vector<char> fixed(mesh.points.size());
    for (std::size_t i = 0; i < seedPoints; ++i) fixed[i] = 1;
    if (mesh.points.size() > weldPoints) {
      // They are few: each corner is looked for among them.
      std::vector<int> made;
      for (std::size_t i = weldPoints; i < mesh.points.size(); ++i) made.push_back(static_cast<int>(i));
      auto madeBefore = [&](int i, int j) {
        return before(mesh.points[static_cast<std::size_t>(i)], mesh.points[static_cast<std::size_t>(j)]);
      };
      std::sort(made.begin(), made.end(), madeBefore);
      for (const JPoint3d& c : corners) {
        auto at = std::lower_bound(made.begin(), made.end(), c, [&](int i, const JPoint3d& p) {
          return before(mesh.points[static_cast<std::size_t>(i)], p);
        });
        for (; at != made.end() && !before(c, mesh.points[static_cast<std::size_t>(*at)]); ++at)
          fixed[static_cast<std::size_t>(*at)] = 1;
      }
    }
    corners = std::vector<JPoint3d>();
    // Flat within the corners' weld.
    meshseal::MergeCoplanar(mesh, tris, fixed, kWeld);
  }
  // The operands as meshes are done with: their room goes to the result's faces.
  fromTreeA = FlatMesh();
  fromTreeB = FlatMesh();
  if (m_flat) {
    m_flat->a = FlatMesh();
    m_flat->b = FlatMesh();
  }
  const double inv = 1.0 / scale;
  auto world = [&](int i) {
    const JPoint3d& p = mesh.points[static_cast<std::size_t>(i)];
    return JPoint3d(p.x * inv + origin.x, p.y * inv + origin.y, p.z * inv + origin.z);
  };
  mesh.polygons = std::vector<std::vector<int>>();
  result->m_Faces = JFace3dArray();
  result->m_Faces.Reserve(static_cast<int>(tris.size()));
  for (const auto& t : tris) result->m_Faces.Add(JFace3d(world(t[0]), world(t[1]), world(t[2])));
  return true;
}

bool BoolOperator::GetSolidFromFaces(const JArray<BspTree::BspFace>& faces, JSolid* solid) {
  if (!solid) return false;
  solid->m_Faces.RemoveAll();
  std::vector<JPoint3dArray> tris;
  for (int i = 0; i < faces.GetSize(); ++i) {
    const JPoint3dArray& pts = faces[i].points;
    tris.clear();
    if (pts.GetSize() == 3)
      tris.push_back(pts);
    else
      ConvexTriangles(pts, tris);
    for (const JPoint3dArray& t : tris) solid->m_Faces.Add(JFace3d(JVertexArray(t[0], t[1], t[2])));
  }
  return true;
}

bool BoolOperator::booleanOper(BspTree::Method m, JSolid* a, JSolid* b, std::string* why) {
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!a || !b) return fail("no solid");
  if (a == b) return fail("a solid with itself");
  BoolOperator op(m);
  // The operands as meshes only: the operation builds no tree of a whole solid.
  op.setFrame(a, b);
  auto flat = std::make_unique<Operands>();
  if (!ReadSolid(a, op.origin, op.scale, 0, flat->a, op.lastError) ||
      !ReadSolid(b, op.origin, op.scale, 1, flat->b, op.lastError))
    return fail(op.lastError);
  op.m_flat = flat.release();
  // The result replaces the faces of a only when it is whole: output touches them
  // only once nothing can fail, and lets them go just before it makes the new ones, so
  // that both are never held at once.
  if (!op.output(a)) return fail(op.lastError);
  a->m_EdgePoints.RemoveAll();
  a->ReleaseDisplayList();
  a->GetBox();
  b->erase(1);
  return true;
}

void BoolOperator::triangulate(BspTree::BspFace face, JVector normal,
                               JArray<BspTree::BspFace>& out) {
  // Iterative form of the recursive clipping: one ear per round on a shrinking copy.
  while (true) {
    const int n = face.points.GetSize();
    if (n < 3) return;
    if (n == 3) {
      out.Add(face);
      return;
    }
    int i0 = 0, i1 = 1, i2 = 2;
    bool cut = false;
    while (i0 < n) {
      if (checkDiagonal(face, normal, static_cast<unsigned>(i0), static_cast<unsigned>(i2))) {
        BspTree::BspFace ear;
        ear.addPoint(face.points[i0], true);
        ear.addPoint(face.points[i1], true);
        ear.addPoint(face.points[i2], true);
        out.Add(ear);
        face.points.RemoveAt(i1);
        cut = true;
        break;
      }
      ++i0;
      i1 = (i1 + 1) % n;
      i2 = (i2 + 1) % n;
    }
    if (!cut) return;
  }
}

bool BoolOperator::checkDiagonal(const BspTree::BspFace& face, const JVector& normal,
                                 unsigned int i, unsigned int j) {
  const unsigned int n = static_cast<unsigned int>(face.points.GetSize());
  if (n < 3 || i >= n || j >= n) return false;
  const unsigned int prev = (i == 0 ? n : i) - 1;
  const unsigned int next = (i + 1) % n;
  const JVector pi = face[i];
  const JVector d = face[j] - pi;
  const JVector e1 = face[prev] - pi;
  const JVector e2 = face[next] - pi;
  JVector A = e1.Cross(e2), B = d.Cross(e1), C = d.Cross(e2);
  A.Normalize();
  B.Normalize();
  C.Normalize();
  bool cone;
  if (JGeo::equivalent(A, normal))
    cone = JGeo::equivalent(A, B) ? true : !JGeo::equivalent(A, C);
  else
    cone = JGeo::equivalent(A, B) ? false : JGeo::equivalent(A, C);
  if (!cone) return false;
  for (unsigned int k = 0; k < n; ++k) {
    const unsigned int km1 = (k == 0 ? n : k) - 1;
    if (k == i || k == j || km1 == i || km1 == j) continue;
    bool hit = false;
    JGeo::calcIntersect(pi, d, face[k], face[km1] - face[k], false, &hit);
    if (hit) return false;
  }
  return true;
}
