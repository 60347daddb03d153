/*
 * Implements the vertex and polyline entities whose vertices are objects of their own, with their
 * editing, curve queries and DWG/DXF field input and output. A polyline outside a database owns
 * its vertices directly in m_pending; when it joins one, cadhostAddedToDatabase hands them over
 * and from then on m_ids names them. Code that needs the vertices goes through cadhostVertices,
 * which hides that difference, and worldPoints turns them into world coordinates. The 2-D polyline
 * answers curve queries by building a temporary AcDbPolyline, while the 3-D one computes them
 * itself over straight segments. Resident vertices have to be opened for write before they are
 * changed, and each binary reader must take fields in the order its writer put them.
 */
#include <algorithm>
#include <cmath>
#include "Geom.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGiWorldDraw.h"

// AcDbVertex is defined without a constructor, so it serves as a base alone.
// AcDbVertexedPolyline::dwgInFields creates vertices from a stored class name, which needs a
// concrete class defined with one, like the two vertex classes below.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbVertex, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex, 0, 0, 0, VERTEX, "")
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex, 0, 0, 0, VERTEX, "")
ACRX_DXF_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

// ---- vertices ----

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
// A bulge of 0 makes the segment to the next vertex straight and 1 makes it a half circle; the
// sign gives the turning direction, so negative values are valid here, unlike widths.
Acad::ErrorStatus AcDb2dVertex::setBulge(double b) { CHECK_WRITE m_bulge = b; return Acad::eOk; }
// Write access is tested before the value, so a vertex not open for write reports that error even
// when the width is negative too. Zero is accepted.
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double w) {
  CHECK_WRITE
  if (w < 0) return Acad::eNegativeValueNotAllowed;
  m_startWidth = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double w) {
  CHECK_WRITE
  if (w < 0) return Acad::eNegativeValueNotAllowed;
  m_endWidth = w;
  return Acad::eOk;
}
// The base fields go first, then position, bulge, the two widths and the type. There are no tags
// in this stream, so a change of order or width here must be matched in dwgInFields.
Acad::ErrorStatus AcDb2dVertex::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writeDouble(m_bulge);
  f->writeDouble(m_startWidth);
  f->writeDouble(m_endWidth);
  f->writeInt16(static_cast<int16_t>(m_type));
  return f->filerStatus();
}
Acad::ErrorStatus AcDb2dVertex::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_position);
  f->readDouble(&m_bulge);
  f->readDouble(&m_startWidth);
  f->readDouble(&m_endWidth);
  // The type travels as 16 bits whatever the size of the enum, so it is read into a temporary of
  // that size and then cast.
  int16_t t = 0;
  f->readInt16(&t);
  m_type = static_cast<AcDb::Vertex2dType>(t);
  return f->filerStatus();
}
// Zero widths and a zero bulge are left out; the reader then leaves those fields at the values
// they already hold.
Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbVertex");
  f->writeString(100, "AcDb2dVertex");
  f->writePoint3d(10, m_position);
  if (m_startWidth != 0) f->writeDouble(40, m_startWidth);
  if (m_endWidth != 0) f->writeDouble(41, m_endWidth);
  if (m_bulge != 0) f->writeDouble(42, m_bulge);
  // The vertex type becomes one flag bit: 16 for a spline frame point, 8 for a spline fit point, 1
  // for a curve-fit point, 0 for the rest. dxfInFields tests the bits in the same order, so 16
  // wins if several are set.
  int flags = m_type == AcDb::k2dSplineCtlVertex ? 16 : m_type == AcDb::k2dSplineFitVertex ? 8
              : m_type == AcDb::k2dCurveFitVertex ? 1 : 0;
  f->writeInt16(70, static_cast<int16_t>(flags));
  return f->filerStatus();
}
Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) m_position = g.point;
    else if (g.code == 40) m_startWidth = g.real;
    else if (g.code == 41) m_endWidth = g.real;
    else if (g.code == 42) m_bulge = g.real;
    else if (g.code == 70)
      m_type = g.integer & 16 ? AcDb::k2dSplineCtlVertex : g.integer & 8 ? AcDb::k2dSplineFitVertex
               : g.integer & 1 ? AcDb::k2dCurveFitVertex : AcDb::k2dVertex;
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
Acad::ErrorStatus AcDb3dPolylineVertex::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writeInt16(static_cast<int16_t>(m_type));
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3dPolylineVertex::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_position);
  int16_t t = 0;
  f->readInt16(&t);
  m_type = static_cast<AcDb::Vertex3dType>(t);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3dPolylineVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbVertex");
  f->writeString(100, "AcDb3dPolylineVertex");
  f->writePoint3d(10, m_position);
  // Bit 32 is set for each 3-D polyline vertex, and the type adds to it: a simple vertex gives 32,
  // a fit vertex 40, a control vertex 48. The reader looks at 16 and 8 and ignores 32.
  f->writeInt16(70, static_cast<int16_t>(32 | (m_type == AcDb::k3dControlVertex ? 16 : 0) |
                                         (m_type == AcDb::k3dFitVertex ? 8 : 0)));
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3dPolylineVertex::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) m_position = g.point;
    else if (g.code == 70)
      m_type = g.integer & 16 ? AcDb::k3dControlVertex : g.integer & 8 ? AcDb::k3dFitVertex : AcDb::k3dSimpleVertex;
  }
  return Acad::eOk;
}

