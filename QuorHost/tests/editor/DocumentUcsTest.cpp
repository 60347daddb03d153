// The current UCS is the drawing's: each document converts points with its own, and
// what the drawing's settings say is what the conversions use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../CadHostTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"
#include "QuorTestUtil.h"

namespace {

using cadhost::Host;
using cadhosttest::ExpectPoint;

AcGePoint3d Trans(const AcGePoint3d& p, short from, short to) {
  resbuf a{}, b{};
  a.restype = b.restype = RTSHORT;
  a.resval.rint = from;
  b.resval.rint = to;
  const ads_point in = {p.x, p.y, p.z};
  ads_point out;
  EXPECT_EQ(acedTrans(in, &a, &b, 0, out), RTNORM);
  return AcGePoint3d(out[0], out[1], out[2]);
}
AcGePoint3d ToWorld(const AcGePoint3d& u) { return Trans(u, 1, 0); }
AcGePoint3d ToUcs(const AcGePoint3d& w) { return Trans(w, 0, 1); }

// A system turned a quarter about z at the origin given: user (a, b, c) is world
// (o.x - b, o.y + a, o.z + c).
AcGeMatrix3d Turned(const AcGePoint3d& o) {
  AcGeMatrix3d m;
  m.setCoordSystem(o, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
  return m;
}
AcGePoint3d TurnedWorld(const AcGePoint3d& o, const AcGePoint3d& u) { return o + AcGeVector3d(-u.y, u.x, u.z); }

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

class DocumentUcs : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  Host host;
};

TEST_P(DocumentUcs, EachDocumentConvertsWithItsOwnSystem) {
  const AcGePoint3d o = GetParam(), u(3, 4, 5);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* first = acDocManager->curDocument();
  ASSERT_EQ(acedSetCurrentUCS(Turned(o)), Acad::eOk);
  ExpectPoint(ToWorld(u), TurnedWorld(o, u), "the first drawing's system");

  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  ExpectPoint(ToWorld(u), u, "a new drawing starts in the world system");
  ExpectPoint(ToUcs(u), u, "both ways");
  EXPECT_EQ(host.Vars().GetShort("WORLDUCS"), 1);
  // A point typed into a command there is taken in that drawing's system.
  host.Input().AddScriptLines({"LINE", "0,0", "10,0", ""});
  host.RunUntilIdle();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, WorkingDb()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(ms->entityIds().size(), 1u);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, ms->entityIds()[0], AcDb::kForRead), Acad::eOk);
  ExpectPoint(line->endPoint(), AcGePoint3d(10, 0, 0), "typed in the second drawing");
  line->close();
  ms->close();

  ASSERT_EQ(acDocManager->setCurDocument(first), Acad::eOk);
  ExpectPoint(ToWorld(u), TurnedWorld(o, u), "back in the first drawing");
  ExpectPoint(ToUcs(TurnedWorld(o, u)), u, "and the other way");
  EXPECT_EQ(host.Vars().GetShort("WORLDUCS"), 0);
}

TEST_P(DocumentUcs, TheDrawingsSettingsAndItsFileReachTheConversions) {
  const AcGePoint3d o = GetParam(), u(-2, 7, 1);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = WorkingDb();
  ASSERT_EQ(db->setUcsorg(o), Acad::eOk);
  ASSERT_EQ(db->setUcsxdir(AcGeVector3d(0, 2, 0)), Acad::eOk);  // y still along world y: made square
  ExpectPoint(ToWorld(AcGePoint3d(1, 0, 0)), o + AcGeVector3d(0, 1, 0), "x set alone");
  ASSERT_EQ(db->setUcsydir(AcGeVector3d(-1, 0, 0)), Acad::eOk);
  ExpectPoint(ToWorld(u), TurnedWorld(o, u), "set through the database");
  ExpectPoint(ToUcs(TurnedWorld(o, u)), u, "and back");
  cadhost::SysVarValue org;
  ASSERT_EQ(host.Vars().Get("UCSORG", org), RTNORM);
  ExpectPoint(AcGePoint3d(org.point[0], org.point[1], org.point[2]), o, "UCSORG");

  // A drawing saved with such a system opens with it, beside a drawing without one.
  const std::string path = quortest::FreshDir("docucs") + "/turned.dxf";
  {
    AcDbDatabase saved;
    saved.setUcs(o, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis);
    ASSERT_EQ(saved.saveAs(path.c_str()), Acad::eOk) << saved.lastFileError();
  }
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  ExpectPoint(ToWorld(u), u, "the new drawing");
  ASSERT_EQ(acDocManager->appContextOpenDocument(path.c_str()), Acad::eOk);
  ASSERT_NE(WorkingDb(), db);
  ExpectPoint(ToWorld(u), TurnedWorld(o, u), "the opened drawing");

  // Paper space has a system of its own, used while a layout works there.
  db = WorkingDb();
  ASSERT_EQ(db->setPucsorg(AcGePoint3d(10, 20, 0)), Acad::eOk);
  ASSERT_EQ(db->setTilemode(false), Acad::eOk);
  ExpectPoint(ToWorld(u), AcGePoint3d(10, 20, 0) + u.asVector(), "paper space");
  ASSERT_EQ(db->setTilemode(true), Acad::eOk);
  ExpectPoint(ToWorld(u), TurnedWorld(o, u), "model space again");
}

INSTANTIATE_TEST_SUITE_P(AtOriginAndSite, DocumentUcs,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(500000.0, 4000000.0, 120.0)));

}  // namespace
