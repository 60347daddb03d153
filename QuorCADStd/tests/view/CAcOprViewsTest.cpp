// Points and entities between the user and world systems, planar point lists in their
// own plane and the current view, at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

using cadstdtest::ExpectNear;

class Views : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    o = GetParam();
  }
  // The UCS turned 90 degrees about z, its origin at o + (10, 0, 0).
  void TurnUcs() {
    AcGeMatrix3d m;
    m.setCoordSystem(o + AcGeVector3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
    ASSERT_EQ(acedSetCurrentUCS(m), Acad::eOk);
  }
  double Aspect() {
    resbuf rb;
    EXPECT_EQ(acedGetVar("SCREENSIZE", &rb), RTNORM);
    return rb.resval.rpoint[0] / rb.resval.rpoint[1];
  }
  double Real(const char* name) {
    double v = 0;
    EXPECT_EQ(CAcOpr::GetVar(name, v), RTNORM) << name;
    return v;
  }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  AcGePoint3d o;
};

TEST_P(Views, PointsAndEntitiesMoveBetweenUserAndWorldBothWays) {
  TurnUcs();
  double d[3] = {1, 0, 0};
  ASSERT_EQ(CAcOpr::Ucs2Wcs(d), 1);
  ExpectNear(AcGePoint3d(d[0], d[1], d[2]), AcGePoint3d(0, 1, 0), "a displacement turns, the origin is not added");
  ASSERT_EQ(CAcOpr::Wcs2Ucs(d), 1);
  ExpectNear(AcGePoint3d(d[0], d[1], d[2]), AcGePoint3d(1, 0, 0), "and back");

  AcGePoint3d w;
  ASSERT_EQ(CAcOpr::Ucs2Wcs(AcGePoint3d(1, 0, 0), w, 0), 1);
  ExpectNear(w, o + AcGeVector3d(10, 1, 0), "a point takes the origin");
  ASSERT_EQ(CAcOpr::Ucs2Wcs(AcGePoint3d(1, 0, 0), w, 1), 1);
  ExpectNear(w, AcGePoint3d(0, 1, 0), "a displacement does not");
  AcGePoint3d p = o + AcGeVector3d(10, 5, 0);
  ASSERT_EQ(CAcOpr::Wcs2Ucs(p, 0), 1);
  ExpectNear(p, AcGePoint3d(5, 0, 0), "world to user in place");
  ASSERT_EQ(CAcOpr::Ucs2Wcs(p, 0), 1);
  ExpectNear(p, o + AcGeVector3d(10, 5, 0), "and back");

  AcGeMatrix3d m;
  CAcOpr::Ucs2Wcs(m, nullptr);
  AcGeMatrix3d host;
  ASSERT_EQ(acedGetCurrentUCS(host), Acad::eOk);
  EXPECT_TRUE(m.isEqualTo(host));

  // A line drawn in user coordinates reaches its world place, and returns.
  const AcDbObjectId id =
      cadstdtest::Append(db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
  CAcOpr::Ucs2Wcs(id, nullptr);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  ExpectNear(line->startPoint(), o + AcGeVector3d(10, 0, 0), "start in the world");
  ExpectNear(line->endPoint(), o + AcGeVector3d(10, 2, 0), "end in the world");
  line->close();
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  ids.append(AcDbObjectId());  // an id that does not open is passed over
  CAcOpr::Wcs2Ucs(ids, nullptr);
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  ExpectNear(line->endPoint(), AcGePoint3d(2, 0, 0), "back in the user system");
  line->close();
}

TEST_P(Views, APlanarListIsSeenInItsOwnPlane) {
  AcArray<AcGePoint3d> square;
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}}) square.append(o + AcGeVector3d(x, y, 5));
  AcArray<AcGePoint2d> plane;
  AcGeVector3d n;
  double z = 0;
  ASSERT_EQ(CAcOpr::Wcs2Ucs(square, plane, n, z), 1);
  EXPECT_TRUE(n.isEqualTo(AcGeVector3d(0, 0, 1)));
  ASSERT_EQ(plane.length(), 4);
  for (int i = 0; i < 4; ++i) ExpectNear(AcGePoint3d(plane[i].x, plane[i].y, 0), AcGePoint3d(square[i].x, square[i].y, 0), "plane point");
  EXPECT_NEAR(z, o.z + 5, 1e-9 * std::max(1.0, std::fabs(o.z)));

  // A tilted plane: distances between points are kept and z is the same for all.
  AcArray<AcGePoint3d> tilted;
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 7}})
    tilted.append(o + AcGeVector3d(x, y, x));  // the plane z = x
  ASSERT_EQ(CAcOpr::Wcs2Ucs(tilted, plane, n, z), 1);
  EXPECT_NEAR(std::fabs(n.dotProduct(AcGeVector3d(-1, 0, 1).normal())), 1.0, 1e-12);
  for (int i = 1; i < tilted.length(); ++i)
    EXPECT_NEAR((plane[i] - plane[0]).length(), tilted[i].distanceTo(tilted[0]), 1e-6) << i;

  // A point 0.001 off the plane: refused, the outputs as they were.
  AcArray<AcGePoint3d> bent = square;
  bent[3] = bent[3] + AcGeVector3d(0, 0, 0.001);
  AcArray<AcGePoint2d> kept;
  kept.append(AcGePoint2d(-1, -1));
  AcGeVector3d keptN(7, 7, 7);
  double keptZ = -3;
  EXPECT_EQ(CAcOpr::Wcs2Ucs(bent, kept, keptN, keptZ), 0);
  EXPECT_EQ(kept.length(), 1);
  EXPECT_EQ(keptN, AcGeVector3d(7, 7, 7));
  EXPECT_EQ(keptZ, -3);

  AcArray<AcGePoint3d> line;
  for (int i = 0; i < 3; ++i) line.append(o + AcGeVector3d(i, i, 0));
  ASSERT_EQ(CAcOpr::Wcs2Ucs(line, plane, n, z), 1);
  EXPECT_TRUE(n.isEqualTo(AcGeVector3d(0, 0, 1))) << "points on a line have no plane of their own";
  EXPECT_TRUE(CAcOpr::normal(line[0], line[1], line[2]).isZeroLength());
}

