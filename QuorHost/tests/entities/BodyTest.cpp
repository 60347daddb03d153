// Regions and 3-D solids as meshes: closed, facing out, with the right size.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include "BodyFixture.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

namespace bodytest {

namespace {
// The one region of a closed curve the caller keeps.
AcDbRegion* regionOfKept(AcDbCurve* c) {
  // The list only borrows c, so the caller keeps ownership of the curve and takes ownership of the
  // region. EXPECT does not stop the test, so an empty result is returned as null instead of being
  // indexed.
  AcDbVoidPtrArray curves, regions;
  curves.append(c);
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  EXPECT_EQ(regions.length(), 1);
  return regions.isEmpty() ? nullptr : static_cast<AcDbRegion*>(regions[0]);
}
}  // namespace

TEST(Region, FromAClosedPolylineOrAChainOfLines) {
  AcDbPolyline plot;
  plot.addVertexAt(0, AcGePoint2d(kSite.x, kSite.y));
  plot.addVertexAt(1, AcGePoint2d(kSite.x + 30, kSite.y));
  plot.addVertexAt(2, AcGePoint2d(kSite.x + 30, kSite.y + 20));
  plot.addVertexAt(3, AcGePoint2d(kSite.x, kSite.y + 20));
  plot.setClosed(true);
  plot.setElevation(kSite.z);
  std::unique_ptr<AcDbRegion> r(regionOfKept(&plot));
  ASSERT_NE(r, nullptr);
  double area = 0, perimeter = 0;
  r->getArea(area);
  r->getPerimeter(perimeter);
  EXPECT_NEAR(area, 600, 1e-6);
  EXPECT_NEAR(perimeter, 100, 1e-6);
  AcGeVector3d n;
  r->getNormal(n);
  EXPECT_NEAR(n.z, 1, 1e-12);

  // Three lines drawn head to tail, one of them backwards, close a triangle.
  AcDbLine a(kSite, kSite + AcGeVector3d(10, 0, 0)), b(kSite + AcGeVector3d(10, 0, 0), kSite + AcGeVector3d(0, 10, 0)),
      c(kSite, kSite + AcGeVector3d(0, 10, 0));
  AcDbVoidPtrArray curves, regions;
  curves.append(&a), curves.append(&b), curves.append(&c);
  // c starts at the same corner as a, so the chain has to walk it from its end back to the site.
  // The two legs of 10 enclose 10 x 10 / 2 = 50.
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  ASSERT_EQ(regions.length(), 1);
  auto* tri = static_cast<AcDbRegion*>(regions[0]);
  tri->getArea(area);
  EXPECT_NEAR(area, 50, 1e-6);
  delete tri;
  AcDbLine lone(kSite, kSite + AcGeVector3d(1, 1, 0));
  AcDbVoidPtrArray open, none;
  open.append(&lone);
  // A single open line encloses nothing: the call must fail and also leave the output list empty.
  EXPECT_EQ(AcDbRegion::createFromCurves(open, none), Acad::eInvalidInput);
  EXPECT_TRUE(none.isEmpty());
}

TEST(Solid3d, PrimitivesAreClosedWithTheirVolumes) {
  AcDb3dSolid box, cone, ball;
  ASSERT_EQ(box.createBox(4, 5, 6), Acad::eOk);
  ASSERT_EQ(cone.createFrustum(9, 3, 3, 0), Acad::eOk);
  ASSERT_EQ(ball.createSphere(7), Acad::eOk);
  // volume() is signed, so these checks test the winding as well: a box turned inside out would
  // give -120.
  EXPECT_NEAR(volume(box), 120, 1e-9);
  EXPECT_NEAR(volume(cone), M_PI * 9 * 9 / 3, 0.01 * M_PI * 27);  // a 64-sided pyramid
  EXPECT_NEAR(volume(ball), 4.0 / 3 * M_PI * 343, 0.01 * 4.0 / 3 * M_PI * 343);
  for (const AcDbMeshBody* b : {static_cast<AcDbMeshBody*>(&box), static_cast<AcDbMeshBody*>(&cone),
                                static_cast<AcDbMeshBody*>(&ball)})
    EXPECT_TRUE(closedMesh(*b));
  // A zero side is refused and the solid must keep its old mesh, since the checks below still
  // expect 4 x 5 x 6 = 120.
  EXPECT_EQ(box.createBox(0, 1, 1), Acad::eInvalidInput);
  // Placed at the site and mirrored, still closed and facing out.
  box.transformBy(AcGeMatrix3d::translation(kSite.asVector()));
  // A mirror reverses the winding, so the triangles must be turned back or the signed volume
  // becomes -120. The tolerance is wider than before because doubles near 4,000,000 are about
  // 5e-10 apart.
  box.transformBy(AcGeMatrix3d::mirroring(AcGePlane(kSite, AcGeVector3d(1, 0, 0))));
  EXPECT_NEAR(volume(box), 120, 1e-6);
  AcDbExtents e;
  box.getGeomExtents(e);
  EXPECT_NEAR(e.maxPoint().z - e.minPoint().z, 6, 1e-9);
}

TEST(Solid3d, ExtrudeRevolveAndBooleans) {
  AcDbCircle well(kSite, AcGeVector3d::kZAxis, 2);
  std::unique_ptr<AcDbRegion> disc(regionOfKept(&well));
  ASSERT_NE(disc, nullptr);
  double discArea = 0;
  disc->getArea(discArea);
  AcDb3dSolid shaft;
  ASSERT_EQ(shaft.extrude(disc.get(), -12), Acad::eOk);  // downwards
  EXPECT_TRUE(closedMesh(shaft));
  // Measuring against the region's own area keeps the check independent of how closely the region
  // follows the circle. The volume must be positive although the extrusion runs against the
  // normal.
  EXPECT_NEAR(volume(shaft), discArea * 12, 1e-6);
  AcDbExtents e;
  shaft.getGeomExtents(e);
  EXPECT_NEAR(e.minPoint().z, kSite.z - 12, 1e-9);

  // A tapered extrusion of a square is a frustum of a pyramid.
  AcDbPolyline sq;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
    sq.addVertexAt(sq.numVerts(), AcGePoint2d(kSite.x + x, kSite.y + y));
  sq.setClosed(true);
  std::unique_ptr<AcDbRegion> base(regionOfKept(&sq));
  AcDb3dSolid frustum;
  ASSERT_EQ(frustum.extrude(base.get(), 4, std::atan(0.5)), Acad::eOk);  // each side in by 2
  EXPECT_TRUE(closedMesh(frustum));
  // The top side is 10 - 2 x 2 = 6, so the end areas are 100 and 36 with geometric mean 60, giving
  // 4 / 3 x 196, about 261.3.
  EXPECT_NEAR(volume(frustum), 4.0 / 3 * (100 + 36 + 60), 1e-6);

  // A rectangle turned about a line beside it: a ring.
  AcDbPolyline band;
  for (auto [x, y] : {std::pair{3.0, 0.0}, {5.0, 0.0}, {5.0, 2.0}, {3.0, 2.0}})
    band.addVertexAt(band.numVerts(), AcGePoint2d(kSite.x + x, kSite.y + y));
  band.setClosed(true);
  std::unique_ptr<AcDbRegion> section(regionOfKept(&band));
  AcDb3dSolid ring, half;
  ASSERT_EQ(ring.revolve(section.get(), kSite, AcGeVector3d::kYAxis, 2 * M_PI), Acad::eOk);
  EXPECT_TRUE(closedMesh(ring));
  EXPECT_NEAR(volume(ring), M_PI * (25 - 9) * 2, 0.01 * M_PI * 32);
  ASSERT_EQ(half.revolve(section.get(), kSite, AcGeVector3d::kYAxis, M_PI), Acad::eOk);
  // Unlike the full ring, a half turn has two open ends that need caps to close the mesh. Its
  // volume is compared with the ring's own, so both must use the same facet angle.
  EXPECT_TRUE(closedMesh(half));
  EXPECT_NEAR(volume(half), volume(ring) / 2, 1e-6 * volume(ring));

  // Box less box: the volume drops by the overlap; the tool is left empty.
  AcDb3dSolid a, b;
  a.createBox(10, 10, 10);
  b.createBox(10, 10, 10);
  a.transformBy(AcGeMatrix3d::translation(kSite.asVector()));
  b.transformBy(AcGeMatrix3d::translation(kSite.asVector() + AcGeVector3d(5, 0, 0)));
  ASSERT_EQ(a.booleanOper(AcDb::kBoolSubtract, &b), Acad::eOk);
  // b is shifted by 5 along x, so it removes half of a's 1000. The boxes also share the planes of
  // their y and z faces, which the cut must handle without leaving gaps.
  EXPECT_NEAR(volume(a), 500, 1e-6);
  EXPECT_TRUE(b.isNull());
  EXPECT_TRUE(closedMesh(a));
  AcDb3dSolid c, d;
  c.createBox(10, 10, 10);
  d.createBox(10, 10, 10);
  d.transformBy(AcGeMatrix3d::translation({5, 5, 0}));
  ASSERT_EQ(c.booleanOper(AcDb::kBoolUnite, &d), Acad::eOk);
  // The overlap is 5 x 5 x 10 = 250 and counts once: 1000 + 1000 - 250 = 1750.
  EXPECT_NEAR(volume(c), 1750, 1e-6);
}

}  // namespace bodytest
