// The boundary representation of the host's bodies, read from their meshes.
#include <algorithm>
#include <cmath>
#include "../entities/BodyMesh.h"
#include "AreaIndex.h"
#include "cadhost/AcBrBrep.h"
#include "cadhost/AcBrMesh2d.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbSubDMesh.h"

namespace {
// Projects p onto the line through a and b and clamps the parameter to 0..1, so a point past an
// end is measured to that end. For a = (0,0,0), b = (10,0,0), p = (13,4,0) the raw parameter is
// 1.3, it becomes 1, and the distance is 5. A segment of zero length takes 0, which avoids the
// division and gives the distance to a.
double segmentDistance(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcGeVector3d ab = b - a, ap = p - a;
  double l = ab.lengthSqrd(), s = l > 0 ? std::clamp(ap.dotProduct(ab) / l, 0.0, 1.0) : 0;
  return (ap - ab * s).length();
}
// Distance from p to the triangle (closest point by region of the triangle's plane).
double triangleDistance(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  // n is not normalised; its direction follows the winding of a, b, c and its length is twice the
  // triangle's area.
  AcGeVector3d ab = b - a, ac = c - a, ap = p - a, n = ab.crossProduct(ac);
  double nn = n.lengthSqrd();
  // Corners in one line give no normal to test against, so such a triangle is measured by its
  // edges alone.
  if (nn > 0) {
    // Inside the prism over the triangle: the distance to the plane.
    AcGeVector3d bp = p - b, cp = p - c;
    // The signs are compared with n, which turns with the winding, so clockwise and
    // counter-clockwise triangles pass alike. A point straight over an edge gives zero and counts
    // as in.
    bool in = n.dotProduct(ab.crossProduct(ap)) >= 0 && n.dotProduct((c - b).crossProduct(bp)) >= 0 &&
              n.dotProduct((a - c).crossProduct(cp)) >= 0;
    // The dot product is the height times the length of n; one division by that length leaves the
    // height.
    if (in) return std::fabs(ap.dotProduct(n)) / std::sqrt(nn);
  }
  // Here p projects outside the triangle, so the closest point lies on one of its edges.
  return std::min({segmentDistance(p, a, b), segmentDistance(p, b, c), segmentDistance(p, c, a)});
}
}  // namespace

AcBr::ErrorStatus AcBrBrep::set(const AcDbEntity& entity) {
  auto* body = dynamic_cast<const AcDbMeshBody*>(&entity);
  // A subdivision mesh is refused even where the first cast accepts it. The failing returns come
  // before m_data is assigned, so an earlier body stays set.
  if (!body || dynamic_cast<const AcDbSubDMesh*>(&entity)) return AcBr::eNotApplicable;
  if (body->isNull()) return AcBr::eDegenerateTopology;
  m_data = body->cadhostBrep();
  return AcBr::eOk;
}

