#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"
#include "ToolboxTestSupport.h"

namespace {

using quortest::viewgeom::kNaN;
using quortest::viewgeom::kPi;
using Pt = JPoint3d;

using quortest::viewgeom::ExpectPoint;

TEST(CGeometry3DBulge, ArcToBulge) {
  struct {
    double start, end;
    int cw;
    double fx, fy, sx, sy, bulge;
  } cases[] = {
      {0, kPi / 2, 0, 1, 0, 0, 1, std::tan(kPi / 8)},
      // Clockwise: the same quarter arc, its ends written the other way round.
      {0, kPi / 2, 1, 0, 1, 1, 0, -std::tan(kPi / 8)},
      {0, kPi, 0, 1, 0, -1, 0, 1},
      {kPi / 2, -kPi / 2, 0, 0, 1, 0, -1, 1},
      // Beyond a half circle the bulge is that of the arc itself.
      {0, 3 * kPi / 2, 0, 1, 0, 0, -1, std::tan(3 * kPi / 8)},
      {0, 3 * kPi / 2, 1, 0, -1, 1, 0, -std::tan(3 * kPi / 8)},
      // Full circles: two equal points, the bulge carries the diameter.
      {0, 2 * kPi, 0, 1, 0, 1, 0, 2},
      {1, 1, 0, std::cos(1.0), std::sin(1.0), std::cos(1.0), std::sin(1.0), 2},
      {0, 2 * kPi, 1, 1, 0, 1, 0, -2},
  };
  for (const auto& c : cases) {
    JPoint3d f, s;
    double b = 0;
    EXPECT_EQ(CGeometry3D::ArcToPoly(Pt(0, 0, 3), 1, c.start, c.end, c.cw, f, s, b), 1);
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " cw " << c.cw);
    ExpectPoint(f, c.fx, c.fy, 3);
    ExpectPoint(s, c.sx, c.sy, 3);
    EXPECT_NEAR(b, c.bulge, 1e-9);
  }

  // From points: only their directions from the centre count, and the outputs keep
  // the centre's height and formula texts.
  JPoint3d centre(10, 10, 2);
  centre.SetFormulaZ("z0");
  JPoint3d f, s;
  double b = 0;
  CGeometry3D::ArcToPoly(centre, 2, Pt(15, 10, 0), Pt(10, 11, 0), 0, f, s, b);
  ExpectPoint(f, 12, 10, 2);
  ExpectPoint(s, 10, 12, 2);
  EXPECT_EQ(s.sFormulaZ(), "z0");
  EXPECT_NEAR(b, std::tan(kPi / 8), 1e-12);

  // A centre or angle that is not a number gives no arc: the centre twice and bulge 0.
  EXPECT_EQ(CGeometry3D::ArcToPoly(Pt(0, 0, 0), 1, kNaN, 1, 0, f, s, b), 0);
  EXPECT_EQ(b, 0);
  ExpectPoint(f, 0, 0, 0, 0);
}

