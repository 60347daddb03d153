/*
 * Pins down how CGeometry3D folds angles in radians into one turn and decides whether an angle or
 * a point lies on an arc. The tests build on each other: single angles, then start and end pairs,
 * then membership in an arc, then points tested by radius and direction. The fold at 0 and 2pi set
 * out in the first test explains the results at the arc ends in the later ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::k2Pi;
using quortest::viewgeom::kPi;

// A start angle lands in 0 up to but not including 2pi, an end angle above 0 up to and including
// 2pi. Values within a small band of the excluded bound jump to the other one: 1e-6 as an end
// becomes 2pi, while -1e-3 is far enough away to become 2pi - 1e-3. Magnitudes of 2e8 come back
// unchanged.
TEST(ArcRanges, ValidAngleBringsAnglesIntoTheirRanges) {
  struct Case {
    double in;
    int isStart;
    double out;
  } cases[] = {
      {-kPi / 2, 1, 3 * kPi / 2},
      {4 * kPi, 1, 0},
      {4 * kPi, 0, k2Pi},
      {0, 0, k2Pi},
      {0, 1, 0},
      {k2Pi, 1, 0},
      {k2Pi - 1e-6, 1, 0},
      {1e-6, 0, k2Pi},
      {1e-6, 1, 1e-6},
      {k2Pi - 1e-6, 0, k2Pi - 1e-6},
      {-k2Pi, 1, 0},
      {7.0, 1, 7.0 - k2Pi},
      {2e8, 1, 2e8},
      {-2e8, 0, -2e8},
      {-1e-3, 0, k2Pi - 1e-3},
  };
  for (const Case& c : cases) {
    // ValidAngle overwrites its argument, so the const table entry is copied first.
    double a = c.in;
    CGeometry3D::ValidAngle(a, c.isStart);
    EXPECT_NEAR(a, c.out, 1e-12) << "angle " << c.in << " start " << c.isStart;
  }
}

TEST(ArcRanges, ValidAngleOfLongWindingsStaysExactAndQuick) {
  // 9e7 rad is some 1.4e7 turns: reduced exactly, not turn by turn.
  double a = 9e7;
  CGeometry3D::ValidAngle(a, 1);
  // Doubles near 9e7 lie about 1.5e-8 apart, so repeated subtraction of 2pi would gather rounding
  // error beyond this tolerance; the remainder from fmod is exact.
  EXPECT_NEAR(a, std::fmod(9e7, k2Pi), 1e-9);
  double n = std::numeric_limits<double>::quiet_NaN();
  CGeometry3D::ValidAngle(n, 1);  // must return, not loop
  EXPECT_TRUE(std::isnan(n));
}

// An end below its start is raised by a turn: 3pi/2..pi/2 ends at pi/2 + 2pi = 5pi/2. Equal angles
// stay an empty arc, except at 0, where the end folds to 2pi and gives the full circle.
TEST(ArcRanges, ValidAnglePairOrdersTheEnd) {
  struct Case {
    double s, e, outS, outE;
  } cases[] = {
      {0, 0, 0, k2Pi},                                   // full circle
      {1, 1, 1, 1},                                      // empty arc
      {3 * kPi / 2, kPi / 2, 3 * kPi / 2, 5 * kPi / 2},  // through angle 0
      {-kPi / 2, kPi / 2, 3 * kPi / 2, 5 * kPi / 2},
      {kPi / 4, 3 * kPi / 4, kPi / 4, 3 * kPi / 4},
  };
  for (const Case& c : cases) {
    double s = c.s, e = c.e;
    CGeometry3D::ValidAngle(s, e);
    EXPECT_NEAR(s, c.outS, 1e-12) << c.s << " " << c.e;
    EXPECT_NEAR(e, c.outE, 1e-12) << c.s << " " << c.e;
  }
}

// With the last argument 0 the order of the angles matters at the seam; with 1 both are folded
// first, so 2pi matches 0.
TEST(ArcRanges, EqualAngleIsOneSidedUnlessNormalised) {
  EXPECT_EQ(CGeometry3D::EqualAngle(0, k2Pi, 0), 1);
  EXPECT_EQ(CGeometry3D::EqualAngle(k2Pi, 0, 0), 0);
  EXPECT_EQ(CGeometry3D::EqualAngle(k2Pi, 0, 1), 1);
  EXPECT_EQ(CGeometry3D::EqualAngle(1, 1 + 5e-6, 0), 1);
  EXPECT_EQ(CGeometry3D::EqualAngle(1, 1 + 2e-5, 0), 0);
  EXPECT_EQ(CGeometry3D::EqualAngle(-kPi / 2, 3 * kPi / 2, 1), 1);
  EXPECT_EQ(CGeometry3D::EqualAngle(std::nan(""), 1, 1), 0);
}

TEST(ArcRanges, AngInArcExcludesTheEnds) {
  struct Case {
    double angle, start, end;
    int in;
  } cases[] = {
      {kPi / 2, 0, kPi, 1},
      {0, 0, kPi, 0},                // start
      {kPi, 0, kPi, 0},              // end
      {0, 3 * kPi / 2, kPi / 2, 1},  // 0 taken as 2pi, inside 3pi/2..5pi/2
      {kPi, 3 * kPi / 2, kPi / 2, 0},
      {0, 0, k2Pi, 0},     // 0 counts as 2pi, the end
      {5e-6, 0, k2Pi, 0},  // within the fold band above 0
      {1e-3, 0, k2Pi, 1},
      {1, 1, 1, 0},  // empty arc
      {2, 1, 1, 0},
      {-kPi / 2, kPi, 0, 1},        // -pi/2 is 3pi/2
      {kPi / 2 + k2Pi, 0, kPi, 1},  // windings do not matter
  };
  for (const Case& c : cases) {
    // The tested angle folds like an end angle, so even the full circle 0..2pi does not hold
    // direction 0.
    EXPECT_EQ(CGeometry3D::angInArc(c.angle, c.start, c.end), c.in)
        << c.angle << " in " << c.start << ".." << c.end;
  }
  EXPECT_EQ(CGeometry3D::angInArc(std::nan(""), 0, kPi), 0);
}

TEST(ArcRanges, PointTestsWorkAtAnyHeight) {
  // Arc centre and tested point at several heights: the tests are plan tests.
  for (double zc : {0.0, 7.0}) {
    // Unequal heights expose a distance taken in space: centre at 0 and point at 7 would give
    // sqrt(25 + 49), about 8.6, instead of 5.
    for (double zp : {0.0, 7.0, -3.0}) {
      const JPoint3d c(10, 20, zc);
      const JPoint3d onTop(10, 25, zp);    // 90 degrees, radius 5
      const JPoint3d onLeft(5, 20, zp);    // 180 degrees
      const JPoint3d off(10, 25.001, zp);  // 1e-3 outside
      const std::string at = "centre z " + std::to_string(zc) + " point z " + std::to_string(zp);
      EXPECT_EQ(CGeometry3D::ptInCir(onTop, c, 5), 1) << at;
      EXPECT_EQ(CGeometry3D::ptInCir(off, c, 5), 0) << at;
      EXPECT_EQ(CGeometry3D::angInArc(onTop, c, 0, kPi), 1) << at;
      EXPECT_EQ(CGeometry3D::ptInArc(onTop, c, 5, 0, kPi), 1) << at;
      EXPECT_EQ(CGeometry3D::ptInArc(onLeft, c, 5, 0, kPi), 0) << at;  // end angle
      EXPECT_EQ(CGeometry3D::ptInArc(onLeft, c, 5, kPi / 2, 3 * kPi / 2), 1) << at;
      EXPECT_EQ(CGeometry3D::ptInArc(off, c, 5, 0, kPi), 0) << at;
    }
  }
  // The radius tolerance lies between 9e-6 and 2e-5.
  EXPECT_EQ(CGeometry3D::ptInCir(JPoint3d(1, 0, 0), JPoint3d(0, 0, 0), 1 + 9e-6), 1);
  EXPECT_EQ(CGeometry3D::ptInCir(JPoint3d(1, 0, 0), JPoint3d(0, 0, 0), 1 + 2e-5), 0);
  EXPECT_EQ(CGeometry3D::ptInCir(JPoint3d(std::nan(""), 0, 0), JPoint3d(0, 0, 0), 1), 0);
}

}  // namespace
