/*
 * Compares areas, volumes and plane fits from CGeometry3D with values worked out by hand. Point
 * order carries a sign in the polygon area, GetAreaFromPt3 and the plane normal, but not in the
 * three-point area or the tetrahedron volume. Input with a NaN coordinate must end in a plain
 * result: 0 for areas and volumes, the point's old height for the plane look-up. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorViewTestGeom.h"
#include "ToolboxTestSupport.h"

namespace {

using quortest::viewgeom::kNaN;
using Pt = JPoint3d;

using toolboxtest::List;

TEST(CGeometry3DAreas, SignedPolygonArea) {
  EXPECT_EQ(CGeometry3D::Area(List({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})), 1);
  // The same square walked clockwise, so the sign flips.
  EXPECT_EQ(CGeometry3D::Area(List({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}})), -1);
  // Repeating the first point at the end adds an edge of zero length and leaves the area alone.
  EXPECT_EQ(CGeometry3D::Area(List({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}})), 1);
  // Heights do not count; far-off coordinates keep the exact area.
  EXPECT_EQ(CGeometry3D::Area(List({{0, 0, 5}, {4, 0, -2}, {4, 3, 9}, {0, 3, 0}})), 12);
  const double e7 = 1e7;
  EXPECT_EQ(CGeometry3D::Area(List({{e7, e7, 0}, {e7 + 1, e7, 0}, {e7 + 1, e7 + 1, 0}, {e7, e7 + 1, 0}})), 1);
  // Half of 0.5 * 0.75 is 0.1875. These coordinates are multiples of 1/8, which a double holds
  // exactly, so strict equality is fair.
  EXPECT_EQ(CGeometry3D::Area(List({{512345.125, 3456789.5, 0}, {512345.625, 3456789.5, 0},
                                    {512345.625, 3456790.25, 0}})),
            0.1875);
  EXPECT_EQ(CGeometry3D::Area(List({{0, 0, 0}, {1, 1, 0}})), 0);
  EXPECT_EQ(CGeometry3D::Area(JPoint3dArray()), 0);
  EXPECT_EQ(CGeometry3D::Area(List({{0, 0, 0}, {kNaN, 0, 0}, {0, 1, 0}})), 0);

  EXPECT_EQ(CGeometry3D::GetAreaFromPt3(Pt(0, 0, 0), Pt(4, 0, 0), Pt(0, 3, 0)), 6);
  EXPECT_EQ(CGeometry3D::GetAreaFromPt3(Pt(0, 0, 0), Pt(0, 3, 0), Pt(4, 0, 0)), -6);
  EXPECT_EQ(CGeometry3D::GetAreaFromPt3(Pt(0, 0, 0), Pt(1, 1, 0), Pt(2, 2, 0)), 0);
}

TEST(CGeometry3DAreas, TriangleAreaInSpace) {
  struct {
    Pt a, b, c;
    double want;
  } cases[] = {
      {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, 6},
      {{0, 0, 0}, {0, 3, 0}, {4, 0, 0}, 6},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.5},
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0},
      {{1, 1, 1}, {1, 1, 1}, {5, 5, 5}, 0},
      {{0, 0, 0}, {kNaN, 0, 0}, {0, 1, 0}, 0},
  };
  // Unlike GetAreaFromPt3, this overload is unsigned: the first two rows swap b and c and both
  // expect 6.
  for (const auto& c : cases)
    EXPECT_NEAR(CGeometry3D::Area(c.a, c.b, c.c), c.want, 1e-12) << c.b.GetDataToString();
  EXPECT_NEAR(CGeometry3D::Area(JVector(4, 0, 0, 0), JVector(0, 3, 0, 0)), 6, 1e-12);
}

TEST(CGeometry3DAreas, Volumes) {
  std::array<Pt, 4> tet = {Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Pt(0, 0, 1)};
  // Must start sorted: next_permutation returns false on wrapping back to this order, so the loop
  // covers all 24 orders. Half of them reverse the orientation, yet the volume stays positive.
  std::array<int, 4> order = {0, 1, 2, 3};
  do {
    EXPECT_NEAR(CGeometry3D::VolTet(tet[order[0]], tet[order[1]], tet[order[2]], tet[order[3]]), 1.0 / 6,
                1e-15);
  } while (std::next_permutation(order.begin(), order.end()));
  // The same tetrahedron at survey-size coordinates.
  const Pt o(512345.678, 3456789.012, 100.5);
  // The tolerance is wider because adding o rounds the coordinates: near 3.4 million, neighbouring
  // doubles lie about 5e-10 apart.
  EXPECT_NEAR(CGeometry3D::VolTet(tet[0] + o, tet[1] + o, tet[2] + o, tet[3] + o), 1.0 / 6, 1e-9);
  EXPECT_EQ(CGeometry3D::VolTet(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Pt(5, 5, 0)), 0);
  EXPECT_EQ(CGeometry3D::VolTet(Pt(kNaN, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Pt(0, 0, 1)), 0);

  EXPECT_NEAR(CGeometry3D::VolPrism(Pt(0, 0, 0), Pt(4, 0, 0), Pt(0, 3, 0), 2), 12, 1e-12);
  // The triangle stands upright, so its area of 0.5 is measured in space, not in plan. The volume
  // takes the sign of the height: 0.5 * -3 = -1.5.
  EXPECT_NEAR(CGeometry3D::VolPrism(Pt(0, 0, 0), Pt(0, 0, 1), Pt(1, 0, 0), -3), -1.5, 1e-12);
  // Flat triangles whose side formula rounds below zero: volume 0, never NaN.
  const Pt t(0.1, 0.2, 0.3);
  EXPECT_EQ(CGeometry3D::VolPrism(Pt(0, 0, 0), t, t * 3, 2), 0);
  EXPECT_EQ(CGeometry3D::VolPrism(t, t * 3, Pt(0, 0, 0), 2), 0);
  EXPECT_EQ(CGeometry3D::VolPrism(Pt(0, 0, 0), Pt(kNaN, 0, 0), Pt(0, 3, 0), 2), 0);
}

TEST(CGeometry3DAreas, PlaneThroughThreePoints) {
  double i = 0, j = 0, k = 0;
  CGeometry3D::GetPlaneIJKValue(i, j, k, Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 0);
  EXPECT_EQ(k, 1);
  CGeometry3D::GetPlaneIJKValue(i, j, k, Pt(0, 0, 0), Pt(0, 1, 0), Pt(1, 0, 0));
  EXPECT_EQ(k, -1);
  double a = 0, b = 0, c = 0, d = 0;
  CGeometry3D::GetPlaneEquation(a, b, c, d, Pt(0, 0, 5), Pt(1, 0, 5), Pt(0, 1, 5));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, -5);
  // Putting each axis intercept into the equation leaves one term plus d, so the check holds for
  // any length or sign of the normal.
  CGeometry3D::GetPlaneEquation(a, b, c, d, Pt(1, 0, 0), Pt(0, 2, 0), Pt(0, 0, 3));
  EXPECT_NEAR((a * 1 + d), 0, 1e-12);
  EXPECT_NEAR((b * 2 + d), 0, 1e-12);
  EXPECT_NEAR((c * 3 + d), 0, 1e-12);

  struct {
    Pt p1, p2, p3;
    double x, y, want;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, 2, 3, 5},
      {{0, 0, 1}, {1, 0, 2}, {0, 0, 6}, 2, 3, 3},  // vertical plane: mean height
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 4}, 9, 9, 2},  // no plane: mean height
      // A terrain triangle at survey-size coordinates.
      {{512300, 3456700, 101}, {512310, 3456700, 102}, {512300, 3456710, 103}, 512305, 3456705, 102.5},
  };
  // The first row lies on z = x + y, giving 5 at (2, 3). The vertical row averages 1, 2 and 6 to
  // 3. The terrain row rises 0.1 per unit of x and 0.2 per unit of y: 101 + 0.5 + 1 = 102.5.
  for (const auto& c : cases) {
    // The height of -99 matches no expected result, so a missing write to p.z would show.
    JPoint3d p(c.x, c.y, -99);
    p.SetFormulaX("kept");
    EXPECT_NEAR(CGeometry3D::GetPlanePointZValueByXYPoint(p, c.p1, c.p2, c.p3), c.want, 1e-9);
    EXPECT_NEAR(p.z, c.want, 1e-9);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.sFormulaX(), "kept");
  }
  JPoint3d p(1, 1, 7);
  EXPECT_EQ(CGeometry3D::GetPlanePointZValueByXYPoint(p, Pt(0, 0, kNaN), Pt(1, 0, 0), Pt(0, 0, 1)), 7);
  EXPECT_EQ(p.z, 7);
}

}  // namespace
