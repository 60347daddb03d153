// Coordinate systems a plug-in meets off the plan: a UCS standing upright along a road
// (its cross-section), and a view turned about its axis by its twist.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "../CadHostTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace ucsupright {

using cadhosttest::ExpectPoint;

resbuf System(int which) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(which);
  return rb;
}

AcGePoint3d Trans(const AcGePoint3d& p, int from, int to, bool displacement = false) {
  const resbuf a = System(from), b = System(to);
  const ads_point in = {p.x, p.y, p.z};
  ads_point out = {0, 0, 0};
  EXPECT_EQ(acedTrans(in, &a, &b, displacement ? 1 : 0, out), RTNORM);
  return AcGePoint3d(out[0], out[1], out[2]);
}

constexpr int kWorld = 0, kUser = 1, kDisplay = 2;

class UcsUpright : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  void SetUp() override { ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk); }
  cadhost::Host host;
};

// A cross-section along a road at bearing `angle`: x along the road, y straight up,
// z = x × y across it. A UCS point (a, b, c) is o + a·x + b·y + c·(x × y).
TEST_P(UcsUpright, PointsConvertAsTheClosedFormGives) {
  const AcGePoint3d o = GetParam();
  for (double angle : {0.6, 2.5, -M_PI / 2}) {
    SCOPED_TRACE("road bearing " + std::to_string(angle));
    const AcGeVector3d x(std::cos(angle), std::sin(angle), 0), y(0, 0, 1);
    const AcGeVector3d across(std::sin(angle), -std::cos(angle), 0);  // x × y written out
    AcGeMatrix3d m;
    m.setCoordSystem(o, x, y, x.crossProduct(y));
    ASSERT_EQ(acedSetCurrentUCS(m), Acad::eOk);

    const AcGePoint3d ucsPoints[] = {{3, 4, 5}, {-120.5, 7.25, -2}, {0, 0, 0}, {1000, -30, 12}};
    for (const AcGePoint3d& u : ucsPoints) {
      const AcGePoint3d world = o + u.x * x + u.y * y + u.z * across;
      ExpectPoint(Trans(u, kUser, kWorld), world, "user to world");
      ExpectPoint(Trans(world, kWorld, kUser), u, "world to user");
      // A displacement turns with the system and leaves its origin out.
      const AcGeVector3d d = u.x * x + u.y * y + u.z * across;
      ExpectPoint(Trans(u, kUser, kWorld, true), AcGePoint3d(d.x, d.y, d.z), "displacement to world");
      ExpectPoint(Trans(AcGePoint3d(d.x, d.y, d.z), kWorld, kUser, true), u, "displacement to user");
    }
    // The host hands the same system back, and the drawing keeps it.
    AcGeMatrix3d back;
    ASSERT_EQ(acedGetCurrentUCS(back), Acad::eOk);
    ExpectPoint(back * AcGePoint3d(3, 4, 5), o + 3 * x + 4 * y + 5 * across, "the host's matrix");
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    ExpectPoint(db->ucsorg(), o, "the drawing's origin");
    EXPECT_TRUE(db->ucsxdir().isEqualTo(x)) << "x";
    EXPECT_TRUE(db->ucsydir().isEqualTo(y)) << "y";
  }
}

TEST_P(UcsUpright, ASystemWithoutAPlaneIsRefusedAndTheCurrentOneKept) {
  const AcGePoint3d o = GetParam();
  const AcGeVector3d x(0.6, 0.8, 0), y(0, 0, 1);
  AcGeMatrix3d good;
  good.setCoordSystem(o, x, y, x.crossProduct(y));
  ASSERT_EQ(acedSetCurrentUCS(good), Acad::eOk);
  AcGeMatrix3d flat;
  flat.setCoordSystem(o + AcGeVector3d(5, 5, 5), x, 2 * x, AcGeVector3d::kZAxis);
  EXPECT_EQ(acedSetCurrentUCS(flat), Acad::eInvalidInput) << "parallel axes";
  ExpectPoint(Trans(AcGePoint3d(1, 2, 3), kUser, kWorld), o + 1 * x + 2 * y + 3 * x.crossProduct(y),
              "the upright system still holds");
}

// The twist turns what the view shows counter-clockwise: a world point at angle φ about
// the target is seen at angle φ + twist. Looked at from above (plan) and from the south
// (a front view: east to the right, up upwards).
TEST_P(UcsUpright, TheViewTwistTurnsTheViewCounterClockwise) {
  const AcGePoint3d target = GetParam();
  struct Look {
    const char* name;
    AcGeVector3d direction;        // from the target to the eye
    AcGeVector3d right, up;        // the untwisted screen axes in the world
  } looks[] = {
      {"plan", AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0)},
      {"from the south", AcGeVector3d(0, -1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1)},
  };
  for (const Look& look : looks)
    for (double twist : {0.5, -1.2, 0.0}) {
      SCOPED_TRACE(std::string(look.name) + ", twist " + std::to_string(twist));
      AcDbViewTableRecord view;
      view.setCenterPoint(AcGePoint2d(0, 0));
      view.setHeight(100);
      view.setWidth(150);
      view.setViewDirection(look.direction);
      view.setTarget(target);
      view.setViewTwist(twist);
      ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
      resbuf v{};
      ASSERT_EQ(acedGetVar("VIEWTWIST", &v), RTNORM);
      EXPECT_DOUBLE_EQ(v.resval.rreal, twist);

      const AcGeVector3d offsets[] = {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {-30.5, 12.25, 7}};
      for (const AcGeVector3d& d : offsets) {
        // Untwisted screen coordinates, then turned by the twist.
        const double u = d.dotProduct(look.right), w = d.dotProduct(look.up);
        const double depth = d.dotProduct(look.direction);
        const AcGePoint3d seen(std::cos(twist) * u - std::sin(twist) * w, std::sin(twist) * u + std::cos(twist) * w,
                               depth);
        ExpectPoint(Trans(target + d, kWorld, kDisplay), seen, "world to display");
        ExpectPoint(Trans(seen, kDisplay, kWorld), target + d, "display to world");
      }
    }
}

TEST_P(UcsUpright, AViewWithAnUnusableTwistIsRefusedAndTheCurrentOneKept) {
  const AcGePoint3d target = GetParam();
  AcDbViewTableRecord view;
  view.setHeight(100);
  view.setWidth(150);
  view.setViewDirection(AcGeVector3d(0, 0, 1));
  view.setTarget(target);
  view.setViewTwist(0.5);
  ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
  view.setViewTwist(std::nan(""));
  EXPECT_EQ(acedSetCurrentView(&view, nullptr), Acad::eInvalidInput);
  ExpectPoint(Trans(target + AcGeVector3d(10, 0, 0), kWorld, kDisplay),
              AcGePoint3d(10 * std::cos(0.5), 10 * std::sin(0.5), 0), "the twisted view still holds");
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, UcsUpright,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 131.5)),
                         [](const ::testing::TestParamInfo<AcGePoint3d>& p) {
                           return std::string(p.param.x == 0 ? "Origin" : "Site");
                         });

}  // namespace ucsupright
