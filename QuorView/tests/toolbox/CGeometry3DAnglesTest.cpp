#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kInf;
using quortest::viewgeom::kNaN;
using quortest::viewgeom::kPi;

using Pt = JPoint3d;

TEST(CGeometry3DAngles, TwoPointDirectionTable) {
  struct Case {
    Pt a, b;
    int flag;
    double want;
  } cases[] = {
      {{0, 0, 0}, {1, 1, 0}, 1, kPi / 4},
      {{0, 0, 0}, {1, 1, 0}, 0, 5 * kPi / 4},
      {{0, 0, 0}, {1, -1, 0}, 1, 7 * kPi / 4},
      {{0, 0, 0}, {-1, 1, 0}, 1, 3 * kPi / 4},
      {{0, 0, 0}, {0, 2, 0}, 1, kPi / 2},
      {{0, 0, 0}, {0, -2, 0}, 1, 3 * kPi / 2},
      {{0, 0, 0}, {-3, 0, 0}, 1, kPi},
      // A difference below 1e-6 counts as none: 0, not just below 2pi.
      {{0, 0, 0}, {1, -1e-7, 0}, 1, 0},
      // Towards -X is exactly pi; reversed, pi + pi folds to 0.
      {{1, 0, 0}, {0, 0, 0}, 1, kPi},
      {{1, 0, 0}, {0, 0, 0}, 0, 0},
      {{-1, 0, 0}, {0, 0, 0}, 0, kPi},
      // Only plan counts: same x and y at another height.
      {{2, 3, 0}, {2, 3, 9}, 1, 0},
      {{2, 3, 0}, {2, 3, 9}, 0, kPi},
  };
  for (const auto& c : cases) {
    const double got = CGeometry3D::GetAngle(c.a, c.b, c.flag);
    EXPECT_NEAR(got, c.want, 1e-12) << c.a.GetDataToString() << " -> " << c.b.GetDataToString()
                                    << " flag " << c.flag;
    EXPECT_GE(got, 0);
    EXPECT_LT(got, 2 * kPi);
  }
}

TEST(CGeometry3DAngles, DirectionInAnotherPlane) {
  // A normal along +Z (any length) is the plan.
  EXPECT_NEAR(CGeometry3D::GetAngle(Pt(0, 0, 0), Pt(1, 1, 0), Pt(0, 0, 5), 1), kPi / 4, 1e-12);
  JPoint3d q(3, 4, 7);
  CGeometry3D::MovePtTo(q, 2, kPi / 2, Pt(0, 0, 5));
  EXPECT_NEAR(q.x, 3, 1e-12);
  EXPECT_NEAR(q.y, 6, 1e-12);
  EXPECT_EQ(q.z, 7);

  // In a tilted plane a move along an angle and the angle measured back agree, and
  // the moved point stays in the plane through the start.
  const Pt start(2, -1, 3);
  for (const Pt& normal : {Pt(1, 0, 1), Pt(0, 0, -1), Pt(0, -3, 0.1)}) {
    for (double a : {0.3, 1.9, 4.0}) {
      JPoint3d p(start);
      CGeometry3D::MovePtTo(p, 5, a, normal);
      SCOPED_TRACE(testing::Message() << "normal " << normal.GetDataToString() << " angle " << a);
      EXPECT_NEAR(CGeometry3D::GetLength(start, p, 1), 5, 1e-9);
      const Pt d = p - start;
      EXPECT_NEAR(d.x * normal.x + d.y * normal.y + d.z * normal.z, 0, 1e-9);
      EXPECT_NEAR(CGeometry3D::GetAngle(start, p, normal, 1), a, 1e-9);
    }
  }
  // A zero or broken normal falls back to the plan instead of a rotation of garbage.
  for (const Pt& bad : {Pt(0, 0, 0), Pt(kNaN, 0, 1)}) {
    JPoint3d p(1, 1, 1);
    CGeometry3D::MovePtTo(p, 1, 0, bad);
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_EQ(p.y, 1);
    EXPECT_NEAR(CGeometry3D::GetAngle(Pt(0, 0, 0), Pt(0, 1, 0), bad, 1), kPi / 2, 1e-12);
  }
}