// ---- the shared vertex list ----

AcDbVertexedPolyline::~AcDbVertexedPolyline() {
  // Pending vertices belong to this object. Those named in m_ids belong to the database and must
  // not be deleted here.
  for (AcDbVertex* v : m_pending) delete v;
}
// Gives the live vertices in order, from m_ids if it has entries and from m_pending otherwise. Ids
// with no loaded object, objects that are not vertices and erased vertices are skipped, so a
// position in the result can differ from the position in m_ids. The pointers are taken from the
// stubs without opening the objects, which is why the editing methods open a resident vertex for
// write first.
std::vector<AcDbVertex*> AcDbVertexedPolyline::cadhostVertices() const {
  if (m_ids.empty()) return m_pending;
  std::vector<AcDbVertex*> out;
  for (AcDbObjectId id : m_ids) {
    AcDbStub* s = id.stub();
    AcDbVertex* v = s && !s->gone && s->object ? AcDbVertex::cast(s->object) : nullptr;
    if (v && !v->isErased()) out.push_back(v);
  }
  return out;
}
// A polyline in a database always iterates by id, even when it has no vertices yet; the in-memory
// list is used just while there is neither an id nor a database.
AcDbObjectIterator* AcDbVertexedPolyline::vertexIterator() const {
  if (!m_ids.empty() || database()) return new AcDbObjectIterator(m_ids);
  return new AcDbObjectIterator(std::vector<AcDbEntity*>(m_pending.begin(), m_pending.end()));
}
int AcDbVertexedPolyline::numVertices() const { return static_cast<int>(cadhostVertices().size()); }
// Closing sets the flag and adds no vertex; the segment back to the start is derived wherever the
// curve is evaluated.
Acad::ErrorStatus AcDbVertexedPolyline::makeClosed() { CHECK_WRITE m_closed = true; return Acad::eOk; }
Acad::ErrorStatus AcDbVertexedPolyline::makeOpen() { CHECK_WRITE m_closed = false; return Acad::eOk; }
// Outside a database the polyline takes ownership of v at once and id stays null. Inside one, v
// becomes a database object owned by this polyline and is left open for the caller to close. If
// adding it fails, v is not taken over and remains the caller's.
Acad::ErrorStatus AcDbVertexedPolyline::appendVertexImpl(AcDbObjectId& id, AcDbVertex* v) {
  // Cleared first so that each early return leaves a null id rather than whatever the caller
  // passed in.
  id = AcDbObjectId::kNull;
  if (!v) return Acad::eNullObjectPointer;
  CHECK_WRITE
  if (!database()) {
    m_pending.push_back(v);
    return Acad::eOk;
  }
  Acad::ErrorStatus es = database()->addAcDbObject(id, v);
  if (es != Acad::eOk) return es;
  v->setOwnerId(objectId());
  // The vertex takes the polyline's layer, colour and other common properties, replacing those it
  // was given before.
  v->setPropertiesFrom(this);
  m_ids.push_back(id);
  return Acad::eOk;
}
// Moves the pending vertices into the database in their order. The polyline must already have its
// database and its object id, since both are used for each vertex.
void AcDbVertexedPolyline::cadhostAddedToDatabase() {
  // Ids it came with (read from a stream, say) name vertices of another polyline or of
  // nothing: a polyline joining a database owns only the vertices it brings along.
  m_ids.clear();
  for (AcDbVertex* v : m_pending) {
    AcDbObjectId id;
    if (database()->addAcDbObject(id, v) != Acad::eOk) {
      // A vertex the database refuses has no owner left, so it is deleted and the chain goes on
      // without it; the vertices after it move up by one.
      delete v;
      continue;
    }
    v->setOwnerId(objectId());
    v->setPropertiesFrom(this);
    // Adding an object leaves it open, and no caller holds these vertices to close them, unlike in
    // appendVertexImpl.
    v->close();
    m_ids.push_back(id);
  }
  // The pointers now belong to the database or were deleted above; left in the list, they would be
  // deleted again by the destructor.
  m_pending.clear();
}
// A copy in no database keeps copies of the vertices with it.
AcRxObject* AcDbVertexedPolyline::clone() const {
  auto* copy = dynamic_cast<AcDbVertexedPolyline*>(AcDbObject::clone());
  if (!copy) return nullptr;
  // Ids carried over by the base clone name the original's vertices, so the copy drops them and
  // gets its own clones as pending vertices. Erased vertices are not copied, because
  // cadhostVertices skips them.
  if (!m_ids.empty()) {
    copy->m_ids.clear();
    for (AcDbVertex* v : cadhostVertices())
      if (auto* c = AcDbVertex::cast(v->clone())) copy->m_pending.push_back(c);
  }
  return copy;
}
Acad::ErrorStatus AcDbVertexedPolyline::getStartParam(double& p) const {
  p = 0;
  return Acad::eOk;
}
// Parameters count segments from 0. Four points give an end of 3 when open and 4 when closed, the
// extra one being the closing segment; a single point gives 0, and no points is an error.
Acad::ErrorStatus AcDbVertexedPolyline::getEndParam(double& p) const {
  int n = static_cast<int>(worldPoints().size());
  if (n == 0) return Acad::eDegenerateGeometry;
  p = n < 2 ? 0 : (m_closed ? n : n - 1);
  return Acad::eOk;
}
// Carries erasing and its undo over to the resident vertices. They are opened with erased objects
// allowed, as otherwise the undo could not reach them, and those already in the wanted state are
// left alone. A vertex that cannot be opened is skipped.
Acad::ErrorStatus AcDbVertexedPolyline::subErase(bool erasing) {
  for (AcDbObjectId id : m_ids) {
    AcDbObject* v = nullptr;
    if (acdbOpenAcDbObject(v, id, AcDb::kForWrite, true) != Acad::eOk) continue;
    if (v->isErased() != erasing) v->erase(erasing);
    v->close();
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbVertexedPolyline::subGetStretchPoints(AcGePoint3dArray& pts) const {
  for (const AcGePoint3d& p : worldPoints()) pts.append(p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbVertexedPolyline::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  return subGetStretchPoints(pts);
}
// Resident vertices go by id; vertices kept in memory go whole, by class name.
Acad::ErrorStatus AcDbVertexedPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writeBool(m_closed);
  f->writeUInt32(static_cast<uint32_t>(m_ids.size()));
  for (AcDbObjectId id : m_ids) f->writeHardOwnershipId(id);
  // Both counts are written even when zero, as the reader expects an id list followed by an
  // in-memory list.
  f->writeUInt32(static_cast<uint32_t>(m_pending.size()));
  for (const AcDbVertex* v : m_pending) {
    f->writeString(v->isA()->name());
    v->dwgOutFields(f);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbVertexedPolyline::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  f->readBool(&m_closed);
  uint32_t n = 0;
  // A count the filer rejects ends the read before m_ids is resized from it.
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  m_ids.assign(n, AcDbObjectId());
  for (AcDbObjectId& id : m_ids) f->readHardOwnershipId(&id);
  // Reading replaces the current content, so vertices already held in memory are freed before the
  // list is filled again.
  for (AcDbVertex* v : m_pending) delete v;
  m_pending.clear();
  if (f->readCount(&n, 4) != Acad::eOk) return f->filerStatus();
  for (uint32_t i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    std::string name;
    f->readString(name);
    AcRxClass* cls = acrxFindClass(name.c_str());
    auto* v = AcDbVertex::cast(cls ? cls->create() : nullptr);
    if (!v) {
      // Without a known vertex class there is no telling how many fields to skip, so the whole
      // read is failed instead of continuing at a wrong place in the stream.
      f->setFilerStatus(Acad::eFilerError);
      break;
    }
    v->dwgInFields(f);
    m_pending.push_back(v);
  }
  return f->filerStatus();
}

// ---- 2-D polyline ----

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& pts, double elevation, bool closed,
                               double sw, double ew, const AcGeDoubleArray* bulges, const AcArray<int>*)
    : m_type(type), m_elevation(elevation), m_defStart(sw), m_defEnd(ew) {
  m_closed = closed;
  // Each point gives x and y; its z is dropped in favour of the common elevation. A missing or too
  // short bulge array counts as 0 for the remaining vertices, so 4 points with 2 bulges end in
  // straight segments. The widths go to each vertex as well as into the defaults.
  for (int i = 0; i < pts.length(); ++i) {
    double b = bulges && i < bulges->length() ? (*bulges)[i] : 0;
    m_pending.push_back(new AcDb2dVertex(AcGePoint3d(pts[i].x, pts[i].y, elevation), b, sw, ew));
  }
}
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* v) { return appendVertexImpl(id, v); }
Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType t) { CHECK_WRITE m_type = t; return Acad::eOk; }
Acad::ErrorStatus AcDb2dPolyline::setElevation(double e) { CHECK_WRITE m_elevation = e; return Acad::eOk; }
// A zero vector has no direction and is refused; others are stored at unit length. Vertices keep
// their plane coordinates, so a new normal swings the whole polyline into the new plane.
Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double w) { CHECK_WRITE m_defStart = w; return Acad::eOk; }
Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double w) { CHECK_WRITE m_defEnd = w; return Acad::eOk; }
// The vertex's own z is ignored and the polyline's elevation used instead, so setElevation moves
// the whole curve without touching a vertex. With the normal along Z and elevation 5, a vertex
// stored as (1, 2, 0) lies at (1, 2, 5).
AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& v) const {
  return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(v.position().x, v.position().y, m_elevation);
}

