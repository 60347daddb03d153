// Polyline lengths, distances, parameters and closest points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PolyLineFixtures.h"

using polytest::Make;
using polytest::Near3;
using polytest::P;

namespace {

// Checks length, parameter and closest-point queries of JPolyLine against values worked out by
// hand. A parameter counts segments: its whole part is the segment index and its fraction the
// position along that segment, while a distance is path length from the start. The queries convert
// between points, parameters and distances, so some tests go there and back. Ell is an open path
// with two legs of 10, which puts its corner at parameter 1 and distance 10.
JPolyLine Ell() { return Make({P(0, 0), P(10, 0), P(10, 10)}); }

}  // namespace

TEST(JPolyLineMeasure, LengthAndEndParameterOfOpenAndClosedPolylines) {
  struct Case {
    const char* name;
    JPolyLine pl;
    double length, endParam;
  };
  JPolyLine filled = Make({P(0, 0), P(10, 0), P(10, 10)});
  filled.m_bFill = 1;
  // The closing side from (10, 10) to (0, 0) adds sqrt(200) and one parameter, for the fill flag
  // just as for the closed flag. It adds nothing when the last vertex already equals the first.
  // Bulge 1 over a chord of 10 is a half circle of radius 5.
  const Case cases[] = {
      {"open", Ell(), 20, 2},
      {"closed", Make({P(0, 0), P(10, 0), P(10, 10)}, {}, 1), 20 + std::sqrt(200.0), 3},
      {"filled", filled, 20 + std::sqrt(200.0), 3},
      {"closed, last equals first", Make({P(0, 0), P(10, 0), P(0, 0)}, {}, 1), 20, 2},
      {"half circle", Make({P(0, 0), P(10, 0)}, {1.0}), 5 * M_PI, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double length = -1, param = -1;
    EXPECT_EQ(c.pl.getEndDist(length, 1), 1);
    EXPECT_NEAR(length, c.length, 1e-9);
    EXPECT_EQ(c.pl.getEndParam(param), 1);
    EXPECT_EQ(param, c.endParam);
  }
  JPolyLine one = Make({P(3, 3)});
  double length = 5, param = 5;
  // A lone vertex has no length: the call reports 0 yet still overwrites the output, while its end
  // parameter is valid.
  EXPECT_EQ(one.getEndDist(length, 1), 0);
  EXPECT_EQ(length, 0.0);
  EXPECT_EQ(one.getEndParam(param), 1);
  EXPECT_EQ(param, 0.0);
  EXPECT_EQ(JPolyLine().getEndParam(param), 0);
}

TEST(JPolyLineMeasure, PointsAtParametersAndDistances) {
  const JPolyLine pl = Ell();
  struct Case {
    double value;
    JPoint3d atParam, atDist;
  };
  // Values before the start or past the end clamp to the end points. As a parameter 1.5 is halfway
  // up the second leg, as a distance it is still on the first.
  const Case cases[] = {
      {-1, P(0, 0), P(0, 0)},    {0, P(0, 0), P(0, 0)},      {0.5, P(5, 0), P(0.5, 0)},
      {1, P(10, 0), P(1, 0)},    {1.5, P(10, 5), P(1.5, 0)}, {2, P(10, 10), P(2, 0)},
      {10, P(10, 10), P(10, 0)}, {15, P(10, 10), P(10, 5)},  {25, P(10, 10), P(10, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    JPoint3d p(99, 99, 99);
    EXPECT_EQ(pl.getPointAtParam(c.value, p), 1);
    EXPECT_THAT(p, Near3(c.atParam, 1e-9));
    p = JPoint3d(99, 99, 99);
    EXPECT_EQ(pl.getPointAtDist(c.value, p, 1), 1);
    EXPECT_THAT(p, Near3(c.atDist, 1e-9));
  }
  JPoint3d p;
  EXPECT_EQ(pl.getPointAtParam(std::numeric_limits<double>::quiet_NaN(), p), 1);
  // This is far too large for an integer segment index, so it has to be clamped before any
  // conversion.
  EXPECT_EQ(pl.getPointAtParam(1e300, p), 1);
  EXPECT_THAT(p, Near3(P(10, 10), 0));
}

TEST(JPolyLineMeasure, ParameterAndDistanceOfPoints) {
  const JPolyLine pl = Ell();
  double param = 7;
  JPoint3d closest;
  EXPECT_EQ(pl.getParamAtPoint(P(10, 4), closest, param), 1);
  EXPECT_NEAR(param, 1.4, 1e-12);
  EXPECT_THAT(closest, Near3(P(10, 4), 1e-12));

  double dist = 0;
  EXPECT_EQ(pl.getDistAtPoint(P(3, -2), closest, dist, param, 1), 1);
  EXPECT_NEAR(dist, 3, 1e-12);
  EXPECT_NEAR(param, 0.3, 1e-12);
  EXPECT_THAT(closest, Near3(P(3, 0), 1e-12));
  // The distance is added to what the caller passed.
  dist = 100;
  // 100 passed in, plus 10 for the first leg and 4 up the second.
  pl.getDistAtPoint(P(10, 4), dist, 1);
  EXPECT_NEAR(dist, 114, 1e-12);

  // Outside the convex corner no segment has its foot: the corner vertex answers.
  param = 0;
  // The 0 means that no perpendicular foot was found, but closest and param are filled in all the
  // same.
  EXPECT_EQ(pl.getParamAtPoint(P(12, -2), closest, param), 0);
  EXPECT_EQ(param, 1.0);
  EXPECT_EQ(closest, P(10, 0));
  dist = 0;
  EXPECT_EQ(pl.getDistAtPoint(P(12, -2), closest, dist, param, 1), 0);
  EXPECT_NEAR(dist, 10, 1e-12);
  EXPECT_EQ(pl.getClosestPoint(P(12, -2), closest, 1), 0);
  EXPECT_EQ(closest, P(10, 0));
}

TEST(JPolyLineMeasure, ParametersCountSegmentsEvenWhereOneIsTooShortForAPiece) {
  // The repeated vertex makes a zero-length segment 1: parameters still count it, so a
  // parameter read from a point leads back to that point.
  JPolyLine pl = Make({P(0, 0), P(5, 0), P(5, 0), P(10, 0)});
  double param = 0, end = 0;
  EXPECT_EQ(pl.getParamAtPoint(P(7, 0), param), 1);
  // The point is 2 of 5 along segment 2, hence 2 + 0.4.
  EXPECT_NEAR(param, 2.4, 1e-12);
  JPoint3d p;
  EXPECT_EQ(pl.getPointAtParam(param, p), 1);
  EXPECT_THAT(p, Near3(P(7, 0), 1e-12));
  EXPECT_EQ(pl.getPointAtParam(1.5, p), 1);
  EXPECT_THAT(p, Near3(P(5, 0), 1e-12));
  pl.getEndParam(end);
  EXPECT_EQ(end, 3.0);
  double dist = 0;
  JPoint3d closest;
  // The result is the segment index with the zero-length one counted. Here dist is the gap to the
  // point, not a length along the path.
  EXPECT_EQ(pl.getClosestPointTo(P(7, 1), closest, dist, 0, 1), 2);
  EXPECT_NEAR(dist, 1, 1e-12);
}

TEST(JPolyLineMeasure, ClosedPolylineEndsWhereItStarted) {
  const JPolyLine square = Make({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, {}, 1);
  double end = 0;
  square.getEndParam(end);
  EXPECT_EQ(end, 4.0);
  JPoint3d p;
  square.getPointAtParam(3.5, p);
  EXPECT_THAT(p, Near3(P(0, 5), 1e-12));
  square.getPointAtParam(4, p);
  EXPECT_THAT(p, Near3(P(0, 0), 1e-12));
  // 45 exceeds the perimeter of 40 and stops at the end; wrapping round would give (5, 0).
  square.getPointAtDist(45, p, 1);
  EXPECT_THAT(p, Near3(P(0, 0), 1e-12));
  double param = 0;
  EXPECT_EQ(square.getParamAtPoint(P(-1, 2), param), 1);
  // The foot (0, 2) is 8 of 10 down the closing side, which is segment 3.
  EXPECT_NEAR(param, 3.8, 1e-12);
}

TEST(JPolyLineMeasure, ArcsAreMeasuredAlongTheirTravelDirection) {
  struct Case {
    double bulge;
    JPoint3d middle;
  };
  // A positive bulge bows to the right of the travel direction, a negative one left.
  for (const Case& c : {Case{1.0, P(5, -5)}, Case{-1.0, P(5, 5)}}) {
    SCOPED_TRACE(c.bulge);
    JPolyLine pl = Make({P(0, 0), P(10, 0), P(10, 10)}, {c.bulge});
    JPoint3d p;
    EXPECT_EQ(pl.getPointAtDist(2.5 * M_PI, p, 1), 1);
    EXPECT_THAT(p, Near3(c.middle, 1e-9));
    EXPECT_EQ(pl.getPointAtParam(0.5, p), 1);
    EXPECT_THAT(p, Near3(c.middle, 1e-9));
    double param = 0;
    EXPECT_EQ(pl.getParamAtPoint(c.middle, param), 1);
    EXPECT_NEAR(param, 0.5, 1e-9);
    double dist = 0;
    pl.getDistAtPoint(P(10, 3), dist, 1);
    EXPECT_NEAR(dist, 5 * M_PI + 3, 1e-9);
  }
}

TEST(JPolyLineMeasure, NearestSegmentWinsTiesInOrderAndFallsBackToVertices) {
  // (5, 5) lies 5 from both the first and the third segment of the square.
  JPolyLine square = Make({P(0, 0), P(10, 0), P(10, 10), P(0, 10)});
  JPoint3d closest;
  double dist = 0;
  EXPECT_EQ(square.getClosestPointTo(P(5, 5), closest, dist, 0, 1), 0);
  EXPECT_THAT(closest, Near3(P(5, 0), 1e-12));
  EXPECT_NEAR(dist, 5, 1e-12);
  // Beyond the open end no segment has its foot on it.
  EXPECT_EQ(square.getClosestPointTo(P(-3, 12), closest, dist, 0, 1), -1);
  // With the fourth argument 1 the vertices are tried too, and the result is then a vertex index,
  // not a segment index.
  EXPECT_EQ(square.getClosestPointTo(P(-3, 12), closest, dist, 1, 1), 3);
  EXPECT_EQ(closest, P(0, 10));

  JPolyLine one = Make({P(2, 2)});
  EXPECT_EQ(one.getClosestPoint(P(5, 5), closest, 1), 0);
  EXPECT_EQ(closest, P(2, 2));
}

TEST(JPolyLineMeasure, SortingAlongThePolylineUsesItsDistances) {
  JPolyLine pl = Ell();
  JPoint3dArray pts(P(10, 7), P(2, 0), P(10, 1), P(11, 0.5));
  // The feet lie at distances 2, 10.5, 11 and 17. Only the order changes: (11, 0.5) is not moved
  // onto the path.
  EXPECT_EQ(pl.SortPointByDist(pts), 1);
  EXPECT_EQ(pts[0], P(2, 0));
  EXPECT_EQ(pts[1], P(11, 0.5));
  EXPECT_EQ(pts[2], P(10, 1));
  EXPECT_EQ(pts[3], P(10, 7));
}
