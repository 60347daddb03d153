// Blinking entities on the host's timer and the suite's clock: the asked look while the
// blink lasts, their own look after, one record per entity, and no transaction left in
// the drawing however the blinking ends.
#include <gtest/gtest.h>

#include <chrono>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntRad.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostTimers.h"
#include "cadhost/acedads.h"
#include "platform/Entropy.h"

namespace {

// Runs the blinker by hand. SetUp fixes the clock and draws a line, a polyline and a circle in
// colours 1, 2 and 4, so a restored look can be told from a requested one. Tests start a blink
// through CAcOpr::RadianceEnts, move time with Step, then compare the records in the shared
// CAcEntRad::The() with what the opened entities show. Since that blinker outlives a single test,
// TearDown stops the blinks and the timer before the fixture's host is destroyed.
class Blink : public ::testing::Test {
 protected:
  void SetUp() override {
    now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    plat::FixClock(now);
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    const AcGePoint3d o(512345.5, 4012345.25, 0);
    auto* l = new AcDbLine(o, o + AcGeVector3d(10, 0, 0));
    l->setColorIndex(1);
    line = cadstdtest::Append(db->modelSpaceId(), l);
    auto* p = new AcDbPolyline;
    p->addVertexAt(0, AcGePoint2d(o.x, o.y));
    p->addVertexAt(1, AcGePoint2d(o.x + 5, o.y + 5));
    p->setConstantWidth(0.5);
    p->setColorIndex(2);
    pline = cadstdtest::Append(db->modelSpaceId(), p);
    auto* c = new AcDbCircle(o, AcGeVector3d::kZAxis, 3);
    c->setColorIndex(4);
    circle = cadstdtest::Append(db->modelSpaceId(), c);
    // Baseline for the timer checks, taken before any blink starts, so timers already running do
    // not count.
    timersBefore = cadhostRunningTimers();
  }
  void TearDown() override {
    CAcOpr::StopAllEntsRadiance();
    CAcEntRad::KillBlinkTimer();
    plat::UnfixClock();
  }
  // The clock must move before the timers run, or the ticks would still see the old time. Steps
  // add up in now: 166 + 166 + 700 puts the test at 1032 ms.
  void Step(int ms) {
    now += std::chrono::milliseconds(ms);
    plat::FixClock(now);
    cadhostRunDueTimers();
  }
  void Name(AcDbObjectId id, ads_name name) { ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk); }
  // The entity is closed again before returning, because one left open for read could not be
  // opened for write when the blinker changes or restores it.
  int Colour(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    const int c = e->colorIndex();
    e->close();
    return c;
  }
  std::string LineType(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    const std::string t = e->linetype();
    e->close();
    return t;
  }
  double Width() {
    AcDbPolyline* p = nullptr;
    EXPECT_EQ(acdbOpenObject(p, pline, AcDb::kForRead), Acad::eOk);
    // Starts at -1 so that a failed read cannot pass for the polyline's own 0.5 or the requested
    // 2.0.
    double w = -1;
    p->getConstantWidth(w);
    p->close();
    return w;
  }
  int OpenTransactions() { return db->transactionManager()->numActiveTransactions(); }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  AcDbObjectId line, pline, circle;
  std::chrono::system_clock::time_point now;
  int timersBefore = 0;
};

TEST_F(Blink, AnEntityBlinksForItsTimeAndGetsItsOwnLookBack) {
  ads_name n;
  Name(pline, n);
  // Read before the request, as SetUp sets no line type and the test has no fixed name to compare
  // with later.
  const std::string ownType = LineType(pline);
  const int id = CAcOpr::RadianceEnts(n, 0, 3, "Continuous", 2.0, 1000);
  EXPECT_GT(id, 0);
  EXPECT_EQ(Colour(pline), 3);
  EXPECT_EQ(LineType(pline), "Continuous");
  EXPECT_EQ(Width(), 2.0);
  EXPECT_EQ(OpenTransactions(), 0);
  EXPECT_EQ(cadhostRunningTimers(), timersBefore + 1);

  CAcEntRad& blinker = CAcEntRad::The();
  ASSERT_EQ(blinker.m_infos.size(), 1u);
  EXPECT_EQ(blinker.m_infos[0].m_nOldColor, 2);
  // Three blinks of two looks each make six changes a second, and 1000 / 6 cut to whole
  // milliseconds is 166.
  Step(166);  // three blinks a second: the look changes every 166 ms
  EXPECT_EQ(blinker.m_infos[0].m_nShown, 2);
  Step(166);
  EXPECT_EQ(blinker.m_infos[0].m_nShown, 1);
  Step(700);  // past the second
  EXPECT_TRUE(blinker.m_infos.empty());
  EXPECT_EQ(Colour(pline), 2);
  EXPECT_EQ(LineType(pline), ownType);
  EXPECT_EQ(Width(), 0.5);
  Step(166);
  EXPECT_EQ(cadhostRunningTimers(), timersBefore) << "the first tick with nothing to blink ends the timer";
  EXPECT_EQ(OpenTransactions(), 0);
}

