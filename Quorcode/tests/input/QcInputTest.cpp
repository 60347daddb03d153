// The drawing-input functions scripts call: world coordinates from the user coordinate
// system (points with its origin), rounding over the whole range, and their failures.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/QcInput.h"

namespace {

// Drives the input functions by name as the registry offers them: answers are queued as typed
// text, the function runs, and its result strings are compared, "1" and a value on success or a
// lone "0" on failure. The tests share the host's input queue and the drawing's coordinate system,
// so Call empties the queue first and TearDown restores the world system. Rounding is also checked
// by itself, and a last test runs a whole script that selects entities.
class QcInput : public qctest::HostFixture {
 protected:
  void TearDown() override {
    // Must precede the base TearDown, which closes the drawing db points to.
    db->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    qctest::HostFixture::TearDown();
  }
  // A UCS at the survey site, turned a quarter: its x axis is the world's y.
  void SiteUcs() {
    // A typed (x, y) becomes the world point (500000 - y, 4000000 + x).
    db->setUcs(AcGePoint3d(500000, 4000000, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
  }
  // typed holds the answers to all prompts of one call, each ended by its own newline.
  std::vector<std::string> Call(const std::string& name, const std::string& typed) {
    host.Input().Clear();
    host.Input().Type(typed);
    STDGlobeInfo()->RunFunction(name);
    std::vector<std::string> out;
    for (int i = 0; i < STDGlobeInfo()->GetResultCount(); ++i)
      out.push_back(STDGlobeInfo()->GetResult(i));
    return out;
  }
};

using R = std::vector<std::string>;

TEST_F(QcInput, PointsAreWorldPointsRoundedHalfUp) {
  EXPECT_EQ(Call("QC_AcadSelPoint", "1.23456,-2.0004,0\n"), (R{"1", "1.235,-2,0"}));
  EXPECT_EQ(Call("QC_AcadSelPoint", "3000000.1234,-1.2346,0\n"), (R{"1", "3000000.123,-1.235,0"}));
  SiteUcs();
  // (1.23456, -2.0004) of the turned UCS: 2.0004 east and 1.23456 north of its origin.
  EXPECT_EQ(Call("QC_AcadSelPoint", "1.23456,-2.0004,0\n"), (R{"1", "500002,4000001.235,0"}));
}

TEST_F(QcInput, TwoPointFunctionsInBothSystems) {
  // Directions turn with the system but ignore its origin: (1,1) to (4,5) is (3,4), turned (-4,3),
  // and divided by its length 5 gives (-0.8,0.6). Coinciding points answer angle 0, not a failure.
  struct Case {
    bool siteUcs;
    const char* fn;
    const char* typed;
    R want;
  } cases[] = {
      {false, "QC_AcadAngle", "0,0\n0,-5\n", {"1", "270"}},
      {false, "QC_AcadAngle", "0,0\n0,5\n", {"1", "90"}},
      {false, "QC_AcadAngle", "3,3\n3,3\n", {"1", "0"}},
      {false, "QC_AcadDistance", "3,3\n3,3\n", {"1", "0"}},
      {false, "QC_AcadDistance", "0,0,0\n3,4,12\n", {"1", "13"}},
      {true, "QC_AcadAngle", "0,0\n5,0\n", {"1", "90"}},
      {true, "QC_AcadSelVector", "0,0\n3,4\n", {"1", "-4,3,0"}},
      {true, "QC_AcadSelAngle", "1,1\n4,5\n", {"1", "-0.8,0.6,0"}},
      {true, "QC_AcadDistance", "1,1\n4,5\n", {"1", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " " + c.typed);
    // Set for each case, since the system of the previous one would otherwise stay.
    if (c.siteUcs)
      SiteUcs();
    else
      db->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    EXPECT_EQ(Call(c.fn, c.typed), c.want);
  }
}

TEST_F(QcInput, AnythingButAPointAnswersZeroAndTheWindowsComeBack) {
  qctest::FakeWnd frame(CQcWnd::kFrmParam);
  frame.Register("0");
  for (const char* fn :
       {"QC_AcadSelPoint", "QC_AcadSelVector", "QC_AcadDistance", "QC_AcadAngle"}) {
    SCOPED_TRACE(fn);
    frame.shows.clear();
    EXPECT_EQ(Call(fn, "\x1b"), (R{"0"}));
    EXPECT_EQ(frame.shows, (std::vector<int>{0, 5}));
  }
  // The first point is given and Enter refuses the second: still a lone "0", no partial result.
  EXPECT_EQ(Call("QC_AcadDistance", "1,1\n\n"), (R{"0"}));
  // frame is a local, so its registry entry goes before it does.
  STDGlobeInfo()->WndRemoveKey("CFrmParam2ACAD", "0");
}

// Without a running script there is no output to take the entities: "0", nothing asked.
TEST_F(QcInput, ScriptEditWithoutARunningScriptAnswersZero) {
  host.Input().Clear();
  host.Input().Type("ALL\n\n");
  STDGlobeInfo()->SetParameter("pick", 0);
  STDGlobeInfo()->RunFunction("QC_scriptEdit", "pick");
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "0");
  EXPECT_EQ(STDGlobeInfo()->GetResultCount(), 1);
}

TEST(QcRound, HalfUpOverTheWholeRange) {
  EXPECT_DOUBLE_EQ(qc::RoundTo(-2.0004, 3), -2.0);
  EXPECT_DOUBLE_EQ(qc::RoundTo(-1.2346, 3), -1.235);
  EXPECT_DOUBLE_EQ(qc::RoundTo(3000000.1234, 3), 3000000.123);
  EXPECT_DOUBLE_EQ(qc::RoundTo(4012345.0625, 2), 4012345.06);
  // At this size a double still holds .25 exactly, so this is a true half and goes up; scaled by
  // 10 it is far beyond a 32-bit integer.
  EXPECT_DOUBLE_EQ(qc::RoundTo(1e12 + 0.25, 1), 1e12 + 0.3);
  EXPECT_DOUBLE_EQ(qc::RoundTo(1234.0, -2), 1200.0);
}

}  // namespace

namespace {

// A running script takes three selected drawing entities into its own output: "1" and
// their three indexes.
TEST_F(QcInput, ScriptEditCopiesTheSelectionIntoTheRunningScriptsOutput) {
  for (int i = 0; i < 3; ++i)
    CAcEntAdd::AddLine(qctest::kSite + AcGeVector3d(10.0 * i, 0, 0),
                       qctest::kSite + AcGeVector3d(10.0 * i, 5, 0), AcDbObjectId::kNull, nullptr,
                       db, 1.0);
  JScript s = quortest::MakeScript("/scripts/take.qcf",
                                   {{"JCallFunction('scriptEdit', 'pick=|=LINE', '')",
                                     "JSetVar('got', JGetResult(0) .. '/' .. JGetResult(1))"}});
  JVariable got(1, "", "got", "");  // a text
  got.m_nStat = 0;
  s.m_variables.Add(got);
  host.Input().Clear();
  // The window from (-1,-1) to (25,6) encloses the lines at x 0, 10 and 20, y 0 to 5; the last
  // Enter ends the selection.
  host.Input().Type("W\n");
  Pick(qctest::kSite + AcGeVector3d(-1, -1, 0));
  Pick(qctest::kSite + AcGeVector3d(25, 6, 0));
  host.Input().Type("\n");
  CRunJScriptOut out(s);
  ASSERT_TRUE(CLuaScript::ExecuteScript(out.m_script, out)) << out.m_sError;
  // Status "1", then the zero-based indexes joined by colons, matching the three images counted
  // below.
  EXPECT_EQ(out.m_script.GetValue("got"), "1/0:1:2");
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 3);
}

}  // namespace
