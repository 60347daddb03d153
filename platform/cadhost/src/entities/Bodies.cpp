/*
 * Keeps regions and solids as indexed triangle meshes and gives them area, extents, drawing,
 * explosion and two storage forms. The makers (build, createBox, extrude, revolve and the like)
 * feed triangles through MeshBuilder, then move its two arrays into m_vertices and m_triangles.
 * Three entries in a row of m_triangles are one triangle, and their winding tells which side faces
 * out, so mirrored or reversed input has to be turned back. A region also carries an outline and a
 * normal, which extrude and revolve read. Booleans take a detour through the kernel's JSolid and
 * come back as a mesh.
 */
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include "Geom.h"
#include "QuorView/BoolOperator.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, 0, 0, 0, REGION, "")
ACRX_DXF_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, 0, 0, 0, 3DSOLID, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

using namespace cadgeom;

namespace {
// A mesh under construction with its corners welded by exact position.
struct MeshBuilder {
  // Welded corners; a corner's place here is the number that t and index use, so entries must not
  // be removed or reordered.
  std::vector<AcGePoint3d> v;
  // Flat list of corner numbers, three per triangle.
  std::vector<int32_t> t;
  // Finds a corner by its coordinates; only at() adds to it, together with v, which keeps the two
  // in step.
  std::map<std::tuple<double, double, double>, int32_t> index;
  // Coordinates are compared exactly, with no tolerance. Two faces share a corner only if both
  // computed it to the same bits, so callers reuse points or repeat the same arithmetic for a
  // shared edge.
  int32_t at(const AcGePoint3d& p) {
    auto key = std::make_tuple(p.x, p.y, p.z);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    v.push_back(p);
    index.emplace(key, static_cast<int32_t>(v.size() - 1));
    return static_cast<int32_t>(v.size() - 1);
  }
  // The cross product is twice the triangle's area. The test comes before at(), so a dropped
  // triangle leaves no unused corner behind.
  void tri(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
    if ((b - a).crossProduct(c - a).isZeroLength()) return;
    t.push_back(at(a)), t.push_back(at(b)), t.push_back(at(c));
  }
  // Splits along the diagonal a-c, with the corners given in order around the quad. If two
  // neighbours coincide, one half has no area and tri drops it, so callers may pass collapsed
  // quads.
  void quad(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};

// Triangles of a planar outline, counter-clockwise about n (the suite's ear clipping).
std::vector<std::array<AcGePoint3d, 3>> capTriangles(const std::vector<AcGePoint3d>& outline, const AcGeVector3d& n) {
  std::vector<std::array<AcGePoint3d, 3>> out;
  JPoint3dArray contour;
  for (const AcGePoint3d& p : outline) contour.Add(JPoint3d(p.x, p.y, p.z));
  JFace3dArray faces = CGeometry3D::TriangleProcess(contour, JVector(n.x, n.y, n.z));
  for (int i = 0; i < faces.GetSize(); ++i) {
    const JVertexArray& vs = faces[i].m_aVertex;
    // A face with more than three corners is cut as a fan from its first one: four corners give
    // 0,1,2 and 0,2,3.
    for (int k = 1; k + 1 < vs.GetSize(); ++k) {
      std::array<AcGePoint3d, 3> tr{AcGePoint3d(vs[0].m_ptPos.x, vs[0].m_ptPos.y, vs[0].m_ptPos.z),
                                    AcGePoint3d(vs[k].m_ptPos.x, vs[k].m_ptPos.y, vs[k].m_ptPos.z),
                                    AcGePoint3d(vs[k + 1].m_ptPos.x, vs[k + 1].m_ptPos.y, vs[k + 1].m_ptPos.z)};
      // The order that comes back is not relied on: a triangle facing against n has two corners
      // swapped, so callers can count on one winding.
      if ((tr[1] - tr[0]).crossProduct(tr[2] - tr[0]).dotProduct(n) < 0) std::swap(tr[1], tr[2]);
      out.push_back(tr);
    }
  }
  return out;
}

// Newell's normal of a closed outline (its length is twice the area).
AcGeVector3d newell(const std::vector<AcGePoint3d>& p) {
  AcGeVector3d n;
  if (p.empty()) return n;
  // Measuring from the first point keeps large world coordinates out of the products, where they
  // would cost precision.
  AcGePoint3d o = p[0];
  for (size_t i = 0; i < p.size(); ++i) {
    // The index wraps, so the edge from the last point to the first counts too. For the unit
    // square (0,0), (1,0), (1,1), (0,1) the four terms are 0, 1, 1, 0 along z: the sum is 2, twice
    // the area, and points to +z.
    AcGeVector3d a = p[i] - o, b = p[(i + 1) % p.size()] - o;
    n += a.crossProduct(b);
  }
  return n;
}

// Each triangle becomes a separate kernel face, so shared corners are lost here and welded again
// by fromKernel. The caller owns the returned solid.
JSolid* toKernel(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t) {
  JFace3dArray faces;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const AcGePoint3d &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
    faces.Add(JFace3d(JPoint3d(a.x, a.y, a.z), JPoint3d(b.x, b.y, b.z), JPoint3d(c.x, c.y, c.z)));
  }
  return new JSolid(faces);
}
// Kernel faces may have more than three corners and are fanned into triangles. The new mesh is
// collected apart and replaces v and t only at the end.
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
}  // namespace