namespace {
// The vertices the curve runs through: a splined polyline's frame points are left out.
std::vector<AcDb2dVertex*> onCurve(const std::vector<AcDbVertex*>& all) {
  std::vector<AcDb2dVertex*> out;
  // Two passes are needed because one fit vertex anywhere changes which others count. With types
  // control, simple, fit, fit the result is the two fit vertices; without fit vertices, everything
  // but the control points is kept.
  bool fit = false;
  for (AcDbVertex* v : all)
    if (auto* d = AcDb2dVertex::cast(v)) fit = fit || d->vertexType() == AcDb::k2dSplineFitVertex;
  for (AcDbVertex* v : all) {
    auto* d = AcDb2dVertex::cast(v);
    if (!d || d->vertexType() == AcDb::k2dSplineCtlVertex) continue;
    if (fit && d->vertexType() != AcDb::k2dSplineFitVertex) continue;
    out.push_back(d);
  }
  return out;
}
}  // namespace

// Builds a fresh lightweight polyline from the current state, which the caller must delete. Layer
// and colour are not copied, so subExplode sets them itself.
AcDbPolyline* AcDb2dPolyline::cadhostAsLight() const {
  auto* p = new AcDbPolyline;
  for (AcDb2dVertex* v : onCurve(cadhostVertices()))
    p->addVertexAt(p->numVerts(), v->position().convert2d(), v->bulge(), v->startWidth(), v->endWidth());
  p->setClosed(m_closed);
  p->setElevation(m_elevation);
  p->setNormal(m_normal);
  p->setThickness(m_thickness);
  return p;
}
// Spline frame points are included here, unlike in cadhostAsLight. subTransformBy depends on this:
// it walks this list in step with the 2-D vertices.
std::vector<AcGePoint3d> AcDb2dPolyline::worldPoints() const {
  std::vector<AcGePoint3d> out;
  for (AcDbVertex* v : cadhostVertices())
    if (auto* d = AcDb2dVertex::cast(v)) out.push_back(vertexPosition(*d));
  return out;
}

