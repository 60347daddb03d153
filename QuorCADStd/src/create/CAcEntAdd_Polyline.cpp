/*
 * Builds polylines, rings, polygons, rectangles and hatches from points and files them in a
 * drawing. The Create methods return an entity that is in no database yet and belongs to the
 * caller, or null; the methods that add to the drawing hand back ids, null where nothing was
 * added. The layered polylines get their geometry from Build, and AppendWithXData then covers the
 * stretch from append to close, while polygons and hatches end in Finish. Polyline vertices are
 * reduced to 2D by Point3dTo2d and no elevation is set on them. Angles are in radians.
 */
#include <cmath>

#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "cadhost/AcDbHatch.h"

namespace {

// Bulge of the segment that starts at vertex i. A list shorter than the point list counts as
// straight from its end on: with 4 points and bulges {1.0}, segment 0 is a half circle and the
// rest are straight, and an empty list makes the whole outline straight.
template <class Bulges>
double BulgeAt(const Bulges& bulges, int i) {
  return i < static_cast<int>(bulges.size()) ? bulges[static_cast<std::size_t>(i)] : 0.0;
}
// The host's array reports its size through length(), so it needs its own overload; as a plain
// function it is preferred to the template when both match.
double BulgeAt(const AcArray<double>& bulges, int i) { return i < bulges.length() ? bulges[i] : 0.0; }

// Shared geometry step of the Create and Add polyline methods. It returns null before allocating
// when there are fewer than two points, so callers must test the result; otherwise they own the
// polyline. Extended data is left to them, since one path sets it at once and the other after the
// append.
template <class Bulges>
AcDbPolyline* Build(const AcArray<AcGePoint3d>& points, const Bulges& bulges, int closed, double width,
                    AcDbObjectId layer, double ltScale) {
  if (points.length() < 2) return nullptr;
  auto* pl = new AcDbPolyline(static_cast<unsigned>(points.length()));
  for (int i = 0; i < points.length(); ++i)
    pl->addVertexAt(static_cast<unsigned>(i), CAcGeo3D::Point3dTo2d(points[i]), BulgeAt(bulges, i), width, width, 0);
  pl->setClosed(closed != 0);
  pl->setLayer(layer, true, false);
  pl->setLinetypeScale(ltScale, true);
  return pl;
}

// Appends the entity left open, then sets the extended data and closes it.
AcDbObjectId AppendWithXData(AcDbEntity* e, const resbuf* xdata, AcDbDatabase* db) {
  const AcDbObjectId id = CAcEntAdd::AddEntity(e, db, 0);
  if (id.isNull()) {
    // Nothing took the entity over, so it is freed here. Callers give e up with the call and must
    // not use the pointer afterwards, whatever the result.
    delete e;
    return id;
  }
  // Has to come before close(), after which the pointer may no longer be used.
  e->setXData(xdata);
  e->close();
  return id;
}

}  // namespace

AcDbPolyline* CAcEntAdd::CreatePolyLine(AcArray<AcGePoint3d> points, std::vector<double>& bulges, int closed,
                                        double width, AcDbObjectId layer, const resbuf* xdata, double ltScale) {
  AcDbPolyline* pl = Build(points, bulges, closed, width, layer, ltScale);
  if (pl) pl->setXData(xdata);
  return pl;
}

AcDbPolyline* CAcEntAdd::CreatePolyLine(AcArray<AcGePoint3d> points, int closed, double width, AcDbObjectId layer,
                                        const resbuf* xdata, double ltScale) {
  // The other overload takes a non-const reference, which a temporary cannot bind to, hence a
  // named vector. Empty means straight segments.
  std::vector<double> none;
  return CreatePolyLine(points, none, closed, width, layer, xdata, ltScale);
}

AcDbObjectId CAcEntAdd::AddPolyLine(AcArray<AcGePoint3d> points, std::vector<double>& bulges, int closed,
                                    double width, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db,
                                    double ltScale) {
  AcDbPolyline* pl = Build(points, bulges, closed, width, layer, ltScale);
  return pl ? AppendWithXData(pl, xdata, db) : AcDbObjectId::kNull;
}