// Tries three ways in turn: the band index for a flat area, the winding number for a closed body,
// and the plain triangles for an area the index does not take. The relation is kUnknown only when
// the call fails for want of data.
AcBr::ErrorStatus AcBrBrep::getPointRelationToBrep(const AcGePoint3d& p, AcBr::Relation& relation) const {
  relation = AcBr::kUnknown;
  if (!m_data) return AcBr::eUninitialisedObject;
  const cadbody::BrepData& d = *m_data;
  // The index is null for a closed body or an area that is not flat within tol; those go on to the
  // triangle scan.
  if (const cadbody::AreaIndex* area = cadbody::AreaIndexOf(d)) {
    const int at = area->Locate(p, d.tol);
    relation = at > 0 ? AcBr::kInside : at == 0 ? AcBr::kBoundary : AcBr::kOutside;
    return AcBr::eOk;
  }
  // Starting from infinity makes data without triangles come out as outside in both branches
  // below.
  double nearest = HUGE_VAL;
  for (size_t i = 0; i + 2 < d.t.size(); i += 3)
    nearest = std::min(nearest, triangleDistance(p, d.v[d.t[i]], d.v[d.t[i + 1]], d.v[d.t[i + 2]]));
  // The surface test has to come first: at the surface the solid angle jumps between its inside
  // and outside values, so the sum says nothing reliable there.
  if (d.closed) {
    if (nearest <= d.tol) {
      relation = AcBr::kBoundary;
      return AcBr::eOk;
    }
    // Winding number: the solid angle the closed mesh subtends at the point.
    double omega = 0;
    for (size_t i = 0; i + 2 < d.t.size(); i += 3) {
      AcGeVector3d a = d.v[d.t[i]] - p, b = d.v[d.t[i + 1]] - p, c = d.v[d.t[i + 2]] - p;
      double la = a.length(), lb = b.length(), lc = c.length();
      // The arctangent gives half the signed solid angle of one triangle, hence the factor 2.
      // Using atan2 keeps the right quadrant when the second argument is negative, as it is for a
      // triangle seen very wide from close by.
      omega += 2 * std::atan2(a.dotProduct(b.crossProduct(c)),
                              la * lb * lc + a.dotProduct(b) * lc + a.dotProduct(c) * lb + b.dotProduct(c) * la);
    }
    // The sum is near 4 pi in size inside and near 0 outside, so 2 pi splits the two with room for
    // rounding. From the centre of a cube cut into 12 triangles each gives pi/3, together 4 pi.
    // The absolute value lets the mesh be wound inward or outward, as long as its triangles agree
    // with each other.
    relation = std::fabs(omega) > 2 * M_PI ? AcBr::kInside : AcBr::kOutside;
    return AcBr::eOk;
  }
  // An area: its points are inside, the points of its boundary on it, all else outside.
  if (nearest > d.tol) {
    relation = AcBr::kOutside;
    return AcBr::eOk;
  }
  // The point is already within tol of the area; only closeness to a boundary edge can still
  // change the answer. The modulo joins each loop's last vertex to its first.
  relation = AcBr::kInside;
  for (const auto& loop : d.boundary)
    for (size_t i = 0; i < loop.size(); ++i)
      if (segmentDistance(p, d.v[loop[i]], d.v[loop[(i + 1) % loop.size()]]) <= d.tol) {
        relation = AcBr::kBoundary;
        return AcBr::eOk;
      }
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrBrep::getSurfaceArea(double& area) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  area = cadbody::areaOf(m_data->v, m_data->t);
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrBrep::getVolume(double& volume) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  // An open mesh encloses nothing, so the volume is refused and the caller's value is left as it
  // was.
  if (!m_data->closed) return AcBr::eNotApplicable;
  volume = cadbody::volumeOf(m_data->v, m_data->t);
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrVertex::getPoint(AcGePoint3d& p) const {
  if (!m_data || m_vertex < 0) return AcBr::eUninitialisedObject;
  p = m_data->v[m_vertex];
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrEdge::getVertex1(AcBrVertex& v) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  v.cadhostSet(m_data, m_a);
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrEdge::getVertex2(AcBrVertex& v) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  v.cadhostSet(m_data, m_b);
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrEdge::getLength(double& length) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  length = m_data->v[m_a].distanceTo(m_data->v[m_b]);
  return AcBr::eOk;
}
// The face lists triangle numbers and t holds three vertex indices per triangle, so triangle f
// starts at 3 * f. Half the cross product of two edges is its area: legs of 4 and 3 give 12 / 2 =
// 6.
AcBr::ErrorStatus AcBrFace::getSurfaceArea(double& area) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  area = 0;
  const auto& d = *m_data;
  for (int f : d.faces[m_face].tris)
    area += 0.5 * (d.v[d.t[3 * f + 1]] - d.v[d.t[3 * f]]).crossProduct(d.v[d.t[3 * f + 2]] - d.v[d.t[3 * f]]).length();
  return AcBr::eOk;
}
// The plane passes through the first corner of the face's first triangle, so the face must have at
// least one triangle.
AcBr::ErrorStatus AcBrFace::getPlane(AcGePlane& plane) const {
  if (!m_data) return AcBr::eUninitialisedObject;
  const auto& face = m_data->faces[m_face];
  plane = AcGePlane(m_data->v[m_data->t[3 * face.tris[0]]], face.normal);
  return AcBr::eOk;
}

// ---- traversers ----

