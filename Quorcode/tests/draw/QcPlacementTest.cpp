// Running a script and placing its output: one undo step per placement, a cancel leaves
// the drawing as it was, continuous copies leave no stray set, points from the user
// coordinate system land at their world places.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../QcTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorFrame/CLuaScript.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"

namespace {

using qctest::kSite;

class QcPlacement : public qctest::HostFixture {
 protected:
  // The script saved as a file, remembered for QC_RUN_LAST.
  std::string Saved(JScript s, const std::string& name) {
    const std::string dir = quortest::FreshDir("qcplace");
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(s.SaveFile(path, 0));
    QcGlobeInfo()->WriteIni("QC_RUN", "sQcfFile", path);
    QcGlobeInfo()->WriteIni("QC_RUN", "sTxtFile", "");
    return path;
  }
  // The start points of the drawing's lines, sorted by x then y.
  std::vector<AcGePoint3d> Starts() {
    std::vector<AcGePoint3d> out;
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    for (int i = 0; i < ids.length(); ++i) {
      AcDbLine* l = nullptr;
      if (acdbOpenObject(l, ids[i], AcDb::kForRead) != Acad::eOk || !l) continue;
      out.push_back(l->startPoint());
      l->close();
    }
    std::sort(out.begin(), out.end(), [](const AcGePoint3d& a, const AcGePoint3d& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return out;
  }
  static std::string PointText(const AcGePoint3d& p) {
    char buf[96];
    snprintf(buf, sizeof buf, "%.3f,%.3f", p.x, p.y);
    return buf;
  }
  void ExpectAt(const AcGePoint3d& got, const AcGePoint3d& want) {
    EXPECT_LT(got.distanceTo(want), 1e-6 * (1 + want.asVector().length())) << got.x << "," << got.y;
  }
};

TEST_F(QcPlacement, APickedPointPlacesTheRunOnceAsOneUndoStep) {
  for (const AcGePoint3d& at : {AcGePoint3d(0, 0, 0), kSite}) {
    SCOPED_TRACE(at.x);
    Saved(qctest::RowScript(3), "row.qcf");
    const int groupsBefore = db->undoGroupCount();
    Pick(at);
    EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
    std::vector<AcGePoint3d> s = Starts();
    ASSERT_EQ(s.size(), 3u);
    for (int i = 0; i < 3; ++i) ExpectAt(s[i], at + AcGeVector3d(2.0 * i, 0, 0));
    EXPECT_EQ(db->undoGroupCount(), groupsBefore + 1);
    ASSERT_TRUE(db->undoGroup());
    EXPECT_EQ(Count(), 0) << "one undo takes the whole placement back";
  }
}

TEST_F(QcPlacement, CancelAtTheDragLeavesTheDrawingAsItWas) {
  Saved(qctest::RowScript(2), "row.qcf");
  host.Input().Type("\x1b");
  EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(db->transactionManager()->numActiveTransactions(), 0);
}

TEST_F(QcPlacement, EnterOrBPlacesAtTheInsertionPoint) {
  for (const char* answer : {"\n", "b\n"}) {
    SCOPED_TRACE(answer);
    JScript s = qctest::RowScript(1);
    s.m_pt1 = JPoint3d(kSite.x, kSite.y, 0);
    Saved(s, "row.qcf");
    host.Input().Type(answer);
    EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
    std::vector<AcGePoint3d> got = Starts();
    ASSERT_EQ(got.size(), 1u);
    ExpectAt(got[0], kSite);
    ASSERT_TRUE(db->undoGroup());
  }
}

// "C", two points, Enter: two copies where they were put and nothing else, also when
// the script's insertion point is not the origin.
TEST_F(QcPlacement, ContinuousCopiesLandWherePickedAndLeaveNoStraySet) {
  JScript s = qctest::RowScript(1);
  s.m_pt1 = JPoint3d(100, 200, 0);
  Saved(s, "row.qcf");
  const AcGePoint3d a = kSite, b = kSite + AcGeVector3d(50, -20, 0);
  host.Input().Type("C\n");
  Pick(a);
  Pick(b);
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
  std::vector<AcGePoint3d> got = Starts();
  ASSERT_EQ(got.size(), 2u);
  ExpectAt(got[0], a);
  ExpectAt(got[1], b);
}

// The drag answers in the user coordinate system; the drawing lands at the world point,
// origin included.
TEST_F(QcPlacement, ATypedPointUnderAMovedAndRotatedUcsLandsAtItsWorldPlace) {
  Saved(qctest::RowScript(1), "row.qcf");
  db->setUcs(kSite, AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
  host.Input().Type("10,20,0\n");
  EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
  db->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
  std::vector<AcGePoint3d> got = Starts();
  ASSERT_EQ(got.size(), 1u);
  ExpectAt(got[0], kSite + AcGeVector3d(-20, 10, 0));
}

TEST_F(QcPlacement, AMissingScriptFileIsSaidAndNothingRuns) {
  QcGlobeInfo()->WriteIni("QC_RUN", "sQcfFile", "/no/such/script.qcf");
  host.ClearOutput();
  EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
  const std::string said = host.Output();
  EXPECT_NE(said.find("找不到文件/no/such/script.qcf!"), std::string::npos) << said;
  EXPECT_EQ(Count(), 0);
}

// A run that changes a value writes the script over its file through a new file (a new
// inode), a run that changes none leaves the file alone.
TEST_F(QcPlacement, TheScriptFileIsRewrittenWholeOnlyWhenTheRunChangedAValue) {
  JScript same = qctest::RowScript(1);
  JScript changes = quortest::MakeScript("/scripts/set.qcf", {{"JSetVar('n', '7')"}});
  quortest::AddVariable(changes, 0, "n", "1");
  for (int changed : {0, 1}) {
    SCOPED_TRACE(changed);
    const std::string path = Saved(changed ? changes : same, "s.qcf");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    host.Input().Type("\x1b");
    EXPECT_TRUE(host.RunCommand("QC_RUN_LAST"));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    JScript back;
    ASSERT_TRUE(back.ReadFile(path, 0));
    if (changed) {
      EXPECT_NE(after.st_ino, before.st_ino) << "written to a new file and renamed";
      EXPECT_EQ(back.GetValue("n"), "7");
    } else {
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
  }
}

// A drawn script re-edited in its window and redrawn in place (as a double click opens
// it): the command ends there, so a following Enter is no placement that moves the
// drawing by its own insertion point; the drawing stays at the site, and one undo brings
// back the drawing as it was before the edit. Both kinds: the script entity and plain
// entities marked with the script.
TEST_F(QcPlacement, AnInPlaceRedrawEndsTheCommandAndOneUndoBringsTheOldDrawingBack) {
  for (int grips : {1, 0}) {
    SCOPED_TRACE(grips ? "script entity" : "marked entities");
    JScript s = qctest::RowScript(2);
    s.m_actions[0].m_bGrips = grips;
    CRunJScriptOut placed(s);
    ASSERT_EQ(CLuaScript::ExecuteScript(placed.m_script, placed), 1);
    const AcArray<AcDbObjectId> drawn = qc::DrawScriptImage(placed, AcArray<AcDbObjectId>(), 0, kSite, 1);
    ASSERT_EQ(drawn.length(), grips ? 1 : 2);

    qctest::FakeWnd wnd(CQcWnd::kFrmParam);
    wnd.m_bEditFlag = 1;
    wnd.m_aEditIds = drawn;
    wnd.m_ptEdit = JPoint3d(kSite.x, kSite.y, kSite.z);
    wnd.m_nEditAction = 0;
    JScript changed = s;
    changed.m_variables.SetValue("n", "3", 0);
    wnd.m_EditOut = CRunJScriptOut(changed);
    ASSERT_EQ(CLuaScript::ExecuteScript(wnd.m_EditOut.m_script, wnd.m_EditOut), 1);
    host.Input().Type("\n");
    host.ClearOutput();
    const int groups = db->undoGroupCount();
    EXPECT_EQ(qc::DrawWindowResult(wnd, 1), 0);
    EXPECT_EQ(host.Output().find("指定绘制点"), std::string::npos) << host.Output();
    EXPECT_FALSE(host.Input().Empty()) << "the Enter is left for the next command";
    host.Input().Clear();
    EXPECT_EQ(db->undoGroupCount(), groups + 1);
    auto where = [&]() {
      std::vector<std::string> got;
      if (!grips) {
        for (const AcGePoint3d& p : Starts()) got.push_back(PointText(p));
        return got;
      }
      AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
      for (int i = 0; i < ids.length(); ++i) {
        AcDbJScript3D* e = nullptr;
        if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
        got.push_back(PointText(e->GetCenter()) + " n=" + e->GetScript().GetValue("n"));
        e->close();
      }
      return got;
    };
    const std::vector<std::string> after = where();
    if (grips) {
      EXPECT_EQ(after, std::vector<std::string>{PointText(kSite) + " n=3"});
    } else {
      EXPECT_EQ(after, (std::vector<std::string>{PointText(kSite), PointText(kSite + AcGeVector3d(2, 0, 0)),
                                                 PointText(kSite + AcGeVector3d(4, 0, 0))}));
    }
    ASSERT_TRUE(db->undoGroup());
    if (grips) {
      EXPECT_EQ(where(), std::vector<std::string>{PointText(kSite) + " n=2"});
    } else {
      EXPECT_EQ(where(), (std::vector<std::string>{PointText(kSite), PointText(kSite + AcGeVector3d(2, 0, 0))}));
    }
    EXPECT_FALSE(drawn[0].isErased()) << "the drawing before the edit is back";
    CAcEntOpr::ClearEntity(CAcEntOpr::GetAllEntId(db));
  }
}

TEST(QcTmpSuffix, OnlyTheExactSuffixGoesOnce) {
  EXPECT_EQ(qc::StripTmpSuffix("/a/b/site.qcf.~~tmp"), "/a/b/site.qcf");
  EXPECT_EQ(qc::StripTmpSuffix("/a/b/step"), "/a/b/step");
  EXPECT_EQ(qc::StripTmpSuffix("/a/b/x.~~tmp.~~tmp"), "/a/b/x.~~tmp");
}

}  // namespace
