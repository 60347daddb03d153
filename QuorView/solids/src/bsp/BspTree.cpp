#include "QuorView/BspTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "QuorView/JGeo.h"
#include "bsp/BspGeom.h"
#include "point/PointMath.h"

namespace {

// Appends by moving: a face's point list is not copied on each level of the tree.
void MoveInto(JArray<BspTree::BspFace>& to, BspTree::BspFace&& f) {
  const int k = to.GetSize();
  to.SetSize(k + 1);
  to[k] = std::move(f);
}

constexpr double kSamePoint = 1e-5;
// A corner nearer a plane than two corners count as one lies in it: cutting there
// would make a crossing point that merges with the corner and moves it, in this face
// but not in its neighbours.
constexpr double kOnPlane = kSamePoint;
constexpr int kMaxCellDepth = 48;

using quorbsp::V;

using quorview::Dist2;

using quorbsp::Newell;

// Where the edge p-q (p and q at signed distances sp and sq, of opposite signs)
// crosses the plane. Computed from the endpoints in a fixed order, so that the two
// faces sharing an edge, which run it opposite ways, get the very same point.
JPoint3d Crossing(const JPoint3d& p, double sp, const JPoint3d& q, double sq) {
  const bool swap = q.x < p.x || (q.x == p.x && (q.y < p.y || (q.y == p.y && q.z < p.z)));
  const JPoint3d& u = swap ? q : p;
  const JPoint3d& w = swap ? p : q;
  const double su = swap ? sq : sp, sw = swap ? sp : sq;
  const double t = su / (su - sw);
  return JPoint3d(u.x + t * (w.x - u.x), u.y + t * (w.y - u.y), u.z + t * (w.z - u.z));
}

double Coord(const JPoint3d& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

JPlane AxisPlane(int axis, double sign, double at) {
  // sign * (coordinate - at) = 0
  JPlane pl;
  pl.set(axis == 0 ? sign : 0.0, axis == 1 ? sign : 0.0, axis == 2 ? sign : 0.0, -sign * at);
  return pl;
}

// Grows b by the points; with first set, b starts at the first point.
void Grow(JBoundingBox& b, const JPoint3dArray& pts, bool first) {
  for (int k = 0; k < pts.GetSize(); ++k) {
    const JPoint3d& p = pts[k];
    if (first) {
      b.ptMin = b.ptMax = p;
      first = false;
    } else {
      b.ptMin = JPoint3d(std::min(b.ptMin.x, p.x), std::min(b.ptMin.y, p.y), std::min(b.ptMin.z, p.z));
      b.ptMax = JPoint3d(std::max(b.ptMax.x, p.x), std::max(b.ptMax.y, p.y), std::max(b.ptMax.z, p.z));
    }
  }
}

JBoundingBox BoxOf(const JArray<BspTree::BspFace>& list) {
  JBoundingBox b;
  bool first = true;
  for (int i = 0; i < list.GetSize(); ++i) {
    Grow(b, list[i].points, first);
    first = first && list[i].points.GetSize() == 0;
  }
  return b;
}

// Whether two boxes meet, give or take kOnPlane: boxes of faces in one plane are flat,
// and a plane's faces lie in it only within that tolerance.
bool Overlap(const JBoundingBox& a, const JBoundingBox& b) {
  return a.ptMin.x <= b.ptMax.x + kOnPlane && b.ptMin.x <= a.ptMax.x + kOnPlane &&
         a.ptMin.y <= b.ptMax.y + kOnPlane && b.ptMin.y <= a.ptMax.y + kOnPlane &&
         a.ptMin.z <= b.ptMax.z + kOnPlane && b.ptMin.z <= a.ptMax.z + kOnPlane;
}

// The side of the plane a face lies on, as partitionFace tells it, without making the
// pieces: most faces lie wholly on one side, and building their copies is the cost.
BspTree::FaceClassify Sides(const JPlane& pl, const BspTree::BspFace& f) {
  int nFront = 0, nBack = 0, nOn = 0;
  for (const JPoint3d& q : f.points) {
    const double s = pl.a * q.x + pl.b * q.y + pl.c * q.z + pl.d;
    if (std::fabs(s) < kOnPlane)
      ++nOn;
    else if (s > 0)
      ++nFront;
    else
      ++nBack;
  }
  if (nFront > 0 && nBack > 0) return BspTree::Spanning;
  if (nFront > 0) return BspTree::Front;
  if (nBack > 0) return BspTree::Back;
  if (nOn > 0) return BspTree::Coplanar;
  return BspTree::None;
}

// partitionFace for callers that use the pieces of a spanning face only.
BspTree::FaceClassify Split(const JPlane& pl, const BspTree::BspFace& f, BspTree::BspFace& front,
                            BspTree::BspFace& back) {
  const BspTree::FaceClassify c = Sides(pl, f);
  return c == BspTree::Spanning ? BspTree::partitionFace(pl, f, front, back) : c;
}

// Splits f, lying in the plane of faces, into the pieces on the faces (inner) and
// beside them (outer), by clipping against each face's edges. The faces are convex
// (triangles and their pieces), so each one is the back of all its edge planes; edges
// that two faces share therefore never stand between inside and inside.
void SplitByFaces(const JArray<BspTree::BspFace>& faces, const BspTree::BspFace& f,
                  JArray<BspTree::BspFace>& outer, JArray<BspTree::BspFace>& inner) {
  std::vector<BspTree::BspFace> remaining{f};
  for (int gi = 0; gi < faces.GetSize() && !remaining.empty(); ++gi) {
    const BspTree::BspFace& g = faces[gi];
    JPlane gp;
    if (!BspTree::facePlane(g, gp)) continue;
    const JVector n(gp.a, gp.b, gp.c, 0);
    const JBoundingBox gb = g.getBound();
    std::vector<JPlane> edges;
    const int m = g.points.GetSize();
    for (int j = 0; j < m; ++j) {
      const JPoint3d& a = g.points[j];
      const JPoint3d& b = g.points[(j + 1) % m];
      JVector e = (V(b) - V(a)).Cross(n);
      if (!e.Normalize()) continue;
      JPlane ep;
      ep.set(e, V(a));
      edges.push_back(ep);
    }
    std::vector<BspTree::BspFace> next;
    for (BspTree::BspFace& piece : remaining) {
      if (!Overlap(piece.getBound(), gb)) {
        next.push_back(std::move(piece));
        continue;
      }
      BspTree::BspFace cur = std::move(piece);
      bool alive = true;
      for (const JPlane& ep : edges) {
        BspTree::BspFace fp, bp;
        const BspTree::FaceClassify c = Split(ep, cur, fp, bp);
        if (c == BspTree::Spanning) {
          fp.tag = bp.tag = cur.tag;
          if (fp.valid()) next.push_back(std::move(fp));
          cur = std::move(bp);
          if (!cur.valid()) {
            alive = false;
            break;
          }
        } else if (c == BspTree::Front) {
          next.push_back(std::move(cur));
          alive = false;
          break;
        } else if (c != BspTree::Back) {
          alive = false;  // no area left
          break;
        }
      }
      if (alive) inner.Add(cur);
    }
    remaining.swap(next);
  }
  for (BspTree::BspFace& piece : remaining) outer.Add(piece);
}

}  // namespace

// ---- BspFace ----

BspTree::BspFace::~BspFace() = default;

bool BspTree::BspFace::addPoint(const JPoint3d& p, bool unique) {
  if (unique) {
    for (int i = 0; i < points.GetSize(); ++i) {
      if (Dist2(points[i], p) < kSamePoint * kSamePoint) {
        points.RemoveAt(i);
        break;
      }
    }
  }
  points.Add(p);
  return true;
}

bool BspTree::BspFace::insertPoint(int index, const JPoint3d& p, bool unique) {
  if (unique) {
    for (int i = 0; i < points.GetSize(); ++i)
      if (Dist2(points[i], p) < kSamePoint * kSamePoint) return false;
  }
  if (index < 0 || index >= points.GetSize())
    points.Add(p);
  else
    points.InsertAt(index, p);
  return true;
}

void BspTree::BspFace::reverse() { std::reverse(points.begin(), points.end()); }

double BspTree::BspFace::orientation(const JVector& n) const {
  if (points.GetSize() <= 2) return 0;
  const JVector p0 = V(points[0]);
  return JGeo::checkOrientation(V(points[1]) - p0, V(points[2]) - p0, n);
}

JBoundingBox BspTree::BspFace::getBound() const {
  // Grown by hand: the box type treats a box of no extent as empty.
  JBoundingBox b;
  Grow(b, points, true);
  return b;
}

JVector BspTree::BspFace::operator[](unsigned int i) const {
  if (i >= static_cast<unsigned int>(points.GetSize()))
    throw std::invalid_argument("BspFace: point index out of range");
  return V(points[static_cast<int>(i)]);
}

// ---- the tree ----

BspTree::BspTree(unsigned int n) : numSearchBestDivider(n) {}

BspTree::BspTree(const BspTree& other)
    : faces(other.faces),
      bound(other.bound),
      numSearchBestDivider(other.numSearchBestDivider),
      method(other.method),
      m_bHasBound(other.m_bHasBound) {
  if (other.root) buildBspTree();
  bound = other.bound;
}

BspTree& BspTree::operator=(const BspTree& other) {
  if (this == &other) return *this;
  destroyBspNode(root);
  faces = other.faces;
  numSearchBestDivider = other.numSearchBestDivider;
  method = other.method;
  bound = other.bound;
  m_bHasBound = other.m_bHasBound;
  m_bComplete = true;
  if (other.root) buildBspTree();
  bound = other.bound;
  return *this;
}

BspTree::~BspTree() { destroyBspNode(root); }

void BspTree::addFace(const BspFace& f) { faces.Add(f); }

bool BspTree::facePlane(const BspFace& f, JPlane& pl) {
  const JPoint3dArray& pts = f.points;
  if (pts.GetSize() < 3) return false;
  bool ok = false;
  pl = JGeo::calcPlane(V(pts[0]), V(pts[1]), V(pts[2]), &ok);
  if (ok) return true;
  JVector n = Newell(pts);
  if (!n.Normalize()) return false;
  double cx = 0, cy = 0, cz = 0;
  for (int i = 0; i < pts.GetSize(); ++i) {
    cx += pts[i].x;
    cy += pts[i].y;
    cz += pts[i].z;
  }
  const double k = 1.0 / pts.GetSize();
  pl.set(n, JVector(cx * k, cy * k, cz * k, 0));
  return std::isfinite(pl.d);
}

BspTree::FaceClassify BspTree::partitionFace(const JPlane& pl, const BspFace& f, BspFace& front,
                                             BspFace& back) {
  const int n = f.points.GetSize();
  if (n == 0) return None;
  int prevSide = 2;
  JPoint3d prev;
  double prevS = 0;
  int nFront = 0, nBack = 0, nOn = 0;
  for (int k = 0; k <= n; ++k) {
    const JPoint3d& q = f.points[k % n];
    const double s = pl.a * q.x + pl.b * q.y + pl.c * q.z + pl.d;
    int side;
    if (std::fabs(s) < kOnPlane) {
      side = 0;
      if (k < n) ++nOn;
      front.addPoint(q, true);
      back.addPoint(q, true);
    } else if (s > 0) {
      if (prevSide == -1) {
        const JPoint3d x = Crossing(prev, prevS, q, s);
        front.addPoint(x, true);
        back.addPoint(x, true);
      }
      side = 1;
      if (k < n) ++nFront;
      front.addPoint(q, true);
    } else {
      if (prevSide == 1) {
        const JPoint3d x = Crossing(prev, prevS, q, s);
        front.addPoint(x, true);
        back.addPoint(x, true);
      }
      side = -1;
      if (k < n) ++nBack;
      back.addPoint(q, true);
    }
    prevSide = side;
    prev = q;
    prevS = s;
  }
  if (nFront > 0 && nBack > 0) return Spanning;
  if (nFront > 0) return Front;
  if (nBack > 0) return Back;
  if (nOn > 0) return Coplanar;
  return None;
}

BspTree::BspFace BspTree::findBestDivider(JArray<BspFace>& list, unsigned int& index) {
  const unsigned int N = static_cast<unsigned int>(list.GetSize());
  index = 0;
  if (N == 0) return BspFace();
  const unsigned int k = numSearchBestDivider;
  const unsigned int step = (k == 0 || N < k) ? 1 : N / k;
  double bestScore = 0.0;
  unsigned int fewestSplits = N;
  unsigned int visited = 0;
  for (unsigned int i = 0; i < N && (k == 0 || visited < k); i += step) {
    ++visited;
    const BspFace& cand = list[static_cast<int>(i)];
    if (cand.points.GetSize() < 3) continue;
    JPlane pl;
    if (!facePlane(cand, pl)) continue;
    unsigned int spanning = 0, front = 0, back = 0;
    for (unsigned int j = 0; j < N; ++j) {
      if (j == i) continue;
      switch (Sides(pl, list[static_cast<int>(j)])) {
        case Spanning: ++spanning; break;
        case Front: ++front; break;
        case Back: ++back; break;
        default: break;
      }
    }
    double score = 0.0;
    if (front > back)
      score = static_cast<double>(back) / front;
    else if (back > 0)
      score = static_cast<double>(front) / back;
    if (score > bestScore && spanning <= fewestSplits) {
      bestScore = score;
      fewestSplits = spanning;
      index = i;
    }
  }
  return list[static_cast<int>(index)];
}

BspTree::BspNode* BspTree::createBspNode(JArray<BspFace>& input, int budget) {
  // Only faces without a plane are left out; a sliver first face does not take the
  // rest of the list with it.
  JArray<BspFace> list;
  list.Reserve(input.GetSize());
  for (int i = 0; i < input.GetSize(); ++i) {
    JPlane pl;
    if (facePlane(input[i], pl)) list.Add(input[i]);
  }
  if (list.GetSize() == 0) return nullptr;

  unsigned int index = 0;
  const BspFace divider = findBestDivider(list, index);
  auto* node = new BspNode;
  facePlane(divider, node->plane);

  JArray<BspFace> frontList, backList;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (--budget <= 0) {
      // Faces not yet visited would be missing from the tree.
      if (i < list.GetSize()) m_bComplete = false;
      break;
    }
    if (static_cast<unsigned int>(i) == index) {
      node->faces.Add(list[i]);
      continue;
    }
    BspFace fp, bp;
    switch (Split(node->plane, list[i], fp, bp)) {
      case Spanning:
        fp.tag = list[i].tag;
        bp.tag = list[i].tag;
        MoveInto(frontList, std::move(fp));
        MoveInto(backList, std::move(bp));
        break;
      // The list is not read again past this face.
      case Front: MoveInto(frontList, std::move(list[i])); break;
      case Back: MoveInto(backList, std::move(list[i])); break;
      case Coplanar: node->faces.Add(list[i]); break;
      case None: break;
    }
  }
  node->front = createBspNode(frontList, budget);
  node->back = createBspNode(backList, budget);
  return node;
}

