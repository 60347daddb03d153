/*
 * Builds surface meshes from section curves, thickens them into solids, and converts polygon
 * meshes into solids, surfaces or separate faces. Lofting resamples all sections to one point
 * count, lines them up, and joins neighbouring stages with quads; the caller receives vertices and
 * triangles only on success. A polygon mesh keeps its points and its count-prefixed face list as
 * the master data, and its triangles are derived from these, so each change to the master data
 * must be followed by a new triangulation. The filer methods write and read the binary fields in
 * one fixed order, while the DXF ones go by group code.
 */
#include <algorithm>
#include <cmath>
#include "BodyMesh.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSurface.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbSurface, AcDbEntity, 0, 0, 0, SURFACE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbLoftedSurface, AcDbSurface, 0, 0, 0, LOFTEDSURFACE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbBody, AcDbEntity, 0, 0, 0, BODY, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbSubDMesh, AcDbEntity, 0, 0, 0, MESH, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
// Averages offsets from the first point instead of the coordinates themselves, so that points far
// from the origin lose no precision. The list must not be empty.
AcGePoint3d centreOf(const std::vector<AcGePoint3d>& p) {
  AcGeVector3d c;
  for (const AcGePoint3d& q : p) c += q - p[0];
  return p[0] + c / static_cast<double>(p.size());
}
// n points evenly along the polygon (closed) or polyline (open), from its first point.
std::vector<AcGePoint3d> resample(const std::vector<AcGePoint3d>& p, size_t n, bool closed) {
  // A closed polygon has one more segment, from its last point back to the first.
  size_t segs = closed ? p.size() : p.size() - 1;
  std::vector<double> at{0};
  for (size_t i = 0; i < segs; ++i) at.push_back(at.back() + p[i].distanceTo(p[(i + 1) % p.size()]));
  double total = at.back();
  std::vector<AcGePoint3d> out;
  size_t seg = 0;
  for (size_t k = 0; k < n; ++k) {
    // A closed ring does not repeat its start, an open line must reach its end. Over a length of
    // 12, four points fall at 0, 3, 6, 9 when closed and at 0, 4, 8, 12 when open.
    double s = total * k / (closed ? n : n - 1);
    while (seg + 1 < segs && at[seg + 1] < s) ++seg;
    // A segment of no length yields its first point instead of a division by zero.
    double len = at[seg + 1] - at[seg], f = len > 0 ? (s - at[seg]) / len : 0;
    out.push_back(p[seg] + (p[(seg + 1) % p.size()] - p[seg]) * std::clamp(f, 0.0, 1.0));
  }
  return out;
}
// The curve runs from b at t = 0 to c at t = 1, with a and d only shaping it. At t = 0.5 the
// weights of c, a and d are 0.5625, -0.0625 and -0.0625; the rest falls to b, which needs no term
// as the origin of the offsets.
AcGePoint3d catmullRom(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d,
                       double t) {
  // About b, so that site coordinates keep their precision.
  AcGeVector3d pa = a - b, pc = c - b, pd = d - b;
  double t2 = t * t, t3 = t2 * t;
  return b + (pc * (0.5 * (t + 4 * t2 - 3 * t3)) + pa * (0.5 * (-t + 2 * t2 - t3)) + pd * (0.5 * (t3 - t2)));
}
}  // namespace

