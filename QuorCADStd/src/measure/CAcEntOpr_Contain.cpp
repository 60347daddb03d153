/*
 * Answers whether points or curves lie within a region or closed curve, and finds nearest points
 * and distances on curves. Regions are tested through the boundary representation library, curves
 * in plan with planpieces, and upward-facing light polylines by a direct walk over their vertices.
 * The plan tests work in coordinates relative to the outer curve's first point, so each point or
 * second curve has to be shifted by that same origin. Being on the boundary counts as inside. The
 * overloads for ids open the curves for read, call the pointer overload and close them.
 */
#include <algorithm>
#include <cmath>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcBrBrep.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbPolyline.h"
#include "measure/PlanPieces.h"

namespace {

// The closed plan path of a curve about its own start, or false.
bool ClosedPath(const AcDbEntity* entity, AcGePoint2d& origin, planpieces::Path& path) {
  auto* curve = AcDbCurve::cast(entity);
  if (!curve || !planpieces::OriginOf(curve, origin) || !planpieces::FromCurve(curve, origin, path))
    return false;
  return path.closed && !path.pieces.empty();
}

// A light polyline facing up, read vertex by vertex without building its pieces or
// taking angles: 1 inside or on it, 0 outside, -1 when it closes no area. The same
// rule as the pieces': even-odd over the chords, each arc adding the area between it
// and its chord, and a tolerance band on the boundary.
int InLightPolyline(const AcDbPolyline& pl, const AcGePoint3d& point) {
  const unsigned n = pl.numVerts();
  if (n < 2) return -1;
  AcGePoint2d o;
  pl.getPointAt(0, o);
  // The first vertex is the origin of the shifted coordinates, so the extents can start at 0.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (unsigned i = 1; i < n; ++i) {
    AcGePoint2d v;
    pl.getPointAt(i, v);
    minX = std::min(minX, v.x - o.x), maxX = std::max(maxX, v.x - o.x);
    minY = std::min(minY, v.y - o.y), maxY = std::max(maxY, v.y - o.y);
  }
  AcGePoint2d last;
  pl.getPointAt(n - 1, last);
  planpieces::Path sized;
  sized.size = std::hypot(maxX - minX, maxY - minY);
  const double tol = planpieces::BoundaryTol(sized, o);
  // An open polyline still bounds an area if its ends meet within a billionth of its size: for a
  // size of 100 the gap may be 1e-7. The floor of 1e-3 keeps the limit above zero for tiny shapes.
  if (!pl.isClosed() && last.distanceTo(o) > 1e-9 * std::max(sized.size, 1e-3)) return -1;
  const AcGePoint2d p(point.x - o.x, point.y - o.y);
  // A closed polyline has one more segment, from the last vertex back to the first, which the
  // modulo below reaches.
  const unsigned segments = pl.isClosed() ? n : n - 1;
  bool inside = false;
  AcGePoint2d a(0, 0);
  for (unsigned i = 0; i < segments; ++i) {
    AcGePoint2d next;
    pl.getPointAt((i + 1) % n, next);
    const AcGePoint2d b(next.x - o.x, next.y - o.y);
    double bulge = 0;
    pl.getBulgeAt(i, bulge);
    const AcGePoint2d from = a;
    a = b;
    // A segment without length would divide by zero in the projection below.
    if (from.x == b.x && from.y == b.y) continue;
    const AcGeVector2d d = b - from;
    // Counts crossings of a ray going right from p. The comparison takes in one end only, so a
    // shared vertex is not counted twice, and it rules out d.y being 0. From (0,0) to (4,4) with p
    // (1,2) the crossing is at x = 2, right of p, so inside flips.
    if ((from.y > p.y) != (b.y > p.y) && p.x < from.x + (p.y - from.y) * d.x / d.y)
      inside = !inside;
    if (std::fabs(bulge) < 1e-12) {
      // Outside the segment's box widened by tol, p cannot be on it, so the distance is not worked
      // out.
      if (p.x < std::min(from.x, b.x) - tol || p.x > std::max(from.x, b.x) + tol ||
          p.y < std::min(from.y, b.y) - tol || p.y > std::max(from.y, b.y) + tol)
        continue;
      const double t = std::clamp(
          ((p.x - from.x) * d.x + (p.y - from.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
      if (p.distanceTo(from + d * t) <= tol) return 1;
      continue;
    }
    // The centre lies on the chord's perpendicular bisector. For (0,0) to (2,0) with bulge 0.5 the
    // factor is 0.75 / 2 = 0.375, giving centre (1, 0.75) and radius 1.25; the arc dips to y =
    // -0.5.
    const AcGePoint2d c =
        from + d * 0.5 + AcGeVector2d(-d.y, d.x) * ((1 - bulge * bulge) / (4 * bulge));
    // Points from the chord to the side where the arc runs: a positive bulge turns
    // counterclockwise, so its arc is on the right of the direction of travel.
    const AcGeVector2d side = bulge > 0 ? AcGeVector2d(d.y, -d.x) : AcGeVector2d(-d.y, d.x);
    const double r = c.distanceTo(from), dp = p.distanceTo(c);
    if (std::fabs(dp - r) <= tol) {
      // The boundary near p: its ends, or the circle's point towards p on the arc's side.
      if (p.distanceTo(from) <= tol || p.distanceTo(b) <= tol) return 1;
      if (dp > 0 && side.dotProduct((c + (p - c) * (r / dp)) - from) > 0) return 1;
    }
    // p lies between chord and arc, so the chord's answer is reversed: an arc bulging outwards
    // adds this area, one bulging inwards takes it away.
    if (dp < r && side.dotProduct(p - from) > 0) inside = !inside;
  }
  return inside ? 1 : 0;
}

}  // namespace

int CAcEntOpr::PtInBrep(AcDbRegion* region, const AcGePoint3d& point) {
  if (!region) return 0;
  AcBrBrep brep;
  if (brep.set(*region) != AcBr::eOk) return 0;
  AcBr::Relation relation = AcBr::kUnknown;
  if (brep.getPointRelationToBrep(point, relation) != AcBr::eOk) return 0;
  return relation == AcBr::kInside || relation == AcBr::kBoundary ? 1 : 0;
}

// Gives 1 only if all points are in or on the region; the first one outside, or a failed query,
// ends it with 0. An empty list gives 0.
int CAcEntOpr::PtInBrep(AcDbRegion* region, AcArray<AcGePoint3d>& points) {
  if (!region || points.isEmpty()) return 0;
  AcBrBrep brep;
  if (brep.set(*region) != AcBr::eOk) return 0;
  for (int i = 0; i < points.length(); ++i) {
    AcBr::Relation relation = AcBr::kUnknown;
    if (brep.getPointRelationToBrep(points[i], relation) != AcBr::eOk) return 0;
    if (relation != AcBr::kInside && relation != AcBr::kBoundary) return 0;
  }
  return 1;
}

int CAcEntOpr::PtInCurve(AcDbEntity* curve, const AcGePoint3d& point) {
  // Only with a normal of exactly +Z do the polyline's own x and y equal the drawing's. The max
  // turns -1, no area, into 0.
  if (auto* pl = AcDbPolyline::cast(curve); pl && pl->normal().z == 1)
    return std::max(InLightPolyline(*pl, point), 0);
  AcGePoint2d origin;
  planpieces::Path path;
  if (!ClosedPath(curve, origin, path)) return 0;
  const AcGePoint2d p(point.x - origin.x, point.y - origin.y);
  // The point's z plays no part, as the test is made in plan.
  return planpieces::Locate(path, p, planpieces::BoundaryTol(path, origin)) >= 0 ? 1 : 0;
}

int CAcEntOpr::PtInCurve(AcDbObjectId id, const AcGePoint3d& point) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk || !curve) return 0;
  const int in = PtInCurve(curve, point);
  curve->close();
  return in;
}