// ---- the shared mesh ----

Acad::ErrorStatus AcDbMeshBody::getArea(double& area) const {
  // Sums all triangles, so a solid reports its whole surface and a region one side. A unit box has
  // 12 triangles of 0.5 each, giving 6; an empty mesh gives 0 and still eOk.
  area = 0;
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    const AcGePoint3d &a = m_vertices[m_triangles[i]], &b = m_vertices[m_triangles[i + 1]],
                      &c = m_vertices[m_triangles[i + 2]];
    area += 0.5 * (b - a).crossProduct(c - a).length();
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMeshBody::subTransformBy(const AcGeMatrix3d& m) {
  for (AcGePoint3d& p : m_vertices) p = m * p;
  // A mirror turns every triangle inside out: put the winding back.
  if (m.det() < 0)
    for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) std::swap(m_triangles[i + 1], m_triangles[i + 2]);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMeshBody::subGetGeomExtents(AcDbExtents& e) const {
  // The box is reset first, so nothing the caller had in it survives, even when an empty mesh
  // makes the call fail.
  e = AcDbExtents();
  for (const AcGePoint3d& p : m_vertices) e.addPoint(p);
  return m_vertices.empty() ? Acad::eInvalidExtents : Acad::eOk;
}
// One 3-D face per triangle.
Acad::ErrorStatus AcDbMeshBody::subExplode(AcDbVoidPtrArray& out) const {
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    // The new faces are handed over through out as raw pointers; nothing here deletes them.
    auto* f = new AcDbFace(m_vertices[m_triangles[i]], m_vertices[m_triangles[i + 1]], m_vertices[m_triangles[i + 2]]);
    f->setPropertiesFrom(this);
    out.append(f);
  }
  return Acad::eOk;
}
bool AcDbMeshBody::subWorldDraw(AcGiWorldDraw* d) {
  // The draw call takes the number of triangles, not of indices, hence the division by three. An
  // empty body draws nothing and still reports true.
  if (!m_triangles.empty())
    d->geometry().mesh(static_cast<uint32_t>(m_vertices.size()), m_vertices.data(),
                       static_cast<uint32_t>(m_triangles.size() / 3), m_triangles.data());
  return true;
}
// dwgInFields reads in exactly this order, so a change here needs the same change there. The
// second count is the number of indices, three times the number of triangles.
Acad::ErrorStatus AcDbMeshBody::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeUInt32(static_cast<uint32_t>(m_vertices.size()));
  for (const AcGePoint3d& p : m_vertices) f->writePoint3d(p);
  f->writeUInt32(static_cast<uint32_t>(m_triangles.size()));
  for (int32_t i : m_triangles) f->writeInt32(i);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMeshBody::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  uint32_t n = 0;
  // The count is checked before the array is sized from it; a failed count returns with the old
  // vertices still in place.
  if (f->readCount(&n, 24) != Acad::eOk) return f->filerStatus();
  m_vertices.assign(n, AcGePoint3d());
  for (AcGePoint3d& p : m_vertices) f->readPoint3d(&p);
  if (f->readCount(&n, 4) != Acad::eOk) return f->filerStatus();
  m_triangles.assign(n, 0);
  for (int32_t& i : m_triangles) f->readInt32(&i);
  // The other methods index m_vertices without a check, so a bad index has to be reported here.
  // One is enough to fail the read, hence the break.
  for (int32_t i : m_triangles)
    if (i < 0 || static_cast<size_t>(i) >= m_vertices.size()) {
      f->setFilerStatus(Acad::eInvalidMeshVertexIndex);
      break;
    }
  return f->filerStatus();
}
// Lines "v x y z", "t a b c" (and the region's "o x y z" outline) in group 1.
Acad::ErrorStatus AcDbMeshBody::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbModelerGeometry");
  f->writeInt16(70, 1);
  // With %.17g a double takes at most 24 characters, so the longest line is about 76 and fits.
  // Seventeen significant digits bring the same double back when read.
  char buf[128];
  // The marker line must come first: dxfInFields ignores body text until it has seen it.
  f->writeString(1, "QUORMESH 1");
  for (const AcGePoint3d& p : m_vertices) {
    std::snprintf(buf, sizeof buf, "v %.17g %.17g %.17g", p.x, p.y, p.z);
    f->writeString(1, buf);
  }
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    std::snprintf(buf, sizeof buf, "t %d %d %d", m_triangles[i], m_triangles[i + 1], m_triangles[i + 2]);
    f->writeString(1, buf);
  }
  std::vector<std::string> extra;
  // Subclass lines follow the mesh lines and come before the subclass marker, so they stay within
  // the same run of text groups.
  extraLines(extra);
  for (const std::string& l : extra) f->writeString(1, l);
  f->writeString(100, subclassName());
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMeshBody::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  m_vertices.clear();
  m_triangles.clear();
  bool ours = false;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code != 1 && g.code != 3) continue;
    // Comparing rfind with position 0 is a starts-with test, so whatever follows the word, such as
    // the number, is not checked.
    if (g.text.rfind("QUORMESH", 0) == 0) {
      ours = true;
      continue;
    }
    if (!ours) continue;  // another program's body data: nothing this host can show
    std::istringstream in(g.text);
    char kind = 0;
    in >> kind;
    if (kind == 'v') {
      AcGePoint3d p;
      in >> p.x >> p.y >> p.z;
      m_vertices.push_back(p);
    } else if (kind == 't') {
      int32_t a = 0, b = 0, c = 0;
      in >> a >> b >> c;
      m_triangles.push_back(a), m_triangles.push_back(b), m_triangles.push_back(c);
    } else {
      // Lines of another kind go to the subclass; this is how a region gets its outline back.
      readExtraLine(g.text);
    }
  }
  // Checked only after the last line, because a triangle may be listed before the corners it
  // names. On a bad index all triangles are dropped, while the vertices stay.
  for (int32_t i : m_triangles)
    if (i < 0 || static_cast<size_t>(i) >= m_vertices.size()) {
      f->setError(Acad::eInvalidMeshVertexIndex, "a triangle names corner %d of %zu", i, m_vertices.size());
      m_triangles.clear();
      return Acad::eInvalidMeshVertexIndex;
    }
  return Acad::eOk;
}

