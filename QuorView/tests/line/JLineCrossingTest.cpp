// Line crossings with collinear lines and touching circles, and the parameter of
// lines and arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"

namespace {

TEST(JLineCrossing, CollinearOverlapGivesTheSharedStretch) {
  // c and d are the ends of the second line, and x0 and x1 the ends of the stretch it shares with
  // a, which runs from 0 to 6.
  struct Case {
    JPoint3d c, d;
    int count;
    double x0, x1;
  };
  const Case cases[] = {
      {JPoint3d(2, 0, 0), JPoint3d(9, 0, 0), 2, 2, 6},   // overlap on one side
      {JPoint3d(9, 0, 0), JPoint3d(-1, 0, 0), 2, 0, 6},  // covers the whole line, reversed
      {JPoint3d(1, 0, 0), JPoint3d(3, 0, 0), 2, 1, 3},   // inside
      {JPoint3d(6, 0, 0), JPoint3d(9, 0, 0), 1, 6, 6},   // end to end
  };
  JLine a(JPoint3d(0, 0, 0), JPoint3d(6, 0, 0), "0");
  for (const Case& k : cases) {
    JLine b(k.c, k.d, "0");
    const JPoint3dArray pts = a.Inter(&b, 0);
    ASSERT_EQ(pts.GetSize(), k.count) << k.c.x << " " << k.d.x;
    EXPECT_DOUBLE_EQ(pts[0].x, k.x0);
    // The points come in the order of a's direction even when b runs backwards. With a count of 1
    // both checks look at the same point.
    EXPECT_DOUBLE_EQ(pts[k.count - 1].x, k.x1);
  }
}

TEST(JLineCrossing, TangentCircleGivesOnePointAndAngleZeroIsKept) {
  JCircle c(JPoint3d(0, 0, 0), 5, "0");
  // Strictly, this line cuts the circle at x = -0.0032 and 0.0032. Crossings that close must merge
  // into one touching point.
  JLine touch(JPoint3d(-10, 4.999999, 0), JPoint3d(10, 4.999999, 0), "0");
  JPoint3dArray pts = touch.Inter(&c, 0);
  ASSERT_EQ(pts.GetSize(), 1);
  EXPECT_NEAR(pts[0].x, 0, 1e-9);
  JLine east(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "0");
  pts = c.Inter(&east, 0);
  // The line starts in the centre, so the crossing at -5 is off it and the one at angle 0 is left.
  ASSERT_EQ(pts.GetSize(), 1);
  EXPECT_NEAR(pts[0].x, 5, 1e-9);
}

TEST(JLineCrossing, LinesAndArcsRunTheirParameterToOne) {
  JLine l(JPoint3d(0, 0, 0), JPoint3d(4, 0, 0), "0");
  JArc a(JPoint3d(0, 0, 0), 2, 0, M_PI / 2, 0, "0");
  JCircle c(JPoint3d(0, 0, 0), 2, "0");
  double end = -1;
  EXPECT_EQ(l.getEndParam(end), 1);
  EXPECT_EQ(end, 1);
  end = -1;
  EXPECT_EQ(a.getEndParam(end), 1);
  EXPECT_EQ(end, 1);
  end = -1;
  EXPECT_EQ(c.getEndParam(end), 0);
  // A circle has no end parameter: the call returns 0 and leaves the output alone.
  EXPECT_EQ(end, -1);
  JPoint3d p;
  EXPECT_EQ(l.getPointAtParam(0.25, p), 1);
  EXPECT_DOUBLE_EQ(p.x, 1);
  EXPECT_EQ(l.getPointAtParam(3, p), 1);  // past the end counts as the end
  EXPECT_DOUBLE_EQ(p.x, 4);
  EXPECT_EQ(a.getPointAtParam(0.5, p), 1);
  // Half the parameter is half the sweep, pi/4, so x is 2 * cos(pi/4).
  EXPECT_NEAR(p.x, std::sqrt(2.0), 1e-9);
  EXPECT_EQ(c.getPointAtParam(0.5, p), 0);
}

}  // namespace
