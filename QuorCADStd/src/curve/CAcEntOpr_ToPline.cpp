/*
 * Turns curves into lightweight polylines, in memory or in the drawing. The pointer form goes by
 * the curve's class: a clone, a hand-over for old-style polylines, vertices with bulges for lines,
 * arcs and circles, and sampling for the rest. The id form converts through it, files the copy in
 * the source's block and erases the source last. The array of bare pointers is converted in place;
 * a returned pointer belongs to the caller.
 */
#include <cmath>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/adsdef.h"

namespace {

void AddVertex(AcDbPolyline* pline, const AcGePoint3d& p, double bulge) {
  pline->addVertexAt(pline->numVerts(), AcGePoint2d(p.x, p.y), bulge, -1.0, -1.0, 0);
}

// The step a sampling walks with: the caller's, raised so that no curve takes more than
// the vertex cap.
double SamplingStep(double length, double step) {
  // The shortest step the cap allows. Were the cap 1000, a curve 5000 long asked for at 0.05 would
  // be walked at 5.
  const double floor = length / CAcEntOpr::kMaxSampledVertices;
  return step < floor ? floor : step;
}

// Points every step along the curve, then its end point; a closed curve does not repeat
// its first point (the closed flag draws that segment). False when a point fails.
bool Sample(const AcDbCurve* curve, double step, AcDbPolyline* pline) {
  double endParam = 0, length = 0;
  if (curve->getEndParam(endParam) != Acad::eOk || curve->getDistAtParam(endParam, length) != Acad::eOk)
    return false;
  step = SamplingStep(length, step);
  // Length 1 at step 0.25 gives 4 points, at 0 to 0.75; the end at 1 is added after the loop.
  const long count = length > 0 ? static_cast<long>(std::ceil(length / step)) : 0;
  for (long i = 0; i < count; ++i) {
    // Multiplied afresh, not summed, so rounding does not build up; the test below keeps a
    // rounded-up count from placing a point on the end twice.
    const double d = static_cast<double>(i) * step;
    if (d >= length) break;
    AcGePoint3d p;
    if (curve->getPointAtDist(d, p) != Acad::eOk) break;
    AddVertex(pline, p, 0);
  }
  AcGePoint3d end;
  if (curve->getEndPoint(end) != Acad::eOk) return pline->numVerts() > 0;
  const bool closed = curve->isClosed();
  AcGePoint2d first;
  const bool repeats = closed && pline->numVerts() > 0 && pline->getPointAt(0, first) == Acad::eOk &&
                       std::hypot(first.x - end.x, first.y - end.y) <= 1e-5;
  if (!repeats) AddVertex(pline, end, 0);
  pline->setClosed(closed);
  return true;
}

}  // namespace

AcDbPolyline* CAcEntOpr::ConverToPline(AcDbCurve* curve, double step) {
  // A step of zero or less would never end the sampling; NaN compares false as well.
  if (!curve || !(step > 0)) return nullptr;
  // The list is ours to release, so each return below frees it first; a new way out has to do the
  // same.
  resbuf* xdata = curve->xData(nullptr);
  if (auto* light = AcDbPolyline::cast(curve)) {
    if (xdata) acutRelRb(xdata);
    return static_cast<AcDbPolyline*>(light->clone());
  }
  if (auto* old = AcDb2dPolyline::cast(curve)) {
    if (xdata) acutRelRb(xdata);
    return Db2DPlineToPline(old, step);
  }
  auto* pline = new AcDbPolyline;
  // Vertices keep x and y alone, so the height goes here. A sampled curve stays at 0; a line from
  // (0,0,3) to (4,0,9) lies flat at 3.
  double elevation = 0;
  if (auto* line = AcDbLine::cast(curve)) {
    AddVertex(pline, line->startPoint(), 0);
    AddVertex(pline, line->endPoint(), 0);
    elevation = line->startPoint().z;
  } else if (auto* arc = AcDbArc::cast(curve)) {
    // From 350 to 10 degrees the difference is -340, and a full turn added gives the true sweep of
    // 20. The bulge is the tangent of a quarter of it, tan 5 degrees or about 0.087.
    double sweep = arc->endAngle() - arc->startAngle();
    if (sweep < 1e-5) sweep += 2 * M_PI;
    double bulge = std::tan(sweep / 4);
    // A positive bulge runs counter-clockwise in plan; an arc with normal -Z runs clockwise there,
    // so its sign turns.
    if (arc->normal() != AcGeVector3d::kZAxis) bulge = -bulge;
    AcGePoint3d s, e;
    arc->getStartPoint(s);
    arc->getEndPoint(e);
    AddVertex(pline, s, bulge);
    AddVertex(pline, e, 0);
    elevation = arc->center().z;
  } else if (auto* circle = AcDbCircle::cast(curve)) {
    AcGePoint3d s;
    circle->getStartPoint(s);
    const double r = circle->radius();
    // Two half circles, each with bulge tan 45 degrees = 1. With centre (5,0) and radius 2 the
    // start (7,0) is joined to (3,0), and the closed flag draws the half back.
    AddVertex(pline, s, 1.0);
    AddVertex(pline, AcGePoint3d(s.x - 2 * r, s.y, s.z), 1.0);
    pline->setClosed(true);
    elevation = circle->center().z;
  } else {
    if (!Sample(curve, step, pline)) {
      delete pline;
      if (xdata) acutRelRb(xdata);
      return nullptr;
    }
  }
  pline->setPropertiesFrom(curve, true);
  pline->setElevation(elevation);
  if (xdata) {
    pline->setXData(xdata);
    acutRelRb(xdata);
  }
  return pline;
}

