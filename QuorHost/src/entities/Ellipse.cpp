/*
 * Implements an elliptical arc stored as a centre, a unit normal, a major axis vector whose length
 * is the major radius, a radius ratio and a parameter range. Callers of the constructor, set and
 * get deal in angles, which are converted to and from parameters there. The start parameter is
 * brought into one turn and the end lies after it by at most a full turn, so their difference is
 * the sweep. Most queries first refuse a null ellipse, then build a geometry-library curve from
 * the fields and ask it.
 */
#include <algorithm>
#include <cmath>
#include "Geom.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, 0, 0, 0, ELLIPSE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
// The end parameter in (start, start + 2 pi]: equal ends mean the full ellipse.
double endAfter(double start, double end) {
  // From 3 pi / 2 to pi / 2 the difference of -pi wraps to pi, so the end becomes 5 pi / 2.
  double s = cadgeom::normalizeAngle(end - start);
  return start + (s <= 1e-12 ? 2 * M_PI : s);
}
}  // namespace

AcDbEllipse::AcDbEllipse(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& major, double ratio,
                         double a0, double a1) {
  // The ratio must be stored before the angles are converted, because paramAtAngle reads m_ratio.
  m_center = c, m_normal = n.normal(), m_major = major, m_ratio = ratio;
  m_startParam = cadgeom::normalizeAngle(paramAtAngle(a0));
  m_endParam = endAfter(m_startParam, paramAtAngle(a1));
}
Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& major,
                                   double ratio, double a0, double a1) {
  CHECK_WRITE
  // The major axis must lie in the plane and the ratio be in (0, 1].
  if (n.isZeroLength() || major.isZeroLength() || !(ratio > 0 && ratio <= 1 + 1e-12) ||
      std::fabs(n.normal().dotProduct(major.normal())) > 1e-9)
    return Acad::eInvalidInput;
  // Reached only once the input has passed, so a refused call changes nothing. The test lets a
  // ratio exceed 1 by rounding, and it is cut back to 1 here.
  m_center = c, m_normal = n.normal(), m_major = major, m_ratio = std::min(ratio, 1.0);
  m_startParam = cadgeom::normalizeAngle(paramAtAngle(a0));
  m_endParam = endAfter(m_startParam, paramAtAngle(a1));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::get(AcGePoint3d& c, AcGeVector3d& n, AcGeVector3d& major, double& ratio, double& a0,
                                   double& a1) const {
  c = m_center, n = m_normal, major = m_major, ratio = m_ratio, a0 = startAngle(), a1 = endAngle();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& c) { CHECK_WRITE m_center = c; return Acad::eOk; }
Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double r) {
  CHECK_WRITE
  if (!(r > 0 && r <= 1 + 1e-12)) return Acad::eInvalidInput;
  m_ratio = std::min(r, 1.0);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setStartParam(double p) {
  CHECK_WRITE
  double sweep = m_endParam - m_startParam;
  // The old end is saved before the start moves, so the end stays in place and the sweep changes.
  // With 0 to pi, a new start of pi / 2 gives pi / 2 to pi.
  double end = m_startParam + sweep;
  m_startParam = cadgeom::normalizeAngle(p);
  m_endParam = endAfter(m_startParam, end);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setEndParam(double p) {
  CHECK_WRITE
  m_endParam = endAfter(m_startParam, p);
  return Acad::eOk;
}
// Has the minor radius as its length only because the normal is a unit vector square to the major
// axis.
AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_major) * m_ratio; }
// tan(angle) = ratio tan(param): the point at the parameter seen from the centre.
namespace {
// The angle (or parameter) in the same turn as the value it was made from: the two share
// their quadrant, so a wrap past 0 that rounding made (sin 2 pi is not 0) is undone and a
// full ellipse ends at 2 pi, not 4 pi.
double sameTurn(double mapped, double from) {
  // For 2 pi, turns is 1 and local is 0. Rounding may map it to just under 2 pi, which is over pi
  // away from local, so one turn is taken off and the stored turn added back, giving 2 pi.
  const double turns = std::floor(from / (2 * M_PI));
  const double local = from - 2 * M_PI * turns;
  double m = cadgeom::normalizeAngle(mapped);
  if (m - local > M_PI) m -= 2 * M_PI;
  else if (local - m > M_PI) m += 2 * M_PI;
  return m + 2 * M_PI * turns;
}
}  // namespace

