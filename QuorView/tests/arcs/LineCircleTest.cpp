/*
 * Checks the IsLineCircleIntersect and IsLineArcIntersect overloads, which differ in their
 * outputs: a plain yes or no, up to two points, or the point nearest to p1. One table of segments
 * against the unit circle drives the five forms together, so their answers must agree with each
 * other. Further tests cover what the table leaves out: different heights, tangents, the extend
 * flag, a start point on the circle and unusable numbers. An arc hit must pass the circle test and
 * also lie between the start and end angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArcsTestSupport.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;
// At y = 0.5 the circle has x = sqrt(1 - 0.25) = 0.8660.
const double kS = std::sqrt(0.75);  // half chord of the unit circle at y = +-0.5
const double kR = std::sqrt(0.5);

using arcstest::ExpectAt;

// Segment and unit circle at the origin, all lifted to the height of the run.
struct LineCircleCase {
  const char* name;
  double x1, y1, x2, y2;
  int nCircle;            // form 2 count
  double ax, ay, bx, by;  // form 2 outputs, as far as counted
  double start, end;      // arc for the arc forms
  int nArc;               // form 5 count without extension
  double arcX, arcY;      // form 5 first output when counted
  int nearX1;             // form 4 result
  double nearX, nearY;    // form 4 output
};

// The order of the form 2 points does not follow the segment's direction: both secant rows list
// -kS first, while the form 4 result moves from -kS to kS with p1. An arc excludes its end angles,
// so hits at angles 0 and pi on the arc from 0 to pi count for the circle but not for the arc. In
// the row with the mid point on the centre, the hit at 225 degrees lies within 90 to 270 and the
// one at 45 degrees does not.
const LineCircleCase kLineCircleCases[] = {
    {"secant", -2, 0.5, 2, 0.5, 2, -kS, 0.5, kS, 0.5, 0, kPi, 2, -kS, 0.5, 1, -kS, 0.5},
    {"secant reversed: nearer to the new p1", 2, 0.5, -2, 0.5, 2, -kS, 0.5, kS, 0.5, 0, kPi, 2, -kS,
     0.5, 1, kS, 0.5},
    {"secant below the arc", -2, -0.5, 2, -0.5, 2, kS, -0.5, -kS, -0.5, 0, kPi, 0, 0, 0, 0, 0, 0},
    {"one end inside", 0, 0.5, 2, 0.5, 1, kS, 0.5, 0, 0, 0, kPi, 1, kS, 0.5, 1, kS, 0.5},
    {"through the centre, towards the mid point first", -3, -3, 1, 1, 2, -kR, -kR, kR, kR, 0, kPi,
     1, kR, kR, 1, kR, kR},
    {"mid point on the centre", -2, -2, 2, 2, 2, kR, kR, -kR, -kR, kPi / 2, 3 * kPi / 2, 1, -kR,
     -kR, 1, -kR, -kR},
    {"candidates on the arc's end angles", -2, 0, 3, 0, 2, 1, 0, -1, 0, 0, kPi, 0, 0, 0, 0, 0, 0},
    {"wholly inside", -0.5, 0, 0.5, 0.2, 0, 0, 0, 0, 0, 0, kPi, 0, 0, 0, 0, 0, 0},
    {"wholly outside", -2, 2, 2, 2, 0, 0, 0, 0, 0, 0, kPi, 0, 0, 0, 0, 0, 0},
    {"short of the circle", -3, 0, -2, 0, 0, 0, 0, 0, 0, 0, kPi, 0, 0, 0, 0, 0, 0},
};

TEST(LineCircle, AllFormsAtGroundAndAtHeight) {
  for (double z : {0.0, 7.0}) {
    for (const LineCircleCase& c : kLineCircleCases) {
      const std::string at = std::string(c.name) + " at z " + std::to_string(z);
      const JPoint3d p1(c.x1, c.y1, z), p2(c.x2, c.y2, z), ctr(0, 0, z);

      // The yes or no form must agree with the counted form, which is why no separate expectation
      // is stored.
      EXPECT_EQ(CGeometry3D::IsLineCircleIntersect(p1, p2, ctr, 1), c.nCircle > 0 ? 1 : 0) << at;
      JPoint3d o1(99, 99, 99), o2(99, 99, 99);
      ASSERT_EQ(CGeometry3D::IsLineCircleIntersect(o1, o2, p1, p2, ctr, 1), c.nCircle) << at;
      // This form builds its points at height 0.
      if (c.nCircle >= 1) ExpectAt(o1, c.ax, c.ay, 0, at + " out1");
      if (c.nCircle >= 2) ExpectAt(o2, c.bx, c.by, 0, at + " out2");
      // Outputs beyond the returned count keep their old values, so a caller must read the count
      // first.
      if (c.nCircle < 2) ExpectAt(o2, 99, 99, 99, at + " out2 untouched");

      EXPECT_EQ(CGeometry3D::IsLineArcIntersect(p1, p2, ctr, 1, c.start, c.end), c.nArc > 0 ? 1 : 0)
          << at;
      JPoint3d near(99, 99, 99);
      ASSERT_EQ(CGeometry3D::IsLineArcIntersect(near, p1, p2, ctr, 1, c.start, c.end, 0), c.nearX1)
          << at;
      // Unlike form 2, the arc forms return points at the height of the run.
      if (c.nearX1) ExpectAt(near, c.nearX, c.nearY, z, at + " nearest");
      JPoint3d e1(99, 99, 99), e2(99, 99, 99);
      ASSERT_EQ(CGeometry3D::IsLineArcIntersect(e1, e2, p1, p2, ctr, 1, c.start, c.end, 0), c.nArc)
          << at;
      if (c.nArc >= 1) ExpectAt(e1, c.arcX, c.arcY, z, at + " arc out1");
    }
  }
}

TEST(LineCircle, SegmentAndCircleAtDifferentHeightsMeetInPlan) {
  // The heights differ by 11 with a radius of 1, so a distance measured in space would find no
  // hit.
  const JPoint3d p1(-2, 0.5, 7), p2(2, 0.5, 7), ctr(0, 0, -4);
  JPoint3d o1, o2;
  EXPECT_EQ(CGeometry3D::IsLineCircleIntersect(o1, o2, p1, p2, ctr, 1), 2);
  EXPECT_EQ(CGeometry3D::IsLineArcIntersect(p1, p2, ctr, 1, 0, kPi), 1);
  ASSERT_EQ(CGeometry3D::IsLineArcIntersect(o1, o2, p1, p2, ctr, 1, 0, kPi, 0), 2);
  ExpectAt(o1, -kS, 0.5, -4, "takes the centre's height");
  ExpectAt(o2, kS, 0.5, -4, "takes the centre's height");
}

TEST(LineCircle, TangentCountsForCirclesOnly) {
  for (double z : {0.0, 7.0}) {
    // The line y = 1 touches the circle at (0, 1), angle pi / 2, well inside the arc from 0 to pi.
    // The arc forms therefore refuse it for being a tangent and not for its angle, and extending
    // does not change that.
    const JPoint3d p1(-2, 1, z), p2(2, 1, z), ctr(0, 0, z);
    JPoint3d o1, o2;
    ASSERT_EQ(CGeometry3D::IsLineCircleIntersect(o1, o2, p1, p2, ctr, 1), 2);
    ExpectAt(o1, 0, 1, 0, "tangent point");
    ExpectAt(o2, 0, 1, 0, "tangent point twice");
    EXPECT_EQ(CGeometry3D::IsLineCircleIntersect(p1, p2, ctr, 1), 1);
    EXPECT_EQ(CGeometry3D::IsLineArcIntersect(p1, p2, ctr, 1, 0, kPi), 0);
    EXPECT_EQ(CGeometry3D::IsLineArcIntersect(o1, p1, p2, ctr, 1, 0, kPi, 0), 0);
    EXPECT_EQ(CGeometry3D::IsLineArcIntersect(o1, o2, p1, p2, ctr, 1, 0, kPi, 1), 0);
  }
}

TEST(LineCircle, ExtendAcceptsOnlyTheValueOne) {
  // A segment ending short of the circle, against an arc that holds neither point.
  const JPoint3d p1(-3, 0, 7), p2(-2, 0, 7), ctr(0, 0, 7);
  // The line y = 0 meets the circle at angles 0 and pi, both outside this arc, and both beyond the
  // segment's end at x = -2. Finding two points with the flag at 1 shows that it lifts the segment
  // limits and the arc limits alike.
  const double start = kPi / 4, end = kPi / 2;
  JPoint3d o1, o2;
  ASSERT_EQ(CGeometry3D::IsLineArcIntersect(o1, o2, p1, p2, ctr, 1, start, end, 1), 2);
  // Only opposite signs are required, so the order of the two points stays open.
  EXPECT_NEAR(std::fabs(o1.x), 1, 1e-9);
  EXPECT_NEAR(o1.x, -o2.x, 1e-9);
  EXPECT_NEAR(o1.z, 7, 1e-12);
  EXPECT_EQ(CGeometry3D::IsLineArcIntersect(o1, o2, p1, p2, ctr, 1, start, end, 2), 0);
  EXPECT_EQ(CGeometry3D::IsLineArcIntersect(o1, o2, p1, p2, ctr, 1, start, end, 0), 0);
}

TEST(LineCircle, NearestSkipsACandidateAtTheStart) {
  // p1 lies on the circle itself, so the hit at distance zero would win if it were not skipped.
  const JPoint3d p1(-kS, 0.5, 0), p2(2, 0.5, 0), ctr(0, 0, 0);
  JPoint3d out;
  ASSERT_EQ(CGeometry3D::IsLineArcIntersect(out, p1, p2, ctr, 1, 0, kPi, 0), 1);
  ExpectAt(out, kS, 0.5, 0, "the other point");
}

TEST(LineCircle, DegenerateInputFindsNothing) {
  const double nan = std::nan("");
  const JPoint3d p1(-2, 0.5, 0), p2(2, 0.5, 0), ctr(0, 0, 0);
  struct Case {
    const char* name;
    JPoint3d a, b, c;
    double r;
  } cases[] = {
      {"zero radius", p1, p2, ctr, 0},
      {"negative radius", p1, p2, ctr, -1},
      {"NaN radius", p1, p2, ctr, nan},
      {"NaN end", JPoint3d(nan, 0.5, 0), p2, ctr, 1},
      {"NaN centre", p1, p2, JPoint3d(0, nan, 0), 1},
      {"infinite end", JPoint3d(-INFINITY, 0.5, 0), p2, ctr, 1},
  };
  for (const Case& c : cases) {
    // The same outputs go through the three forms that write points, and the check after them
    // shows that none of these wrote to o1.
    JPoint3d o1(5, 5, 5), o2(5, 5, 5);
    EXPECT_EQ(CGeometry3D::IsLineCircleIntersect(c.a, c.b, c.c, c.r), 0) << c.name;
    EXPECT_EQ(CGeometry3D::IsLineCircleIntersect(o1, o2, c.a, c.b, c.c, c.r), 0) << c.name;
    EXPECT_EQ(CGeometry3D::IsLineArcIntersect(c.a, c.b, c.c, c.r, 0, kPi), 0) << c.name;
    EXPECT_EQ(CGeometry3D::IsLineArcIntersect(o1, c.a, c.b, c.c, c.r, 0, kPi, 0), 0) << c.name;
    EXPECT_EQ(CGeometry3D::IsLineArcIntersect(o1, o2, c.a, c.b, c.c, c.r, 0, kPi, 1), 0) << c.name;
    ExpectAt(o1, 5, 5, 5, std::string(c.name) + " untouched");
  }
  // A zero-length segment on the circle meets it at that point, without NaN.
  JPoint3d o1, o2;
  const JPoint3d on(0, 1, 0);
  // Both candidates fall on the one point, so it is counted twice, as for a tangent.
  const int n = CGeometry3D::IsLineCircleIntersect(o1, o2, on, on, ctr, 1);
  EXPECT_EQ(n, 2);
  ExpectAt(o1, 0, 1, 0, "zero-length segment");
}

}  // namespace
