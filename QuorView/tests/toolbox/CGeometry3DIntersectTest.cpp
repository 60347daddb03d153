/*
 * Runs tables of segment pairs through three CGeometry3D functions: GetLineIntersect in plan,
 * GetLineIntersect3D in space and LineLapover, which merges in place. Each row holds the inputs,
 * the result code and the expected point or ends. The table loops for the intersections seed the
 * output with -1, so a point left unwritten can be told from a written one. The two intersection
 * functions number their results differently: 0 brings a point in plan but none in space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kInf;
using quortest::viewgeom::kNaN;
using Pt = JPoint3d;

Pt At(double x, double y, double z) { return Pt(x, y, z); }

// Every plan case at two heights: the height of the segments must not change the
// answer, and the meeting point carries the first segment's height.
TEST(CGeometry3DIntersect, PlanSegmentsAtAnyHeight) {
  // The rows fix the codes. 1: the crossing lies on both segments, ends included; 3: on the first
  // only; 4: on the second only; 0: on neither, though the extended lines cross. 2: collinear with
  // a common stretch; -1: parallel, or collinear and apart. Collinear segments sharing just an end
  // give 1, not 2.
  struct Case {
    double a[2], b[2], c[2], d[2];
    int want;
    // True for codes 0, 1, 3 and 4; for 2 and -1 the row's mx and my are unread fillers.
    bool written;
    double mx, my;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, true, 5, 0},
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, 3, true, 5, 0},
      {{0, 0}, {4, 0}, {5, -5}, {5, 5}, 4, true, 5, 0},
      {{0, 0}, {4, 0}, {5, 1}, {5, 5}, 0, true, 5, 0},
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, true, 5, 5},
      {{0, 0}, {10, 0}, {10, 0}, {20, 0}, 1, true, 10, 0},  // end to end
      {{0, 0}, {10, 0}, {-5, 0}, {0, 0}, 1, true, 0, 0},
      {{0, 0}, {10, 0}, {2, 0}, {5, 0}, 2, false, 0, 0},  // overlap
      {{0, 0}, {10, 0}, {12, 0}, {5, 0}, 2, false, 0, 0},
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, -1, false, 0, 0},
      {{0, 0}, {10, 0}, {11, 0}, {20, 0}, -1, false, 0, 0},  // collinear apart
      {{0, 0}, {0, 10}, {1, 0}, {1, 10}, -1, false, 0, 0},  // two verticals are parallel
      {{0, 0}, {0, 10}, {1, 0}, {2, 5e4}, 0, true, 0, -5e4},  // vertical against slope 5e4
      // Steep and near-vertical lines: the point is still exact.
      {{3, -50}, {3.00001, 50}, {0, 0}, {10, 0}, 1, true, 3.000005, 0},
      // Survey-size coordinates.
      {{512300, 3456700}, {512400, 3456800}, {512300, 3456800}, {512400, 3456700}, 1, true, 512350,
       3456750},
  };
  for (double h : {0.0, 7.0}) {
    for (const auto& c : cases) {
      JPoint3d out(-1, -1, -1);
      const int r = CGeometry3D::GetLineIntersect(At(c.a[0], c.a[1], h), At(c.b[0], c.b[1], h),
                                                  At(c.c[0], c.c[1], h), At(c.d[0], c.d[1], h), out);
      SCOPED_TRACE(testing::Message() << "height " << h << " case (" << c.a[0] << "," << c.a[1] << ")-("
                                      << c.b[0] << "," << c.b[1] << ") x (" << c.c[0] << "," << c.c[1]
                                      << ")-(" << c.d[0] << "," << c.d[1] << ")");
      EXPECT_EQ(r, c.want);
      if (c.written) {
        // The near-vertical row needs this tolerance: an answer rounded to x = 3 would miss
        // 3.000005 by 5e-6.
        EXPECT_NEAR(out.x, c.mx, 1e-6);
        EXPECT_NEAR(out.y, c.my, 1e-6);
        EXPECT_EQ(out.z, h);
      } else {
        EXPECT_EQ(out.x, -1);
        EXPECT_EQ(out.z, -1);
      }
    }
  }
}

TEST(CGeometry3DIntersect, PlanSegmentsAtDifferentHeights) {
  // Only the plan counts for the codes; the crossing takes A's height.
  JPoint3d out;
  // Halfway along A an interpolated height would be 3; the expected 2 is that of A's first end.
  EXPECT_EQ(CGeometry3D::GetLineIntersect(Pt(0, 0, 2), Pt(10, 0, 4), Pt(5, -5, 30), Pt(5, 5, -30), out), 1);
  EXPECT_NEAR(out.x, 5, 1e-12);
  EXPECT_EQ(out.z, 2);
  // A shared end is that end itself, with its height and formula texts.
  JPoint3d b(10, 0, 4);
  b.SetFormulaZ("h1");
  // The heights on offer are 2, 4 and 9; getting 4 with the text h1 shows that the result came
  // from b.
  EXPECT_EQ(CGeometry3D::GetLineIntersect(Pt(0, 0, 2), b, Pt(10, 0, 9), Pt(20, 0, 9), out), 1);
  EXPECT_EQ(out.z, 4);
  EXPECT_EQ(out.sFormulaZ(), "h1");
}

TEST(CGeometry3DIntersect, DegenerateSegmentsGiveCodesNotNaN) {
  // A segment of one point gives 1 when it lies on the other segment or equals the other point,
  // else -1. NaN or infinite coordinates give -1 too.
  struct {
    Pt a, b, c, d;
    int want;
  } cases[] = {
      {{5, 0, 1}, {5, 0, 1}, {0, 0, 0}, {10, 0, 0}, 1},  // a point on the other segment
      {{5, 3, 1}, {5, 3, 1}, {0, 0, 0}, {10, 0, 0}, -1},
      {{0, 0, 0}, {10, 10, 0}, {5, 5, 0}, {5, 5, 0}, 1},
      {{0, 0, 0}, {10, 10, 0}, {5, 6, 0}, {5, 6, 0}, -1},
      {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 1},
      {{1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 1, 0}, -1},
      {{kNaN, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, -1},
      {{0, 0, 0}, {kInf, 0, 0}, {5, -5, 0}, {5, 5, 0}, -1},
  };
  for (const auto& c : cases) {
    JPoint3d out(-1, -1, -1);
    const int r = CGeometry3D::GetLineIntersect(c.a, c.b, c.c, c.d, out);
    EXPECT_EQ(r, c.want) << c.a.GetDataToString() << " " << c.c.GetDataToString();
    // Holds for the -1 rows as well, because the seed is finite.
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
    if (r == 1) {
      const bool onFirst = CGeometry3D::PtInLine(c.a.get2d(), c.b.get2d(), out.get2d(), 0.001) == 1;
      EXPECT_TRUE(onFirst) << out.GetDataToString();
    }
  }
}

TEST(CGeometry3DIntersect, SpaceLines) {
  // Here whole lines count, not segments: 1 is a single meeting point wherever it lies, 2 the same
  // line even across a gap, 0 parallel or unusable input, -1 skew. In the survey-size row both
  // lines take five steps to meet: x is 512000 + 5 = 512010 - 5.
  struct {
    Pt a, b, c, d;
    int want;
    Pt meet;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, -1, {}},  // skew
      {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 1, {1, 0, 0}},
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}, 2, {}},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, {}},
      // Lines that meet outside both segments, at survey-size coordinates.
      {{512000, 3456000, 100}, {512001, 3456001, 101}, {512010, 3456000, 110}, {512009, 3456001, 109},
       1, {512005, 3456005, 105}},
      // Degenerate: a line of one point, or coordinates that are not numbers.
      {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 0, {}},
      {{0, 0, 0}, {1, 0, 0}, {kNaN, 1, 0}, {1, 1, 0}, 0, {}},
  };
  for (const auto& c : cases) {
    JPoint3d out(-1, -1, -1);
    EXPECT_EQ(CGeometry3D::GetLineIntersect3D(c.a, c.b, c.c, c.d, out), c.want)
        << c.a.GetDataToString() << " " << c.c.GetDataToString();
    if (c.want == 1) {
      EXPECT_NEAR(out.x, c.meet.x, 1e-8);
      EXPECT_NEAR(out.y, c.meet.y, 1e-8);
      EXPECT_NEAR(out.z, c.meet.z, 1e-8);
    } else {
      EXPECT_EQ(out.x, -1);
    }
  }
}

TEST(CGeometry3DIntersect, CollinearMerge) {
  // With 1, p1 and p2 become the two farthest apart of the four ends; with 0 they stay as given.
  // Their order is checked too: (5,5)-(10,10) with (0,0)-(2,2) returns (10,10) first.
  struct {
    Pt p1, p2, q1, q2;
    int want;
    Pt r1, r2;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, 1, {0, 0, 0}, {15, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {9, 0, 0}, 1, {0, 0, 0}, {9, 0, 0}},  // bridges the gap
      {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {3, 0, 0}, 1, {0, 0, 0}, {10, 0, 0}},
      {{5, 0, 0}, {10, 0, 0}, {0, 0, 0}, {15, 0, 0}, 1, {0, 0, 0}, {15, 0, 0}},
      {{5, 5, 0}, {10, 10, 0}, {0, 0, 0}, {2, 2, 0}, 1, {10, 10, 0}, {0, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0, {0, 0, 0}, {10, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, {0, 0, 0}, {10, 0, 0}},
      // Directions a hair either side of angle 0 are the same direction.
      {{0, 0, 0}, {100, -3e-4, 0}, {200, -6e-4, 0}, {300, -6e-4, 0}, 1, {0, 0, 0}, {300, -6e-4, 0}},
      {{kNaN, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, 0, {kNaN, 0, 0}, {10, 0, 0}},
  };
  for (const auto& c : cases) {
    // Copies, because LineLapover writes to its first two arguments and the row is const.
    JPoint3d p1(c.p1), p2(c.p2);
    EXPECT_EQ(CGeometry3D::LineLapover(p1, p2, c.q1, c.q2), c.want)
        << c.p1.GetDataToString() << " " << c.q1.GetDataToString();
    // NaN is unequal even to itself, so this row needs isnan.
    if (std::isnan(c.r1.x)) {
      EXPECT_TRUE(std::isnan(p1.x));
    } else {
      EXPECT_TRUE(p1 == c.r1) << p1.GetDataToString();
    }
    EXPECT_TRUE(p2 == c.r2) << p2.GetDataToString();
  }
}

}  // namespace
