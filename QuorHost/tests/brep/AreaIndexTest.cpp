// Points against flat regions in any plane, far out at site coordinates: what the
// boundary bands answer must be what the shape is, and a region that moves is read again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "cadhost/AcBrBrep.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbPolyline.h"

namespace {

const AcGePoint3d kAreaSite(512345.25, 4012345.75, 131.5);

// A 40 × 30 plot with a round pond of radius 5 at (20, 15), tilted by 30° about x.
std::unique_ptr<AcDbRegion> TiltedPlot(AcGeMatrix3d& place) {
  AcDbPolyline outer;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 30.0}, {0.0, 30.0}})
    outer.addVertexAt(outer.numVerts(), AcGePoint2d(x, y));
  outer.setClosed(true);
  AcDbCircle pond(AcGePoint3d(20, 15, 0), AcGeVector3d::kZAxis, 5);
  AcDbVoidPtrArray curves, regions;
  curves.append(&outer), curves.append(&pond);
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  EXPECT_EQ(regions.length(), 2);
  std::unique_ptr<AcDbRegion> plot(static_cast<AcDbRegion*>(regions[0]));
  std::unique_ptr<AcDbRegion> hole(static_cast<AcDbRegion*>(regions[1]));
  EXPECT_EQ(plot->booleanOper(AcDb::kBoolSubtract, hole.get()), Acad::eOk);
  place = AcGeMatrix3d::translation(kAreaSite.asVector()) * AcGeMatrix3d::rotation(M_PI / 6, AcGeVector3d::kXAxis);
  plot->transformBy(place);
  return plot;
}

AcBr::Relation RelationOf(const AcDbRegion& r, const AcGePoint3d& p) {
  AcBrBrep brep;
  EXPECT_EQ(brep.set(r), AcBr::eOk);
  AcBr::Relation rel = AcBr::kUnknown;
  EXPECT_EQ(brep.getPointRelationToBrep(p, rel), AcBr::eOk);
  return rel;
}

TEST(AreaRelation, PointsOfATiltedPlotWithAPondFarOut) {
  AcGeMatrix3d place;
  auto plot = TiltedPlot(place);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> ux(-5, 45), uy(-5, 35);
  int inside = 0, outside = 0;
  for (int i = 0; i < 4000; ++i) {
    const double x = ux(rng), y = uy(rng);
    const double toEdge = std::min({std::fabs(x), std::fabs(x - 40), std::fabs(y), std::fabs(y - 30)});
    const double toPond = std::fabs(std::hypot(x - 20, y - 15) - 5);
    if (toEdge < 0.05 || toPond < 0.05) continue;  // the pond's chords lie within this
    const bool in = x > 0 && x < 40 && y > 0 && y < 30 && std::hypot(x - 20, y - 15) > 5;
    const AcBr::Relation r = RelationOf(*plot, place * AcGePoint3d(x, y, 0));
    EXPECT_EQ(r, in ? AcBr::kInside : AcBr::kOutside) << x << "," << y;
    (in ? inside : outside)++;
  }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
  // Corners and edges are on the boundary; a little above the plane is outside.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 30.0}, {25.0, 0.0}, {25.0, 15.0}})
    EXPECT_EQ(RelationOf(*plot, place * AcGePoint3d(x, y, 0)), AcBr::kBoundary) << x << "," << y;
  EXPECT_EQ(RelationOf(*plot, place * AcGePoint3d(5, 5, 0.01)), AcBr::kOutside);
  EXPECT_EQ(RelationOf(*plot, place * AcGePoint3d(5, 5, 0)), AcBr::kInside);

  // Moved, the region is read where it now is.
  plot->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0)));
  EXPECT_EQ(RelationOf(*plot, place * AcGePoint3d(5, 5, 0)), AcBr::kOutside);
  EXPECT_EQ(RelationOf(*plot, place * AcGePoint3d(5, 5, 0) + AcGeVector3d(100, 0, 0)), AcBr::kInside);
}

}  // namespace