BspTree::BspNode* BspTree::createBspNode2D(JArray<BspFace>& coplanarFaces, int budget) {
  // The first face with a plane gives the normal; faces of the other orientation are
  // turned so that every edge plane has the outside of its face in front.
  int first = -1;
  JPlane base;
  for (int i = 0; i < coplanarFaces.GetSize() && first < 0; ++i)
    if (facePlane(coplanarFaces[i], base)) first = i;
  if (first < 0) return nullptr;
  const JVector n = JVector(base.a, base.b, base.c, 0);

  auto edgePlane = [&n](const JPoint3d& a, const JPoint3d& b, JPlane& pl) {
    JVector e = (V(b) - V(a)).Cross(n);
    if (!e.Normalize()) return false;
    pl.set(e, V(a));
    return true;
  };

  std::vector<std::pair<JPoint3d, JPoint3d>> edges;
  for (int i = first; i < coplanarFaces.GetSize(); ++i) {
    const BspFace& g = coplanarFaces[i];
    JPlane gp;
    if (!facePlane(g, gp)) continue;
    const bool flipped = gp.a * n.x + gp.b * n.y + gp.c * n.z < 0;
    const int m = g.points.GetSize();
    for (int j = 0; j < m; ++j) {
      JPoint3d a = g.points[j], b = g.points[(j + 1) % m];
      if (flipped) std::swap(a, b);
      if (Dist2(a, b) < kSamePoint * kSamePoint) continue;
      edges.emplace_back(a, b);
    }
  }
  // An edge that two faces share runs both ways and lies inside the outline: both
  // copies go, or the tree would call one side of it outside.
  {
    auto key = [](const JPoint3d& a, const JPoint3d& b) {
      auto q = [](double v) { return static_cast<long long>(std::llround(v / kSamePoint)); };
      return std::array<long long, 6>{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)};
    };
    std::map<std::array<long long, 6>, std::vector<std::size_t>> open;
    std::vector<bool> gone(edges.size(), false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      auto rev = open.find(key(edges[i].second, edges[i].first));
      if (rev != open.end() && !rev->second.empty()) {
        gone[rev->second.back()] = true;
        rev->second.pop_back();
        gone[i] = true;
      } else {
        open[key(edges[i].first, edges[i].second)].push_back(i);
      }
    }
    std::vector<std::pair<JPoint3d, JPoint3d>> kept;
    for (std::size_t i = 0; i < edges.size(); ++i)
      if (!gone[i]) kept.push_back(edges[i]);
    edges.swap(kept);
  }
  JPlane rootPlane;
  std::size_t e0 = 0;
  while (e0 < edges.size() && !edgePlane(edges[e0].first, edges[e0].second, rootPlane)) ++e0;
  if (e0 == edges.size()) return nullptr;

  auto* node = new BspNode;
  node->plane = rootPlane;
  JArray<BspFace> frontList, backList;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (i == e0) continue;
    if (--budget <= 0) {
      m_bComplete = false;
      break;
    }
    BspFace ef;
    ef.addPoint(edges[i].first, true);
    ef.addPoint(edges[i].second, true);
    ef.addPoint(V(edges[i].first) + n, true);
    BspFace fp, bp;
    switch (Split(node->plane, ef, fp, bp)) {
      case Spanning:
        frontList.Add(std::move(fp));
        backList.Add(std::move(bp));
        break;
      case Front: frontList.Add(ef); break;
      case Back: backList.Add(ef); break;
      case Coplanar: node->faces.Add(ef); break;
      case None: break;
    }
  }
  node->front = createBspNode(frontList, budget);
  node->back = createBspNode(backList, budget);
  return node;
}

