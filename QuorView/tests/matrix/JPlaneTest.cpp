#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPlane.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

void ExpectPlane(const JPlane& p, double a, double b, double c, double d, double tol = 1e-12) {
  EXPECT_NEAR(p.a, a, tol);
  EXPECT_NEAR(p.b, b, tol);
  EXPECT_NEAR(p.c, c, tol);
  EXPECT_NEAR(p.d, d, tol);
}

TEST(JPlane, CornerIndexesFollowTheNormal) {
  EXPECT_EQ(JPlane().upperBBCorner, 0u);
  EXPECT_EQ(JPlane().lowerBBCorner, 0u);
  JPlane p(JVector(0, 0, 1, 0), -5);
  EXPECT_EQ(p.upperBBCorner, 7u);
  EXPECT_EQ(p.lowerBBCorner, 0u);
  // Negative zero counts as non-negative.
  p.flip();
  ExpectPlane(p, 0, 0, -1, 5);
  EXPECT_EQ(p.upperBBCorner, 3u);
  EXPECT_EQ(p.lowerBBCorner, 4u);
  const JPlane q(-1, 2, 0, 0);
  EXPECT_EQ(q.upperBBCorner, 6u);
  EXPECT_EQ(q.lowerBBCorner, 1u);
  // Copies and every setter recompute them.
  JPlane r;
  r = q;
  EXPECT_EQ(r.upperBBCorner, 6u);
  r.set(JVector(1, -1, -1, 3));
  EXPECT_EQ(r.upperBBCorner, 1u);
  EXPECT_EQ(r.d, 3);
  const JPlane copy(r);
  EXPECT_EQ(copy.lowerBBCorner, 6u);
  // Writing a coefficient through the index operator does not.
  r[0] = -1;
  EXPECT_EQ(r.upperBBCorner, 1u);
  r.calculateUpperLowerBBCorners();
  EXPECT_EQ(r.upperBBCorner, 0u);
}

TEST(JPlane, ConstructionFromPointsAndNormals) {
  ExpectPlane(JPlane(JVector(0, 0, 0, 0), JVector(1, 0, 0, 0), JVector(0, 1, 0, 0)), 0, 0, 1, 0);
  ExpectPlane(JPlane(JVector(0, 0, 0, 0), JVector(1, 1, 1, 0), JVector(2, 2, 2, 0)), 0, 0, 0, 0);
  // Through three points at a height: unit normal, constant from the first point.
  ExpectPlane(JPlane(JVector(0, 0, 4, 0), JVector(0, 2, 4, 0), JVector(3, 0, 4, 0)), 0, 0, -1, 4);
  ExpectPlane(JPlane(JVector(0, 0, 2, 0), JVector(1, 1, 1, 0)), 0, 0, 2, -2);
  ExpectPlane(JPlane(JVector(1, 2, 3, 4)), 1, 2, 3, 4);

  JPlane m;
  m.MakeFrom3Points(JPoint3d(1, 0, 0), JPoint3d(1, 5, 0), JPoint3d(1, 0, 3));
  ExpectPlane(m, 1, 0, 0, -1);
  EXPECT_EQ(m.upperBBCorner, 0u);  // not recomputed here
  m.MakeFrom3Points(JPoint3d(1, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 0, 3));
  ExpectPlane(m, 0, 0, 0, 0);
}

TEST(JPlane, Measures) {
  const JPlane p(0, 0, 2, -4);
  EXPECT_DOUBLE_EQ(p.DistanceSigned(JPoint3d(0, 0, 7)), 5);
  EXPECT_DOUBLE_EQ(p.DistanceSigned(JPoint3d(9, 9, 0)), -2);
  EXPECT_DOUBLE_EQ(p.Distance(JPoint3d(9, 9, 0)), 2);
  EXPECT_DOUBLE_EQ(p.distance(JVector(0, 0, 7, 0)), 10);
  EXPECT_DOUBLE_EQ(p.dotProductNormal(JVector(1, 1, 3, 9)), 6);
  EXPECT_EQ(p.getNormal().w, 0);
  EXPECT_EQ(p.asVec4().w, -4);
  EXPECT_EQ(p[3], -4);
  EXPECT_NEAR(p.Angle(JPlane(0, 1, 1, 0)), kPi / 4, 1e-12);
  EXPECT_NEAR(p.Angle(JPlane(0, 0, -1, 3)), kPi, 1e-12);

  const JPoint3d proj = JPlane(0, 0, 1, 0).ProjectVectorOnPlane(JVector(1, 2, 3, 0));
  EXPECT_EQ(proj.x, 1);
  EXPECT_EQ(proj.y, 2);
  EXPECT_EQ(proj.z, 0);

  // No normal, no distance: 0 rather than a NaN.
  EXPECT_EQ(JPlane(0, 0, 0, 3).DistanceSigned(JPoint3d(1, 2, 3)), 0);

  JPlane u(0, 3, 4, 10);
  u.makeUnitLength();
  ExpectPlane(u, 0, 0.6, 0.8, 2);
  JPlane zero;
  zero.makeUnitLength();
  ExpectPlane(zero, 0, 0, 0, 0);
}

