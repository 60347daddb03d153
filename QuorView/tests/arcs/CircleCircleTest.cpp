#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArcsTestSupport.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;
const double kH = std::sqrt(0.75);

using arcstest::ExpectAt;

TEST(CircleCircle, ClassifiesThePairAndBuildsThePoints) {
  struct Case {
    const char* name;
    double x1, r1, x2, r2;  // centres on the x axis
    int count;
    double ax, ay, bx, by;
  } cases[] = {
      {"crossing, left point first", 0, 1, 1, 1, 2, 0.5, kH, 0.5, -kH},
      {"touching outside", 0, 1, 2, 1, 1, 1, 0, 0, 0},
      {"touching outside, 1e-12 too far", 0, 1, 2 + 1e-12, 1, 1, 1, 0, 0, 0},
      {"touching outside, 1e-12 too near", 0, 1, 2 - 1e-12, 1, 1, 1, 0, 0, 0},
      {"touching outside within 1e-6", 0, 1, 2.000001, 1, 1, 1.0000005, 0, 0, 0},
      {"apart", 0, 1, 2.001, 1, 0, 0, 0, 0, 0},
      {"touching inside, first larger", 0, 5, 2, 3, 1, 5, 0, 0, 0},
      {"touching inside, second larger", 0, 3, 2, 5, 1, -3, 0, 0, 0},
      {"touching inside, 1e-12 off either way", 0, 5, 2 + 1e-12, 3, 1, 5, 0, 0, 0},
      {"touching inside, 1e-12 nearer", 0, 5, 2 - 1e-12, 3, 1, 5, 0, 0, 0},
      {"nested", 0, 5, 1, 3, 0, 0, 0, 0, 0},
      {"concentric equal", 0, 1, 0, 1, 0, 0, 0, 0, 0},
      {"concentric different", 3, 1, 3, 2, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const JPoint3dArray pts =
        CGeometry3D::InterCirCir(JPoint3d(c.x1, 0, 0), c.r1, JPoint3d(c.x2, 0, 0), c.r2);
    ASSERT_EQ(pts.GetSize(), c.count) << c.name;
    if (c.count >= 1) ExpectAt(pts[0], c.ax, c.ay, 0, std::string(c.name) + " first");
    if (c.count >= 2) ExpectAt(pts[1], c.bx, c.by, 0, std::string(c.name) + " second");
  }
}

TEST(CircleCircle, NearlyEqualRadiiCloseCentresStillCross) {
  // Equal radii, centres 1e-6 apart: the two circles cross almost at right angles
  // to the centre line, not at a touching point along it.
  const JPoint3dArray pts = CGeometry3D::InterCirCir(JPoint3d(0, 0, 0), 1, JPoint3d(0, 1e-6, 0), 1);
  ASSERT_EQ(pts.GetSize(), 2);
  EXPECT_NEAR(pts[0].x, -1, 1e-9);
  EXPECT_NEAR(pts[1].x, 1, 1e-9);
  // Centres differing by less than 1e-6 in both axes keep their true direction.
  const JPoint3dArray tiny =
      CGeometry3D::InterCirCir(JPoint3d(0, 0, 0), 1, JPoint3d(5e-7, 5e-7, 0), 1);
  ASSERT_EQ(tiny.GetSize(), 2);
  EXPECT_NEAR(tiny[0].x, -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(tiny[0].y, std::sqrt(0.5), 1e-6);
}

TEST(CircleCircle, CentresAtHeightsMeetInPlan) {
  for (double z1 : {0.0, 7.0}) {
    for (double z2 : {0.0, 7.0}) {
      const std::string at = std::to_string(z1) + "/" + std::to_string(z2);
      const JPoint3d c1(10, 10, z1), c2(11, 10, z2);
      const JPoint3dArray pts = CGeometry3D::InterCirCir(c1, 1, c2, 1);
      ASSERT_EQ(pts.GetSize(), 2) << at;
      // Heights follow the centre line, at the chord's mid point halfway.
      ExpectAt(pts[0], 10.5, 10 + kH, (z1 + z2) / 2, at);
      ExpectAt(pts[1], 10.5, 10 - kH, (z1 + z2) / 2, at);
      // The arc forms find the same points: the on-circle tests are plan tests.
      CIntArray flags;
      EXPECT_EQ(CGeometry3D::InterArcArc(c1, 1, 0, kPi, c2, 1, 0, kPi, 0, &flags).GetSize(), 1)
          << at;
      const JPoint3dArray touch = CGeometry3D::InterCirCir(c1, 1, JPoint3d(12, 10, z2), 1);
      ASSERT_EQ(touch.GetSize(), 1) << at;
      ExpectAt(touch[0], 11, 10, (z1 + z2) / 2, at + " touching");
    }
  }
}

TEST(CircleCircle, ArcFormsFilterAndFlag) {
  // Unit circles at (0,0) and (1,0) cross at (0.5, +-0.866); the arc 0..pi of the
  // first holds only the upper point.
  const JPoint3d c1(0, 0, 0), c2(1, 0, 0);
  CIntArray flags{7};  // earlier entries stay in front
  JPoint3dArray all = CGeometry3D::InterArcCir(c1, 1, 0, kPi, c2, 1, 1, &flags);
  ASSERT_EQ(all.GetSize(), 2);
  ExpectAt(all[0], 0.5, kH, 0, "on the arc");
  ExpectAt(all[1], 0.5, -kH, 0, "on the full circle only");
  EXPECT_EQ(flags, (CIntArray{7, 1, 0}));

  CIntArray onArc;
  JPoint3dArray some = CGeometry3D::InterArcCir(c1, 1, 0, kPi, c2, 1, 0, &onArc);
  ASSERT_EQ(some.GetSize(), 1);
  ExpectAt(some[0], 0.5, kH, 0, "only the arc point");
  EXPECT_EQ(onArc, (CIntArray{1}));
  EXPECT_EQ(CGeometry3D::InterArcCir(c1, 1, 0, kPi, c2, 1, 0, nullptr).GetSize(), 1);
  // all = 2 is not "all".
  EXPECT_EQ(CGeometry3D::InterArcCir(c1, 1, 0, kPi, c2, 1, 2, nullptr).GetSize(), 1);

  // Second arc 3pi/2..2pi of the circle at (1,0) holds neither crossing point
  // ((0.5, +-0.866) lie at 120 and 240 degrees from it).
  CIntArray arcFlags;
  JPoint3dArray both =
      CGeometry3D::InterArcArc(c1, 1, 0, kPi, c2, 1, 3 * kPi / 2, 2 * kPi, 1, &arcFlags);
  ASSERT_EQ(both.GetSize(), 2);
  EXPECT_EQ(arcFlags, (CIntArray{0, 0}));
  EXPECT_EQ(CGeometry3D::InterArcArc(c1, 1, 0, kPi, c2, 1, kPi / 2, kPi, 0, nullptr).GetSize(), 1);
  EXPECT_EQ(
      CGeometry3D::InterArcArc(c1, 1, 0, kPi, c2, 1, 3 * kPi / 2, 2 * kPi, 0, nullptr).GetSize(),
      0);
}

TEST(CircleCircle, DegenerateInputGivesNoPoint) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    JPoint3d c1;
    double r1;
    JPoint3d c2;
    double r2;
  } cases[] = {
      {"zero radius on the other circle", JPoint3d(1, 0, 0), 0, JPoint3d(0, 0, 0), 1},
      {"zero radii", JPoint3d(0, 0, 0), 0, JPoint3d(0, 0, 0), 0},
      {"negative radius", JPoint3d(0, 0, 0), -1, JPoint3d(1, 0, 0), 1},
      {"NaN radius", JPoint3d(0, 0, 0), nan, JPoint3d(1, 0, 0), 1},
      {"NaN centre", JPoint3d(nan, 0, 0), 1, JPoint3d(1, 0, 0), 1},
      {"infinite centre", JPoint3d(0, 0, 0), 1, JPoint3d(0, INFINITY, 0), 1},
      {"radii whose squares overflow", JPoint3d(0, 0, 0), 1e200, JPoint3d(1e200, 0, 0), 1e200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGeometry3D::InterCirCir(c.c1, c.r1, c.c2, c.r2).GetSize(), 0) << c.name;
    CIntArray flags;
    EXPECT_EQ(CGeometry3D::InterArcCir(c.c1, c.r1, 0, kPi, c.c2, c.r2, 1, &flags).GetSize(), 0)
        << c.name;
    EXPECT_TRUE(flags.empty()) << c.name;
  }
}

}  // namespace