void BspTree::destroyBspNode(BspNode*& node) {
  // Iterative, so that a deep chain cannot exhaust the stack.
  if (!node) return;
  std::vector<BspNode*> stack{node};
  while (!stack.empty()) {
    BspNode* n = stack.back();
    stack.pop_back();
    if (n->front) stack.push_back(n->front);
    if (n->back) stack.push_back(n->back);
    delete n;
  }
  node = nullptr;
}

BspTree::BspNode* BspTree::reverseBspNode(const BspNode* node) {
  if (!node) return nullptr;
  auto* r = new BspNode;
  r->plane = node->plane;
  r->plane.flip();
  r->faces = reverseFaces(node->faces);
  r->back = reverseBspNode(node->front);
  r->front = reverseBspNode(node->back);
  return r;
}

JArray<BspTree::BspFace> BspTree::reverseFaces(const JArray<BspFace>& list) {
  JArray<BspFace> out;
  out.Reserve(list.GetSize());
  for (int i = 0; i < list.GetSize(); ++i) {
    BspFace f = list[i];
    f.reverse();
    out.Add(std::move(f));
  }
  return out;
}

void BspTree::analyzeFace(const BspNode* node, const BspFace& f, JArray<BspFace>& outside,
                          JArray<BspFace>& inside, JArray<BspFace>& sameFacing,
                          JArray<BspFace>& oppositeFacing) {
  if (!node || f.points.GetSize() < 3) return;
  auto toFront = [&](const BspFace& g) {
    if (node->front)
      analyzeFace(node->front, g, outside, inside, sameFacing, oppositeFacing);
    else
      outside.Add(g);
  };
  auto toBack = [&](const BspFace& g) {
    if (node->back)
      analyzeFace(node->back, g, outside, inside, sameFacing, oppositeFacing);
    else
      inside.Add(g);
  };

  BspFace fp, bp;
  switch (Split(node->plane, f, fp, bp)) {
    case Spanning:
      fp.tag = f.tag;
      bp.tag = f.tag;
      toFront(fp);
      toBack(bp);
      return;
    case Front: toFront(f); return;
    case Back: toBack(f); return;
    case None: return;
    case Coplanar: break;
  }

  JPlane fpl;
  if (!facePlane(f, fpl)) return;
  const bool same = fpl.a * node->plane.a + fpl.b * node->plane.b + fpl.c * node->plane.c > 0;

  if (node->faces.GetSize() == 0) {
    // A dividing plane that carries no face (the box cuts of a large tree): the face
    // lies on neither side's boundary here. Where one side is a leaf, that leaf holds
    // the whole plane's answer; otherwise both sides hold the same faces of the plane.
    if (!node->front)
      outside.Add(f);
    else if (!node->back)
      inside.Add(f);
    else
      toFront(f);
    return;
  }

  JArray<BspFace> outer, inner;
  SplitByFaces(node->faces, f, outer, inner);

  for (int i = 0; i < inner.GetSize(); ++i) {
    inner[i].tag = f.tag;
    if (same)
      sameFacing.Add(inner[i]);
    else
      oppositeFacing.Add(inner[i]);
  }
  // Beside the node's faces each piece goes one way only, chosen by its orientation,
  // so that a piece is never counted twice.
  for (int i = 0; i < outer.GetSize(); ++i) {
    outer[i].tag = f.tag;
    if (same)
      toFront(outer[i]);
    else
      toBack(outer[i]);
  }
}

