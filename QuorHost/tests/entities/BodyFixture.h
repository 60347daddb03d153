#pragma once
// Small bodies at survey coordinates and the measures the body tests check them by.
// The tests that use them are written inside the namespace: a using-directive would
// reach the next source of a unity batch.
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbPolyline.h"

namespace bodytest {

const AcGePoint3d kSite(500200.0, 4000300.0, 50.0);

inline double volume(const AcDbMeshBody& b) {
  const auto& v = b.cadhostVertices();
  const auto& t = b.cadhostTriangles();
  double vol = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // About the first corner, so that site coordinates cost no precision.
    AcGeVector3d a = v[t[i]] - v[0], c = v[t[i + 1]] - v[0], d = v[t[i + 2]] - v[0];
    vol += a.dotProduct(c.crossProduct(d)) / 6;
  }
  return vol;
}

// Every edge used once in each direction: closed and consistently wound.
inline bool closedMesh(const AcDbMeshBody& b) {
  std::map<std::pair<int, int>, int> edges;
  const auto& t = b.cadhostTriangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++edges[{t[i + k], t[i + (k + 1) % 3]}];
  for (auto& [e, n] : edges)
    if (n != 1 || edges.count({e.second, e.first}) == 0 || edges[{e.second, e.first}] != 1) return false;
  return !edges.empty();
}

// A closed polyline through the corners, offset from the site in plan.
inline AcDbPolyline* outline(std::initializer_list<std::pair<double, double>> corners, double elevation = kSite.z) {
  auto* p = new AcDbPolyline;
  for (auto [x, y] : corners) p->addVertexAt(p->numVerts(), AcGePoint2d(kSite.x + x, kSite.y + y));
  p->setClosed(true);
  p->setElevation(elevation);
  return p;
}
inline AcDbPolyline* rectangle(double x0, double y0, double x1, double y1, double elevation = kSite.z) {
  return outline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, elevation);
}

// The one region of a closed curve (the curve is deleted).
inline std::unique_ptr<AcDbRegion> regionOf(AcDbCurve* c) {
  std::unique_ptr<AcDbCurve> owned(c);
  AcDbVoidPtrArray curves, regions;
  curves.append(c);
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  EXPECT_EQ(regions.length(), 1);
  for (int i = 1; i < regions.length(); ++i) delete static_cast<AcDbRegion*>(regions[i]);
  return std::unique_ptr<AcDbRegion>(regions.isEmpty() ? nullptr : static_cast<AcDbRegion*>(regions[0]));
}

inline double area(const AcDbMeshBody& b) {
  double a = 0;
  b.getArea(a);
  return a;
}

}  // namespace bodytest