TEST(CGeometry3DAngles, FixAngleAndArcMembership) {
  struct {
    double in, want;
  } fixes[] = {{-kPi / 2, 3 * kPi / 2}, {2 * kPi, 0}, {5 * kPi, kPi}, {-1e-17, 0}, {0.5, 0.5}};
  for (const auto& f : fixes) {
    double a = f.in;
    CGeometry3D::FixAngle(a);
    EXPECT_NEAR(a, f.want, 1e-12) << f.in;
  }
  // Huge and non-finite angles end in range instead of looping or staying NaN.
  for (double in : {1e300, -1e300, 4e15, kInf, -kInf, kNaN}) {
    double a = in;
    CGeometry3D::FixAngle(a);
    EXPECT_GE(a, 0) << in;
    EXPECT_LT(a, 2 * kPi) << in;
  }

  struct {
    double angle, start, end;
    int dir, want;
  } arcs[] = {
      {0, 3 * kPi / 2, kPi / 2, 0, 0},  // 0 is on the arc but the test needs 0 < angle
      {kPi / 4, 3 * kPi / 2, kPi / 2, 0, 1},
      {kPi, 3 * kPi / 2, kPi / 2, 0, 0},
      {kPi / 2, 0, kPi / 2, 0, 0},  // end excluded
      {kPi / 4, 0, kPi / 2, 0, 1},
      {kPi / 4, kPi / 2, 0, 1, 1},  // clockwise from pi/2 down to 0
      {kPi, kPi / 2, 0, 1, 0},
      {3 * kPi / 2, kPi / 4, kPi, 1, 1},  // clockwise from pi/4 through 0 to pi
      {kPi / 2, kPi / 4, kPi, 1, 0},
      {kPi / 4 - 2 * kPi, 0, kPi / 2, 0, 1},  // angles are brought into range first
      {kPi / 4, 0, kPi / 2, 2, 0},            // unknown direction
  };
  for (const auto& c : arcs)
    EXPECT_EQ(CGeometry3D::IsInArc(c.angle, c.start, c.end, c.dir), c.want)
        << c.angle << " in " << c.start << ".." << c.end << " dir " << c.dir;
}