void BspTree::analyzeFace2D(const BspNode* node, const BspFace& f, JArray<BspFace>& outer,
                            JArray<BspFace>& inner) {
  if (!node) return;
  BspFace fp, bp;
  auto toFront = [&](const BspFace& g) {
    if (node->front)
      analyzeFace2D(node->front, g, outer, inner);
    else
      outer.Add(g);
  };
  auto toBack = [&](const BspFace& g) {
    if (node->back)
      analyzeFace2D(node->back, g, outer, inner);
    else
      inner.Add(g);
  };
  switch (Split(node->plane, f, fp, bp)) {
    case Spanning:
      if (fp.valid()) toFront(fp);
      if (bp.valid()) toBack(bp);
      break;
    case Front: toFront(f); break;
    case Back: toBack(f); break;
    default: break;
  }
}

// ---- large lists: box cells first ----

// Triangles of the solid bucketed by their (y, z) extent, for the parity test along +x
// that tells whether an empty cell lies inside the solid.
struct BspTree::RayGrid {
  struct Tri {
    JPoint3d a, b, c;
  };
  std::vector<Tri> tris;
  std::vector<std::vector<int>> cells;
  int ny = 1, nz = 1;
  double y0 = 0, z0 = 0, dy = 1, dz = 1;
  bool built = false;

