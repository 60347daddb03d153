#include "QuorView/BoolOperator.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "QuorView/JGeo.h"
#include "QuorView/JSolid.h"
#include "QuorView/MeshTriangles.h"

namespace {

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
  const double size2 = [&] {
    double m = 0;
    for (const JPoint3d& q : p) m = std::max({m, std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
    return std::max(1.0, m * m);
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
  auto ta = std::make_unique<BspTree>(5);
  auto tb = std::make_unique<BspTree>(5);
  GetFacesFromSolid(ta.get(), a, 0);
  GetFacesFromSolid(tb.get(), b, 1);
  delete treeA;
  delete treeB;
  treeA = ta.release();
  treeB = tb.release();
}

void BoolOperator::setOperands(BspTree* a, BspTree* b) {
  if (treeA != a) delete treeA;
  if (treeB != b) delete treeB;
  treeA = a;
  treeB = b;
}

bool BoolOperator::GetFacesFromSolid(BspTree* tree, JSolid* solid, int tag) {
  if (!solid || !tree) return false;
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
    const JVertexArray& v = solid->m_Faces[f].m_aVertex;
    tris.clear();
    quor::FaceTriangles(v, tris);
    for (const quor::CornerTriangle& t : tris) {
      BspTree::BspFace face;
      face.tag = tag;
      for (int k : t) face.addPoint(v[k].m_ptPos, true);
      if (face.points.GetSize() != 3) continue;
      bool ok = false;
      JGeo::calcNormal(V(face.points[0]), V(face.points[1]), V(face.points[2]), &ok);
      if (ok) tree->addFace(face);
    }
  }
  tree->method = method;
  tree->buildBspTree();
  return true;
}

bool BoolOperator::output(JSolid* result) {
  if (!result || !treeA || !treeB || !treeA->getRoot() || !treeB->getRoot()) return false;
  if (!treeA->complete() || !treeB->complete()) return false;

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
    if (f.getBound().IsIntersect(boundB)) {
      JArray<BspTree::BspFace> outside, inside, same, opposite;
      treeB->analyzeFace(RB, f, outside, inside, same, opposite);
      Keep(f, {&inside, &same}, {&outside, &opposite}, out);
    } else if (method != BspTree::Intersection) {
      out.Add(f);
    }
  }
  for (int i = 0; i < FB.GetSize(); ++i) {
    const BspTree::BspFace& f = FB[i];
    if (f.getBound().IsIntersect(boundA)) {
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
  if (!complete || !treeA->complete() || !treeB->complete()) return false;
  return GetSolidFromFaces(out, result);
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

bool BoolOperator::booleanOper(BspTree::Method m, JSolid* a, JSolid* b) {
  if (!a || !b || a == b) return false;
  BoolOperator op(m);
  op.setOperands(a, b);
  std::unique_ptr<JImage> copy(a->clone());
  auto* work = dynamic_cast<JSolid*>(copy.get());
  if (!work || !op.output(work)) return false;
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
