#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MatrixTestUtil.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

using matrixtest::Apply;

TEST(JMatrixMirror, ExamplesOfTheTwoAxes) {
  JMatrix m;
  m.Mirroring(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0));
  JPoint3d p = Apply(m, JPoint3d(2, 3, 0));
  EXPECT_NEAR(p.x, 2, 1e-12);
  EXPECT_NEAR(p.y, -3, 1e-12);

  m.Mirroring(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0));
  p = Apply(m, JPoint3d(1, 0, 0));
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(JMatrixMirror, ReflectsAboutAnyLine) {
  struct Line {
    JPoint3d a, b;
  };
  // Several directions, lines off the origin, a line running backwards, and one whose
  // ends lie at a height.
  const Line lines[] = {
      {JPoint3d(0, 0, 0), JPoint3d(0, 5, 0)},     {JPoint3d(2, 1, 0), JPoint3d(5, 2, 0)},
      {JPoint3d(-3, 4, 0), JPoint3d(-7, 1, 0)},   {JPoint3d(10, -2, 0), JPoint3d(9, 6, 0)},
      {JPoint3d(1, 1, 7), JPoint3d(1 + std::cos(2.0), 1 + std::sin(2.0), 7)},
  };
  const JPoint3d pts[] = {JPoint3d(0, 0, 0), JPoint3d(3, -4, 2), JPoint3d(-6, 8, -1)};
  for (const Line& l : lines) {
    JMatrix m;
    m.Mirroring(l.a, l.b);
    EXPECT_NEAR(m.Determinant(), -1, 1e-12);
    const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
    for (const JPoint3d& p : pts) {
      const JPoint3d q = Apply(m, p);
      // The midpoint lies on the line and the move is perpendicular to it.
      const double mx = (p.x + q.x) / 2 - l.a.x, my = (p.y + q.y) / 2 - l.a.y;
      EXPECT_NEAR(mx * dy - my * dx, 0, 1e-9);
      EXPECT_NEAR((q.x - p.x) * dx + (q.y - p.y) * dy, 0, 1e-9);
      EXPECT_NEAR(q.z, p.z, 1e-12);
      // Twice is the identity.
      const JPoint3d r = Apply(m, q);
      EXPECT_NEAR(r.x, p.x, 1e-9);
      EXPECT_NEAR(r.y, p.y, 1e-9);
    }
    // The line's own points stay.
    const JPoint3d a = Apply(m, l.a);
    EXPECT_NEAR(a.x, l.a.x, 1e-12);
    EXPECT_NEAR(a.y, l.a.y, 1e-12);
    EXPECT_NEAR(a.z, l.a.z, 1e-12);
  }
}

TEST(JMatrixMirror, ReplacesTheMatrixAndSurvivesADegenerateLine) {
  JMatrix m;
  m.Translation(5, 5, 5);
  m.Mirroring(JPoint3d(1, 2, 3), JPoint3d(1, 2, 3));
  for (const auto& row : m.m)
    for (double v : row) EXPECT_TRUE(std::isfinite(v));
  // Coincident ends: the mirror about the line through a in the direction GetAngle
  // reports for coincident points (0), so a stays and the height is kept.
  const JPoint3d a = Apply(m, JPoint3d(1, 2, 3));
  EXPECT_NEAR(a.x, 1, 1e-12);
  EXPECT_NEAR(a.y, 2, 1e-12);
  EXPECT_NEAR(a.z, 3, 1e-12);
  const JPoint3d q = Apply(m, JPoint3d(4, 6, 3));
  EXPECT_NEAR(q.x, 4, 1e-12);
  EXPECT_NEAR(q.y, -2, 1e-12);
}

