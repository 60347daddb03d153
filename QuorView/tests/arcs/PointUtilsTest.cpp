/*
 * Checks the small point helpers of CGeometry3D: weighted points on a segment, rotation of model
 * and device points, swapping, sorting and mid points. Rotation, Swap and Sort change their
 * arguments in place, so those tests work on fresh copies and compare them afterwards. Points
 * carry formulas and an ID besides their coordinates, and several checks watch what happens to
 * these. The edge cases are zero weight sums, NaN, and values near the limits of int and double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

// The tolerance is absolute, so this suits only coordinates of modest size.
void ExpectAtTight(const JPoint3d& p, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-12) << what;
  EXPECT_NEAR(p.y, y, 1e-12) << what;
  EXPECT_NEAR(p.z, z, 1e-12) << what;
}

TEST(PointUtils, WeightedPointsOnASegment) {
  const JPoint3d p1(0, 0, 0), p2(10, 0, 4);
  // The point is (m * p1 + n * p2) / (m + n), so m pulls towards p1: weights 3 and 1 give x = 10 /
  // 4 = 2.5 and z = 4 / 4 = 1. A negative weight leaves the segment: -1 and 2 give x = 20, beyond
  // p2. The weights are whole numbers so that the int overload can reuse the rows.
  struct Case {
    double m, n, x, z;
  } cases[] = {{3, 1, 2.5, 1}, {1, 3, 7.5, 3}, {1, 1, 5, 2},
               {1, 0, 0, 0},   {0, 1, 10, 4},  {-1, 2, 20, 8}};
  for (const Case& c : cases) {
    ExpectAtTight(CGeometry3D::GetLinePartPoint(p1, p2, c.m, c.n), c.x, 0, c.z, "double weights");
    ExpectAtTight(
        CGeometry3D::GetLinePartPoint(p1, p2, static_cast<int>(c.m), static_cast<int>(c.n)), c.x, 0,
        c.z, "int weights");
  }
  // Weights summing to zero have no point between: p1, not infinities.
  JPoint3d f(3, 4, 5);
  f.SetFormulaX("X");
  const JPoint3d z = CGeometry3D::GetLinePartPoint(f, p2, 2, -2);
  ExpectAtTight(z, 3, 4, 5, "int zero sum");
  EXPECT_EQ(z.sFormulaX(), "");
  ExpectAtTight(CGeometry3D::GetLinePartPoint(f, p2, 0.5, -0.5), 3, 4, 5, "double zero sum");
  // Large integer weights are summed without overflow.
  ExpectAtTight(CGeometry3D::GetLinePartPoint(p1, p2, 2147483647, 2147483647), 5, 0, 2, "large");
}

TEST(PointUtils, RotationTurnsThePlanOffsetAndKeepsTheRest) {
  // Positive angles turn counter-clockwise, as (1, 0) by pi / 2 becomes (0, 1). The height stays
  // that of the point, not of the centre, and a NaN angle leaves the point as it was.
  struct Case {
    const char* name;
    JPoint3d center, pt;
    double angle, x, y, z;
  } cases[] = {
      {"quarter turn", JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), kPi / 2, 0, 1, 0},
      {"about another centre", JPoint3d(2, 3, 0), JPoint3d(4, 3, 1), kPi, 0, 3, 1},
      // The radius is the plan distance: a point above the centre's plane keeps it.
      {"point above the centre's plane", JPoint3d(0, 0, 0), JPoint3d(1, 0, 5), kPi / 2, 0, 1, 5},
      {"negative turn", JPoint3d(0, 0, 0), JPoint3d(0, 2, 7), -kPi / 2, 2, 0, 7},
      {"on the centre", JPoint3d(1, 1, 0), JPoint3d(1, 1, 0), 1.0, 1, 1, 0},
      {"straight above the centre", JPoint3d(1, 1, 0), JPoint3d(1, 1, 9), 1.0, 1, 1, 9},
      {"NaN angle", JPoint3d(0, 0, 0), JPoint3d(1, 2, 3), std::nan(""), 1, 2, 3},
  };
  for (const Case& c : cases) {
    JPoint3d p = c.pt;
    p.SetFormulaY("keep");
    p.SetID("7");
    CGeometry3D::RotatePoint(c.center, p, c.angle);
    ExpectAtTight(p, c.x, c.y, c.z, c.name);
    EXPECT_EQ(p.sFormulaY(), "keep") << c.name;
    EXPECT_EQ(p.sID(), "7") << c.name;
  }
  // A full turn in small steps comes back.
  JPoint3d p(1000, 2000, 3);
  // Rounding errors add up over 360 calls, hence the wider tolerance.
  for (int i = 0; i < 360; ++i) CGeometry3D::RotatePoint(JPoint3d(990, 1990, 0), p, kPi / 180);
  EXPECT_NEAR(p.x, 1000, 1e-9);
  EXPECT_NEAR(p.y, 2000, 1e-9);
}

// RotatePoint takes this local type, so the device form needs no particular platform point type,
// only x and y members.
struct DevicePoint {
  long x;
  long y;
};

TEST(PointUtils, DevicePointsTurnTheOtherWayAndTruncate) {
  // The turn is opposite in sign to the one for model points: (1, 0) by pi / 2 gives (0, -1).
  // Results are cut towards zero and not rounded down, so -7.07 becomes -7 and not -8.
  struct Case {
    long cx, cy, px, py;
    double angle;
    long x, y;
  } cases[] = {
      {0, 0, 1, 0, kPi / 2, 0, -1},   {0, 0, 10, 0, kPi / 4, 7, -7},  // 7.07 truncated
      {0, 0, -10, 0, kPi / 4, -7, 7},  // -7.07 truncated towards zero
      {5, 5, 5, 5, 1.0, 5, 5},        {100, 100, 110, 100, -kPi / 2, 100, 110},
  };
  for (const Case& c : cases) {
    DevicePoint p{c.px, c.py};
    CGeometry3D::RotatePoint(DevicePoint{c.cx, c.cy}, p, c.angle);
    EXPECT_EQ(p.x, c.x) << c.px << "," << c.py << " by " << c.angle;
    EXPECT_EQ(p.y, c.y) << c.px << "," << c.py << " by " << c.angle;
  }
}

TEST(PointUtils, SwapSortAndMidPoint) {
  JPoint3d a(1, 2, 3), b(4, 5, 6);
  // One point gets a formula and the other an ID, to show that the swap moves whole points and not
  // just coordinates.
  a.SetFormulaX("A");
  b.SetID("B");
  CGeometry3D::SwapPoint(a, b);
  ExpectAtTight(a, 4, 5, 6, "swapped a");
  ExpectAtTight(b, 1, 2, 3, "swapped b");
  EXPECT_EQ(a.sID(), "B");
  EXPECT_EQ(b.sFormulaX(), "A");

  int i = 1, j = 2;
  CGeometry3D::Swap(i, j);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 1);
  double u = 1.5, v = -2.5;
  CGeometry3D::Swap(u, v);
  EXPECT_EQ(u, -2.5);
  EXPECT_EQ(v, 1.5);

  // Any nonzero flag should sort ascending, which the row with 7 covers; equal values stay equal
  // either way.
  struct Case {
    double a, b;
    int ascending;
    double outA, outB;
  } sorts[] = {{3, 1, 1, 1, 3}, {1, 3, 1, 1, 3}, {1, 3, 0, 3, 1}, {3, 1, 0, 3, 1},
               {2, 2, 1, 2, 2}, {2, 2, 0, 2, 2}, {3, 1, 7, 1, 3}};
  for (const Case& c : sorts) {
    double x = c.a, y = c.b;
    CGeometry3D::Sort(x, y, c.ascending);
    EXPECT_EQ(x, c.outA) << c.a << " " << c.b << " " << c.ascending;
    EXPECT_EQ(y, c.outB) << c.a << " " << c.b << " " << c.ascending;
    int m = static_cast<int>(c.a), n = static_cast<int>(c.b);
    CGeometry3D::Sort(m, n, c.ascending);
    EXPECT_EQ(m, static_cast<int>(c.outA));
    EXPECT_EQ(n, static_cast<int>(c.outB));
  }
  // Comparisons with NaN are false, so the pair keeps its order.
  double x = std::nan(""), y = 1;
  CGeometry3D::Sort(x, y, 1);
  EXPECT_TRUE(std::isnan(x));
  EXPECT_EQ(y, 1);

  // Halves are taken first, so values near the largest double do not overflow.
  const double big = 1.5e308;
  // Adding first would give 3e308, beyond the largest double of about 1.8e308.
  JPoint3d m = CGeometry3D::GetMidPoint(JPoint3d(big, 2, -4), JPoint3d(big, 4, 10));
  // Dividing by big brings x back to 1, where the absolute tolerance means something.
  ExpectAtTight(JPoint3d(m.x / big, m.y, m.z), 1, 3, 3, "mid point");
}

}  // namespace
