// A body's boundary data is read once per change of its mesh: after every kind of
// write, the answers must be those of a body freshly made from the mesh it now has.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cadhost/AcBrBrep.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbPolyline.h"

namespace {

// Checks that point containment answers follow each change made to a region or solid. A case
// builds a body, asks about each probe so that any boundary data held with it exists before the
// change, applies one write, and then compares the body with a new one given the same vertices and
// triangles. The comparison therefore needs no expected shape per case, just a count of differing
// answers. Regions and solids run the same scheme at the origin and at large site coordinates, and
// a last test does the like for a clone and its original.
AcBr::Relation RelationOf(const AcDbEntity& body, const AcGePoint3d& p) {
  AcBrBrep brep;
  EXPECT_EQ(brep.set(body), AcBr::eOk);
  AcBr::Relation rel = AcBr::kUnknown;
  EXPECT_EQ(brep.getPointRelationToBrep(p, rel), AcBr::eOk);
  return rel;
}

// The point is the lower left corner, not the centre as in Box, and its z becomes the polyline's
// elevation. The caller owns the region, which is null when no region came out.
std::unique_ptr<AcDbRegion> Square(const AcGePoint3d& at, double side) {
  AcDbPolyline pl;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
    pl.addVertexAt(pl.numVerts(), AcGePoint2d(at.x + x, at.y + y));
  pl.setClosed(true);
  pl.setElevation(at.z);
  AcDbVoidPtrArray curves, regions;
  curves.append(&pl);
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  EXPECT_EQ(regions.length(), 1);
  return std::unique_ptr<AcDbRegion>(regions.isEmpty() ? nullptr
                                                       : static_cast<AcDbRegion*>(regions[0]));
}

// A cube about its centre.
std::unique_ptr<AcDb3dSolid> Box(const AcGePoint3d& at, double side) {
  auto box = std::make_unique<AcDb3dSolid>();
  EXPECT_EQ(box->createBox(side, side, side), Acad::eOk);
  box->transformBy(AcGeMatrix3d::translation(at.asVector()));
  return box;
}

// Probes on a grid around the origin of the case, between the grid lines the changes
// move boundaries to.
std::vector<AcGePoint3d> Probes(const AcGePoint3d& at, bool solid) {
  std::vector<AcGePoint3d> pts;
  // Each axis takes 20 values from -9.5 to 19, which makes 400 probes. Regions are probed at the
  // plane's own height because a point off the plane counts as outside; solids are probed at 0.35,
  // within their height.
  for (double x = -9.5; x < 20; x += 1.5)
    for (double y = -9.5; y < 20; y += 1.5)
      pts.push_back(at + AcGeVector3d(x, y, solid ? 0.35 : 0));
  return pts;
}

template <class Body>
void ExpectAsFresh(const Body& changed, const std::vector<AcGePoint3d>& probes,
                   const std::string& what) {
  Body fresh;
  fresh.cadhostSetMesh(changed.cadhostVertices(), changed.cadhostTriangles());
  int differ = 0, inside = 0;
  for (const AcGePoint3d& p : probes) {
    const AcBr::Relation r = RelationOf(changed, p);
    differ += r != RelationOf(fresh, p);
    inside += r == AcBr::kInside;
  }
  EXPECT_EQ(differ, 0) << what;
  // Without an inside hit, two bodies that both answer outside everywhere would pass as equal.
  EXPECT_GT(inside, 0) << what;
}

TEST(MeshChange, EveryWriteOfARegionIsReadAgain) {
  for (const AcGePoint3d at : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 131.5)}) {
    struct Case {
      const char* what;
      std::function<void(AcDbRegion&)> change;
    };
    const std::vector<Case> cases = {
        {"moved",
         [&](AcDbRegion& r) { r.transformBy(AcGeMatrix3d::translation(AcGeVector3d(6, 3, 0))); }},
        {"scaled", [&](AcDbRegion& r) { r.transformBy(AcGeMatrix3d::scaling(2, at)); }},
        {"a hole cut",
         [&](AcDbRegion& r) {
           r.booleanOper(AcDb::kBoolSubtract, Square(at + AcGeVector3d(2, 2, 0), 4).get());
         }},
        {"another added",
         [&](AcDbRegion& r) {
           r.booleanOper(AcDb::kBoolUnite, Square(at + AcGeVector3d(8, 0, 0), 8).get());
         }},
        {"cut down",
         [&](AcDbRegion& r) {
           // The 0 to 10 square and the 4 to 12 one leave 4 to 10 on each axis, so inside probes
           // remain.
           r.booleanOper(AcDb::kBoolIntersect, Square(at + AcGeVector3d(4, 4, 0), 8).get());
         }},
        {"replaced",
         [&](AcDbRegion& r) {
           auto other = Square(at + AcGeVector3d(-8, -8, 0), 6);
           r.cadhostSetMesh(other->cadhostVertices(), other->cadhostTriangles());
         }},
    };
    for (const Case& c : cases) {
      auto region = Square(at, 10);
      const std::vector<AcGePoint3d> probes = Probes(at, false);
      // These queries must come before the change, or the comparison would not notice boundary
      // data left over from the earlier mesh.
      for (const AcGePoint3d& p : probes) RelationOf(*region, p);  // the index is made
      c.change(*region);
      ExpectAsFresh(*region, probes, c.what);
    }
  }
}

