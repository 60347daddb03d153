/*
 * Checks an axis-aligned box held as two corner points, ptMin and ptMax, from construction and
 * growth through queries to its text and archive forms. A default box has both corners at the
 * origin and counts as empty, which decides how AddBox treats the first point or box it receives.
 * Corners are not always ordered: the constructors sort them, but SetLimits and the text reader
 * store what they get. Most cases go through ExpectBox, which compares the six coordinates.
 */
#include "QuorView/JBoundingBox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MatrixTestUtil.h"
#include "QuorView/JRect.h"

namespace {
using matrixtest::D0;
using matrixtest::D1;
using matrixtest::D2;
using matrixtest::D3;
using matrixtest::I32;
using matrixtest::Load;
using matrixtest::Store;
}  // namespace

namespace {

// The default tolerance of 0 demands exact equality; only results that carry rounding pass a
// larger one.
void ExpectBox(const JBoundingBox& b, JPoint3d lo, JPoint3d hi, double tol = 0) {
  EXPECT_NEAR(b.ptMin.x, lo.x, tol);
  EXPECT_NEAR(b.ptMin.y, lo.y, tol);
  EXPECT_NEAR(b.ptMin.z, lo.z, tol);
  EXPECT_NEAR(b.ptMax.x, hi.x, tol);
  EXPECT_NEAR(b.ptMax.y, hi.y, tol);
  EXPECT_NEAR(b.ptMax.z, hi.z, tol);
}

TEST(JBoundingBox, ConstructionAndLimits) {
  ExpectBox(JBoundingBox(), JPoint3d(0, 0, 0), JPoint3d(0, 0, 0));
  // Arguments come in pairs per axis, x then y then z, and each pair is sorted: 3, 1 becomes 1..3.
  ExpectBox(JBoundingBox(3, 1, 4, 2, 5, 9), JPoint3d(1, 2, 5), JPoint3d(3, 4, 9));
  ExpectBox(JBoundingBox(JPoint3d(5, -1, 2), JPoint3d(0, 3, 2)), JPoint3d(0, -1, 2), JPoint3d(5, 3, 2));
  JBoundingBox b;
  // No sorting here: x runs from 3 to 1, so x() is 1 - 3 = -2, while XYZ() gives the absolute 2.
  b.SetLimits(3, 1, 0, 2, 0, 2);
  EXPECT_EQ(b.ptMin.x, 3);
  EXPECT_EQ(b.ptMax.x, 1);
  EXPECT_EQ(b.x(), -2);  // signed extent
  EXPECT_EQ(b.XYZ().x, 2);
  b.clear();
  ExpectBox(b, JPoint3d(0, 0, 0), JPoint3d(0, 0, 0));
}

TEST(JBoundingBox, Measures) {
  const JBoundingBox b(0, 2, 0, 2, 0, 1);
  EXPECT_EQ(b.XMin(), 0);
  EXPECT_EQ(b.YMax(), 2);
  EXPECT_EQ(b.ZMax(), 1);
  // Half the space diagonal: sides 2, 2 and 1 give sqrt(4 + 4 + 1) / 2 = 1.5.
  EXPECT_DOUBLE_EQ(b.radius(), 1.5);
  EXPECT_DOUBLE_EQ(b.radius2(), 2.25);
  EXPECT_EQ(b.Center().x, 1);
  EXPECT_EQ(b.Center().z, 0.5);
  const JRect r = b.GetRect();
  EXPECT_EQ(r.left, 0);
  // The rectangle's top is the largest y.
  EXPECT_EQ(r.top, 2);
  // A box flat in plan gets a widened rectangle.
  const JRect thin = JBoundingBox(1, 1, 0, 4, 0, 0).GetRect();
  EXPECT_DOUBLE_EQ(thin.left, 1 - 5e-6);
  EXPECT_DOUBLE_EQ(thin.right, 1 + 5e-6);
}

TEST(JBoundingBox, GrowingByPointsAndBoxes) {
  JBoundingBox b;
  // The first point replaces the empty box rather than joining it with the origin. It is padded by
  // 1e-10 on each side, because a box of no size would still count as empty and the next point
  // would start over.
  b.AddBox(JPoint3d(1, 2, 3));
  ExpectBox(b, JPoint3d(1 - 1e-10, 2 - 1e-10, 3 - 1e-10), JPoint3d(1 + 1e-10, 2 + 1e-10, 3 + 1e-10), 1e-15);
  EXPECT_EQ(b.isValid(0), 1);
  // Only the faces the point lies beyond move, and they move exactly onto it: x max becomes 4 and
  // y min 0, while the others keep their padding.
  b.AddBox(JPoint3d(4, 0, 3));
  ExpectBox(b, JPoint3d(1 - 1e-10, 0, 3 - 1e-10), JPoint3d(4, 2 + 1e-10, 3 + 1e-10), 1e-15);

  // An invalid box added changes nothing; a valid one added to an empty box is copied.
  JBoundingBox valid(0, 1, 0, 1, 0, 1);
  valid.AddBox(JBoundingBox());
  ExpectBox(valid, JPoint3d(0, 0, 0), JPoint3d(1, 1, 1));
  JBoundingBox empty;
  empty.AddBox(valid);
  ExpectBox(empty, JPoint3d(0, 0, 0), JPoint3d(1, 1, 1));
  valid.AddBox(JBoundingBox(-1, 0.5, 0.2, 3, 0, 0.5));
  ExpectBox(valid, JPoint3d(-1, 0, 0), JPoint3d(1, 3, 1));

  // A plain number moves each face outward by that amount, so a side of 2 becomes 4.
  valid.AddBox(1.0);
  ExpectBox(valid, JPoint3d(-2, -1, -1), JPoint3d(2, 4, 2));
  JBoundingBox e(0, 2, 0, 4, 0, 6);
  // The factor is a share of each side, split between its two faces: the x side of 2 grows by 1 in
  // total, 0.5 at either end.
  e.extend(0.5);
  ExpectBox(e, JPoint3d(-0.5, -1, -1.5), JPoint3d(2.5, 5, 7.5));
}

TEST(JBoundingBox, Validity) {
  EXPECT_EQ(JBoundingBox().isValid(0), 0);
  EXPECT_EQ(JBoundingBox(1, 1, 2, 2, 3, 3).isValid(0), 0);  // a single point
  EXPECT_EQ(JBoundingBox(0, 1, 2, 2, 3, 3).isValid(0), 1);  // one axis is enough
  // The x extent of 1 is larger than 0.5 and the box is still refused, so the argument is not
  // simply a minimum for the longest side.
  EXPECT_EQ(JBoundingBox(0, 1, 2, 2, 3, 3).isValid(0.5), 0);
  EXPECT_EQ(JBoundingBox(-2e30, 1, 0, 1, 0, 1).isValid(0), 0);
  EXPECT_EQ(JBoundingBox(0, 2e30, 0, 1, 0, 1).isValid(0), 0);
  EXPECT_EQ(JBoundingBox(0, 1, 0, 1, 0, 1).isValidBox(), 1);
  // A box flat in z fails here, although isValid(0) accepts flat boxes.
  EXPECT_EQ(JBoundingBox(0, 1, 0, 1, 0, 0).isValidBox(), 0);
}

TEST(JBoundingBox, ContainmentAndOverlap) {
  const JBoundingBox b(0, 2, 0, 2, 0, 2);
  EXPECT_EQ(b.PtInBox(JPoint3d(2, 0, 1)), 1);  // on the faces counts
  EXPECT_TRUE(b.Contains(JPoint3d(1, 1, 1)));
  EXPECT_FALSE(b.Contains(JPoint3d(1, 1, 2.001)));
  EXPECT_EQ(b.IsIntersect(JBoundingBox(2, 3, 2, 3, 2, 3)), 1);  // a shared corner
  // Overlap in x and y is not enough; the gap of 0.1 in z separates the boxes.
  EXPECT_EQ(b.IsIntersect(JBoundingBox(2, 3, 2, 3, 2.1, 3)), 0);
  EXPECT_EQ(b.IsIncludeThisBox(JBoundingBox(0, 1, 0, 2, 1, 2)), 1);
  EXPECT_EQ(b.IsIncludeThisBox(JBoundingBox(0, 1, 0, 2, 1, 3)), 0);
}

TEST(JBoundingBox, TextForm) {
  const JBoundingBox b(0, 1, 0, 2, 0, 3);
  EXPECT_EQ(b.GetDataToString(), "0,0,0:1,2,3");
  JBoundingBox back;
  EXPECT_EQ(back.SetDataByString(b.GetDataToString()), 1);
  ExpectBox(back, JPoint3d(0, 0, 0), JPoint3d(1, 2, 3));
  EXPECT_EQ(JBoundingBox(-0.5, 1.25, 0, 0, 0, 0).GetDataToString(), "-0.5,0,0:1.25,0,0");

  // Parts read into fresh points, unordered; a missing second part keeps ptMax.
  JBoundingBox c(0, 9, 0, 9, 0, 9);
  c.SetDataByString("5,6");
  ExpectBox(c, JPoint3d(5, 6, 0), JPoint3d(9, 9, 9));
  c.SetDataByString("");
  ExpectBox(c, JPoint3d(5, 6, 0), JPoint3d(9, 9, 9));
  // The corners are stored as written, so a text can leave ptMin above ptMax.
  c.SetDataByString("1,1,1:0,0,0");
  ExpectBox(c, JPoint3d(1, 1, 1), JPoint3d(0, 0, 0));

  JBoundingBox bad;
  // A NaN coordinate is written as 0, so the text stays readable as numbers.
  bad.ptMax.y = NAN;
  EXPECT_EQ(bad.GetDataToString(), "0,0,0:0,0,0");
}

TEST(JBoundingBox, ArchiveBytes) {
  JBoundingBox b(0, 1, 0, 2, 0, 3);
  // Version 0, then ptMin and ptMax, each as the point writes itself (version 1, x, y, z).
  const std::string expect = I32(0) + I32(1) + D0() + D0() + D0() + I32(1) + D1() + D2() + D3();
  EXPECT_EQ(Store(b), expect);
  JBoundingBox back;
  EXPECT_EQ(Load(back, expect), 1);
  ExpectBox(back, JPoint3d(0, 0, 0), JPoint3d(1, 2, 3));

  // Another box version, or a point version the point does not read.
  JBoundingBox kept(4, 5, 4, 5, 4, 5);
  EXPECT_EQ(Load(kept, I32(2) + expect.substr(4)), 0);
  std::string badPoint = expect;
  // The offset skips the box version (4 bytes) and the whole first point (4 + 3 * 8 = 28 bytes).
  badPoint[4 + 28] = 7;  // ptMax's version word
  EXPECT_EQ(Load(kept, badPoint), 0);
  // In the last record ptMin was readable and held zeros, yet the box still has 4: a failed load
  // must not leave one new corner beside an old one.
  ExpectBox(kept, JPoint3d(4, 4, 4), JPoint3d(5, 5, 5));
}

}  // namespace