AcDbObjectId CAcEntOpr::ConverToPline(AcDbObjectId id, int erase, double step) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk || !curve) return AcDbObjectId::kNull;
  AcDbPolyline* pline = ConverToPline(curve, step);
  const AcDbObjectId owner = curve->blockId();
  curve->close();
  if (!pline) return AcDbObjectId::kNull;
  const AcDbObjectId made = CAcBlockOpr::AddToBlock(pline, owner, 1);
  if (made.isNull()) {
    // A record that does not open leaves the copy with us.
    if (pline->objectId().isNull()) delete pline;
    return AcDbObjectId::kNull;
  }
  // A source that cannot be erased (open elsewhere, locked) must not end up beside its
  // copy: the copy goes again and nothing changed.
  if (erase && ClearEntity(id) != Acad::eOk) {
    ClearEntity(made);
    return AcDbObjectId::kNull;
  }
  return made;
}

AcArray<AcDbObjectId> CAcEntOpr::ConverToPline(AcArray<AcDbObjectId>& ids, int erase, double step) {
  AcArray<AcDbObjectId> out;
  // A curve that fails still takes its place as a null id, so out[i] answers to ids[i].
  for (int i = 0; i < ids.length(); ++i) out.append(ConverToPline(ids[i], erase, step));
  return out;
}

int CAcEntOpr::ConverToPline(AcArray<void*>& entities, double step) {
  int count = 0;
  for (int i = 0; i < entities.length(); ++i) {
    auto* obj = static_cast<AcDbObject*>(entities[i]);
    auto* curve = obj ? AcDbCurve::cast(obj) : nullptr;
    // An entity with an id belongs to the drawing and must not be deleted here, so it is passed
    // over.
    if (!curve || AcDbPolyline::cast(curve) || !curve->objectId().isNull()) continue;
    AcDbPolyline* pline = ConverToPline(curve, step);
    if (!pline) continue;
    // The old curve goes once its copy exists; on failure the slot keeps the curve.
    delete curve;
    entities[i] = pline;
    ++count;
  }
  return count;
}

AcDbPolyline* CAcEntOpr::Db2DPlineToPline(AcDb2dPolyline* source, double step) {
  if (!source || !(step > 0)) return nullptr;
  resbuf* xdata = source->xData(nullptr);
  auto* pline = new AcDbPolyline;
  AcDbEntity* asEntity = source;
  if (pline->convertFrom(asEntity, false) != Acad::eOk) {
    if (source->polyType() == AcDb::k2dSimplePoly) {
      AcDbObjectIterator* it = source->vertexIterator();
      for (; it && !it->done(); it->step()) {
        AcDb2dVertex* v = nullptr;
        if (source->openVertex(v, it->objectId(), AcDb::kForRead, false) != Acad::eOk || !v) continue;
        AddVertex(pline, v->position(), 0);
        v->close();
      }
      delete it;
      // One constant width cannot show a taper, so both defaults must agree.
      if (std::fabs(source->defaultStartWidth() - source->defaultEndWidth()) <= 1e-5)
        pline->setConstantWidth(source->defaultStartWidth());
    } else {
      Sample(source, step, pline);
      double width = 0;
      AcDbObjectIterator* it = source->vertexIterator();
      if (it && !it->done()) {
        AcDb2dVertex* v = nullptr;
        if (source->openVertex(v, it->objectId(), AcDb::kForRead, false) == Acad::eOk && v) {
          width = v->startWidth();
          v->close();
        } else {
          width = source->defaultStartWidth();
        }
      }
      delete it;
      // Sampling gave nothing, so the exploded lines serve: A-B, B-C and C-D give A, B, C, D, the
      // start coming from the first piece alone.
      if (pline->numVerts() == 0) {
        AcDbVoidPtrArray pieces;
        source->explode(pieces);
        for (int i = 0; i < pieces.length(); ++i) {
          auto* line = AcDbLine::cast(static_cast<AcDbObject*>(pieces[i]));
          if (line && i == 0) AddVertex(pline, line->startPoint(), 0);
          if (line) AddVertex(pline, line->endPoint(), 0);
        }
        for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbObject*>(pieces[i]);
      }
      pline->setConstantWidth(width);
    }
    pline->setPropertiesFrom(source, true);
    pline->setElevation(source->elevation());
    pline->setClosed(source->isClosed());
  }
  if (xdata) {
    pline->setXData(xdata);
    acutRelRb(xdata);
  }
  return pline;
}