TEST(MeshChange, EveryWriteOfASolidIsReadAgain) {
  for (const AcGePoint3d at : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 131.5)}) {
    struct Case {
      const char* what;
      std::function<void(AcDb3dSolid&)> change;
    };
    const std::vector<Case> cases = {
        {"moved",
         [&](AcDb3dSolid& s) { s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(6, 3, 0))); }},
        {"made anew",
         [&](AcDb3dSolid& s) {
           // The new box lies about the origin, so it has to be moved to the site again before the
           // probes can meet it.
           s.createBox(16, 16, 16);
           s.transformBy(AcGeMatrix3d::translation(at.asVector()));
         }},
        {"a box cut out",
         [&](AcDb3dSolid& s) {
           // The cutter spans -1 to 5 and the box 0 to 10, so a notch of 0 to 5 is taken from one
           // corner at the probes' height.
           s.booleanOper(AcDb::kBoolSubtract, Box(at + AcGeVector3d(2, 2, 0), 6).get());
         }},
        {"a box added",
         [&](AcDb3dSolid& s) {
           s.booleanOper(AcDb::kBoolUnite, Box(at + AcGeVector3d(12, 4, 0), 8).get());
         }},
    };
    for (const Case& c : cases) {
      auto box = Box(at + AcGeVector3d(5, 5, 0), 10);
      const std::vector<AcGePoint3d> probes = Probes(at, true);
      for (const AcGePoint3d& p : probes) RelationOf(*box, p);
      c.change(*box);
      ExpectAsFresh(*box, probes, c.what);
    }
  }
}

// A copy answers for its own mesh, and the original is unchanged by changing it.
TEST(MeshChange, ACopyAndItsOriginalAnswerEachForItself) {
  auto region = Square(AcGePoint3d(512000, 4012000, 0), 10);
  const AcGePoint3d probe(512005, 4012005, 0);
  ASSERT_EQ(RelationOf(*region, probe), AcBr::kInside);
  std::unique_ptr<AcDbRegion> copy(static_cast<AcDbRegion*>(region->clone()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(RelationOf(*copy, probe), AcBr::kInside);
  // The square spans 50 less than its new place: x 512000 to 512010 becomes 512050 to 512060,
  // which leaves the probe at 512005 outside the copy.
  copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(50, 0, 0)));
  EXPECT_EQ(RelationOf(*copy, probe), AcBr::kOutside);
  EXPECT_EQ(RelationOf(*region, probe), AcBr::kInside);
}

}  // namespace