TEST_P(Views, TheViewIsSetReadAndZoomedToAWindow) {
  const double aspect = Aspect();
  ASSERT_EQ(CAcOpr::SetCurrentView(o, o + AcGeVector3d(100, 50, 0), nullptr), 1);
  AcGePoint3d ctr;
  ASSERT_EQ(CAcOpr::GetVar("VIEWCTR", ctr), RTNORM);
  ExpectNear(ctr, AcGePoint3d(o.x + 50, o.y + 25, ctr.z), "centred on the box");
  EXPECT_NEAR(Real("VIEWSIZE"), std::max(75.0, 150.0 / aspect), 1e-9 * 150);

  AcGePoint3d lo, hi;
  ASSERT_EQ(CAcOpr::GetScreenView(lo, hi), 1);
  const double size = Real("VIEWSIZE");
  ExpectNear(lo, AcGePoint3d(ctr.x - size * aspect / 2, ctr.y - size / 2, ctr.z), "lower left");
  ExpectNear(hi, AcGePoint3d(ctr.x + size * aspect / 2, ctr.y + size / 2, ctr.z), "upper right");

  // A screen whose corners read as one point (as a failed read would leave them) gives
  // the same corners from the screen's proportions, not a division by zero.
  resbuf vsmin;
  ASSERT_EQ(acedGetVar("VSMIN", &vsmin), RTNORM);
  host.Vars().SetInternal("VSMAX", cadhost::SysVarValue::Point3(vsmin.resval.rpoint[0], vsmin.resval.rpoint[1], 0));
  AcGePoint3d lo2, hi2;
  ASSERT_EQ(CAcOpr::GetScreenView(lo2, hi2), 1);
  ExpectNear(lo2, lo, "lower left from the screen's proportions");
  ExpectNear(hi2, hi, "upper right from the screen's proportions");
  CAcOpr::SetCurrentView(o, o + AcGeVector3d(100, 50, 0), nullptr);  // the host sets its screen again

  // Two equal corners change nothing.
  CAcOpr::ZoomWindow(o + AcGeVector3d(5, 5, 0), o + AcGeVector3d(5, 5, 0), nullptr);
  EXPECT_EQ(Real("VIEWSIZE"), size);
  // A window, given corner by corner in any order, becomes the plan view.
  CAcOpr::ZoomWindow(o + AcGeVector3d(40, 30, 0), o + AcGeVector3d(20, 10, 0), nullptr);
  ASSERT_EQ(CAcOpr::GetVar("VIEWCTR", ctr), RTNORM);
  ExpectNear(ctr, AcGePoint3d(o.x + 30, o.y + 20, ctr.z), "window centre");
  EXPECT_NEAR(Real("VIEWSIZE"), std::max(20.0, 20.0 / aspect), 1e-9 * 20);
  // Extents widened by a margin on each side.
  CAcOpr::ZoomWindow(AcDbExtents(o, o + AcGeVector3d(60, 10, 0)), 2.0, nullptr);
  EXPECT_NEAR(Real("VIEWSIZE"), std::max(14.0, 64.0 / aspect), 1e-9 * 64);
}

