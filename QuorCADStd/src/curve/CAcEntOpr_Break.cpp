/*
 * Cuts a polyline at given points and appends the pieces to the caller's array as raw pointers
 * that the caller then owns. Both methods first sort the caller's points along the polyline with
 * OrderByParam. SplitPline lets the host do the cutting and may change the polyline itself,
 * whereas BreakPline assembles new polylines from the vertices between the cuts and leaves the
 * source as it was.
 */
#include <cmath>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"

namespace {

// Puts the points in order of their parameter on the polyline (selection sort, so that
// points off the polyline keep their places).
void OrderByParam(const AcDbPolyline* pline, AcGePoint3dArray& points) {
  const int n = points.length();
  // Parameters are looked up once and then move together with their points. With parameters 3,
  // none, 1 the order becomes 1, none, 3: the middle point is not on the polyline and stays put.
  std::vector<double> param(static_cast<std::size_t>(n), 0);
  std::vector<bool> on(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i)
    on[static_cast<std::size_t>(i)] = pline->getParamAtPoint(points[i], param[static_cast<std::size_t>(i)]) == Acad::eOk;
  for (int i = 0; i < n; ++i) {
    if (!on[static_cast<std::size_t>(i)]) continue;
    int best = i;
    for (int j = i + 1; j < n; ++j)
      if (on[static_cast<std::size_t>(j)] && param[static_cast<std::size_t>(j)] < param[static_cast<std::size_t>(best)])
        best = j;
    if (best == i) continue;
    // The flags in on need no swap, since both places hold points that lie on the polyline.
    std::swap(points[i], points[best]);
    std::swap(param[static_cast<std::size_t>(i)], param[static_cast<std::size_t>(best)]);
  }
}

}  // namespace

int CAcEntOpr::SplitPline(AcArray<void*>& pieces, AcDbPolyline* pline, AcGePoint3dArray& points) {
  if (!pline) return 0;
  // Runs backwards so that removeAt does not shift points still to be visited.
  for (int i = points.length() - 1; i >= 0; --i) {
    double u = 0;
    // A cut at the very start would split nothing off, so such a point is dropped. Points off the
    // polyline stay in the list.
    if (pline->getParamAtPoint(points[i], u) != Acad::eOk || u >= 1e-5) continue;
    points.removeAt(i);
    if (pline->isClosed()) {
      // Opened at its start: the closing segment becomes a last segment of its own.
      AcGePoint3d s;
      pline->getStartPoint(s);
      // A closed square with 4 vertices becomes an open one with 5 and the same 4 segments. The
      // old last vertex keeps its bulge, so a curved closing segment stays curved. A second point
      // at the start is then merely removed, as the polyline is no longer closed.
      pline->addVertexAt(pline->numVerts(), AcGePoint2d(s.x, s.y), 0, -1.0, -1.0);
      pline->setClosed(false);
    }
  }
  OrderByParam(pline, points);
  AcDbVoidPtrArray curves;
  if (pline->getSplitCurves(points, curves) != Acad::eOk) return 0;
  RemoveNullPtr(curves);
  for (int i = 0; i < curves.length(); ++i) pieces.append(curves[i]);
  return 1;
}

// n points give n + 1 pieces, each starting where the one before it ended.
int CAcEntOpr::BreakPline(AcArray<void*>& pieces, AcDbPolyline* pline, AcGePoint3dArray& points) {
  // Without a point there is no piece to make.
  if (!pline || points.isEmpty()) return 0;
  OrderByParam(pline, points);
  const unsigned int count = pline->numVerts();
  auto vertex = [&](long k) {
    // A closed polyline's last piece ends at the vertex that closes it: vertex 0.
    AcGePoint3d p;
    pline->getPointAt(static_cast<unsigned int>(k % static_cast<long>(count)), p);
    return p;
  };
  std::vector<std::vector<AcGePoint3d>> runs;
  AcGePoint3d start = vertex(0);
  double prev = 0;
  for (int i = 0; i < points.length(); ++i) {
    double u = 0;
    if (pline->getParamAtPoint(points[i], u) != Acad::eOk) u = 0;
    std::vector<AcGePoint3d> run{start};
    // Adds the vertices passed between two cuts. From prev 0.5 to u 2.3 these are vertices 1 and
    // 2.
    for (long k = static_cast<long>(std::floor(prev)) + 1; k <= static_cast<long>(std::floor(u)); ++k)
      run.push_back(vertex(k));
    run.push_back(points[i]);
    runs.push_back(std::move(run));
    start = points[i];
    prev = u;
  }
  double endParam = 0;
  pline->getEndParam(endParam);
  std::vector<AcGePoint3d> last{start};
  // The small allowance keeps an end parameter such as 3.9999999999 from being rounded down to 3,
  // which would lose the last vertex.
  for (long k = static_cast<long>(std::floor(prev)) + 1; k <= static_cast<long>(std::floor(endParam + 1e-9)); ++k)
    last.push_back(vertex(k));
  runs.push_back(std::move(last));
  double width = 0;
  // Polylines whose width varies have no constant width to read; their pieces get 0.
  if (pline->getConstantWidth(width) != Acad::eOk) width = 0;
  for (const auto& run : runs) {
    auto* piece = new AcDbPolyline;
    for (std::size_t k = 0; k < run.size(); ++k)
      piece->addVertexAt(static_cast<unsigned int>(k), AcGePoint2d(run[k].x, run[k].y), 0.0, -1.0, -1.0, 0);
    piece->setConstantWidth(width);
    piece->setElevation(pline->elevation());
    piece->setThickness(pline->thickness());
    pieces.append(piece);
  }
  return 1;
}