int CAcEntOpr::CurveInCurve(AcDbEntity* outer, AcDbEntity* inner) {
  AcGePoint2d origin;
  planpieces::Path area, path;
  if (!ClosedPath(outer, origin, area)) return 0;
  auto* curve = AcDbCurve::cast(inner);
  // The inner curve is laid out about the outer curve's origin, so both paths share coordinates.
  // It need not be closed.
  if (!curve || !planpieces::FromCurve(curve, origin, path) || path.pieces.empty()) return 0;
  const double tol = planpieces::BoundaryTol(area, origin);
  // Between the points where it meets the boundary each stretch of the inner curve is
  // wholly in or wholly out: its middle decides.
  std::vector<planpieces::Meeting> meetings;
  planpieces::Meetings(path, area, tol, meetings);
  std::vector<std::vector<double>> cuts(path.pieces.size());
  for (const planpieces::Meeting& m : meetings) cuts[m.i].push_back(m.ti);
  for (size_t i = 0; i < path.pieces.size(); ++i) {
    const planpieces::Piece& piece = path.pieces[i];
    std::vector<double>& ts = cuts[i];
    // The ends 0 and 1 join the meeting parameters: one meeting at 0.25 gives 0, 0.25, 1 and tests
    // the middles 0.125 and 0.625.
    ts.push_back(0), ts.push_back(1);
    std::sort(ts.begin(), ts.end());
    if (planpieces::Locate(area, piece.a, tol) < 0) return 0;
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      // Meetings that coincide leave a stretch without length, which has no middle worth testing.
      if (ts[k + 1] - ts[k] <= 1e-12) continue;
      if (planpieces::Locate(area, piece.at((ts[k] + ts[k + 1]) / 2), tol) < 0) return 0;
    }
  }
  return 1;
}

