/*
 * Keeps an area bounded by loops in the plane of m_normal at m_elevation, and cuts a line pattern
 * to fit it. Loops arrive as vertices with bulges, as curve edges or from drawing objects; where a
 * loop has edges these are the master form, and followEdges derives the vertices and bulges that
 * area, extents, drawing and pattern lines work from. loadPattern stores unscaled pattern rows,
 * placedPattern applies scale and angle, and computeLines clips the result against the loops the
 * style fills. evaluateHatch keeps that result in m_lines as pairs of plane points, so a change to
 * loops, pattern or style has to clear it. The filers store loops and pattern rows but not
 * m_lines.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include "Geom.h"
#include "HatchPatterns.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeEllipArc2d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeNurbCurve2d.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, 0, 0, 0, HATCH, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {

// A point of a (rational) B-spline by de Boor's scheme; false when the knots do not
// fit the control points.
bool splinePoint(int p, const std::vector<double>& t, const std::vector<AcGePoint2d>& c,
                 const std::vector<double>& w, double u, AcGePoint2d& out) {
  // n is the index of the last control point, so a cubic with 4 points has n = 3 and needs 3 + 3 +
  // 2 = 8 knots.
  const int n = static_cast<int>(c.size()) - 1;
  if (p < 1 || n < p || static_cast<int>(t.size()) != n + p + 2) return false;
  // Finds the knot span that holds u. Stopping at n lets a u at the very end use the last span
  // instead of running beyond the control points.
  int k = p;
  while (k < n && u >= t[k + 1]) ++k;
  std::vector<double> x(p + 1), y(p + 1), h(p + 1);
  for (int j = 0; j <= p; ++j) {
    const int i = k - p + j;
    // A weight list of the wrong length, or a weight that is not positive, counts as 1.
    // Coordinates are multiplied by the weight here and divided by the blended weight at the end.
    const double wi = static_cast<int>(w.size()) == n + 1 && w[i] > 0 ? w[i] : 1.0;
    x[j] = c[i].x * wi, y[j] = c[i].y * wi, h[j] = wi;
  }
  // Each round blends neighbours in place. j runs downwards so that entry j - 1 still holds the
  // value of the round before.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const int i = k - p + j;
      const double den = t[i + p + 1 - r] - t[i];
      // Repeated knots make the span zero; taking a as 0 then avoids a division by zero.
      const double a = den > 0 ? (u - t[i]) / den : 0;
      x[j] = (1 - a) * x[j - 1] + a * x[j], y[j] = (1 - a) * y[j - 1] + a * y[j], h[j] = (1 - a) * h[j - 1] + a * h[j];
    }
  if (!(h[p] != 0)) return false;
  out = AcGePoint2d(x[p] / h[p], y[p] / h[p]);
  return true;
}


// A point costs about the square of the degree, and the degree can come from a file, so this
// bounds the work in edgeVertices.
constexpr int kMaxSplineDegree = 64;

// These numbers are written as the edge kind by both filers, so they must stay the ones that
// readEdge and dxfInFields switch on. Zero stands for a curve that is none of the four kinds.
int edgeTypeOf(const AcGeCurve2d& c) {
  switch (c.type()) {
    case AcGe::kLineSeg2d: return AcDbHatch::kLine;
    case AcGe::kCircArc2d: return AcDbHatch::kCirArc;
    case AcGe::kEllipArc2d: return AcDbHatch::kEllArc;
    case AcGe::kNurbCurve2d: return AcDbHatch::kSpline;
    default: return 0;
  }
}

// Tells the edges that stay of their own kind only under uniform scaling; subTransformBy refuses
// other maps for them, while segments and splines take any affine map.
bool curved(const AcGeCurve2d& c) { return c.type() == AcGe::kCircArc2d || c.type() == AcGe::kEllipArc2d; }

// The vertices an edge adds to its loop's polyline form: its start and what lies along
// it up to (not including) its end, which the next edge starts.
void edgeVertices(const AcGeCurve2d& c, std::vector<AcGePoint2d>& pts, std::vector<double>& bulges) {
  auto vertex = [&](const AcGePoint2d& p, double b) { pts.push_back(p), bulges.push_back(b); };
  switch (c.type()) {
    case AcGe::kLineSeg2d: vertex(static_cast<const AcGeLineSeg2d&>(c).startPoint(), 0); break;
    case AcGe::kCircArc2d: {
      const auto& a = static_cast<const AcGeCircArc2d&>(c);
      // A bulge is the tangent of a quarter of the sweep: a quarter circle gives tan(22.5
      // degrees), about 0.414. The angles grow along the arc even when it is clockwise, so the
      // sign is set separately on the next line.
      const double b = std::tan((a.endAng() - a.startAng()) / 4);
      vertex(a.startPoint(), a.isClockWise() ? -b : b);
      break;
    }
    case AcGe::kEllipArc2d: {
      const auto& e = static_cast<const AcGeEllipArc2d&>(c);
      // Once round at most (a longer sweep only repeats it).
      const double sweep = std::clamp(e.endAng() - e.startAng(), -2 * M_PI, 2 * M_PI);
      if (!(e.majorRadius() > 0) || !std::isfinite(sweep)) break;
      // Ellipses have no bulge form and become chords, 64 for a full turn and never fewer than 8;
      // a quarter turn gets 16.
      const int steps = std::max(8, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * M_PI) * 64)));
      for (int i = 0; i < steps; ++i) vertex(e.evalPoint(e.startAng() + sweep * i / steps), 0);
      break;
    }
    case AcGe::kNurbCurve2d: {
      const auto& s = static_cast<const AcGeNurbCurve2d&>(c);
      const int count = s.numControlPoints();
      std::vector<AcGePoint2d> ctrl;
      // The weights stay empty for a curve that is not rational, which splinePoint reads as weight
      // 1 throughout.
      std::vector<double> w, t(s.knots().values());
      for (int i = 0; i < count; ++i) ctrl.push_back(s.controlPointAt(i));
      if (s.isRational())
        for (int i = 0; i < count; ++i) w.push_back(s.weightAt(i));
      const int p = s.degree();
      AcGePoint2d q;
      // A degree no drawing uses (each point costs its square) is followed by its control polygon.
      if (s.isValid() && p <= kMaxSplineDegree && splinePoint(p, t, ctrl, w, t[p], q)) {
        // The curve is defined from knot p to knot count; a cubic with 4 control points runs from
        // t[3] to t[4].
        const double u0 = t[p], u1 = t[count];
        // Eight samples for each control point, held between 16 and 512: 4 points give 32 samples,
        // and 100 points give 512 instead of 800.
        const int steps = std::clamp(8 * count, 16, 512);
        for (int i = 0; i < steps; ++i)
          if (splinePoint(p, t, ctrl, w, u0 + (u1 - u0) * i / steps, q)) vertex(q, 0);
      } else {
        for (int i = 0; i + 1 < count; ++i) vertex(ctrl[i], 0);  // knots that do not fit: the control polygon
      }
      break;
    }
    default: break;
  }
}

// The edges of a loop of vertices: segments and arcs.
std::vector<std::shared_ptr<const AcGeCurve2d>> edgesOfVertices(const std::vector<AcGePoint2d>& pts,
                                                                const std::vector<double>& bulges) {
  std::vector<std::shared_ptr<const AcGeCurve2d>> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The remainder joins the last vertex to the first, so the loop is closed whether or not its
    // first vertex is repeated at the end.
    const AcGePoint2d a = pts[i], b = pts[(i + 1) % pts.size()];
    if (a.isEqualTo(b)) continue;
    const double bulge = i < bulges.size() ? bulges[i] : 0;
    if (bulge == 0) {
      out.push_back(std::make_shared<AcGeLineSeg2d>(a, b));
      continue;
    }
    cadgeom::BulgeArc arc = cadgeom::bulgeArc(a, b, bulge);
    // Clockwise angles run the other way round from the reference direction.
    const double start = arc.sweep > 0 ? arc.start : -arc.start;
    // A clockwise arc is given with a mirrored start, a growing angle range and the clockwise
    // flag. One that starts at 90 degrees with a sweep of -90 is passed as -90 to 0, clockwise.
    out.push_back(std::make_shared<AcGeCircArc2d>(arc.center, arc.radius, start, start + std::fabs(arc.sweep),
                                                  AcGeVector2d::kXAxis, arc.sweep < 0));
  }
  return out;
}

// An edge under a map of the plane onto itself (uniform scale, turn, mirror, shift for
// arcs and ellipses; any affine map for segments and splines).
// Points go through the whole map (site coordinates keep their digits), directions
// through its linear part.
template <class PointMap>
std::shared_ptr<const AcGeCurve2d> mappedEdge(const AcGeCurve2d& c, PointMap pt, const AcGeVector2d& ax,
                                              const AcGeVector2d& ay) {
  // ax and ay are the images of the plane's unit vectors, so this applies the linear part of the
  // map without its shift.
  auto vec = [&](const AcGeVector2d& v) { return ax * v.x + ay * v.y; };
  // A negative determinant means the map turns the plane over, which reverses the running
  // direction of circular arcs.
  const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0;
  switch (c.type()) {
    case AcGe::kLineSeg2d: {
      const auto& l = static_cast<const AcGeLineSeg2d&>(c);
      return std::make_shared<AcGeLineSeg2d>(pt(l.startPoint()), pt(l.endPoint()));
    }
    case AcGe::kCircArc2d: {
      const auto& a = static_cast<const AcGeCircArc2d&>(c);
      const AcGeVector2d ref = vec(a.refVec());
      // The change in length of the reference direction is the scale, so under a doubling a radius
      // of 3 becomes 6. Angles stay as they are because they are measured from the mapped
      // reference direction.
      return std::make_shared<AcGeCircArc2d>(pt(a.center()), a.radius() * ref.length() / a.refVec().length(),
                                             a.startAng(), a.endAng(), ref, a.isClockWise() != mirrored);
    }
    case AcGe::kEllipArc2d: {
      const auto& e = static_cast<const AcGeEllipArc2d&>(c);
      // Both half axes are mapped at full length, so their new lengths are the new radii. A mirror
      // shows in the direction of the minor axis, and the parameter range can stay unchanged.
      const AcGeVector2d major = vec(e.majorAxis() * e.majorRadius()), minor = vec(e.minorAxis() * e.minorRadius());
      return std::make_shared<AcGeEllipArc2d>(pt(e.center()), major, minor, major.length(), minor.length(),
                                              e.startAng(), e.endAng());
    }
    case AcGe::kNurbCurve2d: {
      const auto& s = static_cast<const AcGeNurbCurve2d&>(c);
      AcGePoint2dArray ctrl;
      AcGeDoubleArray w;
      // Mapping the control points maps the whole spline; degree, knots and weights do not depend
      // on the affine map.
      for (int i = 0; i < s.numControlPoints(); ++i) {
        ctrl.append(pt(s.controlPointAt(i)));
        if (s.isRational()) w.append(s.weightAt(i));
      }
      return s.isRational() ? std::make_shared<AcGeNurbCurve2d>(s.degree(), s.knots(), ctrl, w, s.isPeriodic())
                            : std::make_shared<AcGeNurbCurve2d>(s.degree(), s.knots(), ctrl, s.isPeriodic());
    }
    default: return nullptr;
  }
}

// The kind comes first and decides the fields that follow. Order and widths must match readEdge
// exactly, or the values after this edge are read out of place.
void writeEdge(AcDbDwgFiler* f, const AcGeCurve2d& c) {
  f->writeInt16(static_cast<int16_t>(edgeTypeOf(c)));
  switch (c.type()) {
    case AcGe::kLineSeg2d: {
      const auto& l = static_cast<const AcGeLineSeg2d&>(c);
      f->writePoint2d(l.startPoint());
      f->writePoint2d(l.endPoint());
      break;
    }
    case AcGe::kCircArc2d: {
      const auto& a = static_cast<const AcGeCircArc2d&>(c);
      f->writePoint2d(a.center());
      f->writeDouble(a.radius());
      f->writeDouble(a.startAng());
      f->writeDouble(a.endAng());
      f->writeVector2d(a.refVec());
      f->writeBool(a.isClockWise());
      break;
    }
    case AcGe::kEllipArc2d: {
      const auto& e = static_cast<const AcGeEllipArc2d&>(c);
      f->writePoint2d(e.center());
      f->writeVector2d(e.majorAxis());
      f->writeVector2d(e.minorAxis());
      f->writeDouble(e.majorRadius());
      f->writeDouble(e.minorRadius());
      f->writeDouble(e.startAng());
      f->writeDouble(e.endAng());
      break;
    }
    case AcGe::kNurbCurve2d: {
      const auto& s = static_cast<const AcGeNurbCurve2d&>(c);
      f->writeInt32(s.degree());
      f->writeBool(s.isPeriodic());
      f->writeUInt32(static_cast<uint32_t>(s.numKnots()));
      for (int i = 0; i < s.numKnots(); ++i) f->writeDouble(s.knotAt(i));
      f->writeUInt32(static_cast<uint32_t>(s.numControlPoints()));
      for (int i = 0; i < s.numControlPoints(); ++i) f->writePoint2d(s.controlPointAt(i));
      // A weight count of zero is how readEdge knows that the spline is not rational.
      f->writeUInt32(s.isRational() ? static_cast<uint32_t>(s.numControlPoints()) : 0);
      if (s.isRational())
        for (int i = 0; i < s.numControlPoints(); ++i) f->writeDouble(s.weightAt(i));
      break;
    }
    default: break;
  }
}

// Reads what writeEdge wrote. Null stands for an unknown kind or a count that cannot be read, and
// dwgInFields then drops the loops it has read.
std::shared_ptr<const AcGeCurve2d> readEdge(AcDbDwgFiler* f) {
  int16_t kind = 0;
  if (f->readInt16(&kind) != Acad::eOk) return nullptr;
  AcGePoint2d p, q;
  AcGeVector2d u, v;
  double r = 0, s = 0, e = 0, r2 = 0;
  bool flag = false;
  switch (kind) {
    case AcDbHatch::kLine:
      f->readPoint2d(&p);
      f->readPoint2d(&q);
      return std::make_shared<AcGeLineSeg2d>(p, q);
    case AcDbHatch::kCirArc:
      f->readPoint2d(&p);
      f->readDouble(&r);
      f->readDouble(&s);
      f->readDouble(&e);
      f->readVector2d(&u);
      f->readBool(&flag);
      // A zero vector gives no direction to measure angles from, so the plane's X axis takes its
      // place.
      if (u.isZeroLength()) u = AcGeVector2d::kXAxis;
      return std::make_shared<AcGeCircArc2d>(p, r, s, e, u, flag);
    case AcDbHatch::kEllArc:
      f->readPoint2d(&p);
      f->readVector2d(&u);
      f->readVector2d(&v);
      f->readDouble(&r);
      f->readDouble(&r2);
      f->readDouble(&s);
      f->readDouble(&e);
      if (u.isZeroLength()) u = AcGeVector2d::kXAxis;
      if (v.isZeroLength()) v = AcGeVector2d::kYAxis;
      return std::make_shared<AcGeEllipArc2d>(p, u, v, r, r2, s, e);
    case AcDbHatch::kSpline: {
      int32_t degree = 0;
      f->readInt32(&degree);
      f->readBool(&flag);
      uint32_t n = 0;
      // The count is checked before the loop, so a failed read does not drive it; the same holds
      // for control points and weights below.
      if (f->readCount(&n, 8) != Acad::eOk) return nullptr;
      AcGeKnotVector knots;
      for (uint32_t i = 0; i < n; ++i) {
        double k = 0;
        f->readDouble(&k);
        knots.append(k);
      }
      if (f->readCount(&n, 16) != Acad::eOk) return nullptr;
      AcGePoint2dArray ctrl;
      for (uint32_t i = 0; i < n; ++i) {
        f->readPoint2d(&p);
        ctrl.append(p);
      }
      uint32_t weights = 0;
      if (f->readCount(&weights, 8) != Acad::eOk) return nullptr;
      if (weights == 0) return std::make_shared<AcGeNurbCurve2d>(degree, knots, ctrl, flag);
      AcGeDoubleArray w;
      for (uint32_t i = 0; i < weights; ++i) {
        f->readDouble(&r);
        w.append(r);
      }
      return std::make_shared<AcGeNurbCurve2d>(degree, knots, ctrl, w, flag);
    }
    default: return nullptr;
  }
}

}  // namespace

void AcDbHatch::followEdges(Loop& l) {
  // A loop without edges has its vertices as its own data, so they must not be cleared. With edges
  // both lists are rebuilt from nothing, and calling this again gives the same result.
  if (l.edges.empty()) return;
  l.pts.clear();
  l.bulges.clear();
  for (const auto& e : l.edges) edgeVertices(*e, l.pts, l.bulges);
}

// Adds a loop of curve edges, given in order round the boundary with a matching kind for each. The
// loop is built aside and added at the end, so an invalid edge leaves the hatch as it was. The
// edges are copied, and the caller keeps its own.
Acad::ErrorStatus AcDbHatch::appendLoop(int type, const AcGeVoidPointerArray& edgePtrs, const AcGeIntArray& edgeTypes) {
  CHECK_WRITE
  if (edgePtrs.isEmpty() || edgePtrs.length() != edgeTypes.length()) return Acad::eInvalidInput;
  Loop l;
  // The polyline flag is taken off because this loop is kept as edges.
  l.type = type & ~kPolyline;
  for (int i = 0; i < edgePtrs.length(); ++i) {
    const auto* c = static_cast<const AcGeCurve2d*>(edgePtrs[i]);
    if (!c || edgeTypeOf(*c) != edgeTypes[i]) return Acad::eInvalidInput;
    l.edges.emplace_back(c->copy());
  }
  followEdges(l);
  // Fewer than two vertices cannot bound an area, and the DXF reader drops such loops by the same
  // measure.
  if (l.pts.size() < 2) return Acad::eInvalidInput;
  m_loops.push_back(std::move(l));
  m_lines.clear();
  return Acad::eOk;
}

// Returns new copies that the caller has to delete. A loop kept as vertices is turned into
// segments and arcs on the way, so callers get edges for both forms.
Acad::ErrorStatus AcDbHatch::getLoopAt(int i, int& type, AcGeVoidPointerArray& edgePtrs, AcGeIntArray& edgeTypes) const {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  const Loop& l = m_loops[i];
  type = l.type;
  edgePtrs.setLogicalLength(0);
  edgeTypes.setLogicalLength(0);
  const auto edges = l.edges.empty() ? edgesOfVertices(l.pts, l.bulges) : l.edges;
  for (const auto& e : edges) {
    edgePtrs.append(e->copy());
    edgeTypes.append(edgeTypeOf(*e));
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // m_lines survives a new normal or elevation because its points are in plane coordinates; they
  // are placed in the world when drawn or exploded.
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setElevation(double e) { CHECK_WRITE m_elevation = e; return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setAssociative(bool on) { CHECK_WRITE m_associative = on; return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::appendLoop(int type, const AcGePoint2dArray& v, const AcGeDoubleArray& b) {
  CHECK_WRITE
  if (v.length() < 2) return Acad::eInvalidInput;
  Loop l;
  l.type = type | kPolyline;
  l.pts.assign(v.begin(), v.end());
  // Missing bulges are filled with 0, so three vertices with the single bulge 1 store 1, 0, 0. pts
  // and bulges must have the same length, as edgesOf, loopAsPolyline and the filers index both
  // with one counter.
  for (int i = 0; i < v.length(); ++i) l.bulges.push_back(i < b.length() ? b[i] : 0);
  // The vertices stay as given: callers close loops by repeating the first vertex and
  // read them back so (the closing edge has no length).
  m_loops.push_back(std::move(l));
  m_lines.clear();
  return Acad::eOk;
}
// Builds one vertex loop from drawing objects and remembers their ids as sources. Lines and arcs
// add just their start point, since the next object supplies their end, so the ids must follow the
// boundary in order. An object that cannot be opened or is of another kind ends the call before
// the hatch is changed.
Acad::ErrorStatus AcDbHatch::appendLoop(int type, const AcDbObjectIdArray& ids) {
  CHECK_WRITE
  if (ids.isEmpty()) return Acad::eInvalidInput;
  Loop l;
  l.type = type;
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  auto plane = [&](const AcGePoint3d& p) {
    AcGePoint3d q = toPlane * p;
    return AcGePoint2d(q.x, q.y);
  };
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return Acad::eInvalidInput;
    std::unique_ptr<AcDbPolyline> light;
    AcDbPolyline* pl = AcDbPolyline::cast(e);
    // The light copy of an old-style polyline is owned by light and lives until the end of this
    // pass, as pl points into it.
    if (auto* p2 = AcDb2dPolyline::cast(e)) light.reset(p2->cadhostAsLight()), pl = light.get();
    if (pl) {
      AcGePoint3d w;
      for (unsigned int i = 0; i < pl->numVerts(); ++i) {
        double b = 0;
        pl->getPointAt(i, w);
        pl->getBulgeAt(i, b);
        l.pts.push_back(plane(w));
        // Counter-clockwise looks clockwise from the other side, so the bulge changes sign when
        // the two normals point opposite ways.
        l.bulges.push_back(pl->normal().dotProduct(m_normal) < 0 ? -b : b);
      }
    } else if (auto* c = AcDbCircle::cast(e)) {
      AcGePoint2d ctr = plane(c->center());
      // A circle becomes two half circles between opposite points; a bulge of 1 is tan(180 / 4
      // degrees), a half turn.
      l.pts.push_back(AcGePoint2d(ctr.x + c->radius(), ctr.y));
      l.pts.push_back(AcGePoint2d(ctr.x - c->radius(), ctr.y));
      l.bulges = {1, 1};
    } else if (auto* line = AcDbLine::cast(e)) {
      l.pts.push_back(plane(line->startPoint()));
      l.bulges.push_back(0);
    } else if (auto* a = AcDbArc::cast(e)) {
      AcGePoint3d s;
      a->getStartPoint(s);
      l.pts.push_back(plane(s));
      // A sweep of 90 degrees gives a bulge of about 0.414 from this start to the next vertex.
      double b = std::tan(a->sweep() / 4);
      l.bulges.push_back(a->normal().dotProduct(m_normal) < 0 ? -b : b);
    } else {
      e->close();
      return Acad::eInvalidInput;
    }
    e->close();
    l.sources.push_back(id);
  }
  if (l.pts.size() < 2) return Acad::eInvalidInput;
  m_loops.push_back(std::move(l));
  m_lines.clear();
  return Acad::eOk;
}
int AcDbHatch::loopTypeAt(int i) const { return i >= 0 && i < numLoops() ? m_loops[i].type : 0; }
// For a loop kept as edges this gives the followed vertices, in which ellipses and splines are
// already chords.
Acad::ErrorStatus AcDbHatch::getLoopAt(int i, int& type, AcGePoint2dArray& v, AcGeDoubleArray& b) const {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  type = m_loops[i].type;
  v.setLogicalLength(0);
  b.setLogicalLength(0);
  for (const AcGePoint2d& p : m_loops[i].pts) v.append(p);
  for (double x : m_loops[i].bulges) b.append(x);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::removeLoopAt(int i) {
  CHECK_WRITE
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  m_loops.erase(m_loops.begin() + i);
  m_lines.clear();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::getAssocObjIdsAt(int i, AcDbObjectIdArray& ids) const {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  // The ids are added to what the array already holds; it is not emptied first.
  for (AcDbObjectId id : m_loops[i].sources) ids.append(id);
  return Acad::eOk;
}
// The result tells whether the pattern can be used: a fill needs no lines, and any other pattern
// must have yielded at least one row. The user-defined kind is built from m_space, so it does not
// depend on finding the name.
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name) {
  CHECK_WRITE
  if (!name || !*name) return Acad::eInvalidInput;
  m_patternType = type;
  m_pattern = name;
  loadPattern();
  return isSolidFill() || !m_patternLines.empty() ? Acad::eOk : Acad::eInvalidInput;
}
// Rebuilds the pattern rows from type, name, space and doubling, and drops the cut lines, which no
// longer match. A fill or a name that is not found leaves no rows.
void AcDbHatch::loadPattern() {
  m_lines.clear();
  m_patternLines.clear();
  if (isSolidFill()) return;
  std::vector<cadhatch::PatternLine> lines;
  if (m_patternType == kUserDefined) {
    // One family at the pattern angle and space; crossed at a right angle when doubled.
    lines.resize(m_double ? 2 : 1);
    lines[0].spacing = m_space;
    if (m_double) lines[1].angle = M_PI / 2, lines[1].spacing = m_space;
  } else if (!(m_patternType == kCustomDefined ? cadhatch::FindCustom(m_pattern, lines)
                                                : cadhatch::FindPredefined(m_pattern, lines))) {
    return;
  }
  for (const cadhatch::PatternLine& l : lines) {
    // Row layout used throughout: angle, base x, base y, shift along the line, spacing across it,
    // then the dashes from index 5 on. The first five are always present.
    std::vector<double> v{l.angle, l.baseX, l.baseY, l.shift, l.spacing};
    v.insert(v.end(), l.dashes.begin(), l.dashes.end());
    m_patternLines.push_back(std::move(v));
  }
}
// A user-defined pattern is sized by its space, not by the scale.
std::vector<std::vector<double>> AcDbHatch::placedPattern() const {
  // Each row is scaled and turned here on every call, so a change of scale or angle never alters
  // the stored rows and cannot build up rounding.
  const double s = m_patternType == kUserDefined ? 1.0 : m_scale;
  std::vector<std::vector<double>> out;
  for (const std::vector<double>& r : m_patternLines) {
    // The base turns by the hatch angle alone, but the shift and spacing turn by the line's full
    // angle. A row with angle 0, shift 0 and spacing 1, at scale 2 and a hatch angle of 90
    // degrees, gets the offset (-2, 0): the lines stand upright, 2 apart.
    const double a = r[0] + m_angle, ca = std::cos(m_angle), sa = std::sin(m_angle);
    const double cl = std::cos(a), sl = std::sin(a);
    std::vector<double> v{a, s * (r[1] * ca - r[2] * sa), s * (r[1] * sa + r[2] * ca),
                          s * (r[3] * cl - r[4] * sl), s * (r[3] * sl + r[4] * cl)};
    for (size_t i = 5; i < r.size(); ++i) v.push_back(r[i] * s);
    out.push_back(std::move(v));
  }
  return out;
}
// The inverse of placedPattern, for lines read from a drawing file.
void AcDbHatch::setPlacedPattern(const std::vector<std::vector<double>>& placed) {
  // m_patternType, m_scale and m_angle must already hold their final values, because they are
  // divided and turned out of the rows here. A scale that is not positive counts as 1 to avoid
  // dividing by zero.
  const double s = m_patternType == kUserDefined || !(m_scale > 0) ? 1.0 : m_scale;
  m_patternLines.clear();
  for (const std::vector<double>& p : placed) {
    if (p.size() < 5) continue;
    const double a = p[0], ca = std::cos(-m_angle), sa = std::sin(-m_angle);
    const double cl = std::cos(-a), sl = std::sin(-a);
    std::vector<double> v{a - m_angle, (p[1] * ca - p[2] * sa) / s, (p[1] * sa + p[2] * ca) / s,
                          (p[3] * cl - p[4] * sl) / s, (p[3] * sl + p[4] * cl) / s};
    // Without spacing across the lines, all lines of the family would fall on each other and could
    // not be counted over an area.
    if (std::fabs(v[4]) < 1e-12) continue;
    for (size_t i = 5; i < p.size(); ++i) v.push_back(p[i] / s);
    m_patternLines.push_back(std::move(v));
  }
}
int AcDbHatch::numPatternDefinitions() const { return static_cast<int>(m_patternLines.size()); }
Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int i, double& angle, double& baseX, double& baseY,
                                                    double& offsetX, double& offsetY, AcGeDoubleArray& dashes) const {
  if (i < 0 || i >= numPatternDefinitions()) return Acad::eInvalidIndex;
  // The values are those after scale and angle, not the stored row, so the offset is given in
  // plane x and y.
  const std::vector<double> p = placedPattern()[i];
  angle = p[0], baseX = p[1], baseY = p[2], offsetX = p[3], offsetY = p[4];
  dashes.setLogicalLength(0);
  for (size_t k = 5; k < p.size(); ++k) dashes.append(p[k]);
  return Acad::eOk;
}
// The stored rows do not contain the hatch angle, so dropping the cut lines is enough; the same
// goes for the scale.
Acad::ErrorStatus AcDbHatch::setPatternAngle(double a) { CHECK_WRITE m_angle = a; m_lines.clear(); return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setPatternScale(double s) {
  // Asking for s > 0 and negating it also turns away a value that is not a number.
  CHECK_WRITE
  if (!(s > 0)) return Acad::eInvalidInput;
  m_scale = s;
  m_lines.clear();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternSpace(double s) {
  CHECK_WRITE
  if (!(s > 0)) return Acad::eInvalidInput;
  m_space = s;
  // Space and doubling shape the rows of the user-defined kind, which are rebuilt at once; for
  // other kinds the value is just kept.
  if (m_patternType == kUserDefined) loadPattern();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternDouble(bool on) {
  CHECK_WRITE
  m_double = on;
  if (m_patternType == kUserDefined) loadPattern();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle s) { CHECK_WRITE m_style = s; m_lines.clear(); return Acad::eOk; }
// The name alone decides between a fill and a line pattern, whatever the pattern type says.
bool AcDbHatch::isSolidFill() const { return AcDbSymbolTable::foldName(m_pattern) == "SOLID"; }
// Cuts the pattern lines anew and keeps them. m_lines is emptied first and filled on success only,
// so after an error no lines of an earlier shape remain.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  CHECK_WRITE
  m_lines.clear();
  if (m_loops.empty()) return Acad::eInvalidInput;
  for (const Loop& l : m_loops) {
    bool arcs = std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
    // Two vertices can bound an area if an arc joins them, as with a circle of two halves;
    // straight edges need three.
    if (l.pts.size() < (arcs ? 2u : 3u)) return Acad::eDegenerateGeometry;
  }
  if (isSolidFill()) return Acad::eOk;
  std::vector<AcGePoint2d> segs;
  Acad::ErrorStatus es = computeLines(segs);
  if (es == Acad::eOk) m_lines = std::move(segs);
  return es;
}
Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int i, AcGePoint2d& a, AcGePoint2d& b) const {
  if (i < 0 || i >= numHatchLines()) return Acad::eInvalidIndex;
  a = m_lines[2 * i], b = m_lines[2 * i + 1];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::getHatchLinesData(AcGePoint2dArray& a, AcGePoint2dArray& b) const {
  a.setLogicalLength(0);
  b.setLogicalLength(0);
  for (size_t i = 0; i + 1 < m_lines.size(); i += 2) a.append(m_lines[i]), b.append(m_lines[i + 1]);
  return Acad::eOk;
}

namespace {

// A boundary piece: a segment (bulge 0) or an arc.
struct Edge {
  AcGePoint2d a, b;
  double bulge = 0;
};

// Splits an arc where its distance along n turns, so that each piece crosses a line
// across n at most once and the crossing rule of straight edges holds for it too.
void addArcPieces(const Edge& e, const AcGeVector2d& n, std::vector<Edge>& out) {
  // For the half circle from (1,0) to (-1,0) with bulge 1 and n = (0,1), the top at 90 degrees is
  // the only cut inside the sweep. It gives two quarter arcs that meet at (0,1), each with a bulge
  // of about 0.414.
  cadgeom::BulgeArc arc = cadgeom::bulgeArc(e.a, e.b, e.bulge);
  const double turn = std::atan2(n.y, n.x);  // the angles where the arc is farthest along n
  std::vector<double> cuts;
  for (double t : {turn, turn + M_PI}) {
    // Distance from the start is measured in the arc's own running direction, so cuts of clockwise
    // and counter-clockwise arcs sort alike.
    double rel = arc.sweep > 0 ? cadgeom::normalizeAngle(t - arc.start) : cadgeom::normalizeAngle(arc.start - t);
    // Turning points at the very ends are left out, since they would cut off pieces without
    // length.
    if (rel > 1e-12 && rel < std::fabs(arc.sweep) - 1e-12) cuts.push_back(rel);
  }
  std::sort(cuts.begin(), cuts.end());
  const double dir = arc.sweep > 0 ? 1 : -1;
  auto at = [&](double rel) {
    const double t = arc.start + dir * rel;
    return AcGePoint2d(arc.center.x + arc.radius * std::cos(t), arc.center.y + arc.radius * std::sin(t));
  };
  double from = 0;
  AcGePoint2d p = e.a;
  // The full sweep is added as the last cut, so the loop also emits the final piece; an arc
  // without turning points comes out whole.
  cuts.push_back(std::fabs(arc.sweep));
  for (double c : cuts) {
    // The last piece ends exactly at e.b and not at a computed point, so neighbouring edges share
    // the same vertex and the crossing rule sees no gap.
    AcGePoint2d q = c == cuts.back() ? e.b : at(c);
    // The bulge of a piece comes from its own share of the sweep, with the sign of the whole arc.
    out.push_back(Edge{p, q, dir * std::tan((c - from) / 4)});
    p = q, from = c;
  }
}

// Where the line P + t u crosses the pieces (arcs already split across n), as values of t.
void crossings(const std::vector<Edge>& pieces, const AcGePoint2d& P, const AcGeVector2d& u, const AcGeVector2d& n,
               std::vector<double>& ts) {
  // Signed distance across the line, positive on the side n points to; along gives the position t
  // on the line. Both rely on u and n being unit vectors.
  auto across = [&](const AcGePoint2d& q) { return (q.x - P.x) * n.x + (q.y - P.y) * n.y; };
  auto along = [&](const AcGePoint2d& q) { return (q.x - P.x) * u.x + (q.y - P.y) * u.y; };
  ts.clear();
  for (const Edge& e : pieces) {
    const double sa = across(e.a), sb = across(e.b);
    // Half-open: a vertex on the line counts to the side it leaves to, so a line
    // through a corner crosses once or not at all.
    if ((sa > 0) == (sb > 0)) continue;
    if (e.bulge == 0) {
      // Linear interpolation to distance zero: with sa = 1 and sb = -3 the crossing lies a quarter
      // of the way from a to b. The signs differ here, so the divisor is not zero.
      ts.push_back(along(e.a) + sa / (sa - sb) * (along(e.b) - along(e.a)));
      continue;
    }
    cadgeom::BulgeArc arc = cadgeom::bulgeArc(e.a, e.b, e.bulge);
    // h is the distance of the centre from the line, and r is half the chord the circle cuts from
    // it. For radius 1 and h = -0.5 the roots lie 0.866 on either side of c.
    const double h = across(arc.center), c = along(arc.center);
    const double r = std::sqrt(std::max(0.0, arc.radius * arc.radius - h * h));
    // The piece is monotonic across the line, so it lies on one side of the diameter
    // along n: its middle tells which root is on it.
    const double mid = arc.start + arc.sweep / 2;
    const AcGePoint2d m(arc.center.x + arc.radius * std::cos(mid), arc.center.y + arc.radius * std::sin(mid));
    ts.push_back(along(m) < c ? c - r : c + r);
  }
  // After sorting, the line runs inside the area between entries 0 and 1, 2 and 3, and so on.
  // Closed loops are crossed an even number of times, so the pairs come out complete.
  std::sort(ts.begin(), ts.end());
}

std::vector<Edge> edgesOf(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges) {
  std::vector<Edge> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    Edge e{pts[i], pts[(i + 1) % pts.size()], bulges[i]};
    // A repeated closing vertex makes an edge without length, which has no direction and is
    // dropped.
    if (!(e.a.isEqualTo(e.b) && e.bulge == 0)) out.push_back(e);
  }
  return out;
}

// Arcs are cut for one direction n, so the result serves lines across that n only and must be made
// again for another direction.
std::vector<Edge> piecesAcross(const std::vector<Edge>& edges, const AcGeVector2d& n) {
  std::vector<Edge> out;
  for (const Edge& e : edges) {
    if (e.bulge == 0) out.push_back(e);
    else addArcPieces(e, n, out);
  }
  return out;
}

// How many of the other loops hold a loop (its first vertex, arcs counted as arcs).
int depthOf(size_t self, const std::vector<std::vector<Edge>>& loops) {
  if (loops[self].empty()) return 0;
  // One vertex stands for the whole loop, so the answer holds for loops that lie wholly inside or
  // outside each other.
  const AcGePoint2d probe = loops[self][0].a;
  const AcGeVector2d u(1, 0), n(0, 1);
  int depth = 0;
  std::vector<double> ts;
  for (size_t j = 0; j < loops.size(); ++j) {
    if (j == self) continue;
    crossings(piecesAcross(loops[j], n), probe, u, n, ts);
    // Counts crossings on the ray to the right of the probe. An odd number means loop j holds it
    // and adds 1 to the depth; an even number adds nothing.
    depth += std::count_if(ts.begin(), ts.end(), [](double t) { return t > 0; }) % 2;
  }
  return depth;
}

}  // namespace

// Fills segs with pairs of plane points and leaves the hatch unchanged. First the loops are chosen
// and boxed, then each pattern row becomes a family with its range of line numbers, and last each
// line is cut at the loops and into dashes. A pattern too dense for the limit gives eInvalidInput;
// nothing to fill gives eOk and no points.
Acad::ErrorStatus AcDbHatch::computeLines(std::vector<AcGePoint2d>& segs) const {
  segs.clear();
  if (isSolidFill() || m_loops.empty()) return Acad::eOk;
  // The loops the style fills: normal by parity at any depth, outer down to the first
  // islands, ignore only the outermost loops.
  std::vector<std::vector<Edge>> loops;
  for (const Loop& l : m_loops) loops.push_back(edgesOf(l.pts, l.bulges));
  std::vector<Edge> edges;
  AcDbExtents box;
  for (size_t i = 0; i < loops.size(); ++i) {
    // The normal style needs no depth, as pairing the sorted crossings already leaves out holes.
    const int depth = m_style == kNormal ? 0 : depthOf(i, loops);
    if ((m_style == kOuter && depth > 1) || (m_style == kIgnore && depth > 0)) continue;
    for (const Edge& e : loops[i]) {
      edges.push_back(e);
      box.addPoint(AcGePoint3d(e.a.x, e.a.y, 0));
      if (e.bulge != 0) {
        cadgeom::BulgeArc arc = cadgeom::bulgeArc(e.a, e.b, e.bulge);
        // addArc takes a start and a positive sweep, so a clockwise arc is entered from its far
        // end: start 90 degrees and sweep -90 become start 0 and sweep 90.
        double a0 = arc.sweep > 0 ? arc.start : arc.start + arc.sweep;
        cadgeom::addArc(box, AcGePoint3d(arc.center.x, arc.center.y, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                        arc.radius, a0, std::fabs(arc.sweep));
      }
    }
  }
  if (edges.empty() || !box.isValid()) return Acad::eOk;
  const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // The larger side of the box sets the tolerances below, so they grow with the drawing.
  const double size = std::max(hi.x - lo.x, hi.y - lo.y);
  // Past this many pieces a pattern is too dense to be meant (a wrong scale).
  const double kMaxPieces = 2e6;
  double pieces = 0;
  const std::vector<std::vector<double>> placed = placedPattern();
  struct Family {
    AcGeVector2d u, n;
    AcGePoint2d base;
    AcGeVector2d offset;
    long long k0 = 0, k1 = -1;
    std::vector<double> dashes;
    double period = 0;
    std::vector<Edge> edges;
  };
  std::vector<Family> families;
  for (const std::vector<double>& p : placed) {
    Family f;
    // u runs along the lines and n is u turned by 90 degrees, so both have length 1 and distances
    // need no scaling.
    f.u = AcGeVector2d(std::cos(p[0]), std::sin(p[0]));
    f.n = AcGeVector2d(-f.u.y, f.u.x);
    f.base = AcGePoint2d(p[1], p[2]);
    f.offset = AcGeVector2d(p[3], p[4]);
    // Just the part of the offset across the lines separates them; the part along u shifts the
    // dashes from one line to the next.
    double step = f.offset.x * f.n.x + f.offset.y * f.n.y;
    if (std::fabs(step) < 1e-12 * std::max(1.0, size)) continue;
    // Turning the offset round gives the same family of lines numbered the other way, and a
    // positive step keeps k0 below k1.
    if (step < 0) f.offset = -f.offset, step = -step;
    const double b = f.base.x * f.n.x + f.base.y * f.n.y;
    // The four corners of the box projected on n give the whole range in which a line can meet the
    // area.
    double smin = HUGE_VAL, smax = -HUGE_VAL;
    for (double x : {lo.x, hi.x})
      for (double y : {lo.y, hi.y}) smin = std::min(smin, x * f.n.x + y * f.n.y), smax = std::max(smax, x * f.n.x + y * f.n.y);
    const double count = (smax - smin) / step + 1;
    // Checked before the casts below, so that a tiny step cannot give a line range too large to
    // walk.
    if (count > kMaxPieces) return Acad::eInvalidInput;
    // Line k lies at b + k * step across n. With b = 0, step = 2 and a range of 1 to 7, k runs
    // from ceil(0.5) = 1 to floor(3.5) = 3, giving lines at 2, 4 and 6.
    f.k0 = static_cast<long long>(std::ceil((smin - b) / step));
    f.k1 = static_cast<long long>(std::floor((smax - b) / step));
    f.dashes.assign(p.begin() + 5, p.end());
    for (double d : f.dashes) f.period += std::fabs(d);
    // A dash list whose lengths add up to nothing could not advance along the line, and the period
    // is a divisor below, so such a family is drawn unbroken.
    if (f.period < 1e-12 * std::max(1.0, size)) f.dashes.clear(), f.period = 0;
    // An estimate made before any cutting: 1.5 times the size covers the diagonal of the box,
    // about 1.41 times its larger side, and one more period covers the partial ones at the ends.
    pieces += count * (f.dashes.empty() ? 1.0 : f.dashes.size() * (size * 1.5 / f.period + 1));
    if (pieces > kMaxPieces) return Acad::eInvalidInput;
    // The arcs are split once for each family, as all its lines share the same n.
    f.edges = piecesAcross(edges, f.n);
    families.push_back(std::move(f));
  }
  std::vector<double> ts;
  for (const Family& f : families) {
    for (long long k = f.k0; k <= f.k1; ++k) {
      // Multiplying from the base keeps line k exact; adding the offset step by step would gather
      // rounding errors over many lines.
      const AcGePoint2d P(f.base.x + f.offset.x * k, f.base.y + f.offset.y * k);
      crossings(f.edges, P, f.u, f.n, ts);
      // Each pair of crossings bounds one stretch inside the area, and the part between two pairs
      // is a hole or a gap.
      for (size_t i = 0; i + 1 < ts.size(); i += 2) {
        const double t0 = ts[i], t1 = ts[i + 1];
        // A line that only touches the boundary.
        if (t1 - t0 <= 1e-9 * size) continue;
        auto point = [&](double t) { return AcGePoint2d(P.x + f.u.x * t, P.y + f.u.y * t); };
        if (f.dashes.empty()) {
          segs.push_back(point(t0)), segs.push_back(point(t1));
          continue;
        }
        // Dashes run from the line's own origin, so neighbouring areas line up.
        for (long long m = static_cast<long long>(std::floor(t0 / f.period)); m * f.period <= t1; ++m) {
          // The first period starts at or before t0. With dashes 2, -1 and a stretch from 4 to 7,
          // m starts at 1: the dash 3 to 5 is clipped to 4 to 5, the gap ends at 6, and the dash 6
          // to 8 is clipped to 6 to 7.
          double o = m * f.period;
          for (double d : f.dashes) {
            const double s0 = o, s1 = o + std::fabs(d);
            o = s1;
            // A negative length is a gap. o has already moved past it, so the next dash starts in
            // the right place.
            if (d < 0) continue;
            if (d == 0) {
              // A dot is stored as two equal points, which keeps the list in pairs; subExplode
              // turns such a pair into a point object.
              if (s0 >= t0 && s0 <= t1) segs.push_back(point(s0)), segs.push_back(point(s0));
              continue;
            }
            const double c0 = std::max(s0, t0), c1 = std::min(s1, t1);
            if (c1 > c0) segs.push_back(point(c0)), segs.push_back(point(c1));
          }
        }
      }
    }
  }
  return Acad::eOk;
}
// The caller owns the new polyline. It carries the loop's arcs as bulges together with the hatch's
// plane and elevation, so area, extents and sampling are left to the polyline class.
AcDbPolyline* AcDbHatch::loopAsPolyline(const Loop& l) const {
  auto* p = new AcDbPolyline;
  for (size_t i = 0; i < l.pts.size(); ++i) p->addVertexAt(p->numVerts(), l.pts[i], l.bulges[i]);
  p->setClosed(true);
  p->setElevation(m_elevation);
  p->setNormal(m_normal);
  return p;
}
Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
  // Even-odd: a loop inside an odd number of others is a hole (arcs held as arcs, so a
  // circle of two half circles holds its islands).
  area = 0;
  std::vector<std::vector<Edge>> loops;
  for (const Loop& l : m_loops) loops.push_back(edgesOf(l.pts, l.bulges));
  for (size_t i = 0; i < m_loops.size(); ++i) {
    std::unique_ptr<AcDbPolyline> p(loopAsPolyline(m_loops[i]));
    double a = 0;
    p->getArea(a);
    // Absolute values make the running direction of a loop irrelevant. A 10 by 10 square with a 4
    // by 4 hole gives 100 - 16 = 84, and an island inside the hole has depth 2 and is added again.
    area += depthOf(i, loops) % 2 ? -std::fabs(a) : std::fabs(a);
  }
  area = std::fabs(area);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& m) {
  bool arcs = false;
  for (const Loop& l : m_loops) arcs = arcs || std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
  // A bulge can describe circular arcs only, and uneven scaling would turn them into ellipses.
  // This check and the ones that follow come before the first change, so a refused map leaves the
  // hatch whole.
  if (arcs && !m.isUniScaledOrtho()) return Acad::eNotApplicable;
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  AcGeVector3d u = cadgeom::planeX(m_normal), v = cadgeom::planeY(m_normal);
  u.transformBy(m);
  v.transformBy(m);
  // Crossing the mapped axes keeps the old turning sense as seen along the new normal, so bulges
  // need no change of sign even in a mirror. A zero result means the map flattens the plane.
  AcGeVector3d n = u.crossProduct(v);
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(n.normal());
  // The map of the old plane onto the new one, for the loops kept as edges.
  auto onPlane = [&](double x, double y) {
    AcGePoint3d q = toPlane * (m * (toWorld * AcGePoint3d(x, y, m_elevation)));
    return AcGePoint2d(q.x, q.y);
  };
  auto onPlaneVec = [&](double x, double y) {
    // Directions go through the same three maps as points but without the shift.
    AcGeVector3d d(x, y, 0);
    d.transformBy(toWorld);
    d.transformBy(m);
    d.transformBy(toPlane);
    return AcGeVector2d(d.x, d.y);
  };
  const AcGeVector2d ax = onPlaneVec(1, 0), ay = onPlaneVec(0, 1);
  auto mapPoint = [&](const AcGePoint2d& p) { return onPlane(p.x, p.y); };
  for (Loop& l : m_loops) {
    if (l.edges.empty()) continue;
    // Needed besides the bulge check, because an elliptical edge is followed by chords whose
    // bulges are all 0. All loops are tested before any edge is replaced.
    for (const auto& e : l.edges)
      if (curved(*e) && !m.isUniScaledOrtho()) return Acad::eNotApplicable;
  }
  for (Loop& l : m_loops) {
    // The edges are mapped while m_elevation still holds its old value, which onPlane reads.
    for (auto& e : l.edges) e = mappedEdge(*e, mapPoint, ax, ay);
    l.edges.erase(std::remove(l.edges.begin(), l.edges.end(), nullptr), l.edges.end());
  }
  bool first = true;
  for (Loop& l : m_loops)
    for (AcGePoint2d& p : l.pts) {
      AcGePoint3d q = toPlane * (m * (toWorld * AcGePoint3d(p.x, p.y, m_elevation)));
      p = AcGePoint2d(q.x, q.y);
      if (first) m_elevation = q.z, first = false;
    }
  if (first) m_elevation = (toPlane * (m * (toWorld * AcGePoint3d(0, 0, m_elevation)))).z;
  // For loops kept as edges, the vertices are followed again from the mapped edges, so both forms
  // agree.
  for (Loop& l : m_loops) followEdges(l);
  m_normal = n.normal();
  AcGeVector3d x = u;
  // Adds the angle at which the old plane's x axis lies in the new plane, so the pattern turns
  // along with the loops.
  m_angle += std::atan2(x.dotProduct(cadgeom::planeY(m_normal)), x.dotProduct(cadgeom::planeX(m_normal)));
  if (m.isUniScaledOrtho()) m_scale *= m.scale();
  // The user-defined kind takes its size from m_space and not from the scale, so the space grows
  // too and the rows are built again.
  if (m.isUniScaledOrtho() && m_patternType == kUserDefined) m_space *= m.scale(), loadPattern();
  m_lines.clear();
  return Acad::eOk;
}
// A patterned hatch breaks into its pattern lines (dots into points); a fill into its
// loops as closed light polylines.
Acad::ErrorStatus AcDbHatch::subExplode(AcDbVoidPtrArray& out) const {
  if (!isSolidFill()) {
    std::vector<AcGePoint2d> segs;
    // Uses the lines kept by evaluateHatch, or cuts them into the local segs if there are none;
    // the method is const and does not keep them.
    const std::vector<AcGePoint2d>* lines = &m_lines;
    if (m_lines.empty()) {
      Acad::ErrorStatus es = computeLines(segs);
      if (es != Acad::eOk) return es;
      lines = &segs;
    }
    AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
    for (size_t i = 0; i + 1 < lines->size(); i += 2) {
      const AcGePoint2d &a = (*lines)[i], &b = (*lines)[i + 1];
      AcGePoint3d p = toWorld * AcGePoint3d(a.x, a.y, m_elevation), q = toWorld * AcGePoint3d(b.x, b.y, m_elevation);
      // The entities are new and pass to the caller through out.
      AcDbEntity* e = a.isEqualTo(b) ? static_cast<AcDbEntity*>(new AcDbPoint(p)) : new AcDbLine(p, q);
      e->setPropertiesFrom(this);
      out.append(e);
    }
    return Acad::eOk;
  }
  for (const Loop& l : m_loops) {
    AcDbPolyline* p = loopAsPolyline(l);
    p->setPropertiesFrom(this);
    out.append(p);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const Loop& l : m_loops) {
    std::unique_ptr<AcDbPolyline> p(loopAsPolyline(l));
    AcDbExtents le;
    if (p->getGeomExtents(le) == Acad::eOk) e.addExt(le);
  }
  // A hatch without loops, or whose loops give no extents, has no valid box and reports
  // eInvalidExtents.
  return e.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}
bool AcDbHatch::subWorldDraw(AcGiWorldDraw* d) {
  for (const Loop& l : m_loops) {
    std::unique_ptr<AcDbPolyline> p(loopAsPolyline(l));
    AcGePoint3dArray pts;
    // Drawing works on points sampled along the outline, while the loop itself keeps its exact
    // arcs.
    p->getSamplePoints(32, pts);
    if (pts.length() < 3) continue;
    if (isSolidFill()) d->geometry().polygon(static_cast<uint32_t>(pts.length()), pts.asArrayPtr());
    else d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr(), &m_normal);
  }
  if (isSolidFill()) return true;
  std::vector<AcGePoint2d> segs;
  // If the pattern cannot be cut, for instance because it is too dense, the outlines drawn above
  // are all that is shown.
  if (m_lines.empty() && computeLines(segs) != Acad::eOk) return true;
  const std::vector<AcGePoint2d>& lines = m_lines.empty() ? segs : m_lines;
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    // A pattern can hold a great many lines, so a request to stop drawing is looked at before each
    // one.
    if (d->regenAbort()) break;
    AcGePoint3d seg[2] = {toWorld * AcGePoint3d(lines[i].x, lines[i].y, m_elevation),
                          toWorld * AcGePoint3d(lines[i + 1].x, lines[i + 1].y, m_elevation)};
    d->geometry().polyline(2, seg, &m_normal);
  }
  return true;
}
// Field order is fixed by dwgInFields, which reads the same sequence; a field added here must be
// added there in the same place. The cut lines are left out, as they can be computed again from
// loops and pattern.
Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeVector3d(m_normal);
  f->writeDouble(m_elevation);
  f->writeDouble(m_angle);
  f->writeDouble(m_scale);
  f->writeDouble(m_space);
  f->writeBool(m_associative);
  f->writeBool(m_double);
  f->writeInt16(static_cast<int16_t>(m_patternType));
  f->writeInt16(static_cast<int16_t>(m_style));
  f->writeString(m_pattern);
  f->writeUInt32(static_cast<uint32_t>(m_loops.size()));
  for (const Loop& l : m_loops) {
    f->writeInt32(l.type);
    f->writeUInt32(static_cast<uint32_t>(l.pts.size()));
    for (size_t i = 0; i < l.pts.size(); ++i) {
      f->writePoint2d(l.pts[i]);
      f->writeDouble(l.bulges[i]);
    }
    f->writeUInt32(static_cast<uint32_t>(l.sources.size()));
    for (AcDbObjectId id : l.sources) f->writeSoftPointerId(id);
    f->writeUInt32(static_cast<uint32_t>(l.edges.size()));
    for (const auto& e : l.edges) writeEdge(f, *e);
  }
  f->writeUInt32(static_cast<uint32_t>(m_patternLines.size()));
  for (const std::vector<double>& l : m_patternLines) {
    f->writeUInt32(static_cast<uint32_t>(l.size()));
    for (double v : l) f->writeDouble(v);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readVector3d(&m_normal);
  f->readDouble(&m_elevation);
  f->readDouble(&m_angle);
  f->readDouble(&m_scale);
  f->readDouble(&m_space);
  f->readBool(&m_associative);
  f->readBool(&m_double);
  int16_t pt = 1, st = 0;
  f->readInt16(&pt);
  f->readInt16(&st);
  m_patternType = static_cast<HatchPatternType>(pt);
  m_style = static_cast<HatchStyle>(st);
  f->readString(m_pattern);
  uint32_t n = 0;
  if (f->readCount(&n, 12) != Acad::eOk) return f->filerStatus();
  // The old loops are replaced by empty ones that the pass below fills in place.
  m_loops.assign(n, Loop());
  for (Loop& l : m_loops) {
    int32_t type = 0;
    f->readInt32(&type);
    l.type = type;
    uint32_t k = 0;
    if (f->readCount(&k, 24) != Acad::eOk) return f->filerStatus();
    // Both lists get the same size, which keeps the rule that each vertex has its bulge.
    l.pts.resize(k);
    l.bulges.resize(k);
    for (uint32_t i = 0; i < k; ++i) {
      f->readPoint2d(&l.pts[i]);
      f->readDouble(&l.bulges[i]);
    }
    if (f->readCount(&k, 8) != Acad::eOk) return f->filerStatus();
    l.sources.resize(k);
    for (AcDbObjectId& id : l.sources) f->readSoftPointerId(&id);
    if (f->readCount(&k, 18) != Acad::eOk) return f->filerStatus();
    for (uint32_t i = 0; i < k; ++i) {
      std::shared_ptr<const AcGeCurve2d> e = readEdge(f);
      // After an edge that cannot be read the position in the data is not known, so all loops are
      // dropped. A filer error is passed on, and an unknown edge kind gives eFilerError.
      if (!e || f->filerStatus() != Acad::eOk) {
        m_loops.clear();
        return f->filerStatus() != Acad::eOk ? f->filerStatus() : Acad::eFilerError;
      }
      l.edges.push_back(std::move(e));
    }
  }
  m_lines.clear();
  if (f->readCount(&n, 4) != Acad::eOk) return f->filerStatus();
  m_patternLines.assign(n, {});
  for (std::vector<double>& l : m_patternLines) {
    uint32_t k = 0;
    if (f->readCount(&k, 8) != Acad::eOk) return f->filerStatus();
    l.resize(k);
    for (double& v : l) f->readDouble(&v);
    // placedPattern reads the first five values of a row without asking for its size, so a shorter
    // row must never stay in m_patternLines.
    if (k < 5) {
      m_patternLines.clear();
      return Acad::eFilerError;
    }
  }
  return f->filerStatus();
}
namespace {
double degrees(double radians) { return radians * 180 / M_PI; }
}  // namespace

// A loop of edges as the file's edge boundary: arcs and ellipses by centre and angles
// (a clockwise one's angles mirrored), splines by knots, control points and weights.
void AcDbHatch::dxfOutEdges(AcDbDxfFiler* f, const Loop& l) {
  f->writeInt32(92, l.type & ~kPolyline);
  f->writeInt32(93, static_cast<int32_t>(l.edges.size()));
  for (const auto& e : l.edges) {
    f->writeInt16(72, static_cast<int16_t>(edgeTypeOf(*e)));
    switch (e->type()) {
      case AcGe::kLineSeg2d: {
        const auto& s = static_cast<const AcGeLineSeg2d&>(*e);
        f->writePoint2d(10, s.startPoint());
        f->writePoint2d(11, s.endPoint());
        break;
      }
      case AcGe::kCircArc2d: {
        const auto& a = static_cast<const AcGeCircArc2d&>(*e);
        // The file measures angles from the X axis, so the direction of the arc's own reference is
        // added; it counts backwards for a clockwise arc because its angles run that way.
        const double ref = std::atan2(a.refVec().y, a.refVec().x), turn = a.isClockWise() ? -ref : ref;
        f->writePoint2d(10, a.center());
        f->writeDouble(40, a.radius());
        // A full circle is written as 0 to 360. The reader sees a difference of zero after
        // reduction and takes it as a full turn.
        if (a.isClosed()) {
          f->writeDouble(50, 0);
          f->writeDouble(51, 360);
        } else {
          f->writeDouble(50, degrees(a.startAng() + turn));
          f->writeDouble(51, degrees(a.endAng() + turn));
        }
        f->writeInt16(73, a.isClockWise() ? 0 : 1);
        break;
      }
      case AcGe::kEllipArc2d: {
        const auto& a = static_cast<const AcGeEllipArc2d&>(*e);
        const AcGeVector2d major = a.majorAxis(), minor = a.minorAxis();
        const bool ccw = major.x * minor.y - major.y * minor.x >= 0;
        const double ratio = a.majorRadius() > 0 ? a.minorRadius() / a.majorRadius() : 1;
        // Turns the ellipse parameter into the angle at which the point is seen from the centre:
        // with ratio 0.5 a parameter of 45 degrees gives about 26.6. The reader's param is the
        // inverse.
        auto angleOf = [&](double t) { return degrees(std::atan2(ratio * std::sin(t), std::cos(t))); };
        f->writePoint2d(10, a.center());
        f->writePoint2d(11, AcGePoint2d(major.x * a.majorRadius(), major.y * a.majorRadius()));
        f->writeDouble(40, ratio);
        f->writeDouble(50, a.isClosed() ? 0 : angleOf(a.startAng()));
        f->writeDouble(51, a.isClosed() ? 360 : angleOf(a.endAng()));
        f->writeInt16(73, ccw ? 1 : 0);
        break;
      }
      case AcGe::kNurbCurve2d: {
        const auto& s = static_cast<const AcGeNurbCurve2d&>(*e);
        f->writeInt32(94, s.degree());
        f->writeInt16(73, s.isRational() ? 1 : 0);
        f->writeInt16(74, s.isPeriodic() ? 1 : 0);
        f->writeInt32(95, s.numKnots());
        f->writeInt32(96, s.numControlPoints());
        for (int i = 0; i < s.numKnots(); ++i) f->writeDouble(40, s.knotAt(i));
        for (int i = 0; i < s.numControlPoints(); ++i) {
          f->writePoint2d(10, s.controlPointAt(i));
          if (s.isRational()) f->writeDouble(42, s.weightAt(i));
        }
        // On reading, group 97 ends the pending edge, so this zero also closes the spline.
        f->writeInt32(97, 0);
        break;
      }
      default: break;
    }
  }
  f->writeInt32(97, static_cast<int32_t>(l.sources.size()));
  for (AcDbObjectId id : l.sources) f->writeObjectId(330, id);
}

// Loops as polyline boundaries (group 92 bit 2) with their bulges and source ids, or as
// edges when they were made of edges.
Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbHatch");
  f->writePoint3d(10, AcGePoint3d(0, 0, m_elevation));
  f->writeVector3d(210, m_normal);
  f->writeString(2, m_pattern);
  f->writeInt16(70, isSolidFill() ? 1 : 0);
  f->writeInt16(71, m_associative ? 1 : 0);
  f->writeInt32(91, static_cast<int32_t>(m_loops.size()));
  for (const Loop& l : m_loops) {
    // The edges are written when they exist, since the vertices would keep just the chords of
    // ellipses and splines.
    if (!l.edges.empty()) {
      dxfOutEdges(f, l);
      continue;
    }
    f->writeInt32(92, l.type | kPolyline);
    // Bulges are written for all vertices or for none, and group 72 tells which.
    bool arcs = std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
    f->writeInt16(72, arcs ? 1 : 0);
    f->writeInt16(73, 1);
    f->writeInt32(93, static_cast<int32_t>(l.pts.size()));
    for (size_t i = 0; i < l.pts.size(); ++i) {
      f->writePoint2d(10, l.pts[i]);
      if (arcs) f->writeDouble(42, l.bulges[i]);
    }
    f->writeInt32(97, static_cast<int32_t>(l.sources.size()));
    for (AcDbObjectId id : l.sources) f->writeObjectId(330, id);
  }
  f->writeInt16(75, static_cast<int16_t>(m_style));
  f->writeInt16(76, static_cast<int16_t>(m_patternType));
  if (!isSolidFill()) {
    f->writeDouble(52, m_angle * 180 / M_PI);
    f->writeDouble(41, m_scale);
    f->writeInt16(77, m_double ? 1 : 0);
    // Rows go out scaled and turned, so the reader has to undo both through setPlacedPattern.
    const std::vector<std::vector<double>> placed = placedPattern();
    f->writeInt16(78, static_cast<int16_t>(placed.size()));
    for (const std::vector<double>& l : placed) {
      f->writeDouble(53, l[0] * 180 / M_PI);
      f->writeDouble(43, l[1]);
      f->writeDouble(44, l[2]);
      f->writeDouble(45, l[3]);
      f->writeDouble(46, l[4]);
      f->writeInt16(79, static_cast<int16_t>(l.size() - 5));
      for (size_t i = 5; i < l.size(); ++i) f->writeDouble(49, l[i]);
    }
  }
  f->writeInt32(98, 0);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  // Loops are gathered afresh. The same group code means different things in a loop's vertices, in
  // its edges and outside the loops, so inLoops, cur, edgeBoundary and the kind of the pending
  // edge decide where a value goes.
  m_loops.clear();
  bool inLoops = false;
  Loop* cur = nullptr;
  bool edgeBoundary = false, seedsNext = false;
  // The edge being read; it is made when the next edge, loop or section begins.
  struct PendingEdge {
    int type = 0;
    AcGePoint2d p10, p11;
    bool has10 = false, has11 = false, ccw = true;
    double r40 = 0, a50 = 0, a51 = 0;
    int degree = 0;
    bool periodic = false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint2d> controls;
  } edge;
  // Bounds the knots, weights and control points taken for one edge, whatever a file holds;
  // further ones are ignored.
  constexpr size_t kMaxItems = 100000;
  auto flushEdge = [&]() {
    // The pending edge is taken out and reset before the test, so values left from one edge cannot
    // leak into the next, even when nothing is made of them.
    const PendingEdge e = std::move(edge);
    edge = PendingEdge();
    if (!cur || !edgeBoundary) return;
    switch (e.type) {
      case kLine:
        // A segment without an end point becomes one of zero length at its start.
        if (e.has10) cur->edges.push_back(std::make_shared<AcGeLineSeg2d>(e.p10, e.has11 ? e.p11 : e.p10));
        break;
      case kCirArc: {
        // A clockwise arc's angles are stored mirrored, as its own angles run.
        double sweep = cadgeom::normalizeAngle(e.a51 - e.a50);
        // Equal angles after reduction, such as 0 and 360 degrees, stand for a full turn and not
        // for an empty arc.
        if (sweep == 0) sweep = 2 * M_PI;
        cur->edges.push_back(std::make_shared<AcGeCircArc2d>(e.p10, e.r40, e.a50, e.a50 + sweep, AcGeVector2d::kXAxis,
                                                             !e.ccw));
        break;
      }
      case kEllArc: {
        // Its angles are those of points on it (not parameters), mirrored for a
        // clockwise edge as an arc's are; a clockwise one runs with its minor axis turned.
        const AcGeVector2d axis(e.p11.x, e.p11.y);
        // Group 11 is the end of the major axis measured from the centre, so its length is the
        // major radius, and group 40 gives the minor radius as a share of it.
        const double major = axis.length(), ratio = e.r40 > 0 ? e.r40 : 1;
        if (!(major > 0)) break;
        // Undoes the angle written by dxfOutEdges: with ratio 0.5 an angle of about 26.6 degrees
        // gives back the parameter 45.
        auto param = [&](double a) { return std::atan2(std::sin(a) / ratio, std::cos(a)); };
        const double t0 = param(e.a50);
        double sweep = cadgeom::normalizeAngle(param(e.a51) - t0);
        if (sweep == 0) sweep = 2 * M_PI;
        const AcGeVector2d u = axis * (1 / major), v = e.ccw ? AcGeVector2d(-u.y, u.x) : AcGeVector2d(u.y, -u.x);
        cur->edges.push_back(std::make_shared<AcGeEllipArc2d>(e.p10, u, v, major, major * ratio, t0, t0 + sweep));
        break;
      }
      case kSpline: {
        if (e.controls.empty()) break;
        AcGeKnotVector knots;
        for (double k : e.knots) knots.append(k);
        AcGePoint2dArray ctrl;
        for (const AcGePoint2d& c : e.controls) ctrl.append(c);
        // Weights are used only when there is one for each control point; otherwise the spline is
        // made without them.
        if (e.weights.size() == e.controls.size()) {
          AcGeDoubleArray w;
          for (double x : e.weights) w.append(x > 0 ? x : 1.0);
          cur->edges.push_back(std::make_shared<AcGeNurbCurve2d>(e.degree, knots, ctrl, w, e.periodic));
        } else {
          cur->edges.push_back(std::make_shared<AcGeNurbCurve2d>(e.degree, knots, ctrl, e.periodic));
        }
        break;
      }
      default: break;
    }
  };
  std::vector<std::vector<double>> placed;
  while (f->readItem(g) == Acad::eOk) {
    // True while values belong to an edge. Groups 72 and 73 also occur in polyline loops, where
    // this is false and they are passed over.
    const bool inEdge = inLoops && cur && edgeBoundary && !seedsNext;
    switch (g.code) {
      case 10:
        if (!inLoops) m_elevation = g.point.z;
        else if (cur && !seedsNext) {
          const AcGePoint2d p(g.point.x, g.point.y);
          if (!edgeBoundary) cur->pts.push_back(p), cur->bulges.push_back(0);
          else if (edge.type == kSpline) { if (edge.controls.size() < kMaxItems) edge.controls.push_back(p); }
          else edge.p10 = p, edge.has10 = true;
        }
        break;
      case 11: if (inEdge && edge.type != kSpline) edge.p11 = AcGePoint2d(g.point.x, g.point.y), edge.has11 = true; break;
      case 210: m_normal = g.point.asVector().normal(); break;
      case 2: m_pattern = g.text; break;
      case 71: m_associative = g.integer != 0; break;
      case 91: inLoops = true; break;
      case 92:
        // The last edge has to be finished while cur still points to its own loop.
        flushEdge();
        m_loops.emplace_back();
        // cur is taken again after each new loop, because the vector may move its elements when it
        // grows.
        cur = &m_loops.back();
        cur->type = static_cast<int>(g.integer) & ~kPolyline;
        edgeBoundary = !(g.integer & kPolyline);
        break;
      case 72:
        if (inEdge) {
          // Group 72 opens an edge, so the one before it is complete at this point.
          flushEdge();
          edge.type = static_cast<int>(g.integer);
        }
        break;
      case 73: if (inEdge && edge.type != kSpline) edge.ccw = g.integer != 0; break;
      case 74: if (inEdge && edge.type == kSpline) edge.periodic = g.integer != 0; break;
      case 94: if (inEdge && edge.type == kSpline) edge.degree = static_cast<int>(g.integer); break;
      case 42:
        // Within a spline this is a weight. In a polyline loop it is the bulge of the vertex just
        // read, replacing the 0 stored with it.
        if (inEdge) { if (edge.type == kSpline && edge.weights.size() < kMaxItems) edge.weights.push_back(g.real); }
        else if (cur && !edgeBoundary && !cur->bulges.empty()) cur->bulges.back() = g.real;
        break;
      case 40:
        // The same group holds a knot of a spline, the radius of an arc or the axis ratio of an
        // ellipse, so the edge kind must be known first.
        if (inEdge) {
          if (edge.type == kSpline) { if (edge.knots.size() < kMaxItems) edge.knots.push_back(g.real); }
          else edge.r40 = g.real;
        }
        break;
      case 50: if (inEdge) edge.a50 = g.real * M_PI / 180; break;
      case 51: if (inEdge) edge.a51 = g.real * M_PI / 180; break;
      case 97: flushEdge(); break;
      case 330: if (cur && !g.id.isNull()) cur->sources.push_back(g.id); break;
      case 75: flushEdge(); m_style = static_cast<HatchStyle>(g.integer); inLoops = false; cur = nullptr; break;
      case 76: m_patternType = static_cast<HatchPatternType>(g.integer); break;
      case 52: m_angle = g.real * M_PI / 180; break;
      case 41: m_scale = g.real; break;
      case 77: m_double = g.integer != 0; break;
      // Pattern lines as the file places them (scaled and turned).
      case 53: placed.push_back({g.real * M_PI / 180, 0, 0, 0, 0}); break;
      case 43: case 44: case 45: case 46:
        // Groups 43 to 46 fill the entries 1 to 4 of the row begun by group 53; group 45, for
        // example, goes to entry 3, the x offset.
        if (!placed.empty()) placed.back()[g.code - 42] = g.real;
        break;
      // A row takes at most 64 dashes after its five leading values.
      case 49: if (!placed.empty() && placed.back().size() < 5 + 64) placed.back().push_back(g.real); break;
      case 98: flushEdge(); seedsNext = true; break;
      default: break;
    }
  }
  // Finishes an edge that the data ended on without a closing group.
  flushEdge();
  // Edge loops have no vertices until they are followed, so this must come before the loops with
  // fewer than two are dropped.
  for (Loop& l : m_loops) followEdges(l);
  // Drop loops that gathered nothing.
  m_loops.erase(std::remove_if(m_loops.begin(), m_loops.end(), [](const Loop& l) { return l.pts.size() < 2; }),
                m_loops.end());
  // A file without the lines gets them from the pattern's name.
  m_lines.clear();
  // Settled after all groups are read, because the placed rows can be turned back into stored ones
  // only with the final angle, scale and pattern type.
  if (isSolidFill()) m_patternLines.clear();
  else if (!placed.empty()) setPlacedPattern(placed);
  else loadPattern();
  return Acad::eOk;
}
