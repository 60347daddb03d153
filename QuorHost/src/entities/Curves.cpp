/*
 * Gives curves a common parameter interface and implements it for lines and circles, together with
 * their editing, drawing and filing. In the base class, end point and distance queries pass
 * through the parameter, so a curve that supplies the parameter methods gets them from there. A
 * line's parameter is the distance from its start, a circle's is the angle in radians about its
 * normal. The circle code shares two helpers that turn an angle into a world point and back.
 * Setters check write access before changing a field, while the file readers assign fields
 * directly.
 */
#include <algorithm>
#include <cmath>
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, 0, 0, 0, LINE, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0, 0, 0, CIRCLE, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

// ---- curve defaults (parameter as distance, from sampling) ----

Acad::ErrorStatus AcDbCurve::getStartParam(double& p) const { p = 0; return Acad::eOk; }
// Without an override there is no end parameter, so the default getEndPoint and getSamplePoints
// fail too.
Acad::ErrorStatus AcDbCurve::getEndParam(double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& p) const {
  double s;
  Acad::ErrorStatus es = getStartParam(s);
  return es == Acad::eOk ? getPointAtParam(s, p) : es;
}
Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& p) const {
  double e;
  Acad::ErrorStatus es = getEndParam(e);
  return es == Acad::eOk ? getPointAtParam(e, p) : es;
}
Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d&, double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getDistAtParam(double, double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getParamAtDist(double, double&) const { return Acad::eNotApplicable; }
// Goes from point to parameter to distance through the virtual methods, and a point off the curve
// comes back with the status of getParamAtPoint.
Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& p, double& d) const {
  double t;
  Acad::ErrorStatus es = getParamAtPoint(p, t);
  return es == Acad::eOk ? getDistAtParam(t, d) : es;
}
Acad::ErrorStatus AcDbCurve::getPointAtDist(double d, AcGePoint3d& p) const {
  double t;
  Acad::ErrorStatus es = getParamAtDist(d, t);
  return es == Acad::eOk ? getPointAtParam(t, p) : es;
}
Acad::ErrorStatus AcDbCurve::getFirstDeriv(double, AcGeVector3d&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, bool) const {
  return Acad::eNotApplicable;
}
// The default is a success with zero area, so callers cannot tell from the status that a curve
// encloses nothing.
Acad::ErrorStatus AcDbCurve::getArea(double& a) const {
  a = 0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const {
  return Acad::eNotApplicable;
}
// Every point is turned into a parameter before any splitting, so one point off the curve ends the
// call with no pieces appended.
Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curves) const {
  AcGeDoubleArray params;
  for (const AcGePoint3d& p : points) {
    double t;
    Acad::ErrorStatus es = getParamAtPoint(p, t);
    if (es != Acad::eOk) return es;
    params.append(t);
  }
  // Points may come in any order, but the line's split walks its parameters as given and needs
  // them ascending: points at 7 and 3 on a line of length 10 must give 0-3, 3-7 and 7-10.
  std::sort(params.begin(), params.end());
  return getSplitCurves(params, curves);
}
Acad::ErrorStatus AcDbCurve::getSamplePoints(int, AcGePoint3dArray& points) const {
  AcGePoint3d a, b;
  if (getStartPoint(a) != Acad::eOk || getEndPoint(b) != Acad::eOk) return Acad::eNotApplicable;
  points.append(a);
  points.append(b);
  return Acad::eOk;
}