// ---- region ----

bool AcDbRegion::build(std::vector<AcGePoint3d> outline, const AcGeVector3d& hint) {
  // A repeated closing point would add an edge of no length. The outline is a copy, so dropping
  // the point or reversing the order does not touch the caller's list.
  if (outline.size() > 1 && outline.front().isEqualTo(outline.back())) outline.pop_back();
  if (outline.size() < 3) return false;
  // Points on one line, or loops whose areas cancel out, have no normal and are refused.
  AcGeVector3d n = newell(outline);
  if (n.isZeroLength()) return false;
  // Counter-clockwise about the normal, the normal on the side of the hint.
  if (!hint.isZeroLength() && n.dotProduct(hint) < 0) std::reverse(outline.begin(), outline.end());
  // Computed again because the reversal above may have flipped it.
  m_normal = newell(outline).normal();
  MeshBuilder m;
  for (auto& tr : capTriangles(outline, m_normal)) m.tri(tr[0], tr[1], tr[2]);
  if (m.t.empty()) return false;
  // Members are set only after the last check, so a failed build leaves the region as it was.
  m_outline = std::move(outline);
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return true;
}

// A closed curve becomes a region by itself; open ones are strung together in chain until its end
// meets its start. Curves must therefore come in order around the outline. The first piece keeps
// its own direction, so the second has to touch its end point, not its start.
Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions) {
  std::vector<AcGePoint3d> chain;
  AcGeVector3d hint;
  int made = 0;
  // Passes a finished region to the caller or deletes a failed one. In both cases the points are
  // cleared, which readies chain for the next outline.
  auto finish = [&](std::vector<AcGePoint3d>& pts, const AcGeVector3d& h) {
    auto* r = new AcDbRegion;
    if (r->build(pts, h)) {
      regions.append(r);
      ++made;
    } else {
      delete r;
    }
    pts.clear();
  };
  for (void* p : curves) {
    auto* c = AcDbCurve::cast(static_cast<AcRxObject*>(p));
    if (!c) continue;
    AcGePoint3dArray pts;
    // Curved pieces enter as sample points, so the region's edges are chords. A curve that cannot
    // be sampled is skipped and leaves the chain unbroken.
    if (c->getSamplePoints(64, pts) != Acad::eOk || pts.isEmpty()) continue;
    AcGeVector3d n;
    // Only a light polyline supplies a normal. For other curves n stays zero, and build then takes
    // the side given by the direction of the points.
    if (auto* pl = AcDbPolyline::cast(c)) n = pl->normal();
    AcGePoint3d s, e;
    c->getStartPoint(s);
    c->getEndPoint(e);
    // Handled with its own point list, so a closed curve between open pieces does not disturb the
    // chain being built.
    if (c->isClosed() || s.isEqualTo(e)) {
      std::vector<AcGePoint3d> own(pts.begin(), pts.end());
      finish(own, n);
      continue;
    }
    // Open pieces join a chain when they start where it ends (or end where it ends).
    std::vector<AcGePoint3d> piece(pts.begin(), pts.end());
    // With a chain ending at (1,0), a piece from (1,1) to (1,0) is reversed and joined. A piece
    // touching with neither end discards the chain and begins a new one.
    if (!chain.empty() && !chain.back().isEqualTo(piece.front())) {
      if (chain.back().isEqualTo(piece.back())) std::reverse(piece.begin(), piece.end());
      else chain.clear();
    }
    // The joint is both the chain's last point and the piece's first; one of them has to go.
    if (!chain.empty()) chain.pop_back();
    chain.insert(chain.end(), piece.begin(), piece.end());
    if (!n.isZeroLength()) hint = n;
    if (chain.size() > 2 && chain.front().isEqualTo(chain.back())) finish(chain, hint);
  }
  // One region is enough for eOk, so curves left over in an open chain are not reported.
  return made > 0 ? Acad::eOk : Acad::eInvalidInput;
}
Acad::ErrorStatus AcDbRegion::getPerimeter(double& p) const {
  p = 0;
  // The wrapped index adds the closing edge. Curved edges are measured along their chords.
  for (size_t i = 0; i < m_outline.size(); ++i) p += m_outline[i].distanceTo(m_outline[(i + 1) % m_outline.size()]);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& n) const {
  n = m_normal;
  return m_outline.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane) const {
  if (m_outline.empty()) return Acad::eDegenerateGeometry;
  plane = AcGePlane(m_outline[0], m_normal);
  return Acad::eOk;
}
// The base turns the triangles back after a mirror, and the outline must be reversed with them or
// the two would face opposite ways. Mirroring x on a counter-clockwise square makes it clockwise;
// the reversal restores +z. The normal is then taken from the moved points, so it stays a unit
// vector under scaling.
Acad::ErrorStatus AcDbRegion::subTransformBy(const AcGeMatrix3d& m) {
  AcDbMeshBody::subTransformBy(m);
  for (AcGePoint3d& p : m_outline) p = m * p;
  if (m.det() < 0) std::reverse(m_outline.begin(), m_outline.end());
  m_normal = newell(m_outline).normal();
  return Acad::eOk;
}
// The outline as a closed light polyline.
Acad::ErrorStatus AcDbRegion::subExplode(AcDbVoidPtrArray& out) const {
  if (m_outline.empty()) return Acad::eDegenerateGeometry;
  auto* p = new AcDbPolyline;
  p->setNormal(m_normal);
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  for (const AcGePoint3d& q : m_outline) {
    // In plane coordinates x and y are the vertex and z the distance from the origin's plane. The
    // outline is planar, so setting the elevation at every corner gives the same value each time.
    AcGePoint3d l = toPlane * q;
    p->addVertexAt(p->numVerts(), AcGePoint2d(l.x, l.y));
    p->setElevation(l.z);
  }
  p->setClosed(true);
  p->setPropertiesFrom(this);
  out.append(p);
  return Acad::eOk;
}
void AcDbRegion::extraLines(std::vector<std::string>& lines) const {
  char buf[128];
  for (const AcGePoint3d& p : m_outline) {
    // The letter must differ from v and t, which the mesh reader keeps for itself.
    std::snprintf(buf, sizeof buf, "o %.17g %.17g %.17g", p.x, p.y, p.z);
    lines.push_back(buf);
  }
}
void AcDbRegion::readExtraLine(const std::string& line) {
  std::istringstream in(line);
  char kind = 0;
  AcGePoint3d p;
  if (in >> kind >> p.x >> p.y >> p.z && kind == 'o') m_outline.push_back(p);
  // No line says it is the last, so the normal is renewed after each one. Until three points off
  // one line have arrived the sum is zero and the previous normal stays.
  m_normal = newell(m_outline).isZeroLength() ? m_normal : newell(m_outline).normal();
}
Acad::ErrorStatus AcDbRegion::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbMeshBody::dwgOutFields(f);
  // The binary form stores the normal itself, whereas the text form derives it again from the
  // outline.
  f->writeVector3d(m_normal);
  f->writeUInt32(static_cast<uint32_t>(m_outline.size()));
  for (const AcGePoint3d& p : m_outline) f->writePoint3d(p);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbRegion::dwgInFields(AcDbDwgFiler* f) {
  AcDbMeshBody::dwgInFields(f);
  f->readVector3d(&m_normal);
  uint32_t n = 0;
  if (f->readCount(&n, 24) != Acad::eOk) return f->filerStatus();
  m_outline.assign(n, AcGePoint3d());
  for (AcGePoint3d& p : m_outline) f->readPoint3d(&p);
  return f->filerStatus();
}