namespace cadbody {
// Sections must be all closed or all open, and a solid needs closed ones. The outputs stay
// untouched on any failure.
Acad::ErrorStatus loftMesh(AcArray<AcDbEntity*>& sections, const AcDbLoftOptions& options, bool solid,
                           std::vector<AcGePoint3d>& v, std::vector<int32_t>& t) {
  std::vector<std::vector<AcGePoint3d>> rings;
  int closedCount = 0;
  for (AcDbEntity* e : sections) {
    std::vector<AcGePoint3d> pts;
    bool closed = false;
    if (auto* r = AcDbRegion::cast(e)) {
      pts = r->outline();
      closed = true;
    } else if (auto* c = AcDbCurve::cast(e)) {
      AcGePoint3dArray s;
      if (curvePoints(c, 128, s) != Acad::eOk) return Acad::eInvalidInput;
      // Repeated neighbours are dropped here and a repeated closing point below, so a closed ring
      // names each corner once; resample() adds the closing segment itself.
      for (const AcGePoint3d& p : s)
        if (pts.empty() || !pts.back().isEqualTo(p)) pts.push_back(p);
      // A curve that does not call itself closed still counts as closed when its ends meet.
      closed = c->isClosed() || (pts.size() > 2 && pts.front().isEqualTo(pts.back()));
      if (closed && pts.size() > 1 && pts.front().isEqualTo(pts.back())) pts.pop_back();
    } else {
      return Acad::eInvalidInput;
    }
    if (pts.size() < (closed ? 3u : 2u)) return Acad::eInvalidInput;
    closedCount += closed;
    rings.push_back(std::move(pts));
  }
  size_t k = rings.size();
  bool closedSections = closedCount == static_cast<int>(k);
  if (k < 2 || (closedCount != 0 && !closedSections) || (solid && !closedSections)) return Acad::eInvalidInput;
  // With two sections the way back would run over the way out, so a closed loft needs three.
  if (options.closed() && k < 3) return Acad::eInvalidInput;
  // All rings get the same number of points, since point i of one ring is joined to point i of the
  // next. The most detailed ring sets the number, with 64 as the least.
  size_t n = 64;
  for (const auto& r : rings) n = std::max(n, r.size());
  for (auto& r : rings) r = resample(r, n, closedSections);
  // Sections run the same way round (about the loft's direction) and start opposite each other.
  AcGeVector3d axis = centreOf(rings.back()) - centreOf(rings.front());
  // The line between the end centres gives no usable direction when they coincide or when the loft
  // returns to its start. The first ring's own normal then serves.
  if (closedSections && (axis.isZeroLength() || options.closed())) axis = newell(rings.front());
  for (size_t s = 0; s < k; ++s) {
    auto& r = rings[s];
    if (closedSections) {
      // The first point stays where it is and only the direction round the ring changes.
      if (newell(r).dotProduct(axis) < 0) std::reverse(r.begin() + 1, r.end());
      if (s == 0) continue;
      const auto& prev = rings[s - 1];
      // Offsets from each ring's centre are compared, so the distance between the sections does
      // not count. The previous ring is already aligned at this point, which is why the rings are
      // handled in order.
      AcGePoint3d c0 = centreOf(prev), c1 = centreOf(r);
      size_t best = 0;
      double bestCost = -1;
      for (size_t shift = 0; shift < n; ++shift) {
        double cost = 0;
        for (size_t i = 0; i < n; ++i) cost += ((r[(i + shift) % n] - c1) - (prev[i] - c0)).lengthSqrd();
        // A negative cost marks that nothing was tried yet. On a tie the smallest shift wins,
        // because only a lower cost replaces it.
        if (bestCost < 0 || cost < bestCost) bestCost = cost, best = shift;
      }
      std::rotate(r.begin(), r.begin() + best, r.end());
    } else if (s > 0 && (r.back() - r.front()).dotProduct(rings[s - 1].back() - rings[s - 1].front()) < 0) {
      // An open section cannot be shifted, so it is turned end for end when its chord points
      // against the previous one.
      std::reverse(r.begin(), r.end());
    }
  }
  // Smooth lofts pass through the sections on a Catmull-Rom curve per point.
  std::vector<std::vector<AcGePoint3d>> stages;
  bool wrap = options.closed();
  size_t spans = wrap ? k : k - 1;
  // Ruled lofts and those with two sections are straight, so one step per span is enough. Four
  // open sections otherwise give 3 spans of 8 steps and a last ring, 25 stages.
  int sub = options.ruled() || k == 2 ? 1 : 8;
  // The curve needs a neighbour before and after each span. A closed loft wraps, so -1 of 4 rings
  // becomes ring 3; an open one repeats its end ring.
  auto ringAt = [&](long i) -> const std::vector<AcGePoint3d>& {
    if (wrap) return rings[((i % static_cast<long>(k)) + k) % k];
    return rings[std::clamp<long>(i, 0, static_cast<long>(k) - 1)];
  };
  for (size_t s = 0; s < spans; ++s)
    for (int j = 0; j < sub; ++j) {
      // The section itself is taken at the start of a span, so the loft passes through it without
      // rounding.
      if (j == 0) {
        stages.push_back(rings[s]);
        continue;
      }
      std::vector<AcGePoint3d> ring(n);
      for (size_t i = 0; i < n; ++i)
        ring[i] = catmullRom(ringAt(long(s) - 1)[i], ringAt(long(s))[i], ringAt(long(s) + 1)[i], ringAt(long(s) + 2)[i],
                             double(j) / sub);
      stages.push_back(std::move(ring));
    }
  // The loop above leaves out the end of the last span. For a closed loft that end is the first
  // ring again, which joins the mesh to its start.
  stages.push_back(wrap ? rings[0] : rings[k - 1]);
  MeshBuilder m;
  // Open sections get no quad from their last point back to the first.
  size_t across = closedSections ? n : n - 1;
  for (size_t s = 0; s + 1 < stages.size(); ++s)
    for (size_t i = 0; i < across; ++i)
      m.quad(stages[s][i], stages[s][(i + 1) % n], stages[s + 1][(i + 1) % n], stages[s + 1][i]);
  if (solid && !wrap) {
    const auto& first = stages.front();
    const auto& last = stages.back();
    // The first cap has two corners swapped so that it faces away from the last one. A closed loft
    // has no ends and gets no caps.
    for (auto& tr : capTriangles(first, newell(first))) m.tri(tr[0], tr[2], tr[1]);
    for (auto& tr : capTriangles(last, newell(last))) m.tri(tr[0], tr[1], tr[2]);
  }
  if (m.t.empty()) return Acad::eGeneralModelingFailure;
  if (solid) {
    if (!isClosed(m.t)) return Acad::eGeneralModelingFailure;
    // A negative volume means the triangles face inwards; swapping two corners of each turns all
    // of them over.
    if (volumeOf(m.v, m.t) < 0)
      for (size_t i = 0; i + 2 < m.t.size(); i += 3) std::swap(m.t[i + 1], m.t[i + 2]);
  }
  v = std::move(m.v);
  t = std::move(m.t);
  return Acad::eOk;
}
}  // namespace cadbody