  void build(const JArray<BspFace>& faces, const JBoundingBox& box) {
    built = true;
    for (int i = 0; i < faces.GetSize(); ++i) {
      const JPoint3dArray& p = faces[i].points;
      for (int k = 1; k + 1 < p.GetSize(); ++k) tris.push_back({p[0], p[k], p[k + 1]});
    }
    const int g = std::clamp(static_cast<int>(std::sqrt(tris.size() / 2.0)), 1, 1024);
    ny = nz = g;
    y0 = box.ptMin.y;
    z0 = box.ptMin.z;
    dy = std::max((box.ptMax.y - y0) / g, 1e-12);
    dz = std::max((box.ptMax.z - z0) / g, 1e-12);
    cells.assign(static_cast<std::size_t>(ny) * nz, {});
    for (std::size_t t = 0; t < tris.size(); ++t) {
      const Tri& r = tris[t];
      const int ya = cy(std::min({r.a.y, r.b.y, r.c.y})), yb = cy(std::max({r.a.y, r.b.y, r.c.y}));
      const int za = cz(std::min({r.a.z, r.b.z, r.c.z})), zb = cz(std::max({r.a.z, r.b.z, r.c.z}));
      for (int y = ya; y <= yb; ++y)
        for (int z = za; z <= zb; ++z) cells[static_cast<std::size_t>(y) * nz + z].push_back(static_cast<int>(t));
    }
  }
  int cy(double y) const { return std::clamp(static_cast<int>(std::floor((y - y0) / dy)), 0, ny - 1); }
  int cz(double z) const { return std::clamp(static_cast<int>(std::floor((z - z0) / dz)), 0, nz - 1); }

