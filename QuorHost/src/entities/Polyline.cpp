/*
 * Keeps a lightweight polyline as 2D vertices in one plane, where a vertex also describes the
 * segment leaving it: a bulge (the tangent of a quarter of the arc's sweep, positive when
 * counter-clockwise) and two widths. m_normal and m_elevation place that plane, so changing either
 * moves the whole curve, and toWorld and toPlane do the crossing. Curve queries share one
 * parameter whose whole part picks the segment and whose fraction is the position along it, from 0
 * to numSegments(). Splitting and offsetting leave the polyline alone and append new curves for
 * the caller, while reversing and transforming rewrite it in place.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include "Geom.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, 0, 0, 0, LWPOLYLINE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
// A bulge b on a chord c gives a radius of about c / 4b. At 1e-12 a unit chord would have a radius
// of 2.5e11, and arithmetic around so distant a centre would lose most of the chord's digits.
const double kFlat = 1e-12;  // bulges below this are straight
}

// The elevation becomes z in plane coordinates before the rotation, so it is measured along the
// normal from the world origin, not from any vertex.
AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& p) const {
  return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
}
// The height above the plane is dropped. A caller that cares whether the point lies in the plane
// must compare z with m_elevation itself, as getParamAtPoint does.
AcGePoint2d AcDbPolyline::toPlane(const AcGePoint3d& p) const {
  AcGePoint3d q = AcGeMatrix3d::worldToPlane(m_normal) * p;
  return AcGePoint2d(q.x, q.y);
}

// An index equal to the vertex count appends. Inserting in the middle splits nothing: the vertex
// before keeps its bulge, which now bends towards the new point.
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge, double sw,
                                            double ew) {
  // CHECK_WRITE returns from the method when the object is not open for writing, so it has to
  // stand before the first change to a member.
  CHECK_WRITE
  if (index > m_verts.size()) return Acad::eInvalidIndex;
  Vertex v;
  v.pt = pt;
  v.bulge = bulge;
  // A negative width means "not given" and takes the constant width, while setWidthsAt refuses
  // negative values outright.
  v.startWidth = sw < 0 ? m_constantWidth : sw;
  v.endWidth = ew < 0 ? m_constantWidth : ew;
  m_verts.insert(m_verts.begin() + index, v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  CHECK_WRITE
  if (index >= m_verts.size()) return Acad::eInvalidIndex;
  // The segment that left the removed vertex goes with it. The previous vertex keeps its own bulge
  // and now runs to the following vertex.
  m_verts.erase(m_verts.begin() + index);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int i, AcGePoint2d& pt) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  pt = m_verts[i].pt;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int i, AcGePoint3d& pt) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  pt = toWorld(m_verts[i].pt);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int i, const AcGePoint2d& pt) {
  CHECK_WRITE
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  m_verts[i].pt = pt;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int i, double& b) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  b = m_verts[i].bulge;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int i, double b) {
  CHECK_WRITE
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  m_verts[i].bulge = b;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int i, double& s, double& e) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  s = m_verts[i].startWidth;
  e = m_verts[i].endWidth;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int i, double s, double e) {
  CHECK_WRITE
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  if (s < 0 || e < 0) return Acad::eNegativeValueNotAllowed;
  m_verts[i].startWidth = s;
  m_verts[i].endWidth = e;
  return Acad::eOk;
}
// eInvalidInput when the vertices have different widths.
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& w) const {
  // w is written even when the widths turn out to differ, so a caller must look at the status
  // before using it. Without vertices the stored default is the answer.
  w = m_verts.empty() ? m_constantWidth : m_verts[0].startWidth;
  for (const Vertex& v : m_verts)
    if (v.startWidth != w || v.endWidth != w) return Acad::eInvalidInput;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setConstantWidth(double w) {
  CHECK_WRITE
  if (w < 0) return Acad::eNegativeValueNotAllowed;
  // The default is kept beside the per-vertex widths because vertices added later, and the curves
  // made by getOffsetCurves, take theirs from it.
  m_constantWidth = w;
  for (Vertex& v : m_verts) v.startWidth = v.endWidth = w;
  return Acad::eOk;
}
void AcDbPolyline::setClosed(bool c) {
  // There is no status to return, so a call on an object not open for writing changes nothing and
  // says nothing.
  if (assertWriteEnabled() == Acad::eOk) m_closed = c;
}
void AcDbPolyline::setElevation(double e) {
  if (assertWriteEnabled() == Acad::eOk) m_elevation = e;
}
Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // Kept at unit length, since thickness offsets in subGetGeomExtents multiply this vector
  // directly. The 2D vertices are not recomputed, so they are read in the new plane from here on.
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
void AcDbPolyline::setPlinegen(bool on) {
  if (assertWriteEnabled() == Acad::eOk) m_plinegen = on;
}
// Goes by segType, so a bulged segment whose ends coincide does not count as an arc.
// subTransformBy relies on this to decide whether non-uniform scaling is possible.
bool AcDbPolyline::isOnlyLines() const {
  for (unsigned int i = 0; i < numSegments(); ++i)
    if (segType(i) == kArc) return false;
  return true;
}
unsigned int AcDbPolyline::numSegments() const {
  size_t n = m_verts.size();
  if (n < 2) return 0;
  // Closing adds the segment from the last vertex back to the first: four vertices give 3 segments
  // open and 4 closed. Two closed vertices give 2, which is how a full circle is held as two half
  // circles.
  return static_cast<unsigned int>(m_closed ? n : n - 1);
}
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int i) const {
  size_t n = m_verts.size();
  if (n == 0) return kEmpty;
  if (n == 1) return kPoint;
  if (i >= numSegments()) return kEmpty;
  const AcGePoint2d& a = m_verts[i].pt;
  const AcGePoint2d& b = m_verts[(i + 1) % n].pt;
  // The coincidence tolerance grows with the coordinates, because doubles far from the origin are
  // coarser: at x = 1e6 two points closer than 1e-6 are taken as one. Below 1 it stays at 1e-12.
  double size = std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
  // Tested before the bulge, so a zero-length segment is never reported as an arc, whatever bulge
  // it carries.
  if (std::hypot(b.x - a.x, b.y - a.y) <= 1e-12 * size) return kCoincident;
  return std::fabs(m_verts[i].bulge) > kFlat ? kArc : kLine;
}
Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int i, AcGeLineSeg3d& seg) const {
  SegType t = segType(i);
  // A coincident segment is handed out as a line of no length, but an arc is refused; the caller
  // asks segType first and picks the matching getter.
  if (t != kLine && t != kCoincident) return Acad::eInvalidIndex;
  seg.set(toWorld(m_verts[i].pt), toWorld(m_verts[(i + 1) % m_verts.size()].pt));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int i, AcGeCircArc3d& arc) const {
  if (segType(i) != kArc) return Acad::eInvalidIndex;
  cadgeom::BulgeArc b = cadgeom::bulgeArc(m_verts[i].pt, m_verts[(i + 1) % m_verts.size()].pt, m_verts[i].bulge);
  AcGePoint3d c = toWorld(b.center);
  // Counter-clockwise about the normal, or about its reverse for a clockwise segment.
  AcGeVector3d n = b.sweep > 0 ? m_normal : -m_normal;
  // Angles of the returned arc are counted from the segment's start point. The arc therefore runs
  // from 0 to the absolute sweep, and its direction is carried by the normal alone.
  AcGeVector3d ref = (toWorld(m_verts[i].pt) - c).normal();
  arc = AcGeCircArc3d(c, n, ref, b.radius, 0, std::fabs(b.sweep));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int i, AcGeLineSeg2d& seg) const {
  SegType t = segType(i);
  if (t != kLine && t != kCoincident) return Acad::eInvalidIndex;
  seg.set(m_verts[i].pt, m_verts[(i + 1) % m_verts.size()].pt);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int i, AcGeCircArc2d& arc) const {
  if (segType(i) != kArc) return Acad::eInvalidIndex;
  const AcGePoint2d& a = m_verts[i].pt;
  cadgeom::BulgeArc b = cadgeom::bulgeArc(a, m_verts[(i + 1) % m_verts.size()].pt, m_verts[i].bulge);
  // In the plane there is no normal to turn over, so the direction goes in as the last argument,
  // true for a clockwise segment. Angles again start at the segment's first point.
  arc.set(b.center, b.radius, 0, std::fabs(b.sweep), (a - b.center).normal(), b.sweep < 0);
  return Acad::eOk;
}
// With reuse the first n vertices stay, and an n above the present count adds none. Without it
// every vertex goes and n is ignored. Closedness, plane and widths are untouched either way.
Acad::ErrorStatus AcDbPolyline::reset(bool reuse, unsigned int n) {
  CHECK_WRITE
  if (!reuse) m_verts.clear();
  else if (n < m_verts.size()) m_verts.resize(n);
  return Acad::eOk;
}

// ---- parameters ----

namespace {
// A point at fraction t along segment a-b with the bulge (plane coordinates).
AcGePoint2d alongSeg(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, double t) {
  if (std::fabs(bulge) <= kFlat) return AcGePoint2d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, bulge);
  // The angle is linear in t, so equal steps of t are equal arc lengths. getDistAtParam and
  // getParamAtDist depend on this when they scale a segment's length by a fraction.
  double ang = arc.start + arc.sweep * t;
  return AcGePoint2d(arc.center.x + arc.radius * std::cos(ang), arc.center.y + arc.radius * std::sin(ang));
}
}  // namespace

// The caller keeps i below numSegments(); nothing is checked here. Vertices at the same place give
// 0 before bulgeArc is asked for a circle through them.
double AcDbPolyline::segLength(unsigned int i) const {
  const AcGePoint2d& a = m_verts[i].pt;
  const AcGePoint2d& b = m_verts[(i + 1) % m_verts.size()].pt;
  double chord = std::hypot(b.x - a.x, b.y - a.y);
  if (std::fabs(m_verts[i].bulge) <= kFlat || chord == 0) return chord;
  cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, m_verts[i].bulge);
  return arc.radius * std::fabs(arc.sweep);
}
Acad::ErrorStatus AcDbPolyline::getStartParam(double& p) const {
  p = 0;
  return m_verts.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getEndParam(double& p) const {
  if (m_verts.empty()) return Acad::eDegenerateGeometry;
  // The count of segments is also the last parameter, so a single vertex has start and end both at
  // 0.
  p = numSegments();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAtParam(double t, AcGePoint3d& p) const {
  unsigned int n = numSegments();
  // A little slack is allowed at both ends because callers often reach the end parameter by
  // arithmetic that rounds.
  if (m_verts.empty() || t < -1e-12 || t > n + 1e-9) return Acad::eInvalidInput;
  if (n == 0) {
    p = toWorld(m_verts[0].pt);
    return Acad::eOk;
  }
  // The end parameter belongs to the last segment, not to one past it: with 3 segments, t = 3
  // gives i = 2 and f = 1, while t = 1.25 gives i = 1 and f = 0.25. The clamp then removes
  // whatever slack was let in above.
  unsigned int i = std::min(static_cast<unsigned int>(std::max(0.0, std::floor(t))), n - 1);
  double f = std::clamp(t - i, 0.0, 1.0);
  p = toWorld(alongSeg(m_verts[i].pt, m_verts[(i + 1) % m_verts.size()].pt, m_verts[i].bulge, f));
  return Acad::eOk;
}
// Projects the point on each segment, keeps the nearest and accepts it only within a tolerance
// scaled to the curve's extents. t is left unwritten on failure.
Acad::ErrorStatus AcDbPolyline::getParamAtPoint(const AcGePoint3d& p, double& t) const {
  AcGePoint3d c;
  double best = 0;
  unsigned int n = numSegments();
  if (n == 0) return Acad::eDegenerateGeometry;
  AcDbExtents ext;
  subGetGeomExtents(ext);
  double tol = 1e-9 * std::max(1.0, (ext.maxPoint() - ext.minPoint()).length());
  double bestDist = 1e300;
  for (unsigned int i = 0; i < n; ++i) {
    const AcGePoint2d& a = m_verts[i].pt;
    const AcGePoint2d& b = m_verts[(i + 1) % m_verts.size()].pt;
    double bulge = m_verts[i].bulge;
    AcGePoint2d q = toPlane(p);
    // The distance from the plane is added to the distance within it, so a point straight above
    // the curve is not reported as being on it.
    double off = std::fabs((AcGeMatrix3d::worldToPlane(m_normal) * p).z - m_elevation);
    double f;
    if (std::fabs(bulge) <= kFlat) {
      double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
      f = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    } else {
      cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, bulge);
      double ang = std::atan2(q.y - arc.center.y, q.x - arc.center.x);
      // Measured from the arc's start in its direction of travel, so rel grows from 0 along the
      // segment for clockwise arcs as well.
      double rel = arc.sweep > 0 ? cadgeom::normalizeAngle(ang - arc.start) : cadgeom::normalizeAngle(arc.start - ang);
      f = rel / std::fabs(arc.sweep);
      // Past the end of the arc the nearer end is taken: rel minus the sweep is the gap beyond the
      // end, 2 pi minus rel the gap before the start. For a quarter arc and rel at 350 degrees the
      // gaps are 260 and 10, so f becomes 0.
      if (f > 1) f = (rel - std::fabs(arc.sweep) < 2 * M_PI - rel) ? 1 : 0;
    }
    AcGePoint2d on = alongSeg(a, b, bulge, f);
    double d = std::hypot(on.x - q.x, on.y - q.y) + off;
    // The strict comparison keeps the first of equal candidates. The shared start and end point of
    // a closed polyline therefore normally reports parameter 0 rather than the segment count.
    if (d < bestDist) bestDist = d, best = i + f;
  }
  if (bestDist > tol) return Acad::eNotOnCurve;
  t = best;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getDistAtParam(double t, double& d) const {
  unsigned int n = numSegments();
  if (t < -1e-12 || t > n + 1e-9) return Acad::eInvalidInput;
  d = 0;
  unsigned int i = 0;
  // Whole segments are added until t falls inside one, and that one counts by its fraction. For t
  // = 2.5 segments 0 and 1 are added in full, then half of segment 2.
  for (; i < n && i + 1 <= t; ++i) d += segLength(i);
  if (i < n) d += segLength(i) * (t - i);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getParamAtDist(double d, double& t) const {
  unsigned int n = numSegments();
  if (d < 0) return Acad::eInvalidInput;
  double run = 0;
  for (unsigned int i = 0; i < n; ++i) {
    double l = segLength(i);
    if (d <= run + l) {
      // A zero-length segment would divide by zero, so it answers with its own start parameter.
      t = i + (l > 0 ? (d - run) / l : 0);
      return Acad::eOk;
    }
    run += l;
  }
  // The summed length can round to slightly less than the caller's figure for the whole curve. A
  // relative slack of 1e-12 maps such a distance to the end instead of refusing it.
  if (d <= run * (1 + 1e-12)) {
    t = n;
    return Acad::eOk;
  }
  return Acad::eInvalidInput;
}
Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double t, AcGeVector3d& d) const {
  unsigned int n = numSegments();
  if (n == 0 || t < -1e-12 || t > n + 1e-9) return Acad::eInvalidInput;
  // At an inner vertex the segment that leaves it supplies the derivative, and at the end of the
  // curve the last segment does. A corner thus has only its outgoing direction reported.
  unsigned int i = std::min(static_cast<unsigned int>(std::max(0.0, std::floor(t))), n - 1);
  const AcGePoint2d& a = m_verts[i].pt;
  const AcGePoint2d& b = m_verts[(i + 1) % m_verts.size()].pt;
  AcGeVector3d v;
  if (std::fabs(m_verts[i].bulge) <= kFlat) {
    v = AcGeVector3d(b.x - a.x, b.y - a.y, 0);
  } else {
    cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, m_verts[i].bulge);
    double ang = arc.start + arc.sweep * (t - i);
    // The derivative is per unit of parameter, so its length is the segment's length, as it is for
    // a line. The signed sweep turns the tangent round for clockwise arcs.
    v = AcGeVector3d(-std::sin(ang), std::cos(ang), 0) * (arc.radius * arc.sweep);
  }
  d = v.transformBy(AcGeMatrix3d::planeToWorld(m_normal));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool) const {
  unsigned int n = numSegments();
  if (m_verts.empty()) return Acad::eDegenerateGeometry;
  if (n == 0) {
    c = toWorld(m_verts[0].pt);
    return Acad::eOk;
  }
  // The search runs wholly in the plane. The height of the given point adds the same amount for
  // every candidate and cannot change which is nearest.
  AcGePoint2d q = toPlane(g);
  double bestDist = 1e300;
  AcGePoint2d best;
  for (unsigned int i = 0; i < n; ++i) {
    const AcGePoint2d& a = m_verts[i].pt;
    const AcGePoint2d& b = m_verts[(i + 1) % m_verts.size()].pt;
    AcGePoint2d on;
    if (std::fabs(m_verts[i].bulge) <= kFlat) {
      double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
      double f = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
      on = AcGePoint2d(a.x + dx * f, a.y + dy * f);
    } else {
      cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, m_verts[i].bulge);
      double ang = std::atan2(q.y - arc.center.y, q.x - arc.center.x);
      double rel = arc.sweep > 0 ? cadgeom::normalizeAngle(ang - arc.start) : cadgeom::normalizeAngle(arc.start - ang);
      // The foot on the full circle counts only if it lies within the sweep. Otherwise the nearer
      // end point is the closest the arc can offer.
      if (rel <= std::fabs(arc.sweep)) {
        on = AcGePoint2d(arc.center.x + arc.radius * std::cos(ang), arc.center.y + arc.radius * std::sin(ang));
      } else {
        on = std::hypot(a.x - q.x, a.y - q.y) <= std::hypot(b.x - q.x, b.y - q.y) ? a : b;
      }
    }
    double d = std::hypot(on.x - q.x, on.y - q.y);
    if (d < bestDist) bestDist = d, best = on;
  }
  c = toWorld(best);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
  size_t n = m_verts.size();
  double a = 0;
  if (n >= 2) {
    // Closed or not, the outline is taken as closed.
    for (size_t i = 0; i < n; ++i) {
      const AcGePoint2d& p = m_verts[i].pt;
      const AcGePoint2d& q = m_verts[(i + 1) % n].pt;
      // Taken relative to the first vertex, so an outline far from the origin does not lose its
      // area in the difference of two huge products.
      a += (p.x - m_verts[0].pt.x) * (q.y - m_verts[0].pt.y) - (q.x - m_verts[0].pt.x) * (p.y - m_verts[0].pt.y);
    }
    a /= 2;
    for (unsigned int i = 0; i < numSegments(); ++i) {
      if (segType(i) != kArc) continue;
      cadgeom::BulgeArc arc = cadgeom::bulgeArc(m_verts[i].pt, m_verts[(i + 1) % n].pt, m_verts[i].bulge);
      double s = std::fabs(arc.sweep);
      // Adds the sliver between chord and arc, signed by direction, so outward bulges add and
      // inward ones subtract whichever way the outline runs. Vertices (0,0) and (2,0), both with
      // bulge 1 and closed, have no polygon area, and each half gives 0.5 * pi, together pi.
      a += (arc.sweep > 0 ? 1 : -1) * 0.5 * arc.radius * arc.radius * (s - std::sin(s));
    }
  }
  // A clockwise outline sums to a negative value, so the sign is dropped only after the arc parts
  // have been added with theirs.
  area = std::fabs(a);
  return Acad::eOk;
}

namespace {
// The part of the polyline between two parameters (b may pass the end of a closed one).
AcDbPolyline* piece(const AcDbPolyline& src, const std::vector<AcDbPolyline::Vertex>& v, unsigned int segments,
                    double a, double b) {
  // Starting from a clone brings the plane, thickness and entity properties along. The vertices
  // and the closed flag are then cleared, since a piece is open even when its source is closed.
  auto* out = AcDbPolyline::cast(src.clone());
  if (!out) return nullptr;
  out->reset(false, 0);
  out->setClosed(false);
  size_t nv = v.size();
  // The segment an interval starting at t lies on, and where t is on it.
  auto segAt = [&](double t, bool atEnd) {
    // A whole parameter lies on two segments. As a start it belongs to the one that follows, as an
    // end to the one before: t = 2 gives segment 2 at 0, or segment 1 at 1.
    double base = atEnd ? std::ceil(t - 1e-12) - 1 : std::floor(t + 1e-12);
    base = std::max(0.0, base);
    return std::make_pair(static_cast<size_t>(base), t - base);
  };
  auto pointAt = [&](size_t seg, double f) {
    // The index wraps because a piece may run through the closing point: with 4 vertices, segment
    // 4 is segment 0 again.
    const AcDbPolyline::Vertex& s = v[seg % nv];
    const AcDbPolyline::Vertex& e = v[(seg + 1) % nv];
    // Ends return the stored vertex itself, so neighbouring pieces meet in exactly the same
    // coordinates instead of ones recomputed through a cosine.
    if (f <= 1e-12) return s.pt;
    if (f >= 1 - 1e-12) return e.pt;
    return alongSeg(s.pt, e.pt, s.bulge, f);
  };
  std::vector<double> ts{a};
  // The breaks are the two ends and each whole parameter strictly between them. From 0.5 to 2.25
  // that gives 0.5, 1, 2, 2.25, hence three segments and four vertices.
  for (double k = std::floor(a + 1e-12) + 1; k < b - 1e-12; k += 1) ts.push_back(k);
  ts.push_back(b);
  (void)segments;
  for (size_t k = 0; k + 1 < ts.size(); ++k) {
    auto [seg, f0] = segAt(ts[k], false);
    double f1 = ts[k + 1] - static_cast<double>(seg);
    const AcDbPolyline::Vertex& s = v[seg % nv];
    // A part of an arc sweeps in proportion, and atan(bulge) is a quarter of the sweep. Half of a
    // half circle (bulge 1) gets tan(pi/4 * 0.5) = 0.414, the bulge of a quarter circle; halving
    // the bulge itself would give a different arc.
    double bulge = std::fabs(s.bulge) > kFlat ? std::tan(std::atan(s.bulge) * (f1 - f0)) : 0;
    // Widths taper linearly along a segment, so the cut ends take the interpolated values and the
    // pieces together keep the outline of the original.
    double w0 = s.startWidth + (s.endWidth - s.startWidth) * f0;
    double w1 = s.startWidth + (s.endWidth - s.startWidth) * f1;
    out->addVertexAt(out->numVerts(), pointAt(seg, f0), bulge, w0, w1);
  }
  auto [seg, f] = segAt(ts.back(), true);
  out->addVertexAt(out->numVerts(), pointAt(seg, f), 0, 0, 0);
  return out;
}
}  // namespace

Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const {
  unsigned int n = numSegments();
  if (n == 0) return Acad::eDegenerateGeometry;
  std::vector<double> cuts;
  // Parameters outside the curve are ignored rather than refused. Those left are sorted and
  // near-duplicates merged, so the caller may pass them in any order.
  for (double t : params)
    if (t >= -1e-12 && t <= n + 1e-12) cuts.push_back(std::clamp(t, 0.0, static_cast<double>(n)));
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double x, double y) { return std::fabs(x - y) < 1e-12; }),
             cuts.end());
  std::vector<std::pair<double, double>> spans;
  if (m_closed && !cuts.empty()) {
    for (size_t i = 0; i + 1 < cuts.size(); ++i) spans.push_back({cuts[i], cuts[i + 1]});
    // On a closed curve the last piece runs over the closing point to the first cut. With 4
    // segments and cuts at 1 and 3 the spans are 1 to 3 and 3 to 5, and one cut gives a single
    // span of the full length.
    spans.push_back({cuts.back(), cuts.front() + n});
  } else {
    // An open curve is cut from its start. A closed one with no usable cut also comes here and
    // yields one open piece from 0 to n.
    double from = 0;
    for (double c : cuts) {
      if (c > from + 1e-12) spans.push_back({from, c});
      from = std::max(from, c);
    }
    if (static_cast<double>(n) > from + 1e-12) spans.push_back({from, static_cast<double>(n)});
  }
  for (auto& [a, b] : spans) {
    // Cuts at both 0 and n of a closed curve are the same point and would leave an empty last
    // span.
    if (b - a <= 1e-12) continue;
    AcDbPolyline* p = piece(*this, m_verts, n, a, b);
    if (!p) return Acad::eOutOfMemory;
    curves.append(p);
  }
  return Acad::eOk;
}
// The output is appended to, not cleared. A closed polyline ends on its first point again, so the
// samples can be drawn as an open chain.
Acad::ErrorStatus AcDbPolyline::getSamplePoints(int perArc, AcGePoint3dArray& points) const {
  if (m_verts.empty()) return Acad::eDegenerateGeometry;
  points.append(toWorld(m_verts[0].pt));
  for (unsigned int i = 0; i < numSegments(); ++i) {
    const AcGePoint2d& a = m_verts[i].pt;
    const AcGePoint2d& b = m_verts[(i + 1) % m_verts.size()].pt;
    int steps = 1;
    if (segType(i) == kArc)
      steps = std::max(2, static_cast<int>(std::ceil(std::max(8, perArc) * std::fabs(4 * std::atan(m_verts[i].bulge)) /
                                                     (2 * M_PI))));
    for (int k = 1; k <= steps; ++k) points.append(toWorld(alongSeg(a, b, m_verts[i].bulge, double(k) / steps)));
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::reverseCurve() {
  CHECK_WRITE
  size_t n = m_verts.size();
  if (n < 2) return Acad::eOk;
  std::vector<Vertex> r(n);
  // Segment i (from vertex i to i+1) becomes the segment ending at the reversed vertex.
  if (!m_closed) {
    // Points reverse by vertex but bulges and widths by segment, hence the different index below.
    // With three vertices, new segment 0 is old segment 1 run backwards.
    for (size_t i = 0; i < n; ++i) r[i].pt = m_verts[n - 1 - i].pt;
    for (size_t i = 0; i + 1 < n; ++i) {
      const Vertex& s = m_verts[n - 2 - i];
      // Running an arc the other way changes its side relative to travel, so the bulge is negated
      // and the two widths trade places.
      r[i].bulge = -s.bulge;
      r[i].startWidth = s.endWidth;
      r[i].endWidth = s.startWidth;
    }
  } else {
    // Keep the first vertex first: 0, n-1, ..., 1.
    for (size_t i = 0; i < n; ++i) r[i].pt = m_verts[(n - i) % n].pt;
    for (size_t i = 0; i < n; ++i) {
      // The old segment is n - 1 - i; the added n keeps the unsigned subtraction from wrapping.
      // With n = 3 the points go 0, 2, 1 and new segment 0 is old segment 2.
      const Vertex& s = m_verts[(2 * n - i - 1) % n];
      r[i].bulge = -s.bulge;
      r[i].startWidth = s.endWidth;
      r[i].endWidth = s.startWidth;
    }
  }
  m_verts = std::move(r);
  return Acad::eOk;
}

// ---- geometry ----

Acad::ErrorStatus AcDbPolyline::subTransformBy(const AcGeMatrix3d& m) {
  // Arcs stay arcs only under uniform scaling.
  bool uniform = m.isUniScaledOrtho();
  if (!uniform && !isOnlyLines()) return Acad::eNotApplicable;
  std::vector<AcGePoint3d> world;
  // World positions must be taken before m_normal changes, since toWorld depends on it.
  for (const Vertex& v : m_verts) world.push_back(m * toWorld(v.pt));
  // The new plane from the images of its axes: a mirror turns the normal over, so the
  // bulges keep their signs as seen from it.
  AcGeVector3d u = cadgeom::planeX(m_normal), w = cadgeom::planeY(m_normal);
  u.transformBy(m);
  w.transformBy(m);
  AcGeVector3d n = u.crossProduct(w);
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  m_normal = n.normal();
  // Non-uniform scaling has no single factor, so widths and thickness then stay as they are.
  // Bulges need no scaling in either case, being ratios.
  double s = uniform ? m.scale() : 1;
  for (size_t i = 0; i < m_verts.size(); ++i) {
    AcGePoint3d q = AcGeMatrix3d::worldToPlane(m_normal) * world[i];
    m_verts[i].pt = AcGePoint2d(q.x, q.y);
    // The image of a plane is a plane, so all points share one height apart from rounding and the
    // first is enough.
    if (i == 0) m_elevation = q.z;
    m_verts[i].startWidth *= s;
    m_verts[i].endWidth *= s;
  }
  m_constantWidth *= s;
  m_thickness *= s;
  return Acad::eOk;
}
// Segments become separate lines and arcs, and the widths are not carried over. Coincident
// segments yield nothing. The new entities belong to whoever receives the array.
Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& out) const {
  for (unsigned int i = 0; i < numSegments(); ++i) {
    SegType t = segType(i);
    if (t == kLine) {
      auto* l = new AcDbLine(toWorld(m_verts[i].pt), toWorld(m_verts[(i + 1) % m_verts.size()].pt));
      l->setPropertiesFrom(this);
      l->setNormal(m_normal);
      l->setThickness(m_thickness);
      out.append(l);
    } else if (t == kArc) {
      cadgeom::BulgeArc b = cadgeom::bulgeArc(m_verts[i].pt, m_verts[(i + 1) % m_verts.size()].pt, m_verts[i].bulge);
      // AcDbArc runs counter-clockwise about its normal, so a clockwise segment is entered from
      // its far end: start 90 degrees and sweep -90 become 0 to 90. The shape is the same, the
      // direction of travel is not.
      double a0 = b.sweep > 0 ? b.start : b.start + b.sweep;
      auto* a = new AcDbArc(toWorld(b.center), m_normal, b.radius, a0, a0 + std::fabs(b.sweep));
      a->setPropertiesFrom(this);
      a->setThickness(m_thickness);
      out.append(a);
    }
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  if (m_verts.empty()) return Acad::eInvalidExtents;
  AcGeVector3d u = cadgeom::planeX(m_normal), v = cadgeom::planeY(m_normal);
  for (double lift : {0.0, m_thickness}) {
    if (lift != 0 && m_thickness == 0) continue;
    AcGeVector3d up = m_normal * lift;
    for (const Vertex& vx : m_verts) e.addPoint(toWorld(vx.pt) + up);
    for (unsigned int i = 0; i < numSegments(); ++i) {
      if (segType(i) != kArc) continue;
      cadgeom::BulgeArc b = cadgeom::bulgeArc(m_verts[i].pt, m_verts[(i + 1) % m_verts.size()].pt, m_verts[i].bulge);
      double a0 = b.sweep > 0 ? b.start : b.start + b.sweep;
      // The vertices alone are not enough, because an arc can reach beyond them: (0,0) to (2,0)
      // with bulge 1 dips to y = -1.
      cadgeom::addArc(e, toWorld(b.center) + up, u, v, b.radius, a0, std::fabs(b.sweep));
    }
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  for (const Vertex& v : m_verts) p.append(toWorld(v.pt));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::subMoveGripPointsAt(const AcDbIntArray& idx, const AcGeVector3d& o) {
  for (int i : idx) {
    // An index that names no vertex is skipped and the others still move.
    if (i < 0 || static_cast<size_t>(i) >= m_verts.size()) continue;
    // The move is made in world space and then projected, so a drag out of the plane has only its
    // in-plane part applied and the elevation stays.
    m_verts[i].pt = toPlane(toWorld(m_verts[i].pt) + o);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::subGetStretchPoints(AcGePoint3dArray& p) const {
  for (const Vertex& v : m_verts) p.append(toWorld(v.pt));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::subMoveStretchPointsAt(const AcDbIntArray& idx, const AcGeVector3d& o) {
  return subMoveGripPointsAt(idx, o);
}
bool AcDbPolyline::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray pts;
  // A polyline without vertices draws nothing and still reports true.
  if (getSamplePoints(32, pts) != Acad::eOk || pts.length() < 1) return true;
  d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr(), &m_normal);
  return true;
}

// ---- filing ----

Acad::ErrorStatus AcDbPolyline::dwgOutFields(AcDbDwgFiler* f) const {
  // The values carry no tags, so dwgInFields must read exactly this sequence with the same types.
  // A new field has to be added to both at the same place.
  AcDbCurve::dwgOutFields(f);
  f->writeBool(m_closed);
  f->writeBool(m_plinegen);
  f->writeDouble(m_elevation);
  f->writeDouble(m_thickness);
  f->writeDouble(m_constantWidth);
  f->writeVector3d(m_normal);
  f->writeUInt32(static_cast<uint32_t>(m_verts.size()));
  for (const Vertex& v : m_verts) {
    f->writePoint2d(v.pt);
    f->writeDouble(v.bulge);
    f->writeDouble(v.startWidth);
    f->writeDouble(v.endWidth);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyline::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  f->readBool(&m_closed);
  f->readBool(&m_plinegen);
  f->readDouble(&m_elevation);
  f->readDouble(&m_thickness);
  f->readDouble(&m_constantWidth);
  f->readVector3d(&m_normal);
  uint32_t n = 0;
  // A refused count leaves before the assignment, so the previous vertices remain and nothing is
  // allocated for it.
  if (f->readCount(&n, 40) != Acad::eOk) return f->filerStatus();
  m_verts.assign(n, Vertex());
  for (Vertex& v : m_verts) {
    f->readPoint2d(&v.pt);
    f->readDouble(&v.bulge);
    f->readDouble(&v.startWidth);
    f->readDouble(&v.endWidth);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDbPolyline");
  f->writeInt32(90, static_cast<int32_t>(m_verts.size()));
  f->writeInt16(70, static_cast<int16_t>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
  double cw = 0;
  bool constant = getConstantWidth(cw) == Acad::eOk;
  // One group stands for all widths when they agree. It is written ahead of the vertices because
  // dxfInFields copies it into each vertex as that vertex arrives.
  if (constant) f->writeDouble(43, cw);
  if (m_elevation != 0) f->writeDouble(38, m_elevation);
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  for (const Vertex& v : m_verts) {
    f->writePoint2d(10, v.pt);
    if (!constant) {
      f->writeDouble(40, v.startWidth);
      f->writeDouble(41, v.endWidth);
    }
    if (v.bulge != 0) f->writeDouble(42, v.bulge);
  }
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  m_verts.clear();
  m_constantWidth = 0;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 70: m_closed = g.integer & 1; m_plinegen = g.integer & 128; break;
      case 43: m_constantWidth = g.real; break;
      case 38: m_elevation = g.real; break;
      case 39: m_thickness = g.real; break;
      case 10: {
        Vertex v;
        v.pt = AcGePoint2d(g.point.x, g.point.y);
        // Groups 40, 41 and 42 come after their point and change the last vertex added; until then
        // the vertex has the constant width and no width groups are needed.
        v.startWidth = v.endWidth = m_constantWidth;
        m_verts.push_back(v);
        break;
      }
      case 40: if (!m_verts.empty()) m_verts.back().startWidth = g.real; break;
      case 41: if (!m_verts.empty()) m_verts.back().endWidth = g.real; break;
      case 42: if (!m_verts.empty()) m_verts.back().bulge = g.real; break;
      case 210: m_normal = g.point.asVector().normal(); break;
      default: break;
    }
  }
  return Acad::eOk;
}

// ---- conversion and offset ----

Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& source, bool transferId) {
  CHECK_WRITE
  auto* src = source ? AcDb2dPolyline::cast(source) : nullptr;
  if (!src) return Acad::eIllegalEntityType;
  // An entity already in a database cannot hand over its identity here, so that request is refused
  // before anything is changed.
  if (transferId && src->database()) return Acad::eNotApplicable;
  std::unique_ptr<AcDbPolyline> light(src->cadhostAsLight());
  m_verts = light->m_verts;
  m_closed = light->m_closed;
  m_elevation = light->m_elevation;
  m_normal = light->m_normal;
  m_thickness = light->m_thickness;
  // The old polyline has separate start and end defaults, and only when they agree do they make
  // one constant width. The widths of the vertices come over with m_verts regardless.
  m_constantWidth = src->defaultStartWidth() == src->defaultEndWidth() ? src->defaultStartWidth() : 0;
  setPropertiesFrom(src);
  return Acad::eOk;
}

namespace {
struct OffsetSeg {
  AcGePoint2d a, b;
  double bulge = 0;
  bool arc = false;
  AcGePoint2d c;  // arc centre
  double r = 0;
};
// The meeting point of two offset pieces (lines: their lines' crossing; otherwise the
// shared end point, which tangent-continuous joints keep).
AcGePoint2d joint(const OffsetSeg& p, const OffsetSeg& q) {
  if (!p.arc && !q.arc) {
    double d1x = p.b.x - p.a.x, d1y = p.b.y - p.a.y, d2x = q.b.x - q.a.x, d2y = q.b.y - q.a.y;
    double den = d1x * d2y - d1y * d2x;
    double size = std::hypot(d1x, d1y) * std::hypot(d2x, d2y);
    if (std::fabs(den) > 1e-12 * size) {
      // Solves for where the first line, extended if need be, meets the second. Outside a square
      // corner the lines (0,-1)-(4,-1) and (5,0)-(5,4) give t = 1.25 and the point (5,-1).
      // Parallel lines are caught by the test above, which is relative to the lengths.
      double t = ((q.a.x - p.a.x) * d2y - (q.a.y - p.a.y) * d2x) / den;
      return AcGePoint2d(p.a.x + d1x * t, p.a.y + d1y * t);
    }
  }
  return AcGePoint2d((p.b.x + q.a.x) / 2, (p.b.y + q.a.y) / 2);
}
}  // namespace

// Shifts each segment sideways, then joins neighbours into a new polyline. A positive distance
// goes to the right of travel, so it enlarges a counter-clockwise outline. Every segment is
// checked before the clone is made, so a refusal leaves nothing to free.
Acad::ErrorStatus AcDbPolyline::getOffsetCurves(double dist, AcDbVoidPtrArray& curves) const {
  unsigned int n = numSegments();
  if (n == 0) return Acad::eDegenerateGeometry;
  std::vector<OffsetSeg> segs;
  for (unsigned int i = 0; i < n; ++i) {
    SegType t = segType(i);
    // Coincident segments have no direction to shift along, and dividing by their length would
    // fail. Their neighbours are joined directly instead.
    if (t != kLine && t != kArc) continue;
    const AcGePoint2d& a = m_verts[i].pt;
    const AcGePoint2d& b = m_verts[(i + 1) % m_verts.size()].pt;
    OffsetSeg s;
    s.bulge = m_verts[i].bulge;
    if (t == kLine) {
      double len = std::hypot(b.x - a.x, b.y - a.y);
      // Right of travel: (dy, -dx).
      double ox = (b.y - a.y) / len * dist, oy = -(b.x - a.x) / len * dist;
      s.a = AcGePoint2d(a.x + ox, a.y + oy);
      s.b = AcGePoint2d(b.x + ox, b.y + oy);
    } else {
      cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, s.bulge);
      // Counter-clockwise arcs have their centre on the left: going right grows them.
      double r = arc.radius + (arc.sweep > 0 ? dist : -dist);
      // An arc offset to its centre or past it has vanished, and the whole offset is refused. A
      // counter-clockwise arc of radius 5 fails at a distance of -5 or below.
      if (r <= 1e-12 * std::max(1.0, arc.radius)) return Acad::eInvalidInput;
      s.arc = true;
      s.c = arc.center;
      s.r = r;
      auto onArc = [&](const AcGePoint2d& p) {
        // Scaling about the centre leaves the sweep unchanged, which is why the old bulge can be
        // kept for the new arc.
        double k = r / arc.radius;
        return AcGePoint2d(arc.center.x + (p.x - arc.center.x) * k, arc.center.y + (p.y - arc.center.y) * k);
      };
      s.a = onArc(a);
      s.b = onArc(b);
    }
    segs.push_back(s);
  }
  if (segs.empty()) return Acad::eDegenerateGeometry;
  auto* out = AcDbPolyline::cast(clone());
  if (!out) return Acad::eOutOfMemory;
  out->m_verts.clear();
  size_t k = segs.size();
  for (size_t i = 0; i < k; ++i) {
    AcGePoint2d start = segs[i].a;
    if (i > 0) start = joint(segs[i - 1], segs[i]);
    else if (m_closed) start = joint(segs[k - 1], segs[0]);
    Vertex v;
    v.pt = start;
    v.bulge = segs[i].bulge;
    v.startWidth = v.endWidth = m_constantWidth;
    out->m_verts.push_back(v);
  }
  // The end of an open curve has no neighbour to join with and takes the shifted end point. A
  // closed one needs no extra vertex, its last segment returning to the first.
  if (!m_closed) {
    Vertex last;
    last.pt = segs.back().b;
    last.startWidth = last.endWidth = m_constantWidth;
    out->m_verts.push_back(last);
  }
  curves.append(out);
  return Acad::eOk;
}