// ---- surface ----

Acad::ErrorStatus AcDbSurface::setUIsolineDensity(uint16_t n) {
  CHECK_WRITE
  m_uIsolines = n;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSurface::setVIsolineDensity(uint16_t n) {
  CHECK_WRITE
  m_vIsolines = n;
  return Acad::eOk;
}
// Offsets the mesh to both levels and closes the open rims with walls. The caller owns the new
// solid, and the pointer stays null on failure.
Acad::ErrorStatus AcDbSurface::thicken(double thickness, bool bothSides, AcDb3dSolid*& solid) const {
  solid = nullptr;
  if (isNull() || thickness == 0 || !std::isfinite(thickness)) return Acad::eInvalidInput;
  // A thickness of 2 gives levels 2 and 0, and -2 gives 0 and -2. With both sides it is applied
  // each way, so 2 gives levels 2 and -2, 4 in all.
  double hi = bothSides ? std::fabs(thickness) : std::max(thickness, 0.0);
  double lo = bothSides ? -std::fabs(thickness) : std::min(thickness, 0.0);
  // Corners move along their area-weighted normals.
  std::vector<AcGeVector3d> normals(m_vertices.size());
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    const AcGePoint3d& a = m_vertices[m_triangles[i]];
    // The cross product's length is twice the triangle's area, so adding it unnormalised gives the
    // area weighting.
    AcGeVector3d c = (m_vertices[m_triangles[i + 1]] - a).crossProduct(m_vertices[m_triangles[i + 2]] - a);
    for (int k = 0; k < 3; ++k) normals[m_triangles[i + k]] += c;
  }
  std::vector<AcGePoint3d> up(m_vertices.size()), down(m_vertices.size());
  for (size_t i = 0; i < m_vertices.size(); ++i) {
    // A corner whose normals cancel out has no direction to move in and stays in place on both
    // levels.
    AcGeVector3d n = normals[i].isZeroLength() ? normals[i] : normals[i].normal();
    up[i] = m_vertices[i] + n * hi;
    down[i] = m_vertices[i] + n * lo;
  }
  cadbody::MeshBuilder m;
  std::vector<int> all(m_triangles.size() / 3);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    m.tri(up[m_triangles[i]], up[m_triangles[i + 1]], up[m_triangles[i + 2]]);
    // The lower copy is wound the other way round, so that both skins face out of the solid.
    m.tri(down[m_triangles[i]], down[m_triangles[i + 2]], down[m_triangles[i + 1]]);
  }
  // Each open rim gets a wall from the lower copy to the upper one, which is what lets the closed
  // test below succeed for an open surface.
  for (const auto& loop : cadbody::boundaryLoops(m_triangles, all)) {
    std::vector<std::vector<AcGePoint3d>> a(1), b(1);
    for (int32_t i : loop) a[0].push_back(down[i]), b[0].push_back(up[i]);
    cadbody::walls(m, a, b);
  }
  if (m.t.empty() || !cadbody::isClosed(m.t)) return Acad::eGeneralModelingFailure;
  auto* s = new AcDb3dSolid;
  s->setPropertiesFrom(this);
  s->cadhostSetMesh(std::move(m.v), std::move(m.t));
  solid = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSurface::convertToRegion(AcArray<AcDbEntity*>& regions) {
  AcDbVoidPtrArray parts;
  Acad::ErrorStatus es = explodeToRegions(parts);
  // Regions made before an error are still handed over, so the caller must look after the array's
  // entries whatever the status.
  for (void* p : parts) regions.append(static_cast<AcDbEntity*>(p));
  return es;
}
Acad::ErrorStatus AcDbSurface::subExplode(AcDbVoidPtrArray& out) const { return explodeToRegions(out); }
// The fields have no tags, so dwgInFields() must read them in this same order, with the mesh
// first.
Acad::ErrorStatus AcDbSurface::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbMeshBody::dwgOutFields(f);
  f->writeUInt16(m_uIsolines);
  f->writeUInt16(m_vIsolines);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSurface::dwgInFields(AcDbDwgFiler* f) {
  Acad::ErrorStatus es = AcDbMeshBody::dwgInFields(f);
  if (es != Acad::eOk) return es;
  f->readUInt16(&m_uIsolines);
  f->readUInt16(&m_vIsolines);
  return f->filerStatus();
}
void AcDbSurface::dxfOutTail(AcDbDxfFiler* f) const {
  f->writeInt16(71, static_cast<int16_t>(m_uIsolines));
  f->writeInt16(72, static_cast<int16_t>(m_vIsolines));
}
void AcDbSurface::dxfInTail(const AcDbDxfGroup& g) {
  // The value is limited before it is narrowed: 70000 becomes 65535 instead of wrapping round to
  // 4464.
  if (g.code == 71) m_uIsolines = static_cast<uint16_t>(std::clamp<int64_t>(g.integer, 0, 65535));
  if (g.code == 72) m_vIsolines = static_cast<uint16_t>(std::clamp<int64_t>(g.integer, 0, 65535));
}

