/*
 * Tests whether points and curves lie inside other curves or regions, and how far points are from
 * a curve. Expected answers come from closed forms or from shapes simple enough to work out by
 * hand. Each test repeats its cases at the origin and shifted by kSite, so that precision lost at
 * large coordinates would show. Shapes reach the methods either as pointers to entities outside
 * the drawing, which the test must free, or as ids of entities appended to model space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../CadStdTestUtil.h"
#include "MeasureTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

using measuretest::kSite;
using measuretest::Pline;

// A stadium: the rectangle (0,0)-(20,10) with half circles of radius 5 on its short
// sides, run counter-clockwise (or clockwise).
AcDbPolyline* Stadium(const AcGeVector3d& at, bool clockwise) {
  // A bulge belongs to the segment that starts at its vertex, and 1 means a half circle run
  // counter-clockwise. So the segment from (20, 0) to (20, 10) swells out to x = 25, and the
  // closing one from (0, 10) to (0, 0) to x = -5. Run the other way round, the same outline needs
  // -1. The polyline is not in a database, so the caller deletes it.
  if (!clockwise) return Pline({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {0, 1, 0, 1}, at, 0, true);
  return Pline({{0, 0}, {0, 10}, {20, 10}, {20, 0}}, {-1, 0, -1, 0}, at, 0, true);
}

// Inside the stadium by its closed form: within the rectangle, or within 5 of the
// centre of either end.
bool InStadium(double x, double y) {
  // Points on the outline count as inside, hence the closed comparisons.
  if (x >= 0 && x <= 20 && y >= 0 && y <= 10) return true;
  return std::hypot(x - 20, y - 5) <= 5 || std::hypot(x, y - 5) <= 5;
}

TEST(CAcEntOprContain, PointsAgainstArcEdgesAreExactBothWaysRoundAndAtSite) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    for (bool cw : {false, true}) {
      AcDbPolyline* shape = Stadium(at, cw);
      // Just within and just beyond the arcs, far closer than any chord of a sampled arc.
      const double e = 1e-6;
      // (10, 10) and (25, 5) lie exactly on the outline and must give 1. (-1, 0.5) and (21, 0.2)
      // lie outside the rectangle but within the end circles: their distances from the centres are
      // about 4.61 and 4.90, both below 5.
      struct Probe {
        double x, y;
      } probes[] = {{10, 5},
                    {25 - e, 5},
                    {25 + e, 5},
                    {-5 + e, 5},
                    {-5 - e, 5},
                    {20 + 5 * std::cos(0.3) * (1 - e), 5 + 5 * std::sin(0.3) * (1 - e)},
                    {20 + 5 * std::cos(0.3) * (1 + e), 5 + 5 * std::sin(0.3) * (1 + e)},
                    {10, 10},
                    {25, 5},
                    {10, 10 + e},
                    {10, -e},
                    {30, 30},
                    {-1, 0.5},
                    {21, 0.2}};
      for (const Probe& p : probes) {
        const AcGePoint3d q = AcGePoint3d(p.x, p.y, 0) + at;
        EXPECT_EQ(CAcEntOpr::PtInCurve(shape, q), InStadium(p.x, p.y) ? 1 : 0)
            << (cw ? "clockwise " : "") << p.x << ", " << p.y;
      }
      // A grid of 35 by 15 points over the shape and a margin around it. The offsets 0.37 and 0.61
      // keep the samples off the whole-numbered straight edges, where rounding at the site could
      // tip the answer.
      for (int gx = -7; gx <= 27; ++gx)
        for (int gy = -2; gy <= 12; ++gy) {
          const double x = gx + 0.37, y = gy + 0.61;
          EXPECT_EQ(CAcEntOpr::PtInCurve(shape, AcGePoint3d(x, y, 0) + at), InStadium(x, y) ? 1 : 0)
              << x << ", " << y;
        }
      delete shape;
    }
    // Circle and arc share centre (1, 1) and radius 4, so (2, 2) is near the middle of both and
    // the circle's rightmost point is x = 5. Just the closed curve may answer 1.
    const AcDbObjectId circle = Append(
        d.db()->modelSpaceId(), new AcDbCircle(AcGePoint3d(1, 1, 0) + at, AcGeVector3d::kZAxis, 4));
    const AcDbObjectId arc =
        Append(d.db()->modelSpaceId(), new AcDbArc(AcGePoint3d(1, 1, 0) + at, 4, 0, 3));
    EXPECT_EQ(CAcEntOpr::PtInCurve(circle, AcGePoint3d(2, 2, 0) + at), 1);
    EXPECT_EQ(CAcEntOpr::PtInCurve(circle, AcGePoint3d(5 - 1e-6, 1, 0) + at), 1);
    EXPECT_EQ(CAcEntOpr::PtInCurve(circle, AcGePoint3d(5 + 1e-6, 1, 0) + at), 0);
    EXPECT_EQ(CAcEntOpr::PtInCurve(arc, AcGePoint3d(2, 2, 0) + at), 0)
        << "an open arc closes no area";
    EXPECT_EQ(CAcEntOpr::PtInCurve(AcDbObjectId(), AcGePoint3d(2, 2, 0) + at), 0);
    // A bow tie crossing itself: its two triangles are inside, the gaps between them not.
    std::unique_ptr<AcDbPolyline> tie(Pline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, at, 0, true));
    // The edges cross at (5, 5), leaving a left and a right triangle. (2, 5) and (8, 5) fall in
    // one each, while (5, 8) lies above the crossing, between them.
    EXPECT_EQ(CAcEntOpr::PtInCurve(tie.get(), AcGePoint3d(2, 5, 0) + at), 1);
    EXPECT_EQ(CAcEntOpr::PtInCurve(tie.get(), AcGePoint3d(8, 5, 0) + at), 1);
    EXPECT_EQ(CAcEntOpr::PtInCurve(tie.get(), AcGePoint3d(5, 8, 0) + at), 0);
    // Not flagged closed: an outline whose ends meet closes an area, one whose ends part does not.
    std::unique_ptr<AcDbPolyline> ring(Pline({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, {}, at, 0, false));
    std::unique_ptr<AcDbPolyline> hook(Pline({{0, 0}, {4, 0}, {4, 4}}, {}, at, 0, false));
    // (3, 1) lies in the triangle that both outlines trace; the answers differ because ring
    // returns to (0, 0) and hook stops at (4, 4).
    EXPECT_EQ(CAcEntOpr::PtInCurve(ring.get(), AcGePoint3d(3, 1, 0) + at), 1);
    EXPECT_EQ(CAcEntOpr::PtInCurve(hook.get(), AcGePoint3d(3, 1, 0) + at), 0);
  }
}

TEST(CAcEntOprContain, RegionsAnswerThroughTheirBoundaryRepresentation) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    std::unique_ptr<AcDbPolyline> square(
        Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, at, 0, true));
    AcDbVoidPtrArray curves, regions;
    // The array holds a plain pointer; square keeps ownership of the polyline and frees it at the
    // end of the pass.
    curves.append(square.get());
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    ASSERT_EQ(regions.length(), 1);
    // The new region comes back as an untyped pointer that the caller owns, so it goes straight
    // into a unique_ptr.
    std::unique_ptr<AcDbRegion> region(static_cast<AcDbRegion*>(regions[0]));
    EXPECT_EQ(CAcEntOpr::PtInBrep(region.get(), AcGePoint3d(5, 5, 0) + at), 1);
    EXPECT_EQ(CAcEntOpr::PtInBrep(region.get(), AcGePoint3d(10, 5, 0) + at), 1) << "boundary";
    EXPECT_EQ(CAcEntOpr::PtInBrep(region.get(), AcGePoint3d(11, 5, 0) + at), 0);
    // A list gives 1 when its points all lie inside, and an empty list gives 0. (1, 1) and (9, 9)
    // pass together, then one outside point, (-1, 9), turns the answer to 0.
    AcArray<AcGePoint3d> pts;
    EXPECT_EQ(CAcEntOpr::PtInBrep(region.get(), pts), 0) << "no points";
    pts.append(AcGePoint3d(1, 1, 0) + at);
    pts.append(AcGePoint3d(9, 9, 0) + at);
    EXPECT_EQ(CAcEntOpr::PtInBrep(region.get(), pts), 1);
    pts.append(AcGePoint3d(-1, 9, 0) + at);
    EXPECT_EQ(CAcEntOpr::PtInBrep(region.get(), pts), 0);
    EXPECT_EQ(CAcEntOpr::PtInBrep(nullptr, AcGePoint3d(5, 5, 0) + at), 0);
  }
}

// CurveInCurve takes the outer curve first. Testing end points or vertices is not enough to answer
// it, as the cases with the U and with the bulging arc show. The shapes overlap in model space,
// which does not matter because each call looks at one named pair.
TEST(CAcEntOprContain, CurvesInsideOthersByTheirWholeLength) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    const AcDbObjectId ms = d.db()->modelSpaceId();
    const AcDbObjectId bigCircle =
        Append(ms, new AcDbCircle(AcGePoint3d(0, 0, 0) + at, AcGeVector3d::kZAxis, 10));
    const AcDbObjectId smallRect =
        Append(ms, Pline({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {}, at, 0, true));
    const AcDbObjectId bigRect =
        Append(ms, Pline({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, {}, at, 0, true));
    const AcDbObjectId smallCircle =
        Append(ms, new AcDbCircle(AcGePoint3d(3, 3, 0) + at, AcGeVector3d::kZAxis, 1));
    // A U: the notch x in (4, 6), y above 2 is outside.
    const AcDbObjectId u =
        Append(ms, Pline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}}, {},
                         at, 0, true));
    // Both ends stand in the legs of the U, at x = 2 and x = 8, but the stretch from x = 4 to 6
    // crosses the notch at y = 8.
    const AcDbObjectId bridge =
        Append(ms, new AcDbLine(AcGePoint3d(2, 8, 0) + at, AcGePoint3d(8, 8, 0) + at));
    const AcDbObjectId leg =
        Append(ms, new AcDbLine(AcGePoint3d(2, 8, 0) + at, AcGePoint3d(2, 1, 0) + at));
    // Its ends sit on the two sides of the left leg, x = 0 and x = 4, so contact with the boundary
    // must not count as leaving.
    const AcDbObjectId edge =
        Append(ms, new AcDbLine(AcGePoint3d(0, 5, 0) + at, AcGePoint3d(4, 5, 0) + at));
    // An arc bulging out of the square between two points inside it.
    const AcDbObjectId bulging = Append(ms, Pline({{1, 9}, {9, 9}}, {-1}, at, 0, false));
    const AcDbObjectId square =
        Append(ms, Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, at, 0, true));
    // Circle and rectangle pairs appear in both size orders, so an answer that ignored which curve
    // is the outer one would fail.
    struct Case {
      AcDbObjectId outer, inner;
      int want;
      const char* what;
    } cases[] = {
        {bigCircle, smallRect, 1, "rectangle in a circle"},
        {bigRect, smallCircle, 1, "circle in a rectangle"},
        {smallCircle, bigRect, 0, "rectangle around a circle"},
        {smallRect, bigCircle, 0, "circle around a rectangle"},
        {u, bridge, 0, "both ends inside, the middle across the notch"},
        {u, leg, 1, "a leg of the U"},
        {u, edge, 1, "along the boundary counts as inside"},
        {square, bulging, 0, "an arc that leaves between inner vertices"},
        {bridge, leg, 0, "an open outer curve has no area"},
    };
    for (const Case& c : cases)
      EXPECT_EQ(CAcEntOpr::CurveInCurve(c.outer, c.inner), c.want) << c.what;
    EXPECT_EQ(CAcEntOpr::CurveInCurve(bigCircle, AcDbObjectId()), 0);
  }
}

TEST(CAcEntOprContain, NearestPointsAndDistancesAtSiteToAMillionthOfTheSize) {
  WorkingDrawing d;
  for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), kSite}) {
    const AcDbObjectId ms = d.db()->modelSpaceId();
    const AcDbObjectId line =
        Append(ms, new AcDbLine(AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 0, 0) + at));
    AcArray<AcGePoint3d> given;
    given.append(AcGePoint3d(5, 3, 0) + at);
    given.append(AcGePoint3d(12, 3, 0) + at);
    // The result holds one point for each given point, in the same order. (12, 3) lies beyond the
    // end of the line and must map to the end (10, 0), not to (12, 0).
    AcArray<AcGePoint3d> near = CAcEntOpr::GetClosestPoint(line, given);
    ASSERT_EQ(near.length(), 2);
    EXPECT_LE(near[0].distanceTo(AcGePoint3d(5, 0, 0) + at), 1e-6 * 10);
    EXPECT_LE(near[1].distanceTo(AcGePoint3d(10, 0, 0) + at), 1e-6 * 10)
        << "the line is not extended";
    EXPECT_NEAR(CAcEntOpr::GetDistanceTo(line, AcGePoint3d(5, 3, 0) + at), 3, 1e-6 * 10);

    // A road curve of radius 400 inside a polyline: the nearest point lies on the ray
    // from the centre.
    const double r = 400;
    // A bulge is the tangent of a quarter of the arc's angle, so tan(pi / 8) makes a quarter turn.
    // From (0, 0) to (400, 400) that gives centre (0, 400) and radius 400; a straight piece
    // follows to (800, 400).
    const AcDbObjectId road = Append(
        ms, Pline({{0, 0}, {400, 400}, {800, 400}}, {std::tan(cadstdtest::kPi / 8)}, at, 0, false));
    const AcGePoint3d centre = AcGePoint3d(0, 400, 0) + at;
    AcArray<AcGePoint3d> probes;
    // The first probe is outside the arc, about 461 from the centre, and the second inside, about
    // 141 from it. The third stands 20 above the straight piece, so its nearest point is directly
    // below.
    probes.append(AcGePoint3d(300, 50, 0) + at);
    probes.append(AcGePoint3d(100, 300, 0) + at);
    probes.append(AcGePoint3d(600, 420, 0) + at);
    near = CAcEntOpr::GetClosestPoint(road, probes);
    ASSERT_EQ(near.length(), 3);
    // The loop stops before the third probe, since the ray from the centre holds for the arc
    // alone. Tolerances are a millionth of the curve's size, here 800.
    for (int i = 0; i < 2; ++i) {
      const AcGeVector3d ray = (probes[i] - centre).normal();
      EXPECT_LE(near[i].distanceTo(centre + ray * r), 1e-6 * 800) << i;
      EXPECT_NEAR(CAcEntOpr::GetDistanceTo(road, probes[i]),
                  std::fabs((probes[i] - centre).length() - r), 1e-6 * 800);
    }
    EXPECT_LE(near[2].distanceTo(AcGePoint3d(600, 400, 0) + at), 1e-6 * 800);

    // The cast picks the pointer overload. Without a curve the points come back as given, and the
    // distance is -1, a value no real distance can take.
    AcArray<AcGePoint3d> same = CAcEntOpr::GetClosestPoint(static_cast<AcDbCurve*>(nullptr), given);
    ASSERT_EQ(same.length(), 2);
    EXPECT_EQ(same[1], given[1]);
    EXPECT_EQ(CAcEntOpr::GetDistanceTo(static_cast<AcDbCurve*>(nullptr), given[0]), -1);
    EXPECT_EQ(CAcEntOpr::GetDistanceTo(AcDbObjectId(), given[0]), -1);
    EXPECT_EQ(CAcEntOpr::GetClosestPoint(AcDbObjectId(), given).length(), 2);
  }
}

}  // namespace
