// Sub-entity paths: the faces, edges and vertices of bodies by selection marker.
#include <algorithm>
#include <cmath>
#include <atomic>
#include <numeric>
#include <set>
#include "BodyMesh.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbSubentId.h"

// Paths compare the sub-entity id first, then the object ids position by position, so the same ids
// in another order make a different path.
bool AcDbFullSubentPath::operator==(const AcDbFullSubentPath& o) const {
  if (m_subent != o.m_subent || m_ids.length() != o.m_ids.length()) return false;
  for (int i = 0; i < m_ids.length(); ++i)
    if (m_ids[i] != o.m_ids[i]) return false;
  return true;
}

Acad::ErrorStatus AcDbEntity::getSubentPathsAtGsMarker(AcDb::SubentType type, intptr_t gsMark, const AcGePoint3d&,
                                                       const AcGeMatrix3d&, int& numPaths,
                                                       AcDbFullSubentPath*& paths, int, AcDbObjectId*) const {
  // The outputs are cleared before the virtual call, so a class that refuses still leaves the
  // caller with zero paths and a null pointer.
  numPaths = 0;
  paths = nullptr;
  return subGetSubentPathsAtGsMarker(type, gsMark, numPaths, paths);
}
AcDbEntity* AcDbEntity::subentPtr(const AcDbFullSubentPath& path) const { return subSubentPtr(path); }
Acad::ErrorStatus AcDbEntity::subGetSubentPathsAtGsMarker(AcDb::SubentType, intptr_t, int&, AcDbFullSubentPath*&) const {
  return Acad::eNotApplicable;
}
AcDbEntity* AcDbEntity::subSubentPtr(const AcDbFullSubentPath&) const { return nullptr; }