// ---- lofted surface ----

Acad::ErrorStatus AcDbLoftedSurface::createLoftedSurface(AcArray<AcDbEntity*>& sections, AcArray<AcDbEntity*>& guides,
                                                         AcDbEntity* path, AcDbLoftOptions& options) {
  CHECK_WRITE
  if (!guides.isEmpty() || path) return Acad::eNotApplicable;
  std::vector<AcGePoint3d> v;
  std::vector<int32_t> t;
  // The mesh is built in local arrays, so a failed loft leaves the current surface as it was.
  Acad::ErrorStatus es = cadbody::loftMesh(sections, options, false, v, t);
  if (es != Acad::eOk) return es;
  cadhostSetMesh(std::move(v), std::move(t));
  return Acad::eOk;
}
// The lofted surface's own subclass: the identity placement of its sections.
void AcDbLoftedSurface::dxfOutTail(AcDbDxfFiler* f) const {
  AcDbSurface::dxfOutTail(f);
  f->writeString(100, "AcDbLoftedSurface");
  // Every fifth of the 16 values, at 0, 5, 10 and 15, lies on the diagonal of a 4 by 4 matrix.
  for (int i = 0; i < 16; ++i) f->writeDouble(40, i % 5 == 0 ? 1.0 : 0.0);
  f->writeInt16(70, 0);
}

