/*
 * Checks how CalcFillet rounds the corner A-B-C with an arc of given radius, and how CalcFilletR
 * first derives that radius from a point P. Both return 1 and fill the centre, the two tangent
 * points and an optional bulge, or return 0 and put the corner B into the points. The expected
 * values follow from the corner angle w at B: the tangent distance is r / tan(w / 2) and the arc
 * sweeps pi - w. Work is done in plan, and the height comes from B.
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

using arcstest::ExpectAt;

// Leaves z out, because tangency is a matter of the plan only.
double PlanDist(const JPoint3d& a, const JPoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Fillet, RightAngleCornersTurningEitherWay) {
  // The bulge is the tangent of a quarter of the sweep. A right angle sweeps pi / 2, giving tan(pi
  // / 8) = 0.4142, positive for a left turn and negative for a right turn. Swapping A and C
  // therefore swaps the tangent points and flips the sign, while the centre stays.
  struct Case {
    const char* name;
    JPoint3d a, b, c;
    double t1x, t1y, t2x, t2y, bulge;
  } cases[] = {
      {"left turn", JPoint3d(0, 10, 0), JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), 0, 2, 2, 0,
       std::tan(kPi / 8)},
      {"right turn", JPoint3d(10, 0, 0), JPoint3d(0, 0, 0), JPoint3d(0, 10, 0), 2, 0, 0, 2,
       -std::tan(kPi / 8)},
  };
  for (const Case& c : cases) {
    JPoint3d ctr, t1, t2;
    double bulge = 99;
    ASSERT_EQ(CGeometry3D::CalcFillet(c.a, c.b, c.c, 2, ctr, t1, t2, &bulge), 1) << c.name;
    ExpectAt(t1, c.t1x, c.t1y, 0, std::string(c.name) + " t1");
    ExpectAt(t2, c.t2x, c.t2y, 0, std::string(c.name) + " t2");
    ExpectAt(ctr, 2, 2, 0, std::string(c.name) + " centre");
    EXPECT_NEAR(bulge, c.bulge, 1e-12) << c.name;
  }
}

TEST(Fillet, CornerAngleComesFromTheLegDirections) {
  // The foot of B on AC lies outside AC here; the corner is still 45 degrees.
  const JPoint3d a(1, 1, 0), b(0, 0, 0), c(10, 0, 0);
  JPoint3d ctr, t1, t2;
  double bulge = 0;
  const double r = 1;
  ASSERT_EQ(CGeometry3D::CalcFillet(a, b, c, r, ctr, t1, t2, &bulge), 1);
  // Here t = 1 / tan(22.5 deg) = 2.4142, which puts t1 at (1.7071, 1.7071) and the centre at
  // (2.4142, 1).
  const double t = r / std::tan(kPi / 8);  // tangent distance for a 45-degree corner
  ExpectAt(t1, t / std::sqrt(2.0), t / std::sqrt(2.0), 0, "t1 on leg BA");
  ExpectAt(t2, t, 0, 0, "t2 on leg BC");
  ExpectAt(ctr, t, 1, 0, "centre");
  // The arc is tangent to both legs: the centre is one radius from each tangent point
  // and the radius there is square to the leg.
  EXPECT_NEAR(PlanDist(ctr, t1), r, 1e-12);
  // Leg BA runs along (1, 1), so this is the dot product of the radius with the leg.
  EXPECT_NEAR((ctr.x - t1.x) * 1 + (ctr.y - t1.y) * 1, 0, 1e-12);
  EXPECT_NEAR(bulge, std::tan((kPi - kPi / 4) / 4), 1e-12);
}

TEST(Fillet, KeepsTheCornerHeightAndFormulas) {
  JPoint3d b(0, 0, 7);
  // The formula is set on B alone, so finding it on t2 shows that the tangent point starts as a
  // copy of the corner. The null bulge pointer must be accepted.
  b.SetFormulaX("X0");
  JPoint3d ctr, t1, t2;
  ASSERT_EQ(
      CGeometry3D::CalcFillet(JPoint3d(0, 10, 7), b, JPoint3d(10, 0, 7), 2, ctr, t1, t2, nullptr),
      1);
  ExpectAt(t1, 0, 2, 7, "t1");
  ExpectAt(ctr, 2, 2, 7, "centre");
  EXPECT_EQ(t2.sFormulaX(), "X0");
}

TEST(Fillet, RefusalLeavesTheCornerEverywhere) {
  const double nan = std::nan("");
  // B sits at height 3 and the other points mostly at 0, so an output at (0, 0, 3) can only have
  // come from B. A leg straight up has no length in plan and so no direction. Radii below 1e-5,
  // such as 9e-6, count as zero.
  struct Case {
    const char* name;
    JPoint3d a, b, c;
    double r;
    bool badCorner;  // refused by the radius form as well
  } cases[] = {
      {"collinear", JPoint3d(-5, 0, 0), JPoint3d(0, 0, 3), JPoint3d(5, 0, 0), 2, true},
      {"folded back", JPoint3d(5, 0, 0), JPoint3d(0, 0, 3), JPoint3d(8, 0, 0), 2, true},
      {"coincident legs", JPoint3d(0, 0, 3), JPoint3d(0, 0, 3), JPoint3d(5, 0, 0), 2, true},
      {"leg straight up", JPoint3d(0, 0, 10), JPoint3d(0, 0, 3), JPoint3d(5, 0, 0), 2, true},
      {"NaN point", JPoint3d(nan, 10, 0), JPoint3d(0, 0, 3), JPoint3d(10, 0, 0), 2, true},
      {"zero radius", JPoint3d(0, 10, 0), JPoint3d(0, 0, 3), JPoint3d(10, 0, 0), 0, false},
      {"tiny radius", JPoint3d(0, 10, 0), JPoint3d(0, 0, 3), JPoint3d(10, 0, 0), 9e-6, false},
      {"NaN radius", JPoint3d(0, 10, 0), JPoint3d(0, 0, 3), JPoint3d(10, 0, 0), nan, false},
  };
  for (const Case& c : cases) {
    // The outputs start with values that no refusal gives, so one left unwritten would fail the
    // checks below.
    JPoint3d ctr(9, 9, 9), t1(9, 9, 9), t2(9, 9, 9);
    double bulge = 5;
    EXPECT_EQ(CGeometry3D::CalcFillet(c.a, c.b, c.c, c.r, ctr, t1, t2, &bulge), 0) << c.name;
    ExpectAt(ctr, 0, 0, 3, std::string(c.name) + " centre");
    ExpectAt(t1, 0, 0, 3, std::string(c.name) + " t1");
    ExpectAt(t2, 0, 0, 3, std::string(c.name) + " t2");
    EXPECT_EQ(bulge, 0) << c.name;

    // The last three rows have a good corner and only a bad radius, which CalcFilletR would
    // replace with its own.
    if (!c.badCorner) continue;
    double r = 2;
    t1 = JPoint3d(9, 9, 9);
    bulge = 5;
    EXPECT_EQ(CGeometry3D::CalcFilletR(c.a, c.b, c.c, JPoint3d(0, 3, 0), r, ctr, t1, t2, &bulge), 0)
        << c.name;
    EXPECT_EQ(r, 2) << c.name;
    ExpectAt(t1, 0, 0, 3, std::string(c.name) + " radius form t1");
    EXPECT_EQ(bulge, 0) << c.name;
  }
}

TEST(Fillet, RadiusFromTheTangentDistance) {
  const JPoint3d a(0, 10, 0), b(0, 0, 0), c(10, 0, 0);
  JPoint3d ctr, t1, t2;
  // The radius passed in only has to pass the minimum; the result 3 * tan(45 deg) = 3 replaces it.
  double r = 1;
  double bulge = 0;
  ASSERT_EQ(CGeometry3D::CalcFilletR(a, b, c, JPoint3d(0, 3, 0), r, ctr, t1, t2, &bulge), 1);
  EXPECT_NEAR(r, 3, 1e-12);
  ExpectAt(t1, 0, 3, 0, "t1");
  ExpectAt(t2, 3, 0, 0, "t2");
  ExpectAt(ctr, 3, 3, 0, "centre");
  EXPECT_NEAR(bulge, std::tan(kPi / 8), 1e-12);

  // On the 45-degree corner the tangent distance t gives the radius t*tan(22.5 deg).
  r = 1;
  ASSERT_EQ(
      CGeometry3D::CalcFilletR(JPoint3d(1, 1, 0), b, c, JPoint3d(4, 0, 0), r, ctr, t1, t2, nullptr),
      1);
  // P lies on leg BC this time, 4 from the corner, and gives 4 * 0.4142 = 1.6569.
  EXPECT_NEAR(r, 4 * std::tan(kPi / 8), 1e-12);

  // The radius must be at least 1e-5 on entry, and P at the corner finds none;
  // both refuse and leave the radius.
  for (const auto& [rin, p] : {std::pair{0.0, JPoint3d(0, 3, 0)}, std::pair{1.0, b}}) {
    r = rin;
    EXPECT_EQ(CGeometry3D::CalcFilletR(a, b, c, p, r, ctr, t1, t2, &bulge), 0);
    EXPECT_EQ(r, rin);
    ExpectAt(ctr, 0, 0, 0, "refused");
    EXPECT_EQ(bulge, 0);
  }
}

}  // namespace
