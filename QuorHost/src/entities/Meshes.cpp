#include <cstdlib>
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyFaceMesh.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex, AcDbVertex, 0, 0, 0, VERTEX, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbFaceRecord, AcDbVertex, 0, 0, 0, VERTEX, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMeshVertex, AcDbVertex, 0, 0, 0, VERTEX, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbEntity, 0, 0, 0, POLYLINE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMesh, AcDbEntity, 0, 0, 0, POLYLINE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
// Moves a vertex, opening it for write when it is in a database and not open yet.
template <class V>
void moveVertex(V* v, const AcGeMatrix3d& m) {
  V* target = v;
  bool opened = v->database() && !v->isWriteEnabled();
  if (opened && acdbOpenObject(target, v->objectId(), AcDb::kForWrite) != Acad::eOk) return;
  target->setPosition(m * v->position());
  if (opened) target->close();
}
template <class V>
Acad::ErrorStatus dxfPosition(V* v, AcDbDxfFiler* f, AcGePoint3d& pos) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk)
    if (g.code == 10) pos = g.point;
  (void)v;
  return Acad::eOk;
}
}  // namespace

// ---- vertices and face records ----

Acad::ErrorStatus AcDbPolyFaceMeshVertex::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
Acad::ErrorStatus AcDbPolyFaceMeshVertex::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyFaceMeshVertex::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_position);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyFaceMeshVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbVertex");
  f->writeString(100, "AcDbPolyFaceMeshVertex");
  f->writePoint3d(10, m_position);
  f->writeInt16(70, 192);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyFaceMeshVertex::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  return dxfPosition(this, f, m_position);
}

AcDbFaceRecord::AcDbFaceRecord(int16_t v0, int16_t v1, int16_t v2, int16_t v3, bool e0, bool e1, bool e2, bool e3)
    : m_v{static_cast<int16_t>(e0 ? v0 : -v0), static_cast<int16_t>(e1 ? v1 : -v1),
          static_cast<int16_t>(e2 ? v2 : -v2), static_cast<int16_t>(e3 ? v3 : -v3)} {}
