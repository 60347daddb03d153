// The placement jig: each sample re-runs the script and the output follows the cursor;
// the point values land in the script; a point list holds only the picks; every jig
// starts afresh.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"
#include "QuorView/JPoint3d.h"
#include "Quorcode/CJigJScript3D.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "cadhost/AcDbLine.h"

namespace {

using qctest::kSite;

class QcJig : public qctest::HostFixture {
 protected:
  static JPoint3d Value(const JScript& s, int i) {
    JPoint3d p;
    p.SetDataByString(s.m_variables[i].m_sValue, ",");
    return p;
  }
  static void ExpectPoint(const JPoint3d& got, const AcGeVector3d& want) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << got.x << "," << got.y;
    EXPECT_NEAR(got.y, want.y, 1e-6) << got.x << "," << got.y;
  }
  // The end point of the preview's line i, relative to the base.
  static AcGeVector3d PreviewEnd(const CJigJScript3DEnt& e, int i, const AcGePoint3d& base) {
    auto* l = AcDbLine::cast(static_cast<AcDbEntity*>(e.m_aEnts[i]));
    return l ? l->endPoint() - base : AcGeVector3d(1e9, 0, 0);
  }
};

// Two single points: while the first is placed the second shows the same offset, then
// the second follows alone; values are offsets from the base, at the origin and far out.
TEST_F(QcJig, TwoSinglePointsArePlacedInTurnRelativeToTheBase) {
  for (const AcGePoint3d& base : {AcGePoint3d::kOrigin, kSite}) {
    SCOPED_TRACE(base.x);
    JScript s = qctest::ToPointsScript({"P", "Q"});
    CJigJScript3D jig;
    jig.m_ptBase = base;
    Pick(base + AcGeVector3d(10, 5, 0));
    Pick(base + AcGeVector3d(-3, 7, 0));
    ASSERT_EQ(jig.doIt(s), AcEdJig::kNormal);
    ExpectPoint(Value(s, 0), AcGeVector3d(10, 5, 0));
    ExpectPoint(Value(s, 1), AcGeVector3d(-3, 7, 0));
  }
}

TEST_F(QcJig, ThePreviewIsTheScriptRunAtTheSampleAndAWindowFollows) {
  JScript s = qctest::ToPointsScript({"P", "Q"});
  qctest::FakeWnd wnd(CQcWnd::kFrmParam);
  wnd.script = s;
  CJigJScript3D jig;
  jig.m_ptBase = kSite;
  jig.m_pWnd = &wnd;
  // Hand-driven: the sample as the host would give it, then update.
  jig.m_pEnt = new CJigJScript3DEnt;
  jig.m_pEnt->m_script = s;
  jig.m_pEnt->m_ptBase = kSite;
  jig.m_nVarIndex = 0;
  jig.m_ptCur = kSite + AcGeVector3d(4, 6, 0);
  ASSERT_TRUE(jig.update());
  ASSERT_EQ(jig.m_pEnt->m_aEnts.length(), 2);
  const AcGeVector3d e0 = PreviewEnd(*jig.m_pEnt, 0, kSite), e1 = PreviewEnd(*jig.m_pEnt, 1, kSite);
  EXPECT_NEAR(e0.x, 4, 1e-6);
  EXPECT_NEAR(e0.y, 6, 1e-6);
  EXPECT_NEAR(e1.x, 4, 1e-6) << "the later point follows the cursor until it is placed";
  EXPECT_EQ(wnd.refreshes, 1);
  ExpectPoint(Value(wnd.shown, 0), AcGeVector3d(4, 6, 0));
}

// A point variable's projection is the one its grips use (its unit text): a pick is
// moved by it, in x and in y, at the origin and far out; the stored text beside it is
// not a projection.
TEST_F(QcJig, APickIsMovedByTheVariablesProjection) {
  const struct {
    const char* projection;
    AcGeVector3d want;
  } cases[] = {{"L1,0,0,0,0,0", {10, 0, 0}}, {"L0,1,0,0,0,0", {0, 5, 0}}, {"", {10, 5, 0}}};
  for (const AcGePoint3d& base : {AcGePoint3d::kOrigin, kSite})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(base.x) + " " + c.projection);
      host.Input().Clear();
      JScript s = qctest::ToPointsScript({"P"});
      s.m_variables[0].m_sUnit = c.projection;
      s.m_variables[0].m_sAux1 = "L0,0,1,0,0,0";
      CJigJScript3D jig;
      jig.m_ptBase = base;
      Pick(base + AcGeVector3d(10, 5, 0));
      ASSERT_EQ(jig.doIt(s), AcEdJig::kNormal);
      ExpectPoint(Value(s, 0), c.want);
    }
}

