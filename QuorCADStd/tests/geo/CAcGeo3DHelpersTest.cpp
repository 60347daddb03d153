/*
 * Checks plane geometry helpers, curve sampling and heights taken from elevation blocks against
 * answers worked out by hand. P moves local coordinates to a place, and the cases that loop over
 * kGeoPlaces expect the same local answer at both, so a helper that loses precision far from the
 * origin fails in the second pass. Several helpers change their arguments or report through
 * reference parameters, so the order of calls matters where one result feeds the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeNurbCurve2d.h"

namespace {

using cadstdtest::ExpectNear;
using cadstdtest::kPi;

// Every plan case runs at the origin and at survey coordinates with the same answers.
const AcGeVector3d kGeoPlaces[] = {AcGeVector3d(), AcGeVector3d(500000.25, 4000000.5, 0)};

// The height comes last so that plan cases can leave it out. The place is added to all three
// coordinates, but both places have z = 0 and heights stay as given.
AcGePoint3d P(double x, double y, const AcGeVector3d& at, double z = 0) {
  return AcGePoint3d(x, y, z) + at;
}

TEST(CAcGeo3DHelpers, SlopeAndSegmentIntersections) {
  double k;
  int vertical;
  // A vertical line has no finite slope, so the helper reports 1e10 and sets the flag. Callers can
  // test the flag instead of comparing k.
  CAcGeo3D::GetSlope(P(1, 1, {}), P(1, 5, {}), k, vertical);
  EXPECT_EQ(k, 1e10);
  EXPECT_EQ(vertical, 1);
  CAcGeo3D::GetSlope(P(1, 1, {}), P(5, 1, {}), k, vertical);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(vertical, 0);

  // The result tells where the meeting point lies, and swapping the segments swaps 3 and 4. In the
  // second case the lines y = x and y = 3 - x meet at (1.5, 1.5), past the ends of both segments,
  // yet the point is still reported. Collinear segments that share just one end count as a
  // crossing (1), not as an overlap (2).
  struct Case {
    double a[4], b[4];
    int result;
    double x, y;
  } cases[] = {
      {{0, 0, 2, 2}, {0, 2, 2, 0}, 1, 1, 1},      // crossing
      {{0, 0, 1, 1}, {3, 0, 2, 1}, 0, 1.5, 1.5},  // lines cross beyond both
      {{0, 0, 4, 0}, {1, 1, 1, 3}, 3, 1, 0},      // on the first only
      {{1, 1, 1, 3}, {0, 0, 4, 0}, 4, 1, 0},      // on the second only
      {{0, 0, 2, 0}, {1, 0, 3, 0}, 2, -7, -7},    // overlap: out untouched
      {{0, 0, 1, 0}, {1, 0, 2, 0}, 1, 1, 0},      // joined at an end
      {{0, 0, 1, 0}, {0, 1, 1, 1}, -1, -7, -7},   // parallel apart
  };
  for (const AcGeVector3d& at : kGeoPlaces)
    for (const Case& c : cases) {
      // The point (-7, -7) is a marker. Finding it again after results 2 and -1 shows that no
      // intersection was written.
      AcGePoint3d out = P(-7, -7, at);
      EXPECT_EQ(CAcGeo3D::GetLineInterSect(P(c.a[0], c.a[1], at), P(c.a[2], c.a[3], at),
                                           P(c.b[0], c.b[1], at), P(c.b[2], c.b[3], at), out),
                c.result)
          << c.a[0] << "," << c.a[1] << " at " << at.x;
      ExpectNear(out, P(c.x, c.y, at), "intersection");
    }
}

TEST(CAcGeo3DHelpers, LapoverJoinsCollinearSegmentsOnly) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    // The ends a and b are both input and output: the spans 0 to 2 and 1 to 3 join into 0 to 3. On
    // failure they must keep their values.
    AcGePoint3d a = P(0, 0, at), b = P(2, 0, at);
    EXPECT_EQ(CAcGeo3D::LineLapover(a, b, P(1, 0, at), P(3, 0, at)), 1);
    ExpectNear(a, P(0, 0, at), "a");
    ExpectNear(b, P(3, 0, at), "b");
    a = P(0, 0, at), b = P(2, 2, at);
    EXPECT_EQ(CAcGeo3D::LineLapover(a, b, P(0, 2, at), P(2, 0, at)), 0);
    ExpectNear(b, P(2, 2, at), "crossing segments are left alone");
  }
}

TEST(CAcGeo3DHelpers, PointInPolygonUsesTheSameMarginOnEverySide) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    AcArray<AcGePoint3d> square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
      square.append(P(x, y, at));
    // The near points lie 0.00005 from a side, 50 times this tolerance, so they must be judged by
    // their true position. A wider margin on one side would turn one of these answers over.
    const double tol = 1e-6;
    struct Case {
      double x, y;
      int in;
    } cases[] = {
        {0.5, 0.5, 1},      {2, 2, 0},         {1, 0.5, 1},  // on an edge
        {0.00005, 0.5, 1},  {0.5, 0.00005, 1},               // just inside the low sides
        {0.99995, 0.5, 1},  {0.5, 0.99995, 1},               // just inside the high sides
        {-0.00005, 0.5, 0}, {1.00005, 0.5, 0}, {0.5, -0.001, 0},
    };
    for (const Case& c : cases)
      EXPECT_EQ(CAcGeo3D::PtInPtArray(square, P(c.x, c.y, at), tol), c.in)
          << c.x << "," << c.y << " at " << at.x;
    // Repeating the first corner adds an edge of no length. The point tested is right beside that
    // corner, where such an edge could upset the answer.
    AcArray<AcGePoint3d> closed = square;
    closed.append(square.first());
    EXPECT_EQ(CAcGeo3D::PtInPtArray(closed, P(0.00005, 0.00005, at), tol), 1);

    // Triangles by their corners, either way round, closed or not.
    AcArray<AcGePoint3d> ccw, cw;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}}) ccw.append(P(x, y, at));
    for (int i = ccw.length() - 1; i >= 0; --i) cw.append(ccw[i]);
    // Each triangle is a copy, so closing it at the end of the first pass leaves ccw and cw alone.
    // The point (3, 3) lies inside the bounding box but past the long edge x + y = 4, while (2, 2)
    // is on that edge and counts as inside.
    for (AcArray<AcGePoint3d> tri : {ccw, cw}) {
      for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(CAcGeo3D::PtInPtArray(tri, P(1, 1, at), tol), 1);
        EXPECT_EQ(CAcGeo3D::PtInPtArray(tri, P(3, 3, at), tol), 0);
        EXPECT_EQ(CAcGeo3D::PtInPtArray(tri, P(2, 2, at), tol), 1) << "on the long edge";
        tri.append(tri.first());
      }
    }
    // Two corners enclose no area, so even a point midway between them is outside.
    AcArray<AcGePoint3d> two;
    two.append(P(0, 0, at));
    two.append(P(1, 1, at));
    EXPECT_EQ(CAcGeo3D::PtInPtArray(two, P(0.5, 0.5, at), tol), 0);
  }
}

TEST(CAcGeo3DHelpers, BulgesAndArcsConvertBothWays) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    AcGePoint3d c;
    double r, a0, a1;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180° and the radius is
    // half the chord of 2. The arc runs counter-clockwise from the left end at angle pi to the
    // right end at 0, passing below the chord.
    EXPECT_EQ(CAcGeo3D::PolyToArc(P(0, 0, at), P(2, 0, at), 1, c, r, a0, a1), 1);
    ExpectNear(c, P(1, 0, at), "half circle centre");
    EXPECT_NEAR(r, 1, 1e-9);
    EXPECT_NEAR(a0, kPi, 1e-9);
    EXPECT_NEAR(a1, 0, 1e-9);
    AcGePoint3d p1, p2;
    // The value passed in gives the direction by its sign, and the call then overwrites it with
    // the real bulge. It must be set again before each call that needs another direction.
    double bulge = 1;
    EXPECT_EQ(CAcGeo3D::ArcToPoly(c, r, a0, a1, p1, p2, bulge), 1);
    ExpectNear(p1, P(0, 0, at), "p1");
    ExpectNear(p2, P(2, 0, at), "p2");
    EXPECT_NEAR(bulge, 1, 1e-9);

    // The arc's height is 0.5 * 2 / 2 = 0.5 and the radius is 2 * (1 + 0.25) / (4 * 0.5) = 1.25.
    // The centre is then 1.25 - 0.5 = 0.75 above the chord.
    CAcGeo3D::PolyToArc(P(0, 0, at), P(2, 0, at), 0.5, c, r, a0, a1);
    ExpectNear(c, P(1, 0.75, at), "bulge 0.5");
    EXPECT_NEAR(r, 1.25, 1e-9);
    // The clockwise segment comes back with its sign; a long arc gives a bulge above 1.
    CAcGeo3D::PolyToArc(P(0, 0, at), P(2, 0, at), -0.5, c, r, a0, a1);
    ExpectNear(c, P(1, -0.75, at), "bulge -0.5");
    bulge = -1;
    CAcGeo3D::ArcToPoly(c, r, a0, a1, p1, p2, bulge);
    EXPECT_NEAR(bulge, -0.5, 1e-9);
    ExpectNear(p1, P(0, 0, at), "clockwise start");
    bulge = 1;
    // An arc of 270° has the bulge tan(67.5°), about 2.414.
    CAcGeo3D::ArcToPoly(P(0, 0, at), 1, 0, 1.5 * kPi, p1, p2, bulge);
    EXPECT_NEAR(bulge, std::tan(1.5 * kPi / 4), 1e-9);
  }
}

TEST(CAcGeo3DHelpers, FeetMirrorsParallelsAndSides) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    const AcGePoint3d a = P(0, 0, at), b = P(10, 0, at);
    // The point is 2 above the plan, but the foot takes the height of the line, here 0.
    ExpectNear(CAcGeo3D::GetUprightPoint(a, b, P(3, 4, at, 2)), P(3, 0, at), "foot");
    EXPECT_NEAR(CAcGeo3D::GetDistance(a, b, P(3, 4, at)), 4, 1e-9);
    ExpectNear(CAcGeo3D::GetMirrorPoint(a, b, P(3, 4, at)), P(3, -4, at), "mirror");
    // The side is seen looking from a to b: 1 is left, -1 right and 0 on the line.
    EXPECT_EQ(CAcGeo3D::PtUpDownLine(a, b, P(3, 4, at)), 1);
    EXPECT_EQ(CAcGeo3D::PtUpDownLine(a, b, P(3, -4, at)), -1);
    EXPECT_EQ(CAcGeo3D::PtUpDownLine(a, b, P(3, 0, at)), 0);
    AcGePoint3d q1, q2;
    CAcGeo3D::GetParallelLine(a, b, q1, q2, 2, 1);
    ExpectNear(q1, P(0, 2, at), "left");
    ExpectNear(q2, P(10, 2, at), "left");
    CAcGeo3D::GetParallelLine(a, b, q1, q2, 2, 0);
    ExpectNear(q1, P(0, -2, at), "right");
    // The area is signed: corners in counter-clockwise order give +0.5 and the reverse order -0.5.
    // Callers that need the size alone must drop the sign.
    EXPECT_NEAR(CAcGeo3D::GetAreaFromPt3(P(0.1, 0.1, at), P(1.1, 0.1, at), P(0.1, 1.1, at)), 0.5,
                1e-9);
    EXPECT_NEAR(CAcGeo3D::GetAreaFromPt3(P(0.1, 0.1, at), P(0.1, 1.1, at), P(1.1, 0.1, at)), -0.5,
                1e-9);
    EXPECT_NEAR(CAcGeo3D::GetAngleFromPt3(P(1, 0, at), P(0, 0, at), P(0, 1, at)), kPi / 2, 1e-9);
    // Three answers are kept apart: 1 on the segment, 0 on its line but past an end, and -1 off
    // the line.
    EXPECT_EQ(CAcGeo3D::PtInLine(a, b, P(5, 0, at), 1e-6), 1);
    EXPECT_EQ(CAcGeo3D::PtInLine(a, b, P(15, 0, at), 1e-6), 0);
    EXPECT_EQ(CAcGeo3D::PtInLine(a, b, P(5, 1, at), 1e-6), -1);
    // The two numbers weight the ends: (1 * 0 + 3 * 10) / 4 = 7.5, so the larger second weight
    // pulls the point towards b.
    ExpectNear(CAcGeo3D::GetLinePartPoint(a, b, 1, 3), P(7.5, 0, at), "part point");

    // The three corners lie on the plane z = 10 + x, so x = 1 gives 11. The height is both
    // returned and written into the point, whose own z plays no part.
    AcGePoint3d z = P(1, 1, at);
    EXPECT_NEAR(CAcGeo3D::GetPlanePointZValueByXYPoint(z, P(0, 0, at, 10), P(10, 0, at, 20),
                                                       P(0, 10, at, 10)),
                11, 1e-9);
    EXPECT_NEAR(z.z, 11, 1e-9);
  }
}

TEST(CAcGeo3DHelpers, RotateScaleAndPolarPoints) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    const AcGePoint3d base = P(1, 1, at, 5);
    // The base has no direction from itself, so turning it must return it exactly, without
    // rounding.
    AcGePoint3d p = base;
    CAcGeo3D::RotatePoint(base, p, 1);
    EXPECT_EQ(p, base);
    p = P(3, 1, at, 5);
    CAcGeo3D::RotatePoint(base, p, kPi / 2);
    ExpectNear(p, P(1, 3, at, 5), "counter-clockwise");
    // This point has height 0 and the base 5, so landing on the base shows that the height is
    // scaled too.
    p = P(3, 1, at);
    CAcGeo3D::ScalePoint(p, base, 0);
    ExpectNear(p, base, "factor 0 lands on the base");
    p = P(3, 1, at, 5);
    CAcGeo3D::ScalePoint(p, base, 1.5);
    ExpectNear(p, P(4, 1, at, 5), "scaled");
    ExpectNear(CAcGeo3D::Polar(base, kPi, 2), P(-1, 1, at, 5), "polar");
  }
  // Screen points get the opposite sign in y: an offset of (3, 0) turned a quarter
  // counter-clockwise as seen becomes (0, -3), so y is 10 - 3 = 7.
  CPoint q(13, 10);
  CAcGeo3D::RotatePoint(CPoint(10, 10), q, kPi / 2);
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 7) << "y runs down on the screen";
}

TEST(CAcGeo3DHelpers, SortsAndDeduplicatesLists) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    AcArray<AcGePoint3d> pts;
    for (double x : {3.0, 1.0, 2.0}) pts.append(P(x, 0, at));
    CAcGeo3D::SortPtInLine(pts, P(0, 0, at));
    EXPECT_EQ(pts[0], P(1, 0, at));
    EXPECT_EQ(pts[2], P(3, 0, at));

    // An arc from 270° through 0° to 90°: the point at 300° comes before the one at 30°.
    AcArray<AcGePoint3d> arc;
    const AcGePoint3d c = P(0, 0, at);
    for (double deg : {30.0, 300.0, 80.0})
      arc.append(c + AcGeVector3d(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180), 0));
    // The order follows the distance travelled from the start at 270°: 300° is 30° along, 30° is
    // 120° along and 80° is 170° along. Sorting by plain angle would put 30° first.
    CAcGeo3D::SortPtInArc(arc, c, 1.5 * kPi, 0.5 * kPi);
    EXPECT_NEAR(CAcGeo3D::GetAngle(c, arc[0], 1), 300 * kPi / 180, 1e-9);
    EXPECT_NEAR(CAcGeo3D::GetAngle(c, arc[2], 1), 80 * kPi / 180, 1e-9);

    AcArray<AcGePoint3d> dup;
    dup.append(P(1, 1, at));
    dup.append(P(2, 2, at));
    dup.append(P(1, 1, at));
    // The equal points are not neighbours, so comparing adjacent entries would miss them. The
    // first one stays and the order is kept; otherwise index 1 would hold (1, 1).
    CAcGeo3D::RemoveArraySamePoint(dup);
    ASSERT_EQ(dup.length(), 2);
    EXPECT_EQ(dup[1], P(2, 2, at));

    AcGePoint3d pa, pb;
    // The farthest pair of the points at x = 1, 2 and 3 is the two outer ones, 2 apart.
    CAcGeo3D::GetMaxDisPt(pts, pa, pb);
    EXPECT_EQ(CAcGeo3D::GetLength(pa, pb, 1), 2);
  }
}

TEST(CAcGeo3DHelpers, NeighbourPointsOnACurveWrapOnClosedCurves) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    AcDbLine line(P(0, 0, at), P(10, 0, at));
    AcGePoint3d before, after;
    // The neighbours lie 0.01 along the curve on either side of the base point.
    EXPECT_EQ(CAcGeo3D::GetCurveTwoNearPointByBasePoint(before, after, &line, P(5, 0, at)), 1);
    ExpectNear(before, P(4.99, 0, at), "before");
    ExpectNear(after, P(5.01, 0, at), "after");
    CAcGeo3D::GetCurveTwoNearPointByBasePoint(before, after, &line, P(0, 0, at));
    ExpectNear(before, P(0, 0, at), "an open curve stops at its start");

    AcDbCircle circle(P(0, 0, at), AcGeVector3d::kZAxis, 1);
    // The base point is where the circle starts and ends, so the point before it must come from
    // the curve's far end. On radius 1 a step of 0.01 moves y by sin(0.01), which is within the
    // tolerance.
    CAcGeo3D::GetCurveTwoNearPointByBasePoint(before, after, &circle, P(1, 0, at));
    EXPECT_NEAR(before.y - at.y, -0.01, 1e-4) << "a closed curve wraps back";
    EXPECT_NEAR(after.y - at.y, 0.01, 1e-4);
  }
}

TEST(CAcGeo3DHelpers, CharacteristicPointsOfPlaneCurves) {
  AcArray<AcGePoint2d> pts;
  AcGeLineSeg2d seg(AcGePoint2d(1, 2), AcGePoint2d(3, 4));
  CAcEntOpr::displayGeCurve2d(pts, &seg, 0);
  ASSERT_EQ(pts.length(), 2);
  EXPECT_EQ(pts[1], AcGePoint2d(3, 4));
  AcGeCircArc2d full(AcGePoint2d(5, 5), 2);
  // The list is not emptied between calls: the full circle adds three points to the segment's two,
  // and its centre arrives first, at index 2. A caller who wants only one curve's points must
  // start with an empty list.
  CAcEntOpr::displayGeCurve2d(pts, &full, 0);
  ASSERT_EQ(pts.length(), 5);
  EXPECT_EQ(pts[2], AcGePoint2d(5, 5));
  AcGeCircArc2d part(AcGePoint2d(5, 5), 2, 0, 1, AcGeVector2d::kXAxis, true);
  CAcEntOpr::displayGeCurve2d(pts, &part, 0);
  EXPECT_EQ(pts.length(), 5) << "an open arc adds nothing";
  // A null curve is accepted and adds nothing.
  CAcEntOpr::displayGeCurve2d(pts, nullptr, 0);
  EXPECT_EQ(pts.length(), 5);
}

// Elevation blocks around a point give it the height of their plane.
TEST(CAcGeo3DHelpers, HeightFromTheNearestElevationBlocks) {
  for (const AcGeVector3d& at : kGeoPlaces) {
    cadstdtest::WorkingDrawing d;
    const AcDbObjectId block = cadstdtest::AddBlock(d.db(), "GCPOINT");
    const AcDbObjectId other = cadstdtest::AddBlock(d.db(), "TREE");
    for (AcDbObjectId rec : {block, other})
      cadstdtest::Append(rec, new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 0.5));
    auto insert = [&](AcDbObjectId rec, AcGePoint3d where) {
      auto* ref = new AcDbBlockReference(where, rec);
      cadstdtest::Append(d.db()->modelSpaceId(), ref);
    };
    insert(block, P(0, 0, at, 10));
    insert(block, P(150, 0, at, 25));
    // This block is the nearest to the test point but has another name. Its height of 99 must
    // neither count as the third point nor tilt the plane.
    insert(other, P(10, 10, at, 99));
    // The height -1 is a marker which shows that a failed call leaves the point alone.
    AcGePoint3d p = P(20, 20, at, -1);
    EXPECT_EQ(CAcGeo3D::GetGcByPoint(p), 0) << "two elevation blocks are too few";
    EXPECT_EQ(p.z, -1);
    insert(block, P(0, 250, at, 10));
    insert(block, P(2000, 2000, at, 500));  // outside every square
    EXPECT_EQ(CAcGeo3D::GetGcByPoint(p), 1);
    // The blocks at heights 10, 25 and 10 span a plane that rises 15 over 150 in x and not at all
    // in y, so x = 20 gives 12. The far block at height 500 would spoil this if it were used.
    EXPECT_NEAR(p.z, 10 + 15.0 * 20 / 150, 1e-6);
  }
}

}  // namespace
