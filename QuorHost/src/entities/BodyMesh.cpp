/*
 * Helpers that build, inspect and combine triangle meshes given as corners plus index triples.
 * MeshBuilder gives equal corners one number, and the rest leans on that: two neighbouring
 * triangles run along their common edge in opposite directions, so looking up the reversed edge
 * finds neighbours, borders and gaps. Booleans convert both meshes to kernel solids, run there,
 * and come back through MeshBuilder.
 */
#include "BodyMesh.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include "QuorView/BoolOperator.h"
#include "cadhost/AcDbLine.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"

namespace cadbody {

// Prefers the curve's own samples. If a curve other than a line gives two points or fewer, it is
// evaluated at even parameter steps instead, 129 points for perTurn 128.
Acad::ErrorStatus curvePoints(const AcDbCurve* c, int perTurn, AcGePoint3dArray& points) {
  points.removeAll();
  Acad::ErrorStatus es = c->getSamplePoints(perTurn, points);
  if ((es == Acad::eOk && points.length() > 2) || AcDbLine::cast(c)) return es;
  double s = 0, e = 0;
  if (c->getStartParam(s) != Acad::eOk || c->getEndParam(e) != Acad::eOk || !(e > s)) return es;
  AcGePoint3dArray along;
  for (int i = 0; i <= perTurn; ++i) {
    AcGePoint3d p;
    if (c->getPointAtParam(s + (e - s) * i / perTurn, p) != Acad::eOk) return es;
    along.append(p);
  }
  // Replaced only once each step has succeeded; an earlier failure leaves the curve's own samples
  // and their status as the answer.
  points = along;
  return Acad::eOk;
}

// Corners are matched by exact coordinates, with no tolerance: a difference in the last bit makes
// a second corner and with it an open edge. Callers should compute a shared corner the same way
// each time.
int32_t MeshBuilder::at(const AcGePoint3d& p) {
  auto key = std::make_tuple(p.x, p.y, p.z);
  auto it = index.find(key);
  if (it != index.end()) return it->second;
  v.push_back(p);
  index.emplace(key, static_cast<int32_t>(v.size() - 1));
  return static_cast<int32_t>(v.size() - 1);
}
void MeshBuilder::tri(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  // Tested before the corners are numbered, so a dropped triangle leaves no unused corner in v.
  if ((b - a).crossProduct(c - a).isZeroLength()) return;
  int32_t i = at(a), j = at(b), k = at(c);
  if (i == j || j == k || i == k) return;
  t.push_back(i), t.push_back(j), t.push_back(k);
}

// The result points along the normal of a counter-clockwise outline and is twice the area long: a
// unit square gives (0, 0, 2). Measuring from the first corner keeps large coordinates from eating
// up the precision.
AcGeVector3d newell(const std::vector<AcGePoint3d>& p) {
  AcGeVector3d n;
  if (p.empty()) return n;
  AcGePoint3d o = p[0];
  for (size_t i = 0; i < p.size(); ++i) n += (p[i] - o).crossProduct(p[(i + 1) % p.size()] - o);
  return n;
}

std::vector<std::array<AcGePoint3d, 3>> capTriangles(const std::vector<AcGePoint3d>& outline, const AcGeVector3d& n) {
  std::vector<std::array<AcGePoint3d, 3>> out;
  JPoint3dArray contour;
  for (const AcGePoint3d& p : outline) contour.Add(JPoint3d(p.x, p.y, p.z));
  JFace3dArray faces = CGeometry3D::TriangleProcess(contour, JVector(n.x, n.y, n.z));
  for (int i = 0; i < faces.GetSize(); ++i) {
    const JVertexArray& vs = faces[i].m_aVertex;
    // A kernel face may have more than three corners and is split as a fan from its first one:
    // five corners give three triangles.
    for (int k = 1; k + 1 < vs.GetSize(); ++k) {
      std::array<AcGePoint3d, 3> tr{AcGePoint3d(vs[0].m_ptPos.x, vs[0].m_ptPos.y, vs[0].m_ptPos.z),
                                    AcGePoint3d(vs[k].m_ptPos.x, vs[k].m_ptPos.y, vs[k].m_ptPos.z),
                                    AcGePoint3d(vs[k + 1].m_ptPos.x, vs[k + 1].m_ptPos.y, vs[k + 1].m_ptPos.z)};
      // The winding is forced to the side of n, so callers need not care which way the kernel
      // ordered its corners.
      if ((tr[1] - tr[0]).crossProduct(tr[2] - tr[0]).dotProduct(n) < 0) std::swap(tr[1], tr[2]);
      out.push_back(tr);
    }
  }
  return out;
}

// The diagonal of the bounding box, used to scale tolerances and the prism height. It falls back
// to 1 for no corners or a single spot, so that neither becomes zero.
double sizeOf(const std::vector<AcGePoint3d>& v) {
  if (v.empty()) return 1;
  AcGePoint3d lo = v[0], hi = v[0];
  for (const AcGePoint3d& p : v) {
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
  }
  double d = lo.distanceTo(hi);
  return d > 0 ? d : 1;
}

// An edge is on the border when no chosen triangle runs along it the other way. For triangles 0 1
// 2 and 0 2 3, the edges 2-0 and 0-2 cancel out and the loop 0 1 2 3 is left. Loops keep the
// triangles' winding, so holes run opposite to the outline.
std::vector<std::vector<int32_t>> boundaryLoops(const std::vector<int32_t>& t, const std::vector<int>& tris) {
  std::set<std::pair<int32_t, int32_t>> edges;
  for (int f : tris)
    for (int k = 0; k < 3; ++k) edges.emplace(t[3 * f + k], t[3 * f + (k + 1) % 3]);
  // A multimap, because a corner where two loops touch has more than one border edge leading away.
  std::multimap<int32_t, int32_t> next;
  std::vector<std::pair<int32_t, int32_t>> order;  // boundary edges in triangle order, for a stable start
  for (int f : tris)
    for (int k = 0; k < 3; ++k) {
      int32_t a = t[3 * f + k], b = t[3 * f + (k + 1) % 3];
      if (!edges.count({b, a})) next.emplace(a, b), order.emplace_back(a, b);
    }
  std::set<std::pair<int32_t, int32_t>> used;
  std::vector<std::vector<int32_t>> loops;
  for (auto start : order) {
    if (used.count(start)) continue;
    std::vector<int32_t> loop;
    auto e = start;
    while (!used.count(e)) {
      used.insert(e);
      loop.push_back(e.first);
      auto range = next.equal_range(e.second);
      bool found = false;
      // The start edge is accepted although it is used, which ends the walk at the head of the
      // loop. Other used edges are passed over, and without a way on the walk stops.
      for (auto it = range.first; it != range.second; ++it)
        if (!used.count({it->first, it->second}) || std::make_pair(it->first, it->second) == start) {
          e = {it->first, it->second};
          found = true;
          break;
        }
      if (!found) break;
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

// Spreads from each unseen triangle across shared edges for as long as the neighbours stay in its
// plane, so two flat parts that do not touch become separate faces.
std::vector<PlanarFace> planarFaces(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t) {
  size_t n = t.size() / 3;
  double tol = 1e-9 * sizeOf(v);
  std::map<std::pair<int32_t, int32_t>, int> owner;
  std::vector<AcGeVector3d> normals(n);
  for (size_t f = 0; f < n; ++f) {
    for (int k = 0; k < 3; ++k) owner[{t[3 * f + k], t[3 * f + (k + 1) % 3]}] = static_cast<int>(f);
    AcGeVector3d c = (v[t[3 * f + 1]] - v[t[3 * f]]).crossProduct(v[t[3 * f + 2]] - v[t[3 * f]]);
    // A triangle without area keeps a zero normal, fails the comparison below with any neighbour
    // and ends up as a face of its own.
    normals[f] = c.isZeroLength() ? c : c.normal();
  }
  std::vector<bool> seen(n, false);
  std::vector<PlanarFace> faces;
  for (size_t s = 0; s < n; ++s) {
    if (seen[s]) continue;
    PlanarFace face;
    face.normal = normals[s];
    AcGePoint3d origin = v[t[3 * s]];
    std::vector<int> stack{static_cast<int>(s)};
    seen[s] = true;
    while (!stack.empty()) {
      int f = stack.back();
      stack.pop_back();
      face.tris.push_back(f);
      for (int k = 0; k < 3; ++k) {
        auto it = owner.find({t[3 * f + (k + 1) % 3], t[3 * f + k]});
        if (it == owner.end() || seen[it->second]) continue;
        int g = it->second;
        // Neighbours are compared with the first triangle's normal and plane, not with the last
        // one reached, so small turns cannot add up along a curved surface. The limit allows about
        // 0.000045 radians.
        if (normals[g].dotProduct(face.normal) < 1 - 1e-9) continue;
        bool flat = true;
        for (int j = 0; j < 3; ++j)
          if (std::fabs((v[t[3 * g + j]] - origin).dotProduct(face.normal)) > tol) flat = false;
        if (!flat) continue;
        seen[g] = true;
        stack.push_back(g);
      }
    }
    // The flood visits triangles in stack order; sorting makes the loops start at the same place
    // whatever path it took.
    std::sort(face.tris.begin(), face.tris.end());
    face.loops = boundaryLoops(t, face.tris);
    faces.push_back(std::move(face));
  }
  return faces;
}

// Closed means that each directed edge occurs once and its reverse once, so gaps, doubled
// triangles and mismatched windings all fail. An empty mesh does not count as closed.
bool isClosed(const std::vector<int32_t>& t) {
  std::map<std::pair<int32_t, int32_t>, int> edges;
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++edges[{t[i + k], t[i + (k + 1) % 3]}];
  for (auto& [e, c] : edges) {
    auto it = edges.find({e.second, e.first});
    if (c != 1 || it == edges.end() || it->second != 1) return false;
  }
  return !edges.empty();
}

// Adds signed tetrahedra, so the total is positive when the triangles face outward and negative
// for a mesh turned inside out. It is a volume only if the mesh is closed.
double volumeOf(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t) {
  double vol = 0;
  if (v.empty()) return 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // About the first corner, so that site coordinates cost no precision.
    AcGeVector3d a = v[t[i]] - v[0], b = v[t[i + 1]] - v[0], c = v[t[i + 2]] - v[0];
    vol += a.dotProduct(b.crossProduct(c)) / 6;
  }
  return vol;
}
double areaOf(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t) {
  double area = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    area += 0.5 * (v[t[i + 1]] - v[t[i]]).crossProduct(v[t[i + 2]] - v[t[i]]).length();
  return area;
}

// The caller owns the solid returned; meshBoolean puts it straight into a unique_ptr.
JSolid* toKernel(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t) {
  JFace3dArray faces;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const AcGePoint3d &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
    faces.Add(JFace3d(JPoint3d(a.x, a.y, a.z), JPoint3d(b.x, b.y, b.z), JPoint3d(c.x, c.y, c.z)));
  }
  return new JSolid(faces);
}
void fromKernel(JSolid& s, std::vector<AcGePoint3d>& v, std::vector<int32_t>& t) {
  MeshBuilder m;
  for (int i = 0; i < s.m_Faces.GetSize(); ++i) {
    const JVertexArray& vs = s.m_Faces[i].m_aVertex;
    for (int k = 1; k + 1 < vs.GetSize(); ++k)
      m.tri(AcGePoint3d(vs[0].m_ptPos.x, vs[0].m_ptPos.y, vs[0].m_ptPos.z),
            AcGePoint3d(vs[k].m_ptPos.x, vs[k].m_ptPos.y, vs[k].m_ptPos.z),
            AcGePoint3d(vs[k + 1].m_ptPos.x, vs[k + 1].m_ptPos.y, vs[k + 1].m_ptPos.z));
  }
  v = std::move(m.v);
  t = std::move(m.t);
}

// The kernel leaves its result in the first solid, which then replaces av and at. On failure both
// lists are untouched and why, if given, receives the reason. Operations other than union and
// intersection subtract b from a.
bool meshBoolean(AcDb::BoolOperType op, std::vector<AcGePoint3d>& av, std::vector<int32_t>& at,
                 const std::vector<AcGePoint3d>& bv, const std::vector<int32_t>& bt, std::string* why) {
  std::unique_ptr<JSolid> a(toKernel(av, at)), b(toKernel(bv, bt));
  BspTree::Method method = op == AcDb::kBoolUnite       ? BspTree::Union
                           : op == AcDb::kBoolIntersect ? BspTree::Intersection
                                                        : BspTree::Difference;
  std::string reason;
  if (!BoolOperator::booleanOper(method, a.get(), b.get(), &reason)) {
    if (why) *why = reason;
    return false;
  }
  fromKernel(*a, av, at);
  return true;
}

// Loop l of a belongs to loop l of b corner by corner, and k is taken from a alone, so matching
// loops must have equal lengths. With a as the lower rim, counter-clockwise from above, the walls
// face outward; a clockwise hole gets walls facing into the hole.
void walls(MeshBuilder& m, const std::vector<std::vector<AcGePoint3d>>& a, const std::vector<std::vector<AcGePoint3d>>& b) {
  for (size_t l = 0; l < a.size() && l < b.size(); ++l) {
    size_t k = a[l].size();
    for (size_t i = 0; i < k; ++i) m.quad(a[l][i], a[l][(i + 1) % k], b[l][(i + 1) % k], b[l][i]);
  }
}

}  // namespace cadbody