namespace cadbody {
// Faces come first, then their loops are simplified, and the edges are collected from the
// simplified loops last. Edge and face numbers are positions in these lists, so changing this
// order renumbers the markers handed out below.
std::shared_ptr<const BrepData> makeBrep(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t, double band) {
  auto d = std::make_shared<BrepData>();
  d->v = v;
  d->t = t;
  d->faces = planarFaces(v, t);
  // Corners a cut left in the middle of a straight edge are no vertices of the faces.
  for (PlanarFace& f : d->faces)
    for (auto& loop : f.loops) {
      std::vector<int32_t> kept;
      size_t k = loop.size();
      for (size_t i = 0; i < k; ++i) {
        AcGeVector3d in = v[loop[i]] - v[loop[(i + k - 1) % k]], out = v[loop[(i + 1) % k]] - v[loop[i]];
        double scale = in.length() * out.length();
        // A corner goes when the path runs straight on through it: (0,0), (5,0), (10,0) gives a
        // zero cross product and a dot product of 25. A path that doubles back has a negative dot
        // product and keeps its corner.
        if (scale > 0 && in.crossProduct(out).length() <= 1e-12 * scale && in.dotProduct(out) > 0) continue;
        kept.push_back(loop[i]);
      }
      // A loop left with fewer than three corners would bound nothing, so it keeps its original
      // ones.
      if (kept.size() >= 3) loop = std::move(kept);
    }
  d->closed = isClosed(t);
  d->size = sizeOf(v);
  double far = 0;
  for (const AcGePoint3d& p : v) far = std::max({far, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  d->band = band;
  // The largest of three floors wins. With size 100, coordinates near 1e9 and no band, 4e-7 for
  // the coordinates' rounding beats 1e-7 for the size.
  d->tol = std::max({1e-9 * d->size, 4e-16 * far, band});
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const PlanarFace& f : d->faces)
    for (const auto& loop : f.loops)
      for (size_t i = 0; i < loop.size(); ++i) {
        int32_t a = loop[i], b = loop[(i + 1) % loop.size()];
        // Two faces share an edge but walk it in opposite directions. The sorted pair recognises
        // it, and the direction of the first loop to meet it is stored.
        if (seen.insert({std::min(a, b), std::max(a, b)}).second) d->edges.emplace_back(a, b);
      }
  if (!d->closed) {
    std::vector<int> all(t.size() / 3);
    std::iota(all.begin(), all.end(), 0);
    d->boundary = boundaryLoops(t, all);
  }
  return d;
}
}  // namespace cadbody

uint64_t cadbody::newMeshStamp() {
  static std::atomic<uint64_t> last{0};
  // Stamps start at 1, so 0 is never handed out by a fresh counter. Relaxed order is enough
  // because only uniqueness matters.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::shared_ptr<const cadbody::BrepData> AcDbMeshBody::cadhostBrep() const {
  // The cached faces and edges are rebuilt when the band or either array's stamp has changed. A
  // caller still holding the previous pointer keeps that older data alive.
  if (!m_brep || m_brep->band != boundaryBand() || m_brepVertices != m_vertices.stamp() ||
      m_brepTriangles != m_triangles.stamp()) {
    m_brep = cadbody::makeBrep(m_vertices, m_triangles, boundaryBand());
    m_brepVertices = m_vertices.stamp(), m_brepTriangles = m_triangles.stamp();
  }
  return m_brep;
}

Acad::ErrorStatus AcDbMeshBody::subGetSubentPathsAtGsMarker(AcDb::SubentType type, intptr_t gsMark, int& numPaths,
                                                            AcDbFullSubentPath*& paths) const {
  auto d = cadhostBrep();
  // Markers are face numbers counted from 1, even when edges or vertices are asked for.
  if (gsMark < 1 || static_cast<size_t>(gsMark) > d->faces.size()) return Acad::eInvalidInput;
  const cadbody::PlanarFace& face = d->faces[gsMark - 1];
  std::vector<AcDbSubentId> ids;
  if (type == AcDb::kFaceSubentType) {
    ids.emplace_back(AcDb::kFaceSubentType, gsMark);
  } else if (type == AcDb::kEdgeSubentType) {
    for (const auto& loop : face.loops)
      for (size_t i = 0; i < loop.size(); ++i) {
        int32_t a = loop[i], b = loop[(i + 1) % loop.size()];
        // An edge is stored in one direction only, so both are tried; its id is its list position
        // plus one.
        for (size_t e = 0; e < d->edges.size(); ++e)
          if ((d->edges[e].first == a && d->edges[e].second == b) || (d->edges[e].first == b && d->edges[e].second == a)) {
            ids.emplace_back(AcDb::kEdgeSubentType, static_cast<intptr_t>(e + 1));
            break;
          }
      }
  } else if (type == AcDb::kVertexSubentType) {
    // Vertex ids are mesh vertex numbers plus one, not positions in the loop, which is what
    // subSubentPtr() expects.
    for (const auto& loop : face.loops)
      for (int32_t i : loop) ids.emplace_back(AcDb::kVertexSubentType, static_cast<intptr_t>(i + 1));
  } else {
    return Acad::eInvalidInput;
  }
  numPaths = static_cast<int>(ids.size());
  // The array passes to the caller, who must free it with delete[].
  paths = new AcDbFullSubentPath[ids.size()];
  for (size_t i = 0; i < ids.size(); ++i) paths[i] = AcDbFullSubentPath(objectId(), ids[i]);
  return Acad::eOk;
}

// Builds a new region, line or point for the caller to own, reading the id as the 1-based number
// given out above.
AcDbEntity* AcDbMeshBody::subSubentPtr(const AcDbFullSubentPath& path) const {
  auto d = cadhostBrep();
  intptr_t i = path.subentId().index();
  AcDbEntity* out = nullptr;
  switch (path.subentId().type()) {
    case AcDb::kFaceSubentType: {
      if (i < 1 || static_cast<size_t>(i) > d->faces.size()) return nullptr;
      const cadbody::PlanarFace& face = d->faces[i - 1];
      // The region gets the whole vertex array with only this face's triangles, so the indices
      // need no renumbering.
      std::vector<int32_t> t;
      for (int f : face.tris)
        for (int k = 0; k < 3; ++k) t.push_back(d->t[3 * f + k]);
      auto* r = new AcDbRegion;
      if (!r->cadhostSetFace(d->v, std::move(t), face.normal)) {
        delete r;
        return nullptr;
      }
      out = r;
      break;
    }
    case AcDb::kEdgeSubentType:
      if (i < 1 || static_cast<size_t>(i) > d->edges.size()) return nullptr;
      out = new AcDbLine(d->v[d->edges[i - 1].first], d->v[d->edges[i - 1].second]);
      break;
    case AcDb::kVertexSubentType:
      if (i < 1 || static_cast<size_t>(i) > d->v.size()) return nullptr;
      out = new AcDbPoint(d->v[i - 1]);
      break;
    default:
      return nullptr;
  }
  out->setPropertiesFrom(this);
  return out;
}
