#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JGeoRR.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::k2Pi;
using quortest::viewgeom::kPi;

using quortest::viewgeom::AngleDiff;

#define EXPECT_PT(p, ex, ey, tol) \
  do {                            \
    EXPECT_NEAR((p).x, ex, tol);  \
    EXPECT_NEAR((p).y, ey, tol);  \
  } while (0)

JGeoRR Element(JPoint3d start, double az, double len, double r1, double r2, int turn) {
  JGeoRR e(start, az, len, r1, r2, turn, 3, 3);
  e.Calc();
  return e;
}

TEST(JGeoRRTest, CurveTypesFollowTheRadii) {
  struct Case {
    double r1, r2;
    int type;
  } cases[] = {{0, 0, 0},     {100, 100, 1},  {0, 100, 2},    {100, 0, 2},
               {100, 200, 3}, {-100, 200, 4}, {100.000001, 100, 1}, {-50, -80, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(JGeoRR::JustCurveType(c.r1, c.r2), c.type) << c.r1 << " " << c.r2;
}

// A straight at 30 degrees: x grows by cos 30, y by sin 30 per unit length.
TEST(JGeoRRTest, StraightMapsDistanceAndPointBothWays) {
  const JGeoRR e = Element(JPoint3d(10, 20, 5), kPi / 6, 100, 0, 0, 0);
  EXPECT_EQ(e.m_nCurveType, 0);
  EXPECT_PT(e.m_ptEnd, 96.602540, 70, 1e-6);
  EXPECT_DOUBLE_EQ(e.m_ptEnd.z, 5);
  EXPECT_NEAR(e.m_dAzimuthEnd, kPi / 6, 1e-12);
  EXPECT_EQ(e.GetAngle(), 0);

  JPoint3d p;
  double az = -1;
  EXPECT_EQ(e.GetPtByLen(p, 40, &az), 1);
  EXPECT_PT(p, 44.641016, 40, 1e-6);
  EXPECT_NEAR(az, kPi / 6, 1e-12);

  // 7 to the left of the point at 40.
  double d = -1;
  int ok = 0;
  JPoint3d foot = e.Upright(JPoint3d(41.141016, 46.062178, 0), d, &ok);
  EXPECT_NEAR(d, 40, 1e-5);
  EXPECT_PT(foot, 44.641016, 40, 1e-5);
  EXPECT_EQ(ok, 1);
  // Beyond either end the foot stays on the element.
  EXPECT_NEAR(e.GetLcByPt(JPoint3d(200, 130, 0)), 100, 1e-9);
  EXPECT_NEAR(e.GetLcByPt(JPoint3d(-50, -10, 0)), 0, 1e-9);

  int status = -1;
  d = -1;
  JPoint3d x = e.Inter(JPoint3d(44.641016, -100, 0), JPoint3d(44.641016, -90, 0), d, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NEAR(d, 40, 1e-5);
  EXPECT_PT(x, 44.641016, 40, 1e-5);
}

// Quarter circle of radius 100 from the origin heading east: centre (0, 100).
TEST(JGeoRRTest, CircularArcMapsDistanceAndPointBothWays) {
  const double quarter = 100 * kPi / 2;
  const JGeoRR e = Element(JPoint3d(0, 0, 0), 0, quarter, 100, 100, 1);
  EXPECT_EQ(e.m_nCurveType, 1);
  EXPECT_PT(e.m_ptEnd, 100, 100, 1e-9);
  EXPECT_NEAR(e.m_dAzimuthEnd, kPi / 2, 1e-12);
  EXPECT_NEAR(e.GetAngle(), kPi / 2, 1e-12);
  EXPECT_PT(e.CirCen(), 0, 100, 1e-9);
  EXPECT_PT(e.CirCenSt(), 0, 100, 1e-9);
  EXPECT_PT(e.CirCenEd(), 0, 100, 1e-9);

  JPoint3d p;
  double az = 0;
  e.GetPtByLen(p, quarter / 2, &az);
  EXPECT_PT(p, 70.710678, 29.289322, 1e-6);
  EXPECT_NEAR(az, kPi / 4, 1e-12);

  double d = 0;
  int ok = 0;
  JPoint3d foot = e.Upright(JPoint3d(141.421356, -41.421356, 0), d, &ok);
  EXPECT_NEAR(d, quarter / 2, 1e-5);
  EXPECT_PT(foot, 70.710678, 29.289322, 1e-5);
  EXPECT_EQ(ok, 1);
  // Direction outside the sweep: the nearer end.
  EXPECT_NEAR(e.GetLcByPt(JPoint3d(-50, 50, 0)), 0, 1e-9);
  EXPECT_NEAR(e.GetLcByPt(JPoint3d(150, 120, 0)), quarter, 1e-9);

  // The vertical x = 50 meets the circle at y = 100 -+ 86.6; only the lower point lies
  // on the quarter, even when the line is given from above.
  int status = -1;
  d = -1;
  JPoint3d x = e.Inter(JPoint3d(50, 300, 0), JPoint3d(50, 250, 0), d, &status);
  EXPECT_EQ(status, 1);
  EXPECT_PT(x, 50, 13.397460, 1e-6);
  EXPECT_NEAR(d, 100 * kPi / 6, 1e-6);
}

TEST(JGeoRRTest, ClockwiseArcMirrorsAndLongArcKeepsCounting) {
  const double quarter = 100 * kPi / 2;
  const JGeoRR cw = Element(JPoint3d(0, 0, 0), 0, quarter, -100, -100, -1);
  EXPECT_PT(cw.m_ptEnd, 100, -100, 1e-9);
  EXPECT_NEAR(cw.m_dAzimuthEnd, 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(cw.GetAngle(), -kPi / 2, 1e-12);
  EXPECT_NEAR(cw.GetLcByPt(JPoint3d(141.421356, 41.421356, 0)), quarter / 2, 1e-5);

  // Three quarters of a turn: the point at five eighths lies at 135 degrees from the
  // centre, past the half turn.
  const JGeoRR loop = Element(JPoint3d(0, 0, 0), 0, 3 * quarter, 100, 100, 1);
  EXPECT_PT(loop.m_ptEnd, -100, 100, 1e-9);
  JPoint3d p;
  loop.GetPtByLen(p, 5 * quarter / 2, nullptr);
  EXPECT_PT(p, -70.710678, 170.710678, 1e-6);
  EXPECT_NEAR(loop.GetLcByPt(JPoint3d(-141.421356, 241.421356, 0)), 5 * quarter / 2, 1e-5);
}

// Clothoid out of a straight into radius 100 over 40: A^2 = 4000, x = l - l^5/(40A^4) +
// ..., y = l^3/(6A^2) - ..., tangent angle l^2/(2A^2).
TEST(JGeoRRTest, TransitionFromStraight) {
  const JGeoRR e = Element(JPoint3d(0, 0, 0), 0, 40, 0, 100, 1);
  EXPECT_EQ(e.m_nCurveType, 2);
  EXPECT_EQ(e.m_nSense, 1);
  EXPECT_NEAR(e.m_dA, std::sqrt(4000.0), 1e-9);
  EXPECT_PT(e.m_ptEnd, 39.840296, 2.659057, 1e-6);
  EXPECT_NEAR(e.m_dAzimuthEnd, 0.2, 1e-6);
  EXPECT_NEAR(e.GetAngle(), 0.2, 1e-12);
  EXPECT_PT(e.CirCenEd(), 19.973363, 100.665715, 1e-6);
  EXPECT_PT(e.CirCenSt(), 0, 0, 0);

  JPoint3d p;
  double az = 0;
  EXPECT_EQ(e.GetPtByLen(p, 20, &az), 1);
  EXPECT_PT(p, 19.995001, 0.333274, 1e-6);
  EXPECT_LT(AngleDiff(az, 0.05), 1e-6);

  // Local frame and drawing coordinates are inverse mappings.
  const JPoint3d back = e.GetPt00(e.GetPt(JPoint3d(12.5, -3.25, 0)));
  EXPECT_PT(back, 12.5, -3.25, 1e-9);
}

TEST(JGeoRRTest, TransitionVariants) {
  struct Case {
    const char* name;
    JPoint3d start;
    double az, len, r1, r2;
    int turn;
    double endX, endY, endAz, angle;
  } cases[] = {
      {"placed and turned", JPoint3d(100, 50, 0), 1.0, 40, 0, 100, 1, 119.288284, 84.961148, 1.2,
       0.2},
      {"mirrored", JPoint3d(0, 0, 0), 0, 40, 0, -100, -1, 39.840296, -2.659057, k2Pi - 0.2, -0.2},
      {"curvature falling", JPoint3d(0, 0, 0), 0, 40, 100, 0, 1, 39.574416, 5.308992, 0.2, -0.2},
      // Curvature 1/200 -> 1/100 over 30: heading 30 * (1/200 + 1/100) / 2.
      {"between radii", JPoint3d(0, 0, 0), 0, 30, 200, 100, 1, 29.786771, 2.988327, 0.225, 0.225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JGeoRR e = Element(c.start, c.az, c.len, c.r1, c.r2, c.turn);
    EXPECT_PT(e.m_ptEnd, c.endX, c.endY, 1e-5);
    EXPECT_NEAR(e.m_dAzimuthEnd, c.endAz, 1e-6);
    EXPECT_NEAR(e.GetAngle(), c.angle, 1e-6);
    // The point at the full length is the end point.
    JPoint3d p;
    double az = 0;
    e.GetPtByLen(p, c.len, &az);
    EXPECT_PT(p, c.endX, c.endY, 1e-5);
    EXPECT_LT(AngleDiff(az, c.endAz), 1e-5);
  }
  const JGeoRR falling = Element(JPoint3d(0, 0, 0), 0, 40, 100, 0, 1);
  EXPECT_EQ(falling.m_nSense, -1);
  EXPECT_PT(falling.CirCenSt(), 0, 100, 1e-3);
  EXPECT_PT(falling.CirCenEd(), 0, 0, 0);
  const JGeoRR between = Element(JPoint3d(0, 0, 0), 0, 30, 200, 100, 1);
  EXPECT_NEAR(between.m_dFlatLs, 30, 1e-9);
  EXPECT_NEAR(between.m_dSharpLs, 60, 1e-9);
}

TEST(JGeoRRTest, HeightOfTheStartStaysOnTheEndOnly) {
  const JGeoRR e = Element(JPoint3d(0, 0, 10), 0, 40, 0, 100, 1);
  EXPECT_PT(e.m_ptEnd, 39.840296, 2.659057, 1e-6);
  EXPECT_EQ(e.m_ptEnd.z, 10);
  JPoint3d p;
  e.GetPtByLen(p, 40, nullptr);
  EXPECT_PT(p, 39.840296, 2.659057, 1e-6);
  EXPECT_EQ(p.z, 0);
}

TEST(JGeoRRTest, ZeroLengthTransitionIsAPointWithATangent) {
  const JGeoRR e = Element(JPoint3d(5, 5, 0), 0.3, 0, 0, 100, 1);
  EXPECT_PT(e.m_ptEnd, 5, 5, 0);
  EXPECT_EQ(e.m_dAzimuthEnd, 0.3);
  EXPECT_PT(e.m_ptLocalStart, 5, 5, 0);
  EXPECT_EQ(e.m_dRotOffset, 0);
  JPoint3d p;
  e.GetPtByLen(p, 10, nullptr);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_PT(p, 5 + 10 * std::cos(0.3), 5 + 10 * std::sin(0.3), 1e-9);
}

// The true foot of (20, -30) on the transition lies where (p - P(l)) is normal to the
// tangent: l ~ 18.68, not the sample grid's 18.75.
TEST(JGeoRRTest, FootOnTransitionIsPerpendicular) {
  const JGeoRR e = Element(JPoint3d(0, 0, 0), 0, 40, 0, 100, 1);
  const JPoint3d p(20, -30, 0);
  double d = 0;
  int ok = 0;
  const JPoint3d foot = e.Upright(p, d, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_NEAR(d, 18.68, 0.01);
  JPoint3d onCurve;
  double az = 0;
  e.GetPtByLen(onCurve, d, &az);
  EXPECT_PT(foot, onCurve.x, onCurve.y, 1e-6);
  const double along = (p.x - foot.x) * std::cos(az) + (p.y - foot.y) * std::sin(az);
  EXPECT_NEAR(along, 0, 1e-4);

  // Points on the curve give back their own distance.
  for (double l : {0.0, 7.5, 20.0, 33.3, 40.0}) {
    JPoint3d q;
    e.GetPtByLen(q, l, nullptr);
    EXPECT_NEAR(e.GetLcByPt(q), l, 1e-5) << l;
  }
}

TEST(JGeoRRTest, InterOnTransitionAndMiss) {
  const JGeoRR e = Element(JPoint3d(0, 0, 0), 0, 40, 0, 100, 1);
  double d = 0;
  int status = -1;
  // The vertical through the point at 20.
  const JPoint3d x = e.Inter(JPoint3d(19.995001, -50, 0), JPoint3d(19.995001, 50, 0), d, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NEAR(d, 20, 1e-4);
  EXPECT_PT(x, 19.995001, 0.333274, 1e-5);

  d = 123;
  status = -1;
  const JPoint3d miss = e.Inter(JPoint3d(0, 50, 0), JPoint3d(10, 50, 0), d, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(d, 123);
  EXPECT_PT(miss, 0, 0, 0);
}

TEST(JGeoRRTest, RecomputingClearsEarlierResults) {
  JGeoRR e = Element(JPoint3d(0, 0, 0), 0, 40, 0, 100, 1);
  e.m_dR2 = std::numeric_limits<double>::quiet_NaN();
  e.Calc();
  EXPECT_EQ(e.m_nCurveType, -1);
  EXPECT_EQ(e.m_dA, 0);
  JPoint3d p(1, 1, 1);
  EXPECT_EQ(e.GetPtByLen(p, 20, nullptr), 0);
  EXPECT_PT(p, 0, 0, 0);
  const std::string text = e.GetDataString(";");
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text, "0;-1;0,0;0;40;0;0;1;0,0;0;0,0;0;0;0;0;0;0,0;0;0;3");
}

TEST(JGeoRRTest, UncomputedElementAnswersWithoutNaN) {
  const JGeoRR e;
  double d = 5;
  int ok = 1;
  const JPoint3d foot = e.Upright(JPoint3d(3, 4, 0), d, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(d, 0);
  EXPECT_PT(foot, 0, 0, 0);
  int status = 0;
  e.Inter(JPoint3d(0, -1, 0), JPoint3d(0, 1, 0), d, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(e.GetAngle(), 0);
}

// Out of a straight the shift point is (q, p) of the clothoid: q = 40/2 - 40^3/(240*100^2)
// + ..., p = 40^2/(24*100) - ...; straights and arcs have no shift.
TEST(JGeoRRTest, ShiftPointOfAWholeElement) {
  struct Case {
    double L, r1, r2, x, y;
  } cases[] = {{40, 0, 100, 19.973363, 0.665715}, {40, 0, 0, 0, 0}, {40, 100, 100, 0, 0}};
  for (const Case& c : cases) {
    const JPoint3d p = CGeometry3D::ClothoidCirCen(c.L, c.r1, c.r2, 3);
    EXPECT_PT(p, c.x, c.y, 1e-6);
  }
}

TEST(JGeoRRTest, TextFormRoundTrip) {
  JGeoRR reset;
  EXPECT_EQ(reset.GetDataString(";"), "0;-1;0,0;0;0;0;0;0;0,0;0;0,0;0;0;0;0;0;0,0;0;0;3");

  JGeoRR e = Element(JPoint3d(100, 50, 0), 1.23456789, 40, 0, 100, 1);
  e.m_dSpare = 2.5;
  const std::string text = e.GetDataString(";");
  JGeoRR back;
  back.SetDataString(text, ";");
  EXPECT_EQ(back.GetDataString(";"), text);
  EXPECT_EQ(back.m_dAzimuth, 1.234568);
  EXPECT_EQ(back.m_dSpare, 2.5);
  EXPECT_EQ(back.m_nCurveType, 2);
  EXPECT_EQ(back.m_nTerms, 3);
  // A restored element answers like the computed one, within the six decimals.
  JPoint3d a, b;
  e.GetPtByLen(a, 25, nullptr);
  back.GetPtByLen(b, 25, nullptr);
  EXPECT_PT(b, a.x, a.y, 1e-4);

  // Three pieces set the spare value, the curve type and the start point only.
  JGeoRR partial = e;
  partial.SetDataString("7;1;3,4", ";");
  EXPECT_EQ(partial.m_dSpare, 7);
  EXPECT_EQ(partial.m_nCurveType, 1);
  EXPECT_PT(partial.m_ptStart, 3, 4, 0);
  EXPECT_EQ(partial.m_dLength, 40);

  // Non-numbers in a stored text read as 0.
  JGeoRR odd;
  odd.SetDataString("nan;2;inf,1;x", ";");
  EXPECT_EQ(odd.m_dSpare, 0);
  EXPECT_EQ(odd.m_ptStart.x, 0);
  EXPECT_EQ(odd.m_ptStart.y, 1);
  EXPECT_EQ(odd.m_dAzimuth, 0);
}

}  // namespace

#undef EXPECT_PT