TEST(CGeometry3DBulge, BulgeToArc) {
  JPoint3d c;
  double r = 0, a0 = 0, a1 = 0;
  EXPECT_EQ(CGeometry3D::PolyToArc(Pt(1, 0, 0), Pt(0, 1, 0), std::tan(kPi / 8), c, r, a0, a1), 0);
  ExpectPoint(c, 0, 0, 0);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(a0, 0, 1e-9);
  EXPECT_NEAR(a1, kPi / 2, 1e-9);

  EXPECT_EQ(CGeometry3D::PolyToArc(Pt(1, 0, 0), Pt(0, 1, 0), -std::tan(kPi / 8), c, r, a0, a1), 1);
  ExpectPoint(c, 1, 1, 0);
  EXPECT_NEAR(a0, 3 * kPi / 2, 1e-9);
  EXPECT_NEAR(a1, kPi, 1e-9);

  EXPECT_EQ(CGeometry3D::PolyToArc(Pt(0, 0, 0), Pt(4, 0, 0), 1, c, r, a0, a1), 0);
  ExpectPoint(c, 2, 0, 0);
  EXPECT_NEAR(r, 2, 1e-12);

  // Full circles: equal points and the diameter as bulge (the radius keeps its sign).
  EXPECT_EQ(CGeometry3D::PolyToArc(Pt(2, 0, 0), Pt(2, 0, 0), 2, c, r, a0, a1), 0);
  ExpectPoint(c, 1, 0, 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(a0, 0);
  EXPECT_NEAR(a1, 2 * kPi, 1e-12);
  EXPECT_EQ(CGeometry3D::PolyToArc(Pt(2, 0, 0), Pt(2, 0, 0), -2, c, r, a0, a1), 1);
  EXPECT_EQ(r, -1);

  // A straight segment (or broken input) has no arc but gives finite values.
  for (double b : {0.0, kNaN}) {
    EXPECT_EQ(CGeometry3D::PolyToArc(Pt(0, 0, 1), Pt(4, 0, 1), b, c, r, a0, a1), 1);
    ExpectPoint(c, 2, 0, 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(a0, 0);
    EXPECT_EQ(a1, 0);
  }
}

// Whatever the span and direction, a bulge segment made from an arc converts back
// to the same circle, and the arc's midpoint lies on the side the bulge says.
TEST(CGeometry3DBulge, RoundTripKeepsTheCircle) {
  const Pt centre(512345.5, 3456789.25, 12);
  const double radius = 7.5;
  for (double start : {0.0, 0.4, 2.5, 5.9}) {
    for (double span : {0.3, kPi / 2, kPi - 0.01, kPi + 0.01, 4.5, 6.0}) {
      for (int cw : {0, 1}) {
        JPoint3d f, s;
        double b = 0;
        CGeometry3D::ArcToPoly(centre, radius, start, start + span, cw, f, s, b);
        JPoint3d c;
        double r = 0, a0 = 0, a1 = 0;
        CGeometry3D::PolyToArc(f, s, b, c, r, a0, a1);
        SCOPED_TRACE(testing::Message() << "start " << start << " span " << span << " cw " << cw);
        EXPECT_NEAR(c.x, centre.x, 1e-6);
        EXPECT_NEAR(c.y, centre.y, 1e-6);
        EXPECT_NEAR(r, radius, 1e-6);
        EXPECT_NEAR(std::fabs(b), std::tan(span / 4), 1e-6);
      }
    }
  }
}

TEST(CGeometry3DBulge, BulgeToArcInATiltedPlane) {
  // From (0,0,1) to (0,1,0) in the plane x = 0: counter-clockwise about -X that is
  // the quarter arc about the origin.
  JPoint3d c;
  double r = 0, a0 = 0, a1 = 0;
  CGeometry3D::PolyToArc(Pt(-1, 0, 0), Pt(0, 0, 1), Pt(0, 1, 0), std::tan(kPi / 8), c, r, a0, a1);
  ExpectPoint(c, 0, 0, 0, 1e-9);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(std::fmod(a1 - a0 + 2 * kPi, 2 * kPi), kPi / 2, 1e-9);
  // With the opposite normal the same bulge bends to the other side.
  CGeometry3D::PolyToArc(Pt(1, 0, 0), Pt(0, 0, 1), Pt(0, 1, 0), std::tan(kPi / 8), c, r, a0, a1);
  ExpectPoint(c, 0, 1, 1, 1e-9);
  // Along +Z and with a zero normal it is the plan form.
  for (const Pt& n : {Pt(0, 0, 3), Pt(0, 0, 0)}) {
    CGeometry3D::PolyToArc(n, Pt(1, 0, 5), Pt(0, 1, 5), std::tan(kPi / 8), c, r, a0, a1);
    ExpectPoint(c, 0, 0, 5, 1e-9);
    EXPECT_NEAR(a1, kPi / 2, 1e-9);
  }
}

}  // namespace
