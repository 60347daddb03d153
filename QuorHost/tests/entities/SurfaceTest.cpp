// Surfaces (lofted, thickened, turned into regions) and polygon meshes turned into
// solids or surfaces.
#include "BodyFixture.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSurface.h"

namespace bodytest {

TEST(Surface, LoftedBetweenTwoLinesThickensIntoASlab) {
  // A 10 x 5 sheet in the plane z = site z, between two lines 5 apart.
  AcDbLine a(kSite, kSite + AcGeVector3d(10, 0, 0)), b(kSite + AcGeVector3d(0, 5, 0), kSite + AcGeVector3d(10, 5, 0));
  AcArray<AcDbEntity*> sections, none;
  sections.append(&a), sections.append(&b);
  AcDbLoftOptions options;
  AcDbLoftedSurface sheet;
  ASSERT_EQ(sheet.createLoftedSurface(sections, none, nullptr, options), Acad::eOk);
  EXPECT_NEAR(area(sheet), 50, 1e-6);
  EXPECT_FALSE(closedMesh(sheet));

  struct Case {
    double thickness;
    bool both;
    double volume, zLow, zHigh;
  };
  for (const Case& c : {Case{0.5, true, 50, -0.5, 0.5}, Case{0.5, false, 25, 0, 0.5}, Case{-2, false, 100, -2, 0}}) {
    AcDb3dSolid* made = nullptr;
    ASSERT_EQ(sheet.thicken(c.thickness, c.both, made), Acad::eOk) << c.thickness;
    std::unique_ptr<AcDb3dSolid> slab(made);
    EXPECT_TRUE(closedMesh(*slab));
    EXPECT_NEAR(std::fabs(volume(*slab)), c.volume, 1e-6);
    EXPECT_GT(volume(*slab), 0);  // facing out
    AcDbExtents e;
    slab->getGeomExtents(e);
    EXPECT_NEAR(e.minPoint().z - kSite.z, c.zLow, 1e-9);
    EXPECT_NEAR(e.maxPoint().z - kSite.z, c.zHigh, 1e-9);
  }
  AcDb3dSolid* made = nullptr;
  EXPECT_EQ(sheet.thicken(0, true, made), Acad::eInvalidInput);
  EXPECT_EQ(made, nullptr);

  // A flat surface becomes one region of its whole area.
  AcArray<AcDbEntity*> regions;
  ASSERT_EQ(sheet.convertToRegion(regions), Acad::eOk);
  ASSERT_EQ(regions.length(), 1);
  EXPECT_NEAR(area(*AcDbRegion::cast(regions[0])), 50, 1e-6);
  delete regions[0];
}

TEST(Surface, ATubeThroughCirclesThickensClosedAndIsOpenAtItsEnds) {
  AcDbCircle c0(kSite, AcGeVector3d::kZAxis, 3), c1(kSite + AcGeVector3d(0, 0, 6), AcGeVector3d::kZAxis, 3);
  AcArray<AcDbEntity*> sections, none;
  sections.append(&c0), sections.append(&c1);
  AcDbLoftOptions options;
  AcDbLoftedSurface tube;
  ASSERT_EQ(tube.createLoftedSurface(sections, none, nullptr, options), Acad::eOk);
  double side = 128 * 2 * 3 * std::sin(M_PI / 128) * 6;  // the sampled circle's perimeter times the height
  EXPECT_NEAR(area(tube), side, 1e-6 * side);
  AcDb3dSolid* made = nullptr;
  ASSERT_EQ(tube.thicken(0.25, true, made), Acad::eOk);
  std::unique_ptr<AcDb3dSolid> pipe(made);
  EXPECT_TRUE(closedMesh(*pipe));
  EXPECT_NEAR(volume(*pipe), side * 0.5, 0.01 * side * 0.5);
  // Turned into regions face by face: as many regions as facets, the same area.
  AcArray<AcDbEntity*> regions;
  ASSERT_EQ(tube.convertToRegion(regions), Acad::eOk);
  EXPECT_EQ(regions.length(), 128);
  double sum = 0;
  for (AcDbEntity* r : regions) sum += area(*AcDbRegion::cast(r)), delete r;
  EXPECT_NEAR(sum, side, 1e-6 * side);
  // Isoline densities are kept.
  ASSERT_EQ(tube.setUIsolineDensity(0), Acad::eOk);
  ASSERT_EQ(tube.setVIsolineDensity(7), Acad::eOk);
  EXPECT_EQ(tube.vIsolineDensity(), 7);
  std::unique_ptr<AcDbLoftedSurface> copy(AcDbLoftedSurface::cast(tube.clone()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->vIsolineDensity(), 7);
  EXPECT_NEAR(area(*copy), side, 1e-6 * side);
}

namespace {
// A cube of side 10 at the site as a mesh whose faces each have corners of their own,
// as a model's faces are handed over; optionally without its top.
void cubeFaces(AcGePoint3dArray& points, AcArray<int32_t>& faces, bool withTop) {
  AcGePoint3d c[8];
  for (int i = 0; i < 8; ++i) c[i] = kSite + AcGeVector3d(i & 1 ? 10 : 0, i & 2 ? 10 : 0, i & 4 ? 10 : 0);
  int quads[6][4] = {{0, 2, 3, 1}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}, {4, 5, 7, 6}};
  for (int q = 0; q < (withTop ? 6 : 5); ++q) {
    faces.append(4);
    for (int k = 0; k < 4; ++k) {
      faces.append(points.length());
      points.append(c[quads[q][k]]);
    }
  }
}
}  // namespace

TEST(SubDMesh, AClosedMeshBecomesASolidAnOpenOneASurface) {
  AcGePoint3dArray points;
  AcArray<int32_t> faces;
  cubeFaces(points, faces, true);
  AcDbSubDMesh mesh;
  ASSERT_EQ(mesh.setSubDMesh(points, faces, 0), Acad::eOk);
  int32_t nf = 0, nv = 0;
  mesh.numOfFaces(nf), mesh.numOfVertices(nv);
  EXPECT_EQ(nf, 6);
  EXPECT_EQ(nv, 24);
  AcGeVector3dArray normals;
  AcGePoint3dArray textures;
  for (int i = 0; i < 24; ++i) normals.append(AcGeVector3d::kZAxis), textures.append(AcGePoint3d(i, 0, 0));
  EXPECT_EQ(mesh.setVertexNormalArray(normals), Acad::eOk);
  EXPECT_EQ(mesh.setVertexTextureArray(textures), Acad::eOk);
  mesh.setColorIndex(5);
  AcDb3dSolid* solid = nullptr;
  ASSERT_EQ(mesh.convertToSolid(false, false, solid), Acad::eOk);
  std::unique_ptr<AcDb3dSolid> cube(solid);
  EXPECT_TRUE(closedMesh(*cube));
  EXPECT_NEAR(volume(*cube), 1000, 1e-6);
  EXPECT_EQ(cube->colorIndex(), 5);
  // A copy keeps the normals and texture points; exploded, one 3-D face per face.
  std::unique_ptr<AcDbSubDMesh> copy(AcDbSubDMesh::cast(mesh.clone()));
  ASSERT_NE(copy, nullptr);
  AcGePoint3dArray copied;
  ASSERT_EQ(copy->getVertexTextureArray(copied), Acad::eOk);
  ASSERT_EQ(copied.length(), 24);
  EXPECT_DOUBLE_EQ(copied[23].x, 23);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(copy->explode(parts), Acad::eOk);
  EXPECT_EQ(parts.length(), 6);
  for (void* p : parts) delete static_cast<AcDbEntity*>(p);

  AcGePoint3dArray openPoints;
  AcArray<int32_t> openFaces;
  cubeFaces(openPoints, openFaces, false);
  AcDbSubDMesh box;
  ASSERT_EQ(box.setSubDMesh(openPoints, openFaces, 0), Acad::eOk);
  EXPECT_EQ(box.convertToSolid(false, false, solid), Acad::eDegenerateGeometry);
  EXPECT_EQ(solid, nullptr);
  AcDbSurface* surface = nullptr;
  ASSERT_EQ(box.convertToSurface(false, false, surface), Acad::eOk);
  std::unique_ptr<AcDbSurface> shell(surface);
  EXPECT_NEAR(area(*shell), 500, 1e-6);

  // Bad face lists and lists of the wrong length leave the mesh as it was.
  AcArray<int32_t> bad;
  for (int i : {3, 0, 1, 99}) bad.append(i);
  EXPECT_EQ(mesh.setSubDMesh(points, bad, 0), Acad::eInvalidInput);
  bad.removeAll();
  for (int i : {4, 0, 1, 2}) bad.append(i);
  EXPECT_EQ(mesh.setSubDMesh(points, bad, 0), Acad::eInvalidInput);
  EXPECT_EQ(mesh.setSubDMesh(points, faces, 2), Acad::eNotApplicable);
  normals.removeAt(0);
  EXPECT_EQ(mesh.setVertexNormalArray(normals), Acad::eInvalidInput);
  mesh.numOfFaces(nf);
  EXPECT_EQ(nf, 6);
  EXPECT_EQ(mesh.getVertexNormalArray(normals), Acad::eOk);
  EXPECT_EQ(normals.length(), 24);
}

}  // namespace bodytest
