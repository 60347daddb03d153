/*
 * Tests where CAcEntOpr finds two entities to meet: lines, circles, ellipses, polylines with arcs,
 * and the parts of block references. The expected points come from closed forms and are compared
 * as a set, because their order is not fixed. Found points are added to the caller's list, so
 * tests that reuse a list cut it to zero length between calls, and the return value tells whether
 * the call itself found any. Cases run at the origin and again shifted by kSite, with tolerances
 * scaled to the size of the shift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../CadStdTestUtil.h"
#include "MeasureTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

using measuretest::kSite;
using measuretest::Pline;

// Every wanted point found once, and nothing else; order aside.
void ExpectSamePoints(const AcArray<AcGePoint3d>& got, int from, std::vector<AcGePoint3d> want,
                      double tol, const char* what) {
  // Points before index from are left out of the comparison. A failed assertion here ends this
  // function, not the calling test.
  ASSERT_EQ(got.length() - from, static_cast<int>(want.size())) << what;
  for (int i = from; i < got.length(); ++i) {
    auto at = std::find_if(want.begin(), want.end(),
                           [&](const AcGePoint3d& w) { return w.distanceTo(got[i]) <= tol; });
    ASSERT_NE(at, want.end()) << what << ": unexpected " << got[i].x << ", " << got[i].y;
    // A matched point is removed from the local copy, so a point reported twice finds no partner
    // the second time. Together with the equal counts this makes the match one to one.
    want.erase(at);
  }
}

TEST(CAcEntOprIntersect, LinesCirclesAndArcSegmentsMeetWhereTheClosedFormsSay) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    const AcDbObjectId ms = d.db()->modelSpaceId();
    // Coordinates far from the origin are stored with coarser steps, so the allowed error grows
    // with the shift.
    const double tol = 1e-9 * std::max(1.0, at.length());
    const AcDbObjectId l1 =
        Append(ms, new AcDbLine(AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 10, 0) + at));
    const AcDbObjectId l2 =
        Append(ms, new AcDbLine(AcGePoint3d(0, 10, 0) + at, AcGePoint3d(10, 0, 0) + at));
    const AcDbObjectId l3 =
        Append(ms, new AcDbLine(AcGePoint3d(-8, 3, 0) + at, AcGePoint3d(8, 3, 0) + at));
    const AcDbObjectId c =
        Append(ms, new AcDbCircle(AcGePoint3d(0, 0, 0) + at, AcGeVector3d::kZAxis, 5));
    // The upper half circle of radius 2 about (2, 0): bulge -1 runs clockwise.
    const AcDbObjectId arcs = Append(ms, Pline({{0, 0}, {4, 0}}, {-1}, at));
    const AcDbObjectId c3 =
        Append(ms, new AcDbCircle(AcGePoint3d(0, 0, 0) + at, AcGeVector3d::kZAxis, 3));
    // Starts at x = -1, inside the ellipse, which limits the later ellipse case to one crossing.
    const AcDbObjectId l4 =
        Append(ms, new AcDbLine(AcGePoint3d(-1, 1, 0) + at, AcGePoint3d(5, 1, 0) + at));
    // The half axes are 5 and 2.5. At y = 1 the curve is at x = 5 * sqrt(1 - 1 / 6.25) = 5 *
    // sqrt(0.84), about 4.58; its mirror point at -4.58 lies off the line.
    const AcDbObjectId oval =
        Append(ms, new AcDbEllipse(AcGePoint3d(0, 0, 0) + at, AcGeVector3d::kZAxis,
                                   AcGeVector3d(5, 0, 0), 0.5));
    // The arc cases follow from (x - 2)^2 + y^2 = 4. At y = 1 this gives x = 2 - sqrt(3) and 2 +
    // sqrt(3), about 0.27 and 3.73, both on the line. Against the circle of radius 3, subtracting
    // the equations leaves 4x = 9, so x = 2.25 and y^2 = 4 - 0.0625; the negative y falls on the
    // missing lower half.
    struct Case {
      AcDbObjectId a, b;
      std::vector<AcGePoint3d> want;
      const char* what;
    } cases[] = {
        {l1, l2, {AcGePoint3d(5, 5, 0) + at}, "crossing lines"},
        {l3, c, {AcGePoint3d(-4, 3, 0) + at, AcGePoint3d(4, 3, 0) + at}, "line through a circle"},
        {c, l3, {AcGePoint3d(-4, 3, 0) + at, AcGePoint3d(4, 3, 0) + at}, "circle and line"},
        {arcs,
         l4,
         {AcGePoint3d(2 - std::sqrt(3.0), 1, 0) + at, AcGePoint3d(2 + std::sqrt(3.0), 1, 0) + at},
         "arc segment"},
        {oval,
         l4,
         {AcGePoint3d(5 * std::sqrt(0.84), 1, 0) + at},
         "ellipse (the line starts inside it)"},
        {arcs, c3, {AcGePoint3d(2.25, std::sqrt(4 - 0.0625), 0) + at}, "arc segment and circle"},
    };
    for (const Case& k : cases) {
      AcArray<AcGePoint3d> points;
      EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(k.a, k.b, points, 1e-6), 1) << k.what;
      ExpectSamePoints(points, 0, k.want, tol + 1e-9, k.what);
    }
    // Line and arc share their start at (0, 0), and the line also passes the arc's top at (2, 2).
    // The return value alone is checked, so the number of points is left open.
    AcArray<AcGePoint3d> none;
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(l1, arcs, none, 1e-6), 1)
        << "they meet at the start";
    // Emptied so that the check after the miss below sees what that call adds and nothing older.
    none.setLogicalLength(0);
    const AcDbObjectId far =
        Append(ms, new AcDbLine(AcGePoint3d(20, 20, 0) + at, AcGePoint3d(30, 20, 0) + at));
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(far, c, none, 1e-6), 0);
    EXPECT_TRUE(none.isEmpty());
  }
}

// Thousands of pieces each way: every crossing once, by the closed form of each piece.
TEST(CAcEntOprIntersect, ManySegmentCurvesGiveEveryCrossingOnce) {
  WorkingDrawing d;
  const int n = 3000;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    const AcDbObjectId ms = d.db()->modelSpaceId();
    std::vector<AcGePoint2d> zig, flat, bumps;
    // The heights alternate between -1 and 1 at whole x, so each of the 3000 pieces crosses y =
    // 0.25 once.
    for (int i = 0; i <= n; ++i) zig.emplace_back(i, i % 2 ? 1.0 : -1.0);
    // 4200 pieces of length 5/7 cover the same 3000 units. Their joints never fall on a crossing
    // of the zigzag, so a crossing belongs to one piece of each curve.
    for (int i = 0; i <= 7 * n / 5; ++i) flat.emplace_back(i * 5.0 / 7.0, 0.25);
    std::vector<double> bulge;
    // Vertices 2 apart with bulges of -1 and 1 in turn: half circles of radius 1, the first above
    // the axis, the next below.
    for (int i = 0; i <= n / 2; ++i)
      bumps.emplace_back(2.0 * i, 0), bulge.push_back(i % 2 ? 1.0 : -1.0);
    const AcDbObjectId z = Append(ms, Pline(zig, {}, at, 3));
    const AcDbObjectId f = Append(ms, Pline(flat, {}, at, 3));
    const AcDbObjectId b = Append(ms, Pline(bumps, bulge, at, 3));
    std::vector<AcGePoint3d> want;
    for (int i = 0; i < n; ++i) {
      const double y0 = zig[i].y, y1 = zig[i + 1].y;
      // Linear interpolation along the piece. One that rises from -1 to 1 crosses at i + 0.625,
      // one that falls from 1 to -1 at i + 0.375.
      want.push_back(AcGePoint3d(i + (0.25 - y0) / (y1 - y0), 0.25, 3) + at);
    }
    AcArray<AcGePoint3d> points;
    ASSERT_EQ(CAcEntOpr::GetIntersectionPointsOf(z, f, points, 1e-7), 1);
    ExpectSamePoints(points, 0, want, 1e-8 * std::max(1.0, at.length()), "zigzag across a line");

    // Upper half circles (bulge -1) cut by y = 0.25 twice each; lower ones not at all.
    want.clear();
    // An upper half circle has its centre at x = 2i + 1 and meets y = 0.25 at sqrt(1 - 0.0625),
    // about 0.968, to either side. For i = 0 that is 0.032 and 1.968. With 750 upper arcs, 1500
    // points are wanted.
    for (int i = 0; i < n / 2; ++i)
      if (bulge[i] < 0)
        for (double s : {-1.0, 1.0})
          want.push_back(AcGePoint3d(2.0 * i + 1 + s * std::sqrt(1 - 0.0625), 0.25, 3) + at);
    points.setLogicalLength(0);
    ASSERT_EQ(CAcEntOpr::GetIntersectionPointsOf(b, f, points, 1e-7), 1);
    ExpectSamePoints(points, 0, want, 1e-8 * std::max(1.0, at.length()), "arcs across a line");

    // The same zigzag and line turned to run north: x and y swap roles.
    std::vector<AcGePoint2d> zigN, flatN;
    // After the swap the pieces of the line all share x = 0.25 and differ in y alone, so a search
    // that separates pieces by x gets no help from them. The call below also passes the line
    // first.
    for (const AcGePoint2d& p : zig) zigN.emplace_back(p.y, p.x);
    for (const AcGePoint2d& p : flat) flatN.emplace_back(p.y, p.x);
    const AcDbObjectId zn = Append(ms, Pline(zigN, {}, at, 3));
    const AcDbObjectId fn = Append(ms, Pline(flatN, {}, at, 3));
    want.clear();
    for (int i = 0; i < n; ++i) {
      const double y0 = zig[i].y, y1 = zig[i + 1].y;
      want.push_back(AcGePoint3d(0.25, i + (0.25 - y0) / (y1 - y0), 3) + at);
    }
    points.setLogicalLength(0);
    ASSERT_EQ(CAcEntOpr::GetIntersectionPointsOf(fn, zn, points, 1e-7), 1);
    ExpectSamePoints(points, 0, want, 1e-8 * std::max(1.0, at.length()), "running north");
  }
}

TEST(CAcEntOprIntersect, HeightsNearMissesEndContactsAndTheCallersList) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    const AcDbObjectId ms = d.db()->modelSpaceId();
    // In plan these two cross at (5, 5), but they lie 10 apart in height, far beyond the
    // tolerance.
    const AcDbObjectId low = Append(ms, Pline({{0, 0}, {10, 10}}, {}, at, 0));
    const AcDbObjectId high = Append(ms, Pline({{0, 10}, {10, 0}}, {}, at, 10));
    AcArray<AcGePoint3d> points;
    // Stands for a point the caller already had. It must survive both a miss and a hit, and must
    // not turn a miss into a 1.
    points.append(AcGePoint3d(1, 2, 3));
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(low, high, points, 0.001), 0)
        << "different heights";
    ASSERT_EQ(points.length(), 1);
    EXPECT_EQ(points[0], AcGePoint3d(1, 2, 3));

    // A line passing 0.5 mm above a circle's top meets it within a millimetre.
    const AcDbObjectId c =
        Append(ms, new AcDbCircle(AcGePoint3d(0, 0, 0) + at, AcGeVector3d::kZAxis, 5));
    // The gap above the circle's top at (0, 5) is 0.0005: within the first tolerance of 0.001,
    // beyond the second of 0.0001.
    const AcDbObjectId over =
        Append(ms, new AcDbLine(AcGePoint3d(-3, 5.0005, 0) + at, AcGePoint3d(3, 5.0005, 0) + at));
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(over, c, points, 0.001), 1)
        << "earlier points do not count";
    ASSERT_EQ(points.length(), 2);
    EXPECT_EQ(points[0], AcGePoint3d(1, 2, 3)) << "the caller's points stay first";
    EXPECT_LE(points[1].distanceTo(AcGePoint3d(0, 5, 0) + at), 0.001);
    // The list holds two points by now, yet the answer is 0, since this call adds none.
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(over, c, points, 0.0001), 0)
        << "too far for this tolerance";
    EXPECT_EQ(points.length(), 2);

    // End to end with a gap below the tolerance: one point, where they touch.
    const AcDbObjectId e1 =
        Append(ms, new AcDbLine(AcGePoint3d(0, -20, 0) + at, AcGePoint3d(10, -20, 0) + at));
    // Begins 0.0004 beyond the end of the first line, less than the tolerance of 0.001, and then
    // turns upwards, so the contact is a single place.
    const AcDbObjectId e2 =
        Append(ms, new AcDbLine(AcGePoint3d(10.0004, -20, 0) + at, AcGePoint3d(20, -15, 0) + at));
    AcArray<AcGePoint3d> touch;
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(e1, e2, touch, 0.001), 1);
    ASSERT_EQ(touch.length(), 1);
    EXPECT_LE(touch[0].distanceTo(AcGePoint3d(10, -20, 0) + at), 0.001);

    // A curve of no length meets nothing along another, and touches at an end.
    const AcDbObjectId dot =
        Append(ms, new AcDbLine(AcGePoint3d(5, -20, 0) + at, AcGePoint3d(5, -20, 0) + at));
    // The same kind of curve placed at the line's end, (10, -20), where end contact applies and
    // one point is reported.
    const AcDbObjectId endDot =
        Append(ms, new AcDbLine(AcGePoint3d(10, -20, 0) + at, AcGePoint3d(10, -20, 0) + at));
    touch.setLogicalLength(0);
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(dot, e1, touch, 0.001), 0);
    EXPECT_TRUE(touch.isEmpty());
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(e1, endDot, touch, 0.001), 1);
    ASSERT_EQ(touch.length(), 1);
    EXPECT_LE(touch[0].distanceTo(AcGePoint3d(10, -20, 0) + at), 1e-9 * std::max(1.0, at.length()));

    AcDbObjectId gone =
        Append(ms, new AcDbLine(AcGePoint3d(0, 10, 0) + at, AcGePoint3d(10, 0, 0) + at));
    ASSERT_EQ(CAcEntOpr::ClearEntity(gone), Acad::eOk);
    touch.setLogicalLength(0);
    // An erased entity and a null id are answered with 0, and the list stays empty.
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(gone, e1, touch, 0.001), 0);
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(AcDbObjectId(), e1, touch, 0.001), 0);
    EXPECT_TRUE(touch.isEmpty());
  }
}

TEST(CAcEntOprIntersect, BlockPartsMeetOtherEntitiesButNotOtherReferences) {
  WorkingDrawing d;
  const AcDbObjectId bar = cadstdtest::AddBlock(d.db(), "Bar");
  // Two upright bars of length 2, at x = 0 and x = 2 in the block's own coordinates.
  Append(bar, new AcDbLine(AcGePoint3d(0, -1, 0), AcGePoint3d(0, 1, 0)));
  Append(bar, new AcDbLine(AcGePoint3d(2, -1, 0), AcGePoint3d(2, 1, 0)));
  const AcDbObjectId ms = d.db()->modelSpaceId();
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    // Turned a quarter about its base: the bars lie along x at y = 0 and y = 2.
    auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin + at, bar);
    // The quarter turn takes (x, y) to (-y, x), so the bars now span x from -1 to 1. The upright
    // line at x = 0.5 must therefore meet them at (0.5, 0) and (0.5, 2), which also shows that the
    // parts are tested in their placed position.
    ref->setRotation(cadstdtest::kPi / 2);
    const AcDbObjectId r = Append(ms, ref);
    const AcDbObjectId across =
        Append(ms, new AcDbLine(AcGePoint3d(0.5, -5, 0) + at, AcGePoint3d(0.5, 5, 0) + at));
    AcArray<AcGePoint3d> points;
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(r, across, points, 1e-6), 1);
    ExpectSamePoints(points, 0, {AcGePoint3d(0.5, 0, 0) + at, AcGePoint3d(0.5, 2, 0) + at}, 1e-6,
                     "block parts");
    points.setLogicalLength(0);
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(across, r, points, 1e-6), 1) << "either way round";
    EXPECT_EQ(points.length(), 2);
    // Not turned, its first bar stands at x = 0.5 from y = -2 to 0 and so touches the first
    // reference's bar at (0.5, 0). The expected 0 therefore comes from both being references, not
    // from a lack of contact.
    const AcDbObjectId other =
        Append(ms, new AcDbBlockReference(AcGePoint3d(0.5, -1, 0) + at, bar));
    points.setLogicalLength(0);
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(r, other, points, 1e-6), 0);
    EXPECT_TRUE(points.isEmpty());
  }
}

TEST(CAcEntOprIntersect, ProjectedCrossingOfCurvesAtDifferentHeightsLeavesThemAsTheyWere) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    const AcDbObjectId ms = d.db()->modelSpaceId();
    // Rises from 0 to 50 over its length, so above the plan crossing at (5, 5) it is at height 25
    // while the line lies at 20. Seen in space they miss by more than the tolerance.
    AcGePoint3dArray rise;
    rise.append(AcGePoint3d(0, 0, 0) + at);
    rise.append(AcGePoint3d(10, 10, 50) + at);
    const AcDbObjectId p3 = Append(ms, new AcDb3dPolyline(AcDb::k3dSimplePoly, rise));
    const AcDbObjectId line =
        Append(ms, new AcDbLine(AcGePoint3d(0, 10, 20) + at, AcGePoint3d(10, 0, 20) + at));
    const AcDbObjectId raised = Append(ms, Pline({{0, 2}, {10, 2}}, {}, at, 7));
    AcArray<AcGePoint3d> direct;
    EXPECT_EQ(CAcEntOpr::GetIntersectionPointsOf(p3, line, direct, 1e-6), 0)
        << "they pass in space";
    // The projected form finds the crossing in plan and returns it at height 0 before the shift,
    // not at the height of either curve.
    AcArray<AcGePoint3d> plan = CAcEntOpr::ProjectedIntersection(p3, line);
    ExpectSamePoints(plan, 0, {AcGePoint3d(5, 5, 0) + at}, 1e-6, "plan crossing");
    // The line runs along x + y = 10, so at y = 2 it is at x = 8. The polyline's height of 7 does
    // not appear in the result.
    plan = CAcEntOpr::ProjectedIntersection(raised, line);
    ExpectSamePoints(plan, 0, {AcGePoint3d(8, 2, 0) + at}, 1e-6, "raised polyline");

    // Each of the three curves is opened again to see that flattening for the projection did not
    // reach the drawing: the line is still at 20, the polyline at 7, and the rising one ends at
    // 50.
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(l->startPoint().z, 20);
    l->close();
    AcDbPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, raised, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(pl->elevation(), 7) << "the drawing's polyline keeps its height";
    pl->close();
    AcDbCurve* c = nullptr;
    ASSERT_EQ(acdbOpenObject(c, p3, AcDb::kForRead), Acad::eOk);
    AcGePoint3d end;
    c->getEndPoint(end);
    EXPECT_EQ(end.z, 50);
    c->close();
    // A null id on one side gives an empty list.
    EXPECT_TRUE(CAcEntOpr::ProjectedIntersection(AcDbObjectId(), line).isEmpty());
  }
}

}  // namespace
