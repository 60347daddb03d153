/*
 * Gathers the points of lines and polylines and sets their widths. The id forms that fill a point
 * list open the polyline and go through the entity form, which empties the list and picks a reader
 * by class; the readers append to what is there and repeat the first point of a closed curve.
 * Old-style polylines share one vertex walk, and the rule for which of their vertices count also
 * decides which ones take a width.
 */
#include "QuorCADStd/CAcEntOpr.h"

namespace {

// Which vertices of an old-style polyline stand for it: a simple one its plain vertices,
// a splined one its control frame, a curve-fitted one every vertex.
bool Chosen2d(AcDb::Poly2dType type, AcDb::Vertex2dType kind) {
  switch (type) {
    case AcDb::k2dSimplePoly:
      return kind == AcDb::k2dVertex;
    case AcDb::k2dFitCurvePoly:
      return true;
    // Quadratic and cubic splines come here; the points generated along the curve are left out.
    default:
      return kind == AcDb::k2dSplineCtlVertex;
  }
}

bool Chosen3d(AcDb::Poly3dType type, AcDb::Vertex3dType kind) {
  return type == AcDb::k3dSimplePoly ? kind == AcDb::k3dSimpleVertex : kind == AcDb::k3dControlVertex;
}

// Millimetre widths as the host's line weights.
AcDb::LineWeight WidthToWeight(double w) {
  // The host's special weights -1, -2 and -3 (by layer, by block, default) pass through, with 0.01
  // of slack for rounding. From -0.99 up to almost zero the result is weight 0.
  if (w <= -2.99) return static_cast<AcDb::LineWeight>(-3);
  if (w <= -1.99) return static_cast<AcDb::LineWeight>(-2);
  if (w < -0.99) return static_cast<AcDb::LineWeight>(-1);
  if (w < 1e-5) return static_cast<AcDb::LineWeight>(0);
  static const int kWeights[] = {5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200};
  // Weights are hundredths of a millimetre in rising order, and the first one not thinner than
  // asked is taken: 0.27 gives 30. Above 2.00 the widest weight, 211, is used.
  for (int weight : kWeights)
    if (weight / 100.0 >= w) return static_cast<AcDb::LineWeight>(weight);
  return static_cast<AcDb::LineWeight>(211);
}

template <class Vertex, class Poly, class Pick>
int VertexPoints(Poly* pline, AcGePoint3dArray& points, Pick pick) {
  AcDbObjectIterator* it = pline->vertexIterator();
  if (!it) return 0;
  // Marks where this polyline's points begin. With 5 points already in the list, a closed triangle
  // fills 5 to 7 and repeats points[5], not points[0].
  const int first = points.length();
  for (; !it->done(); it->step()) {
    Vertex* v = Vertex::cast(it->entity());
    bool opened = false;
    // A polyline not in the drawing hands out its vertices directly; others are opened by id, and
    // those opened here must be closed here.
    if (!v) {
      if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk || !v) {
        delete it;
        return 0;
      }
      opened = true;
    }
    if (pick(v)) points.append(v->position());
    if (opened) v->close();
  }
  delete it;
  if (pline->isClosed() && points.length() > first) points.append(points[first]);
  return 1;
}

}  // namespace

int CAcEntOpr::GetLinePoints(AcDbLine* line, AcGePoint3dArray& points) {
  if (!line) return 0;
  AcGePoint3d s, e;
  line->getStartPoint(s);
  line->getEndPoint(e);
  points.append(s);
  points.append(e);
  return 1;
}

int CAcEntOpr::GetPolylinePoints(AcDbPolyline* pline, AcGePoint3dArray& points) {
  if (!pline) return 0;
  const int first = points.length();
  for (unsigned int i = 0; i < pline->numVerts(); ++i) {
    AcGePoint3d p;
    if (pline->getPointAt(i, p) != Acad::eOk) return 0;
    points.append(p);
  }
  if (pline->isClosed() && points.length() > first) points.append(points[first]);
  return 1;
}

int CAcEntOpr::Get2dPolylinePoints(AcDb2dPolyline* pline, AcGePoint3dArray& points) {
  if (!pline) return 0;
  const AcDb::Poly2dType type = pline->polyType();
  return VertexPoints<AcDb2dVertex>(pline, points,
                                    [type](AcDb2dVertex* v) { return Chosen2d(type, v->vertexType()); });
}

int CAcEntOpr::Get3dPolylinePoints(AcDb3dPolyline* pline, AcGePoint3dArray& points) {
  if (!pline) return 0;
  const AcDb::Poly3dType type = pline->polyType();
  return VertexPoints<AcDb3dPolylineVertex>(
      pline, points, [type](AcDb3dPolylineVertex* v) { return Chosen3d(type, v->vertexType()); });
}

