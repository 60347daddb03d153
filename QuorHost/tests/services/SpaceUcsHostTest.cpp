// The UCS a plug-in sets lands in the coordinate system of the space the user works in.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "../CadHostTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {
// Builds a UCS about a vertical z axis. The y axis is z cross x, so x must be a horizontal unit
// vector: x = (0, 1, 0) gives y = (-1, 0, 0).
AcGeMatrix3d Ucs(const AcGePoint3d& origin, const AcGeVector3d& x) {
  const AcGeVector3d y = AcGeVector3d::kZAxis.crossProduct(x);
  AcGeMatrix3d m;
  m.setCoordSystem(origin, x, y, AcGeVector3d::kZAxis);
  return m;
}
using cadhosttest::ExpectPoint;
}  // namespace

TEST(SpaceUcsHost, TheCurrentUcsIsKeptForTheSpaceInUse) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  ASSERT_NE(db, nullptr);
  // Three different origins, so a UCS stored for the wrong space shows up as a wrong point.
  const AcGePoint3d site(512345.25, 4012345.75, 88), sheet(30, 20, 0), site2(512400, 4012300, 90);

  ASSERT_EQ(acedSetCurrentUCS(Ucs(site, AcGeVector3d(0, 1, 0))), Acad::eOk);
  ExpectPoint(db->ucsorg(), site, "model space while TILEMODE is on");
  EXPECT_NEAR(db->ucsxdir().y, 1, 1e-12);
  ExpectPoint(db->pucsorg(), AcGePoint3d::kOrigin, "paper space untouched");

  resbuf rb{};
  rb.restype = RTSHORT;
  // Zero leaves the model tab for a layout, where the next UCS belongs to paper space.
  rb.resval.rint = 0;
  ASSERT_EQ(acedSetVar("TILEMODE", &rb), RTNORM);
  ASSERT_EQ(acedSetCurrentUCS(Ucs(sheet, AcGeVector3d(-1, 0, 0))), Acad::eOk);
  ExpectPoint(db->pucsorg(), sheet, "the layout's paper space");
  EXPECT_NEAR(db->pucsxdir().x, -1, 1e-12);
  // From x = (-1, 0, 0) the cross product gives y = (0, -1, 0).
  EXPECT_NEAR(db->pucsydir().y, -1, 1e-12);
  ExpectPoint(db->ucsorg(), site, "model space keeps its own");

  // TILEMODE is still 0 here: the user works in model space from within the layout, and the UCS
  // goes to the model space fields again.
  ASSERT_EQ(acedMspace(), Acad::eOk);
  ASSERT_EQ(acedSetCurrentUCS(Ucs(site2, AcGeVector3d(1, 0, 0))), Acad::eOk);
  ExpectPoint(db->ucsorg(), site2, "model space seen through the layout");
  ExpectPoint(db->pucsorg(), sheet, "paper space keeps its own");
}
