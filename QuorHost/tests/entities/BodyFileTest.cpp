// Bodies through the drawing file: the host reads back what it saved, and ezdxf finds
// each kind with its own data.
#include <string>
#include <vector>
#include "BodyFixture.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcBrBrep.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSurface.h"

namespace bodytest {

namespace {
// The database takes over the entity and it is closed here, so the caller's pointer must not be
// used again; the returned id is the way back to it.
AcDbObjectId append(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  space->close();
  return id;
}
// An object id belongs to one database, but the handle is written to the file, so the handle finds
// the same entity in the database read back. A null result covers a lost handle and a failed open
// alike. The caller closes what it gets.
template <class T>
T* openBack(AcDbDatabase& db, AcDbObjectId saved) {
  AcDbObjectId id;
  if (db.getAcDbObjectId(id, false, saved.handle()) != Acad::eOk) return nullptr;
  T* e = nullptr;
  return acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk ? e : nullptr;
}
}  // namespace

TEST(BodyFile, EveryBodyKindReadsBackAsItWasSaved) {
  std::string dir = quortest::FreshDir("bodies");
  AcDbDatabase db;
  auto plot = regionOf(rectangle(0, 0, 40, 30));
  auto pond = regionOf(rectangle(10, 10, 20, 20));
  // Leaves 40 × 30 - 10 × 10 = 1100 as the area, in two loops: the outline and the hole.
  ASSERT_EQ(plot->booleanOper(AcDb::kBoolSubtract, pond.get()), Acad::eOk);
  AcDbObjectId regionId = append(db, plot.release());
  AcDbObjectId discId = append(db, regionOf(new AcDbCircle(kSite + AcGeVector3d(0, 50, 0), AcGeVector3d::kZAxis, 10)).release());

  auto* wedge = new AcDb3dSolid;
  wedge->createWedge(4, 3, 2);
  wedge->transformBy(AcGeMatrix3d::translation(kSite.asVector() + AcGeVector3d(0, -20, 0)));
  AcDbObjectId solidId = append(db, wedge);

  // The sections are 5 apart in y and 3 in z, so the sheet between them is 10 long and hypot(5, 3)
  // wide. They live on the stack and are only lent to the loft.
  AcDbLine a(kSite + AcGeVector3d(0, -40, 0), kSite + AcGeVector3d(10, -40, 0)),
      b(kSite + AcGeVector3d(0, -35, 3), kSite + AcGeVector3d(10, -35, 3));
  AcArray<AcDbEntity*> sections, none;
  sections.append(&a), sections.append(&b);
  AcDbLoftOptions options;
  auto* sheet = new AcDbLoftedSurface;
  ASSERT_EQ(sheet->createLoftedSurface(sections, none, nullptr, options), Acad::eOk);
  // Different densities for u and v, so that a swap in the file would show.
  sheet->setUIsolineDensity(3);
  sheet->setVIsolineDensity(4);
  AcDbObjectId sheetId = append(db, sheet);
  AcDbSurface* plain = nullptr;
  {
    AcGePoint3dArray pts;
    AcArray<int32_t> faces;
    // The bits of i choose the corner of a cube of side 10: i = 5 has bits 1 and 4 set, giving
    // (10, -60, 10).
    for (int i = 0; i < 8; ++i) pts.append(kSite + AcGeVector3d(i & 1 ? 10 : 0, (i & 2 ? 10 : 0) - 60, i & 4 ? 10 : 0));
    // Each face is its corner count followed by that many vertex indices: six faces of 1 + 4
    // numbers make 30 entries.
    for (int f : {4, 0, 2, 3, 1, 4, 0, 1, 5, 4, 4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5, 4, 4, 5, 7, 6}) faces.append(f);
    auto* mesh = new AcDbSubDMesh;
    ASSERT_EQ(mesh->setSubDMesh(pts, faces, 0), Acad::eOk);
    mesh->convertToSurface(false, false, plain);
    // The mesh moves after the surface was made from it, so the two end up in different places and
    // the mesh's lowest y is 80 below the site's.
    mesh->transformBy(AcGeMatrix3d::translation({0, -20, 0}));
    append(db, mesh);
  }
  ASSERT_NE(plain, nullptr);
  plain->setUIsolineDensity(6);
  AcDbObjectId plainId = append(db, plain);
  auto* body = new AcDbBody;
  AcDb3dSolid tetra;
  {
    std::vector<AcGePoint3d> v{kSite + AcGeVector3d(0, -100, 0), kSite + AcGeVector3d(6, -100, 0),
                               kSite + AcGeVector3d(0, -94, 0), kSite + AcGeVector3d(0, -100, 6)};
    // Every three indices are one triangle. The tetrahedron has three edges of 6 at right angles,
    // so its volume is 6 · 6 · 6 / 6 = 36.
    body->cadhostSetMesh(v, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
  }
  AcDbObjectId bodyId = append(db, body);
  ASSERT_EQ(db.saveAs((dir + "/bodies.dxf").c_str()), Acad::eOk);

  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/bodies.dxf").c_str()), Acad::eOk) << back.lastFileError();
  if (auto* r = openBack<AcDbRegion>(back, regionId)) {
    EXPECT_NEAR(area(*r), 1100, 1e-6);
    EXPECT_EQ(r->loops().size(), 2u);
    AcBrBrep brep;
    ASSERT_EQ(brep.set(*r), AcBr::eOk);
    AcBr::Relation rel = AcBr::kUnknown;
    // (15, 15) is the middle of the pond. A region that had come back as its outline alone would
    // report it as inside.
    brep.getPointRelationToBrep(kSite + AcGeVector3d(15, 15, 0), rel);
    EXPECT_EQ(rel, AcBr::kOutside);  // the hole survived
    r->close();
  } else {
    ADD_FAILURE() << "no region";
  }
  if (auto* r = openBack<AcDbRegion>(back, discId)) {
    // Its boundary is still the circle, not the chords.
    AcBrBrep brep;
    ASSERT_EQ(brep.set(*r), AcBr::eOk);
    AcBr::Relation rel = AcBr::kUnknown;
    // The point is exactly 10 from the disc's centre. A boundary made of chords runs inside the
    // circle except at the chords' ends, so it would miss this point.
    double a = 1.4 * M_PI / 180;
    brep.getPointRelationToBrep(kSite + AcGeVector3d(10 * std::cos(a), 50 + 10 * std::sin(a), 0), rel);
    EXPECT_EQ(rel, AcBr::kBoundary);
    r->close();
  } else {
    ADD_FAILURE() << "no disc";
  }
  if (auto* s = openBack<AcDb3dSolid>(back, solidId)) {
    // A wedge is half its box: 4 · 3 · 2 / 2 = 12.
    EXPECT_NEAR(volume(*s), 12, 1e-9);
    EXPECT_TRUE(closedMesh(*s));
    s->close();
  } else {
    ADD_FAILURE() << "no solid";
  }
  if (auto* s = openBack<AcDbLoftedSurface>(back, sheetId)) {
    EXPECT_NEAR(area(*s), 10 * std::hypot(5.0, 3.0), 1e-6);
    EXPECT_EQ(s->uIsolineDensity(), 3);
    EXPECT_EQ(s->vIsolineDensity(), 4);
    s->close();
  } else {
    ADD_FAILURE() << "no lofted surface";
  }
  if (auto* s = openBack<AcDbSurface>(back, plainId)) {
    // Opening as AcDbSurface would also accept a derived class, so the exact class is compared.
    EXPECT_EQ(s->isA(), AcDbSurface::desc());
    EXPECT_NEAR(area(*s), 600, 1e-6);
    EXPECT_EQ(s->uIsolineDensity(), 6);
    s->close();
  } else {
    ADD_FAILURE() << "no surface";
  }
  if (auto* s = openBack<AcDbBody>(back, bodyId)) {
    EXPECT_NEAR(volume(*s), 36, 1e-9);
    AcDbVoidPtrArray faces;
    ASSERT_EQ(s->explode(faces), Acad::eOk);
    EXPECT_EQ(faces.length(), 4);
    // The exploded faces belong to the caller and are in no database.
    for (void* f : faces) delete static_cast<AcDbEntity*>(f);
    s->close();
  } else {
    ADD_FAILURE() << "no body";
  }

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "MESH":
        d = e.get_data()
        print("MESH", len(d.vertices), len(d.faces), sorted(set(len(f) for f in d.faces)), round(min(v[1] for v in d.vertices), 3))
    elif t in ("SURFACE", "LOFTEDSURFACE"):
        print(t, e.dxf.u_count, e.dxf.v_count)
    else:
        print(t)
)",
                                {dir + "/bodies.dxf"}, out),
            0)
      << out;
  // Searches for substrings, so the order of the entities doesn't matter. The plain surface's
  // second count is 0 because only its u density was set.
  for (const char* expected : {"errors 0", "REGION", "3DSOLID", "LOFTEDSURFACE 3 4", "SURFACE 6 0", "BODY",
                               "MESH 8 6 [4] 4000220.0"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;

  // A mesh as another program writes it reads into the host with its faces.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new()
m = doc.modelspace().add_mesh()
with m.edit_data() as d:
    d.vertices = [(500000, 4000000, 0), (500010, 4000000, 0), (500010, 4000010, 0), (500000, 4000010, 0), (500005, 4000005, 8)]
    d.faces = [(0, 3, 2, 1), (0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]
doc.saveas(sys.argv[1])
)",
                                {dir + "/pyramid.dxf"}, out),
            0)
      << out;
  AcDbDatabase peer(false);
  ASSERT_EQ(peer.readDxfFile((dir + "/pyramid.dxf").c_str()), Acad::eOk) << peer.lastFileError();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, peer.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  int meshes = 0;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* m = AcDbSubDMesh::cast(e)) {
      ++meshes;
      int32_t nf = 0;
      m->numOfFaces(nf);
      EXPECT_EQ(nf, 5);
      AcDb3dSolid* solid = nullptr;
      ASSERT_EQ(m->convertToSolid(false, false, solid), Acad::eOk);
      // The peer's pyramid has a base of 10 × 10 and a height of 8, so a third of 800. Its base is
      // listed in reverse, which makes all five faces look outwards.
      EXPECT_NEAR(volume(*solid), 100.0 * 8 / 3, 1e-6);
      // The solid was never appended, so the test has to delete it.
      delete solid;
    }
    e->close();
  }
  delete it;
  space->close();
  // Without this count, a file read with no mesh in it would pass the loop unchecked.
  EXPECT_EQ(meshes, 1);
}

}  // namespace bodytest
