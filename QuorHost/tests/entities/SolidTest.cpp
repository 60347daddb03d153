// 3-D solids beyond the basic primitives: torus, wedge, sweeps along paths, lofts,
// slices and explode into faces.
#include "BodyFixture.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"

namespace bodytest {

TEST(Solid3d, TorusAndWedgeHaveTheirVolumesAndPlaces) {
  AcDb3dSolid ring, wedge;
  ASSERT_EQ(ring.createTorus(6, 1.5), Acad::eOk);
  EXPECT_TRUE(closedMesh(ring));
  EXPECT_NEAR(volume(ring), 2 * M_PI * M_PI * 6 * 1.5 * 1.5, 0.01 * 2 * M_PI * M_PI * 6 * 1.5 * 1.5);
  AcDbExtents e;
  ring.getGeomExtents(e);
  EXPECT_NEAR(e.maxPoint().x, 7.5, 1e-9);
  EXPECT_NEAR(e.maxPoint().z - e.minPoint().z, 3, 1e-9);

  ASSERT_EQ(wedge.createWedge(4, 3, 2), Acad::eOk);
  wedge.transformBy(AcGeMatrix3d::translation(kSite.asVector()));
  EXPECT_TRUE(closedMesh(wedge));
  EXPECT_NEAR(volume(wedge), 4 * 3 * 2 / 2.0, 1e-6);
  wedge.getGeomExtents(e);
  EXPECT_NEAR(e.minPoint().x, kSite.x - 2, 1e-9);
  EXPECT_NEAR(e.maxPoint().z, kSite.z + 1, 1e-9);

  for (auto [major, minor] : {std::pair{1.0, 2.0}, {3.0, 0.0}, {-1.0, 0.5}}) EXPECT_EQ(ring.createTorus(major, minor), Acad::eInvalidInput);
  EXPECT_EQ(wedge.createWedge(1, 0, 1), Acad::eInvalidInput);
}

TEST(Solid3d, ExtrudeAlongAPathMitresItsCorners) {
  // A 2 x 2 square swept up 10 and then across 8: a mitred bend keeps the section, so
  // the volume is the section's area times the length of the path through its centre.
  auto section = regionOf(rectangle(-1, -1, 1, 1));
  AcDbPolyline path;
  path.setNormal(AcGeVector3d::kYAxis);
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(AcGeVector3d::kYAxis);
  for (const AcGePoint3d& w : {kSite, kSite + AcGeVector3d(0, 0, 10), kSite + AcGeVector3d(8, 0, 10)}) {
    AcGePoint3d l = toPlane * w;
    path.addVertexAt(path.numVerts(), AcGePoint2d(l.x, l.y));
    path.setElevation(l.z);
  }
  AcDb3dSolid duct;
  ASSERT_EQ(duct.extrudeAlongPath(section.get(), &path), Acad::eOk);
  EXPECT_TRUE(closedMesh(duct));
  EXPECT_NEAR(volume(duct), 4 * 18, 1e-6);
  AcDbExtents e;
  duct.getGeomExtents(e);
  EXPECT_NEAR(e.maxPoint().z, kSite.z + 11, 1e-9);  // the outer side of the bend
  EXPECT_NEAR(e.maxPoint().x, kSite.x + 8, 1e-9);

  // A path that starts in the region's plane sweeps nothing; taper is not offered.
  AcDbLine flat(kSite, kSite + AcGeVector3d(5, 0, 0)), up(kSite, kSite + AcGeVector3d(0, 0, 5));
  EXPECT_EQ(duct.extrudeAlongPath(section.get(), &flat), Acad::eInvalidInput);
  EXPECT_EQ(duct.extrudeAlongPath(section.get(), &up, 0.1), Acad::eInvalidInput);
  EXPECT_NEAR(volume(duct), 72, 1e-6);
  // Going down the path, against the normal, still faces out.
  AcDbLine down(kSite, kSite - AcGeVector3d(0, 0, 5));
  ASSERT_EQ(duct.extrudeAlongPath(section.get(), &down), Acad::eOk);
  EXPECT_NEAR(volume(duct), 20, 1e-6);
}

TEST(Solid3d, LoftThroughCrossSections) {
  // Two squares (10 and 6 wide, 4 apart) give the frustum of a pyramid.
  AcArray<AcDbEntity*> sections, guides;
  std::unique_ptr<AcDbPolyline> low(rectangle(0, 0, 10, 10)), high(rectangle(2, 2, 8, 8, kSite.z + 4));
  sections.append(low.get()), sections.append(high.get());
  AcDbLoftOptions options;
  AcDb3dSolid frustum;
  ASSERT_EQ(frustum.createLoftedSolid(sections, guides, nullptr, options), Acad::eOk);
  EXPECT_TRUE(closedMesh(frustum));
  EXPECT_NEAR(volume(frustum), 4.0 / 3 * (100 + 36 + 60), 1e-6);

  // A smooth loft through three circles bulges past the ruled one.
  AcDbCircle c0(kSite, AcGeVector3d::kZAxis, 2), c1(kSite + AcGeVector3d(0, 0, 5), AcGeVector3d::kZAxis, 4),
      c2(kSite + AcGeVector3d(0, 0, 10), AcGeVector3d::kZAxis, 2);
  AcArray<AcDbEntity*> rings;
  rings.append(&c0), rings.append(&c1), rings.append(&c2);
  AcDb3dSolid smooth, ruled;
  ASSERT_EQ(smooth.createLoftedSolid(rings, guides, nullptr, options), Acad::eOk);
  AcDbLoftOptions straight;
  straight.setRuled(true);
  ASSERT_EQ(ruled.createLoftedSolid(rings, guides, nullptr, straight), Acad::eOk);
  EXPECT_TRUE(closedMesh(smooth));
  EXPECT_TRUE(closedMesh(ruled));
  double cones = 2 * M_PI * 5 / 3 * (4 + 16 + 8);
  EXPECT_NEAR(volume(ruled), cones, 0.01 * cones);
  EXPECT_GT(volume(smooth), volume(ruled) * 1.02);
  EXPECT_LT(volume(smooth), M_PI * 16 * 10);

  // Refused: guides, open sections for a solid, a single section.
  AcDbLine guide(kSite, kSite + AcGeVector3d(0, 0, 4)), open(kSite, kSite + AcGeVector3d(5, 0, 0));
  AcArray<AcDbEntity*> some, one, mixed;
  some.append(&guide);
  EXPECT_EQ(frustum.createLoftedSolid(sections, some, nullptr, options), Acad::eNotApplicable);
  one.append(low.get());
  EXPECT_EQ(frustum.createLoftedSolid(one, guides, nullptr, options), Acad::eInvalidInput);
  mixed.append(low.get()), mixed.append(&open);
  EXPECT_EQ(frustum.createLoftedSolid(mixed, guides, nullptr, options), Acad::eInvalidInput);
  EXPECT_NEAR(volume(frustum), 4.0 / 3 * 196, 1e-6);
}

TEST(Solid3d, SliceKeepsTheNormalsSideAndHandsBackTheOther) {
  AcDb3dSolid block;
  block.createBox(10, 6, 4);
  block.transformBy(AcGeMatrix3d::translation(kSite.asVector()));
  AcDb3dSolid* other = nullptr;
  // A plane 2 east of the centre, facing east: 3 of the 10 stay.
  ASSERT_EQ(block.getSlice(AcGePlane(kSite + AcGeVector3d(2, 0, 0), AcGeVector3d::kXAxis), true, other), Acad::eOk);
  std::unique_ptr<AcDb3dSolid> west(other);
  ASSERT_NE(west, nullptr);
  EXPECT_TRUE(closedMesh(block));
  EXPECT_TRUE(closedMesh(*west));
  EXPECT_NEAR(volume(block), 3 * 24, 1e-6);
  EXPECT_NEAR(volume(*west), 7 * 24, 1e-6);
  AcDbExtents e;
  west->getGeomExtents(e);
  EXPECT_NEAR(e.maxPoint().x, kSite.x + 2, 1e-9);
  EXPECT_NEAR(e.minPoint().x, kSite.x - 5, 1e-9);

  // Without the other half asked for, none is made; a plane that misses changes nothing.
  ASSERT_EQ(west->getSlice(AcGePlane(kSite, AcGeVector3d(0, 1, 1)), false, other), Acad::eOk);
  EXPECT_EQ(other, nullptr);
  EXPECT_NEAR(volume(*west), 7 * 24 / 2.0, 1e-6);
  EXPECT_EQ(block.getSlice(AcGePlane(kSite + AcGeVector3d(50, 0, 0), AcGeVector3d::kXAxis), true, other),
            Acad::eInvalidInput);
  EXPECT_EQ(other, nullptr);
  EXPECT_NEAR(volume(block), 72, 1e-6);
}

TEST(Solid3d, ExplodesIntoOneRegionPerFace) {
  AcDb3dSolid box;
  box.createBox(10, 10, 10);
  box.transformBy(AcGeMatrix3d::translation(kSite.asVector()));
  box.setColorIndex(3);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(box.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 6);
  AcGeVector3d sum;
  for (void* p : parts) {
    std::unique_ptr<AcDbRegion> face(AcDbRegion::cast(static_cast<AcRxObject*>(p)));
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(area(*face), 100, 1e-9);
    EXPECT_EQ(face->loops().size(), 1u);
    EXPECT_EQ(face->colorIndex(), 3);
    AcGeVector3d n;
    face->getNormal(n);
    AcDbExtents e;
    face->getGeomExtents(e);
    // Each face's normal points away from the box's centre.
    AcGePoint3d mid = e.minPoint() + (e.maxPoint() - e.minPoint()) / 2;
    EXPECT_GT((mid - kSite).dotProduct(n), 4.9);
    sum += n;
  }
  EXPECT_TRUE(sum.isZeroLength());
}

TEST(Solid3d, RegionsWithHolesExtrudeTaperedAndRevolve) {
  // A 10 x 10 square with a 2 x 2 hole in its middle.
  auto holed = [] {
    auto r = regionOf(rectangle(0, 0, 10, 10));
    auto hole = regionOf(rectangle(4, 4, 6, 6));
    EXPECT_EQ(r->booleanOper(AcDb::kBoolSubtract, hole.get()), Acad::eOk);
    return r;
  };
  // Tapered so that every side moves 1 into the material over the height 4: the
  // outside shrinks to 8 x 8 while the hole widens to 4 x 4, a frustum less an
  // upturned one.
  auto plate = holed();
  AcDb3dSolid hopper;
  ASSERT_EQ(hopper.extrude(plate.get(), 4, std::atan(0.25)), Acad::eOk);
  EXPECT_TRUE(closedMesh(hopper));
  EXPECT_NEAR(volume(hopper), 4.0 / 3 * (100 + 64 + 80) - 4.0 / 3 * (4 + 16 + 8), 1e-6);

  // Turned a full turn about a line 10 west of it: by Pappus, area times the path of
  // its centroid (the 64 facets fall short of the circle by a little).
  auto section = holed();
  AcDb3dSolid ring;
  ASSERT_EQ(ring.revolve(section.get(), kSite - AcGeVector3d(10, 0, 0), AcGeVector3d::kYAxis, 2 * M_PI), Acad::eOk);
  EXPECT_TRUE(closedMesh(ring));
  double pappus = 96 * 2 * M_PI * 15;
  EXPECT_NEAR(volume(ring), pappus * 64 / (2 * M_PI) * std::sin(2 * M_PI / 64), 1e-3 * pappus);
}

TEST(Solid3d, ShapesThatDoNotCloseAreRefused) {
  // A taper that closes a square ring up: the outside shrinks onto the widening hole,
  // no top is left. A square tapered to a point is a pyramid, though.
  auto ring = regionOf(rectangle(0, 0, 10, 10));
  auto hole = regionOf(rectangle(4, 4, 6, 6));
  ASSERT_EQ(ring->booleanOper(AcDb::kBoolSubtract, hole.get()), Acad::eOk);
  AcDb3dSolid solid;
  solid.createBox(1, 1, 1);
  EXPECT_EQ(solid.extrude(ring.get(), 4, std::atan(0.5)), Acad::eGeneralModelingFailure);
  EXPECT_NEAR(volume(solid), 1, 1e-12);  // left as it was
  auto square = regionOf(rectangle(0, 0, 10, 10));
  ASSERT_EQ(solid.extrude(square.get(), 5, std::atan(1.0)), Acad::eOk);
  EXPECT_TRUE(closedMesh(solid));
  EXPECT_NEAR(volume(solid), 100 * 5 / 3.0, 1e-6);

  // A triangle with one side on the axis turns into a cone that closes at its tip.
  auto profile = regionOf(outline({{0, 0}, {3, 0}, {0, 4}}));
  AcDb3dSolid cone;
  ASSERT_EQ(cone.revolve(profile.get(), kSite, AcGeVector3d::kYAxis, 2 * M_PI), Acad::eOk);
  EXPECT_TRUE(closedMesh(cone));
  double exact = M_PI * 9 * 4 / 3;
  EXPECT_NEAR(volume(cone), exact * 64 / (2 * M_PI) * std::sin(2 * M_PI / 64), 1e-9 * exact);
}

}  // namespace bodytest