int CAcEntOpr::GetXLinePointArray(AcDbEntity* entity, AcGePoint3dArray& points) {
  // Emptied before the null test, so a failed call leaves no points from an earlier one.
  points.setLogicalLength(0);
  if (!entity) return 0;
  if (auto* e = AcDbPolyline::cast(entity)) return GetPolylinePoints(e, points);
  if (auto* e = AcDb2dPolyline::cast(entity)) return Get2dPolylinePoints(e, points);
  if (auto* e = AcDb3dPolyline::cast(entity)) return Get3dPolylinePoints(e, points);
  if (auto* e = AcDbLine::cast(entity)) return GetLinePoints(e, points);
  return 0;
}

int CAcEntOpr::GetXLinePointArray(AcDbObjectId id, AcGePoint3dArray& points) {
  AcDbPolyline* pline = nullptr;
  // Opens lightweight polylines alone: the id of another kind fails here, though the entity form
  // would read lines and old-style polylines.
  if (acdbOpenObject(pline, id, AcDb::kForRead) != Acad::eOk || !pline) {
    points.setLogicalLength(0);
    return 0;
  }
  const int r = GetXLinePointArray(pline, points);
  pline->close();
  return r;
}

AcGePoint3dArray CAcEntOpr::GetXLinePointArray(AcDbEntity* entity) {
  AcGePoint3dArray points;
  // The result code is dropped; a read that broke off midway still hands back the points up to
  // there.
  GetXLinePointArray(entity, points);
  return points;
}

AcGePoint3dArray CAcEntOpr::GetXLinePointArray(AcDbObjectId id) {
  AcGePoint3dArray points;
  GetXLinePointArray(id, points);
  return points;
}

AcGePoint3dArray CAcEntOpr::Get2DPlineVertexPt(AcDbObjectId id, double spacing) {
  AcGePoint3dArray points;
  AcDb2dPolyline* pline = nullptr;
  if (acdbOpenObject(pline, id, AcDb::kForRead) != Acad::eOk || !pline) return points;
  // A spacing below 0.0001, zero and negatives included, asks for the stored vertices instead,
  // without the choice by kind that Chosen2d makes.
  if (spacing >= 0.0001) {
    double endParam = 0, length = 0;
    pline->getEndParam(endParam);
    pline->getDistAtParam(endParam, length);
    AcGePoint3d p;
    if (length < spacing) {
      if (pline->getStartPoint(p) == Acad::eOk) points.append(p);
    } else {
      // Far more points than any survey needs would only fill memory.
      spacing = std::max(spacing, length / kMaxSampledVertices);
      // Length 10 at spacing 4 gives 0, 4 and 8, and the end is added below. Length 8 gives 0 and
      // 4, so the end is not doubled. A point that fails is skipped and the walk goes on.
      for (long i = 0;; ++i) {
        const double d = static_cast<double>(i) * spacing;
        if (d >= length) break;
        if (pline->getPointAtDist(d, p) == Acad::eOk) points.append(p);
      }
    }
    if (pline->getEndPoint(p) == Acad::eOk) points.append(p);
  } else {
    AcDbObjectIterator* it = pline->vertexIterator();
    for (; it && !it->done(); it->step()) {
      AcDb2dVertex* v = nullptr;
      if (pline->openVertex(v, it->objectId(), AcDb::kForRead, false) != Acad::eOk || !v) continue;
      points.append(v->position());
      v->close();
    }
    delete it;
  }
  pline->close();
  return points;
}

int CAcEntOpr::Set2dPolylineWidth(AcDb2dPolyline* pline, double width) {
  if (!pline) return 0;
  AcDbObjectIterator* it = pline->vertexIterator();
  if (!it) return 0;
  const AcDb::Poly2dType type = pline->polyType();
  for (; !it->done(); it->step()) {
    if (it->entity()) {
      // Vertices not in the drawing are not reached by id.
      delete it;
      return 0;
    }
    AcDb2dVertex* v = nullptr;
    // Stopping here leaves the vertices already walked with their new width.
    if (acdbOpenObject(v, it->objectId(), AcDb::kForWrite) != Acad::eOk || !v) {
      delete it;
      return 0;
    }
    if (Chosen2d(type, v->vertexType())) {
      v->setStartWidth(width);
      v->setEndWidth(width);
    }
    v->close();
  }
  delete it;
  return 1;
}

int CAcEntOpr::SetCurveLinewidth(AcDbCurve* curve, double& width) {
  if (!curve) return 0;
  if (auto* p = AcDbPolyline::cast(curve)) return p->setConstantWidth(width) == Acad::eOk ? 1 : 0;
  if (auto* p = AcDb2dPolyline::cast(curve)) {
    // Vertices carry widths of their own, so the defaults alone would not change the ones already
    // there.
    p->setDefaultStartWidth(width);
    p->setDefaultEndWidth(width);
    Set2dPolylineWidth(p, width);
    return 1;
  }
  curve->setLineWeight(WidthToWeight(width), true);
  return 1;
}
