/*
 * Checks a quaternion stored as x, y, z, w: its component arithmetic, the rotations it builds and
 * applies to vectors, interpolation, text and binary records. Rotations are mostly verified by
 * turning a vector and looking at where it lands, which also fixes the conventions:
 * counter-clockwise angles, and a product that applies its left factor first. Degenerate input
 * such as a zero axis or NaN must end in the identity, because a NaN quaternion would spread into
 * whatever it rotates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ArchiveBytes.h"
#include "QuorView/JQuat.h"
#include "QuorViewTestGeom.h"

namespace {
using pointtest::F64;
using pointtest::I32;
using pointtest::LoadWith;
using pointtest::StoreWith;
using pointtest::kMinusHalf;
using pointtest::kOne;
using pointtest::kOneHalf;
using pointtest::kZero;
}  // namespace

namespace {

using quortest::viewgeom::kNaN;
using quortest::viewgeom::kPi;

// A tolerance of 0 demands equal values, which suits components that are merely stored or copied;
// computed ones use the default. NaN fails at either setting.
void ExpectQ(const JQuat& q, double x, double y, double z, double w, double tol = 1e-12) {
  EXPECT_NEAR(q.x(), x, tol);
  EXPECT_NEAR(q.y(), y, tol);
  EXPECT_NEAR(q.z(), z, tol);
  EXPECT_NEAR(q.w(), w, tol);
}

void ExpectVWithin(const JVector& v, double x, double y, double z, double w, double tol = 1e-12) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
  EXPECT_NEAR(v.w, w, tol);
}

// Normalizes copies, so the lengths of the inputs do not matter but opposite directions still
// differ. An ASSERT that fails here leaves this helper and not the calling test.
void ExpectSameDirection(const JVector& a, const JVector& b) {
  JVector u(a), v(b);
  ASSERT_TRUE(u.Normalize());
  ASSERT_TRUE(v.Normalize());
  ExpectVWithin(u, v.x, v.y, v.z, v.w, 1e-9);
}

}  // namespace

TEST(JQuatBasics, ComponentsAccessAndComparison) {
  JQuat id;
  ExpectQ(id, 0, 0, 0, 1, 0);
  EXPECT_TRUE(id.zeroRotation());
  // The identity test is exact: even 1e-300 in one component counts as a rotation.
  EXPECT_FALSE(JQuat(0, 0, 1e-300, 1).zeroRotation());

  JQuat q(1, 2, 3, 4);
  q[2] = 7;
  q.w() = 8;
  // Each component gets its own decimal place, so one number checks all four: 1 + 2 * 10 + 7 * 100
  // + 8 * 1000 = 8721.
  EXPECT_EQ(q[0] + q[1] * 10 + q.z() * 100 + q[3] * 1000, 8721);
  ExpectVWithin(q.asVec4(), 1, 2, 7, 8, 0);
  ExpectVWithin(q.asVec3(), 1, 2, 7, 0, 0);
  ExpectQ(JQuat(JVector(1, 2, 3, 4)), 1, 2, 3, 4, 0);
  q.set(JVector(5, 6, 7, 8));
  ExpectQ(q, 5, 6, 7, 8, 0);

  EXPECT_TRUE(JQuat(1, 2, 3, 4) == JQuat(1, 2, 3, 4));
  EXPECT_TRUE(JQuat(1, 2, 3, 4) != JQuat(1, 2, 3, 4 + 1e-15));
  // Ordering compares x, then y, z and w, and the first difference decides: 3 < 4 in z settles it
  // although w is 4 against 0.
  EXPECT_TRUE(JQuat(1, 2, 3, 4) < JQuat(1, 2, 4, 0));
  EXPECT_FALSE(JQuat(1, 2, 4, 0) < JQuat(1, 2, 3, 4));
  EXPECT_FALSE(JQuat(1, 2, 3, 4) < JQuat(1, 2, 3, 4));
  EXPECT_TRUE(JQuat(0, 9, 9, 9) < JQuat(1, 0, 0, 0));
}

TEST(JQuatBasics, ComponentWiseArithmeticConjugateAndInverse) {
  const JQuat a(1, 2, 3, 4), b(4, 3, 2, 1);
  ExpectQ(a + b, 5, 5, 5, 5);
  ExpectQ(a - b, -3, -1, 1, 3);
  ExpectQ(-a, -1, -2, -3, -4);
  ExpectQ(a * 2.0, 2, 4, 6, 8);
  ExpectQ(a / 4.0, 0.25, 0.5, 0.75, 1);
  // The steps cancel to b: a + b - a, then doubled and halved.
  JQuat c = a;
  c += b;
  c -= a;
  c *= 2;
  c /= 2;
  ExpectQ(c, 4, 3, 2, 1);
  ExpectQ(a.conj(), -1, -2, -3, 4);
  EXPECT_DOUBLE_EQ(a.length2(), 30);
  EXPECT_DOUBLE_EQ(a.length(), std::sqrt(30.0));

  // The inverse must divide the conjugate by the squared length, here 30. The conjugate alone
  // would only do for unit quaternions.
  ExpectQ(a * a.inverse(), 0, 0, 0, 1);
  ExpectQ(a.inverse() * a, 0, 0, 0, 1);
  // Dividing multiplies by the inverse on the right, so it undoes a multiplication by b on that
  // same side; the order matters because products do not commute.
  ExpectQ((a * b) / b, 1, 2, 3, 4);
  JQuat d = a;
  d *= b;
  d /= b;
  ExpectQ(d, 1, 2, 3, 4);
  // The zero quaternion has no inverse; it comes back as it is rather than NaN.
  ExpectQ(JQuat(0, 0, 0, 0).inverse(), 0, 0, 0, 0, 0);
}

TEST(JQuatRotate, AxisAngleRotatesCounterClockwise) {
  const JQuat q(kPi / 2, JVector(0, 0, 1, 0));
  ExpectVWithin(q * JVector(1, 0, 0, 0), 0, 1, 0, 0);
  // The vector's w passes through a rotation unchanged.
  ExpectVWithin(q * JVector(1, 0, 0, 5), 0, 1, 0, 5);
  // The axis need not be a unit vector.
  JQuat r;
  r.makeRotate(kPi, 0, 3, 0);
  ExpectVWithin(r * JVector(1, 2, 3, 0), -1, 2, -3, 0);

  // A tiny or non-finite axis, or a NaN angle, gives the identity.
  const JQuat failures[] = {JQuat(1, JVector(0, 0, 1e-8, 0)), JQuat(1, JVector(kNaN, 0, 1, 0)),
                            JQuat(kNaN, JVector(0, 0, 1, 0)),
                            JQuat(1, JVector(std::numeric_limits<double>::infinity(), 0, 0, 0))};
  for (const JQuat& f : failures) EXPECT_TRUE(f.zeroRotation()) << f.GetDataToString();
}

// Multiplying on the right appends a rotation, so q1 * q2 turns by q1 first and acc *= q2 adds q2
// after what acc already does. This is the reverse of the usual matrix and quaternion order with
// column vectors.
TEST(JQuatRotate, ProductIsFirstThenSecond) {
  const JQuat q1(kPi / 2, JVector(1, 0, 0, 0));
  const JQuat q2(kPi / 2, JVector(0, 0, 1, 0));
  const JVector vs[] = {JVector(1, 0, 0, 0), JVector(0, 1, 0, 0), JVector(0.3, -2, 5, 1)};
  for (const JVector& v : vs) {
    const JVector stepwise = q2 * (q1 * v);
    const JVector combined = (q1 * q2) * v;
    ExpectVWithin(combined, stepwise.x, stepwise.y, stepwise.z, stepwise.w);
    JQuat acc = q1;
    acc *= q2;
    ExpectVWithin(acc * v, stepwise.x, stepwise.y, stepwise.z, stepwise.w);
  }
  // The order matters: (0,1,0) goes to (0,0,1) one way and (-1,0,0) the other.
  ExpectVWithin((q1 * q2) * JVector(0, 1, 0, 0), 0, 0, 1, 0);
  // With q2 first, the z turn takes (0,1,0) to (-1,0,0), which lies on the x axis, so q1 leaves it
  // there.
  ExpectVWithin((q2 * q1) * JVector(0, 1, 0, 0), -1, 0, 0, 0);

  JQuat three;
  three.makeRotate(0.3, JVector(1, 0, 0, 0), 0.5, JVector(0, 1, 0, 0), 0.7, JVector(0, 0, 1, 0));
  const JQuat expected = (JQuat(0.3, JVector(1, 0, 0, 0)) * JQuat(0.5, JVector(0, 1, 0, 0))) *
                         JQuat(0.7, JVector(0, 0, 1, 0));
  ExpectQ(three, expected.x(), expected.y(), expected.z(), expected.w());
  const JQuat built(0.3, JVector(1, 0, 0, 0), 0.5, JVector(0, 1, 0, 0), 0.7, JVector(0, 0, 1, 0));
  EXPECT_TRUE(built == three);
}

// Inputs need not be unit vectors or of equal length. A quarter turn from x to y has half angle 45
// degrees, so z and w are both the root of 0.5.
TEST(JQuatRotate, ShortestRotationBetweenVectors) {
  const double h = std::sqrt(0.5);
  JQuat q;
  q.makeRotate(JVector(2, 0, 0, 0), JVector(0, 3, 0, 0));
  ExpectQ(q, 0, 0, h, h);

  // Opposite vectors: a half turn about an axis perpendicular to from, one per branch.
  struct Opp {
    JVector from;
    double x, y, z;
  } opposite[] = {
      {JVector(1, 0, 0, 0), -0.0, 0, 1},
      {JVector(0, 1, 0, 0), 0, 0, -1},
      {JVector(0.8, 0.6, 0, 0), 0.6, -0.8, 0},
      {JVector(0, 0, 4, 0), 0, 1, 0},
  };
  // For opposite vectors the axis is not determined by the input, so the test pins the one chosen
  // for each direction. The expected w is 0 because the cosine of half of 180 degrees is 0.
  for (const Opp& o : opposite) {
    q.makeRotate(o.from, -o.from);
    ExpectQ(q, o.x, o.y, o.z, 0);
    ExpectSameDirection(q * o.from, -o.from);
  }
  q.makeRotate(JVector(1, 0, 0, 0), JVector(-1, 0, 0, 0));
  // A tolerance check cannot tell -0.0 from 0, so the sign bit is read directly.
  EXPECT_TRUE(std::signbit(q.x()));

  const JVector pairs[][2] = {
      {JVector(1, 2, 3, 0), JVector(-4, 0.5, 2, 0)},
      {JVector(0.1, 0, 0, 0), JVector(0, 0, 7, 0)},
      {JVector(1, 1, 0, 0), JVector(1, 1.001, 0, 0)},
      // Same length, not unit: both share one divisor.
      {JVector(3, 0, 0, 0), JVector(0, 3, 0, 0)},
  };
  // The two methods are not compared with each other; each has to bring the first vector onto the
  // direction of the second.
  for (const auto& p : pairs) {
    JQuat a, b;
    a.makeRotate(p[0], p[1]);
    b.makeRotate_original(p[0], p[1]);
    EXPECT_NEAR(a.length(), 1, 1e-12);
    ExpectSameDirection(a * p[0], p[1]);
    ExpectSameDirection(b * p[0], p[1]);
  }

  JQuat same;
  same.makeRotate_original(JVector(1, 2, 3, 0), JVector(2, 4, 6, 0));
  EXPECT_TRUE(same.zeroRotation());
  const JVector froms[] = {JVector(1, 0, 0, 0), JVector(0, 2, 1, 0), JVector(3, 1, 5, 0)};
  for (const JVector& f : froms) {
    JQuat half;
    // No particular axis is expected from this method, just a half turn that ends on the opposite
    // direction.
    half.makeRotate_original(f, -f);
    EXPECT_EQ(half.w(), 0);
    ExpectSameDirection(half * f, -f);
  }

  // A zero or NaN vector has no direction: the identity, never NaN.
  const JVector none[] = {JVector(0, 0, 0, 0), JVector(kNaN, 0, 0, 0)};
  for (const JVector& n : none) {
    // Starting from 1, 2, 3, 4 shows that the failing call really writes the identity and does not
    // just return early.
    JQuat a(1, 2, 3, 4), b(1, 2, 3, 4), c(1, 2, 3, 4), d(1, 2, 3, 4);
    a.makeRotate(n, JVector(1, 0, 0, 0));
    b.makeRotate(JVector(1, 0, 0, 0), n);
    c.makeRotate_original(n, JVector(1, 0, 0, 0));
    d.makeRotate_original(JVector(1, 0, 0, 0), n);
    for (const JQuat& r : {a, b, c, d}) EXPECT_TRUE(r.zeroRotation()) << r.GetDataToString();
  }
}

TEST(JQuatRotate, AxisAndAngleReadBack) {
  double angle = 5, x = 5, y = 5, z = 5;
  // The identity has no axis of its own, so (0, 0, 1) is reported: 0 + 0 * 10 + 1 * 100 = 100.
  JQuat().getRotate(angle, x, y, z);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(x + y * 10 + z * 100, 100);

  JQuat(1.2, JVector(1, 2, 2, 0)).getRotate(angle, x, y, z);
  EXPECT_NEAR(angle, 1.2, 1e-12);
  EXPECT_NEAR(x, 1.0 / 3, 1e-12);
  EXPECT_NEAR(y, 2.0 / 3, 1e-12);
  EXPECT_NEAR(z, 2.0 / 3, 1e-12);

  JVector axis(0, 0, 0, 9);
  // A negative angle is read back as a positive one about the reversed axis, which is the same
  // rotation. The axis vector's w is not written, so the 9 stays.
  JQuat(-kPi / 2, JVector(0, 0, 1, 0)).getRotate(angle, axis);
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
  ExpectVWithin(axis, 0, 0, -1, 9);
}

TEST(JQuatRotate, SlerpTakesTheShortWay) {
  const JQuat from;
  const JQuat to(kPi / 2, JVector(0, 0, 1, 0));
  JQuat s;
  s.slerp(0.5, from, to);
  const JQuat eighth(kPi / 4, JVector(0, 0, 1, 0));
  ExpectQ(s, eighth.x(), eighth.y(), eighth.z(), eighth.w());
  s.slerp(0, from, to);
  ExpectQ(s, 0, 0, 0, 1);
  s.slerp(1, from, to);
  ExpectQ(s, to.x(), to.y(), to.z(), to.w());

  s.slerp(0.5, to, to);
  ExpectQ(s, to.x(), to.y(), to.z(), to.w());
  // -to is the same rotation: the end is negated, so the midpoint is to itself.
  s.slerp(0.5, to, -to);
  ExpectQ(s, to.x(), to.y(), to.z(), to.w());
  // A quarter of the way to a 90 degree turn is 22.5 degrees, or pi / 8. Without the negation the
  // path would cover 270 degrees the other way round.
  s.slerp(0.25, from, -to);
  const JQuat sixteenth(kPi / 8, JVector(0, 0, 1, 0));
  ExpectQ(s, sixteenth.x(), sixteenth.y(), sixteenth.z(), sixteenth.w());
}

TEST(JQuatText, ComponentsJoinedAndPartialRead) {
  EXPECT_EQ(JQuat(0.5, -1, 0, 1.25).GetDataToString(","), "0.5,-1,0,1.25");
  EXPECT_EQ(JQuat().GetDataToString(""), "0,0,0,1");
  EXPECT_EQ(JQuat(1, 2, 3, 4).GetDataToString(" | "), "1 | 2 | 3 | 4");
  JQuat q(1, 2, 3, 4);
  // Missing parts keep their old values, so z and w stay 3 and 4, while the empty third part in
  // the next text sets z to 0. A fifth part is ignored.
  EXPECT_EQ(q.SetDataByString("7;8", ";"), 1);
  ExpectQ(q, 7, 8, 3, 4, 0);
  q.SetDataByString("a,0.5,,-1,99", "");
  ExpectQ(q, 0, 0.5, 0, -1, 0);
}

// The record is 4 + 4 * 8 = 36 bytes. Version 1 is refused with the 32 component bytes unread, and
// a record one byte short throws without changing any component, although x, y and z were
// complete.
TEST(JQuatArchive, VersionZeroRecord) {
  const std::string record = I32(0) + F64(kOneHalf) + F64(kZero) + F64(kMinusHalf) + F64(kOne);
  JQuat q(1.5, 0, -0.5, 1);
  EXPECT_EQ(StoreWith([&](plat::CArchive& ar) { EXPECT_EQ(q.ESerialize(ar), 1); }), record);
  JQuat back(9, 9, 9, 9);
  EXPECT_EQ(LoadWith(record, [&](plat::CArchive& ar) { EXPECT_EQ(back.ESerialize(ar), 1); }), 0u);
  EXPECT_TRUE(back == q);

  JQuat keep(9, 8, 7, 6);
  const std::string v1 = I32(1) + record.substr(4);
  EXPECT_EQ(LoadWith(v1, [&](plat::CArchive& ar) { EXPECT_EQ(keep.ESerialize(ar), 0); }), 32u);
  ExpectQ(keep, 9, 8, 7, 6, 0);
  EXPECT_THROW(LoadWith(record.substr(0, 35), [&](plat::CArchive& ar) { keep.ESerialize(ar); }),
               plat::CArchiveException);
  ExpectQ(keep, 9, 8, 7, 6, 0);
}