TEST(JPlane, ClassifyingPoints) {
  const JPlane z0(0, 0, 1, 0);
  using Pts = std::vector<JVector>;
  EXPECT_EQ(z0.intersect(Pts{JVector(0, 0, 1, 0), JVector(0, 0, 2, 0)}), 1);
  EXPECT_EQ(z0.intersect(Pts{JVector(0, 0, 1, 0), JVector(0, 0, -1, 0)}), 0);
  EXPECT_EQ(z0.intersect(Pts{JVector(0, 0, 0, 0)}), -1);
  EXPECT_EQ(z0.intersect(Pts{JVector(0, 0, 0, 0), JVector(5, 5, 1, 0)}), 1);
  EXPECT_EQ(z0.intersect(Pts{JVector(0, 0, -3, 0)}), -1);
  EXPECT_EQ(z0.intersect(Pts{}), -1);
}

TEST(JPlane, ClassifyingBoxesHonoursTheNormalsSign) {
  const JBoundingBox box(-1, 1, -1, 1, -1, 1);
  EXPECT_EQ(JPlane(0, 0, 1, -5).intersect(box), -1);
  EXPECT_EQ(JPlane(0, 0, 1, 5).intersect(box), 1);
  EXPECT_EQ(JPlane(0, 0, 1, 0).intersect(box), 0);
  // Normals pointing the other way: x = 0 cuts the box whatever the sign.
  EXPECT_EQ(JPlane(-1, 0, 0, 0).intersect(box), 0);
  EXPECT_EQ(JPlane(-1, 0, 0, 5).intersect(box), 1);   // -x + 5 > 0 everywhere
  EXPECT_EQ(JPlane(-1, 0, 0, -5).intersect(box), -1);
  // A slanted plane touching only one corner region.
  EXPECT_EQ(JPlane(1, -1, 1, -2.9).intersect(box), 0);
  EXPECT_EQ(JPlane(1, -1, 1, -3.1).intersect(box), -1);
  EXPECT_EQ(JPlane(-1, -1, -1, 3.1).intersect(box), 1);
}

TEST(JPlane, ValidityAndComparison) {
  EXPECT_TRUE(JPlane(0, 0, 1, 0).valid());  // z = 0 is a plane
  EXPECT_FALSE(JPlane(0, 0, 1, 0).isNaN());
  EXPECT_FALSE(JPlane().valid());
  EXPECT_FALSE(JPlane(1e-12, 0, 0, 1).valid());
  EXPECT_TRUE(JPlane(0, 0, 1, NAN).isNaN());
  EXPECT_FALSE(JPlane(0, 0, 1, NAN).valid());
  EXPECT_TRUE(JPlane::isNaN(NAN));
  EXPECT_FALSE(JPlane::isNaN(0.0));

  EXPECT_TRUE(JPlane(1, 2, 3, 4) == JPlane(1, 2, 3, 4));
  EXPECT_TRUE(JPlane(1, 2, 3, 4) != JPlane(1, 2, 3, 4.0000001));
  EXPECT_TRUE(JPlane(1, 2, 3, 4) < JPlane(1, 2, 4, 0));
  EXPECT_FALSE(JPlane(1, 2, 3, 4) < JPlane(1, 2, 3, 4));
  EXPECT_TRUE(JPlane(0, 9, 9, 9) < JPlane(1, 0, 0, 0));
}

TEST(JPlane, TransformKeepsPointsOnThePlane) {
  JMatrix up;
  up.Translation(0, 0, 3);
  JPlane z0(0, 0, 1, 0);
  z0.transform(up);
  ExpectPlane(z0, 0, 0, 1, -3);  // z = 3, unit length
  EXPECT_EQ(z0.upperBBCorner, 7u);

  // A general transform: points of the plane, transformed, lie on the transformed plane.
  JMatrix r, s;
  r.Rotating(JVector(1, -2, 0.5, 0), 0.9);
  s.Scaling(JPoint3d(2, 1, 0), 3, 0.5, 2);
  JMatrix m = r * s;
  m.m[2][3] = -4;
  const JPoint3d on[3] = {JPoint3d(1, 0, 0), JPoint3d(0, 2, 0), JPoint3d(0, 0, 3)};
  JPlane p{JVector(on[0]), JVector(on[1]), JVector(on[2])};
  p.transform(m);
  EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1, 1e-12);
  for (const JPoint3d& q : on) EXPECT_NEAR(p.DistanceSigned(m * q), 0, 1e-9);
  const JPoint3d off = m * JPoint3d(0, 0, 0);
  EXPECT_GT(std::fabs(p.DistanceSigned(off)), 0.1);

  // With the inverse at hand the result is the same.
  JPlane viaInverse{JVector(on[0]), JVector(on[1]), JVector(on[2])};
  viaInverse.transformProvidingInverse(m.Inverse());
  ExpectPlane(viaInverse, p.a, p.b, p.c, p.d, 1e-12);

  // A flattening matrix leaves the plane as it was.
  JMatrix flat;
  flat.m[2][2] = 0;
  JPlane kept(0, 1, 0, -2);
  kept.transform(flat);
  ExpectPlane(kept, 0, 1, 0, -2);
}

}  // namespace
