// Offsets and projections of the built-in curves, answered by the curve base so that
// each kind keeps its own file to its own geometry.
#include <cmath>
#include <memory>
#include "GeCurves.h"
#include "Geom.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"

// Appends one new curve, which the caller owns, and leaves the array alone on failure. A positive
// d enlarges a circle or arc. For a line the positive side agrees with that, since a
// counter-clockwise arc has its outside on the right of travel.
Acad::ErrorStatus AcDbCurve::getOffsetCurves(double d, AcDbVoidPtrArray& curves) const {
  if (auto* l = AcDbLine::cast(this)) {
    AcGeVector3d dir = l->endPoint() - l->startPoint();
    if (dir.isZeroLength()) return Acad::eDegenerateGeometry;
    // With direction (1, 0, 0) and normal (0, 0, 1) the product is (0, -1, 0), so d = 2 moves the
    // line two units to its right and d = -2 to its left.
    AcGeVector3d side = dir.crossProduct(l->normal());
    if (side.isZeroLength()) return Acad::eNotApplicable;  // the line runs along its normal
    std::unique_ptr<AcDbLine> c(AcDbLine::cast(l->clone()));
    if (!c) return Acad::eOutOfMemory;
    c->transformBy(AcGeMatrix3d::translation(side.normal() * d));
    curves.append(c.release());
    return Acad::eOk;
  }
  if (auto* k = AcDbCircle::cast(this)) {
    // Radius 5 with d = -5 or lower leaves no circle. Written as a negated test, it turns away NaN
    // as well.
    if (!(k->radius() + d > 0)) return Acad::eInvalidInput;
    std::unique_ptr<AcDbCircle> c(AcDbCircle::cast(k->clone()));
    if (!c) return Acad::eOutOfMemory;
    c->setRadius(k->radius() + d);
    curves.append(c.release());
    return Acad::eOk;
  }
  if (auto* a = AcDbArc::cast(this)) {
    if (!(a->radius() + d > 0)) return Acad::eInvalidInput;
    std::unique_ptr<AcDbArc> c(AcDbArc::cast(a->clone()));
    if (!c) return Acad::eOutOfMemory;
    c->setRadius(a->radius() + d);
    curves.append(c.release());
    return Acad::eOk;
  }
  return Acad::eNotApplicable;
}

namespace {
// Parallel projection onto the plane along dir, as an affine map.
AcGeMatrix3d projection(const AcGePlane& plane, const AcGeVector3d& dir) {
  // A point x goes to x - d * (n . (x - q)) / (d . n), with q a point of the plane: the first loop
  // fills the part linear in x, the last column the constant. The length of d cancels out, but a
  // direction lying in the plane makes dn zero, so the caller must rule that out first.
  AcGeVector3d n = plane.normal(), d = dir;
  double dn = d.dotProduct(n);
  AcGeMatrix3d m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m(r, c) = (r == c ? 1.0 : 0.0) - d[r] * n[c] / dn;
  double on = plane.pointOnPlane().asVector().dotProduct(n);
  for (int r = 0; r < 3; ++r) m(r, 3) = d[r] * on / dn;
  return m;
}
// Points of the map relative to a point on the curve, so the big parts of survey
// coordinates cancel before the products.
AcGePoint3d project(const AcGeMatrix3d& m, const AcGePoint3d& p, const AcGePoint3d& ref, const AcGePoint3d& refImage) {
  // A vector takes only the linear part of m, so the translation enters just once, through
  // refImage.
  AcGeVector3d v = p - ref;
  v.transformBy(m);
  return refImage + v;
}

}  // namespace