// Each query builds its own temporary and frees it on return, so there is no cached curve to
// refresh after an edit, at the price of a rebuild per call.
#define VIA_LIGHT(call)                        \
  std::unique_ptr<AcDbPolyline> l(cadhostAsLight()); \
  return l->call;
Acad::ErrorStatus AcDb2dPolyline::getPointAtParam(double t, AcGePoint3d& p) const { VIA_LIGHT(getPointAtParam(t, p)) }
Acad::ErrorStatus AcDb2dPolyline::getParamAtPoint(const AcGePoint3d& p, double& t) const { VIA_LIGHT(getParamAtPoint(p, t)) }
Acad::ErrorStatus AcDb2dPolyline::getDistAtParam(double t, double& d) const { VIA_LIGHT(getDistAtParam(t, d)) }
Acad::ErrorStatus AcDb2dPolyline::getParamAtDist(double d, double& t) const { VIA_LIGHT(getParamAtDist(d, t)) }
Acad::ErrorStatus AcDb2dPolyline::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool e) const {
  VIA_LIGHT(getClosestPointTo(g, c, e))
}
Acad::ErrorStatus AcDb2dPolyline::getArea(double& a) const { VIA_LIGHT(getArea(a)) }
Acad::ErrorStatus AcDb2dPolyline::getSamplePoints(int n, AcGePoint3dArray& pts) const { VIA_LIGHT(getSamplePoints(n, pts)) }
Acad::ErrorStatus AcDb2dPolyline::subExplode(AcDbVoidPtrArray& out) const {
  std::unique_ptr<AcDbPolyline> l(cadhostAsLight());
  // The pieces come from the temporary, so it needs this entity's properties before it is
  // exploded.
  l->setPropertiesFrom(this);
  return l->explode(out);
}
Acad::ErrorStatus AcDb2dPolyline::subGetGeomExtents(AcDbExtents& e) const { VIA_LIGHT(getGeomExtents(e)) }
#undef VIA_LIGHT

