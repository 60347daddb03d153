/*
 * Draws, edits and files flat faces of three or four corners: AcDbFace for the 3-D kind and
 * AcDbSolid, which AcDbTrace shares, for the planar kind. A triangle has no flag of its own; it is
 * four corners with the last two equal, so constructors and DXF readers repeat the third corner
 * when no fourth is given. AcDbFace keeps a mask of hidden edges beside its corners, while
 * AcDbSolid keeps a unit normal and a thickness. Corners are held in world coordinates in both
 * classes, and only the solid's DXF form turns them into the plane of the normal and back. Setters
 * ask for write access before they look at their arguments.
 */
#include "Geom.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbFace, AcDbEntity, 0, 0, 0, 3DFACE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, 0, 0, 0, SOLID, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbTrace, AcDbSolid, 0, 0, 0, TRACE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

// ---- 3-D face ----

AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                   bool e0, bool e1, bool e2, bool e3)
    : m_p{p0, p1, p2, p3}, m_invisible((e0 ? 0 : 1) | (e1 ? 0 : 2) | (e2 ? 0 : 4) | (e3 ? 0 : 8)) {}
// Repeating p2 as the fourth corner is what makes this a triangle; the four edge flags are passed
// on unchanged.
AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, bool e0, bool e1, bool e2,
                   bool e3)
    : AcDbFace(p0, p1, p2, p2, e0, e1, e2, e3) {}