// ---- line ----

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) { CHECK_WRITE m_start = p; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) { CHECK_WRITE m_end = p; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) { CHECK_WRITE m_normal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbLine::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getStartParam(double& p) const { p = 0; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getEndParam(double& p) const { p = m_start.distanceTo(m_end); return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& p) const { p = m_start; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& p) const { p = m_end; return Acad::eOk; }
// A zero-length line answers its start point for any t. Otherwise t may overshoot the ends by a
// small tolerance and is not clamped, so the point can lie just as slightly outside. On a line of
// length 10, t = 2.5 gives the point a quarter of the way along.
Acad::ErrorStatus AcDbLine::getPointAtParam(double t, AcGePoint3d& p) const {
  double len = m_start.distanceTo(m_end);
  if (len <= 0) {
    p = m_start;
    return Acad::eOk;
  }
  if (t < -1e-9 * std::max(1.0, len) || t > len * (1 + 1e-12) + 1e-9) return Acad::eInvalidInput;
  p = m_start + (m_end - m_start) * (t / len);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& p, double& t) const {
  AcGeVector3d d = m_end - m_start;
  double len = d.length();
  if (len <= 0) return Acad::eDegenerateGeometry;
  // Dividing by the length once makes t a distance; the second division below turns it into the
  // fraction that scales d. t is already written when the point proves to be off the line, so
  // callers must go by the status.
  t = (p - m_start).dotProduct(d) / len;
  AcGePoint3d foot = m_start + d * (t / len);
  // On the line within a tolerance relative to the line's length.
  if (foot.distanceTo(p) > 1e-9 * len || t < -1e-9 * len || t > len * (1 + 1e-9)) return Acad::eNotOnCurve;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getDistAtParam(double t, double& d) const { d = t; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getParamAtDist(double d, double& t) const { t = d; return Acad::eOk; }
// The unit length follows from the parameter being a distance: one unit of t moves the point by
// one unit.
Acad::ErrorStatus AcDbLine::getFirstDeriv(double, AcGeVector3d& d) const {
  d = (m_end - m_start).normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool extend) const {
  AcGeVector3d d = m_end - m_start;
  double l2 = d.lengthSqrd();
  if (l2 <= 0) {
    c = m_start;
    return Acad::eOk;
  }
  // Here t is a fraction of the line, not its distance parameter. For a line from 0 to 10 on X and
  // g at x = 15, it is 1.5: with extend the foot stays at 15, without it the clamp brings it back
  // to the end at 10.
  double t = (g - m_start).dotProduct(d) / l2;
  if (!extend) t = std::clamp(t, 0.0, 1.0);
  c = m_start + d * t;
  return Acad::eOk;
}
// Expects ascending parameters and appends new lines that the caller owns. Cuts at or beyond the
// ends are dropped, so they make no empty pieces, and with no cut left the result is one copy of
// the whole line.
Acad::ErrorStatus AcDbLine::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const {
  double len = m_start.distanceTo(m_end);
  std::vector<double> cuts{0};
  for (double t : params)
    if (t > 1e-12 * len && t < len * (1 - 1e-12)) cuts.push_back(t);
  cuts.push_back(len);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Cloning carries the line's other data to each piece; only the two ends are then replaced.
    auto* piece = AcDbLine::cast(clone());
    AcGePoint3d a, b;
    getPointAtParam(cuts[i], a);
    getPointAtParam(cuts[i + 1], b);
    piece->m_start = a;
    piece->m_end = b;
    curves.append(piece);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& m) {
  m_start = m * m_start;
  m_end = m * m_end;
  // Normalizing undoes the map's scale, because the extents multiply the normal by the thickness
  // and rely on its unit length.
  m_normal.transformBy(m).normalize();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents(m_start, m_end);
  if (m_thickness != 0) {
    e.addPoint(m_start + m_normal * m_thickness);
    e.addPoint(m_end + m_normal * m_thickness);
  }
  return Acad::eOk;
}
// The order start, middle, end fixes the indices 0, 1 and 2 that subMoveGripPointsAt reads; change
// both together.
Acad::ErrorStatus AcDbLine::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_start);
  p.append(m_start + (m_end - m_start) * 0.5);
  p.append(m_end);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::subMoveGripPointsAt(const AcDbIntArray& idx, const AcGeVector3d& o) {
  for (int i : idx) {
    if (i == 0) m_start += o;
    else if (i == 2) m_end += o;
    else if (i == 1) {
      m_start += o;
      m_end += o;
    }
  }
  return Acad::eOk;
}
bool AcDbLine::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3d pts[2] = {m_start, m_end};
  d->geometry().polyline(2, pts);
  return true;
}
Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  // The data carries no field names, so dwgInFields must read in exactly this order.
  f->writePoint3d(m_start);
  f->writePoint3d(m_end);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  f->readPoint3d(&m_start);
  f->readPoint3d(&m_end);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDbLine");
  // Thickness and normal are written only when they differ from zero and the Z axis. The reader
  // leaves a field as it was when its group is absent, so it counts on an object that starts with
  // those values.
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  f->writePoint3d(10, m_start);
  f->writePoint3d(11, m_end);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) m_start = g.point;
    else if (g.code == 11) m_end = g.point;
    else if (g.code == 39) m_thickness = g.real;
    else if (g.code == 210) m_normal = g.point.asVector();
  }
  return Acad::eOk;
}