  // 1 inside, 0 outside, -1 when the ray grazes an edge and another point is needed.
  int parity(const JPoint3d& p) const {
    const std::vector<int>& list = cells[static_cast<std::size_t>(cy(p.y)) * nz + cz(p.z)];
    int crossings = 0;
    for (int t : list) {
      const Tri& r = tris[static_cast<std::size_t>(t)];
      // Barycentric coordinates of (p.y, p.z) in the triangle's (y, z) shadow.
      const double d = (r.b.y - r.a.y) * (r.c.z - r.a.z) - (r.c.y - r.a.y) * (r.b.z - r.a.z);
      if (std::fabs(d) < 1e-300) continue;  // seen edge-on: the ray misses it
      const double u = ((p.y - r.a.y) * (r.c.z - r.a.z) - (r.c.y - r.a.y) * (p.z - r.a.z)) / d;
      const double v = ((r.b.y - r.a.y) * (p.z - r.a.z) - (p.y - r.a.y) * (r.b.z - r.a.z)) / d;
      const double w = 1 - u - v;
      const double eps = 1e-9;
      if (u < -eps || v < -eps || w < -eps) continue;
      if (u < eps || v < eps || w < eps) return -1;
      const double x = w * r.a.x + u * r.b.x + v * r.c.x;
      if (std::fabs(x - p.x) < 1e-12 * (1 + std::fabs(x))) return -1;
      if (x > p.x) ++crossings;
    }
    return crossings & 1;
  }
};