AcBr::ErrorStatus AcBrBrepFaceTraverser::setBrep(const AcBrBrep& brep) {
  // On failure the traverser keeps the body and position it had.
  if (brep.isNull()) return AcBr::eUninitialisedObject;
  m_data = brep.cadhostData();
  m_at = 0;
  return AcBr::eOk;
}
// True without data as well, so the usual loop over a traverser that was never set simply does not
// run.
bool AcBrBrepFaceTraverser::done() const { return !m_data || m_at >= static_cast<int>(m_data->faces.size()); }
AcBr::ErrorStatus AcBrBrepFaceTraverser::next() {
  // The position stops at the number of faces, so calling next() past the end cannot push it
  // further.
  if (done()) return AcBr::eNotApplicable;
  ++m_at;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrBrepFaceTraverser::restart() {
  m_at = 0;
  return m_data ? AcBr::eOk : AcBr::eUninitialisedObject;
}
AcBr::ErrorStatus AcBrBrepFaceTraverser::getFace(AcBrFace& face) const {
  if (done()) return AcBr::eNotApplicable;
  face.cadhostSet(m_data, m_at);
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrFaceLoopTraverser::setFace(const AcBrFace& face) {
  if (face.isNull()) return AcBr::eUninitialisedObject;
  m_data = face.cadhostData();
  m_face = face.cadhostFace();
  m_at = 0;
  return AcBr::eOk;
}
// m_face is used unchecked as an index; setFace sets it together with m_data, and the test of
// m_data comes first.
bool AcBrFaceLoopTraverser::done() const {
  return !m_data || m_at >= static_cast<int>(m_data->faces[m_face].loops.size());
}
AcBr::ErrorStatus AcBrFaceLoopTraverser::next() {
  if (done()) return AcBr::eNotApplicable;
  ++m_at;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrFaceLoopTraverser::restart() {
  m_at = 0;
  return m_data ? AcBr::eOk : AcBr::eUninitialisedObject;
}
AcBr::ErrorStatus AcBrFaceLoopTraverser::getLoop(AcBrLoop& loop) const {
  if (done()) return AcBr::eNotApplicable;
  loop.cadhostSet(m_data, m_face, m_at);
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::setLoop(const AcBrLoop& loop) {
  if (loop.isNull()) return AcBr::eUninitialisedObject;
  m_data = loop.cadhostData();
  m_face = loop.cadhostFace();
  m_loop = loop.cadhostLoop();
  m_at = 0;
  return AcBr::eOk;
}
bool AcBrLoopEdgeTraverser::done() const {
  // A loop is stored as its vertices in order, and it has as many edges as vertices.
  return !m_data || m_at >= static_cast<int>(m_data->faces[m_face].loops[m_loop].size());
}
AcBr::ErrorStatus AcBrLoopEdgeTraverser::next() {
  if (done()) return AcBr::eNotApplicable;
  ++m_at;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrLoopEdgeTraverser::restart() {
  m_at = 0;
  return m_data ? AcBr::eOk : AcBr::eUninitialisedObject;
}
AcBr::ErrorStatus AcBrLoopEdgeTraverser::getEdge(AcBrEdge& edge) const {
  if (done()) return AcBr::eNotApplicable;
  const auto& loop = m_data->faces[m_face].loops[m_loop];
  // Edge i runs from vertex i to the one after it. In a loop of 4 vertices the last edge, at
  // position 3, wraps round to vertex 0.
  edge.cadhostSet(m_data, loop[m_at], loop[(m_at + 1) % loop.size()]);
  return AcBr::eOk;
}

// ---- 2-D mesh ----

namespace {
// NaN fails the comparison, so it is turned down along with negative and infinite values; zero
// passes.
AcBr::ErrorStatus checkSize(double v) { return v >= 0 && std::isfinite(v) ? AcBr::eOk : AcBr::eInvalidInput; }
}  // namespace
AcBr::ErrorStatus AcBrMesh2dControl::setMaxSubdivisions(uint32_t n) {
  m_subdivisions = n;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrMesh2dControl::setMaxNodeSpacing(double d) {
  if (checkSize(d) != AcBr::eOk) return AcBr::eInvalidInput;
  m_spacing = d;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrMesh2dControl::setAngTol(double a) {
  if (checkSize(a) != AcBr::eOk) return AcBr::eInvalidInput;
  m_angle = a;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrMesh2dControl::setDistTol(double d) {
  if (checkSize(d) != AcBr::eOk) return AcBr::eInvalidInput;
  m_dist = d;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrMesh2dControl::setMaxAspectRatio(double r) {
  if (checkSize(r) != AcBr::eOk) return AcBr::eInvalidInput;
  m_aspect = r;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrMesh2dControl::setElementShape(AcBr::Element2dShape shape) {
  // The range test relies on kDefault and kAllTriangles being the first and last values of the
  // enumeration.
  if (shape < AcBr::kDefault || shape > AcBr::kAllTriangles) return AcBr::eInvalidInput;
  // The bodies are triangles: quadrilaterals only cannot be made from them.
  if (shape == AcBr::kAllQuadrilaterals) return AcBr::eNotApplicable;
  m_shape = shape;
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrMesh2dFilter::insertEntity(const AcBrEntity* entity, const AcBrMesh2dControl& control) {
  if (!entity || entity->isNull()) return AcBr::eInvalidInput;
  // The filter keeps the entity's address, so the entity must still exist when generate() reads
  // the items.
  m_items.emplace_back(entity, control);
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrMesh2d::generate(const AcBrMesh2dFilter& filter) {
  // The old elements go before the input is looked at, so a failed call does not leave the earlier
  // mesh in place.
  m_elements.clear();
  if (filter.isNull()) return AcBr::eInvalidInput;
  for (const auto& [entity, control] : filter.cadhostItems()) {
    if (!entity || entity->isNull()) return AcBr::eInvalidInput;
    const cadbody::BrepData& d = *entity->cadhostData();
    auto* face = dynamic_cast<const AcBrFace*>(entity);
    for (size_t f = 0; f < d.faces.size(); ++f) {
      // A face contributes its own triangles only; another kind of entity contributes those of all
      // faces in its data.
      if (face && static_cast<int>(f) != face->cadhostFace()) continue;
      for (int tri : d.faces[f].tris)
        m_elements.push_back({d.v[d.t[3 * tri]], d.v[d.t[3 * tri + 1]], d.v[d.t[3 * tri + 2]]});
    }
  }
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrNode::getPoint(AcGePoint3d& p) const {
  if (!m_set) return AcBr::eUninitialisedObject;
  p = m_point;
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrMesh2dElement2dTraverser::setMesh(const AcBrMesh2d& mesh) {
  // The mesh is kept by address and must outlive the traverser. Calling generate() on it again
  // replaces the elements being walked, so set the mesh anew afterwards.
  m_mesh = &mesh;
  m_at = 0;
  return AcBr::eOk;
}
bool AcBrMesh2dElement2dTraverser::done() const { return !m_mesh || m_at >= m_mesh->cadhostElements().size(); }
AcBr::ErrorStatus AcBrMesh2dElement2dTraverser::next() {
  if (done()) return AcBr::eNotApplicable;
  ++m_at;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrMesh2dElement2dTraverser::restart() {
  m_at = 0;
  return m_mesh ? AcBr::eOk : AcBr::eUninitialisedObject;
}
const std::vector<AcGePoint3d>* AcBrMesh2dElement2dTraverser::cadhostCurrent() const {
  // The pointer leads into the mesh's own element list and is good only until that list changes.
  // At the end it is null, which setElement below reports as eUninitialisedObject.
  return done() ? nullptr : &m_mesh->cadhostElements()[m_at];
}
AcBr::ErrorStatus AcBrMesh2dElement2dTraverser::getElement(AcBrElement2d& element) const {
  if (done()) return AcBr::eNotApplicable;
  element.cadhostSet(cadhostCurrent());
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrElement2dNodeTraverser::setElement(const AcBrMesh2dElement2dTraverser& elements) {
  // Takes the element that is current now. Moving the element traverser on does not move this one,
  // so setElement is called again for each element.
  m_nodes = elements.cadhostCurrent();
  m_at = 0;
  return m_nodes ? AcBr::eOk : AcBr::eUninitialisedObject;
}
AcBr::ErrorStatus AcBrElement2dNodeTraverser::setElement(const AcBrElement2d& element) {
  m_nodes = element.cadhostNodes();
  m_at = 0;
  return m_nodes ? AcBr::eOk : AcBr::eUninitialisedObject;
}
bool AcBrElement2dNodeTraverser::done() const { return !m_nodes || m_at >= m_nodes->size(); }
AcBr::ErrorStatus AcBrElement2dNodeTraverser::next() {
  if (done()) return AcBr::eNotApplicable;
  ++m_at;
  return AcBr::eOk;
}
AcBr::ErrorStatus AcBrElement2dNodeTraverser::restart() {
  m_at = 0;
  return m_nodes ? AcBr::eOk : AcBr::eUninitialisedObject;
}
AcBr::ErrorStatus AcBrElement2dNodeTraverser::getNode(AcBrNode& node) const {
  if (done()) return AcBr::eNotApplicable;
  // Hands over the node at the present position without advancing; next() does that.
  node.cadhostSet((*m_nodes)[m_at]);
  return AcBr::eOk;
}