// A circle, arc or ellipse under an affine map (a slanted projection, a non-uniform
// scale): an ellipse, or a circle or arc again when it stays round.
AcDbCurve* cadgeom::conicImage(const AcDbCurve* src, AcGeEllipArc3d e, const AcGeMatrix3d& m, bool full) {
  // The centre goes through the whole map, while the axes below see only its linear part. The
  // result is a new object for the caller to own, or null when the image collapses.
  AcGePoint3d c0 = e.center(), c1 = m * c0;
  // The map's linear part about the centre.
  AcGeMatrix3d lin = m;
  lin(0, 3) = lin(1, 3) = lin(2, 3) = 0;
  e.transformBy(lin);
  // A circle projected along a direction in its own plane flattens to a segment, which an ellipse
  // cannot represent.
  if (!(e.majorRadius() > 0) || e.minorRadius() <= 1e-9 * e.majorRadius()) return nullptr;
  AcGeVector3d n = e.normal();
  AcGePoint3d center = c1;
  AcGeEllipArc3d placed(center, e.majorAxis(), e.minorAxis(), e.majorRadius(), e.minorRadius(), e.startAng(),
                        e.endAng());
  if (std::fabs(e.majorRadius() - e.minorRadius()) <= 1e-12 * e.majorRadius()) {
    AcDbCurve* out = nullptr;
    if (full) {
      out = new AcDbCircle(center, n, e.majorRadius());
    } else {
      // An arc counts its angles from the X axis that belongs to its normal, an ellipse from its
      // major axis. The angles are therefore measured again from the mapped end points instead of
      // being taken from e.
      double a0 = cadgeom::planeAngle(center, n, placed.startPoint()), a1 = cadgeom::planeAngle(center, n, placed.endPoint());
      out = new AcDbArc(center, n, e.majorRadius(), a0, a1);
    }
    out->setPropertiesFrom(src);
    return out;
  }
  auto* el = new AcDbEllipse(center, n, e.majorAxis() * e.majorRadius(), e.minorRadius() / e.majorRadius());
  if (!full) {
    el->setStartParam(e.startAng());
    el->setEndParam(e.endAng());
  }
  el->setPropertiesFrom(src);
  return el;
}