Acad::ErrorStatus AcDbFaceRecord::getVertexAt(int16_t i, int16_t& v) const {
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  v = static_cast<int16_t>(std::abs(m_v[i]));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFaceRecord::setVertexAt(int16_t i, int16_t v) {
  CHECK_WRITE
  if (i < 0 || i > 3 || v < 0) return Acad::eInvalidIndex;
  m_v[i] = static_cast<int16_t>(m_v[i] < 0 ? -v : v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFaceRecord::isEdgeVisibleAt(int16_t i, bool& visible) const {
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  visible = m_v[i] >= 0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFaceRecord::makeEdgeVisibleAt(int16_t i) {
  CHECK_WRITE
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  m_v[i] = static_cast<int16_t>(std::abs(m_v[i]));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFaceRecord::makeEdgeInvisibleAt(int16_t i) {
  CHECK_WRITE
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  m_v[i] = static_cast<int16_t>(-std::abs(m_v[i]));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFaceRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  for (int16_t v : m_v) f->writeInt16(v);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbFaceRecord::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  for (int16_t& v : m_v) f->readInt16(&v);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbFaceRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbFaceRecord");
  f->writePoint3d(10, AcGePoint3d());
  f->writeInt16(70, 128);
  for (int i = 0; i < 4; ++i)
    if (m_v[i] != 0) f->writeInt16(71 + i, m_v[i]);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbFaceRecord::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk)
    if (g.code >= 71 && g.code <= 74) m_v[g.code - 71] = static_cast<int16_t>(g.integer);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMeshVertex::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
Acad::ErrorStatus AcDbPolygonMeshVertex::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolygonMeshVertex::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_position);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolygonMeshVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbVertex");
  f->writeString(100, "AcDbPolygonMeshVertex");
  f->writePoint3d(10, m_position);
  f->writeInt16(70, 64);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolygonMeshVertex::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  return dxfPosition(this, f, m_position);
}

// ---- polyface mesh ----

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbObjectId& id, AcDbPolyFaceMeshVertex* v) {
  return appendVertexImpl(id, v);
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* f) {
  AcDbObjectId id;
  return appendFaceRecord(id, f);
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbObjectId& id, AcDbFaceRecord* f) {
  return appendVertexImpl(id, f);
}
int16_t AcDbPolyFaceMesh::numVertices() const {
  int16_t n = 0;
  for (AcDbVertex* v : cadhostVertices()) n += AcDbPolyFaceMeshVertex::cast(v) ? 1 : 0;
  return n;
}
int16_t AcDbPolyFaceMesh::numFaces() const {
  int16_t n = 0;
  for (AcDbVertex* v : cadhostVertices()) n += AcDbFaceRecord::cast(v) ? 1 : 0;
  return n;
}
std::vector<AcGePoint3d> AcDbPolyFaceMesh::worldPoints() const {
  std::vector<AcGePoint3d> out;
  for (AcDbVertex* v : cadhostVertices())
    if (auto* p = AcDbPolyFaceMeshVertex::cast(v)) out.push_back(p->position());
  return out;
}
Acad::ErrorStatus AcDbPolyFaceMesh::subTransformBy(const AcGeMatrix3d& m) {
  for (AcDbVertex* v : cadhostVertices())
    if (auto* p = AcDbPolyFaceMeshVertex::cast(v)) moveVertex(p, m);
  return Acad::eOk;
}
// One 3-D face per face record, its hidden edges hidden.
Acad::ErrorStatus AcDbPolyFaceMesh::subExplode(AcDbVoidPtrArray& out) const {
  std::vector<AcGePoint3d> pts = worldPoints();
  for (AcDbVertex* v : cadhostVertices()) {
    auto* fr = AcDbFaceRecord::cast(v);
    if (!fr) continue;
    AcGePoint3d c[4];
    bool vis[4];
    int used = 0;
    for (int16_t i = 0; i < 4; ++i) {
      int16_t k = 0;
      fr->getVertexAt(i, k);
      fr->isEdgeVisibleAt(i, vis[i]);
      if (k < 1 || k > static_cast<int16_t>(pts.size())) break;
      c[used++] = pts[k - 1];
    }
    if (used < 3) continue;
    if (used == 3) c[3] = c[2];
    auto* face = new AcDbFace(c[0], c[1], c[2], c[3], vis[0], vis[1], vis[2], used == 4 ? vis[3] : vis[2]);
    face->setPropertiesFrom(this);
    out.append(face);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyFaceMesh::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const AcGePoint3d& p : worldPoints()) e.addPoint(p);
  return e.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}
bool AcDbPolyFaceMesh::subWorldDraw(AcGiWorldDraw* d) {
  std::vector<AcGePoint3d> pts = worldPoints();
  std::vector<int32_t> tris;
  for (AcDbVertex* v : cadhostVertices()) {
    auto* fr = AcDbFaceRecord::cast(v);
    if (!fr) continue;
    int16_t k[4] = {0, 0, 0, 0};
    for (int16_t i = 0; i < 4; ++i) fr->getVertexAt(i, k[i]);
    auto ok = [&](int16_t x) { return x >= 1 && x <= static_cast<int16_t>(pts.size()); };
    if (!ok(k[0]) || !ok(k[1]) || !ok(k[2])) continue;
    tris.insert(tris.end(), {k[0] - 1, k[1] - 1, k[2] - 1});
    if (ok(k[3])) tris.insert(tris.end(), {k[0] - 1, k[2] - 1, k[3] - 1});
  }
  if (!tris.empty())
    d->geometry().mesh(static_cast<uint32_t>(pts.size()), pts.data(), static_cast<uint32_t>(tris.size() / 3),
                       tris.data());
  return true;
}
Acad::ErrorStatus AcDbPolyFaceMesh::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbPolyFaceMesh");
  f->writeInt16(66, 1);
  f->writePoint3d(10, AcGePoint3d());
  f->writeInt16(70, 64);
  f->writeInt16(71, numVertices());
  f->writeInt16(72, numFaces());
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyFaceMesh::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
  }
  return Acad::eOk;
}

// ---- polygon mesh ----