AcDbObjectId CAcEntAdd::AddPolyLine(AcArray<AcGePoint3d> points, int closed, double width, AcDbObjectId layer,
                                    const resbuf* xdata, AcDbDatabase* db, double ltScale) {
  std::vector<double> none;
  return AddPolyLine(points, none, closed, width, layer, xdata, db, ltScale);
}

void CAcEntAdd::DrawPolyline(AcArray<AcGePoint3d> points, AcDbObjectId& id) {
  DrawPolyline(points, AcArray<double>(), id);
}

// Unlike Build, this sets no minimum number of points and leaves layer, closure, linetype scale
// and extended data alone. The caller's id is overwritten in either case and is null when the
// append failed.
void CAcEntAdd::DrawPolyline(AcArray<AcGePoint3d> points, AcArray<double> bulges, AcDbObjectId& id) {
  auto* pl = new AcDbPolyline(static_cast<unsigned>(points.length()));
  for (int i = 0; i < points.length(); ++i)
    pl->addVertexAt(static_cast<unsigned>(i), CAcGeo3D::Point3dTo2d(points[i]), BulgeAt(bulges, i), -1, -1, 0);
  // Passes 1 where AppendWithXData passes 0 to keep the entity open, so pl is not touched again
  // after a successful append.
  id = AddEntity(pl, nullptr, 1);
  if (id.isNull()) delete pl;
}

// The radius runs from the centre to a corner, and the first corner lies at startAngle. With count
// 4 and startAngle 0 the step is pi/2, which puts the corners at 0, 90, 180 and 270 degrees.
AcDbObjectId CAcEntAdd::AddPolygon(AcGePoint3d centre, int count, double radius, double startAngle,
                                   AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  if (count < 3) return AcDbObjectId::kNull;  // no polygon has fewer corners
  auto* pl = new AcDbPolyline(static_cast<unsigned>(count));
  const double step = 2 * M_PI / count;
  for (int i = 0; i < count; ++i) {
    // Starts again from the centre for each corner, so rounding does not add up around the
    // polygon.
    AcGePoint2d p = CAcGeo3D::Point3dTo2d(centre);
    CAcGeo3D::MovePtTo(p, radius, i * step + startAngle);
    pl->addVertexAt(static_cast<unsigned>(i), p, 0, -1, -1, 0);
  }
  pl->setClosed(true);
  return Finish(pl, layer, xdata, db);
}

