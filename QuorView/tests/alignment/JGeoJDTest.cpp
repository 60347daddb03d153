/*
 * Builds road-style corners as JGeoJD elements from a previous point, a corner, a next point, a
 * radius and two clothoid lengths, then checks what Calc derives and how the element answers
 * queries. The usual path is constructor, Calc, then GetPtByLen (chainage to point), Upright and
 * GetLcByPt (point to chainage) or Inter (line to chainage). Many expected numbers belong to the
 * single left turn of Left60, so changing that fixture shifts values in many tests. Chainage
 * counts from TS or from the previous point depending on the query, and the two differ by the
 * distance between those points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JGeoJD.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::k2Pi;
using quortest::viewgeom::kPi;

// Compares x and y only; z goes unchecked. The do/while makes both checks one statement, which the
// unbraced loop in CornerWithoutCurve needs. A tolerance of 0 demands equality, and p is evaluated
// twice, so it should have no side effects.
#define EXPECT_PT(p, ex, ey, tol) \
  do {                            \
    EXPECT_NEAR((p).x, ex, tol);  \
    EXPECT_NEAR((p).y, ey, tol);  \
  } while (0)

using quortest::viewgeom::AngleDiff;

// A left turn of 60 degrees, radius 100, clothoids of 40 on both sides. With A^2 = 4000:
// shift p = 40^2/(24*100) - 40^4/(2688*100^3) = 0.665715, q = 20 - 40^3/(240*100^2) +
// ... = 19.973363; T = (R + p) tan 30 + q = 78.092741; each clothoid turns 0.2, so the
// arc spans 60 degrees - 0.4 = 0.647198 and is 64.719755 long.
JGeoJD Left60(double r = 100) {
  // The outgoing leg (100, 173.205) is 200 long at 60 degrees, so both legs have the same length.
  // The last argument sets the decimals of the length texts.
  JGeoJD e(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(300, 173.20508075688772, 0), r, 40,
           40, 0, 0, 3, 3);
  e.Calc();
  return e;
}

TEST(JGeoJDTest, SymmetricClothoidArcClothoid) {
  const JGeoJD e = Left60();
  EXPECT_EQ(e.m_nTurn, 1);
  EXPECT_EQ(e.m_bArc, 1);
  EXPECT_NEAR(e.m_dAlpha, kPi / 3, 1e-12);
  EXPECT_NEAR(e.m_dQ1, 19.973363, 1e-6);
  EXPECT_NEAR(e.m_dP1, 0.665715, 1e-6);
  EXPECT_NEAR(e.m_dQ2, e.m_dQ1, 1e-12);
  EXPECT_NEAR(e.m_dP2, e.m_dP1, 1e-12);
  EXPECT_NEAR(e.m_dT1, 78.092741, 1e-6);
  EXPECT_NEAR(e.m_dT2, 78.092741, 1e-6);
  EXPECT_PT(e.m_ptTS, 121.907259, 0, 1e-6);
  EXPECT_PT(e.m_ptST, 239.046370, 67.630297, 1e-6);
  EXPECT_PT(e.m_ptSC, 161.747556, 2.659057, 1e-6);
  EXPECT_PT(e.m_ptCS, 216.823411, 34.457117, 1e-6);
  EXPECT_PT(e.m_ptCenter, 141.880622, 100.665715, 1e-6);
  // Arc angles are directions from the centre. TS side is straight below it at 3 pi / 2 =
  // 4.712389; the entry clothoid adds 0.2, and the sweep of 0.647198 leads on to the end angle.
  EXPECT_NEAR(e.m_dArcStart, 4.912389, 1e-6);
  EXPECT_NEAR(e.m_dArcEnd, 5.559587, 1e-6);
  EXPECT_NEAR(e.m_dBulge, std::tan(0.647198 / 4), 1e-6);
  EXPECT_NEAR(e.m_dArcLen, 64.719755, 1e-6);
  // The curve length includes both clothoids: 40 + 64.719755 + 40.
  EXPECT_NEAR(e.m_dCurveLen, 144.719755, 1e-6);
  // The degree sign is two UTF-8 bytes. The literal is split after it because a hex escape takes
  // in every hex digit that follows, so the 0 of the minutes would otherwise join the escape.
  EXPECT_EQ(e.m_sAlpha, "60\xC2\xB0" "0'0\"");
  EXPECT_EQ(e.m_sT, "78.093");
  EXPECT_EQ(e.m_sCurveLen, "144.720");
  // Distance from the corner to the arc: (R + p) / cos 30 - R = 116.239 - 100.
  EXPECT_EQ(e.m_sE, "16.239");
}

// Mirroring the next point across the incoming leg flips the y values and the signs of m_nTurn and
// m_dBulge, while lengths and their texts stay positive and unchanged.
TEST(JGeoJDTest, RightTurnMirrors) {
  JGeoJD e(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(300, -173.20508075688772, 0), 100, 40,
           40, 0, 0, 3, 3);
  e.Calc();
  EXPECT_EQ(e.m_nTurn, -1);
  EXPECT_PT(e.m_ptSC, 161.747556, -2.659057, 1e-6);
  EXPECT_PT(e.m_ptCS, 216.823411, -34.457117, 1e-6);
  EXPECT_PT(e.m_ptCenter, 141.880622, -100.665715, 1e-6);
  EXPECT_NEAR(e.m_dBulge, -std::tan(0.647198 / 4), 1e-6);
  EXPECT_NEAR(e.m_dCurveLen, 144.719755, 1e-6);
  EXPECT_EQ(e.m_sT, "78.093");
  EXPECT_EQ(e.m_sE, "16.239");
}

// With both clothoid lengths 0 there is no shift, so TS falls on SC and ST on CS, and T is simply
// 100 * tan 45 = 100.
TEST(JGeoJDTest, PlainCircularCurve) {
  JGeoJD e(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(200, 200, 0), 100, 0, 0, 0, 0, 3, 2);
  e.Calc();
  EXPECT_NEAR(e.m_dAlpha, kPi / 2, 1e-12);
  EXPECT_NEAR(e.m_dT1, 100, 1e-9);
  EXPECT_PT(e.m_ptTS, 100, 0, 1e-9);
  EXPECT_PT(e.m_ptSC, 100, 0, 1e-9);
  EXPECT_PT(e.m_ptST, 200, 100, 1e-9);
  EXPECT_PT(e.m_ptCS, 200, 100, 1e-9);
  EXPECT_PT(e.m_ptCenter, 100, 100, 1e-9);
  EXPECT_NEAR(e.m_dArcLen, 50 * kPi, 1e-9);
  EXPECT_NEAR(e.m_dBulge, std::tan(kPi / 8), 1e-9);
  // External distance 100*sqrt(2) - 100 with two decimals.
  EXPECT_EQ(e.m_sE, "41.42");
  EXPECT_EQ(e.m_sT, "100.00");
}

// Radius 0 means no arc: the tangent lengths become the full legs and every main point collapses
// onto the corner.
TEST(JGeoJDTest, CornerWithoutCurve) {
  const JGeoJD e = Left60(0);
  EXPECT_EQ(e.m_bArc, 0);
  EXPECT_NEAR(e.m_dT1, 200, 1e-9);
  EXPECT_NEAR(e.m_dT2, 200, 1e-9);
  EXPECT_EQ(e.m_sT, "200.000");
  for (const JPoint3d* p : {&e.m_ptTS, &e.m_ptST, &e.m_ptSC, &e.m_ptCS, &e.m_ptCenter})
    EXPECT_PT(*p, 200, 0, 0);
  // The numeric length still holds the two clothoid inputs, 40 + 40, although no curve is laid
  // out; the empty texts go with m_bArc being 0.
  EXPECT_EQ(e.m_dCurveLen, 80);
  EXPECT_EQ(e.m_sCurveLen, "");
  EXPECT_EQ(e.m_sE, "");
  // The run is the two legs: 50 past the corner along the outgoing tangent.
  JPoint3d p;
  double az = 0;
  EXPECT_EQ(e.GetPtByLen(p, 50, &e.m_ptPrev, &az), 1);
  EXPECT_PT(p, 50, 0, 1e-9);
  EXPECT_EQ(e.GetPtByLen(p, 250, &e.m_ptPrev, &az), 1);
  EXPECT_PT(p, 225, 43.301270, 1e-6);
  EXPECT_NEAR(az, kPi / 3, 1e-9);
}

// Seconds that round up to 60 must carry through minutes into degrees: 59 degrees 59' 59.6"
// becomes 60 degrees 0' 0", never 59' 60". The third case does the same for a value just short of
// 60 through floating-point error.
TEST(JGeoJDTest, DeflectionTextRoundsToTheSecond) {
  struct Case {
    double degrees;
    const char* text;
  } cases[] = {{59 + 59.0 / 60 + 59.6 / 3600, "60\xC2\xB0" "0'0\""},
               {30 + 15.0 / 60 + 20.4 / 3600, "30\xC2\xB0" "15'20\""},
               {59.99999999999999, "60\xC2\xB0" "0'0\""}};
  for (const Case& c : cases) {
    const double a = c.degrees * kPi / 180;
    JGeoJD e(JPoint3d(0, 0, 0), JPoint3d(100, 0, 0),
             JPoint3d(100 + 100 * std::cos(a), 100 * std::sin(a), 0), 50, 0, 0, 0, 0, 3, 3);
    e.Calc();
    EXPECT_EQ(e.m_sAlpha, c.text) << c.degrees;
  }
}

// Straight-through and doubling-back tangents stop Calc; nothing of an earlier run may
// survive.
TEST(JGeoJDTest, EarlyStopLeavesNoStaleResults) {
  struct Case {
    const char* name;
    JPoint3d next;
    double alpha;
  } cases[] = {{"straight", JPoint3d(400, 0, 0), 0}, {"doubling back", JPoint3d(0, 0, 0), kPi / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from an element with a complete curve, so that any field the second Calc fails to
    // reset shows up below.
    JGeoJD e = Left60();
    ASSERT_EQ(e.m_bArc, 1);
    e.m_ptNext = c.next;
    e.Calc();
    EXPECT_NEAR(e.m_dAlpha, c.alpha, 1e-12);
    EXPECT_EQ(e.m_bArc, 0);
    // A stopped element carries the same -1 as a right turn, so m_nTurn alone does not prove there
    // is a curve; m_bArc has to be read first.
    EXPECT_EQ(e.m_nTurn, -1);
    EXPECT_EQ(e.m_dT1, 0);
    EXPECT_EQ(e.m_dArcLen, 0);
    EXPECT_EQ(e.m_dCurveLen, 0);
    EXPECT_EQ(e.m_sAlpha, "");
    EXPECT_EQ(e.m_sT, "");
    EXPECT_EQ(e.m_sE, "");
    EXPECT_EQ(e.m_rr1.m_nCurveType, -1);
    EXPECT_PT(e.m_ptTS, 200, 0, 0);
    EXPECT_PT(e.m_ptCenter, 200, 0, 0);
  }
  // The straight run answers along its legs.
  JGeoJD s(JPoint3d(0, 0, 0), JPoint3d(100, 0, 0), JPoint3d(200, 0, 0), 100, 0, 0, 0, 0, 3, 3);
  s.Calc();
  double ch = 0;
  int seg = -5;
  const JPoint3d foot = s.Upright(JPoint3d(50, 5, 0), ch, &seg);
  EXPECT_PT(foot, 50, 0, 1e-9);
  EXPECT_NEAR(ch, 50, 1e-9);
  EXPECT_EQ(seg, 0);
  // The point lies beyond the corner at 100, so the answer adds the first leg to 50 along the
  // second. Being 3 off the line does not change it.
  EXPECT_NEAR(s.GetLcByPt(JPoint3d(150, -3, 0)), 150, 1e-9);
}

// A null origin counts from TS, so negative chainages reach back onto the incoming leg. The codes
// run 0 before TS, 1 entry clothoid, 2 arc, 3 exit clothoid, 4 past ST. On a clothoid the azimuth
// grows with the square of the length: 20 in gives 20^2 / (2 * 4000) = 0.05. At 70 the arc adds 30
// / 100 to the clothoid's 0.2, giving 0.5.
TEST(JGeoJDTest, PointAtChainage) {
  const JGeoJD e = Left60();
  struct Case {
    double s;
    double x, y, az;
    int code;
  } cases[] = {
      {-10, 111.907259, 0, 0, 0},
      {0, 121.907259, 0, 0, 0},
      {20, 141.902260, 0.333274, 0.05, 1},
      {40, 161.747556, 2.659057, 0.2, 1},
      {70, 189.823176, 12.907459, 0.5, 2},
      {130, 231.571953, 54.949992, 1.020114, 3},
      {150, 241.686493, 72.203129, kPi / 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    JPoint3d p;
    double az = -1;
    int code = -1;
    ASSERT_EQ(e.GetPtByLen(p, c.s, nullptr, &az, &code), 1);
    EXPECT_PT(p, c.x, c.y, 1e-5);
    // The angle is compared as a difference, so the range from 0 up to but not including a full
    // turn needs its own two checks.
    EXPECT_LT(AngleDiff(az, c.az), 1e-5);
    EXPECT_GE(az, 0);
    EXPECT_LT(az, k2Pi);
    EXPECT_EQ(code, c.code);
    // Counted from the previous point every chainage moves on by |P0 TS|.
    JPoint3d q;
    ASSERT_EQ(e.GetPtByLen(q, c.s + 121.907259, &e.m_ptPrev, nullptr, nullptr), 1);
    EXPECT_PT(q, c.x, c.y, 1e-5);
  }
  // From TS the run is 144.719755 of curve plus 121.907259 of remaining leg, about 266.627, so 300
  // is past its end. The call returns 0 and leaves its outputs as they were.
  JPoint3d untouched(7, 7, 7);
  double az = 9;
  EXPECT_EQ(e.GetPtByLen(untouched, 300, nullptr, &az, nullptr), 0);
  EXPECT_PT(untouched, 7, 7, 0);
  EXPECT_EQ(az, 9);
}

// The static forms take the raw inputs and need no element from the caller. JD answers 1 for a
// curve and -1 for a straight run.
TEST(JGeoJDTest, OneCallForms) {
  const JPoint3d p0(0, 0, 0), p1(200, 0, 0), p2(300, 173.20508075688772, 0);
  JPoint3d c, ts, st, sc, cs;
  EXPECT_EQ(CGeometry3D::JD(c, ts, st, sc, cs, p0, p1, p2, 100, 40, 40, 0, 0, 3), 1);
  EXPECT_PT(c, 141.880622, 100.665715, 1e-6);
  EXPECT_PT(ts, 121.907259, 0, 1e-6);
  EXPECT_PT(st, 239.046370, 67.630297, 1e-6);
  EXPECT_PT(sc, 161.747556, 2.659057, 1e-6);
  EXPECT_PT(cs, 216.823411, 34.457117, 1e-6);
  EXPECT_EQ(CGeometry3D::JD(c, ts, st, sc, cs, p0, p1, JPoint3d(400, 0, 0), 100, 40, 40, 0, 0, 3),
            -1);

  JPoint3d out;
  double az = 0;
  // The result is the segment code, here 2 for the arc, and chainage 70 counts from TS as with a
  // null origin in GetPtByLen.
  EXPECT_EQ(CGeometry3D::JDpt(out, az, 70, p0, p1, p2, 100, 40, 40, 0, 0, 3), 2);
  EXPECT_PT(out, 189.823176, 12.907459, 1e-6);
  EXPECT_NEAR(az, 0.5, 1e-6);
  out = JPoint3d(5, 5, 5);
  az = 9;
  EXPECT_EQ(CGeometry3D::JDpt(out, az, 300, p0, p1, p2, 100, 40, 40, 0, 0, 3), 0);
  EXPECT_PT(out, 5, 5, 0);
  EXPECT_EQ(az, 9);
}

TEST(JGeoJDTest, ChainageOfPoint) {
  const JGeoJD e = Left60();
  struct Case {
    JPoint3d p;
    double fx, fy, s;
    int code;
  } cases[] = {
      {JPoint3d(161.747556, 2.659057, 0), 161.747556, 2.659057, 161.907259, 1},
      {JPoint3d(60, 3, 0), 60, 0, 60, 0},
      {JPoint3d(189.823176, 12.907459, 0), 189.823176, 12.907459, 191.907259, 2},
      {JPoint3d(250, 100, 0), 255.801270, 96.650635, 300.136814, 0},
      // On the exit clothoid, 14.719755 before ST.
      {JPoint3d(231.571953, 54.949992, 0), 231.571953, 54.949992, 251.907259, 3},
  };
  for (const Case& c : cases) {
    double s = -1;
    int code = -5;
    const JPoint3d foot = e.Upright(c.p, s, &code);
    EXPECT_PT(foot, c.fx, c.fy, 1e-4);
    EXPECT_NEAR(s, c.s, 1e-4);
    EXPECT_EQ(code, c.code) << c.s;
  }
  // Point and chainage are inverse along the whole run.
  for (double s = 0; s <= 380; s += 13.7) {
    // The loop ends below the run's total length of about 388.53, so each chainage has a point.
    JPoint3d p;
    ASSERT_EQ(e.GetPtByLen(p, s, &e.m_ptPrev, nullptr, nullptr), 1);
    EXPECT_NEAR(e.GetLcByPt(p), s, 1e-4) << s;
  }
}

// An alignment loop: east along y = 0 into a circle of radius 100 about (0, 100 t) at the
// origin, three quarters of a turn round to (-100, 100 t), then straight on. Calc never
// builds arcs past a half turn, so the element is laid out field by field.
JGeoJD LoopAlignment(int t) {
  // t is 1 for a left loop and -1 for its mirror image. TS lies 300 from the previous point, the
  // base of the chainages expected from this fixture.
  JGeoJD e;
  e.m_ptPrev = JPoint3d(-300, 0, 0);
  e.m_ptJD = JPoint3d(-100, 0, 0);
  e.m_ptNext = JPoint3d(-100, -100.0 * t, 0);
  e.m_dR = 100;
  e.m_dLs1 = e.m_dLs2 = 0;
  e.m_ptTS = e.m_ptSC = JPoint3d(0, 0, 0);
  e.m_ptCS = e.m_ptST = JPoint3d(-100, 100.0 * t, 0);
  e.m_ptCenter = JPoint3d(0, 100.0 * t, 0);
  e.m_nTurn = t;
  e.m_bArc = 1;
  // For t = 1 the end angle pi is smaller than the start 3 pi / 2, because the counterclockwise
  // sweep of 270 degrees passes through 0. Code that subtracts the two without regard to m_nTurn
  // gets the wrong arc.
  e.m_dArcStart = t > 0 ? 3 * kPi / 2 : kPi / 2;
  e.m_dArcEnd = kPi;
  e.m_dArcLen = e.m_dCurveLen = 150 * kPi;
  e.m_rr1 = JGeoRR(e.m_ptTS, 0, 0, 0, 100.0 * t, t, 3, 3);
  // The second transition is laid out backwards from ST, hence the reversed outgoing azimuth and
  // the opposite signs for radius and turn.
  e.m_rr2 = JGeoRR(e.m_ptST, t > 0 ? kPi / 2 : 3 * kPi / 2, 0, 0, -100.0 * t, -t, 3, 3);
  e.m_rr1.Calc();
  e.m_rr2.Calc();
  return e;
}

// Sweeps of 225 and 260 degrees exceed a half turn, where taking the shorter angle between the
// directions would measure 135 and 100 the wrong way round.
TEST(JGeoJDTest, ArcBeyondHalfTurnCountsSignedSweep) {
  for (int t : {1, -1}) {
    SCOPED_TRACE(t);
    const JGeoJD e = LoopAlignment(t);
    struct Case {
      double deg;    // direction from the centre (for t = 1)
      double sweep;  // degrees swept from SC
    } cases[] = {{-80, 10}, {0, 90}, {135, 225}, {170, 260}};
    for (const Case& c : cases) {
      const double a = c.deg * kPi / 180 * t;
      // The point sits at radius 150, so its foot must land on the circle of radius 100 in the
      // same direction from the centre.
      const JPoint3d p(150 * std::cos(a), 100.0 * t + 150 * std::sin(a), 0);
      double s = 0;
      int code = -1;
      const JPoint3d foot = e.Upright(p, s, &code);
      EXPECT_EQ(code, 2) << c.deg;
      EXPECT_PT(foot, 100 * std::cos(a), 100.0 * t + 100 * std::sin(a), 1e-9);
      const double arc = 100 * c.sweep * kPi / 180;
      EXPECT_NEAR(s, 300 + arc, 1e-6) << c.deg;
      // The same chainage from TS leads back to the point.
      JPoint3d q;
      int seg = -1;
      ASSERT_EQ(e.GetPtByLen(q, arc, nullptr, nullptr, &seg), 1);
      EXPECT_EQ(seg, 2);
      EXPECT_PT(q, foot.x, foot.y, 1e-9);
    }
  }
}

// The two points define an unbounded line, not a segment: the second case spans y from -50 to -40
// and still meets the arc at y = 12.907.
TEST(JGeoJDTest, LineCrossingTheRun) {
  const JGeoJD e = Left60();
  struct Case {
    JPoint3d a, b;
    double x, y, s;
  } cases[] = {
      {JPoint3d(60, -10, 0), JPoint3d(60, 10, 0), 60, 0, 60},
      {JPoint3d(189.823176, -50, 0), JPoint3d(189.823176, -40, 0), 189.823176, 12.907459,
       191.907259},
      // The vertical through the point 20 into the entry clothoid.
      {JPoint3d(141.902260, 50, 0), JPoint3d(141.902260, 60, 0), 141.902260, 0.333274, 141.907259},
  };
  for (const Case& c : cases) {
    double s = -1;
    int status = 0;
    const JPoint3d x = e.Inter(c.a, c.b, s, &status);
    EXPECT_EQ(status, 1) << c.s;
    EXPECT_PT(x, c.x, c.y, 1e-4);
    EXPECT_NEAR(s, c.s, 1e-4);
  }
  // A miss is reported by status -1 with s untouched. The returned point is then the origin, a
  // valid position in itself, so callers must check the status.
  double s = 42;
  int status = 0;
  const JPoint3d miss = e.Inter(JPoint3d(0, -50, 0), JPoint3d(10, -50, 0), s, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(s, 42);
  EXPECT_PT(miss, 0, 0, 0);

  // The line x = 50 meets the loop's arc twice (sweeps 30 and 150 degrees); the crossing
  // nearer to a is taken.
  const JGeoJD loop = LoopAlignment(1);
  s = 0;
  status = 0;
  const JPoint3d x = loop.Inter(JPoint3d(50, -100, 0), JPoint3d(50, -90, 0), s, &status);
  EXPECT_EQ(status, 1);
  EXPECT_PT(x, 50, 13.397460, 1e-6);
  EXPECT_NEAR(s, 300 + 100 * kPi / 6, 1e-6);
}

// Covers coincident points, NaN in the radius, the corner and a clothoid length, and a radius far
// too small for its clothoids. With R = 1e-9 the shift term 40^4 / (2688 * R^3) alone reaches
// about 9.5e29.
TEST(JGeoJDTest, DegenerateInputGivesNoNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<JGeoJD> elements = {
      JGeoJD(JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), 100, 40, 40, 0, 0, 3, 3),
      JGeoJD(JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(0, 100, 0), 100, 40, 40, 0, 0, 3, 3),
      JGeoJD(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(300, 100, 0), nan, 40, 40, 0, 0, 3, 3),
      JGeoJD(JPoint3d(0, 0, 0), JPoint3d(nan, 0, 0), JPoint3d(300, 100, 0), 100, 40, 40, 0, 0, 3, 3),
      JGeoJD(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(300, 100, 0), 100, nan, 40, 0, 0, 3,
             3),
      JGeoJD(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(300, 100, 0), 1e-9, 40, 40, 0, 0, 3, 3),
  };
  for (size_t i = 0; i < elements.size(); ++i) {
    JGeoJD& e = elements[i];
    e.Calc();
    const std::string text = e.GetDataString(";");
    EXPECT_EQ(text.find("nan"), std::string::npos) << i << ": " << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << i << ": " << text;
    EXPECT_EQ(e.m_rr1.GetDataString(";").find("nan"), std::string::npos) << i;
    JPoint3d p;
    double az = 0;
    // Refusing the chainage is acceptable here; only a point that is actually returned has to be
    // finite.
    if (e.GetPtByLen(p, 10, nullptr, &az, nullptr)) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(az)) << i;
    }
    double s = 0;
    const JPoint3d f = e.Upright(JPoint3d(50, 20, 0), s, nullptr);
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(s)) << i;
  }
  // NaN input stops Calc with nothing computed.
  EXPECT_EQ(elements[2].m_bArc, 0);
  EXPECT_EQ(elements[2].m_sAlpha, "");
  // Decimals from a stored text cannot blow up the texts.
  JGeoJD wide(JPoint3d(0, 0, 0), JPoint3d(200, 0, 0), JPoint3d(200, 200, 0), 100, 0, 0, 0, 0, 3,
              2000000000);
  wide.Calc();
  // The requested two billion decimals must be limited, yet the text still has to read back as
  // 100.
  EXPECT_LT(wide.m_sT.size(), 200u);
  EXPECT_NEAR(std::strtod(wide.m_sT.c_str(), nullptr), 100, 1e-9);
  // A NaN chainage or point is refused.
  const JGeoJD ok = Left60();
  JPoint3d p(1, 2, 3);
  EXPECT_EQ(ok.GetPtByLen(p, nan, nullptr, nullptr, nullptr), 0);
  double s = 5;
  int code = 0;
  ok.Upright(JPoint3d(nan, 0, 0), s, &code);
  // Upright has no return flag for failure, so -1 in the code is the sign that s was not written.
  EXPECT_EQ(code, -1);
  EXPECT_EQ(s, 5);
}

// The text carries results as well as inputs, which is why the restored element can be queried
// without calling Calc.
TEST(JGeoJDTest, TextFormRoundTrip) {
  const JGeoJD e = Left60();
  const std::string text = e.GetDataString(";");
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ";", parts);
  ASSERT_EQ(parts.size(), 35u);
  EXPECT_EQ(parts[0], "0,0");
  EXPECT_EQ(parts[10], "121.907259,0");
  EXPECT_EQ(parts[15], "1");
  EXPECT_EQ(parts[31], "60\xC2\xB0" "0'0\"");
  EXPECT_EQ(parts[34], "16.239");

  // Restored with its transitions, the element answers chainage queries as before.
  JGeoJD back;
  back.SetDataString(text, ";");
  // Each transition is restored from its own text; the chainage query at 130 below lands on the
  // exit clothoid, code 3.
  back.m_rr1.SetDataString(e.m_rr1.GetDataString(";"), ";");
  back.m_rr2.SetDataString(e.m_rr2.GetDataString(";"), ";");
  EXPECT_EQ(back.GetDataString(";"), text);
  EXPECT_EQ(back.m_sT, "78.093");
  JPoint3d p;
  int code = -1;
  ASSERT_EQ(back.GetPtByLen(p, 130, nullptr, nullptr, &code), 1);
  EXPECT_EQ(code, 3);
  EXPECT_PT(p, 231.571953, 54.949992, 1e-4);
  EXPECT_NEAR(back.GetLcByPt(JPoint3d(189.823176, 12.907459, 0)), 191.907259, 1e-4);

  // Fewer pieces set only the leading fields.
  JGeoJD partial = e;
  // Nothing is recalculated on reading: m_sE keeps 16.239 although the first two points have
  // moved. Calc has to run before the derived fields match the new inputs.
  partial.SetDataString("1,2;3,4", ";");
  EXPECT_PT(partial.m_ptPrev, 1, 2, 0);
  EXPECT_PT(partial.m_ptJD, 3, 4, 0);
  EXPECT_PT(partial.m_ptNext, 300, 173.205081, 1e-6);
  EXPECT_EQ(partial.m_dR, 100);
  EXPECT_EQ(partial.m_sE, "16.239");
}

}  // namespace

#undef EXPECT_PT
