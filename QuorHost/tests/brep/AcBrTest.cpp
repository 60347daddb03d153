// The boundary representation of bodies: where points lie, the walk from faces down to
// vertices, the 2-D mesh of the faces, and sub-entity paths by selection marker.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "cadhost/AcBrBrep.h"
#include "cadhost/AcBrMesh2d.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSubentId.h"
#include "cadhost/AcDbSurface.h"

namespace {
// Builds regions and solids at large site coordinates and checks their boundary representation
// against figures worked out by hand. A test sets an AcBrBrep from a body, then asks it where
// points lie or walks it with traversers, from faces to loops to edges and vertices. The mesh test
// adds up triangles and compares them with the body's area, and the last test reaches the same
// parts through selection markers on the body itself. The large coordinates make errors of
// rounding show.
const AcGePoint3d kBrepSite(512345.25, 4012345.75, 131.5);

// A plot of 40 by 30 with a pond of 10 by 10 cut out, so its area is 1200 - 100 = 1100. The
// polylines stay owned here; the regions made from them are new objects, which the caller of
// createFromCurves must delete.
std::unique_ptr<AcDbRegion> plotWithPond() {
  auto square = [](double x0, double y0, double x1, double y1) {
    auto* p = new AcDbPolyline;
    // The first pair names its type so that the element type of the list can be deduced; the
    // others are converted to it.
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
      p->addVertexAt(p->numVerts(), AcGePoint2d(kBrepSite.x + x, kBrepSite.y + y));
    p->setClosed(true);
    // Without the elevation the region would lie at z = 0 instead of in the plane of the site
    // point.
    p->setElevation(kBrepSite.z);
    return p;
  };
  std::unique_ptr<AcDbPolyline> outer(square(0, 0, 40, 30)), inner(square(10, 10, 20, 20));
  AcDbVoidPtrArray curves, regions;
  curves.append(outer.get()), curves.append(inner.get());
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  EXPECT_EQ(regions.length(), 2);
  // The regions come in the order of the curves: plot first, pond second.
  std::unique_ptr<AcDbRegion> plot(static_cast<AcDbRegion*>(regions[0])), pond(static_cast<AcDbRegion*>(regions[1]));
  EXPECT_EQ(plot->booleanOper(AcDb::kBoolSubtract, pond.get()), Acad::eOk);
  return plot;
}

// createBox centres the box on the origin, so after the move it reaches 5 to each side of the site
// point.
std::unique_ptr<AcDb3dSolid> siteBox() {
  auto box = std::make_unique<AcDb3dSolid>();
  box->createBox(10, 10, 10);
  box->transformBy(AcGeMatrix3d::translation(kBrepSite.asVector()));
  return box;
}

// Checks that the query itself succeeded; a failed one is reported here, apart from the comparison
// in the caller.
AcBr::Relation relation(const AcBrBrep& brep, const AcGePoint3d& p) {
  AcBr::Relation r = AcBr::kUnknown;
  EXPECT_EQ(brep.getPointRelationToBrep(p, r), AcBr::eOk);
  return r;
}
}  // namespace

