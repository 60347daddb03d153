/*
 * Checks the four-component vector JVector against literal values: building it from points,
 * arithmetic, normalizing, comparing directions, angles, text forms and the archive record. Vector
 * results mostly go through ExpectV, while the archive test compares the stored bytes exactly and
 * uses the count returned by LoadWith to see how many bytes a read left over. The tests build
 * their own vectors and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "ArchiveBytes.h"
#include "QuorView/JVector.h"
#include "QuorViewTestGeom.h"

namespace {
using pointtest::F64;
using pointtest::I32;
using pointtest::LoadWith;
using pointtest::StoreWith;
using pointtest::kFour;
using pointtest::kMinusHalf;
using pointtest::kOne;
using pointtest::kOneHalf;
using pointtest::kThree;
using pointtest::kTwo;
using pointtest::kZero;
}  // namespace

namespace {

// The tolerance is absolute, so it suits results of ordinary size. A NaN component fails here too,
// because the difference is then NaN and never within the limit.
void ExpectV(const JVector& v, double x, double y, double z, double w) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
  EXPECT_NEAR(v.w, w, 1e-12);
}

using quortest::viewgeom::kInf;
using quortest::viewgeom::kNaN;

}  // namespace

TEST(JVectorBuild, ConstructorsAndPointConversion) {
  // The default vector is the z axis, not zero. A single number replaces x only, so z stays 1 in
  // the next line.
  ExpectV(JVector(), 0, 0, 1, 0);
  ExpectV(JVector(2.0), 2, 0, 1, 0);
  ExpectV(JVector(JPoint3d(1, 2, 3)), 1, 2, 3, 0);
  // Two points give the end minus the start: (4-1, 0-2, 3-3) = (3, -2, 0).
  ExpectV(JVector(JPoint3d(1, 2, 3), JPoint3d(4, 0, 3)), 3, -2, 0, 0);
  // The number becomes w and replaces the 4 that the given vector carried.
  ExpectV(JVector(1.5, JVector(1, 2, 3, 4)), 1, 2, 3, 1.5);

  // The weights 1, 10 and 100 give each coordinate its own digit, 1 + 20 + 300 = 321, so swapped
  // coordinates would change the sum.
  const JPoint3d p = JVector(1, 2, 3, 4);
  EXPECT_EQ(p.x + p.y * 10 + p.z * 100, 321);
}

TEST(JVectorBuild, NormalOfThreePointsOrZeroWhenDegenerate) {
  struct Case {
    // The normal follows (b-a) x (c-a) and is scaled to length 1. In the third row that is (0,3,0)
    // x (0,0,4) = (12,0,0), hence (1,0,0); swapping b and c, as in the second row, flips the sign.
    JPoint3d a, b, c;
    double x, y, z;
  } cases[] = {
      {JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0), 0, 0, 1},
      {JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), JPoint3d(1, 0, 0), 0, 0, -1},
      {JPoint3d(5, 5, 5), JPoint3d(5, 8, 5), JPoint3d(5, 5, 9), 1, 0, 0},
      // Collinear, coincident and non-finite points give the zero vector, not NaN.
      {JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), JPoint3d(2, 2, 2), 0, 0, 0},
      {JPoint3d(1, 2, 3), JPoint3d(1, 2, 3), JPoint3d(1, 2, 3), 0, 0, 0},
      {JPoint3d(0, 0, 0), JPoint3d(kNaN, 0, 0), JPoint3d(0, 1, 0), 0, 0, 0},
      {JPoint3d(0, 0, 0), JPoint3d(kInf, 0, 0), JPoint3d(0, 1, 0), 0, 0, 0},
  };
  for (const Case& c : cases) ExpectV(JVector(c.a, c.b, c.c), c.x, c.y, c.z, 0);
}

TEST(JVectorMath, ArithmeticActsOnAllFourComponents) {
  const JVector a(1, 2, 3, 4), b(10, 20, 30, 40);
  ExpectV(a + b, 11, 22, 33, 44);
  ExpectV(a - b, -9, -18, -27, -36);
  // A product of two vectors works component by component; the scalar product is Dot, 10 + 40 + 90
  // + 160 = 300.
  ExpectV(a * b, 10, 40, 90, 160);
  ExpectV(a * 2.0, 2, 4, 6, 8);
  ExpectV(a / 2.0, 0.5, 1, 1.5, 2);
  ExpectV(-a, -1, -2, -3, -4);
  // The in-place operators run as a chain on one vector and come back to a before reverse, so an
  // error in one step also shows in the later ones.
  JVector c = a;
  c += b;
  ExpectV(c, 11, 22, 33, 44);
  c -= a;
  ExpectV(c, 10, 20, 30, 40);
  c *= 0.5;
  ExpectV(c, 5, 10, 15, 20);
  c /= 5.0;
  ExpectV(c, 1, 2, 3, 4);
  c.reverse();
  ExpectV(c, -1, -2, -3, -4);
  // Min and Max choose per component, so the result can differ from both inputs, as (1, 4, -3, -1)
  // does.
  ExpectV(JVector::Min(JVector(1, 5, -3, 0), JVector(2, 4, -3, -1)), 1, 4, -3, -1);
  ExpectV(JVector::Max(JVector(1, 5, -3, 0), JVector(2, 4, -3, -1)), 2, 5, -3, 0);
  // Transpose swaps x and y and leaves z and w in place.
  ExpectV(a.Transpose(), 2, 1, 3, 4);
  EXPECT_EQ(a.Dot(b), 300);
  // The cross product is three-dimensional and drops w.
  ExpectV(JVector(1, 0, 0, 7).Cross(JVector(0, 1, 0, 9)), 0, 0, 1, 0);
  // Worked out: (3*7-4*6, 4*5-2*7, 2*6-3*5) = (-3, 6, -3).
  ExpectV(JVector(2, 3, 4, 0).Cross(JVector(5, 6, 7, 0)), -3, 6, -3, 0);
}

TEST(JVectorMath, LengthsNormalizingAndValidity) {
  EXPECT_EQ(JVector(3, 4, 0, 0).length(), 5);
  // Unlike the cross product, the length counts w.
  EXPECT_EQ(JVector(0, 0, 0, 2).length(), 2);
  EXPECT_EQ(JVector(1, 2, 3, 4).length2(), 30);
  EXPECT_EQ(JVector(kNaN, 0, 0, 0).length(), 0);
  // isValid is a length test whose limit lies above 1e-6 and not above 1e-5.
  EXPECT_EQ(JVector(1e-6, 0, 0, 0).isValid(), 0);
  EXPECT_EQ(JVector(1e-5, 0, 0, 0).isValid(), 1);

  JVector v(0, 3, 0, 4);
  EXPECT_TRUE(v.Normalize());
  ExpectV(v, 0, 0.6, 0, 0.8);
  // Failures leave the vector as it was, so no NaN leaks out.
  const JVector bad[] = {JVector(0, 0, 0, 0), JVector(kNaN, 1, 0, 0), JVector(1, kNaN, 0, 0),
                         JVector(kInf, 1, 0, 0)};
  for (JVector b : bad) {
    // Normalize works in place, so a copy is kept. The bytes are compared because NaN is unequal
    // to itself, and == would report a change where there is none. The comparison relies on x, y,
    // z and w lying next to each other in memory.
    const JVector before = b;
    EXPECT_FALSE(b.Normalize());
    EXPECT_EQ(std::memcmp(&b.x, &before.x, 4 * sizeof(double)), 0);
  }
  // Squares that underflow or overflow still give the true direction.
  const JVector extremes[] = {JVector(1e-160, 0, 0, 0), JVector(0, 3e-200, 0, 4e-200),
                              JVector(0, 3e200, 0, 4e200)};
  // The square of 3e-200 underflows to 0 and that of 3e200 overflows to infinity, so dividing by a
  // plain square root would fail. The 3-4-5 ratio must still give 0.6 and 0.8.
  const double expected[][4] = {{1, 0, 0, 0}, {0, 0.6, 0, 0.8}, {0, 0.6, 0, 0.8}};
  for (int i = 0; i < 3; ++i) {
    JVector e = extremes[i];
    EXPECT_TRUE(e.Normalize());
    ExpectV(e, expected[i][0], expected[i][1], expected[i][2], expected[i][3]);
  }
}

TEST(JVectorMath, EqualityComparesDirections) {
  struct Case {
    // Length is ignored, but sign and w count. The tolerance on the direction lies between 5e-6
    // and 2e-5. Two zero vectors are equal although neither has a direction.
    JVector a, b;
    bool equal;
  } cases[] = {
      {JVector(2, 0, 0, 0), JVector(5, 0, 0, 0), true},
      {JVector(1, 0, 0, 0), JVector(1, 0, 0, 1), false},
      {JVector(1, 0, 0, 0), JVector(-1, 0, 0, 0), false},
      {JVector(1, 0, 0, 0), JVector(1, 5e-6, 0, 0), true},
      {JVector(1, 0, 0, 0), JVector(1, 2e-5, 0, 0), false},
      {JVector(0, 0, 0, 0), JVector(0, 0, 0, 0), true},
      {JVector(kNaN, 0, 0, 0), JVector(kNaN, 0, 0, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.GetDataToString() << " vs " << c.b.GetDataToString();
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

TEST(JVectorMath, AnglesStayInRangeAtTheEnds) {
  const double pi = std::numbers::pi;
  JVector unit(1, 1, 1, 0);
  unit.Normalize();
  // The fixture's rounded self dot product lies just above 1: without clamping acos
  // would give NaN.
  ASSERT_GT(unit.Dot(unit), 1.0);
  EXPECT_EQ(unit.angleTo(unit), 0);
  // Here the dot product falls just below -1, so the clamp is needed at this end as well.
  EXPECT_DOUBLE_EQ(unit.angleTo(-unit), pi);
  EXPECT_DOUBLE_EQ(JVector(2, 0, 0, 0).angleTo(JVector(0, 0.5, 0, 0)), pi / 2);
  EXPECT_DOUBLE_EQ(JVector(1, 0, 0, 0).angleTo(JVector(1, 1, 0, 0)), pi / 4);

  // With an axis given, the angle is signed by the side on which the cross product lies. From x to
  // y it is (0,0,1): positive along up, negative along down, whose length of 5 has no effect.
  const JVector up(0, 0, 1, 0), down(0, 0, -5, 0);
  EXPECT_DOUBLE_EQ(JVector(1, 0, 0, 0).angleTo(JVector(0, 1, 0, 0), up), pi / 2);
  EXPECT_DOUBLE_EQ(JVector(1, 0, 0, 0).angleTo(JVector(0, 1, 0, 0), down), -pi / 2);
  EXPECT_DOUBLE_EQ(JVector(1, 0, 0, 0).angleTo(JVector(-1, -1, 0, 0), up), -3 * pi / 4);
  // Opposite directions have a zero cross product and so no side; the result is +pi, not -pi.
  EXPECT_DOUBLE_EQ(JVector(1, 0, 0, 0).angleTo(JVector(-1, 0, 0, 0), up), pi);
}

TEST(JVectorText, ComponentAndRotationForms) {
  const JVector v(1.5, 0, -2, 0.25);
  EXPECT_EQ(v.GetDataToString(",", 0), "1.5,0,-2,0.25");
  // A second argument of 1 leaves w out of the text.
  EXPECT_EQ(v.GetDataToString(",", 1), "1.5,0,-2");
  EXPECT_EQ(v.GetDataToString("", 0), "1.5,0,-2,0.25");
  EXPECT_EQ(v.GetDataToString(" ", 0), "1.5 0 -2 0.25");
  // Numbers are the suite's six-decimal text, with "-0" written as "0".
  EXPECT_EQ(JVector(-1e-7, 0.1234567, 1e6, 0).GetDataToString(), "0,0.123457,1000000,0");

  JVector s(1, 2, 3, 4);
  // Components without a part in the text keep their values, so z and w stay 3 and 4. Surplus
  // parts, like the fifth one below, are ignored.
  EXPECT_EQ(s.SetDataByString("7,8", ","), 1);
  ExpectV(s, 7, 8, 3, 4);
  s.SetDataByString("1;2;3;4;5", ";");
  ExpectV(s, 1, 2, 3, 4);
  s.SetDataByString("", ",");
  ExpectV(s, 1, 2, 3, 4);
  s.SetDataByString("x,,9", "");
  ExpectV(s, 0, 0, 9, 4);

  // The rotation form puts w first, then x, y and z.
  EXPECT_EQ(JVector(0, 0, 1, 1.5).GetRotateData(","), "1.5,0,0,1");
  EXPECT_EQ(JVector(1, 2, 3, 4).GetRotateData(""), "4,1,2,3");
  JVector r(5, 5, 5, 5);
  EXPECT_EQ(r.SetRotateData("2", ","), 1);
  // Unlike SetDataByString, missing parts do not keep the old 5s: the axis falls back to (0, 0,
  // 1).
  ExpectV(r, 0, 0, 1, 2);
  r.SetRotateData("0.5 1 0 0", " ");
  ExpectV(r, 1, 0, 0, 0.5);
}

TEST(JVectorArchive, VersionOneRecordAndOlderVersionZero) {
  // The record is a version word and four doubles in the order x, y, z, w, 36 bytes together.
  const std::string record = I32(1) + F64(kOne) + F64(kTwo) + F64(kThree) + F64(kFour);
  JVector v(1, 2, 3, 4);
  EXPECT_EQ(StoreWith([&](plat::CArchive& ar) { EXPECT_EQ(v.ESerialize(ar), 1); }), record);

  JVector back(0, 0, 0, 0);
  EXPECT_EQ(LoadWith(record, [&](plat::CArchive& ar) { EXPECT_EQ(back.ESerialize(ar), 1); }), 0u);
  ExpectV(back, 1, 2, 3, 4);

  // Version 0 holds x, y, z only; w stays.
  JVector old(9, 9, 9, 7);
  // The trailing 99 must stay unread: 4 bytes left show that reading stopped after z.
  EXPECT_EQ(LoadWith(I32(0) + F64(kOneHalf) + F64(kZero) + F64(kMinusHalf) + I32(99),
                 [&](plat::CArchive& ar) { EXPECT_EQ(old.ESerialize(ar), 1); }),
            4u);
  ExpectV(old, 1.5, 0, -0.5, 7);

  // Versions on both sides of the known ones are refused after the version word, so the 32 bytes
  // of numbers stay in the archive.
  for (int32_t version : {2, -1}) {
    JVector keep(9, 8, 7, 6);
    EXPECT_EQ(LoadWith(I32(version) + F64(kOne) + F64(kOne) + F64(kOne) + F64(kOne),
                   [&](plat::CArchive& ar) { EXPECT_EQ(keep.ESerialize(ar), 0); }),
              32u);
    ExpectV(keep, 9, 8, 7, 6);
  }

  // Thirty bytes hold x, y and z whole and two bytes of w. That x is still 9 afterwards means no
  // component may be assigned before the whole record has been read.
  JVector cut(9, 8, 7, 6);
  EXPECT_THROW(LoadWith(record.substr(0, 30), [&](plat::CArchive& ar) { cut.ESerialize(ar); }),
               plat::CArchiveException);
  ExpectV(cut, 9, 8, 7, 6);
}