// ---- circle ----

namespace {
// Builds the point in the circle's own plane, then turns it into world directions. Angle 0 lies on
// the X axis that planeToWorld gives for n.
AcGePoint3d circlePoint(const AcGePoint3d& c, const AcGeVector3d& n, double r, double a) {
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(n);
  AcGeVector3d v(r * std::cos(a), r * std::sin(a), 0);
  v.transformBy(toWorld);
  return c + v;
}
// The inverse of circlePoint for points of the plane; any height above it is ignored. atan2 gives
// -pi to pi, and negative results are lifted by a full turn, so a point straight down the plane's
// Y axis reads 3 pi / 2 instead of -pi / 2.
double planeAngle(const AcGePoint3d& c, const AcGeVector3d& n, const AcGePoint3d& p) {
  AcGeVector3d v = p - c;
  v.transformBy(AcGeMatrix3d::worldToPlane(n));
  double a = std::atan2(v.y, v.x);
  return a < 0 ? a + 2 * M_PI : a;
}
}  // namespace

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& c) { CHECK_WRITE m_center = c; return Acad::eOk; }
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  // The macro returns from this method when write access is refused, so the radius stays as it
  // was. The negated test after it rejects NaN along with zero and negative values.
  CHECK_WRITE
  if (!(r > 0)) return Acad::eInvalidInput;
  m_radius = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