// X keeps what was placed and ends normally; Enter ends with the null status; Esc cancels.
TEST_F(QcJig, KeywordsAndCancelAtASinglePoint) {
  struct Case {
    const char* typed;
    AcEdJig::DragStatus want;
  } cases[] = {{"X\n", AcEdJig::kNormal}, {"\n", AcEdJig::kNull}, {"\x1b", AcEdJig::kCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host.Input().Clear();
    JScript s = qctest::ToPointsScript({"P", "Q"});
    CJigJScript3D jig;
    Pick(AcGePoint3d(2, 3, 0));
    host.Input().Type(c.typed);
    EXPECT_EQ(jig.doIt(s), c.want);
    ExpectPoint(Value(s, 0), AcGeVector3d(2, 3, 0));
  }
}

// A point list ended with Enter or Z holds the three picks and not the cursor's last
// preview; X cancels the placement.
TEST_F(QcJig, APointListHoldsOnlyThePicks) {
  for (const char* end : {"\n", "Z\n"}) {
    SCOPED_TRACE(end);
    host.Input().Clear();
    JScript s = quortest::MakeScript("/scripts/list.qcf",
                                     {{"outputimage('LINE=|=0,0,0=|=1,1,0=|=0=|=3')"}});
    JVariable list(2, "", "L", "");
    list.m_nStat = 3;
    s.m_variables.Add(list);
    CJigJScript3D jig;
    Pick(AcGePoint3d(1, 0, 0));
    Pick(AcGePoint3d(2, 0, 0));
    Pick(AcGePoint3d(3, 0, 0));
    Move(AcGePoint3d(9, 9, 0));
    host.Input().Type(end);
    ASSERT_EQ(jig.doIt(s), AcEdJig::kNormal);
    CTableParam& t = s.m_variables[0].GetVarArrayPtr()->m_sets;
    t.ReviseItemRC();
    ASSERT_EQ(t.m_nRow, 3);
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(t.GetItemPtr(r, 0)->m_sText, std::to_string(r + 1) + ",0,0") << r;
  }
  host.Input().Clear();
  JScript s =
      quortest::MakeScript("/scripts/list.qcf", {{"outputimage('LINE=|=0,0,0=|=1,1,0=|=0=|=3')"}});
  JVariable list(2, "", "L", "");
  list.m_nStat = 3;
  s.m_variables.Add(list);
  CJigJScript3D jig;
  Pick(AcGePoint3d(1, 0, 0));
  host.Input().Type("X\n");
  EXPECT_EQ(jig.doIt(s), AcEdJig::kCancel);
}

// A second jig whose first sample is where the last one ended still previews: the
// remembered sample belongs to one jig run.
TEST_F(QcJig, EveryJigStartsWithoutARememberedSample) {
  const AcGePoint3d at(5, 5, 0);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    JScript s = qctest::ToPointsScript({"P"});
    CJigJScript3D jig;
    jig.m_pEnt = nullptr;
    Pick(at);
    ASSERT_EQ(jig.doIt(s), AcEdJig::kNormal);
    EXPECT_GE(jig.updateCount(), 1) << "the first sample re-ran the script";
    ExpectPoint(Value(s, 0), AcGeVector3d(5, 5, 0));
  }
}

TEST_F(QcJig, AStartPointNumberOfTwoBeginsWithTheSecondVariable) {
  JScript s = qctest::ToPointsScript({"P", "Q"});
  s.m_nRun8 = 2;
  CJigJScript3D jig;
  Pick(AcGePoint3d(8, 1, 0));
  ASSERT_EQ(jig.doIt(s), AcEdJig::kNormal);
  ExpectPoint(Value(s, 0), AcGeVector3d(1, 1, 0));
  ExpectPoint(Value(s, 1), AcGeVector3d(8, 1, 0));
}

TEST_F(QcJig, AScriptWithoutPointVariablesCancelsAtOnce) {
  JScript s = qctest::RowScript(1);
  CJigJScript3D jig;
  EXPECT_EQ(jig.doIt(s), AcEdJig::kCancel);
}

// Through the command: the drag-draw action places its point with the jig, then the
// result is drawn for real at the picked place.
TEST_F(QcJig, QcRunPlacesThePointVariableWithTheJig) {
  JScript s = qctest::ToPointsScript({"P"});
  s.m_actions[0].m_bDragLast = 0;
  const std::string dir = quortest::FreshDir("qcjig");
  ASSERT_TRUE(s.SaveFile(dir + "/p.qcf", 0));
  QcGlobeInfo()->WriteIni("QC_RUN", "sQcfFile", dir + "/p.qcf");
  QcGlobeInfo()->WriteIni("QC_RUN", "sTxtFile", "");
  Move(kSite + AcGeVector3d(3, 3, 0));
  Pick(kSite + AcGeVector3d(7, 2, 0));
  EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(ids.length(), 1);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(l->endPoint().x, kSite.x + 7, 1e-6);
  EXPECT_NEAR(l->endPoint().y, kSite.y + 2, 1e-6);
  l->close();
}

// Each point variable's placement counts its runs from the first (the script's
// nExeTime), so the drawing placed at the end is run with the count of the last point's
// previews: here two, a move and the pick, whatever the first point took.
TEST_F(QcJig, EveryPointCountsItsRunsFromTheFirst) {
  JScript s = quortest::MakeScript(
      "/scripts/count.qcf", {{"outputimage('LINE=|=0,0,0=|=' .. (nExeTime + 1) .. ',0,0=|=0=|=3')"}});
  qctest::AddPoint(s, "P", "0,0,0");
  qctest::AddPoint(s, "Q", "0,0,0");
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  const std::string dir = quortest::FreshDir("qcjigcount");
  ASSERT_TRUE(s.SaveFile(dir + "/c.qcf", 0));
  QcGlobeInfo()->WriteIni("QC_RUN", "sQcfFile", dir + "/c.qcf");
  QcGlobeInfo()->WriteIni("QC_RUN", "sTxtFile", "");
  Move(kSite + AcGeVector3d(1, 0, 0));
  Move(kSite + AcGeVector3d(2, 0, 0));
  Pick(kSite + AcGeVector3d(3, 0, 0));
  Move(kSite + AcGeVector3d(4, 0, 0));
  Pick(kSite + AcGeVector3d(5, 0, 0));
  EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(ids.length(), 1);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(l->endPoint().x - l->startPoint().x, 3.0, 1e-9);
  l->close();
}

}  // namespace