TEST(CGeometry3DAngles, VectorAndThreePointAngles) {
  EXPECT_NEAR(CGeometry3D::GetAngle(JVector(1, 0, 0, 0), JVector(0, 2, 0, 0)), kPi / 2, 1e-12);
  EXPECT_NEAR(CGeometry3D::GetAngle(JVector(1, 1, 0, 0), JVector(-3, -3, 0, 0)), kPi, 1e-12);
  EXPECT_EQ(CGeometry3D::GetAngle(JVector(0, 0, 0, 0), JVector(1, 0, 0, 0)), 0);
  EXPECT_EQ(CGeometry3D::GetAngle(JVector(kNaN, 0, 0, 0), JVector(1, 0, 0, 0)), 0);

  EXPECT_NEAR(CGeometry3D::GetAngleFromPt3(Pt(1, 0, 0), Pt(0, 0, 0), Pt(0, 1, 0)), kPi / 2, 1e-12);
  EXPECT_NEAR(CGeometry3D::GetAngleFromPt3(Pt(1, 0, 0), Pt(0, 0, 0), Pt(1, 0, 0)), 0, 1e-7);
  EXPECT_NEAR(CGeometry3D::GetAngleFromPt3(Pt(-2, 0, 0), Pt(0, 0, 0), Pt(5, 0, 0)), kPi, 1e-7);
  EXPECT_NEAR(CGeometry3D::GetAngleFromPt3(Pt(1, 0, 0), Pt(0, 0, 0), Pt(0, 0, 3)), kPi / 2, 1e-12);

  // Cases whose law-of-cosines quotient leaves [-1, 1] or divides by zero: a finite
  // angle in [0, pi] every time.
  const Pt far(4e6, 3e6, 100);
  const Pt cases[][3] = {
      {Pt(1e6 + 0.1, 0, 0), Pt(1e6, 0, 0), Pt(1e6 + 0.3, 0, 0)},              // straight, null angle
      {Pt(1e6 - 0.1, 1e-9, 0), Pt(1e6, 0, 0), Pt(1e6 + 0.3, 0, 0)},          // straight, pi
      {far, far + Pt(1e-3, 0, 0), far + Pt(2e-3, 1e-12, 0)},                  // survey-size sliver
      {Pt(0, 0, 0), Pt(0, 0, 0), Pt(1, 0, 0)},                                // BA zero
      {Pt(1, 0, 0), Pt(0, 0, 0), Pt(0, 0, 0)},                                // BC zero
      {Pt(kNaN, 0, 0), Pt(0, 0, 0), Pt(1, 0, 0)},                             // not a number
      {Pt(1, 0, 0), Pt(0, 0, 0), Pt(kInf, 0, 0)},
  };
  for (const auto& c : cases) {
    const double a = CGeometry3D::GetAngleFromPt3(c[0], c[1], c[2]);
    EXPECT_TRUE(std::isfinite(a)) << c[0].GetDataToString() << " " << c[1].GetDataToString();
    EXPECT_GE(a, 0);
    EXPECT_LE(a, kPi);
  }
  // Both sides degenerate: pi when A and C are apart, else 0.
  EXPECT_EQ(CGeometry3D::GetAngleFromPt3(Pt(0, 0, 0), Pt(6e-8, 0, 0), Pt(1.2e-7, 0, 0)), kPi);
  EXPECT_EQ(CGeometry3D::GetAngleFromPt3(Pt(0, 0, 0), Pt(0, 0, 0), Pt(0, 0, 0)), 0);
}

TEST(CGeometry3DAngles, AxisAndElevationAngles) {
  struct {
    double x, y, want;
  } rx[] = {{0, 0, 3 * kPi / 2}, {-1, 0, kPi},       {-1, -1, 5 * kPi / 4}, {1, 1, kPi / 4},
            {0, 2, kPi / 2},     {3, 0, 0},          {1, -1, 7 * kPi / 4},  {-1, 1, 3 * kPi / 4},
            {kNaN, 1, kPi / 2},  {kInf, kInf, kPi / 4}, {-kInf, kInf, 3 * kPi / 4}};
  for (const auto& c : rx) EXPECT_NEAR(CGeometry3D::GetRX(c.x, c.y), c.want, 1e-12) << c.x << "," << c.y;

  EXPECT_NEAR(CGeometry3D::GetRXY(3, 4, 5), kPi / 4, 1e-12);
  EXPECT_NEAR(CGeometry3D::GetRXZ(3, 5, 4), kPi / 4, 1e-12);
  EXPECT_NEAR(CGeometry3D::GetRYZ(-5, 3, 4), -kPi / 4, 1e-12);
  EXPECT_EQ(CGeometry3D::GetRXY(0, 0, 2), kPi / 2);
  EXPECT_EQ(CGeometry3D::GetRXY(0, 0, 0), -kPi / 2);
  EXPECT_EQ(CGeometry3D::GetRXZ(0, -1, 0), -kPi / 2);
  EXPECT_EQ(CGeometry3D::GetRYZ(kNaN, 0, 0), -kPi / 2);
}

