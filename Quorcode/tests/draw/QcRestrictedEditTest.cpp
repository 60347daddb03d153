// A window re-editing a drawn entity holds the drawing's code: the placement jig's runs
// and the run after it are restricted, as the entity's own runs are. A window of the
// user's own file places with the full state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../QcTestUtil.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcPick.h"

namespace qcrestrictededit {

using qctest::kSite;

// Whether each run of the test's script was restricted.
std::vector<bool>& Runs() {
  static std::vector<bool> runs;
  return runs;
}
void Probe() { Runs().push_back(CLuaRestricted::IsOn()); }

class QcRestrictedEdit : public qctest::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    STDGlobeInfo()->AddFunction("QC_TestEditProbe", &Probe, 0);
  }
  void TearDown() override {
    STDGlobeInfo()->DelFunction("QC_TestEditProbe");
    HostFixture::TearDown();
  }
};

TEST_F(QcRestrictedEdit, TheJigAndTheRunAfterItAreRestrictedOnlyForADrawnScript) {
  for (int edit : {0, 1}) {
    SCOPED_TRACE(edit ? "re-editing a drawn entity" : "the user's own file");
    JScript s = qctest::ToPointsScript({"P"});
    s.m_actions[0].m_asCode.push_back("JCallFunction('TestEditProbe', '', '')");
    s.m_actions[0].m_bDragLast = 0;
    qctest::FakeWnd wnd(CQcWnd::kFrmParam);
    wnd.m_bEditFlag = edit;
    wnd.script = s;
    CRunJScriptOut out(s);
    ASSERT_EQ(CLuaScript::ExecuteScript(out.m_script, out), 1);
    Runs().clear();
    Pick(kSite + AcGeVector3d(3, 4, 0));
    const AcArray<AcDbObjectId> ids = qc::DrawScriptOutput(out, AcArray<AcDbObjectId>(), 0, &wnd);
    EXPECT_EQ(ids.length(), 1);
    // The jig's samples and the run at the picked point.
    EXPECT_GE(Runs().size(), 2u);
    for (bool restricted : Runs()) EXPECT_EQ(restricted, edit == 1);
  }
}

// A script read back from the drawing is marked as the drawing's: a window's copy of it
// runs restricted without any scope of its own; the user's file of the same script does
// not.
TEST_F(QcRestrictedEdit, AScriptReadFromTheDrawingRunsRestrictedWhereverItIsRun) {
  JScript s = qctest::RowScript(3);
  s.m_actions[0].m_asCode.push_back("JCallFunction('TestEditProbe', '', '')");
  CRunJScriptOut placed(s);
  ASSERT_EQ(CLuaScript::ExecuteScript(placed.m_script, placed), 1);
  const AcArray<AcDbObjectId> drawn = qc::DrawScriptImage(placed, AcArray<AcDbObjectId>(), 0, kSite, 1);
  ASSERT_EQ(drawn.length(), 3);
  AcDbObjectId head;
  const int kind = qc::GetScriptXData(drawn, head);
  ASSERT_NE(kind, 0);
  JScript read;
  ASSERT_EQ(qc::ReadDrawnScript(head, kind, read), 1);
  EXPECT_EQ(read.m_bFromDrawing, 1);
  for (const bool fromDrawing : {true, false}) {
    SCOPED_TRACE(fromDrawing ? "read from the drawing" : "the user's file");
    Runs().clear();
    CRunJScriptOut copy(fromDrawing ? read : s);
    EXPECT_EQ(CLuaScript::ExecuteScript(copy.m_script, copy), 1);
    EXPECT_EQ(Runs(), std::vector<bool>{fromDrawing});
  }
}

// A window that reads the drawing's script back from the copy it keeps (the mark is
// never filed) still runs it restricted; the same file elsewhere is an ordinary file.
TEST_F(QcRestrictedEdit, TheWindowsCopyOfADrawnScriptRunsRestricted) {
  JScript s = qctest::RowScript(3);
  s.m_actions[0].m_asCode.push_back("JCallFunction('TestEditProbe', '', '')");
  const std::string copy = qc::TempScriptPath(s);
  const std::string elsewhere = quortest::FreshDir("restricted-copy") + "/row.qcf.~~tmp";
  for (const std::string& path : {copy, elsewhere}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(s.SaveFile(path, 0), 1);
    JScript read;
    ASSERT_EQ(read.ReadFile(path), 1);
    EXPECT_EQ(read.m_bFromDrawing, 0);
    Runs().clear();
    CRunJScriptOut out(read);
    EXPECT_EQ(CLuaScript::ExecuteScript(out.m_script, out), 1);
    EXPECT_EQ(Runs(), std::vector<bool>{path == copy});
    std::remove(path.c_str());
  }
}

}  // namespace qcrestrictededit
