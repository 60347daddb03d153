/*
 * Keeps a body as a list of corners plus index triples, one triple per triangle, and builds the
 * planar region on top of that mesh. Code that edits the mesh ends with meshChanged, where the
 * region derives its boundary loops and normal from the triangles, so the loops are never stored
 * in a file. Regions come from outlines, from chained curves or from the flat faces of another
 * body, and all of these pass through MeshBuilder. Booleans take a detour through solid prisms and
 * read the answer back as flat triangles. Body data of another program is carried along unread,
 * and operations that would make it disagree with the mesh are refused.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>
#include "BodyMesh.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGiWorldDraw.h"
#include "db/GroupFiling.h"

// The runtime class tree gets AcDbEntity as the parent, although the methods below build on
// AcDbMeshBody, so a runtime walk up the parents does not pass through the mesh class.
ACRX_DXF_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, 0, 0, 0, REGION, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

// ---- the shared mesh ----

Acad::ErrorStatus AcDbMeshBody::getArea(double& area) const {
  area = cadbody::areaOf(m_vertices, m_triangles);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMeshBody::subTransformBy(const AcGeMatrix3d& m) {
  // Another program's body data would no longer be where the entity says.
  if (keepsModelerData() && !m.isEqualTo(AcGeMatrix3d::kIdentity)) return Acad::eNotApplicable;
  // Corners move in place and the triangles keep their indices, so the refusal above has to come
  // before this line.
  for (AcGePoint3d& p : m_vertices) p = m * p;
  // A mirror turns every triangle inside out: put the winding back.
  if (m.det() < 0)
    for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) std::swap(m_triangles[i + 1], m_triangles[i + 2]);
  // Lets a subclass renew what it derives from the mesh; a region's loops hold copies of the
  // corners and would otherwise stay at the old place.
  meshChanged();
  return Acad::eOk;
}
// An empty mesh gives back reset extents together with eInvalidExtents, so callers must look at
// the status before using the box.
Acad::ErrorStatus AcDbMeshBody::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const AcGePoint3d& p : m_vertices) e.addPoint(p);
  return m_vertices.empty() ? Acad::eInvalidExtents : Acad::eOk;
}
// Gives one face entity per triangle, not per flat side: a box of 12 triangles explodes into 12
// faces. The new entities are handed over through the array.
Acad::ErrorStatus AcDbMeshBody::subExplode(AcDbVoidPtrArray& out) const {
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    auto* f = new AcDbFace(m_vertices[m_triangles[i]], m_vertices[m_triangles[i + 1]], m_vertices[m_triangles[i + 2]]);
    f->setPropertiesFrom(this);
    out.append(f);
  }
  return Acad::eOk;
}
// Gathers connected coplanar triangles with planarFaces and makes one region of each group. The
// face normal is passed along, and a group with nothing but zero-area triangles yields no region.
Acad::ErrorStatus AcDbMeshBody::explodeToRegions(AcDbVoidPtrArray& out) const {
  if (m_triangles.empty()) return Acad::eDegenerateGeometry;
  for (const cadbody::PlanarFace& face : cadbody::planarFaces(m_vertices, m_triangles)) {
    std::vector<int32_t> t;
    // The group lists triangle numbers, while m_triangles is flat: triangle 4 has its corners at
    // 12, 13 and 14.
    for (int f : face.tris)
      for (int k = 0; k < 3; ++k) t.push_back(m_triangles[3 * f + k]);
    auto* r = new AcDbRegion;
    // The full corner list is copied for each face, and cadhostSetFace then cuts it down to the
    // corners in use.
    if (!r->cadhostSetFace(m_vertices, std::move(t), face.normal)) {
      delete r;
      continue;
    }
    r->setPropertiesFrom(this);
    out.append(r);
  }
  return Acad::eOk;
}
bool AcDbMeshBody::subWorldDraw(AcGiWorldDraw* d) {
  if (!m_triangles.empty())
    d->geometry().mesh(static_cast<uint32_t>(m_vertices.size()), m_vertices.data(),
                       static_cast<uint32_t>(m_triangles.size() / 3), m_triangles.data());
  return true;
}
// The order of the fields is the file format: dwgInFields reads corners, indices, kept groups and
// binary data in just this sequence, and subclasses append theirs after it. The second count is of
// indices, so two triangles write 6.
Acad::ErrorStatus AcDbMeshBody::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeUInt32(static_cast<uint32_t>(m_vertices.size()));
  for (const AcGePoint3d& p : m_vertices) f->writePoint3d(p);
  f->writeUInt32(static_cast<uint32_t>(m_triangles.size()));
  for (int32_t i : m_triangles) f->writeInt32(i);
  cadhost::WriteGroups(f, m_keptGroups);
  f->writeBinary(m_keptBinary);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMeshBody::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  uint32_t n = 0;
  if (f->readCount(&n, 24) != Acad::eOk) return f->filerStatus();
  m_vertices.assign(n, AcGePoint3d());
  for (AcGePoint3d& p : m_vertices) f->readPoint3d(&p);
  if (f->readCount(&n, 4) != Acad::eOk) return f->filerStatus();
  // Only whole triangles are kept. With a count of 8 the list takes 6 indices, and the loop after
  // it reads the other two and drops them, so that the filer stands at the kept groups.
  m_triangles.assign(n - n % 3, 0);
  for (int32_t& i : m_triangles) f->readInt32(&i);
  for (uint32_t k = m_triangles.size(); k < n; ++k) {
    int32_t skip = 0;
    f->readInt32(&skip);
  }
  // Other methods index m_vertices without a check, so one bad index discards all the triangles
  // here. The corners stay, and the filer status carries the error to the caller.
  for (int32_t i : m_triangles)
    if (i < 0 || static_cast<size_t>(i) >= m_vertices.size()) {
      f->setFilerStatus(Acad::eInvalidMeshVertexIndex);
      m_triangles.clear();
      break;
    }
  m_keptGroups.clear();
  m_keptBinary.clear();
  if (cadhost::ReadGroups(f, m_keptGroups) == Acad::eOk) f->readBinary(m_keptBinary);
  meshChanged();
  return f->filerStatus();
}
// Lines "v x y z" and "t a b c" in group 1.
Acad::ErrorStatus AcDbMeshBody::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbModelerGeometry");
  // Kept groups go back out as they were read, and no mesh text is written beside them.
  if (keepsModelerData()) {
    for (const AcDbDxfGroup& g : m_keptGroups) f->writeItem(g);
    f->writeString(100, subclassName());
    dxfOutTail(f);
    return f->filerStatus();
  }
  f->writeInt16(70, 1);
  // A double printed with %.17g takes at most 24 characters, so a corner line needs no more than
  // 76 plus the end mark. Seventeen digits bring the same double back on reading.
  char buf[128];
  f->writeString(1, "QUORMESH 1");
  for (const AcGePoint3d& p : m_vertices) {
    std::snprintf(buf, sizeof buf, "v %.17g %.17g %.17g", p.x, p.y, p.z);
    f->writeString(1, buf);
  }
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    std::snprintf(buf, sizeof buf, "t %d %d %d", m_triangles[i], m_triangles[i + 1], m_triangles[i + 2]);
    f->writeString(1, buf);
  }
  std::vector<std::string> more;
  // A subclass adds lines of its own here; the region writes its band as a "d" line, which
  // dxfInFields hands back through meshTextIn.
  meshTextOut(more);
  for (const std::string& l : more) f->writeString(1, l);
  f->writeString(100, subclassName());
  dxfOutTail(f);
  return f->filerStatus();
}
// Two flags steer the reading: modeler follows the subclass markers, and ours turns on at the mesh
// header and stays on. Before the header, groups of the modeler section are kept for writing back.
// After it, text groups are mesh lines and the other codes go to dxfInTail.
Acad::ErrorStatus AcDbMeshBody::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  m_vertices.clear();
  m_triangles.clear();
  m_keptGroups.clear();
  bool ours = false, modeler = true;  // files without subclass markers start with it
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 100) {
      modeler = g.text == "AcDbModelerGeometry";
      continue;
    }
    // Only the start of the text is compared, so the number after the word does not matter here.
    if (g.text.rfind("QUORMESH", 0) == 0 && (g.code == 1 || g.code == 3)) {
      ours = true;
      // The 70 group that dxfOutFields writes ahead of the header was taken for foreign data a
      // moment ago, so it is thrown out again.
      m_keptGroups.clear();
      continue;
    }
    if (!ours && modeler) {
      // Another program's body data: kept as read, to go back into the file.
      m_keptGroups.push_back(g);
      continue;
    }
    if (g.code != 1 && g.code != 3) {
      dxfInTail(g);
      continue;
    }
    // Text outside the modeler section of a body without our header has no taker and is dropped.
    if (!ours) continue;
    std::istringstream in(g.text);
    char kind = 0;
    in >> kind;
    // Reading a char skips leading blanks. Letters other than v and t go to the subclass, so a new
    // kind of line needs no change here.
    if (kind == 'v') {
      AcGePoint3d p;
      in >> p.x >> p.y >> p.z;
      m_vertices.push_back(p);
    } else if (kind == 't') {
      int32_t a = 0, b = 0, c = 0;
      in >> a >> b >> c;
      m_triangles.push_back(a), m_triangles.push_back(b), m_triangles.push_back(c);
    } else {
      meshTextIn(g.text);
    }
  }
  if (ours) m_keptGroups.clear();
  // Checked once all lines are in, so a triangle may come before the corners it names. A bad index
  // clears the triangles, and meshChanged then empties the loops as well.
  for (int32_t i : m_triangles)
    if (i < 0 || static_cast<size_t>(i) >= m_vertices.size()) {
      f->setError(Acad::eInvalidMeshVertexIndex, "a triangle names corner %d of %zu", i, m_vertices.size());
      m_triangles.clear();
      meshChanged();
      return Acad::eInvalidMeshVertexIndex;
    }
  meshChanged();
  return Acad::eOk;
}

// ---- region ----

void AcDbRegion::meshChanged() {
  // The loops are dropped before the early return, so an empty mesh has none, while m_normal keeps
  // its last value.
  m_loops.clear();
  if (m_triangles.empty()) return;
  AcGeVector3d n;
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    const AcGePoint3d& a = m_vertices[m_triangles[i]];
    // Each cross product is twice its triangle's area long, so large triangles outweigh slivers in
    // the sum. If the sum has no length, the earlier normal stays.
    n += (m_vertices[m_triangles[i + 1]] - a).crossProduct(m_vertices[m_triangles[i + 2]] - a);
  }
  if (!n.isZeroLength()) m_normal = n.normal();
  std::vector<int> all(m_triangles.size() / 3);
  std::iota(all.begin(), all.end(), 0);
  // Each loop is paired with twice its signed area about the normal. Holes run the other way
  // round, so a 10 by 10 square with a 2 by 2 hole gives 200 and -8, and the sign is enough to
  // tell them apart.
  std::vector<std::pair<double, std::vector<AcGePoint3d>>> loops;
  for (const auto& loop : cadbody::boundaryLoops(m_triangles, all)) {
    std::vector<AcGePoint3d> pts;
    for (int32_t i : loop) pts.push_back(m_vertices[i]);
    loops.emplace_back(cadbody::newell(pts).dotProduct(m_normal), std::move(pts));
  }
  // Outer loops first, the largest first.
  std::stable_sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
    if ((a.first > 0) != (b.first > 0)) return a.first > 0;
    return std::fabs(a.first) > std::fabs(b.first);
  });
  for (auto& l : loops) m_loops.push_back(std::move(l.second));
}
// The reference points into m_loops and holds only until the mesh changes again. A region without
// loops answers with a shared empty list.
const std::vector<AcGePoint3d>& AcDbRegion::outline() const {
  static const std::vector<AcGePoint3d> none;
  return m_loops.empty() ? none : m_loops[0];
}
bool AcDbRegion::cadhostSetFace(std::vector<AcGePoint3d> v, std::vector<int32_t> t, const AcGeVector3d& normal) {
  // Keep only the corners the triangles use.
  cadbody::MeshBuilder m;
  for (size_t i = 0; i + 2 < t.size(); i += 3) m.tri(v[t[i]], v[t[i + 1]], v[t[i + 2]]);
  if (m.t.empty()) return false;
  // A starting value only: meshChanged replaces it with the triangles' own normal whenever their
  // sum has a length. A zero argument leaves the earlier normal in place.
  m_normal = normal.isZeroLength() ? m_normal : normal.normal();
  m_band = 0;
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  meshChanged();
  return true;
}
// Turns one closed outline, without holes, into the region's mesh. On false no member has changed,
// which lets createFromCurves simply delete the region. A closing point equal to the first is
// removed, so a square given with five points is handled with four.
bool AcDbRegion::build(std::vector<AcGePoint3d> outline, const AcGeVector3d& hint) {
  if (outline.size() > 1 && outline.front().isEqualTo(outline.back())) outline.pop_back();
  if (outline.size() < 3) return false;
  // A square drawn clockwise in XY gives a normal along -Z; with a hint of +Z the points are
  // reversed and the normal becomes +Z. With a zero hint the drawing direction decides the side.
  AcGeVector3d n = cadbody::newell(outline);
  if (n.isZeroLength()) return false;
  // Counter-clockwise about the normal, the normal on the side of the hint.
  if (!hint.isZeroLength() && n.dotProduct(hint) < 0) std::reverse(outline.begin(), outline.end());
  AcGeVector3d normal = cadbody::newell(outline).normal();
  cadbody::MeshBuilder m;
  for (auto& tr : cadbody::capTriangles(outline, normal)) m.tri(tr[0], tr[1], tr[2]);
  if (m.t.empty()) return false;
  m_normal = normal;
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  meshChanged();
  return true;
}

// Closed curves become regions one by one, and open ones are joined end to end in array order, so
// consecutive pieces must touch. Entries that are not curves, or give no points, are skipped. The
// result is eOk as soon as one region was made, and the caller takes over the regions appended.
Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions) {
  std::vector<AcGePoint3d> chain;
  AcGeVector3d hint;
  int made = 0;
  double chainBand = 0;
  // The points are cleared whether or not the region could be built, so that the next open piece
  // starts a new chain. build leaves m_band alone, which is why it can be set first.
  auto finish = [&](std::vector<AcGePoint3d>& pts, const AcGeVector3d& h, double band) {
    auto* r = new AcDbRegion;
    r->m_band = band;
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
    if (cadbody::curvePoints(c, 128, pts) != Acad::eOk || pts.isEmpty()) continue;
    // The chords' greatest distance from the curve.
    double band = 0;
    // A line is its own chord, so its band stays 0. For other curves the middle of each chord is
    // compared with the nearest point on the curve: a circle of radius 1000 cut into 128 equal
    // chords gives about 0.301.
    if (!AcDbLine::cast(c))
      for (int i = 0; i + 1 < pts.length(); ++i) {
        AcGePoint3d mid = pts[i] + (pts[i + 1] - pts[i]) / 2, on;
        if (c->getClosestPointTo(mid, on) == Acad::eOk) band = std::max(band, mid.distanceTo(on));
      }
    AcGeVector3d n;
    // Only a polyline supplies a hint; for other curves the order of the points decides which way
    // the region faces.
    if (auto* pl = AcDbPolyline::cast(c)) n = pl->normal();
    AcGePoint3d s, e;
    c->getStartPoint(s);
    c->getEndPoint(e);
    // A curve that closes on itself goes through a list of its own, so a chain begun by earlier
    // open pieces stays as it is.
    if (c->isClosed() || s.isEqualTo(e)) {
      std::vector<AcGePoint3d> own(pts.begin(), pts.end());
      finish(own, n, band);
      continue;
    }
    // Open pieces join a chain when they start where it ends (or end where it ends).
    std::vector<AcGePoint3d> piece(pts.begin(), pts.end());
    // A piece that meets the chain with its far end is turned round. One that does not touch the
    // chain's end discards the chain and becomes the start of a new one.
    if (!chain.empty() && !chain.back().isEqualTo(piece.front())) {
      if (chain.back().isEqualTo(piece.back())) std::reverse(piece.begin(), piece.end());
      else chain.clear(), chainBand = 0;
    }
    // The joint is in both lists, so one copy goes: a chain of 4 points and a piece of 3 make 6.
    if (!chain.empty()) chain.pop_back();
    chain.insert(chain.end(), piece.begin(), piece.end());
    if (!n.isZeroLength()) hint = n;
    chainBand = std::max(chainBand, band);
    // Four lines round a square grow the chain to 2, 3, 4 and then 5 points, where the last equals
    // the first and the region is made.
    if (chain.size() > 2 && chain.front().isEqualTo(chain.back())) finish(chain, hint, chainBand), chainBand = 0;
  }
  return made > 0 ? Acad::eOk : Acad::eInvalidInput;
}
// Holes count too: a 10 by 10 square with a 2 by 2 hole has a perimeter of 48. The modulo adds the
// side from the last corner to the first.
Acad::ErrorStatus AcDbRegion::getPerimeter(double& p) const {
  p = 0;
  for (const auto& loop : m_loops)
    for (size_t i = 0; i < loop.size(); ++i) p += loop[i].distanceTo(loop[(i + 1) % loop.size()]);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& n) const {
  // The normal is handed out even for an empty region; only the status tells that there is no face
  // behind it.
  n = m_normal;
  return m_loops.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane) const {
  if (m_loops.empty()) return Acad::eDegenerateGeometry;
  plane = AcGePlane(m_loops[0][0], m_normal);
  return Acad::eOk;
}
// Integrates over the triangles in the plane coordinates u and v given by the origin and the two
// axes. The axes may have any length but must be perpendicular and lie in the region's plane, and
// the origin must lie in that plane too. Holes need no special care, since no triangle covers
// them.
Acad::ErrorStatus AcDbRegion::getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                          const AcGeVector3d& yAxis, double& perimeter, double& area,
                                          AcGePoint2d& centroid, double mom[2], double& prod, double prin[2],
                                          AcGeVector2d prinAxes[2], double gyr[2], AcGePoint2d& lo,
                                          AcGePoint2d& hi) const {
  if (m_triangles.empty()) return Acad::eDegenerateGeometry;
  if (xAxis.isZeroLength() || yAxis.isZeroLength()) return Acad::eInvalidInput;
  AcGeVector3d x = xAxis.normal(), y = yAxis.normal();
  double size = cadbody::sizeOf(m_vertices);
  if (std::fabs(x.dotProduct(y)) > 1e-9 || std::fabs(x.dotProduct(m_normal)) > 1e-9 ||
      std::fabs(y.dotProduct(m_normal)) > 1e-9 || std::fabs((origin - m_vertices[0]).dotProduct(m_normal)) > 1e-9 * size)
    return Acad::eInvalidInput;
  // If the axes form a frame facing against the normal, the triangles run clockwise in u and v.
  // The sign turns their areas positive again.
  double sign = x.crossProduct(y).dotProduct(m_normal) < 0 ? -1 : 1;
  double a = 0, su = 0, sv = 0, suu = 0, svv = 0, suv = 0;
  bool first = true;
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) {
      AcGeVector3d d = m_vertices[m_triangles[i + k]] - origin;
      u[k] = d.dotProduct(x), v[k] = d.dotProduct(y);
      // The box starts at the first corner, because lo and hi arrive with whatever the caller had
      // in them.
      if (first) lo = hi = AcGePoint2d(u[k], v[k]), first = false;
      lo.x = std::min(lo.x, u[k]), lo.y = std::min(lo.y, v[k]);
      hi.x = std::max(hi.x, u[k]), hi.y = std::max(hi.y, v[k]);
    }
    double t = sign * 0.5 * ((u[1] - u[0]) * (v[2] - v[0]) - (u[2] - u[0]) * (v[1] - v[0]));
    a += t;
    su += t * (u[0] + u[1] + u[2]) / 3, sv += t * (v[0] + v[1] + v[2]) / 3;
    // These are exact integrals over a triangle, not samples. The triangle (0,0), (1,0), (0,1) has
    // t = 0.5, which gives suu = 1/12 and suv = 1/24.
    suu += t / 6 * (u[0] * u[0] + u[1] * u[1] + u[2] * u[2] + u[0] * u[1] + u[1] * u[2] + u[2] * u[0]);
    svv += t / 6 * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[0] * v[1] + v[1] * v[2] + v[2] * v[0]);
    suv += t / 12 * (2 * (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) + u[0] * v[1] + u[1] * v[0] + u[0] * v[2] +
                     u[2] * v[0] + u[1] * v[2] + u[2] * v[1]);
  }
  if (!(a > 0)) return Acad::eDegenerateGeometry;
  getPerimeter(perimeter);
  area = a;
  centroid = AcGePoint2d(su / a, sv / a);
  // The moment about the x axis sums the squared distances in v, hence the crossed order.
  mom[0] = svv, mom[1] = suu, prod = suv;
  gyr[0] = std::sqrt(svv / a), gyr[1] = std::sqrt(suu / a);
  // Principal moments about the centroid.
  double ix = svv - a * centroid.y * centroid.y, iy = suu - a * centroid.x * centroid.x,
         ixy = suv - a * centroid.x * centroid.y;
  // A rectangle 4 wide and 2 high has ix = 2.667, iy = 10.667 and ixy = 0, so mid is 6.667 and r
  // is 4, and the principal moments are the same two values, the smaller first.
  double mid = (ix + iy) / 2, r = std::sqrt((ix - iy) * (ix - iy) / 4 + ixy * ixy);
  prin[0] = mid - r, prin[1] = mid + r;
  // This angle belongs to prin[0]. For the 4 by 2 rectangle it is 0, the long direction, and the
  // second axis is a quarter turn further.
  double ang = 0.5 * std::atan2(-2 * ixy, iy - ix);
  prinAxes[0] = AcGeVector2d(std::cos(ang), std::sin(ang));
  prinAxes[1] = AcGeVector2d(-std::sin(ang), std::cos(ang));
  return Acad::eOk;
}

namespace {
// The region as a prism from lo to hi along n (from the plane through base).
void prism(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t, bool flip, const AcGeVector3d& n,
           double lo, double hi, std::vector<AcGePoint3d>& pv, std::vector<int32_t>& pt) {
  // Works on a copy, so turning the winding does not touch the region's own triangles. The flip is
  // needed when the region faces against n.
  std::vector<int32_t> tt = t;
  if (flip)
    for (size_t i = 0; i + 2 < tt.size(); i += 3) std::swap(tt[i + 1], tt[i + 2]);
  cadbody::MeshBuilder m;
  auto lift = [&](int32_t i, double h) { return v[i] + n * h; };
  for (size_t i = 0; i + 2 < tt.size(); i += 3) {
    // The lower cap swaps two corners to face down, away from the prism, while the upper one keeps
    // its winding and faces along n.
    m.tri(lift(tt[i], lo), lift(tt[i + 2], lo), lift(tt[i + 1], lo));
    m.tri(lift(tt[i], hi), lift(tt[i + 1], hi), lift(tt[i + 2], hi));
  }
  std::vector<int> all(tt.size() / 3);
  std::iota(all.begin(), all.end(), 0);
  std::vector<std::vector<AcGePoint3d>> bottom, top;
  // The walls start from the same lifted corners as the caps. Equal inputs give equal doubles, so
  // MeshBuilder joins them and the prism has no open seams, holes included.
  for (const auto& loop : cadbody::boundaryLoops(tt, all)) {
    bottom.emplace_back(), top.emplace_back();
    for (int32_t i : loop) bottom.back().push_back(lift(i, lo)), top.back().push_back(lift(i, hi));
  }
  cadbody::walls(m, bottom, top);
  pv = std::move(m.v);
  pt = std::move(m.t);
}
}  // namespace

// Both regions become prisms over their common plane; the kernel's boolean of the
// prisms has the answer on its top face.
Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType op, AcDbRegion* other) {
  CHECK_WRITE
  if (!other || other == this) return Acad::eInvalidInput;
  // Another program's body data has no shape here to combine.
  if (keepsModelerData() || other->keepsModelerData()) return Acad::eNotApplicable;
  // The other region is emptied at the end, so it must be open for writing as well.
  Acad::ErrorStatus es = other->assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // Against an empty region an intersection leaves nothing, while union and subtraction leave this
  // one as it is.
  if (other->isNull()) {
    if (op == AcDb::kBoolIntersect) cadhostSetMesh({}, {});
    return Acad::eOk;
  }
  // Starting from nothing, only a union has a result, and it takes over the other's normal and
  // band with the mesh. The other region is used up in each case.
  if (isNull()) {
    if (op == AcDb::kBoolUnite) {
      m_normal = other->m_normal;
      m_band = other->m_band;
      cadhostSetMesh(other->m_vertices, other->m_triangles);
    }
    other->cadhostSetMesh({}, {});
    return Acad::eOk;
  }
  std::vector<AcGePoint3d> both = m_vertices;
  both.insert(both.end(), other->m_vertices.begin(), other->m_vertices.end());
  double size = cadbody::sizeOf(both), tol = 1e-9 * size;
  const AcGePoint3d base = m_vertices[0];
  const AcGeVector3d n = m_normal;
  double dot = n.dotProduct(other->m_normal);
  // Opposite normals are allowed, as prism turns the second region round when dot is negative. The
  // loop then makes sure that both lie in one plane, not just in parallel ones.
  if (std::fabs(dot) < 1 - 1e-9) return Acad::eNotApplicable;
  for (const AcGePoint3d& p : other->m_vertices)
    if (std::fabs((p - base).dotProduct(n)) > tol) return Acad::eNotApplicable;
  // The height follows the extent of both regions, so the prisms keep sensible proportions at any
  // drawing scale. With size 100 this region spans 0 to 100 and a cutting tool -100 to 200, so no
  // two caps coincide.
  double h = size;
  std::vector<AcGePoint3d> av, bv;
  std::vector<int32_t> at, bt;
  prism(m_vertices, m_triangles, false, n, 0, h, av, at);
  // The tool reaches past both caps unless the union needs them flush.
  if (op == AcDb::kBoolUnite)
    prism(other->m_vertices, other->m_triangles, dot < 0, n, 0, h, bv, bt);
  else
    prism(other->m_vertices, other->m_triangles, dot < 0, n, -h, 2 * h, bv, bt);
  // Up to here only local lists were changed, so a failed boolean leaves both regions as they
  // were.
  if (!cadbody::meshBoolean(op, av, at, bv, bt)) return Acad::eGeneralModelingFailure;
  cadbody::MeshBuilder m;
  auto drop = [&](const AcGePoint3d& p) { return p - n * (p - base).dotProduct(n); };
  for (size_t i = 0; i + 2 < at.size(); i += 3) {
    const AcGePoint3d &a = av[at[i]], &b = av[at[i + 1]], &c = av[at[i + 2]];
    AcGeVector3d cr = (b - a).crossProduct(c - a);
    // Keeps only triangles that face along n and, by the test below, have all three corners at
    // height h. Walls, lower caps and slivers fall away, and drop brings the rest back to the
    // plane through base.
    if (cr.isZeroLength() || cr.normal().dotProduct(n) < 1 - 1e-6) continue;
    bool onTop = true;
    for (const AcGePoint3d* p : {&a, &b, &c})
      if (std::fabs((*p - base).dotProduct(n) - h) > 1e-6 * size) onTop = false;
    if (onTop) m.tri(drop(a), drop(b), drop(c));
  }
  // If no triangle is left on top, for instance where nothing overlaps, the region becomes empty
  // and the call still reports eOk.
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  // The result may have edges from both regions, so it takes the coarser of the two bands.
  m_band = std::max(m_band, other->m_band);
  meshChanged();
  other->cadhostSetMesh({}, {});
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::subTransformBy(const AcGeMatrix3d& m) {
  // The band is a distance in drawing units and grows with the shape: scaling by 2 turns 0.3 into
  // 0.6.
  m_band *= m.scale();
  return AcDbMeshBody::subTransformBy(m);
}
void AcDbRegion::meshTextOut(std::vector<std::string>& lines) const {
  if (m_band <= 0) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "d %.17g", m_band);
  lines.push_back(buf);
}
void AcDbRegion::meshTextIn(const std::string& line) {
  std::istringstream in(line);
  char kind = 0;
  double band = 0;
  // Takes a line such as "d 0.25". Other letters, negative values and values that are not finite
  // leave m_band as it was.
  if (in >> kind >> band && kind == 'd' && std::isfinite(band) && band >= 0) m_band = band;
}
// The edges as lines, one per straight run of a loop.
Acad::ErrorStatus AcDbRegion::subExplode(AcDbVoidPtrArray& out) const {
  if (m_loops.empty()) return Acad::eDegenerateGeometry;
  for (const auto& loop : m_loops) {
    size_t k = loop.size();
    std::vector<AcGePoint3d> corners;
    for (size_t i = 0; i < k; ++i) {
      // A corner is left out when the path goes straight on through it: with (0,0), (5,0), (10,0)
      // the middle one goes and one line covers both pieces. The positive dot product keeps a
      // corner where the path turns back on itself, and the limit is relative to the two lengths.
      AcGeVector3d in = loop[i] - loop[(i + k - 1) % k], outv = loop[(i + 1) % k] - loop[i];
      double scale = in.length() * outv.length();
      if (scale > 0 && in.crossProduct(outv).length() <= 1e-12 * scale && in.dotProduct(outv) > 0) continue;
      corners.push_back(loop[i]);
    }
    for (size_t i = 0; i < corners.size(); ++i) {
      auto* l = new AcDbLine(corners[i], corners[(i + 1) % corners.size()]);
      l->setPropertiesFrom(this);
      out.append(l);
    }
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbMeshBody::dwgOutFields(f);
  // These two values follow the mesh data and must be read back in the same order.
  f->writeVector3d(m_normal);
  f->writeDouble(m_band);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbRegion::dwgInFields(AcDbDwgFiler* f) {
  // The normal first, so that the loops found from the triangles face its way.
  Acad::ErrorStatus es = AcDbMeshBody::dwgInFields(f);
  AcGeVector3d n;
  if (f->readVector3d(&n) == Acad::eOk && !n.isZeroLength()) m_normal = n;
  double band = 0;
  if (f->readDouble(&band) == Acad::eOk && std::isfinite(band) && band >= 0) m_band = band;
  // The base call already ran this before the stored normal was known, so the loops are built
  // again. Triangles with an area still set the normal themselves; the stored one counts when
  // their sum has no length.
  meshChanged();
  return es != Acad::eOk ? es : f->filerStatus();
}