TEST(CGeometry3DAngles, LengthsAndSlopes) {
  EXPECT_EQ(CGeometry3D::GetLength(Pt(0, 0, 0), Pt(3, 4, 12), 0), 5);
  EXPECT_EQ(CGeometry3D::GetLength(Pt(0, 0, 0), Pt(3, 4, 12), 1), 13);
  EXPECT_EQ(CGeometry3D::GetLength2(Pt(0, 0, 0), Pt(3, 4, 12), 0), 25);
  EXPECT_EQ(CGeometry3D::GetLength2(Pt(0, 0, 0), Pt(3, 4, 12), 1), 169);
  EXPECT_EQ(CGeometry3D::GetLength(Pt(kNaN, 0, 0), Pt(1, 0, 0), 1), 0);
  EXPECT_EQ(CGeometry3D::GetLength2(Pt(0, 0, kNaN), Pt(1, 0, 0), 1), 0);

  struct {
    Pt a, b;
    double slope;
    int vertical;
  } slopes[] = {
      {{0, 0, 0}, {0, 5, 0}, 1e10, 1},  {{0, 0, 0}, {0, -5, 0}, 1e10, 1},
      {{0, 0, 0}, {5, 0, 0}, 0, 0},     {{0, 0, 0}, {1, 1, 0}, 1, 0},
      {{0, 0, 0}, {-2, 1, 0}, -0.5, 0}, {{0, 0, 0}, {1, 1e-6 / 2, 0}, 0, 0},
      {{0, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (const auto& c : slopes) {
    double k = -99;
    int v = -99;
    CGeometry3D::GetSlope(c.a, c.b, k, v);
    EXPECT_NEAR(k, c.slope, 1e-12) << c.b.GetDataToString();
    EXPECT_EQ(v, c.vertical) << c.b.GetDataToString();
  }
}

TEST(CGeometry3DAngles, MovesKeepHeightAndFormulas) {
  JPoint3d p(1, 1, 7);
  p.SetFormulaX("a+1");
  const JPoint3d polar = CGeometry3D::Polar(p, kPi / 2, 2);
  EXPECT_NEAR(polar.x, 1, 1e-12);
  EXPECT_NEAR(polar.y, 3, 1e-12);
  EXPECT_EQ(polar.z, 7);
  EXPECT_EQ(polar.sFormulaX(), "a+1");

  JPoint3d q(p);
  CGeometry3D::MovePtTo(q, Pt(0, 0, 0), Pt(2, 3, 9));
  EXPECT_EQ(q.x, 3);
  EXPECT_EQ(q.y, 4);
  EXPECT_EQ(q.z, 7);  // the vertical offset is not applied
  EXPECT_EQ(q.sFormulaX(), "a+1");

  // A move that is not a number leaves the point.
  for (double bad : {kNaN, kInf}) {
    JPoint3d r(p);
    CGeometry3D::MovePtTo(r, bad, 0.5);
    CGeometry3D::MovePtTo(r, 1, bad);
    CGeometry3D::MovePtTo(r, Pt(0, 0, 0), Pt(bad, 0, 0));
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 1);
  }

  // Scaling measures the distance in space and lands at the base's height.
  JPoint3d s(2, 0, 5);
  CGeometry3D::ScalePoint(s, Pt(0, 0, 0), 2);
  EXPECT_NEAR(s.x, 2 * std::sqrt(29.0), 1e-12);
  EXPECT_NEAR(s.y, 0, 1e-12);
  EXPECT_EQ(s.z, 0);
  JPoint3d t(4, 6, 1);
  CGeometry3D::ScalePoint(t, Pt(2, 2, 1), 0.5);
  EXPECT_NEAR(t.x, 3, 1e-12);
  EXPECT_NEAR(t.y, 4, 1e-12);

  JPoint3d a(0, 2, 4), b(2, 4, 8);
  a.SetFormulaZ("h");
  const JPoint3d mid = CGeometry3D::GetLineMidPoint(a, b);
  EXPECT_EQ(mid.x, 1);
  EXPECT_EQ(mid.y, 3);
  EXPECT_EQ(mid.z, 6);
  EXPECT_TRUE(mid.sFormulaZ().empty());
}

}  // namespace