AcDbPolygonMesh::AcDbPolygonMesh(AcDb::PolyMeshType type, int16_t m, int16_t n, const AcGePoint3dArray& pts,
                                 bool mClosed, bool nClosed)
    : m_type(type), m_m(m), m_n(n), m_mClosed(mClosed), m_nClosed(nClosed) {
  for (const AcGePoint3d& p : pts) m_pending.push_back(new AcDbPolygonMeshVertex(p));
}
Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}
Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbObjectId& id, AcDbPolygonMeshVertex* v) {
  return appendVertexImpl(id, v);
}
Acad::ErrorStatus AcDbPolygonMesh::setMSize(int16_t m) {
  CHECK_WRITE
  if (m < 2) return Acad::eInvalidInput;
  m_m = m;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::setNSize(int16_t n) {
  CHECK_WRITE
  if (n < 2) return Acad::eInvalidInput;
  m_n = n;
  return Acad::eOk;
}
std::vector<AcGePoint3d> AcDbPolygonMesh::worldPoints() const {
  std::vector<AcGePoint3d> out;
  for (AcDbVertex* v : cadhostVertices())
    if (auto* p = AcDbPolygonMeshVertex::cast(v)) out.push_back(p->position());
  return out;
}
std::vector<std::array<int, 4>> AcDbPolygonMesh::quads() const {
  std::vector<std::array<int, 4>> out;
  int count = static_cast<int>(worldPoints().size());
  if (m_m < 2 || m_n < 2 || count < m_m * m_n) return out;
  int rows = m_mClosed ? m_m : m_m - 1, cols = m_nClosed ? m_n : m_n - 1;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      int i1 = (i + 1) % m_m, j1 = (j + 1) % m_n;
      out.push_back({i * m_n + j, i * m_n + j1, i1 * m_n + j1, i1 * m_n + j});
    }
  return out;
}
Acad::ErrorStatus AcDbPolygonMesh::subTransformBy(const AcGeMatrix3d& m) {
  for (AcDbVertex* v : cadhostVertices())
    if (auto* p = AcDbPolygonMeshVertex::cast(v)) moveVertex(p, m);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::subExplode(AcDbVoidPtrArray& out) const {
  std::vector<AcGePoint3d> pts = worldPoints();
  for (const auto& q : quads()) {
    auto* face = new AcDbFace(pts[q[0]], pts[q[1]], pts[q[2]], pts[q[3]]);
    face->setPropertiesFrom(this);
    out.append(face);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolygonMesh::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const AcGePoint3d& p : worldPoints()) e.addPoint(p);
  return e.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}
bool AcDbPolygonMesh::subWorldDraw(AcGiWorldDraw* d) {
  std::vector<AcGePoint3d> pts = worldPoints();
  std::vector<int32_t> tris;
  for (const auto& q : quads()) tris.insert(tris.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  if (!tris.empty())
    d->geometry().mesh(static_cast<uint32_t>(pts.size()), pts.data(), static_cast<uint32_t>(tris.size() / 3),
                       tris.data());
  return true;
}
Acad::ErrorStatus AcDbPolygonMesh::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbVertexedPolyline::dwgOutFields(f);
  f->writeInt16(static_cast<int16_t>(m_type));
  f->writeInt16(m_m);
  f->writeInt16(m_n);
  f->writeBool(m_mClosed);
  f->writeBool(m_nClosed);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolygonMesh::dwgInFields(AcDbDwgFiler* f) {
  AcDbVertexedPolyline::dwgInFields(f);
  int16_t t = 0;
  f->readInt16(&t);
  m_type = static_cast<AcDb::PolyMeshType>(t);
  f->readInt16(&m_m);
  f->readInt16(&m_n);
  f->readBool(&m_mClosed);
  f->readBool(&m_nClosed);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolygonMesh::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbPolygonMesh");
  f->writeInt16(66, 1);
  f->writePoint3d(10, AcGePoint3d());
  f->writeInt16(70, static_cast<int16_t>(16 | (m_mClosed ? 1 : 0) | (m_nClosed ? 32 : 0)));
  f->writeInt16(71, m_m);
  f->writeInt16(72, m_n);
  if (m_type != AcDb::kSimpleMesh) f->writeInt16(75, static_cast<int16_t>(m_type));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolygonMesh::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 70) m_mClosed = g.integer & 1, m_nClosed = g.integer & 32;
    else if (g.code == 71) m_m = static_cast<int16_t>(g.integer);
    else if (g.code == 72) m_n = static_cast<int16_t>(g.integer);
    else if (g.code == 75) m_type = static_cast<AcDb::PolyMeshType>(g.integer);
  }
  return Acad::eOk;
}