// A window that is a line (no height or no width, as the extents of a straight line
// along an axis are) shows that line across the screen, centred, at the origin and at
// survey coordinates alike.
TEST_P(Views, AWindowOfNoHeightOrNoWidthShowsItsLine) {
  const double aspect = Aspect();
  struct Case {
    const char* name;
    AcGeVector3d from, to;
    double shown;  // the view height expected
  };
  const Case cases[] = {
      {"along x", AcGeVector3d(10, 20, 0), AcGeVector3d(110, 20, 0), 100 / aspect},
      {"along x, given from the right", AcGeVector3d(110, 20, 0), AcGeVector3d(10, 20, 0), 100 / aspect},
      {"along y", AcGeVector3d(10, 20, 0), AcGeVector3d(10, 90, 0), 70},
      {"along x at another height", AcGeVector3d(10, 20, 3), AcGeVector3d(40, 20, -4), 30 / aspect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CAcOpr::SetCurrentView(o, o + AcGeVector3d(1000, 800, 0), nullptr), 1);  // somewhere else first
    CAcOpr::ZoomWindow(o + c.from, o + c.to, nullptr);
    AcGePoint3d ctr;
    ASSERT_EQ(CAcOpr::GetVar("VIEWCTR", ctr), RTNORM);
    const AcGeVector3d mid = (c.from + c.to) / 2;
    ExpectNear(AcGePoint3d(ctr.x, ctr.y, 0), AcGePoint3d(o.x + mid.x, o.y + mid.y, 0), "centred on the line");
    EXPECT_NEAR(Real("VIEWSIZE"), c.shown, 1e-9 * c.shown) << "the line fills the screen";
  }
}

TEST_P(Views, EntitiesAreZoomedToOnlyWhenAskedAndADrawingIsOpen) {
  const AcDbObjectId id = cadstdtest::Append(db->modelSpaceId(), new AcDbLine(o, o + AcGeVector3d(400, 300, 0)));
  const double before = Real("VIEWSIZE");
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  CAcOpr::SetViewRadianceEnts(ids, 0, nullptr, 0);
  EXPECT_EQ(Real("VIEWSIZE"), before) << "without the zoom flag the view stays";
  CAcOpr::SetViewRadianceEnts(ids, 0, nullptr, 1);
  EXPECT_NEAR(Real("VIEWSIZE"), std::max(300.0, 400.0 / Aspect()), 1e-9 * 400) << "the entities' extents";
  const double shown = Real("VIEWSIZE");
  acDocManager->closeDocument(acDocManager->curDocument());
  CAcOpr::ZoomWindow(o, o + AcGeVector3d(10, 10, 0), nullptr);
  EXPECT_EQ(Real("VIEWSIZE"), shown) << "no drawing to show: the view stays";
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, Views,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 81.5)));

}  // namespace
