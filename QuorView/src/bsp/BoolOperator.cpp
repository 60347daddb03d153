#include "QuorView/BoolOperator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QuorView/JGeo.h"
#include "QuorView/JSolid.h"
#include "QuorView/MeshTriangles.h"
#include "MeshSeal.h"

namespace {

// In local units, where the operands' box has a diagonal of 64 to 128: corners closer
// than this are one. Well above what the trees take as one point or as lying in a
// plane (1e-5), so that the slivers they leave at that size close up.
constexpr double kWeld = 1e-4;
// Corners this close are the same corner written twice.
constexpr double kExact = 1e-9;

// Whether two boxes meet within kWeld: a face touching the other solid's box only
// within the tolerance may still lie on its faces, and must be classified.
bool Near(const JBoundingBox& a, const JBoundingBox& b) {
  return a.ptMin.x <= b.ptMax.x + kWeld && b.ptMin.x <= a.ptMax.x + kWeld &&
         a.ptMin.y <= b.ptMax.y + kWeld && b.ptMin.y <= a.ptMax.y + kWeld &&
         a.ptMin.z <= b.ptMax.z + kWeld && b.ptMin.z <= a.ptMax.z + kWeld;
}

bool Finite(const JPoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

JVector V(const JPoint3d& p) { return JVector(p.x, p.y, p.z, 0); }

JVector Newell(const JPoint3dArray& pts) {
  double x = 0, y = 0, z = 0;
  const int n = pts.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p = pts[i];
    const JPoint3d& q = pts[(i + 1) % n];
    x += (p.y - q.y) * (p.z + q.z);
    y += (p.z - q.z) * (p.x + q.x);
    z += (p.x - q.x) * (p.y + q.y);
  }
  return JVector(x, y, z, 0);
}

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

// Appends the pieces of one classified face: the face itself when nothing of it was
// dropped (a face wholly kept stays whole), nothing when nothing was kept, else the
// kept pieces in the order given.
void Keep(const BspTree::BspFace& f, std::initializer_list<JArray<BspTree::BspFace>*> kept,
          std::initializer_list<JArray<BspTree::BspFace>*> dropped,
          JArray<BspTree::BspFace>& result) {
  bool anyKept = false, anyDropped = false;
  for (auto* l : kept) anyKept = anyKept || l->GetSize() > 0;
  for (auto* l : dropped) anyDropped = anyDropped || l->GetSize() > 0;
  if (!anyKept) return;
  if (!anyDropped) {
    result.Add(f);
    return;
  }
  for (auto* l : kept) result.Append(*l);
}

}  // namespace

BoolOperator::BoolOperator(BspTree::Method m) : method(m) {}

BoolOperator::~BoolOperator() {
  delete treeA;
  delete treeB;
  treeA = treeB = nullptr;
}

void BoolOperator::setOperands(JSolid* a, JSolid* b) {
  if (!a || !b) return;
  // The local frame: the centre of both operands' box, and a power of two that brings
  // the box's diagonal to between 64 and 128.
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const JSolid* s : {a, b})
    for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
      const JVertexArray& v = s->m_Faces[f].m_aVertex;
      for (int k = 0; k < v.GetSize(); ++k) {
        const JPoint3d& p = v[k].m_ptPos;
        if (!Finite(p)) continue;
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
  auto ta = std::make_unique<BspTree>(5);
  auto tb = std::make_unique<BspTree>(5);
  lastError.clear();
  const bool okA = GetFacesFromSolid(ta.get(), a, 0);
  const std::string whyA = lastError;
  GetFacesFromSolid(tb.get(), b, 1);
  if (!okA) lastError = whyA;
  delete treeA;
  delete treeB;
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
}

