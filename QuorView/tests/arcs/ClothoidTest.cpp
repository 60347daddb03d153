/*
 * Checks the clothoid functions of CGeometry3D: points on the curve, the shift of the circle that
 * joins it, the relations between parameter, radius and length, and the results for unusable
 * input. Points and shifts come from power series, and the term count passed in decides how many
 * terms are summed. The tests call static functions and compare returned values, so they share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::k2Pi;

TEST(Clothoid, LocalPointsAndCircleShifts) {
  // With l = ls = 20 and r = 50, A^2 = r * ls is 1000, so two terms give x = 20 - 20^5 / (40 *
  // 1000^2) = 19.92 and y = 20^3 / 6000 - 20^7 / (336 * 1000^3) = 1.3295238.
  struct Pt {
    double l, ls, r;
    int terms;
    double x, y, tol;
  } points[] = {
      {10, 10, 100, 3, 9.9975003, 0.1666369, 1e-7},
      {20, 20, 50, 6, 19.9201480, 1.3295287, 1e-7},
      {20, 20, 50, 2, 19.92, 1.3295238, 1e-7},
      {20, 20, -50, 6, 19.9201480, -1.3295287, 1e-7},  // right turn mirrors y
      {0, 20, 50, 6, 0, 0, 0},
  };
  for (const Pt& p : points) {
    const JPoint3d q = CGeometry3D::ClothoidPtByLc(p.l, p.ls, p.r, p.terms);
    EXPECT_NEAR(q.x, p.x, p.tol) << p.l << " " << p.r << " " << p.terms;
    EXPECT_NEAR(q.y, p.y, p.tol) << p.l << " " << p.r << " " << p.terms;
    EXPECT_EQ(q.z, 0);
  }
  // q is the circle centre's distance along the start tangent and p the circle's offset from that
  // tangent. For ls = 10, r = 100, q is about 5 - 10^3 / (240 * 100^2) = 4.9995833 and p about
  // 10^2 / 2400 = 0.0416667.
  struct Shift {
    double ls, r;
    int terms;
    double q, p;
  } shifts[] = {
      {10, 100, 3, 4.9995834, 0.0416629},
      {50, 100, 5, 24.9480070, 1.0393446},
  };
  for (const Shift& s : shifts) {
    const JPoint3d k = CGeometry3D::ClothoidCirCen(s.ls, s.r, s.terms);
    EXPECT_NEAR(k.x, s.q, 1e-7) << s.ls << " " << s.r;
    EXPECT_NEAR(k.y, s.p, 1e-7) << s.ls << " " << s.r;
  }
}

TEST(Clothoid, TermCountsAreClampedToTheSeries) {
  // A long clothoid on a tight radius, where every further term shows.
  const double l = 60, ls = 60, r = 30;
  auto pt = [&](int n) { return CGeometry3D::ClothoidPtByLc(l, ls, r, n); };
  auto cen = [&](int n) { return CGeometry3D::ClothoidCirCen(ls, r, n); };
  // Counts below two, negative ones included, act as two.
  for (int n : {-5, 0, 1}) {
    EXPECT_EQ(pt(n).x, pt(2).x) << n;
    EXPECT_EQ(pt(n).y, pt(2).y) << n;
    EXPECT_EQ(cen(n).x, cen(2).x) << n;
  }
  EXPECT_EQ(pt(60).x, pt(6).x);
  EXPECT_EQ(pt(60).y, pt(6).y);
  // The last accepted term still changes the result, so the equalities above show a clamp and not
  // a series that has already converged.
  EXPECT_NE(pt(6).x, pt(5).x);
  EXPECT_NE(pt(5).y, pt(4).y);
  EXPECT_EQ(cen(60).y, cen(5).y);
  EXPECT_NE(cen(5).y, cen(4).y);
}

TEST(Clothoid, RelationsBetweenParameterRadiusAndLength) {
  EXPECT_NEAR(CGeometry3D::ClothoidA(-100, 10), 31.6227766, 1e-7);
  EXPECT_EQ(CGeometry3D::ClothoidA(0, 10), 0);
  // The length comes first and the parameter second: 20^2 / -10 = -40, so a negative length gives
  // a negative radius.
  EXPECT_DOUBLE_EQ(CGeometry3D::ClothoidR(-10, 20), -40);
  EXPECT_EQ(CGeometry3D::ClothoidR(0, 20), 0);
  EXPECT_EQ(CGeometry3D::ClothoidR(9e-6, 20), 0);
  EXPECT_DOUBLE_EQ(CGeometry3D::ClothoidLs(20, -10), 40);
  EXPECT_EQ(CGeometry3D::ClothoidLs(20, 0), 0);
  // The turn ls / (2r) = 10 / 200 = 0.05 comes back with a full turn added.
  EXPECT_NEAR(CGeometry3D::ClothoidAngle(10, 100, 0), 6.3331853, 1e-7);
  EXPECT_NEAR(CGeometry3D::ClothoidAngle(10, 100, 42), k2Pi + 0.05, 1e-6);
}

TEST(Clothoid, DegenerateInputGivesNoNaN) {
  const double nan = std::nan("");
  const JPoint3d points[] = {
      CGeometry3D::ClothoidPtByLc(10, 0, 100, 6),
      CGeometry3D::ClothoidPtByLc(10, 10, 0, 6),
      CGeometry3D::ClothoidPtByLc(nan, 10, 1, 6),
      CGeometry3D::ClothoidCirCen(10, 0, 5),
      CGeometry3D::ClothoidCirCen(nan, 100, 5),
      CGeometry3D::ClothoidCirCen(10, INFINITY, 5),
      CGeometry3D::ClothoidPtByLc(10, 1e-100, 1e-100, 6),  // A^4 underflows
      CGeometry3D::ClothoidCirCen(10, 1e-170, 5),
  };
  // NaN compares unequal to 0, so these checks reject it too.
  for (const JPoint3d& p : points) {
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
  const double values[] = {
      CGeometry3D::ClothoidA(nan, 1),          CGeometry3D::ClothoidR(nan, 1),
      CGeometry3D::ClothoidR(1, nan),          CGeometry3D::ClothoidLs(nan, 5),
      CGeometry3D::ClothoidLs(5, INFINITY),    CGeometry3D::ClothoidAngle(10, 0, 3),
      CGeometry3D::ClothoidAngle(nan, 100, 3),
  };
  for (double v : values) EXPECT_TRUE(std::isfinite(v)) << v;
}

}  // namespace
