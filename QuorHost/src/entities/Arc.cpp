#include "Geom.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbArc, AcDbCurve, 0, 0, 0, ARC, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, 0, 0, 0, POINT, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

// ---- arc ----

AcDbArc::AcDbArc(const AcGePoint3d& c, double r, double a0, double a1)
    : m_center(c), m_radius(r), m_start(cadgeom::normalizeAngle(a0)), m_end(cadgeom::normalizeAngle(a1)) {}
AcDbArc::AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double a0, double a1)
    : m_center(c), m_normal(n.normal()), m_radius(r), m_start(cadgeom::normalizeAngle(a0)), m_end(cadgeom::normalizeAngle(a1)) {}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& c) { CHECK_WRITE m_center = c; return Acad::eOk; }
Acad::ErrorStatus AcDbArc::setRadius(double r) {
  CHECK_WRITE
  if (!(r > 0)) return Acad::eInvalidInput;
  m_radius = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setStartAngle(double a) { CHECK_WRITE m_start = cadgeom::normalizeAngle(a); return Acad::eOk; }
Acad::ErrorStatus AcDbArc::setEndAngle(double a) { CHECK_WRITE m_end = cadgeom::normalizeAngle(a); return Acad::eOk; }
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
double AcDbArc::sweep() const {
  double s = cadgeom::normalizeAngle(m_end - m_start);
  return s <= 0 ? 2 * M_PI : s;
}
Acad::ErrorStatus AcDbArc::getStartParam(double& p) const { p = m_start; return Acad::eOk; }
Acad::ErrorStatus AcDbArc::getEndParam(double& p) const { p = m_start + sweep(); return Acad::eOk; }
Acad::ErrorStatus AcDbArc::getPointAtParam(double t, AcGePoint3d& p) const {
  double rel = t - m_start;
  if (rel < -1e-12 || rel > sweep() + 1e-12) return Acad::eInvalidInput;
  p = cadgeom::circlePoint(m_center, m_normal, m_radius, t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& p, double& t) const {
  AcGeVector3d v = p - m_center;
  double tol = 1e-9 * std::max(m_radius, 1.0);
  double off = std::fabs(v.dotProduct(m_normal));
  double inPlane = (v - m_normal * v.dotProduct(m_normal)).length();
  if (off > tol || std::fabs(inPlane - m_radius) > tol) return Acad::eNotOnCurve;
  double rel = cadgeom::normalizeAngle(cadgeom::planeAngle(m_center, m_normal, p) - m_start);
  if (rel > sweep() + tol / m_radius) {
    if (2 * M_PI - rel <= tol / m_radius) rel = 0;  // just before the start
    else return Acad::eNotOnCurve;
  }
  t = m_start + std::min(rel, sweep());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getDistAtParam(double t, double& d) const { d = (t - m_start) * m_radius; return Acad::eOk; }
Acad::ErrorStatus AcDbArc::getParamAtDist(double d, double& t) const {
  if (m_radius <= 0) return Acad::eDegenerateGeometry;
  if (d < 0 || d > length() * (1 + 1e-12)) return Acad::eInvalidInput;
  t = m_start + d / m_radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getFirstDeriv(double t, AcGeVector3d& d) const {
  d = cadgeom::planeX(m_normal) * (-m_radius * std::sin(t)) + cadgeom::planeY(m_normal) * (m_radius * std::cos(t));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool extend) const {
  AcGeVector3d v = g - m_center;
  v = v - m_normal * v.dotProduct(m_normal);
  double a = v.isZeroLength() ? m_start : cadgeom::planeAngle(m_center, m_normal, m_center + v);
  double rel = cadgeom::normalizeAngle(a - m_start);
  if (!extend && rel > sweep()) {
    AcGePoint3d s = cadgeom::circlePoint(m_center, m_normal, m_radius, m_start);
    AcGePoint3d e = cadgeom::circlePoint(m_center, m_normal, m_radius, m_start + sweep());
    c = g.distanceTo(s) <= g.distanceTo(e) ? s : e;
    return Acad::eOk;
  }
  c = cadgeom::circlePoint(m_center, m_normal, m_radius, a);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getArea(double& a) const {
  double s = sweep();
  a = 0.5 * m_radius * m_radius * (s - std::sin(s));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const {
  double s0 = m_start, s1 = m_start + sweep();
  std::vector<double> cuts{s0};
  for (double t : params) {
    double rel = cadgeom::normalizeAngle(t - m_start);
    if (rel > 1e-12 && rel < sweep() - 1e-12) cuts.push_back(m_start + rel);
  }
  std::sort(cuts.begin() + 1, cuts.end());
  cuts.push_back(s1);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    auto* piece = AcDbArc::cast(clone());
    if (!piece) return Acad::eOutOfMemory;
    piece->m_start = cadgeom::normalizeAngle(cuts[i]);
    piece->m_end = cadgeom::normalizeAngle(cuts[i + 1]);
    curves.append(piece);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getSamplePoints(int perArc, AcGePoint3dArray& points) const {
  int n = std::max(2, static_cast<int>(std::ceil(std::max(8, perArc) * sweep() / (2 * M_PI))));
  for (int i = 0; i <= n; ++i) points.append(cadgeom::circlePoint(m_center, m_normal, m_radius, m_start + sweep() * i / n));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& m) {
  if (!m.isUniScaledOrtho()) return Acad::eNotApplicable;
  AcGePoint3d s = m * cadgeom::circlePoint(m_center, m_normal, m_radius, m_start);
  AcGePoint3d e = m * cadgeom::circlePoint(m_center, m_normal, m_radius, m_start + sweep());
  double full = sweep();
  m_center = m * m_center;
  m_radius *= m.scale();
  m_normal.transformBy(m).normalize();
  // A mirror turns the direction of travel: the normal follows so the arc stays
  // counter-clockwise about it.
  if (m.det() < 0) m_normal = -m_normal;
  m_start = cadgeom::planeAngle(m_center, m_normal, s);
  m_end = cadgeom::planeAngle(m_center, m_normal, e);
  if (full >= 2 * M_PI - 1e-12) m_end = m_start;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  cadgeom::addArc(e, m_center, cadgeom::planeX(m_normal), cadgeom::planeY(m_normal), m_radius, m_start, sweep());
  if (m_thickness != 0) cadgeom::addArc(e, m_center + m_normal * m_thickness, cadgeom::planeX(m_normal), cadgeom::planeY(m_normal), m_radius,
                               m_start, sweep());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_center);
  p.append(cadgeom::circlePoint(m_center, m_normal, m_radius, m_start));
  p.append(cadgeom::circlePoint(m_center, m_normal, m_radius, m_start + sweep() / 2));
  p.append(cadgeom::circlePoint(m_center, m_normal, m_radius, m_start + sweep()));
  return Acad::eOk;
}
bool AcDbArc::subWorldDraw(AcGiWorldDraw* d) {
  d->geometry().circularArc(m_center, m_radius, m_normal, cadgeom::circlePoint(m_center, m_normal, 1, m_start) - m_center,
                            sweep());
  return true;
}
Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writePoint3d(m_center);
  f->writeVector3d(m_normal);
  f->writeDouble(m_radius);
  f->writeDouble(m_start);
  f->writeDouble(m_end);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  f->readPoint3d(&m_center);
  f->readVector3d(&m_normal);
  f->readDouble(&m_radius);
  f->readDouble(&m_start);
  f->readDouble(&m_end);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
// As the circle: centre in the arc's plane coordinates, angles in degrees.
Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDbCircle");
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  f->writePoint3d(10, AcGeMatrix3d::worldToPlane(m_normal) * m_center);
  f->writeDouble(40, m_radius);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  f->writeString(100, "AcDbArc");
  f->writeDouble(50, m_start * 180 / M_PI);
  f->writeDouble(51, m_end * 180 / M_PI);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  AcGePoint3d ocs;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) ocs = g.point;
    else if (g.code == 40) m_radius = g.real;
    else if (g.code == 39) m_thickness = g.real;
    else if (g.code == 210) m_normal = g.point.asVector().normal();
    else if (g.code == 50) m_start = cadgeom::normalizeAngle(g.real * M_PI / 180);
    else if (g.code == 51) m_end = cadgeom::normalizeAngle(g.real * M_PI / 180);
  }
  m_center = AcGeMatrix3d::planeToWorld(m_normal) * ocs;
  return Acad::eOk;
}

// ---- point ----

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbPoint::setEcsRotation(double a) { CHECK_WRITE m_ecsRotation = a; return Acad::eOk; }
Acad::ErrorStatus AcDbPoint::subTransformBy(const AcGeMatrix3d& m) {
  m_position = m * m_position;
  m_normal.transformBy(m).normalize();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents(m_position, m_position);
  if (m_thickness != 0) e.addPoint(m_position + m_normal * m_thickness);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_position);
  return Acad::eOk;
}
bool AcDbPoint::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3d pts[2] = {m_position, m_position};
  d->geometry().polyline(2, pts);
  return true;
}
Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  f->writeDouble(m_ecsRotation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_position);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  f->readDouble(&m_ecsRotation);
  return f->filerStatus();
}
// The position is in world coordinates (unlike most planar entities).
Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbPoint");
  f->writePoint3d(10, m_position);
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  if (m_ecsRotation != 0) f->writeDouble(50, m_ecsRotation * 180 / M_PI);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) m_position = g.point;
    else if (g.code == 39) m_thickness = g.real;
    else if (g.code == 210) m_normal = g.point.asVector().normal();
    else if (g.code == 50) m_ecsRotation = g.real * M_PI / 180;
  }
  return Acad::eOk;
}