TEST(AcBrBrep, PointsAgainstARegionWithAHoleAndAgainstASolid) {
  auto plot = plotWithPond();
  AcBrBrep brep;
  ASSERT_EQ(brep.set(*plot), AcBr::eOk);
  // The coordinates are offsets from the site point.
  struct Case {
    double x, y, z;
    AcBr::Relation expected;
  } cases[] = {
      {5, 5, 0, AcBr::kInside},      {15, 15, 0, AcBr::kOutside},    // in the pond
      {0, 0, 0, AcBr::kBoundary},    {25, 0, 0, AcBr::kBoundary},    // a corner, an outer edge
      {10, 12, 0, AcBr::kBoundary},  {41, 5, 0, AcBr::kOutside},     // the pond's shore, past the plot
      {5, 5, 0.01, AcBr::kOutside},  {39.999, 29.999, 0, AcBr::kInside},  // above it; just inside its corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(relation(brep, kBrepSite + AcGeVector3d(c.x, c.y, c.z)), c.expected) << c.x << "," << c.y << "," << c.z;

  auto box = siteBox();
  AcBrBrep solid;
  ASSERT_EQ(solid.set(*box), AcBr::eOk);
  EXPECT_EQ(relation(solid, kBrepSite), AcBr::kInside);
  // The half side is 5: 4.999 is still inside, exactly 5 is on the boundary and 5.001 is outside.
  EXPECT_EQ(relation(solid, kBrepSite + AcGeVector3d(4.999, -4.999, 4.999)), AcBr::kInside);
  EXPECT_EQ(relation(solid, kBrepSite + AcGeVector3d(5, 1, 2)), AcBr::kBoundary);
  EXPECT_EQ(relation(solid, kBrepSite + AcGeVector3d(5.001, 0, 0)), AcBr::kOutside);
  double v = 0, a = 0;
  ASSERT_EQ(solid.getVolume(v), AcBr::eOk);
  EXPECT_NEAR(v, 1000, 1e-6);
  ASSERT_EQ(solid.getSurfaceArea(a), AcBr::eOk);
  EXPECT_NEAR(a, 600, 1e-6);
  EXPECT_EQ(brep.getVolume(v), AcBr::eNotApplicable);  // a region holds no volume

  // The snapshot stays what it was when the body moves on.
  box->transformBy(AcGeMatrix3d::translation({100, 0, 0}));
  // The box now lies 100 away, so this point is inside only for the geometry taken at set.
  EXPECT_EQ(relation(solid, kBrepSite), AcBr::kInside);

  // What is no body, or an empty one, gives no representation.
  AcBrBrep none;
  AcDbLine line(kBrepSite, kBrepSite + AcGeVector3d(1, 0, 0));
  AcDb3dSolid empty;
  EXPECT_EQ(none.set(line), AcBr::eNotApplicable);
  EXPECT_EQ(none.set(empty), AcBr::eDegenerateTopology);
  // Starts as a valid answer, so that kUnknown afterwards proves the failing call reset it.
  AcBr::Relation r = AcBr::kInside;
  EXPECT_NE(none.getPointRelationToBrep(kBrepSite, r), AcBr::eOk);
  EXPECT_EQ(r, AcBr::kUnknown);
}

// A region made of a circle keeps the circle as its boundary: points on the circle
// between the chords' corners lie on it, points a little off it on either side do not.
TEST(AcBrBrep, ARoundRegionsBoundaryIsItsCircle) {
  AcDbCircle well(kBrepSite, AcGeVector3d::kZAxis, 10);
  AcDbVoidPtrArray curves, regions;
  curves.append(&well);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  std::unique_ptr<AcDbRegion> disc(static_cast<AcDbRegion*>(regions[0]));
  // Turns a radius and an angle in degrees into a point around the centre of the circle.
  auto at = [](double r, double degrees) {
    double a = degrees * M_PI / 180;
    return kBrepSite + AcGeVector3d(r * std::cos(a), r * std::sin(a), 0);
  };
  // The first pass tests the region as created, the second its clone.
  for (int pass = 0; pass < 2; ++pass) {
    AcBrBrep brep;
    ASSERT_EQ(brep.set(*disc), AcBr::eOk);
    // Between two corners a chord runs inside the circle, so a test against the chords alone would
    // put this point outside.
    EXPECT_EQ(relation(brep, at(10, 1.4)), AcBr::kBoundary);
    EXPECT_EQ(relation(brep, at(10, 91.4)), AcBr::kBoundary);
    EXPECT_EQ(relation(brep, at(9.99, 1.4)), AcBr::kInside);
    EXPECT_EQ(relation(brep, at(10.01, 1.4)), AcBr::kOutside);
    // A copy, as a kept entity is filed, knows the same.
    disc.reset(AcDbRegion::cast(disc->clone()));
    ASSERT_NE(disc, nullptr);
  }
}

TEST(AcBrBrep, FacesLoopsEdgesAndVerticesOfABody) {
  auto box = siteBox();
  AcBrBrep brep;
  ASSERT_EQ(brep.set(*box), AcBr::eOk);
  AcBrBrepFaceTraverser faces;
  ASSERT_EQ(faces.setBrep(brep), AcBr::eOk);
  int faceCount = 0;
  for (; !faces.done(); faces.next(), ++faceCount) {
    AcBrFace face;
    ASSERT_EQ(faces.getFace(face), AcBr::eOk);
    double a = 0;
    face.getSurfaceArea(a);
    EXPECT_NEAR(a, 100, 1e-9);
    AcGePlane plane;
    face.getPlane(plane);
    // The centre lies 5 behind each face, so a normal turned inward would give +5.
    EXPECT_NEAR(plane.signedDistanceTo(kBrepSite), -5, 1e-9);  // facing away from the centre
    AcBrFaceLoopTraverser loops;
    ASSERT_EQ(loops.setFace(face), AcBr::eOk);
    int loopCount = 0;
    for (; !loops.done(); loops.next(), ++loopCount) {
      AcBrLoop loop;
      loops.getLoop(loop);
      AcBrLoopEdgeTraverser edges;
      ASSERT_EQ(edges.setLoop(loop), AcBr::eOk);
      int edgeCount = 0;
      AcGePoint3d previousEnd;
      for (; !edges.done(); edges.next(), ++edgeCount) {
        AcBrEdge edge;
        edges.getEdge(edge);
        double len = 0;
        edge.getLength(len);
        EXPECT_NEAR(len, 10, 1e-9);
        AcBrVertex v1, v2;
        AcGePoint3d p1, p2;
        edge.getVertex1(v1), edge.getVertex2(v2);
        v1.getPoint(p1), v2.getPoint(p2);
        // Each edge must begin where the one before ended, so its vertices follow the direction of
        // the loop. The first edge has none to compare with.
        if (edgeCount > 0) { EXPECT_TRUE(p1.isEqualTo(previousEnd)); }  // the loop runs on
        previousEnd = p2;
      }
      EXPECT_EQ(edgeCount, 4);
    }
    EXPECT_EQ(loopCount, 1);
  }
  EXPECT_EQ(faceCount, 6);
  AcBrFace past;
  // The traverser stands past the last face, where it has nothing to hand out.
  EXPECT_NE(faces.getFace(past), AcBr::eOk);

  // The region's one face has the outer loop and the pond's.
  auto plot = plotWithPond();
  AcBrBrep flat;
  flat.set(*plot);
  AcBrBrepFaceTraverser ft;
  ft.setBrep(flat);
  AcBrFace face;
  ASSERT_EQ(ft.getFace(face), AcBr::eOk);
  AcBrFaceLoopTraverser lt;
  lt.setFace(face);
  int loops = 0;
  for (; !lt.done(); lt.next()) ++loops;
  EXPECT_EQ(loops, 2);
}

// A notch cut out of a corner: the top face is an L of six straight edges, whatever
// corners the cut left along them.
TEST(AcBrBrep, ACutFaceHasItsStraightEdgesWhole) {
  auto box = siteBox();
  AcDb3dSolid notch;
  notch.createBox(6, 6, 20);
  // The notch is 6 wide and centred on the box's vertical edge at (5, 5), so it covers 2 to 8 and
  // takes 3 by 3 off the corner. At 20 high it cuts through the full height.
  notch.transformBy(AcGeMatrix3d::translation(kBrepSite.asVector() + AcGeVector3d(5, 5, 0)));
  ASSERT_EQ(box->booleanOper(AcDb::kBoolSubtract, &notch), Acad::eOk);
  AcBrBrep brep;
  ASSERT_EQ(brep.set(*box), AcBr::eOk);
  AcBrBrepFaceTraverser faces;
  faces.setBrep(brep);
  int tops = 0, faceCount = 0;
  for (; !faces.done(); faces.next(), ++faceCount) {
    AcBrFace face;
    faces.getFace(face);
    AcGePlane plane;
    face.getPlane(plane);
    // Skips faces that do not point straight up; the bottom has a normal of z = -1 and is skipped
    // too.
    if (plane.normal().z < 1 - 1e-9) continue;
    ++tops;
    double a = 0;
    face.getSurfaceArea(a);
    EXPECT_NEAR(a, 100 - 9, 1e-6);
    AcBrFaceLoopTraverser lt;
    lt.setFace(face);
    AcBrLoop loop;
    ASSERT_EQ(lt.getLoop(loop), AcBr::eOk);
    AcBrLoopEdgeTraverser et;
    et.setLoop(loop);
    int edges = 0;
    double length = 0;
    for (; !et.done(); et.next(), ++edges) {
      AcBrEdge e;
      et.getEdge(e);
      double l = 0;
      e.getLength(l);
      length += l;
    }
    EXPECT_EQ(edges, 6);
    // The L measures 10 + 10 + 7 + 3 + 3 + 7 = 40 around, the same as the square before the cut.
    EXPECT_NEAR(length, 40, 1e-6);
  }
  EXPECT_EQ(tops, 1);
  // The six faces of the box and the two walls of the notch.
  EXPECT_EQ(faceCount, 8);
}

// As a model converter walks it: default controls, triangles, node by node.
TEST(AcBrMesh2d, TrianglesCoverEveryFace) {
  // First a flat region with a hole, then a sphere, whose faces are many and small.
  for (int which = 0; which < 2; ++which) {
    std::unique_ptr<AcDbMeshBody> body;
    if (which == 0) {
      body = plotWithPond();
    } else {
      auto ball = std::make_unique<AcDb3dSolid>();
      ball->createSphere(4);
      ball->transformBy(AcGeMatrix3d::translation(kBrepSite.asVector()));
      body = std::move(ball);
    }
    AcBrBrep brep;
    ASSERT_EQ(brep.set(*body), AcBr::eOk);
    AcBrMesh2dControl control;
    ASSERT_EQ(control.setMaxSubdivisions(0), AcBr::eOk);
    ASSERT_EQ(control.setMaxNodeSpacing(0), AcBr::eOk);
    ASSERT_EQ(control.setAngTol(0), AcBr::eOk);
    ASSERT_EQ(control.setDistTol(0), AcBr::eOk);
    ASSERT_EQ(control.setMaxAspectRatio(0), AcBr::eOk);
    ASSERT_EQ(control.setElementShape(AcBr::kAllTriangles), AcBr::eOk);
    AcBrMesh2dFilter filter;
    // The filter is given the address of brep, which must therefore live until the mesh is
    // generated.
    ASSERT_EQ(filter.insert(std::make_pair(&brep, control)), AcBr::eOk);
    AcBrMesh2d mesh;
    ASSERT_EQ(mesh.generate(filter), AcBr::eOk);
    AcBrMesh2dElement2dTraverser elements;
    ASSERT_EQ(elements.setMesh(mesh), AcBr::eOk);
    double sum = 0;
    int count = 0;
    for (; !elements.done(); elements.next(), ++count) {
      AcBrElement2dNodeTraverser nodes;
      // Takes the element at which the outer traverser stands, so the node traverser is set anew
      // for each element.
      ASSERT_EQ(nodes.setElement(elements), AcBr::eOk);
      std::vector<AcGePoint3d> pts;
      for (; !nodes.done(); nodes.next()) {
        AcBrNode node;
        AcGePoint3d p;
        nodes.getNode(node);
        ASSERT_EQ(node.getPoint(p), AcBr::eOk);
        pts.push_back(p);
      }
      ASSERT_EQ(pts.size(), 3u);
      // Half the length of the cross product is the triangle's area. Working with differences of
      // points removes the large site offset first.
      sum += 0.5 * (pts[1] - pts[0]).crossProduct(pts[2] - pts[0]).length();
    }
    double whole = 0;
    body->getArea(whole);
    // The tolerance is relative, as the two bodies differ in area.
    EXPECT_NEAR(sum, whole, 1e-9 * whole);
    // The body's list holds three entries for each triangle.
    EXPECT_EQ(count * 3, static_cast<int>(body->cadhostTriangles().size()));
    if (which == 0) { EXPECT_NEAR(whole, 1100, 1e-6); }
  }
  AcBrMesh2dControl control;
  EXPECT_EQ(control.setMaxNodeSpacing(-1), AcBr::eInvalidInput);
  EXPECT_EQ(control.setElementShape(AcBr::kAllQuadrilaterals), AcBr::eNotApplicable);
  AcBrMesh2dFilter empty;
  AcBrMesh2d mesh;
  EXPECT_EQ(mesh.generate(empty), AcBr::eInvalidInput);
  AcBrBrep unset;
  // A representation that was never set is refused on insertion, before any mesh is asked for.
  EXPECT_EQ(empty.insert(std::make_pair(&unset, control)), AcBr::eInvalidInput);
}

// The walk a converter makes over a body's markers: face paths first, each face handed
// out as a region; a face marker asked for edges or vertices gives those of the face.
TEST(SubentPaths, FacesEdgesAndVerticesByMarker) {
  auto box = siteBox();
  box->setColorIndex(4);
  int faces = 0;
  double total = 0;
  // Tries many more markers than the box has faces; those that name no face are skipped.
  for (intptr_t marker = 0; marker <= 1000; ++marker) {
    int n = 0;
    AcDbFullSubentPath* paths = nullptr;
    Acad::ErrorStatus es = box->getSubentPathsAtGsMarker(AcDb::kFaceSubentType, marker, AcGePoint3d::kOrigin,
                                                         AcGeMatrix3d::kIdentity, n, paths);
    if (es != Acad::eOk || n == 0) {
      // A request without a result leaves no array to delete.
      EXPECT_EQ(paths, nullptr);
      continue;
    }
    ASSERT_EQ(n, 1);
    EXPECT_EQ(paths[0].subentId().type(), AcDb::kFaceSubentType);
    // The part is a new entity owned by the caller, and the array of paths is a separate
    // allocation. The paths can be deleted while the part is still in use.
    std::unique_ptr<AcDbEntity> part(box->subentPtr(paths[0]));
    delete[] paths;
    auto* face = AcDbRegion::cast(part.get());
    ASSERT_NE(face, nullptr);
    double a = 0;
    face->getArea(a);
    total += a;
    // The part takes over the colour of its body.
    EXPECT_EQ(face->colorIndex(), 4);
    ++faces;
  }
  EXPECT_EQ(faces, 6);
  EXPECT_NEAR(total, 600, 1e-6);

  int n = 0;
  AcDbFullSubentPath* paths = nullptr;
  ASSERT_EQ(box->getSubentPathsAtGsMarker(AcDb::kEdgeSubentType, 1, kBrepSite, AcGeMatrix3d::kIdentity, n, paths), Acad::eOk);
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<AcDbEntity> part(box->subentPtr(paths[i]));
    auto* edge = AcDbLine::cast(part.get());
    ASSERT_NE(edge, nullptr);
    EXPECT_NEAR(edge->startPoint().distanceTo(edge->endPoint()), 10, 1e-9);
  }
  delete[] paths;
  ASSERT_EQ(box->getSubentPathsAtGsMarker(AcDb::kVertexSubentType, 6, kBrepSite, AcGeMatrix3d::kIdentity, n, paths),
            Acad::eOk);
  ASSERT_EQ(n, 4);
  std::unique_ptr<AcDbEntity> corner(box->subentPtr(paths[0]));
  delete[] paths;
  auto* point = AcDbPoint::cast(corner.get());
  ASSERT_NE(point, nullptr);
  // A corner lies 5 to either side of the centre, and which one comes first does not matter here.
  EXPECT_NEAR(std::fabs(point->position().x - kBrepSite.x), 5, 1e-9);
  EXPECT_EQ(box->getSubentPathsAtGsMarker(AcDb::kNullSubentType, 1, kBrepSite, AcGeMatrix3d::kIdentity, n, paths),
            Acad::eInvalidInput);
  // Other entities have no parts to hand out.
  AcDbLine line(kBrepSite, kBrepSite + AcGeVector3d(1, 0, 0));
  EXPECT_NE(line.getSubentPathsAtGsMarker(AcDb::kFaceSubentType, 1, kBrepSite, AcGeMatrix3d::kIdentity, n, paths), Acad::eOk);
  // The count is zero after a refused request, so a loop over n would do nothing.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(line.subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, 1)), nullptr);
}