double AcDbEllipse::paramAtAngle(double a) const {
  // atan2 keeps the quadrant that a plain tangent would lose. At ratio 0.5 an angle of 45 degrees
  // gives the parameter 63.4 degrees, and angleAtParam leads back to 45.
  return sameTurn(std::atan2(std::sin(a), m_ratio * std::cos(a)), a);
}
double AcDbEllipse::angleAtParam(double t) const {
  return sameTurn(std::atan2(m_ratio * std::sin(t), std::cos(t)), t);
}
// Data that make no ellipse (as a damaged file may hold) answer no queries rather
// than wrong ones.
bool AcDbEllipse::isNull() const {
  return m_major.isZeroLength() || !(m_ratio > 0) || m_normal.isZeroLength() ||
         std::fabs(m_normal.normal().dotProduct(m_major.normal())) > 1e-6;
}
bool AcDbEllipse::isClosed() const { return m_endParam - m_startParam >= 2 * M_PI - 1e-12; }
// Normalizes the axes, so callers must have ruled out a null ellipse.
AcGeEllipArc3d AcDbEllipse::geCurve() const {
  return AcGeEllipArc3d(m_center, m_major.normal(), m_normal.crossProduct(m_major).normal(), majorRadius(),
                        minorRadius(), m_startParam, m_endParam);
}
bool AcDbEllipse::onSweep(double t) const {
  // The parameter is compared as given, without wrapping: on an arc from 3 pi / 2 to 5 pi / 2, 9
  // pi / 4 is accepted and pi / 4 is not.
  return t >= m_startParam - 1e-12 && t <= m_endParam + 1e-12;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& p) const { p = m_startParam; return Acad::eOk; }
