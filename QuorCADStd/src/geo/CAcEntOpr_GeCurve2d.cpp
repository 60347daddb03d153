/*
 * Reduces a 2D curve to its defining points: both ends of a segment, centre, start and end of a
 * closed arc, or the control points of a spline in order. They are appended, so earlier entries
 * stay; a null or other curve adds nothing.
 */
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeSplineEnt2d.h"

void CAcEntOpr::displayGeCurve2d(AcArray<AcGePoint2d>& points, const AcGeCurve2d* curve, int) {
  if (!curve) return;
  if (curve->isKindOf(AcGe::kLineSeg2d)) {
    const auto* seg = static_cast<const AcGeLineSeg2d*>(curve);
    points.append(seg->startPoint());
    points.append(seg->endPoint());
  } else if (curve->isKindOf(AcGe::kCircArc2d)) {
    const auto* arc = static_cast<const AcGeCircArc2d*>(curve);
    if (!arc->isClosed()) return;
    points.append(arc->center());
    points.append(arc->startPoint());
    points.append(arc->endPoint());
  } else if (curve->isKindOf(AcGe::kSplineEnt2d)) {
    const auto* spline = static_cast<const AcGeSplineEnt2d*>(curve);
    for (int i = 0; i < spline->numControlPoints(); ++i) points.append(spline->controlPointAt(i));
  }
}