double AcDbCircle::circumference() const { return 2 * M_PI * m_radius; }
Acad::ErrorStatus AcDbCircle::getStartParam(double& p) const { p = 0; return Acad::eOk; }
Acad::ErrorStatus AcDbCircle::getEndParam(double& p) const { p = 2 * M_PI; return Acad::eOk; }
Acad::ErrorStatus AcDbCircle::getPointAtParam(double t, AcGePoint3d& p) const {
  p = circlePoint(m_center, m_normal, m_radius, t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& p, double& t) const {
  AcGeVector3d v = p - m_center;
  // The distance from the circle is split into height above the plane and radial error, each held
  // to a billionth of the radius: 1e-7 for radius 100.
  double off = std::fabs(v.dotProduct(m_normal));
  double inPlane = (v - m_normal * v.dotProduct(m_normal)).length();
  if (off > 1e-9 * m_radius || std::fabs(inPlane - m_radius) > 1e-9 * m_radius) return Acad::eNotOnCurve;
  t = planeAngle(m_center, m_normal, p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getDistAtParam(double t, double& d) const { d = t * m_radius; return Acad::eOk; }
Acad::ErrorStatus AcDbCircle::getParamAtDist(double d, double& t) const {
  // The file readers store a radius without setRadius's check, so a zero must be caught before the
  // division.
  if (m_radius <= 0) return Acad::eDegenerateGeometry;
  t = d / m_radius;
  return Acad::eOk;
}
// The derivative is taken by angle, so its length is the radius, unlike the unit vector of a line.
Acad::ErrorStatus AcDbCircle::getFirstDeriv(double t, AcGeVector3d& d) const {
  AcGeVector3d v(-m_radius * std::sin(t), m_radius * std::cos(t), 0);
  v.transformBy(AcGeMatrix3d::planeToWorld(m_normal));
  d = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getClosestPointTo(const AcGePoint3d& g, AcGePoint3d& c, bool) const {
  AcGeVector3d v = g - m_center;
  v = v - m_normal * v.dotProduct(m_normal);
  // From a point on the axis every point of the circle is equally near and v has no direction to
  // normalize; the point at angle 0 is chosen.
  if (v.isZeroLength()) v = AcGeVector3d(1, 0, 0).transformBy(AcGeMatrix3d::planeToWorld(m_normal));
  c = m_center + v.normal() * m_radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getArea(double& a) const { a = M_PI * m_radius * m_radius; return Acad::eOk; }
// Returns n + 1 points, the last closing the ring: perArc = 4 is raised to 8 and gives 9 points.
// The closing point is computed at 2 pi, so it matches the first only to within rounding.
Acad::ErrorStatus AcDbCircle::getSamplePoints(int perArc, AcGePoint3dArray& points) const {
  int n = std::max(8, perArc);
  for (int i = 0; i <= n; ++i) points.append(circlePoint(m_center, m_normal, m_radius, 2 * M_PI * i / n));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& m) {
  // A non-uniform scale would turn the circle into an ellipse.
  if (!m.isUniScaledOrtho()) return Acad::eNotApplicable;
  m_center = m * m_center;
  // A single scale factor describes the map only because the test above let nothing but uniform
  // scaling through.
  m_radius *= m.scale();
  m_normal.transformBy(m).normalize();
  return Acad::eOk;
}
// For radius 5 and normal (0, 0, 1) the half sizes are 5, 5 and 0. The max keeps a normal
// component rounded slightly above 1 from putting a negative number under the root.
Acad::ErrorStatus AcDbCircle::subGetGeomExtents(AcDbExtents& e) const {
  // Exact box of a circle in any plane: per axis, r * sqrt(1 - n_i^2).
  AcGeVector3d d(m_radius * std::sqrt(std::max(0.0, 1 - m_normal.x * m_normal.x)),
                 m_radius * std::sqrt(std::max(0.0, 1 - m_normal.y * m_normal.y)),
                 m_radius * std::sqrt(std::max(0.0, 1 - m_normal.z * m_normal.z)));
  e = AcDbExtents(m_center - d, m_center + d);
  if (m_thickness != 0) {
    // The box of the extruded circle is that of its two end circles together, so the same box is
    // shifted along the normal and merged.
    AcDbExtents top(m_center - d + m_normal * m_thickness, m_center + d + m_normal * m_thickness);
    e.addExt(top);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_center);
  // Grip 0 is the centre; grips 1 to 4 follow at 0, 90, 180 and 270 degrees.
  for (int i = 0; i < 4; ++i) p.append(circlePoint(m_center, m_normal, m_radius, i * M_PI / 2));
  return Acad::eOk;
}
bool AcDbCircle::subWorldDraw(AcGiWorldDraw* d) {
  d->geometry().circle(m_center, m_radius, m_normal);
  return true;
}
Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbCurve::dwgOutFields(f);
  f->writePoint3d(m_center);
  f->writeVector3d(m_normal);
  f->writeDouble(m_radius);
  f->writeDouble(m_thickness);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* f) {
  AcDbCurve::dwgInFields(f);
  f->readPoint3d(&m_center);
  f->readVector3d(&m_normal);
  f->readDouble(&m_radius);
  f->readDouble(&m_thickness);
  return f->filerStatus();
}
// DXF keeps a circle's centre in its own plane's coordinates (OCS).
Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbCurve::dxfOutFields(f);
  f->writeString(100, "AcDbCircle");
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  // With normal (0, 0, -1), DXF's arbitrary axis rule turns the plane's X axis to (-1, 0, 0), so a
  // centre at (3, 4, 0) is written as (-3, 4, 0).
  f->writePoint3d(10, AcGeMatrix3d::worldToPlane(m_normal) * m_center);
  f->writeDouble(40, m_radius);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* f) {
  AcDbCurve::dxfInFields(f);
  AcDbDxfGroup g;
  AcGePoint3d ocs;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 10) ocs = g.point;
    else if (g.code == 40) m_radius = g.real;
    else if (g.code == 39) m_thickness = g.real;
    else if (g.code == 210) m_normal = g.point.asVector().normal();
  }
  // The conversion needs the final normal, and dxfOutFields writes group 210 after the centre, so
  // the raw point is kept until all groups are read.
  m_center = AcGeMatrix3d::planeToWorld(m_normal) * ocs;
  return Acad::eOk;
}