int CAcEntOpr::CurveInCurve(AcDbObjectId outer, AcDbObjectId inner) {
  AcDbCurve* a = nullptr;
  if (acdbOpenObject(a, outer, AcDb::kForRead) != Acad::eOk || !a) return 0;
  AcDbCurve* b = nullptr;
  // The same curve is opened once and used for both roles, so it must also be closed only once
  // below.
  if (inner == outer) {
    b = a;
  } else if (acdbOpenObject(b, inner, AcDb::kForRead) != Acad::eOk || !b) {
    a->close();
    return 0;
  }
  const int in = CurveInCurve(a, b);
  if (b != a) b->close();
  a->close();
  return in;
}

// Returns one point per input in the same order. Without a curve the input points come back
// unchanged.
AcArray<AcGePoint3d> CAcEntOpr::GetClosestPoint(AcDbCurve* curve, AcArray<AcGePoint3d>& points) {
  if (!curve) return points;
  AcArray<AcGePoint3d> nearest;
  for (int i = 0; i < points.length(); ++i) {
    AcGePoint3d on;
    // A failed query yields the origin, which keeps the indexes in step with points.
    if (curve->getClosestPointTo(points[i], on, false) != Acad::eOk) on = AcGePoint3d::kOrigin;
    nearest.append(on);
  }
  return nearest;
}

AcArray<AcGePoint3d> CAcEntOpr::GetClosestPoint(AcDbObjectId id, AcArray<AcGePoint3d>& points) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk || !curve) return points;
  AcArray<AcGePoint3d> nearest = GetClosestPoint(curve, points);
  curve->close();
  return nearest;
}

// A distance is never negative, so -1 marks a missing curve or a failed query. The curve is not
// extended past its ends.
double CAcEntOpr::GetDistanceTo(AcDbCurve* curve, const AcGePoint3d& point) {
  if (!curve) return -1;
  AcGePoint3d on;
  if (curve->getClosestPointTo(point, on, false) != Acad::eOk) return -1;
  return point.distanceTo(on);
}

double CAcEntOpr::GetDistanceTo(AcDbObjectId id, const AcGePoint3d& point) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk || !curve) return -1;
  const double d = GetDistanceTo(curve, point);
  curve->close();
  return d;
}