TEST(JMatrixTransforms, PointListsInPlace) {
  JMatrix t;
  t.Translation(1, 2, 3);
  JPoint3dArray pts(JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), JPoint3d(-5, 4, 2));
  pts[1].SetFormulaZ("h");
  EXPECT_EQ(t.Transform(pts), 1);
  ASSERT_EQ(pts.GetSize(), 3);
  EXPECT_EQ(pts[0].x, 1);
  EXPECT_EQ(pts[1].z, 4);
  EXPECT_EQ(pts[1].sFormulaZ(), "h");
  EXPECT_EQ(pts[2].y, 6);
  JPoint3dArray empty;
  EXPECT_EQ(t.Transform(empty), 1);
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(JMatrixTransforms, RectanglesKeepTheirSigns) {
  const JRect r(-4, 3, -1, -2);  // left -4, top 3, right -1, bottom -2
  const JRect same = JMatrix() * r;
  EXPECT_TRUE(same == r);

  JMatrix t;
  t.Translation(10, 20, 0);
  const JRect moved = t * r;
  EXPECT_EQ(moved.left, 6);
  EXPECT_EQ(moved.right, 9);
  EXPECT_EQ(moved.top, 23);
  EXPECT_EQ(moved.bottom, 18);

  // A quarter turn of a square about its centre covers the same square; an eighth turn
  // covers the square round the turned one.
  JMatrix q;
  q.Rotating(JPoint3d(1, 1, 0), kPi / 4);
  const JRect unit(0, 2, 2, 0);
  const JRect turned = q * unit;
  const double h = std::sqrt(2.0);
  EXPECT_NEAR(turned.left, 1 - h, 1e-12);
  EXPECT_NEAR(turned.right, 1 + h, 1e-12);
  EXPECT_NEAR(turned.bottom, 1 - h, 1e-12);
  EXPECT_NEAR(turned.top, 1 + h, 1e-12);
}

TEST(JMatrixTransforms, LengthsIgnoreTheTranslation) {
  JMatrix t;
  t.Translation(100, -50, 7);
  double d = 3;
  EXPECT_EQ(t.Transform(d), 1);
  EXPECT_EQ(d, 3);
  d = -3;
  t.Transform(d);
  EXPECT_EQ(d, -3);

  JMatrix s;
  s.Scaling(2.5, 9, 9);
  d = 4;
  s.Transform(d);
  EXPECT_DOUBLE_EQ(d, 10);
  JMatrix r;
  r.Rotating(1.2);
  d = 4;
  r.Transform(d);
  EXPECT_NEAR(d, 4, 1e-12);
}

TEST(JMatrixTransforms, PlanDirectionsThroughTheMatrix) {
  const JVector up(0, 0, 1, 0);
  const JPoint3d base(30, -40, 2);
  struct Case {
    const char* name;
    JMatrix m;
    double angle, expect;
  };
  JMatrix move, turn, flip, moveTurn;
  move.Translation(1000, 500, 0);
  turn.Rotating(kPi / 2);  // clockwise
  flip.Scaling(1, -1, 1);
  moveTurn.Rotating(JPoint3d(7, 7, 0), kPi / 6);
  const Case cases[] = {
      {"translation keeps the direction", move, 1.0, 1.0},
      {"clockwise quarter turn", turn, 0.0, 3 * kPi / 2},
      {"mirror in X", flip, kPi / 4, 7 * kPi / 4},
      {"turn about another point", moveTurn, kPi / 2, kPi / 2 - kPi / 6},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.m.TransformAngle(base, c.angle, up), c.expect, 1e-9) << c.name;
    // Lengths: no change from moves or turns.
    EXPECT_NEAR(c.m.TransformLen(base, 12.5, c.angle, up), 12.5, 1e-9) << c.name;
  }
  JMatrix s;
  s.Scaling(JPoint3d(3, 3, 0), 2, 3, 1);
  EXPECT_NEAR(s.TransformLen(base, 5, 0, up), 10, 1e-9);
  EXPECT_NEAR(s.TransformLen(base, 5, kPi / 2, up), 15, 1e-9);
  EXPECT_NEAR(s.TransformAngle(base, kPi / 4, up), std::atan2(3.0, 2.0), 1e-9);

  // In a plane whose normal is X, the plan direction is laid in that plane first; a
  // scale along X then stretches what was the plan's X direction.
  JMatrix sx;
  sx.Scaling(1, 1, 4);
  const JVector east(1, 0, 0, 0);
  const double along = sx.TransformLen(base, 2, 0, east);
  const double across = sx.TransformLen(base, 2, kPi / 2, east);
  EXPECT_NEAR(along * across, 2 * 2 * 4, 1e-9);  // one of the two axes took the factor 4
  EXPECT_NEAR(along + across, 2 + 8, 1e-9);
}

}  // namespace