Acad::ErrorStatus AcDbFace::getVertexAt(uint16_t i, AcGePoint3d& p) const {
  if (i > 3) return Acad::eInvalidIndex;
  p = m_p[i];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::setVertexAt(uint16_t i, const AcGePoint3d& p) {
  // The macro declares es_ and may return from the method, so it stands first and can be used once
  // in a scope.
  CHECK_WRITE
  if (i > 3) return Acad::eInvalidIndex;
  m_p[i] = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(uint16_t i, bool& v) const {
  if (i > 3) return Acad::eInvalidIndex;
  // Bit i hides the edge that starts at corner i, so a mask of 5 hides edges 0 and 2 and leaves 1
  // and 3 visible.
  v = !(m_invisible & (1 << i));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(uint16_t i) {
  CHECK_WRITE
  if (i > 3) return Acad::eInvalidIndex;
  m_invisible &= ~(1 << i);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(uint16_t i) {
  CHECK_WRITE
  if (i > 3) return Acad::eInvalidIndex;
  m_invisible |= 1 << i;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::subTransformBy(const AcGeMatrix3d& m) {
  for (AcGePoint3d& p : m_p) p = m * p;
  return Acad::eOk;
}
// The visible edges as lines.
Acad::ErrorStatus AcDbFace::subExplode(AcDbVoidPtrArray& out) const {
  // With 3 edges the remainder below closes the outline from corner 2 back to corner 0; with 4 it
  // does so from corner 3, which skips the zero-length edge of a triangle.
  int edges = isTriangle() ? 3 : 4;
  for (int i = 0; i < edges; ++i) {
    if (m_invisible & (1 << i)) continue;
    auto* l = new AcDbLine(m_p[i], m_p[(i + 1) % edges]);
    // The new lines are handed over in out and not kept here, so the caller has to add them to a
    // database or delete them.
    l->setPropertiesFrom(this);
    out.append(l);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  // A triangle's repeated corner is added twice, which does not change the box.
  for (const AcGePoint3d& p : m_p) e.addPoint(p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  for (int i = 0; i < (isTriangle() ? 3 : 4); ++i) pts.append(m_p[i]);
  return Acad::eOk;
}
bool AcDbFace::subWorldDraw(AcGiWorldDraw* d) {
  // The quadrilateral is split along the diagonal from corner 0 to corner 2. A triangle passes a
  // count of 1, so just the first three indices are used.
  int32_t faces[6] = {0, 1, 2, 0, 2, 3};
  d->geometry().mesh(4, m_p, isTriangle() ? 1 : 2, faces);
  return true;
}
Acad::ErrorStatus AcDbFace::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  for (const AcGePoint3d& p : m_p) f->writePoint3d(p);
  f->writeInt16(static_cast<int16_t>(m_invisible));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbFace::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  for (AcGePoint3d& p : m_p) f->readPoint3d(&p);
  int16_t v = 0;
  f->readInt16(&v);
  // The mask with 15 keeps the four edge bits, so stray bits from a file cannot enter m_invisible.
  m_invisible = v & 15;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbFace::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbFace");
  for (int i = 0; i < 4; ++i) f->writePoint3d(10 + i, m_p[i]);
  // The group is left out when no edge is hidden, and the reader then leaves m_invisible as it
  // was.
  if (m_invisible) f->writeInt16(70, static_cast<int16_t>(m_invisible));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbFace::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  // Notes whether group 13 was seen, since a triangle may be filed with three corners.
  bool fourth = false;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code >= 10 && g.code <= 13) m_p[g.code - 10] = g.point, fourth = fourth || g.code == 13;
    else if (g.code == 70) m_invisible = static_cast<int>(g.integer) & 15;
  }
  // Runs after the loop because corner 2 has to be known before it can be repeated.
  if (!fourth) m_p[3] = m_p[2];
  return Acad::eOk;
}

// ---- 2-D solid and trace ----

AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
    : m_p{p0, p1, p2, p3} {}
// The repeated corner is what subWorldDraw later tests to draw three points instead of four.
AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2) : m_p{p0, p1, p2, p2} {}
Acad::ErrorStatus AcDbSolid::getPointAt(uint16_t i, AcGePoint3d& p) const {
  if (i > 3) return Acad::eInvalidIndex;
  p = m_p[i];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setPointAt(uint16_t i, const AcGePoint3d& p) {
  CHECK_WRITE
  if (i > 3) return Acad::eInvalidIndex;
  m_p[i] = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // The normal is held at unit length because the extents multiply it by the thickness to find the
  // far side.
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::subTransformBy(const AcGeMatrix3d& m) {
  for (AcGePoint3d& p : m_p) p = m * p;
  // The new normal is built from the mapped plane axes, not by mapping the normal itself, so it
  // stays square to the plane under uneven scaling and turns over in a mirror. With normal (0,0,1)
  // and x mirrored, the axes become (-1,0,0) and (0,1,0), giving (0,0,-1).
  AcGeVector3d u = cadgeom::planeX(m_normal), v = cadgeom::planeY(m_normal);
  u.transformBy(m);
  v.transformBy(m);
  AcGeVector3d n = u.crossProduct(v);
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  m_normal = n.normal();
  m_thickness *= m.scale();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const AcGePoint3d& p : m_p) {
    e.addPoint(p);
    // A thick solid also fills the space along its normal, so each corner counts at both ends; a
    // negative thickness reaches the other way.
    if (m_thickness != 0) e.addPoint(p + m_normal * m_thickness);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  for (const AcGePoint3d& p : m_p) pts.append(p);
  return Acad::eOk;
}
bool AcDbSolid::subWorldDraw(AcGiWorldDraw* d) {
  // Filed corner order: the outline runs 0, 1, 3, 2.
  AcGePoint3d outline[4] = {m_p[0], m_p[1], m_p[3], m_p[2]};
  // When corners 2 and 3 coincide, the first three outline entries are corners 0, 1 and 3, which
  // are the triangle.
  d->geometry().polygon(m_p[2].isEqualTo(m_p[3]) ? 3 : 4, outline);
  return true;
}
Acad::ErrorStatus AcDbSolid::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  // The corners go out in world coordinates here, unlike in DXF, so reading them back needs no
  // normal.
  for (const AcGePoint3d& p : m_p) f->writePoint3d(p);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSolid::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  for (AcGePoint3d& p : m_p) f->readPoint3d(&p);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
// Both kinds carry the same subclass marker in DXF.
const char* AcDbSolid::subclassMarker() const { return "AcDbTrace"; }
// DXF keeps the corners in the plane's coordinates.
Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, subclassMarker());
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  for (int i = 0; i < 4; ++i) f->writePoint3d(10 + i, toPlane * m_p[i]);
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  // A normal along world Z is left out as the usual case; the reader then keeps the normal the
  // object already has.
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  // Corners are collected in plane coordinates first, because group 210 may follow them and the
  // way back to world coordinates needs the final normal.
  AcGePoint3d ocs[4];
  bool fourth = false;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code >= 10 && g.code <= 13) ocs[g.code - 10] = g.point, fourth = fourth || g.code == 13;
    else if (g.code == 39) m_thickness = g.real;
    else if (g.code == 210) m_normal = g.point.asVector().normal();
  }
  if (!fourth) ocs[3] = ocs[2];
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  for (int i = 0; i < 4; ++i) m_p[i] = toWorld * ocs[i];
  return Acad::eOk;
}
