/*
 * Checks a set of survey positions, each holding one elevation, that estimates the height at a
 * query position by inverse-distance weighting of its three nearest positions inside a radius.
 * Points pass through a filter as they are added, by constructor, AddElevation or Load, so the
 * later lookups depend on which points were kept and in what order. A lookup returns 1 with the
 * height, or 0 with the output set to 0.
 */
#include "QuorView/JElevationPoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiRecorder.h"

namespace {

TEST(JElevationPoint, FirstElevationOfAPositionStays) {
  // The third point is 0.000001 away in x and still counts as the same position, so neither 9 nor
  // 7 replaces the 5.
  JPoint3dArray pts(JPoint3d(10, 20, 5), JPoint3d(10, 20, 9), JPoint3d(10.000001, 20, 7));
  JElevationPoint set(pts);
  EXPECT_EQ(set.GetCount(), 1);
  EXPECT_EQ(set.m_aElevation.size(), 1u);
  EXPECT_DOUBLE_EQ(set.m_aElevation[0], 5);
  JPoint3dArray out;
  set.GetElevation(out);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0], JPoint3d(10, 20, 5));
}

// A point without a height (or a position) is no elevation point: it neither takes the
// position from a later measured point nor answers NaN near it.
TEST(JElevationPoint, PointsThatAreNotNumbersAreLeftOut) {
  JPoint3dArray pts;
  pts.Add(JPoint3d(500000, 4000000, NAN));
  pts.Add(JPoint3d(500000, 4000000, 7));
  pts.Add(JPoint3d(500010, 4000000, 1));
  pts.Add(JPoint3d(500000, 4000010, 2));
  pts.Add(JPoint3d(500010, 4000010, 3));
  pts.Add(JPoint3d(NAN, 4000005, 1));
  pts.Add(JPoint3d(500005, INFINITY, 1));
  JElevationPoint set(pts);
  // Four usable points remain, enough for the lookup below to answer, since three are refused even
  // when all are in reach.
  ASSERT_EQ(set.GetCount(), 4);
  EXPECT_DOUBLE_EQ(set.m_aElevation[0], 7);
  double z = -1;
  ASSERT_EQ(set.FindNearElevation(z, JPoint3d(500000.001, 4000000, 0), 50), 1);
  EXPECT_DOUBLE_EQ(z, 7);
}

TEST(JElevationPoint, WeightsTheThreeNearestWithinTheRadius) {
  JElevationPoint set;
  JPoint3dArray pts;
  pts.Add(JPoint3d(1, 0, 10));
  pts.Add(JPoint3d(0, 2, 20));
  pts.Add(JPoint3d(-4, 0, 40));
  pts.Add(JPoint3d(30, 30, 99));  // outside the radius
  set.AddElevation(pts);
  double z = -1;
  ASSERT_EQ(set.FindNearElevation(z, JPoint3d(0, 0, 0), 10), 1);
  // Distances 1, 2 and 4 give weights 1, 0.5 and 0.25: (10 + 10 + 10) / 1.75, about 17.14.
  EXPECT_NEAR(z, 30 / 1.75, 1e-12);
  // A position exactly at the radius is not used: then only two remain.
  EXPECT_EQ(set.FindNearElevation(z, JPoint3d(0, 0, 0), 4), 0);
  // A failed lookup overwrites the earlier result with 0, so callers must test the return value.
  EXPECT_EQ(z, 0);
  // Within 0.01 of a position: its elevation unchanged.
  ASSERT_EQ(set.FindNearElevation(z, JPoint3d(1.005, 0, 0), 10), 1);
  EXPECT_DOUBLE_EQ(z, 10);
  // More than three within reach: the three nearest.
  pts.Reset();
  pts.Add(JPoint3d(0.5, 0.5, 1000));
  // Adds to the four positions already held; the new one at about 0.707 pushes (-4, 0) out of the
  // nearest three.
  set.AddElevation(pts);
  ASSERT_EQ(set.FindNearElevation(z, JPoint3d(0, 0, 0), 10), 1);
  const double d0 = std::sqrt(0.5);
  EXPECT_NEAR(z, (1000 / d0 + 10 + 20 / 2.0) / (1 / d0 + 1 + 0.5), 1e-9);
}

TEST(JElevationPoint, ThreePositionsAreTooFew) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray pts(JPoint3d(1, 0, 10), JPoint3d(0, 2, 20), JPoint3d(-4, 0, 40));
  JElevationPoint set(pts);
  double z = 3;
  EXPECT_EQ(set.FindNearElevation(z, JPoint3d(0, 0, 0), 10), 0);
  EXPECT_EQ(z, 0);
  // IsValid accepts three positions although the lookup refuses them; the empty set below fails.
  EXPECT_EQ(set.IsValid(), 1);
  JElevationPoint small;
  EXPECT_EQ(small.IsValid(), 0);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_EQ(ui.diagnostics[0], JElevationPoint::kTooFewText);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(JElevationPoint, TextFormAndCopiesAnswerAlike) {
  JPoint3dArray pts(JPoint3d(1, 0, 10.5), JPoint3d(0, 2, 20), JPoint3d(-4, 0, 40),
                    JPoint3d(3, 3, 7.25));
  JElevationPoint set(pts);
  EXPECT_EQ(set.Save(), "1,0,10.5:0,2,20:-4,0,40:3,3,7.25");
  JElevationPoint back;
  JPoint3dArray held;
  held.Add(JPoint3d(0, 2, 99));
  back.AddElevation(held);
  back.Load(set.Save());
  // Load merges with what is held: four loaded positions, one already present, leave four rather
  // than five.
  EXPECT_EQ(back.GetCount(), 4);
  EXPECT_DOUBLE_EQ(back.m_aElevation[0], 99);  // the held elevation stays

  JElevationPoint copy(set);
  JElevationPoint assigned;
  assigned = set;
  for (const JPoint3d& q : {JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), JPoint3d(-1, 2, 0)}) {
    double a = 0, b = 0, c = 0;
    const int ra = set.FindNearElevation(a, q, 8);
    EXPECT_EQ(copy.FindNearElevation(b, q, 8), ra);
    EXPECT_EQ(assigned.FindNearElevation(c, q, 8), ra);
    // Exact equality, with no tolerance, requires copies to repeat the same arithmetic on the same
    // values.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
  }
}

}  // namespace