Acad::ErrorStatus AcDbCurve::getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& dir,
                                               AcDbCurve*& out) const {
  out = nullptr;
  AcGeVector3d n = plane.normal();
  // Testing the unit vector makes the limit independent of dir's length, and it keeps the divisor
  // in projection away from zero.
  if (dir.isZeroLength() || std::fabs(dir.normal().dotProduct(n)) <= 1e-12) return Acad::eInvalidInput;
  AcGeMatrix3d m = projection(plane, dir);
  if (auto* l = AcDbLine::cast(this)) {
    std::unique_ptr<AcDbLine> c(AcDbLine::cast(l->clone()));
    if (!c) return Acad::eOutOfMemory;
    AcGePoint3d s = m * l->startPoint();
    c->setStartPoint(s);
    c->setEndPoint(project(m, l->endPoint(), l->startPoint(), s));
    out = c.release();
    return Acad::eOk;
  }
  if (auto* k = AcDbCircle::cast(this)) {
    AcGeEllipArc3d e(k->center(), cadgeom::planeX(k->normal()), cadgeom::planeY(k->normal()), k->radius(), k->radius());
    out = cadgeom::conicImage(this, e, m, true);
    return out ? Acad::eOk : Acad::eNotApplicable;
  }
  if (auto* a = AcDbArc::cast(this)) {
    // Adding the sweep keeps the end angle above the start when the arc crosses angle 0: an arc
    // from 270 to 90 degrees is passed on as 270 to 450.
    AcGeEllipArc3d e(a->center(), cadgeom::planeX(a->normal()), cadgeom::planeY(a->normal()), a->radius(), a->radius(), a->startAngle(),
                     a->startAngle() + a->sweep());
    out = cadgeom::conicImage(this, e, m, false);
    return out ? Acad::eOk : Acad::eNotApplicable;
  }
  if (auto* el = AcDbEllipse::cast(this)) {
    if (el->isNull()) return Acad::eDegenerateGeometry;
    out = cadgeom::conicImage(this, el->geCurve(), m, el->isClosed());
    return out ? Acad::eOk : Acad::eNotApplicable;
  }
  if (AcDbSpline::cast(this)) {
    // Affine maps carry a NURBS curve by its control points.
    std::unique_ptr<AcDbEntity> c(AcDbEntity::cast(clone()));
    if (!c || c->transformBy(m) != Acad::eOk) return Acad::eNotApplicable;
    out = AcDbCurve::cast(c.release());
    return Acad::eOk;
  }
  // Plane polylines in a plane parallel to the target move as a whole.
  auto translated = [&](const AcGePoint3d& any) -> Acad::ErrorStatus {
    std::unique_ptr<AcDbEntity> c(AcDbEntity::cast(clone()));
    if (!c) return Acad::eOutOfMemory;
    // Every point of a parallel plane shifts by the same vector, so one vertex settles it and arc
    // segments keep their shape. With the target z = 0, a polyline at z = 5 and direction (1, 0,
    // 1), the shift is (-5, 0, -5).
    c->transformBy(AcGeMatrix3d::translation(m * any - any));
    out = AcDbCurve::cast(c.release());
    return Acad::eOk;
  };
  auto byVertices = [&](bool closed) -> Acad::ErrorStatus {
    double end = 0;
    if (getEndParam(end) != Acad::eOk) return Acad::eDegenerateGeometry;
    AcGePoint3dArray pts;
    AcGePoint3d first, firstImage;
    // Whole parameters are taken as vertices. Four vertices end at 3 when open and at 4 when
    // closed; the closed case drops one, because parameter 4 is vertex 0 again and the new
    // polyline closes by its flag.
    int last = static_cast<int>(std::lround(end)) - (closed ? 1 : 0);
    for (int i = 0; i <= last; ++i) {
      AcGePoint3d p;
      if (getPointAtParam(i, p) != Acad::eOk) return Acad::eDegenerateGeometry;
      if (i == 0) first = p, firstImage = m * p;
      pts.append(project(m, p, first, firstImage));
    }
    auto* p3 = new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, closed);
    p3->setPropertiesFrom(this);
    out = p3;
    return Acad::eOk;
  };
  if (auto* pl = AcDbPolyline::cast(this)) {
    AcGePoint3d any;
    if (pl->numVerts() == 0 || pl->getPointAt(0, any) != Acad::eOk) return Acad::eDegenerateGeometry;
    if (pl->normal().isParallelTo(n)) return translated(any);
    // Arc segments would turn elliptical on a slanted plane, which a polyline cannot hold, so only
    // straight segments go vertex by vertex.
    if (pl->isOnlyLines()) return byVertices(pl->isClosed());
    return Acad::eNotApplicable;
  }
  if (auto* p2 = AcDb2dPolyline::cast(this)) {
    AcGePoint3d any;
    if (getStartPoint(any) != Acad::eOk) return Acad::eDegenerateGeometry;
    if (p2->normal().isParallelTo(n)) return translated(any);
    return Acad::eNotApplicable;
  }
  if (auto* p3 = AcDb3dPolyline::cast(this)) return byVertices(p3->isClosed());
  return Acad::eNotApplicable;
}

// A shape-preserving map takes the base route. Any other may call for an ellipse, and an object
// cannot change its class in place, so the copy is built as a new curve here while subTransformBy
// refuses such a map.
Acad::ErrorStatus AcDbCircle::subGetTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const {
  if (m.isUniScaledOrtho()) return AcDbCurve::subGetTransformedCopy(m, copy);
  copy = cadgeom::conicImage(this, AcGeEllipArc3d(m_center, cadgeom::planeX(m_normal), cadgeom::planeY(m_normal), m_radius, m_radius), m, true);
  return copy ? Acad::eOk : Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbArc::subGetTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const {
  if (m.isUniScaledOrtho()) return AcDbCurve::subGetTransformedCopy(m, copy);
  copy = cadgeom::conicImage(this,
                    AcGeEllipArc3d(m_center, cadgeom::planeX(m_normal), cadgeom::planeY(m_normal), m_radius, m_radius, m_start,
                                   m_start + sweep()),
                    m, false);
  return copy ? Acad::eOk : Acad::eNotApplicable;
}