// ---- body ----

Acad::ErrorStatus AcDbBody::subExplode(AcDbVoidPtrArray& out) const { return explodeToRegions(out); }

// ---- polygon mesh ----

bool AcDbSubDMesh::triangulate() {
  // Each face in m_faces is a corner count followed by that many point indices. It is cut into a
  // fan from its first corner: 4, 0, 1, 2, 3 gives the triangles 0, 1, 2 and 0, 2, 3. The indices
  // are not tested here, so the list must have passed assign().
  std::vector<int32_t> t;
  for (size_t i = 0; i < m_faces.size();) {
    int32_t n = m_faces[i];
    for (int32_t k = 1; k + 1 < n; ++k) t.push_back(m_faces[i + 1]), t.push_back(m_faces[i + 1 + k]), t.push_back(m_faces[i + 2 + k]);
    i += n + 1;
  }
  m_vertices = m_points;
  m_triangles = std::move(t);
  return true;
}
Acad::ErrorStatus AcDbSubDMesh::setSubDMesh(const AcGePoint3dArray& vertices, const AcArray<int32_t>& faces, int level) {
  CHECK_WRITE
  if (level != 0) return Acad::eNotApplicable;  // no smoothing: the faces are kept as given
  return assign(vertices, faces);
}
// The whole list is checked before anything is stored, so bad input leaves the mesh unchanged.
// Normals and textures belong to the old points and are dropped, so they must be set after this
// call.
Acad::ErrorStatus AcDbSubDMesh::assign(const AcGePoint3dArray& vertices, const AcArray<int32_t>& faces) {
  size_t nv = static_cast<size_t>(vertices.length());
  for (int i = 0; i < faces.length();) {
    int32_t n = faces[i];
    // The last corner index sits at i + n and must exist: 3, 0, 1 is refused because index 3 lies
    // past its end.
    if (n < 3 || i + n >= faces.length()) return Acad::eInvalidInput;
    for (int k = 1; k <= n; ++k)
      if (faces[i + k] < 0 || static_cast<size_t>(faces[i + k]) >= nv) return Acad::eInvalidInput;
    i += n + 1;
  }
  if (faces.isEmpty()) return Acad::eInvalidInput;
  m_points.assign(vertices.begin(), vertices.end());
  m_faces.assign(faces.begin(), faces.end());
  m_normals.clear();
  m_textures.clear();
  triangulate();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::setVertexNormalArray(const AcGeVector3dArray& normals) {
  CHECK_WRITE
  if (static_cast<size_t>(normals.length()) != m_points.size()) return Acad::eInvalidInput;
  m_normals.assign(normals.begin(), normals.end());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::setVertexTextureArray(const AcGePoint3dArray& textures) {
  CHECK_WRITE
  if (static_cast<size_t>(textures.length()) != m_points.size()) return Acad::eInvalidInput;
  m_textures.assign(textures.begin(), textures.end());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::getVertices(AcGePoint3dArray& out) const {
  out.removeAll();
  for (const AcGePoint3d& p : m_points) out.append(p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::getFaceArray(AcArray<int32_t>& out) const {
  out.removeAll();
  for (int32_t i : m_faces) out.append(i);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::getVertexNormalArray(AcGeVector3dArray& out) const {
  out.removeAll();
  for (const AcGeVector3d& n : m_normals) out.append(n);
  // Without normals the output is emptied and the status is an error, so callers can tell this
  // from a mesh that has them.
  return m_normals.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::getVertexTextureArray(AcGePoint3dArray& out) const {
  out.removeAll();
  for (const AcGePoint3d& p : m_textures) out.append(p);
  return m_textures.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::numOfVertices(int32_t& n) const {
  n = static_cast<int32_t>(m_points.size());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::numOfFaces(int32_t& n) const {
  n = 0;
  // The entries are counts and corners mixed, so the faces are counted by stepping from one count
  // to the next.
  for (size_t i = 0; i < m_faces.size(); i += m_faces[i] + 1) ++n;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::convertToSolid(bool, bool, AcDb3dSolid*& solid) const {
  solid = nullptr;
  // Faces that were given their own copies of shared corners are joined first.
  cadbody::MeshBuilder m;
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3)
    m.tri(m_vertices[m_triangles[i]], m_vertices[m_triangles[i + 1]], m_vertices[m_triangles[i + 2]]);
  // A solid needs a boundary without gaps, so an open mesh is refused here; convertToSurface()
  // accepts it.
  if (m.t.empty() || !cadbody::isClosed(m.t)) return Acad::eDegenerateGeometry;
  if (cadbody::volumeOf(m.v, m.t) < 0)
    for (size_t i = 0; i + 2 < m.t.size(); i += 3) std::swap(m.t[i + 1], m.t[i + 2]);
  auto* s = new AcDb3dSolid;
  s->setPropertiesFrom(this);
  s->cadhostSetMesh(std::move(m.v), std::move(m.t));
  solid = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::convertToSurface(bool, bool, AcDbSurface*& surface) const {
  surface = nullptr;
  cadbody::MeshBuilder m;
  // Shared corners are joined as for a solid, but the triangles keep their given winding, since an
  // open surface has no inside to turn them by.
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3)
    m.tri(m_vertices[m_triangles[i]], m_vertices[m_triangles[i + 1]], m_vertices[m_triangles[i + 2]]);
  if (m.t.empty()) return Acad::eDegenerateGeometry;
  auto* s = new AcDbSurface;
  s->setPropertiesFrom(this);
  s->cadhostSetMesh(std::move(m.v), std::move(m.t));
  surface = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::subTransformBy(const AcGeMatrix3d& m) {
  for (AcGePoint3d& p : m_points) p = m * p;
  for (AcGeVector3d& n : m_normals) {
    n.transformBy(m);
    // Scaling changes the length of a normal, so it is made unit again; one flattened to zero
    // cannot be and is left alone.
    if (!n.isZeroLength()) n.normalize();
  }
  // A mirror would turn the faces inside out, so each corner list is reversed behind its count: 4,
  // 0, 1, 2, 3 becomes 4, 3, 2, 1, 0.
  if (m.det() < 0)
    for (size_t i = 0; i < m_faces.size(); i += m_faces[i] + 1) std::reverse(m_faces.begin() + i + 1, m_faces.begin() + i + 1 + m_faces[i]);
  triangulate();
  return Acad::eOk;
}
// Faces of three or four corners become one entity each, larger ones a fan of triangles, so five
// corners give three. The new entities are appended for the caller.
Acad::ErrorStatus AcDbSubDMesh::subExplode(AcDbVoidPtrArray& out) const {
  for (size_t i = 0; i < m_faces.size(); i += m_faces[i] + 1) {
    int32_t n = m_faces[i];
    const int32_t* c = &m_faces[i + 1];
    if (n == 3 || n == 4) {
      auto* f = n == 3 ? new AcDbFace(m_points[c[0]], m_points[c[1]], m_points[c[2]])
                       : new AcDbFace(m_points[c[0]], m_points[c[1]], m_points[c[2]], m_points[c[3]]);
      f->setPropertiesFrom(this);
      out.append(f);
      continue;
    }
    for (int32_t k = 1; k + 1 < n; ++k) {
      auto* f = new AcDbFace(m_points[c[0]], m_points[c[k]], m_points[c[k + 1]]);
      f->setPropertiesFrom(this);
      out.append(f);
    }
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSubDMesh::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeUInt32(static_cast<uint32_t>(m_points.size()));
  for (const AcGePoint3d& p : m_points) f->writePoint3d(p);
  f->writeUInt32(static_cast<uint32_t>(m_faces.size()));
  for (int32_t i : m_faces) f->writeInt32(i);
  f->writeUInt32(static_cast<uint32_t>(m_normals.size()));
  for (const AcGeVector3d& n : m_normals) f->writeVector3d(n);
  f->writeUInt32(static_cast<uint32_t>(m_textures.size()));
  for (const AcGePoint3d& p : m_textures) f->writePoint3d(p);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSubDMesh::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  // Everything is read into local lists first, so a stream that breaks off leaves the current
  // points and faces in place.
  std::vector<AcGePoint3d> pts, tex;
  std::vector<int32_t> faces;
  std::vector<AcGeVector3d> normals;
  uint32_t n = 0;
  if (f->readCount(&n, 24) != Acad::eOk) return f->filerStatus();
  pts.assign(n, AcGePoint3d());
  for (AcGePoint3d& p : pts) f->readPoint3d(&p);
  if (f->readCount(&n, 4) != Acad::eOk) return f->filerStatus();
  faces.assign(n, 0);
  for (int32_t& i : faces) f->readInt32(&i);
  if (f->readCount(&n, 24) != Acad::eOk) return f->filerStatus();
  normals.assign(n, AcGeVector3d());
  for (AcGeVector3d& v : normals) f->readVector3d(&v);
  if (f->readCount(&n, 24) != Acad::eOk) return f->filerStatus();
  tex.assign(n, AcGePoint3d());
  for (AcGePoint3d& p : tex) f->readPoint3d(&p);
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  AcGePoint3dArray pa;
  AcArray<int32_t> fa;
  for (const AcGePoint3d& p : pts) pa.append(p);
  for (int32_t i : faces) fa.append(i);
  m_points.clear(), m_faces.clear(), m_vertices.clear(), m_triangles.clear();
  // A mesh stored without faces is read as empty, and its points are dropped too.
  if (!faces.empty() && assign(pa, fa) != Acad::eOk) {
    f->setFilerStatus(Acad::eInvalidMeshVertexIndex);
    return f->filerStatus();
  }
  // This has to follow assign(), which clears both lists. A list whose length does not match the
  // points is ignored.
  if (normals.size() == m_points.size()) m_normals = std::move(normals);
  if (tex.size() == m_points.size()) m_textures = std::move(tex);
  return Acad::eOk;
}
// The drawing format's MESH: level-0 vertices and faces, no edges or creases.
Acad::ErrorStatus AcDbSubDMesh::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbSubDMesh");
  f->writeInt16(71, 2);
  f->writeInt16(72, 0);
  f->writeInt32(91, 0);
  f->writeInt32(92, static_cast<int32_t>(m_points.size()));
  for (const AcGePoint3d& p : m_points) f->writePoint3d(10, p);
  // The number counts list entries, not faces: a single quad gives 5, its corner count and four
  // indices.
  f->writeInt32(93, static_cast<int32_t>(m_faces.size()));
  for (int32_t i : m_faces) f->writeInt32(90, i);
  f->writeInt32(94, 0);
  f->writeInt32(95, 0);
  f->writeInt32(90, 0);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSubDMesh::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcGePoint3dArray pts;
  AcArray<int32_t> faces;
  AcDbDxfGroup g;
  // Counts only say how many of the following groups belong to each list.
  enum { kNone, kFaces, kEdges } list = kNone;
  int64_t left = 0;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) {
      pts.append(g.point);
    } else if (g.code == 93) {
      list = kFaces, left = g.integer;
    } else if (g.code == 94) {
      // An edge is two indices, hence the doubling. Its groups share code 90 with the faces and
      // are counted down only to be skipped.
      list = kEdges, left = 2 * g.integer;
    } else if (g.code == 90) {
      if (list == kFaces && left > 0) faces.append(static_cast<int32_t>(g.integer));
      // Once a list has run out, further groups of code 90 belong to nothing here and are passed
      // over, such as the closing zero dxfOutFields() writes.
      if (left > 0 && --left == 0) list = kNone;
    }
  }
  m_points.clear(), m_faces.clear(), m_normals.clear(), m_textures.clear();
  m_vertices.clear(), m_triangles.clear();
  // Points without faces give an empty mesh, and that is no error.
  if (faces.isEmpty()) return Acad::eOk;
  if (assign(pts, faces) != Acad::eOk) {
    f->setError(Acad::eInvalidMeshVertexIndex, "a mesh face names a corner outside its %d corners", pts.length());
    return Acad::eInvalidMeshVertexIndex;
  }
  return Acad::eOk;
}