// Draws four separate lines, not a polyline. The width runs along angle and the height at right
// angles to it. The result has four ids in the order of the sides table, with a null id in the
// place of a line that could not be added.
AcArray<AcDbObjectId> CAcEntAdd::AddRect(AcGePoint3d centre, double width, double height, double angle,
                                         AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  AcGePoint3d c[4] = {centre, centre, centre, centre};
  const double w = width / 2, h = height / 2;
  // Half the width is applied first, then half the height. For centre (0,0), width 4, height 2 and
  // angle 0 the corners become c[0] (-2,1), c[1] (2,1), c[2] (-2,-1) and c[3] (2,-1).
  CAcGeo3D::MovePtTo(c[0], w, angle + M_PI);
  CAcGeo3D::MovePtTo(c[2], w, angle + M_PI);
  CAcGeo3D::MovePtTo(c[1], w, angle);
  CAcGeo3D::MovePtTo(c[3], w, angle);
  CAcGeo3D::MovePtTo(c[0], h, angle + M_PI / 2);
  CAcGeo3D::MovePtTo(c[1], h, angle + M_PI / 2);
  CAcGeo3D::MovePtTo(c[2], h, angle - M_PI / 2);
  CAcGeo3D::MovePtTo(c[3], h, angle - M_PI / 2);
  // Corner pairs that share an edge: top, left, right and bottom at angle 0. The pairs 0-3 and 1-2
  // are the diagonals.
  const int sides[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
  AcArray<AcDbObjectId> ids;
  for (const auto& s : sides) {
    auto* line = new AcDbLine(c[s[0]], c[s[1]]);
    line->setLayer(layer, true, false);
    ids.append(AppendWithXData(line, xdata, db));
  }
  return ids;
}

// Makes a circle out of a closed polyline with two opposite vertices, which lets the ring carry a
// width. The unnamed int has no effect. The caller owns the result.
AcDbPolyline* CAcEntAdd::CreateCirLoop(AcGePoint3d centre, double radius, double width, AcDbObjectId layer,
                                       const resbuf* xdata, double angle, int, double ltScale) {
  AcGePoint2d a = CAcGeo3D::Point3dTo2d(centre), b = a;
  CAcGeo3D::MovePtTo(a, radius, angle + M_PI);
  CAcGeo3D::MovePtTo(b, radius, angle);
  auto* ring = new AcDbPolyline(2);
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 = tan(180/4 degrees) is a half
  // circle. The second half runs from b back to a and exists because the ring is closed.
  ring->addVertexAt(0, a, 1.0, width, width, 0);
  ring->addVertexAt(1, b, 1.0, width, width, 0);
  ring->setClosed(true);
  ring->setLayer(layer, true, false);
  ring->setLinetypeScale(ltScale, true);
  ring->setXData(xdata);
  return ring;
}

AcDbObjectId CAcEntAdd::AddCirLoop(AcGePoint3d centre, double radius, double width, AcDbObjectId layer,
                                   const resbuf* xdata, AcDbDatabase* db, double angle, int unused, double ltScale) {
  // Gives no extended data here; AppendWithXData sets it once the ring is in the drawing.
  AcDbPolyline* ring = CAcEntAdd().CreateCirLoop(centre, radius, width, layer, nullptr, angle, unused, ltScale);
  return AppendWithXData(ring, xdata, db);
}

AcDbObjectId CAcEntAdd::AddHatch(AcArray<AcGePoint3d> outline, std::string pattern, double scale, double angle,
                                 AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  return AddHatch(outline, std::vector<double>(), pattern, scale, angle, layer, xdata, db);
}

AcDbObjectId CAcEntAdd::AddHatch(AcArray<AcGePoint3d> outline, std::vector<double> bulges, std::string pattern,
                                 double scale, double angle, AcDbObjectId layer, const resbuf* xdata,
                                 AcDbDatabase* db) {
  // Also protects the read of outline[0] below.
  if (outline.length() == 0) return AcDbObjectId::kNull;
  AcGePoint2dArray vertices;
  AcGeDoubleArray loopBulges;
  for (int i = 0; i < outline.length(); ++i) {
    vertices.append(CAcGeo3D::Point3dTo2d(outline[i]));
    loopBulges.append(BulgeAt(bulges, i));
  }
  // The loop is closed by repeating its first vertex, so 3 points give 4 vertices. The closing
  // segment takes the bulge of the last outline point, and the repeated vertex, from which no
  // segment starts, gets 0.
  vertices.append(CAcGeo3D::Point3dTo2d(outline[0]));
  loopBulges.append(0.0);
  auto* hatch = new AcDbHatch;
  hatch->setNormal(AcGeVector3d::kZAxis);
  hatch->setElevation(0);
  hatch->setAssociative(true);
  hatch->appendLoop(AcDbHatch::kDefault, vertices, loopBulges);
  hatch->setPatternScale(scale);
  hatch->setPatternSpace(scale);
  hatch->setPatternAngle(angle);
  // Comes after scale and angle, because loading the pattern applies the values set by then.
  // evaluateHatch follows last, since it computes the fill from the loop and the pattern.
  hatch->setPattern(AcDbHatch::kPreDefined, pattern.empty() ? "SOLID" : pattern.c_str());
  hatch->evaluateHatch(false);
  return Finish(hatch, layer, xdata, db);
}
