/*
 * Turns drawing curves into geometry-library curves that can be used apart from the drawing.
 * ConvertDbCurveToGeCurve picks the converter by the entity's class, and the overload for an id
 * opens and closes the entity around that call. Each result is a new object that the caller must
 * delete, and null means that there was no input or that it could not be converted. The converters
 * for a pointer leave the entity open.
 */
#include "QuorCADStd/CAcEntOpr.h"

#include "cadhost/AcGeCompositeCurve3d.h"
#include "cadhost/AcGeKnotVector.h"
#include "cadhost/AcGeTol.h"

namespace {

// The x axis of the entity's own plane, from which its angles run.
AcGeVector3d PlaneXAxis(const AcGeVector3d& normal) {
  // The first column of a plane-to-world matrix is the plane's x axis in world coordinates; for
  // normal (0,0,1) it is (1,0,0).
  const AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(normal);
  return AcGeVector3d(m.entry[0][0], m.entry[1][0], m.entry[2][0]);
}

}  // namespace

AcGeLineSeg3d* CAcEntOpr::LineDb2GE(AcDbLine* line) {
  if (!line) return nullptr;
  return new AcGeLineSeg3d(line->startPoint(), line->endPoint());
}

AcGeCircArc3d* CAcEntOpr::ArcDb2Ge(AcDbArc* arc) {
  if (!arc) return nullptr;
  // The angles count from the arc's own plane axis; any other reference would turn the
  // geometry away from the drawn arc.
  return new AcGeCircArc3d(arc->center(), arc->normal(), PlaneXAxis(arc->normal()), arc->radius(),
                           arc->startAngle(), arc->endAngle());
}

AcGeCircArc3d* CAcEntOpr::CircleDb2Ge(AcDbCircle* circle) {
  if (!circle) return nullptr;
  // Full circle, starting where the entity starts (its plane's x axis).
  return new AcGeCircArc3d(circle->center(), circle->normal(), PlaneXAxis(circle->normal()), circle->radius(), 0,
                           2 * M_PI);
}

AcGeEllipArc3d* CAcEntOpr::EllipseDb2Ge(AcDbEllipse* ellipse) {
  if (!ellipse) return nullptr;
  // The axis vectors give both direction and size: major (4,0,0) and minor (0,2,0) yield radii 4
  // and 2.
  const AcGeVector3d major = ellipse->majorAxis(), minor = ellipse->minorAxis();
  // The geometry arc runs over parameters: the entity's angles would move the ends of a
  // partial arc on any ellipse that is not a circle.
  return new AcGeEllipArc3d(ellipse->center(), major, minor, major.length(), minor.length(),
                            ellipse->startParam(), ellipse->endParam());
}

// Rebuilds the spline from its control points and knots, then lays the fit data over it when there
// is some. Returns null for a null or degenerate spline and when the NURBS data cannot be read.
AcGeNurbCurve3d* CAcEntOpr::SplineDb2Ge(AcDbSpline* spline) {
  if (!spline || spline->isNull()) return nullptr;
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray ctrl;
  AcGeDoubleArray knots, weights;
  double ctrlTol = 0, knotTol = 0;
  if (spline->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol) !=
      Acad::eOk)
    return nullptr;
  const AcGeKnotVector kv(knots, AcGeKnotVector::globalKnotTolerance);
  // Weights exist for a rational spline alone, so the two kinds need different constructors.
  AcGeNurbCurve3d* curve = rational ? new AcGeNurbCurve3d(degree, kv, ctrl, weights, periodic)
                                    : new AcGeNurbCurve3d(degree, kv, ctrl, periodic);
  if (closed) curve->makeClosed();
  if (spline->hasFitData()) {
    AcGePoint3dArray fit;
    int fitDegree = 0;
    double fitTol = 0;
    bool tangents = false;
    AcGeVector3d t0, t1;
    spline->getFitData(fit, fitDegree, fitTol, tangents, t0, t1);
    AcGeTol tol;
    // Carries the spline's own fit tolerance over to the new curve.
    tol.setEqualPoint(fitTol);
    // Known end tangents are passed on because they shape the curve's ends; otherwise the degree
    // is given instead.
    if (tangents)
      curve->setFitData(fit, t0, t1, tol);
    else
      curve->setFitData(fitDegree, fit, tol);
  }
  return curve;
}

// Converts segment by segment and joins the results. It is all or nothing: one segment that is
// neither line nor arc makes the whole conversion return null.
AcGeCurve3d* CAcEntOpr::ConvertPolylineToGeCurve3d(AcDbPolyline* pline) {
  if (!pline) return nullptr;
  const int n = static_cast<int>(pline->numVerts());
  // A closed polyline has one more segment, from the last vertex back to the first: 4 vertices
  // give 4 segments when closed and 3 when open.
  const int segments = pline->isClosed() ? n : n - 1;
  AcGeVoidPointerArray pieces;
  // The array holds bare void pointers and does not delete what they point to, so the pieces have
  // to be freed by hand, through their curve type.
  auto freePieces = [&pieces] {
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcGeCurve3d*>(pieces[i]);
  };
  for (int i = 0; i < segments; ++i) {
    const unsigned int u = static_cast<unsigned int>(i);
    switch (pline->segType(u)) {
      case AcDbPolyline::kLine: {
        auto* seg = new AcGeLineSeg3d;
        pline->getLineSegAt(u, *seg);
        pieces.append(seg);
        break;
      }
      case AcDbPolyline::kArc: {
        auto* arc = new AcGeCircArc3d;
        pline->getArcSegAt(u, *arc);
        pieces.append(arc);
        break;
      }
      default:
        freePieces();
        return nullptr;
    }
  }
  // Reached with nothing for an open polyline of fewer than two vertices.
  if (pieces.isEmpty()) return nullptr;
  // A single segment needs no composite. The piece itself goes to the caller, so it must not be
  // freed here.
  if (pieces.length() == 1) return static_cast<AcGeCurve3d*>(pieces[0]);
  // The composite keeps copies of the pieces.
  auto* composite = new AcGeCompositeCurve3d(pieces);
  freePieces();
  return composite;
}

// Null for curve classes that are not listed here.
AcGeCurve3d* CAcEntOpr::ConvertDbCurveToGeCurve(AcDbCurve* curve) {
  if (!curve) return nullptr;
  if (auto* e = AcDbLine::cast(curve)) return LineDb2GE(e);
  if (auto* e = AcDbArc::cast(curve)) return ArcDb2Ge(e);
  if (auto* e = AcDbCircle::cast(curve)) return CircleDb2Ge(e);
  if (auto* e = AcDbEllipse::cast(curve)) return EllipseDb2Ge(e);
  if (auto* e = AcDbSpline::cast(curve)) return SplineDb2Ge(e);
  if (auto* e = AcDbPolyline::cast(curve)) return ConvertPolylineToGeCurve3d(e);
  return nullptr;
}

AcGeCurve3d* CAcEntOpr::ConvertDbCurveToGeCurve(AcDbObjectId id) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk || !curve) return nullptr;
  AcGeCurve3d* result = ConvertDbCurveToGeCurve(curve);
  // The entity must be closed whether or not the conversion worked, so the result is held until
  // after this.
  curve->close();
  return result;
}