BspTree::BspNode* BspTree::emptyCell(const JBoundingBox& cell, bool inside) const {
  // One plane with the whole cell strictly on the side that is a leaf of the right
  // kind: behind it for inside, in front of it for outside.
  // Only pieces within the cell reach this node, so the plane can stand well clear of
  // it: a plane just beside the cell would cut the other solid's faces next to the
  // cell's own, into slivers.
  const double margin = std::max(1.0, std::fabs(cell.ptMax.x - cell.ptMin.x));
  auto* node = new BspNode;
  if (inside)
    node->plane = AxisPlane(0, 1.0, cell.ptMax.x + margin);
  else
    node->plane = AxisPlane(0, 1.0, cell.ptMin.x - margin);
  return node;
}

BspTree::BspNode* BspTree::buildCell(JArray<BspFace>& list, const JBoundingBox& cell, int depth,
                                     RayGrid& grid) {
  const int n = list.GetSize();
  if (n <= kCellFaces || depth >= kMaxCellDepth) return createBspNode(list, kBudget);

  int axis = 0;
  const double ex[3] = {cell.ptMax.x - cell.ptMin.x, cell.ptMax.y - cell.ptMin.y,
                        cell.ptMax.z - cell.ptMin.z};
  if (ex[1] > ex[axis]) axis = 1;
  if (ex[2] > ex[axis]) axis = 2;
  const double lo = Coord(cell.ptMin, axis), hi = Coord(cell.ptMax, axis);
  // Cells far smaller than the solid only cut the other solid's faces into crumbs.
  if (!(hi - lo > 1e-4) || !(hi - lo > m_minCell)) return createBspNode(list, kBudget);

  std::vector<double> centres;
  centres.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const JPoint3dArray& p = list[i].points;
    double c = 0;
    for (int k = 0; k < p.GetSize(); ++k) c += Coord(p[k], axis);
    centres.push_back(p.GetSize() ? c / p.GetSize() : lo);
  }
  std::nth_element(centres.begin(), centres.begin() + n / 2, centres.end());
  double at = centres[static_cast<std::size_t>(n / 2)];
  const double inset = (hi - lo) * 0.05;
  at = std::clamp(at, lo + inset, hi - inset);

  const JPlane plane = AxisPlane(axis, 1.0, at);
  JArray<BspFace> frontList, backList;
  for (int i = 0; i < n; ++i) {
    BspFace fp, bp;
    switch (Split(plane, list[i], fp, bp)) {
      case Spanning:
        fp.tag = bp.tag = list[i].tag;
        if (fp.valid()) MoveInto(frontList, std::move(fp));
        if (bp.valid()) MoveInto(backList, std::move(bp));
        break;
      // Moved out: the list is read again below only when every face went to both
      // sides, and then none went this way.
      case Front: MoveInto(frontList, std::move(list[i])); break;
      case Back: MoveInto(backList, std::move(list[i])); break;
      // A face in the cut belongs to the boundary of both cells.
      case Coplanar:
        frontList.Add(list[i]);
        backList.Add(list[i]);
        break;
      case None: break;
    }
  }
  // Faces that meet at one corner all span every cut near it: cutting on does not
  // make the lists shorter.
  if (frontList.GetSize() >= n && backList.GetSize() >= n) return createBspNode(list, kBudget);
  list.RemoveAll();
  list.FreeExtra();

  JBoundingBox frontCell = cell, backCell = cell;
  if (axis == 0) {
    frontCell.ptMin.x = at;
    backCell.ptMax.x = at;
  } else if (axis == 1) {
    frontCell.ptMin.y = at;
    backCell.ptMax.y = at;
  } else {
    frontCell.ptMin.z = at;
    backCell.ptMax.z = at;
  }

  auto cellInside = [&grid, this](const JBoundingBox& c) {
    if (!grid.built) grid.build(faces, bound);
    static const double kTry[][3] = {{0.5, 0.5, 0.5},       {0.3137, 0.6283, 0.4771},
                                     {0.7071, 0.2718, 0.5772}, {0.4142, 0.3819, 0.7320},
                                     {0.6180, 0.7182, 0.2360}, {0.2236, 0.5403, 0.6931}};
    for (const auto& f : kTry) {
      const JPoint3d p(c.ptMin.x + f[0] * (c.ptMax.x - c.ptMin.x),
                       c.ptMin.y + f[1] * (c.ptMax.y - c.ptMin.y),
                       c.ptMin.z + f[2] * (c.ptMax.z - c.ptMin.z));
      const int r = grid.parity(p);
      if (r >= 0) return r == 1;
    }
    return false;
  };

  auto* node = new BspNode;
  node->plane = plane;
  if (frontList.GetSize() > 0) {
    node->front = buildCell(frontList, frontCell, depth + 1, grid);
  } else if (cellInside(frontCell)) {
    node->front = emptyCell(frontCell, true);
  }
  if (backList.GetSize() > 0) {
    node->back = buildCell(backList, backCell, depth + 1, grid);
  } else if (!cellInside(backCell)) {
    node->back = emptyCell(backCell, false);
  }
  return node;
}