// Transforms the plane first and then re-expresses each vertex in it. Scaling by 2 with the normal
// along Z, elevation 3 and a vertex at (1, 1) leaves the normal as it is and gives elevation 6,
// the vertex at (2, 2) and doubled widths and thickness.
Acad::ErrorStatus AcDb2dPolyline::subTransformBy(const AcGeMatrix3d& m) {
  std::vector<AcDbVertex*> vs = cadhostVertices();
  bool arcs = false;
  for (AcDbVertex* v : vs)
    if (auto* d = AcDb2dVertex::cast(v)) arcs = arcs || d->bulge() != 0;
  bool uniform = m.isUniScaledOrtho();
  // Unequal scaling would turn an arc into part of an ellipse, which a bulge cannot express. This
  // is refused before anything has changed.
  if (arcs && !uniform) return Acad::eNotApplicable;
  // The new normal is the cross product of the transformed plane axes, not the transformed old
  // normal. That stays perpendicular under shear and flips under mirroring, so the bulges keep
  // their signs.
  AcGeVector3d u = cadgeom::planeX(m_normal), w = cadgeom::planeY(m_normal);
  u.transformBy(m);
  w.transformBy(m);
  AcGeVector3d n = u.crossProduct(w);
  // The matrix has flattened the plane to a line or a point, leaving no normal to store.
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  // Taken before m_normal and m_elevation change, because vertexPosition computes from both.
  std::vector<AcGePoint3d> world = worldPoints();
  AcGeVector3d oldNormal = m_normal;
  m_normal = n.normal();
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  // Widths and thickness have one factor, so they are scaled under uniform scaling and kept as
  // they are otherwise.
  double s = uniform ? m.scale() : 1;
  // All vertices share one plane, so the first gives the elevation for the rest. With no vertices,
  // the point of the old plane at (0, 0, elevation) stands in.
  if (!world.empty()) m_elevation = (toPlane * (m * world[0])).z;
  else m_elevation = (toPlane * (m * (AcGeMatrix3d::planeToWorld(oldNormal) * AcGePoint3d(0, 0, m_elevation)))).z;
  size_t i = 0;
  for (AcDbVertex* v : vs) {
    auto* d = AcDb2dVertex::cast(v);
    if (!d) continue;
    // The index advances before the vertex is opened, so one that fails to open does not shift the
    // points of those after it.
    AcGePoint3d q = toPlane * (m * world[i++]);
    AcDb2dVertex* target = d;
    bool opened = false;
    // A resident vertex is opened here unless it is already open for write, and closed again just
    // if this code opened it, leaving another holder's open state intact.
    if (d->database() && !d->isWriteEnabled()) {
      if (acdbOpenObject(target, d->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
      opened = true;
    }
    target->setPosition(AcGePoint3d(q.x, q.y, m_elevation));
    target->setStartWidth(target->startWidth() * s);
    target->setEndWidth(target->endWidth() * s);
    if (opened) target->close();
  }
  m_thickness *= s, m_defStart *= s, m_defEnd *= s;
  return Acad::eOk;
}
// The offset is applied in world space and the result projected back onto the plane. With the
// normal along Z and elevation 5, moving (0, 0) by (1, 2, 7) stores (1, 2) and the elevation stays
// 5. Indices out of range are passed over; bulges and widths are kept, so adjoining arcs change
// size with their chords.
Acad::ErrorStatus AcDb2dPolyline::subMoveStretchPointsAt(const AcDbIntArray& idx, const AcGeVector3d& o) {
  std::vector<AcDbVertex*> vs = cadhostVertices();
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  for (int i : idx) {
    if (i < 0 || static_cast<size_t>(i) >= vs.size()) continue;
    auto* d = AcDb2dVertex::cast(vs[i]);
    if (!d) continue;
    AcGePoint3d q = toPlane * (vertexPosition(*d) + o);
    AcDb2dVertex* target = d;
    bool opened = d->database() && !d->isWriteEnabled();
    if (opened && acdbOpenObject(target, d->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    target->setPosition(AcGePoint3d(q.x, q.y, m_elevation));
    if (opened) target->close();
  }
  return Acad::eOk;
}
bool AcDb2dPolyline::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray pts;
  // Fewer than two sample points draw nothing, yet the result is still true, so no per-viewport
  // drawing is asked for.
  if (getSamplePoints(32, pts) == Acad::eOk && pts.length() > 1)
    d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr(), &m_normal);
  return true;
}
Acad::ErrorStatus AcDb2dPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbVertexedPolyline::dwgOutFields(f);
  f->writeInt16(static_cast<int16_t>(m_type));
  f->writeDouble(m_elevation);
  f->writeDouble(m_thickness);
  f->writeDouble(m_defStart);
  f->writeDouble(m_defEnd);
  f->writeVector3d(m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb2dPolyline::dwgInFields(AcDbDwgFiler* f) {
  // The shared part, the closed flag and both vertex lists, precedes the fields of this class,
  // just as it was written.
  AcDbVertexedPolyline::dwgInFields(f);
  int16_t t = 0;
  f->readInt16(&t);
  m_type = static_cast<AcDb::Poly2dType>(t);
  f->readDouble(&m_elevation);
  f->readDouble(&m_thickness);
  f->readDouble(&m_defStart);
  f->readDouble(&m_defEnd);
  f->readVector3d(&m_normal);
  return f->filerStatus();
}
// Writes the header alone; group 66 announces that vertex records follow. Group 10 carries the
// elevation in z, with x and y zero.
Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDb2dPolyline");
  f->writeInt16(66, 1);
  f->writePoint3d(10, AcGePoint3d(0, 0, m_elevation));
  // Bit 1 is closed, 2 curve-fit and 4 spline, with group 75 telling the spline kinds apart. A
  // closed cubic polyline writes 70 = 5 and 75 = 6.
  int flags = (m_closed ? 1 : 0) | (m_type == AcDb::k2dFitCurvePoly ? 2 : 0) |
              (m_type == AcDb::k2dQuadSplinePoly || m_type == AcDb::k2dCubicSplinePoly ? 4 : 0);
  f->writeInt16(70, static_cast<int16_t>(flags));
  if (m_defStart != 0) f->writeDouble(40, m_defStart);
  if (m_defEnd != 0) f->writeDouble(41, m_defEnd);
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  if (m_type == AcDb::k2dQuadSplinePoly) f->writeInt16(75, 5);
  if (m_type == AcDb::k2dCubicSplinePoly) f->writeInt16(75, 6);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  // Flags and curve kind are collected and combined after the loop, since the type depends on both
  // and the groups may come in either order. Without group 70 the polyline is open and simple.
  int flags = 0, curve = 0;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: m_elevation = g.point.z; break;
      case 70: flags = static_cast<int>(g.integer); break;
      case 40: m_defStart = g.real; break;
      case 41: m_defEnd = g.real; break;
      case 39: m_thickness = g.real; break;
      case 75: curve = static_cast<int>(g.integer); break;
      case 210: m_normal = g.point.asVector().normal(); break;
      default: break;
    }
  }
  m_closed = flags & 1;
  // A spline flag with a curve kind other than 5, or none, is read as cubic.
  m_type = flags & 4 ? (curve == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly)
           : flags & 2 ? AcDb::k2dFitCurvePoly : AcDb::k2dSimplePoly;
  return Acad::eOk;
}