bool BoolOperator::GetFacesFromSolid(BspTree* tree, JSolid* solid, int tag) {
  if (!solid || !tree) {
    lastError = "no solid";
    return false;
  }
  const std::string which = tag == 0 ? "the first solid" : "the second solid";
  std::vector<std::vector<JPoint3d>> tris;
  std::vector<quor::CornerTriangle> corner;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
    const JVertexArray& v = solid->m_Faces[f].m_aVertex;
    for (int k = 0; k < v.GetSize(); ++k) {
      if (!Finite(v[k].m_ptPos)) {
        lastError = which + " has a corner that is not a finite number";
        return false;
      }
    }
    corner.clear();
    quor::FaceTriangles(v, corner);
    for (const quor::CornerTriangle& t : corner) {
      std::vector<JPoint3d> tri;
      for (int k : t) {
        const JPoint3d& p = v[k].m_ptPos;
        tri.emplace_back((p.x - origin.x) * scale, (p.y - origin.y) * scale, (p.z - origin.z) * scale);
      }
      tris.push_back(std::move(tri));
    }
  }
  // Only a closed, outward-facing surface has an inside that the trees can tell.
  // Corners that are one within the tolerance become one point before any of them is
  // classified, so that every face at a corner sees it on the same side of a plane. A
  // solid whose corners already meet exactly (a boolean's result) is taken as it is:
  // welding it wider could join corners across a thin part and open it.
  meshseal::Mesh mesh;
  std::vector<std::vector<int>> welded;
  std::size_t open = 0;
  for (const double tol : {kExact, kWeld}) {
    mesh = meshseal::Weld(tris, tol);
    welded = mesh.polygons;
    meshseal::SplitEdgesAtVertices(mesh, tol);
    open = meshseal::OpenEdges(mesh.polygons);
    if (open == 0 || mesh.polygons.empty()) break;
  }
  if (mesh.polygons.empty()) {
    lastError = which + " has no face with an area";
    return false;
  }
  if (open > 0) {
    lastError = which + " is not closed, or its faces do not all face the same way (" +
                std::to_string(open) + " edges without a neighbour)";
    return false;
  }
  const double volume = meshseal::Volume(mesh), area = meshseal::Area(mesh);
  if (std::fabs(volume) <= kWeld * area) {
    lastError = which + " encloses no volume";
    return false;
  }
  if (volume < 0) {
    lastError = which + " is inside out (its faces face inwards)";
    return false;
  }

  for (const auto& t : welded) {
    BspTree::BspFace face;
    face.tag = tag;
    for (int i : t) face.addPoint(mesh.points[static_cast<std::size_t>(i)], true);
    if (face.points.GetSize() != 3) continue;
    bool ok = false;
    JGeo::calcNormal(V(face.points[0]), V(face.points[1]), V(face.points[2]), &ok);
    if (ok) tree->addFace(face);
  }
  tree->method = method;
  tree->buildBspTree();
  return true;
}

