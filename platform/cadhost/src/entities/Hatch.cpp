/*
 * Keeps a hatch as closed loops in its own plane, each vertex paired with the bulge of the edge
 * that follows it. Loops come from given points, from drawing entities projected onto the plane,
 * or from a filer. Area, extents, drawing and explosion turn each loop into a polyline through
 * loopAsPolyline. In every loop pts and bulges must stay equally long, as they are indexed
 * together. The 2-D points have a place in space only through m_normal and m_elevation.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include "Geom.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, 0, 0, 0, HATCH, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

using namespace cadgeom;

// Stored loops are not projected again: their 2-D points stay and swing along with the plane. Set
// the normal before appending loops from entities, which are projected with the normal of that
// moment.
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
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
  // Missing bulges count as straight edges and surplus ones are ignored, which keeps both lists
  // equally long: four points with bulges {1, 0} give {1, 0, 0, 0}.
  for (int i = 0; i < v.length(); ++i) l.bulges.push_back(i < b.length() ? b[i] : 0);
  // A closing vertex equal to the first is implied by the loop being closed.
  if (l.pts.size() > 2 && l.pts.front().isEqualTo(l.pts.back())) {
    // The point and its bulge go together, so the pairs stay in step.
    l.pts.pop_back();
    l.bulges.pop_back();
  }
  m_loops.push_back(std::move(l));
  return Acad::eOk;
}
// Lines and arcs give only their start point, since the next entity, or the loop's closing,
// supplies the end. They must therefore be listed head to tail, each running in the loop's
// direction. The loop is gathered in a local and stored at the end, so a refused call adds
// nothing.
Acad::ErrorStatus AcDbHatch::appendLoop(int type, const AcDbObjectIdArray& ids) {
  CHECK_WRITE
  if (ids.isEmpty()) return Acad::eInvalidInput;
  Loop l;
  l.type = type;
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  // Dropping z projects the point along the hatch normal; an entity off the plane is flattened
  // onto it.
  auto plane = [&](const AcGePoint3d& p) {
    AcGePoint3d q = toPlane * p;
    return AcGePoint2d(q.x, q.y);
  };
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return Acad::eInvalidInput;
    // Owns the converted copy of an old-style polyline, while pl only borrows it. It must live
    // until the vertices have been read.
    std::unique_ptr<AcDbPolyline> light;
    AcDbPolyline* pl = AcDbPolyline::cast(e);
    if (auto* p2 = AcDb2dPolyline::cast(e)) light.reset(p2->cadhostAsLight()), pl = light.get();
    if (pl) {
      AcGePoint3d w;
      for (unsigned int i = 0; i < pl->numVerts(); ++i) {
        double b = 0;
        pl->getPointAt(i, w);
        pl->getBulgeAt(i, b);
        l.pts.push_back(plane(w));
        // A bulge's sign is relative to its own normal. Seen from the other side a left turn is a
        // right turn, so the sign flips when the normals oppose.
        l.bulges.push_back(pl->normal().dotProduct(m_normal) < 0 ? -b : b);
      }
    } else if (auto* c = AcDbCircle::cast(e)) {
      AcGePoint2d ctr = plane(c->center());
      // A circle becomes two opposite points joined by half circles. A bulge is the tangent of a
      // quarter of the arc's angle, and for 180 degrees that is tan 45 = 1.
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
      // A quarter circle, for example, gets tan(22.5 degrees), about 0.414.
      double b = std::tan(a->sweep() / 4);
      l.bulges.push_back(a->normal().dotProduct(m_normal) < 0 ? -b : b);
    } else {
      // The entity was opened above, so it has to be closed on this early way out too.
      e->close();
      return Acad::eInvalidInput;
    }
    e->close();
    l.sources.push_back(id);
  }
  if (l.pts.size() < 2) return Acad::eInvalidInput;
  m_loops.push_back(std::move(l));
  return Acad::eOk;
}
int AcDbHatch::loopTypeAt(int i) const { return i >= 0 && i < numLoops() ? m_loops[i].type : 0; }
// The caller's arrays are emptied first, and only once the index is known to be good; a bad index
// leaves them untouched.
Acad::ErrorStatus AcDbHatch::getLoopAt(int i, int& type, AcGePoint2dArray& v, AcGeDoubleArray& b) const {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  type = m_loops[i].type;
  v.setLogicalLength(0);
  b.setLogicalLength(0);
  for (const AcGePoint2d& p : m_loops[i].pts) v.append(p);
  for (double x : m_loops[i].bulges) b.append(x);
  return Acad::eOk;
}
// Later loops move down by one, so indices held by a caller go stale.
Acad::ErrorStatus AcDbHatch::removeLoopAt(int i) {
  CHECK_WRITE
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  m_loops.erase(m_loops.begin() + i);
  return Acad::eOk;
}
// Unlike getLoopAt, this adds to the caller's array without emptying it, so ids of several loops
// can be gathered.
Acad::ErrorStatus AcDbHatch::getAssocObjIdsAt(int i, AcDbObjectIdArray& ids) const {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  for (AcDbObjectId id : m_loops[i].sources) ids.append(id);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name) {
  CHECK_WRITE
  if (!name || !*name) return Acad::eInvalidInput;
  m_patternType = type;
  m_pattern = name;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternAngle(double a) { CHECK_WRITE m_angle = a; return Acad::eOk; }
// The negated test refuses NaN along with zero and negative scales.
Acad::ErrorStatus AcDbHatch::setPatternScale(double s) {
  CHECK_WRITE
  if (!(s > 0)) return Acad::eInvalidInput;
  m_scale = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternSpace(double s) {
  CHECK_WRITE
  if (!(s > 0)) return Acad::eInvalidInput;
  m_space = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternDouble(bool on) { CHECK_WRITE m_double = on; return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle s) { CHECK_WRITE m_style = s; return Acad::eOk; }
// Decided by the pattern's name alone; m_patternType plays no part.
bool AcDbHatch::isSolidFill() const { return AcDbSymbolTable::foldName(m_pattern) == "SOLID"; }
// Only checks that the loops can enclose something; no pattern lines are computed and the argument
// is unused.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  if (m_loops.empty()) return Acad::eInvalidInput;
  for (const Loop& l : m_loops) {
    bool arcs = std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
    // Two points joined by an arc can enclose an area, as a circle's loop does; with straight
    // edges it takes three.
    if (l.pts.size() < (arcs ? 2u : 3u)) return Acad::eDegenerateGeometry;
  }
  return Acad::eOk;
}
// The caller owns the result: most callers wrap it in a unique_ptr, and subExplode passes it on.
AcDbPolyline* AcDbHatch::loopAsPolyline(const Loop& l) const {
  auto* p = new AcDbPolyline;
  for (size_t i = 0; i < l.pts.size(); ++i) p->addVertexAt(p->numVerts(), l.pts[i], l.bulges[i]);
  p->setClosed(true);
  p->setElevation(m_elevation);
  p->setNormal(m_normal);
  return p;
}
Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
  // Even-odd: a loop inside an odd number of others is a hole.
  area = 0;
  for (size_t i = 0; i < m_loops.size(); ++i) {
    std::unique_ptr<AcDbPolyline> p(loopAsPolyline(m_loops[i]));
    double a = 0;
    p->getArea(a);
    int depth = 0;
    // A single vertex stands for the whole loop, which holds as long as loops do not cross each
    // other.
    const AcGePoint2d& probe = m_loops[i].pts[0];
    for (size_t j = 0; j < m_loops.size(); ++j) {
      if (j == i) continue;
      // Point in polygon of loop j (its vertices; arcs taken as chords).
      const std::vector<AcGePoint2d>& q = m_loops[j].pts;
      bool in = false;
      // m trails k by one and starts at the last vertex, so the closing edge is tested too. The
      // first condition keeps only edges with ends on different sides of the probe's y, so the
      // division never meets a level edge.
      for (size_t k = 0, m = q.size() - 1; k < q.size(); m = k++)
        if ((q[k].y > probe.y) != (q[m].y > probe.y) &&
            probe.x < (q[m].x - q[k].x) * (probe.y - q[k].y) / (q[m].y - q[k].y) + q[k].x)
          in = !in;
      depth += in;
    }
    // A 10 by 10 square with a 2 by 2 loop inside has depths 0 and 1 and gives 100 - 4 = 96. A
    // loop inside that hole has depth 2 and is added again.
    area += depth % 2 ? -a : a;
  }
  area = std::fabs(area);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& m) {
  bool arcs = false;
  for (const Loop& l : m_loops) arcs = arcs || std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
  // A bulge can describe only a circular arc, and uneven scaling would make it an ellipse. Refused
  // before anything has changed.
  if (arcs && !m.isUniScaledOrtho()) return Acad::eNotApplicable;
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  AcGeVector3d u = planeX(m_normal), v = planeY(m_normal);
  u.transformBy(m);
  v.transformBy(m);
  // Built from the moved plane axes instead of moving the old normal. Even under a mirror the
  // loops then keep their turning sense about the new normal, so the bulges need no change of
  // sign.
  AcGeVector3d n = u.crossProduct(v);
  // The transformation flattens the plane to a line or a point, so no normal exists.
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(n.normal());
  bool first = true;
  for (Loop& l : m_loops)
    for (AcGePoint2d& p : l.pts) {
      AcGePoint3d q = toPlane * (m * (toWorld * AcGePoint3d(p.x, p.y, m_elevation)));
      p = AcGePoint2d(q.x, q.y);
      if (first) m_elevation = q.z, first = false;
    }
  if (first) m_elevation = (toPlane * (m * (toWorld * AcGePoint3d(0, 0, m_elevation)))).z;
  m_normal = n.normal();
  AcGeVector3d x = u;
  // Adds the angle between the moved x axis and the new plane's own x axis. Turning a hatch that
  // faces +z by 30 degrees about z adds 30 degrees to the pattern.
  m_angle += std::atan2(x.dotProduct(planeY(m_normal)), x.dotProduct(planeX(m_normal)));
  // Uneven scaling has no single factor, so the pattern scale then stays as it is.
  if (m.isUniScaledOrtho()) m_scale *= m.scale();
  return Acad::eOk;
}
// The loops as closed light polylines.
Acad::ErrorStatus AcDbHatch::subExplode(AcDbVoidPtrArray& out) const {
  // The new polylines belong to whoever receives out.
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
  // A hatch without loops, or whose loops yield no extents, ends with an invalid box and reports
  // it.
  return e.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}
bool AcDbHatch::subWorldDraw(AcGiWorldDraw* d) {
  for (const Loop& l : m_loops) {
    std::unique_ptr<AcDbPolyline> p(loopAsPolyline(l));
    AcGePoint3dArray pts;
    p->getSamplePoints(32, pts);
    // Fewer than three samples enclose nothing, so the loop is left out of the drawing.
    if (pts.length() < 3) continue;
    if (isSolidFill()) d->geometry().polygon(static_cast<uint32_t>(pts.length()), pts.asArrayPtr());
    else d->geometry().polyline(static_cast<uint32_t>(pts.length()), pts.asArrayPtr(), &m_normal);
  }
  return true;
}
// The order here is the format: dwgInFields has no tags to go by and must read the same fields in
// the same sequence, each count ahead of its items.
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
    // Soft pointers, because the hatch refers to its boundary entities without owning them.
    for (AcDbObjectId id : l.sources) f->writeSoftPointerId(id);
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
  // A bad count returns before m_loops is resized, here and for the lists inside each loop.
  if (f->readCount(&n, 12) != Acad::eOk) return f->filerStatus();
  m_loops.assign(n, Loop());
  for (Loop& l : m_loops) {
    int32_t type = 0;
    f->readInt32(&type);
    l.type = type;
    uint32_t k = 0;
    if (f->readCount(&k, 24) != Acad::eOk) return f->filerStatus();
    // Both lists take the same size from one count, which keeps every vertex paired with its
    // bulge.
    l.pts.resize(k);
    l.bulges.resize(k);
    for (uint32_t i = 0; i < k; ++i) {
      f->readPoint2d(&l.pts[i]);
      f->readDouble(&l.bulges[i]);
    }
    if (f->readCount(&k, 8) != Acad::eOk) return f->filerStatus();
    l.sources.resize(k);
    for (AcDbObjectId& id : l.sources) f->readSoftPointerId(&id);
  }
  return f->filerStatus();
}
// Loops as polyline boundaries (group 92 bit 2) with their bulges and source ids.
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
    // The polyline bit is forced on because loops are written as vertex lists, whatever type they
    // were appended with.
    f->writeInt32(92, l.type | kPolyline);
    bool arcs = std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
    // Group 72 announces whether bulges follow; group 42 is written after each vertex only in that
    // case, zeros included.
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
    // Angles are degrees in the file and radians in memory; dxfInFields converts back.
    f->writeDouble(52, m_angle * 180 / M_PI);
    f->writeDouble(41, m_scale);
    f->writeInt16(77, m_double ? 1 : 0);
    // Group 78 counts the pattern definition lines, and none are written.
    f->writeInt16(78, 0);
  }
  f->writeInt32(98, 0);
  return f->filerStatus();
}
// One group code means different things in different places, so the reader tracks where it is.
// Group 10 is the elevation before the loops start and a vertex or an arc centre inside one.
Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  m_loops.clear();
  bool inLoops = false;
  Loop* cur = nullptr;
  int edgeType = 0;
  bool edgeBoundary = false, seedsNext = false;
  AcGePoint3d arcCenter;
  double arcRadius = 0, arcStart = 0;
  bool arcCcw = true;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10:
        if (!inLoops) m_elevation = g.point.z;
        else if (cur && !seedsNext) {
          if (edgeBoundary && edgeType == 2) {
            arcCenter = g.point;
          } else {
            cur->pts.push_back(AcGePoint2d(g.point.x, g.point.y));
            // Each vertex starts out straight; a following group 42 then overwrites the bulge of
            // the latest one.
            cur->bulges.push_back(0);
          }
        }
        break;
      case 210: m_normal = g.point.asVector().normal(); break;
      case 2: m_pattern = g.text; break;
      case 71: m_associative = g.integer != 0; break;
      case 91: inLoops = true; break;
      case 92:
        m_loops.emplace_back();
        // Taken anew for each loop, since growing m_loops may move its elements and leave an older
        // pointer dangling.
        cur = &m_loops.back();
        cur->type = static_cast<int>(g.integer) & ~kPolyline;
        // Without the polyline bit the boundary is listed as separate edges, and groups 72 and 73
        // then describe an edge instead of the whole loop.
        edgeBoundary = !(g.integer & kPolyline);
        break;
      // In a polyline boundary this is the bulge flag. It lands in edgeType too, but does no harm
      // because edgeType is consulted only together with edgeBoundary.
      case 72: edgeType = static_cast<int>(g.integer); break;
      case 42: if (cur && !cur->bulges.empty()) cur->bulges.back() = g.real; break;
      // Edge boundaries: arcs become bulged vertices, lines their start points.
      case 40: arcRadius = g.real; break;
      case 50: arcStart = g.real * M_PI / 180; break;
      case 51:
        // Centre, radius and start angle have been gathered by now, so the end angle completes the
        // arc. From 0 to 90 degrees the sweep is pi / 2 and the bulge about 0.414.
        if (cur && edgeBoundary && edgeType == 2) {
          double end = g.real * M_PI / 180;
          double sweep = normalizeAngle(end - arcStart);
          if (sweep == 0) sweep = 2 * M_PI;
          cur->pts.push_back(AcGePoint2d(arcCenter.x + arcRadius * std::cos(arcCcw ? arcStart : -arcStart),
                                         arcCenter.y + arcRadius * std::sin(arcCcw ? arcStart : -arcStart)));
          cur->bulges.push_back(0);
          // The direction flag (73) follows; the bulge is set then.
          cur->bulges.back() = std::tan(sweep / 4);
        }
        break;
      case 73:
        if (cur && edgeBoundary && edgeType == 2 && !cur->bulges.empty() && g.integer == 0) {
          // Clockwise arcs bend the other way, so the sign flips. A stored start of 30 degrees
          // then lies at -30, which is why the point is placed again.
          cur->bulges.back() = -cur->bulges.back();
          // Clockwise arcs have their angles mirrored; recompute the start point.
          cur->pts.back() = AcGePoint2d(arcCenter.x + arcRadius * std::cos(-arcStart),
                                        arcCenter.y + arcRadius * std::sin(-arcStart));
        }
        break;
      case 330: if (cur && !g.id.isNull()) cur->sources.push_back(g.id); break;
      // The style comes after the last loop. Clearing cur keeps later groups from changing that
      // loop.
      case 75: m_style = static_cast<HatchStyle>(g.integer); inLoops = false; cur = nullptr; break;
      case 76: m_patternType = static_cast<HatchPatternType>(g.integer); break;
      case 52: m_angle = g.real * M_PI / 180; break;
      case 41: m_scale = g.real; break;
      case 77: m_double = g.integer != 0; break;
      case 98: seedsNext = true; break;
      default: break;
    }
  }
  // An edge boundary's line edges each give their start point (groups 10 then 11);
  // drop loops that gathered nothing.
  m_loops.erase(std::remove_if(m_loops.begin(), m_loops.end(), [](const Loop& l) { return l.pts.size() < 2; }),
                m_loops.end());
  return Acad::eOk;
}
