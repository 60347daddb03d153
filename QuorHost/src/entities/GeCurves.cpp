/*
 * Turns a drawing entity into a geometry curve that the caller owns. The entity's kind is found by
 * trying one cast after another: lines, circles, arcs, ellipses and splines give one curve
 * directly, while polylines are gathered segment by segment and joined at the end. Null comes back
 * for other entities, for curve data that cannot be read, and for polylines with no usable
 * segment.
 */
#include "GeCurves.h"
#include "Geom.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcGeCircArc3d.h"
#include "cadhost/AcGeCompositeCurve3d.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/AcGeNurbCurve3d.h"

namespace cadgeom {

std::unique_ptr<AcGeCurve3d> geCurveOf(const AcDbEntity* e) {
  if (auto* l = AcDbLine::cast(e)) return std::make_unique<AcGeLineSeg3d>(l->startPoint(), l->endPoint());
  if (auto* c = AcDbCircle::cast(e))
    return std::make_unique<AcGeCircArc3d>(c->center(), c->normal(), planeX(c->normal()), c->radius(), 0, 2 * M_PI);
  // Angles are measured from planeX of the normal. The end is the start plus the sweep, so a start
  // of 350 degrees with a sweep of 20 runs on to 370 without wrapping.
  if (auto* a = AcDbArc::cast(e))
    return std::make_unique<AcGeCircArc3d>(a->center(), a->normal(), planeX(a->normal()), a->radius(),
                                           a->startAngle(), a->startAngle() + a->sweep());
  if (auto* el = AcDbEllipse::cast(e)) {
    if (el->isNull()) return nullptr;
    return std::make_unique<AcGeEllipArc3d>(el->geCurve());
  }
  if (auto* s = AcDbSpline::cast(e)) {
    int degree;
    bool rational, closed, periodic;
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
    double t1, t2;
    if (s->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, t1, t2) != Acad::eOk) return nullptr;
    AcGeKnotVector kv(knots);
    // An empty weight list marks the curve as not rational, whatever getNurbsData left in the
    // array.
    if (!rational) weights.setLogicalLength(0);
    return std::make_unique<AcGeNurbCurve3d>(degree, kv, ctrl, weights, periodic);
  }
  AcGeVoidPointerArray pieces;
  std::vector<std::unique_ptr<AcGeCurve3d>> keep;
  if (auto* p = AcDbPolyline::cast(e)) {
    for (unsigned int i = 0; i < p->numSegments(); ++i) {
      // Segments that are neither lines nor arcs add no piece.
      if (p->segType(i) == AcDbPolyline::kLine) {
        auto s = std::make_unique<AcGeLineSeg3d>();
        p->getLineSegAt(i, *s);
        keep.push_back(std::move(s));
      } else if (p->segType(i) == AcDbPolyline::kArc) {
        auto s = std::make_unique<AcGeCircArc3d>();
        p->getArcSegAt(i, *s);
        keep.push_back(std::move(s));
      }
    }
  } else if (auto* p3 = AcDb3dPolyline::cast(e)) {
    double end = 0;
    if (p3->getEndParam(end) != Acad::eOk) return nullptr;
    // Each whole parameter step is one segment, so an end of 3 gives the steps 0, 1 and 2;
    // rounding absorbs a small error in the end value.
    for (int i = 0; i + 1 <= static_cast<int>(std::lround(end)); ++i) {
      AcGePoint3d a, b;
      p3->getPointAtParam(i, a);
      p3->getPointAtParam(i + 1, b);
      // Repeated vertices would make a segment without direction, so they are passed over.
      if (a.distanceTo(b) > 0) keep.push_back(std::make_unique<AcGeLineSeg3d>(a, b));
    }
  } else {
    return nullptr;
  }
  if (keep.empty()) return nullptr;
  // One piece is returned as itself, so a polyline of a single segment gives a plain line or arc.
  if (keep.size() == 1) return std::move(keep.front());
  for (auto& k : keep) pieces.append(k.get());
  return std::make_unique<AcGeCompositeCurve3d>(pieces);
}

}  // namespace cadgeom
