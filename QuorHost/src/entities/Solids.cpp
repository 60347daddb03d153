/*
 * Builds solids as triangle meshes: each operation fills a MeshBuilder or works on vertex and
 * triangle arrays, and the result ends up in m_vertices and m_triangles. Triangles are wound so
 * that their normals point out of the material, and the sweeping and slicing code relies on that.
 * Extrusion, path extrusion and revolution differ in how they place the region's corners at
 * successive stages; sweep then makes caps and walls, and take accepts the mesh only if it closes.
 * Boolean operations and slices both go through meshBoolean.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include "BodyMesh.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbSurface.h"

ACRX_DXF_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, 0, 0, 0, 3DSOLID, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
std::vector<int32_t> flipped(std::vector<int32_t> t) {
  // Swapping two corners of a triangle reverses its winding and so its normal. The argument is a
  // copy, so the region's own triangles are not touched.
  for (size_t i = 0; i + 2 < t.size(); i += 3) std::swap(t[i + 1], t[i + 2]);
  return t;
}
// A region carried through stages (each stage a position for every corner of the
// region): caps at the first and last stage, walls between stages. With forward false
// the sweep runs against the region's normal.
void sweep(const std::vector<int32_t>& regionTris, bool forward, const std::vector<std::vector<AcGePoint3d>>& stages,
           bool caps, cadbody::MeshBuilder& m) {
  // After this the triangles wind counter-clockwise about the direction of the sweep, which both
  // the caps and the boundary loops count on. Each stage must hold as many points as the region
  // has corners, since the indices are used for all of them.
  std::vector<int32_t> t = forward ? regionTris : flipped(regionTris);
  std::vector<int> all(t.size() / 3);
  std::iota(all.begin(), all.end(), 0);
  std::vector<std::vector<int32_t>> loops = cadbody::boundaryLoops(t, all);
  const auto& first = stages.front();
  const auto& last = stages.back();
  if (caps)
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // The first cap looks back against the sweep, so its winding is reversed; the last cap looks
      // forward and keeps it.
      m.tri(first[t[i]], first[t[i + 2]], first[t[i + 1]]);
      m.tri(last[t[i]], last[t[i + 1]], last[t[i + 2]]);
    }
  for (size_t s = 0; s + 1 < stages.size(); ++s) {
    std::vector<std::vector<AcGePoint3d>> a, b;
    for (const auto& loop : loops) {
      a.emplace_back(), b.emplace_back();
      for (int32_t i : loop) a.back().push_back(stages[s][i]), b.back().push_back(stages[s + 1][i]);
    }
    cadbody::walls(m, a, b);
  }
}
// The built mesh becomes the solid's unless it fails to close (a taper that swallows a
// face, a path that folds back): the solid is left as it was then.
Acad::ErrorStatus take(cadbody::MeshBuilder& m, std::vector<AcGePoint3d>& v, std::vector<int32_t>& t) {
  if (m.t.empty() || !cadbody::isClosed(m.t)) return Acad::eGeneralModelingFailure;
  v = std::move(m.v);
  t = std::move(m.t);
  return Acad::eOk;
}
}  // namespace

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z) {
  // The comparison is written as a negation so that a NaN size, which fails every comparison, is
  // refused too.
  CHECK_WRITE
  if (!(x > 0 && y > 0 && z > 0)) return Acad::eInvalidInput;
  AcGePoint3d c[8];
  // The bits of the index choose the sides: bit 0 is +x, bit 1 is +y and bit 2 is +z, so corner 5
  // is (+x, -y, +z). The quads below depend on this numbering. The box is centred on the origin.
  for (int i = 0; i < 8; ++i) c[i] = AcGePoint3d((i & 1 ? 0.5 : -0.5) * x, (i & 2 ? 0.5 : -0.5) * y, (i & 4 ? 0.5 : -0.5) * z);
  cadbody::MeshBuilder m;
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
  // One ratio scales both radii, so the top keeps the proportions of the base: rx 2, ry 1 and
  // topRx 1 give a top of 1 by 0.5. A topRx of 0 makes a cone.
  double k = topRx / rx;
  cadbody::MeshBuilder m;
  AcGePoint3d b0(0, 0, -h / 2), t0(0, 0, h / 2);
  for (int i = 0; i < n; ++i) {
    double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * ((i + 1) % n) / n;  // the ring closes exactly
    AcGePoint3d p0(rx * std::cos(a0), ry * std::sin(a0), -h / 2), p1(rx * std::cos(a1), ry * std::sin(a1), -h / 2);
    AcGePoint3d q0(k * p0.x, k * p0.y, h / 2), q1(k * p1.x, k * p1.y, h / 2);
    m.tri(b0, p1, p0);
    if (k > 0) {
      m.tri(t0, q0, q1);
      m.quad(p0, p1, q1, q0);
    } else {
      // With a ratio of 0 the upper ring is a single point. The side becomes one triangle and the
      // top cap is left out, as both would otherwise contain triangles without area.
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
  cadbody::MeshBuilder m;
  auto at = [&](int i, int j) {
    // The poles are given exactly. The cosine of pi/2 is not quite 0 in doubles, so computing them
    // would scatter a tiny ring of separate points instead of one.
    if (i == 0) return AcGePoint3d(0, 0, -r);
    if (i == lat) return AcGePoint3d(0, 0, r);
    // Longitude wraps, so column 64 repeats column 0 bit for bit and the seam has no gap.
    double th = -M_PI / 2 + M_PI * i / lat, ph = 2 * M_PI * (j % lon) / lon;
    return AcGePoint3d(r * std::cos(th) * std::cos(ph), r * std::cos(th) * std::sin(ph), r * std::sin(th));
  };
  for (int i = 0; i < lat; ++i)
    for (int j = 0; j < lon; ++j) m.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  m_vertices = std::move(m.v);
  m_triangles = std::move(m.t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::createTorus(double major, double minor) {
  // The tube must stay clear of the axis; with major equal to minor or less the surface would
  // touch or cross itself.
  CHECK_WRITE
  if (!(minor > 0 && major > minor)) return Acad::eInvalidInput;
  const int around = 64, tube = 32;
  auto at = [&](int i, int j) {
    double th = 2 * M_PI * (i % around) / around, ph = 2 * M_PI * (j % tube) / tube;
    double r = major + minor * std::cos(ph);
    return AcGePoint3d(r * std::cos(th), r * std::sin(th), minor * std::sin(ph));
  };
  cadbody::MeshBuilder m;
  for (int i = 0; i < around; ++i)
    for (int j = 0; j < tube; ++j) m.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  return take(m, m_vertices.edit(), m_triangles.edit());
}
Acad::ErrorStatus AcDb3dSolid::createWedge(double x, double y, double z) {
  CHECK_WRITE
  if (!(x > 0 && y > 0 && z > 0)) return Acad::eInvalidInput;
  // The full-height side is at -x, and the slope falls from there to the bottom edge at +x. There
  // are therefore six corners, not eight.
  AcGePoint3d b0(-x / 2, -y / 2, -z / 2), b1(x / 2, -y / 2, -z / 2), b2(x / 2, y / 2, -z / 2), b3(-x / 2, y / 2, -z / 2),
      t0(-x / 2, -y / 2, z / 2), t3(-x / 2, y / 2, z / 2);
  cadbody::MeshBuilder m;
  m.quad(b0, b3, b2, b1);  // bottom
  m.quad(b0, t0, t3, b3);  // upright back
  m.quad(t0, b1, b2, t3);  // slope
  m.tri(b0, b1, t0);
  m.tri(b3, t3, b2);
  return take(m, m_vertices.edit(), m_triangles.edit());
}
Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double h, double taper) {
  CHECK_WRITE
  if (!region || region->isNull() || h == 0 || !std::isfinite(h) || std::fabs(taper) >= M_PI / 2)
    return Acad::eInvalidInput;
  const auto& v = region->cadhostVertices();
  const auto& rt = region->cadhostTriangles();
  bool forward = h > 0;
  // The sign of the height picks the direction and the length is positive from here on, so the
  // later steps need not treat a downward extrusion separately.
  AcGeVector3d d = forward ? region->m_normal : -region->m_normal;
  double len = std::fabs(h);
  std::vector<AcGePoint3d> top(v.size());
  for (size_t i = 0; i < v.size(); ++i) top[i] = v[i] + d * len;
  if (taper != 0) {
    // Every edge moved into the material by len tan(taper), corners along their bisectors.
    double inset = len * std::tan(taper);
    // With the winding matched to d, d crossed with an edge points into the material. This holds
    // for hole edges too, so a positive taper narrows the outline and widens the holes.
    std::vector<int32_t> t = forward ? rt : flipped(rt);
    std::vector<int> all(t.size() / 3);
    std::iota(all.begin(), all.end(), 0);
    for (const auto& loop : cadbody::boundaryLoops(t, all)) {
      size_t k = loop.size();
      for (size_t i = 0; i < k; ++i) {
        const AcGePoint3d &p = v[loop[i]], &prev = v[loop[(i + k - 1) % k]], &next = v[loop[(i + 1) % k]];
        AcGeVector3d nin = d.crossProduct((p - prev).normal()), nout = d.crossProduct((next - p).normal());
        AcGeVector3d bis = nin + nout;
        // c is the cosine of half the turn at the corner, and dividing by it makes both edges move
        // by the full inset. For a square corner, length 10 and taper 0.1, the inset is 1.003 and
        // the corner moves 1.419. Where the edges fold straight back there is no bisector, and the
        // corner stays.
        double c = bis.isZeroLength() ? 0 : nin.dotProduct(bis.normal());
        if (c > 1e-9) top[loop[i]] += bis.normal() * (inset / c);
      }
    }
  }
  cadbody::MeshBuilder m;
  sweep(rt, forward, {v, top}, true, m);
  return take(m, m_vertices.edit(), m_triangles.edit());
}
Acad::ErrorStatus AcDb3dSolid::extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path, double taper) {
  CHECK_WRITE
  if (!region || region->isNull() || !path || taper != 0) return Acad::eInvalidInput;
  AcGePoint3dArray samples;
  if (cadbody::curvePoints(path, 64, samples) != Acad::eOk) return Acad::eInvalidInput;
  std::vector<AcGePoint3d> pts;
  for (const AcGePoint3d& p : samples)
    if (pts.empty() || !pts.back().isEqualTo(p)) pts.push_back(p);
  if (pts.size() < 2) return Acad::eInvalidInput;
  const auto& v = region->cadhostVertices();
  std::vector<AcGeVector3d> dirs;
  for (size_t i = 0; i + 1 < pts.size(); ++i) dirs.push_back((pts[i + 1] - pts[i]).normal());
  double lean = dirs[0].dotProduct(region->m_normal);
  if (std::fabs(lean) < 1e-6) return Acad::eInvalidInput;  // the path starts in the region's plane
  // The path is carried to the region: its start to the region's centre.
  AcGeVector3d c;
  for (const AcGePoint3d& p : v) c += p - v[0];
  // The mean of the corners serves as the centre. The path may therefore be drawn anywhere, as
  // only its shape and directions matter.
  AcGeVector3d shift = (v[0] + c / static_cast<double>(v.size())) - pts[0];
  std::vector<std::vector<AcGePoint3d>> stages{v};
  for (size_t i = 1; i < pts.size(); ++i) {
    // Each corner runs along the segment to the mitre plane between it and the next.
    AcGeVector3d in = dirs[i - 1], mitre = i < dirs.size() ? (dirs[i - 1] + dirs[i]) : dirs[i - 1];
    if (mitre.isZeroLength()) return Acad::eGeneralModelingFailure;
    mitre.normalize();
    double cosine = in.dotProduct(mitre);
    // A path turning almost straight back would send the corners out to enormous distances, since
    // the division below is by this cosine.
    if (cosine < 1e-3) return Acad::eGeneralModelingFailure;
    AcGePoint3d at = pts[i] + shift;
    std::vector<AcGePoint3d> next(v.size());
    for (size_t k = 0; k < v.size(); ++k) {
      const AcGePoint3d& q = stages.back()[k];
      // Corners on the inside of a bend travel less than those outside. For a right-angle bend
      // after 10 units, a corner 1 towards the inside moves 9 and one 1 towards the outside moves
      // 11.
      next[k] = q + in * ((at - q).dotProduct(mitre) / cosine);
    }
    stages.push_back(std::move(next));
  }
  cadbody::MeshBuilder m;
  sweep(region->cadhostTriangles(), lean > 0, stages, true, m);
  return take(m, m_vertices.edit(), m_triangles.edit());
}
Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angle) {
  CHECK_WRITE
  if (!region || region->isNull() || axisDir.isZeroLength() || angle == 0 || !std::isfinite(angle))
    return Acad::eInvalidInput;
  bool full = std::fabs(angle) >= 2 * M_PI - 1e-12;
  if (full) angle = angle > 0 ? 2 * M_PI : -2 * M_PI;
  // A full turn gets 64 steps and a part its share, but at least 8: 90 degrees gives 16 steps and
  // 17 stages, while 10 degrees still gives 8.
  int steps = std::max(8, static_cast<int>(std::ceil(64 * std::fabs(angle) / (2 * M_PI))));
  const auto& v = region->cadhostVertices();
  // The sweep direction at the region's centre decides which way the walls face.
  AcGeVector3d c;
  for (const AcGePoint3d& p : v) c += p - v[0];
  AcGePoint3d centre = v[0] + c / static_cast<double>(v.size());
  AcGeVector3d sweepDir = axisDir.normal().crossProduct(centre - axisPoint) * (angle > 0 ? 1 : -1);
  // A centre on the axis has no direction of movement, so the facing of the walls could not be
  // decided.
  if (sweepDir.isZeroLength()) return Acad::eInvalidInput;
  // Corners on the axis stay where they are, so the walls close there.
  AcGeVector3d axis = axisDir.normal();
  double tol = 1e-9 * cadbody::sizeOf(v);
  std::vector<bool> onAxis(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    AcGeVector3d d = v[i] - axisPoint;
    // The part of the offset along the axis is removed, leaving the distance from it. Rotating
    // such a corner would move it by rounding alone and open the mesh.
    onAxis[i] = (d - axis * d.dotProduct(axis)).length() <= tol;
  }
  std::vector<std::vector<AcGePoint3d>> stages;
  for (int s = 0; s <= steps; ++s) {
    if (full && s == steps) {
      stages.push_back(stages.front());  // the ring closes exactly
      break;
    }
    AcGeMatrix3d r = AcGeMatrix3d::rotation(angle * s / steps, axisDir.normal(), axisPoint);
    std::vector<AcGePoint3d> ring(v.size());
    for (size_t i = 0; i < v.size(); ++i) ring[i] = onAxis[i] ? v[i] : r * v[i];
    stages.push_back(std::move(ring));
  }
  cadbody::MeshBuilder m;
  // Caps are left out for a full turn, where the first and last stage coincide and two caps would
  // become walls inside the solid.
  sweep(region->cadhostTriangles(), sweepDir.dotProduct(region->m_normal) > 0, stages, !full, m);
  return take(m, m_vertices.edit(), m_triangles.edit());
}
Acad::ErrorStatus AcDb3dSolid::createLoftedSolid(AcArray<AcDbEntity*>& sections, AcArray<AcDbEntity*>& guides,
                                                 AcDbEntity* path, AcDbLoftOptions& options) {
  CHECK_WRITE
  if (!guides.isEmpty() || path) return Acad::eNotApplicable;
  std::vector<AcGePoint3d> v;
  std::vector<int32_t> t;
  // The mesh is built in local arrays, so a failed loft leaves the solid as it was.
  Acad::ErrorStatus es = cadbody::loftMesh(sections, options, true, v, t);
  if (es != Acad::eOk) return es;
  m_vertices = std::move(v);
  m_triangles = std::move(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType op, AcDb3dSolid* other) {
  CHECK_WRITE
  if (!other || other == this) return Acad::eInvalidInput;
  // Another program's body data has no shape here to combine.
  if (keepsModelerData() || other->keepsModelerData()) return Acad::eNotApplicable;
  // Joining or subtracting nothing changes nothing and succeeds, but an intersection with nothing
  // would leave no solid and is refused.
  if (other->isNull()) return op == AcDb::kBoolIntersect ? Acad::eInvalidInput : Acad::eOk;
  // The other solid is consumed: on success its mesh is emptied, so it has to be open for writing
  // as well. This is also why a solid cannot be combined with itself.
  Acad::ErrorStatus es = other->assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!cadbody::meshBoolean(op, m_vertices.edit(), m_triangles.edit(), other->m_vertices.edit(),
                            other->m_triangles.edit()))
    return Acad::eGeneralModelingFailure;
  other->m_vertices.clear();
  other->m_triangles.clear();
  return Acad::eOk;
}

namespace {
// A box holding everything of the solid on the normal's side of the plane.
void halfSpace(const AcGePlane& plane, const std::vector<AcGePoint3d>& v, double reach, std::vector<AcGePoint3d>& bv,
               std::vector<int32_t>& bt) {
  AcGeVector3d n = plane.normal();
  AcGeVector3d u = n.perpVector().normal(), w = n.crossProduct(u);
  AcGeVector3d c;
  for (const AcGePoint3d& p : v) c += p - v[0];
  AcGePoint3d centre = v[0] + c / static_cast<double>(v.size());
  // The centre is dropped onto the plane so that the box is laid out around the solid and not
  // around the plane's own point, which may be far away.
  AcGePoint3d o = centre - n * plane.signedDistanceTo(centre);
  AcGePoint3d k[8];
  for (int i = 0; i < 8; ++i)
    k[i] = o + u * (i & 1 ? reach : -reach) + w * (i & 2 ? reach : -reach) + n * (i & 4 ? reach : 0.0);
  cadbody::MeshBuilder m;
  m.quad(k[0], k[2], k[3], k[1]);
  m.quad(k[4], k[5], k[7], k[6]);
  m.quad(k[0], k[1], k[5], k[4]);
  m.quad(k[2], k[6], k[7], k[3]);
  m.quad(k[0], k[4], k[6], k[2]);
  m.quad(k[1], k[3], k[7], k[5]);
  bv = std::move(m.v);
  bt = std::move(m.t);
}
}  // namespace

Acad::ErrorStatus AcDb3dSolid::getSlice(const AcGePlane& plane, bool getNegHalfToo, AcDb3dSolid*& negHalf) {
  CHECK_WRITE
  negHalf = nullptr;
  if (isNull() || plane.normal().isZeroLength()) return Acad::eInvalidInput;
  double size = cadbody::sizeOf(m_vertices), tol = 1e-9 * size, lo = 0, hi = 0;
  for (const AcGePoint3d& p : m_vertices) {
    double d = plane.signedDistanceTo(p);
    lo = std::min(lo, d), hi = std::max(hi, d);
  }
  // Some of the solid must lie clearly on both sides. A plane that misses it or merely touches a
  // face is refused, since one half would be empty.
  if (!(hi > tol && lo < -tol)) return Acad::eInvalidInput;
  // Both halves are cut from copies, so if either cut fails the solid still has its original mesh
  // and negHalf stays null.
  std::vector<AcGePoint3d> pv = m_vertices, nv = m_vertices, bv;
  std::vector<int32_t> pt = m_triangles, nt = m_triangles, bt;
  halfSpace(plane, m_vertices, 2 * size, bv, bt);
  if (!cadbody::meshBoolean(AcDb::kBoolIntersect, pv, pt, bv, bt)) return Acad::eGeneralModelingFailure;
  if (getNegHalfToo) {
    // The same point with the normal reversed gives the box for the other side, replacing the
    // first one in bv and bt.
    halfSpace(AcGePlane(plane.pointOnPlane(), -plane.normal()), m_vertices, 2 * size, bv, bt);
    if (!cadbody::meshBoolean(AcDb::kBoolIntersect, nv, nt, bv, bt)) return Acad::eGeneralModelingFailure;
    // This solid becomes the half on the normal's side, and the other half is a new object with
    // the same properties, left to the caller to add or delete.
    auto* other = new AcDb3dSolid;
    other->setPropertiesFrom(this);
    other->m_vertices = std::move(nv);
    other->m_triangles = std::move(nt);
    negHalf = other;
  }
  m_vertices = std::move(pv);
  m_triangles = std::move(pt);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::subExplode(AcDbVoidPtrArray& out) const { return explodeToRegions(out); }