// ---- 3-D solid ----

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z) {
  // Sizes are tested as !(x > 0 ...), which refuses NaN as well as zero and negative values.
  CHECK_WRITE
  if (!(x > 0 && y > 0 && z > 0)) return Acad::eInvalidInput;
  AcGePoint3d c[8];
  // The bits of i pick the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101) is
  // +x, -y, +z. The box is centred on the origin.
  for (int i = 0; i < 8; ++i) c[i] = AcGePoint3d((i & 1 ? 0.5 : -0.5) * x, (i & 2 ? 0.5 : -0.5) * y, (i & 4 ? 0.5 : -0.5) * z);
  MeshBuilder m;
  // Corners run counter-clockwise seen from outside. Here c0 to c2 goes along +y and c0 to c3
  // along +x +y, so the cross product points to -z.
  m.quad(c[0], c[2], c[3], c[1]);  // bottom (-z)
  m.quad(c[4], c[5], c[7], c[6]);  // top
  m.quad(c[0], c[1], c[5], c[4]);  // -y
  m.quad(c[2], c[6], c[7], c[3]);  // +y
  m.quad(c[0], c[4], c[6], c[2]);  // -x
  m.quad(c[1], c[3], c[7], c[5]);  // +x
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::createFrustum(double h, double rx, double ry, double topRx) {
  CHECK_WRITE
  if (!(h > 0 && rx > 0 && ry > 0 && topRx >= 0)) return Acad::eInvalidInput;
  const int n = 64;
  // One factor scales both radii, so the top keeps the base's proportions: rx 4, ry 2 and topRx 2
  // give k 0.5 and a top of 2 by 1. A topRx of 0 makes a cone.
  double k = topRx / rx;
  MeshBuilder m;
  AcGePoint3d b0(0, 0, -h / 2), t0(0, 0, h / 2);
  for (int i = 0; i < n; ++i) {
    double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * ((i + 1) % n) / n;  // the ring closes exactly
    AcGePoint3d p0(rx * std::cos(a0), ry * std::sin(a0), -h / 2), p1(rx * std::cos(a1), ry * std::sin(a1), -h / 2);
    AcGePoint3d q0(k * p0.x, k * p0.y, h / 2), q1(k * p1.x, k * p1.y, h / 2);
    // p1 comes before p0 so that the bottom disc faces down.
    m.tri(b0, p1, p0);
    if (k > 0) {
      m.tri(t0, q0, q1);
      m.quad(p0, p1, q1, q0);
    } else {
      // With k at 0 the top ring shrinks to t0, leaving one side triangle per step and no top
      // disc.
      m.tri(p0, p1, t0);
    }
  }
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::createSphere(double r) {
  CHECK_WRITE
  if (!(r > 0)) return Acad::eInvalidInput;
  const int lat = 32, lon = 64;
  MeshBuilder m;
  // The poles are returned as fixed points because the computed cosine there is not exactly zero
  // and would give 64 nearly equal corners. The modulo on j makes the last meridian equal to the
  // first, so the seam welds.
  auto at = [&](int i, int j) {
    if (i == 0) return AcGePoint3d(0, 0, -r);
    if (i == lat) return AcGePoint3d(0, 0, r);
    double th = -M_PI / 2 + M_PI * i / lat, ph = 2 * M_PI * (j % lon) / lon;
    return AcGePoint3d(r * std::cos(th) * std::cos(ph), r * std::cos(th) * std::sin(ph), r * std::sin(th));
  };
  // Beside a pole two corners of the quad coincide and half of it is dropped. For ordinary radii
  // that leaves 4096 - 128 = 3968 triangles.
  for (int i = 0; i < lat; ++i)
    for (int j = 0; j < lon; ++j) m.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double h, double taper) {
  CHECK_WRITE
  if (!region || region->outline().size() < 3 || h == 0 || std::fabs(taper) >= M_PI / 2) return Acad::eInvalidInput;
  std::vector<AcGePoint3d> base = region->outline();
  AcGeVector3d n = region->m_normal;
  // A downward extrusion is turned into an upward one about the opposite normal. Reversing the
  // outline keeps it counter-clockwise about n, which the inward normals and walls below rely on.
  if (h < 0) {
    n = -n, h = -h;
    std::reverse(base.begin(), base.end());
  }
  // The top outline: every edge moved inwards by h tan(taper), corners along their bisectors.
  size_t k = base.size();
  double inset = h * std::tan(taper);
  std::vector<AcGePoint3d> top(k);
  for (size_t i = 0; i < k; ++i) {
    AcGeVector3d ein = (base[i] - base[(i + k - 1) % k]).normal(), eout = (base[(i + 1) % k] - base[i]).normal();
    AcGeVector3d nin = n.crossProduct(ein), nout = n.crossProduct(eout);  // inward normals
    AcGeVector3d bis = nin + nout;
    // c is the cosine of half the angle between the two edge normals. Moving the corner by inset /
    // c shifts both edges by exactly inset: at a square corner c is 0.707 and the corner moves
    // 1.414 times the inset. Where the edges double back c is near zero, and the corner is left in
    // place rather than thrown far away.
    double c = bis.isZeroLength() ? 0 : nin.dotProduct(bis.normal());
    AcGeVector3d move = c > 1e-9 ? bis.normal() * (inset / c) : AcGeVector3d();
    top[i] = base[i] + move + n * h;
  }
  MeshBuilder m;
  for (auto& tr : capTriangles(base, n)) m.tri(tr[0], tr[2], tr[1]);  // bottom faces away from n
  for (auto& tr : capTriangles(top, n)) m.tri(tr[0], tr[1], tr[2]);
  for (size_t i = 0; i < k; ++i) m.quad(base[i], base[(i + 1) % k], top[(i + 1) % k], top[i]);
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angle) {
  CHECK_WRITE
  if (!region || region->outline().size() < 3 || axisDir.isZeroLength() || angle == 0) return Acad::eInvalidInput;
  // The small slack lets a full turn that was rounded slightly short still count as full, so it
  // gets no end caps.
  bool full = std::fabs(angle) >= 2 * M_PI - 1e-12;
  // 64 steps to a turn, but at least 8: a quarter turn gets 16, while 10 degrees would need only 2
  // and gets 8.
  int steps = std::max(8, static_cast<int>(std::ceil(64 * std::fabs(angle) / (2 * M_PI))));
  std::vector<AcGePoint3d> prof = region->outline();
  // With the outline's normal along the sweep the walls face out.
  AcGeVector3d sweepDir = axisDir.normal().crossProduct(prof[0] - axisPoint) * (angle > 0 ? 1 : -1);
  if (sweepDir.dotProduct(region->m_normal) < 0) std::reverse(prof.begin(), prof.end());
  size_t k = prof.size();
  auto ring = [&](int s) {
    // Each ring is turned from the original profile, not from the ring before it, so rounding does
    // not build up.
    AcGeMatrix3d r = AcGeMatrix3d::rotation(angle * s / steps, axisDir.normal(), axisPoint);
    std::vector<AcGePoint3d> out(k);
    for (size_t i = 0; i < k; ++i) out[i] = r * prof[i];
    return out;
  };
  MeshBuilder m;
  std::vector<AcGePoint3d> prev = ring(0);
  for (int s = 1; s <= steps; ++s) {
    // Turning by 2 pi does not return the same bits, and exact welding would leave the seam open,
    // so the last ring repeats the first.
    std::vector<AcGePoint3d> next = full && s == steps ? ring(0) : ring(s);
    for (size_t i = 0; i < k; ++i) m.quad(prev[i], prev[(i + 1) % k], next[(i + 1) % k], next[i]);
    prev = std::move(next);
  }
  if (!full) {
    std::vector<AcGePoint3d> first = ring(0), last = ring(steps);
    AcGeVector3d n0 = newell(first).normal(), n1 = newell(last).normal();
    for (auto& tr : capTriangles(first, n0)) m.tri(tr[0], tr[2], tr[1]);  // faces back along the sweep
    for (auto& tr : capTriangles(last, n1)) m.tri(tr[0], tr[1], tr[2]);
  }
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return Acad::eOk;
}
// On success this solid takes the result and the other one is emptied but not deleted. That is why
// both must be open for write.
Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType op, AcDb3dSolid* other) {
  CHECK_WRITE
  if (!other || other == this) return Acad::eInvalidInput;
  // Uniting with or subtracting an empty solid changes nothing and succeeds; an intersection with
  // one is refused.
  if (other->isNull()) return op == AcDb::kBoolIntersect ? Acad::eInvalidInput : Acad::eOk;
  Acad::ErrorStatus es = other->assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The kernel works on copies, so a failed operation leaves both solids' meshes as they were.
  std::unique_ptr<JSolid> a(toKernel(m_vertices, m_triangles)), b(toKernel(other->m_vertices, other->m_triangles));
  BspTree::Method method = op == AcDb::kBoolUnite ? BspTree::Union
                           : op == AcDb::kBoolIntersect ? BspTree::Intersection : BspTree::Difference;
  std::string why;
  if (!BoolOperator::booleanOper(method, a.get(), b.get(), &why)) return Acad::eGeneralModelingFailure;
  fromKernel(*a, m_vertices, m_triangles);
  other->m_vertices.clear();
  other->m_triangles.clear();
  return Acad::eOk;
}