void BspTree::buildBspTree() {
  destroyBspNode(root);
  m_bComplete = true;
  bool first = !m_bHasBound;
  for (int i = 0; i < faces.GetSize(); ++i) {
    Grow(bound, faces[i].points, first);
    first = first && faces[i].points.GetSize() == 0;
  }
  m_bHasBound = !first;
  if (faces.GetSize() <= kCellFaces) {
    JArray<BspFace> list = faces;
    root = createBspNode(list, kBudget);
    return;
  }

  // Six planes just outside the faces' box say "outside" for everything beyond it;
  // the box is then cut into cells.
  const JBoundingBox box = BoxOf(faces);
  const double diag = std::sqrt(Dist2(box.ptMin, box.ptMax));
  // Clear of the faces by a part of the box's size: faces of another solid cut by
  // these planes are cut where none of this solid's features lie.
  const double margin = 2e-5 + 1e-3 * diag;
  m_minCell = 1e-3 * diag;
  BspNode* top = nullptr;
  BspNode** slot = &top;
  for (int axis = 0; axis < 3; ++axis) {
    for (double sign : {1.0, -1.0}) {
      const double at = sign > 0 ? Coord(box.ptMax, axis) + margin : Coord(box.ptMin, axis) - margin;
      auto* node = new BspNode;
      node->plane = AxisPlane(axis, sign, at);
      *slot = node;
      slot = &node->back;
    }
  }
  RayGrid grid;
  JArray<BspFace> list = faces;
  *slot = buildCell(list, box, 0, grid);
  root = top;
}