Acad::ErrorStatus AcDbEllipse::getEndParam(double& p) const { p = m_endParam; return Acad::eOk; }
Acad::ErrorStatus AcDbEllipse::getPointAtParam(double t, AcGePoint3d& p) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  if (!onSweep(t)) return Acad::eInvalidInput;
  p = geCurve().evalPoint(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getFirstDeriv(double t, AcGeVector3d& d) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  if (!onSweep(t)) return Acad::eInvalidInput;
  d = geCurve().firstDeriv(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& p, double& t) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  AcGeEllipArc3d full = geCurve();
  // Searches a whole turn from the start, so a point on the ellipse but off the arc gets its true
  // parameter and can be refused below.
  full.setAngles(m_startParam, m_startParam + 2 * M_PI);
  double u = full.paramOf(p);
  if (full.evalPoint(u).distanceTo(p) > 1e-9 * std::max(1.0, majorRadius())) return Acad::eNotOnCurve;
  // Just before the start on a closed curve is the start itself.
  if (u > m_endParam + 1e-12) {
    if (m_startParam + 2 * M_PI - u < 1e-9) u = m_startParam;
    else return Acad::eNotOnCurve;
  }
  t = u;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getDistAtParam(double t, double& d) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  if (!onSweep(t)) return Acad::eInvalidInput;
  // onSweep admits a parameter slightly past the end, so it is cut back before measuring.
  d = geCurve().length(m_startParam, std::min(t, m_endParam));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getParamAtDist(double d, double& t) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  AcGeEllipArc3d c = geCurve();
  double total = c.length();
  if (d < 0 || d > total * (1 + 1e-12) + 1e-12) return Acad::eInvalidInput;
  t = c.paramAtLength(m_startParam, d);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool extend) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  AcGeEllipArc3d curve = geCurve();
  if (extend) curve.setAngles(0, 2 * M_PI);
  // Projected into the plane first: the nearest point of the curve to a point off the
  // plane is the nearest to its foot.
  AcGePoint3d foot = g - m_normal * (g - m_center).dotProduct(m_normal);
  c = curve.closestPointTo(foot);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  double a = majorRadius(), b = minorRadius();
  double sweep = m_endParam - m_startParam;
  if (isClosed()) {
    area = M_PI * a * b;
    return Acad::eOk;
  }
  // The sector a b sweep / 2 less (or plus) the triangle to the chord.
  double sector = a * b * sweep / 2;
  // The sine turns negative beyond half a turn, which adds the triangle instead of taking it away.
  // A quarter arc with radii 2 and 1 gives 1.571 - 1 = 0.571.
  double tri = a * b * std::sin(sweep) / 2;
  area = sector - tri;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const {
  std::vector<double> cuts;
  for (double t : params) {
    // Cuts are handled as offsets from the start. On a closed ellipse they wrap into one turn;
    // cuts at or outside the ends are dropped, as they would make empty pieces.
    double rel = t - m_startParam;
    if (isClosed()) rel = cadgeom::normalizeAngle(rel);
    if (rel > 1e-12 && rel < m_endParam - m_startParam - 1e-12) cuts.push_back(m_startParam + rel);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<double> ends{m_startParam};
  ends.insert(ends.end(), cuts.begin(), cuts.end());
  ends.push_back(m_endParam);
  // A closed ellipse cut at points runs from the first cut round to it again.
  if (isClosed() && !cuts.empty()) {
    // Cuts at pi / 2 and pi on a full ellipse give two pieces, pi / 2 to pi and pi to 5 pi / 2,
    // with no break at the old start.
    ends.assign(cuts.begin(), cuts.end());
    ends.push_back(cuts.front() + 2 * M_PI);
  }
  for (size_t i = 0; i + 1 < ends.size(); ++i) {
    // Cloning carries the entity's other properties over to each piece. The pieces belong to the
    // caller, including those already appended if a later clone fails.
    auto* piece = AcDbEllipse::cast(clone());
    if (!piece) return Acad::eOutOfMemory;
    piece->m_startParam = cadgeom::normalizeAngle(ends[i]);
    // Adds the length to the new start instead of wrapping the end, which would turn a piece
    // ending at 2 pi back to 0.
    piece->m_endParam = piece->m_startParam + (ends[i + 1] - ends[i]);
    curves.append(piece);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getSamplePoints(int perArc, AcGePoint3dArray& points) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  AcGeEllipArc3d c = geCurve();
  double sweep = m_endParam - m_startParam;
  // perArc counts steps for a full turn, with a floor of 32, and an arc takes its share but at
  // least 4. A quarter arc with perArc 10 takes 8 steps, hence 9 points.
  int n = std::max(4, static_cast<int>(std::ceil(std::max(32, perArc) * sweep / (2 * M_PI))));
  for (int i = 0; i <= n; ++i) points.append(c.evalPoint(m_startParam + sweep * i / n));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::subTransformBy(const AcGeMatrix3d& m) {
  AcGeEllipArc3d c = geCurve();
  c.transformBy(m);
  // Refuses a transform that flattens the ellipse to a line or point, before any field is touched.
  if (c.majorRadius() <= 0 || c.minorRadius() <= 1e-12 * c.majorRadius()) return Acad::eDegenerateGeometry;
  m_center = c.center();
  m_normal = c.normal();
  m_major = c.majorAxis() * c.majorRadius();
  m_ratio = std::min(1.0, c.minorRadius() / c.majorRadius());
  // The sweep is taken before the start is wrapped and added back afterwards, so a full turn
  // survives.
  double sweep = c.endAng() - c.startAng();
  m_startParam = cadgeom::normalizeAngle(c.startAng());
  m_endParam = m_startParam + sweep;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::subGetGeomExtents(AcDbExtents& e) const {
  if (isNull()) return Acad::eInvalidExtents;
  e = AcDbExtents();
  cadgeom::addArc(e, m_center, m_major, minorAxis(), 1, m_startParam, m_endParam - m_startParam);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  pts.append(m_center);
  AcGeEllipArc3d c = geCurve();
  for (int i = 0; i < 4; ++i) {
    double t = i * M_PI / 2;
    // The quadrant point is tested by its offset from the start, so an arc from 3 pi / 2 to 5 pi /
    // 2 rightly shows the one at 0: its offset is pi / 2, within the sweep of pi.
    if (isClosed() || (cadgeom::normalizeAngle(t - m_startParam) <= m_endParam - m_startParam)) pts.append(c.evalPoint(t));
  }
  if (!isClosed()) {
    pts.append(c.startPoint());
    pts.append(c.endPoint());
  }
  return Acad::eOk;
}
bool AcDbEllipse::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray pts;
  if (getSamplePoints(static_cast<int>(std::ceil(2 * M_PI / 0.02)), pts) == Acad::eOk)
    d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr());
  return true;
}
Acad::ErrorStatus AcDbEllipse::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writePoint3d(m_center);
  f->writeVector3d(m_normal);
  f->writeVector3d(m_major);
  f->writeDouble(m_ratio);
  f->writeDouble(m_startParam);
  f->writeDouble(m_endParam);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbEllipse::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  f->readPoint3d(&m_center);
  f->readVector3d(&m_normal);
  f->readVector3d(&m_major);
  f->readDouble(&m_ratio);
  f->readDouble(&m_startParam);
  f->readDouble(&m_endParam);
  return f->filerStatus();
}
// Centre and major axis end point (relative to the centre) in world coordinates;
// 41 and 42 are parameters, not angles.
Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDbEllipse");
  f->writePoint3d(10, m_center);
  f->writePoint3d(11, AcGePoint3d(m_major.x, m_major.y, m_major.z));
  f->writeVector3d(210, m_normal);
  f->writeDouble(40, m_ratio);
  f->writeDouble(41, m_startParam);
  f->writeDouble(42, m_endParam);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  // The defaults give a full ellipse when groups 41 and 42 are absent. They are held in locals
  // because the end can be placed only once the start is known.
  double start = 0, end = 2 * M_PI;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: m_center = g.point; break;
      case 11: m_major = g.point.asVector(); break;
      case 210: m_normal = g.point.asVector().normal(); break;
      case 40: m_ratio = g.real; break;
      case 41: start = g.real; break;
      case 42: end = g.real; break;
      default: break;
    }
  }
  // A ratio outside (0, 1] or a zero axis leaves a null ellipse that answers no
  // queries, rather than a wrong curve.
  if (!(m_ratio > 0) || m_ratio > 1 + 1e-9) m_ratio = 0;
  m_ratio = std::min(m_ratio, 1.0);
  m_startParam = cadgeom::normalizeAngle(start);
  m_endParam = endAfter(m_startParam, end);
  // A span slightly over a full turn would wrap to a tiny sweep in endAfter, so any span of a turn
  // or more is set to exactly one.
  if (std::fabs(end - start) >= 2 * M_PI - 1e-12) m_endParam = m_startParam + 2 * M_PI;
  return Acad::eOk;
}