TEST_F(Blink, TwoRequestsOnOneEntityKeepOneRecordAndTheFirstLook) {
  ads_name n;
  Name(line, n);
  const int first = CAcOpr::RadianceEnts(n, 0, 3, "", 0, 1000);
  Step(500);
  // This request starts at 500 ms and runs to 1500, while the first ends at 1000. The checks below
  // fall at 1100, between the two ends, and at 1600, after both.
  const int second = CAcOpr::RadianceEnts(n, 0, 5, "", 0, 1000);
  EXPECT_GT(second, first);
  CAcEntRad& blinker = CAcEntRad::The();
  // A second record would have saved colour 3, the blinking one, as the line's own look, and
  // restoring it would leave the line in that colour. One counted record keeps the original 1.
  ASSERT_EQ(blinker.m_infos.size(), 1u);
  EXPECT_EQ(blinker.m_infos[0].m_nRef, 2);
  EXPECT_EQ(Colour(line), 3) << "the second request's colour is recorded, not applied";
  Step(600);  // the first request's time is past, the second's not
  EXPECT_EQ(Colour(line), 3);
  Step(500);
  EXPECT_EQ(Colour(line), 1) << "back once, when the second request ends";
  EXPECT_TRUE(blinker.m_infos.empty());

  // A colour of -1 and no line type leave them; a circle's width is never touched.
  Name(circle, n);
  CAcOpr::RadianceEnts(n, 0, -1, "", 5.0, 0);
  EXPECT_EQ(Colour(circle), 4);
  EXPECT_EQ(blinker.m_infos[0].m_nTime, 3000u) << "no time given: three seconds";
  EXPECT_EQ(blinker.m_infos[0].m_dOldWidth, -1.0);
}

TEST_F(Blink, ASelectionSetBlinksLastMemberFirstAndStopAllRestoresEverything) {
  ads_name a, b, c, ss;
  Name(line, a);
  Name(pline, b);
  Name(circle, c);
  // A null set name makes a new set holding the line; the next two calls add to that same set, so
  // the circle is its last member.
  ASSERT_EQ(acedSSAdd(a, nullptr, ss), RTNORM);
  ASSERT_EQ(acedSSAdd(b, ss, ss), RTNORM);
  ASSERT_EQ(acedSSAdd(c, ss, ss), RTNORM);
  // The 1 says that the name is a selection set, where the single-entity calls pass 0. Success
  // answers 0 here, not a positive id.
  EXPECT_EQ(CAcOpr::RadianceEnts(ss, 1, 6, "", 1.0, 0), 0);
  CAcEntRad& blinker = CAcEntRad::The();
  ASSERT_EQ(blinker.m_infos.size(), 3u);
  EXPECT_EQ(blinker.m_infos[0].m_name[0], c[0]) << "the last member first";
  EXPECT_EQ(blinker.m_infos[2].m_name[0], a[0]);
  EXPECT_EQ(Colour(line), 6);
  EXPECT_EQ(Colour(circle), 6);
  // The set can go while its members still blink, since the records hold the entities' own names.
  acedSSFree(ss);

  ads_name none = {0, 0};
  EXPECT_EQ(CAcOpr::RadianceEnts(none, 0, 3, "", 0, 0), 0) << "a name of no entity";
  EXPECT_EQ(CAcOpr::RadianceEnts(ss, 1, 3, "", 0, 0), -1) << "a freed set";
  // Neither refused request added or dropped a record.
  EXPECT_EQ(blinker.m_infos.size(), 3u);

  CAcOpr::StopAllEntsRadiance();
  EXPECT_TRUE(blinker.m_infos.empty());
  EXPECT_EQ(Colour(line), 1);
  EXPECT_EQ(Colour(pline), 2);
  EXPECT_EQ(Colour(circle), 4);
  EXPECT_EQ(Width(), 0.5);
  EXPECT_EQ(OpenTransactions(), 0);
  CAcOpr::StopAllEntsRadiance();  // nothing left: changes nothing
  EXPECT_EQ(Colour(line), 1);
}

}  // namespace