// ---- 3-D polyline ----

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& pts, bool closed) : m_type(type) {
  m_closed = closed;
  // Points are kept whole in world coordinates; there is no plane or elevation as in the 2-D
  // class.
  for (const AcGePoint3d& p : pts) m_pending.push_back(new AcDb3dPolylineVertex(p));
}
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* v) {
  return appendVertexImpl(id, v);
}
Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType t) { CHECK_WRITE m_type = t; return Acad::eOk; }
// Control vertices shape a spline but do not lie on it, so they are left out here. Parameters,
// distances, grips and extents therefore number just the remaining points.
std::vector<AcGePoint3d> AcDb3dPolyline::worldPoints() const {
  std::vector<AcGePoint3d> out;
  for (AcDbVertex* v : cadhostVertices()) {
    auto* d = AcDb3dPolylineVertex::cast(v);
    if (d && d->vertexType() != AcDb::k3dControlVertex) out.push_back(d->position());
  }
  return out;
}

namespace {
// A snapshot of the points seen as straight segments, segment i running from a(i) to b(i). Four
// points make 3 segments when open and 4 when closed, where b(3) wraps round to point 0; fewer
// than two make none. The accessors do not check i, so callers keep it below segments().
struct Path {
  std::vector<AcGePoint3d> pts;
  bool closed;
  size_t segments() const { return pts.size() < 2 ? 0 : (closed ? pts.size() : pts.size() - 1); }
  const AcGePoint3d& a(size_t i) const { return pts[i]; }
  const AcGePoint3d& b(size_t i) const { return pts[(i + 1) % pts.size()]; }
};
}  // namespace

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double t, AcGePoint3d& p) const {
  Path path{worldPoints(), m_closed};
  size_t n = path.segments();
  // The small tolerances admit parameters that rounding has pushed just past either end; the clamp
  // below brings them back onto the curve.
  if (path.pts.empty() || t < -1e-12 || t > n + 1e-9) return Acad::eInvalidInput;
  if (n == 0) {
    p = path.pts[0];
    return Acad::eOk;
  }
  // The whole part of t picks the segment and the rest the place along it. The end parameter would
  // pick a segment too many, so it is held to the last one: on a closed triangle t = 3 gives
  // segment 2 with f = 1, which is the start point again.
  size_t i = std::min(static_cast<size_t>(std::max(0.0, std::floor(t))), n - 1);
  double f = std::clamp(t - i, 0.0, 1.0);
  p = path.a(i) + (path.b(i) - path.a(i)) * f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& q, double& t) const {
  Path path{worldPoints(), m_closed};
  double best = 1e300, bestT = 0, size = 1;
  // The tolerance grows with the largest distance of a point from the origin, since coordinates
  // lose absolute precision there: 1e-9 near the origin, 1e-3 at a distance of 1e6.
  for (const AcGePoint3d& p : path.pts) size = std::max(size, p.asVector().length());
  for (size_t i = 0; i < path.segments(); ++i) {
    AcGeVector3d d = path.b(i) - path.a(i);
    double l2 = d.lengthSqrd();
    // Projects q onto the segment and holds the foot between its ends. A segment of zero length
    // would divide by zero, so its start is used.
    double f = l2 > 0 ? std::clamp((q - path.a(i)).dotProduct(d) / l2, 0.0, 1.0) : 0;
    double dist = (path.a(i) + d * f).distanceTo(q);
    // The strict comparison lets the earlier segment win a tie, so the start of a closed polyline
    // gives 0 and not the end parameter. With no segments best stays huge and the point is
    // reported as not on the curve.
    if (dist < best) best = dist, bestT = i + f;
  }
  if (best > 1e-9 * size) return Acad::eNotOnCurve;
  t = bestT;
  return Acad::eOk;
}
// Adds the whole segments before t and then the fraction of the next. With segments of length 3
// and 4, t = 1.5 gives 3 + 4 * 0.5 = 5. At the end parameter i reaches n and there is no fraction
// to add.
Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double t, double& d) const {
  Path path{worldPoints(), m_closed};
  size_t n = path.segments();
  if (t < -1e-12 || t > n + 1e-9) return Acad::eInvalidInput;
  d = 0;
  size_t i = 0;
  for (; i < n && i + 1 <= t; ++i) d += path.a(i).distanceTo(path.b(i));
  if (i < n) d += path.a(i).distanceTo(path.b(i)) * (t - i);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double d, double& t) const {
  Path path{worldPoints(), m_closed};
  double run = 0;
  for (size_t i = 0; i < path.segments(); ++i) {
    double l = path.a(i).distanceTo(path.b(i));
    if (d <= run + l) {
      // Inverse of getDistAtParam: with lengths 3 and 4, a distance of 5 leaves 2 of the second
      // segment, so t = 1 + 2 / 4 = 1.5. A zero-length segment gives its start.
      t = i + (l > 0 ? (d - run) / l : 0);
      return Acad::eOk;
    }
    run += l;
  }
  // Catches a distance that rounding has put just above the summed length, and distance 0 on a
  // polyline without segments.
  if (d >= 0 && d <= run * (1 + 1e-12)) {
    t = static_cast<double>(path.segments());
    return Acad::eOk;
  }
  return Acad::eInvalidInput;
}
Acad::ErrorStatus AcDb3dPolyline::getClosestPointTo(const AcGePoint3d& q, AcGePoint3d& c, bool) const {
  Path path{worldPoints(), m_closed};
  if (path.pts.empty()) return Acad::eDegenerateGeometry;
  // Starting from the first vertex gives a polyline of one point an answer although it has no
  // segments.
  c = path.pts[0];
  double best = c.distanceTo(q);
  for (size_t i = 0; i < path.segments(); ++i) {
    AcGeVector3d d = path.b(i) - path.a(i);
    double l2 = d.lengthSqrd();
    double f = l2 > 0 ? std::clamp((q - path.a(i)).dotProduct(d) / l2, 0.0, 1.0) : 0;
    AcGePoint3d on = path.a(i) + d * f;
    if (on.distanceTo(q) < best) best = on.distanceTo(q), c = on;
  }
  return Acad::eOk;
}
// The requested count is not needed: the segments are straight, so the vertices describe them
// exactly. A closed polyline repeats its first point to draw the closing segment.
Acad::ErrorStatus AcDb3dPolyline::getSamplePoints(int, AcGePoint3dArray& pts) const {
  std::vector<AcGePoint3d> w = worldPoints();
  if (w.empty()) return Acad::eDegenerateGeometry;
  for (const AcGePoint3d& p : w) pts.append(p);
  if (m_closed && w.size() > 1) pts.append(w[0]);
  return Acad::eOk;
}
// Goes over cadhostVertices rather than worldPoints, so control vertices move along with the
// curve. Straight segments stay straight under unequal scaling, so no matrix is refused as in the
// 2-D class.
Acad::ErrorStatus AcDb3dPolyline::subTransformBy(const AcGeMatrix3d& m) {
  for (AcDbVertex* v : cadhostVertices()) {
    auto* d = AcDb3dPolylineVertex::cast(v);
    if (!d) continue;
    AcDb3dPolylineVertex* target = d;
    bool opened = d->database() && !d->isWriteEnabled();
    if (opened && acdbOpenObject(target, d->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    target->setPosition(m * d->position());
    if (opened) target->close();
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::subMoveStretchPointsAt(const AcDbIntArray& idx, const AcGeVector3d& o) {
  std::vector<AcDbVertex*> vs;
  // The same filter as in worldPoints, so that an index from the stretch points finds its own
  // vertex. With types control, fit, fit, index 0 means the first fit vertex.
  for (AcDbVertex* v : cadhostVertices())
    if (auto* d = AcDb3dPolylineVertex::cast(v); d && d->vertexType() != AcDb::k3dControlVertex) vs.push_back(v);
  for (int i : idx) {
    if (i < 0 || static_cast<size_t>(i) >= vs.size()) continue;
    auto* d = AcDb3dPolylineVertex::cast(vs[i]);
    AcDb3dPolylineVertex* target = d;
    bool opened = d->database() && !d->isWriteEnabled();
    if (opened && acdbOpenObject(target, d->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    target->setPosition(d->position() + o);
    if (opened) target->close();
  }
  return Acad::eOk;
}
// Makes one line per segment, the closing one included, and hands the new lines to the caller
// through out. Fewer than two points add nothing and still succeed.
Acad::ErrorStatus AcDb3dPolyline::subExplode(AcDbVoidPtrArray& out) const {
  Path path{worldPoints(), m_closed};
  for (size_t i = 0; i < path.segments(); ++i) {
    auto* l = new AcDbLine(path.a(i), path.b(i));
    l->setPropertiesFrom(this);
    out.append(l);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::subGetGeomExtents(AcDbExtents& e) const {
  // Reset first so that an earlier content of e cannot widen the box; with no points it stays
  // invalid and the error is returned.
  e = AcDbExtents();
  for (const AcGePoint3d& p : worldPoints()) e.addPoint(p);
  return e.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}
bool AcDb3dPolyline::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray pts;
  if (getSamplePoints(0, pts) == Acad::eOk && pts.length() > 1)
    d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr());
  return true;
}
Acad::ErrorStatus AcDb3dPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbVertexedPolyline::dwgOutFields(f);
  f->writeInt16(static_cast<int16_t>(m_type));
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3dPolyline::dwgInFields(AcDbDwgFiler* f) {
  AcDbVertexedPolyline::dwgInFields(f);
  int16_t t = 0;
  f->readInt16(&t);
  m_type = static_cast<AcDb::Poly3dType>(t);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDb3dPolyline");
  f->writeInt16(66, 1);
  f->writePoint3d(10, AcGePoint3d());
  // Bit 8 marks the polyline as 3-D, 1 closed and 4 splined. A closed quadratic one writes 8 + 1 +
  // 4 = 13, and group 75 = 5.
  f->writeInt16(70, static_cast<int16_t>(8 | (m_closed ? 1 : 0) | (m_type != AcDb::k3dSimplePoly ? 4 : 0)));
  if (m_type == AcDb::k3dQuadSplinePoly) f->writeInt16(75, 5);
  if (m_type == AcDb::k3dCubicSplinePoly) f->writeInt16(75, 6);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  int flags = 0, curve = 0;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 70) flags = static_cast<int>(g.integer);
    else if (g.code == 75) curve = static_cast<int>(g.integer);
  }
  m_closed = flags & 1;
  // Read as in the 2-D class, but without a curve-fit kind: bit 4 with a curve kind other than 5
  // means cubic, and without bit 4 the polyline is simple.
  m_type = flags & 4 ? (curve == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly) : AcDb::k3dSimplePoly;
  return Acad::eOk;
}