bool BoolOperator::output(JSolid* result) {
  if (!result || !treeA || !treeB || !treeA->getRoot() || !treeB->getRoot()) {
    if (lastError.empty()) lastError = "an operand has no faces";
    return false;
  }
  if (!treeA->complete() || !treeB->complete()) {
    lastError = "an operand has too many faces for its tree";
    return false;
  }

  const JArray<BspTree::BspFace>& srcA = treeA->faces;
  const JArray<BspTree::BspFace>& srcB = treeB->faces;
  JArray<BspTree::BspFace> FA, FB;
  BspTree::BspNode* RA = treeA->getRoot();
  BspTree::BspNode* RB = treeB->getRoot();
  BspTree::BspNode* ownA = nullptr;
  BspTree::BspNode* ownB = nullptr;
  if (method == BspTree::Union) {
    RA = ownA = BspTree::reverseBspNode(RA);
    RB = ownB = BspTree::reverseBspNode(RB);
    FA = BspTree::reverseFaces(srcA);
    FB = BspTree::reverseFaces(srcB);
  } else if (method == BspTree::Difference) {
    RB = ownB = BspTree::reverseBspNode(RB);
    FA = srcA;
    FB = BspTree::reverseFaces(srcB);
  } else {
    FA = srcA;
    FB = srcB;
  }

  const bool complete = treeA->complete() && treeB->complete();
  JArray<BspTree::BspFace> out;
  const JBoundingBox boundA = treeA->getBound(), boundB = treeB->getBound();
  for (int i = 0; i < FA.GetSize(); ++i) {
    const BspTree::BspFace& f = FA[i];
    if (Near(f.getBound(), boundB)) {
      JArray<BspTree::BspFace> outside, inside, same, opposite;
      treeB->analyzeFace(RB, f, outside, inside, same, opposite);
      Keep(f, {&inside, &same}, {&outside, &opposite}, out);
    } else if (method != BspTree::Intersection) {
      out.Add(f);
    }
  }
  for (int i = 0; i < FB.GetSize(); ++i) {
    const BspTree::BspFace& f = FB[i];
    if (Near(f.getBound(), boundA)) {
      JArray<BspTree::BspFace> outside, inside, same, opposite;
      treeA->analyzeFace(RA, f, outside, inside, same, opposite);
      Keep(f, {&inside}, {&outside, &same, &opposite}, out);
    } else if (method == BspTree::Union) {
      out.Add(f);
    }
  }
  if (method == BspTree::Union) out = BspTree::reverseFaces(out);
  BspTree::destroyBspNode(ownA);
  BspTree::destroyBspNode(ownB);
  // The in-plane trees of the classification have a budget too.
  if (!complete || !treeA->complete() || !treeB->complete()) {
    lastError = "an operand has too many faces for its tree";
    return false;
  }

  // The pieces meet only approximately and split edges of their neighbours: weld
  // them, split every edge where a corner lies on it, and cut them into triangles.
  std::vector<std::vector<JPoint3d>> pieces;
  pieces.reserve(static_cast<std::size_t>(out.GetSize()));
  for (int i = 0; i < out.GetSize(); ++i)
    pieces.emplace_back(out[i].points.begin(), out[i].points.end());
  // The operands' own corners are exact; cut points near one are that corner.
  std::vector<JPoint3d> corners;
  for (const BspTree* t : {treeA, treeB})
    for (int i = 0; i < t->faces.GetSize(); ++i)
      corners.insert(corners.end(), t->faces[i].points.begin(), t->faces[i].points.end());
  // Each corner once (faces share them).
  auto before = [](const JPoint3d& p, const JPoint3d& q) {
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
  };
  std::sort(corners.begin(), corners.end(), before);
  corners.erase(std::unique(corners.begin(), corners.end(),
                            [](const JPoint3d& p, const JPoint3d& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }),
                corners.end());
  meshseal::Mesh mesh = meshseal::Weld(pieces, kWeld, corners);
  meshseal::SplitEdgesAtVertices(mesh, kWeld);
  std::vector<std::array<int, 3>> tris = meshseal::Triangulate(mesh, kWeld);
  auto openEdges = [&tris] {
    std::vector<std::vector<int>> loops;
    loops.reserve(tris.size());
    for (const auto& t : tris) loops.push_back({t[0], t[1], t[2]});
    return meshseal::OpenEdges(loops);
  };
  std::size_t open = openEdges();
  // Slivers a little wider than the weld can still leave a crack: close it with a
  // wider reach each round, there only; first by splitting its edges at the corners
  // across it, then by merging those corners.
  for (double reach = 4 * kWeld; open > 0 && reach <= 64 * kWeld; reach *= 4) {
    mesh.polygons.clear();
    for (const auto& t : tris) mesh.polygons.push_back({t[0], t[1], t[2]});
    meshseal::SplitEdgesAtVertices(mesh, reach);
    tris = meshseal::Triangulate(mesh, kWeld);
    open = openEdges();
    if (open == 0 || !meshseal::MergeOpenCorners(mesh, tris, reach)) continue;
    meshseal::SplitEdgesAtVertices(mesh, reach);
    tris = meshseal::Triangulate(mesh, kWeld);
    open = openEdges();
  }
  if (open > 0) {
    lastError = "the result does not close (" + std::to_string(open) + " edges without a neighbour)";
    return false;
  }
  const double inv = 1.0 / scale;
  auto world = [&](int i) {
    const JPoint3d& p = mesh.points[static_cast<std::size_t>(i)];
    return JPoint3d(p.x * inv + origin.x, p.y * inv + origin.y, p.z * inv + origin.z);
  };
  result->m_Faces.RemoveAll();
  for (const auto& t : tris) result->m_Faces.Add(JFace3d(JVertexArray(world(t[0]), world(t[1]), world(t[2]))));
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
  op.setOperands(a, b);
  std::unique_ptr<JImage> copy(a->clone());
  auto* work = dynamic_cast<JSolid*>(copy.get());
  if (!work) return fail("the first solid cannot be copied");
  if (!op.output(work)) return fail(op.lastError);
  a->m_Faces = work->m_Faces;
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
