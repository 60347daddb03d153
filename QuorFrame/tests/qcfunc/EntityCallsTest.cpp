#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QcFuncTestRun.h"
#include "platform/Folders.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace {

using qctest::ScriptRun;

void AddLine() {
  RunningScript()->m_pOut->m_db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  STDGlobeInfo()->SetResult("1");
}

std::string g_rewritePath;
int g_rewriteStamp = -1;  // the save stamp to write from; -1 keeps the script's own
void RewriteCalled() {
  JScript s = qctest::Script("", {"local fixed = 1"});
  s.m_sFilePath = g_rewritePath;
  if (g_rewriteStamp >= 0) s.m_nSaveStamp = g_rewriteStamp;
  STDGlobeInfo()->SetResult(std::to_string(s.SaveFile(g_rewritePath, 0)));
}

class EntityCalls : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    STDGlobeInfo()->AddFunction("QC_TestAddLine", &AddLine);
    STDGlobeInfo()->AddFunction("QC_TestRewrite", &RewriteCalled);
  }
  void TearDown() override {
    STDGlobeInfo()->DelFunction("QC_TestAddLine");
    STDGlobeInfo()->DelFunction("QC_TestRewrite");
    ScriptRun::TearDown();
  }
  static void Save(const std::string& path, JScript s) {
    s.m_sFilePath = path;
    ASSERT_EQ(s.SaveFile(path, 0), 1);
  }
  static JSolid* SixFaces() {
    auto* solid = new JSolid();
    solid->m_nColor = 3;
    solid->m_sLayer = "walls";
    for (int f = 0; f < 6; ++f)
      solid->AddFace(JPoint3d(f, 0, 0), JPoint3d(f + 1, 0, 0), JPoint3d(f, 1, 0));
    return solid;
  }
};

TEST_F(EntityCalls, CalledScriptAnswersItsVariablesAndTheIdsItAdded) {
  const std::string dir = quortest::FreshDir("qc_call");
  JScript called = qctest::Script("", {"print('unused main')"});
  called.m_actions.Add(quortest::MakeAction("add3", {"for i = 1, 3 do JCallFunction('TestAddLine', '', 'n') end"}));
  quortest::AddVariable(called, 0, "r", "1");
  Save(dir + "/called.qcf", called);
  for (int i = 0; i < 10; ++i) Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(0, i + 1, 0), "0"));
  const std::string printed = Run(
      {"local function J(n, a, t) return table.concat({JCallFunction(n, a, t)}, '|') end",
       "print(J('EntityRunFun', 'called.qcf=|=ADD3=|=x=r||y=nosuch|||r = 5', 's|s|s|s|s'))",
       "print(J('EntityRunFun', 'called.qcf=|=add3=|=r = 7', 's|s|s|s'))"},
      dir + "/main.qcf");
  // The count in place of the called script's result 0, the items (r as set, a missing
  // one nil), then the entity count after and before the call. Without "|||" the text
  // is all arguments.
  EXPECT_EQ(printed, "5|5|nil|13|10\n3|16|13|");
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 16);
}

TEST_F(EntityCalls, FailedCallBlocksUntilTheFileChanges) {
  // A new save starts from its own document's stamp, which can equal the old file's.
  for (const bool sameStamp : {false, true}) {
    SCOPED_TRACE(sameStamp ? "same save stamp" : "other save stamp");
    script = JScript();
    const std::string dir = quortest::FreshDir("qc_block");
    g_rewritePath = dir + "/bad.qcf";
    JScript bad = qctest::Script("", {"error('boom')"});
    bad.m_nSaveStamp = 41;
    Save(g_rewritePath, bad);
    g_rewriteStamp = sameStamp ? 41 : 140;
    const std::string printed = Run({"print(JCallFunction('EntityRunFun', 'bad.qcf=|=0', 's'))",
                                     "print(JCallFunction('EntityRunFun', 'bad.qcf=|=0', 's'))",
                                     "print(JCallFunction('TestRewrite', '', 's'))",
                                     "print(JCallFunction('EntityRunFun', 'bad.qcf=|=0', 's'))"},
                                    dir + "/main.qcf");
    g_rewriteStamp = -1;
    std::vector<std::string> lines;
    CStringOpr::SpliteStrToAry(printed, "\n", lines);
    std::vector<std::string> answers;
    for (const std::string& l : lines)
      if (l.find("boom") == std::string::npos) answers.push_back(l);
    ASSERT_EQ(answers.size(), 4u) << printed;
    EXPECT_EQ(answers[0], "2");  // the run failed: only the two counts follow
    EXPECT_EQ(answers[1], "0");  // refused while the same file is blocked
    EXPECT_EQ(answers[2], "1");
    EXPECT_EQ(answers[3], "3");  // the new file runs
  }
}

std::string g_sameSizePath;
std::string g_sameSizeBytes;
// Puts bytes of the same length over the file and its old time back, as a second save
// within one timestamp step of the file system leaves it.
void RewriteSameSize() {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(g_sameSizePath, ec);
  const bool written = plat::WriteFileAtomic(g_sameSizePath, g_sameSizeBytes);
  std::filesystem::last_write_time(g_sameSizePath, time, ec);
  STDGlobeInfo()->SetResult(written && !ec ? "same" : "failed");
}

// Saves the script with a fixed identity so that equal texts give equal sizes.
std::string Bytes(const std::string& dir, std::vector<std::string> code) {
  JScript s = qctest::Script("", std::move(code));
  s.m_sGUID = "{00000000-0000-0000-0000-000000000000}";
  const std::string path = dir + "/probe.qcf";
  s.m_sFilePath = path;
  std::string bytes;
  if (s.SaveFile(path, 0) != 1 || !plat::ReadWholeFile(path, bytes)) return std::string();
  return bytes;
}

TEST_F(EntityCalls, ARewriteWithTheSameTimeAndSizeIsStillSeen) {
  const std::string dir = quortest::FreshDir("qc_racy");
  g_sameSizePath = dir + "/bad.qcf";
  const std::string bad = Bytes(dir, {"error('boom') --12345678901"});
  ASSERT_FALSE(bad.empty());
  // The stored form is compressed: some comment gives the same length.
  g_sameSizeBytes.clear();
  for (int pad = 0; pad < 2000 && g_sameSizeBytes.size() != bad.size(); ++pad) {
    std::string comment;
    for (int i = 0; i <= pad / 100; ++i) comment += std::to_string((pad + i) * 7919);
    g_sameSizeBytes = Bytes(dir, {"print('fine') --" + comment});
  }
  ASSERT_EQ(g_sameSizeBytes.size(), bad.size());
  ASSERT_NE(g_sameSizeBytes, bad);
  ASSERT_TRUE(plat::WriteFileAtomic(g_sameSizePath, bad));
  STDGlobeInfo()->AddFunction("QC_TestRewriteSame", &RewriteSameSize);
  const std::string printed = Run({"print(JCallFunction('EntityRunFun', 'bad.qcf=|=0', 's'))",
                                   "print(JCallFunction('TestRewriteSame', '', 's'))",
                                   "print(JCallFunction('EntityRunFun', 'bad.qcf=|=0', 's'))"},
                                  dir + "/main.qcf");
  STDGlobeInfo()->DelFunction("QC_TestRewriteSame");
  std::vector<std::string> answers;
  std::vector<std::string> lines;
  CStringOpr::SpliteStrToAry(printed, "\n", lines);
  for (const std::string& l : lines)
    if (l.find("boom") == std::string::npos && l != "fine") answers.push_back(l);
  ASSERT_EQ(answers.size(), 3u) << printed;
  EXPECT_EQ(answers[0], "2");
  ASSERT_EQ(answers[1], "same");  // the fixture really leaves time and size alike
  EXPECT_EQ(answers[2], "3");     // the new script runs instead of the blocked old one
}

TEST_F(EntityCalls, TargetsThatAreNoScriptAnswerFailure) {
  Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  EXPECT_EQ(Run({"print(JCallFunction('EntityRunFun', '0', 's'))",
                 "print(JCallFunction('EntityRunFun', 'no/such.qcf=|=1', 's'))",
                 "print('went on')"},
                quortest::FreshDir("qc_notarget") + "/main.qcf"),
            "0\n0\nwent on");
}

TEST_F(EntityCalls, CallsNestTooDeepAreRefusedAndTheRunGoesOn) {
  const std::string dir = quortest::FreshDir("qc_deep");
  Save(dir + "/self.qcf",
       qctest::Script("", {"JCallFunction('EntityRunFun', 'self.qcf=|=0', 's')", "n = 1"}));
  const std::string printed =
      Run({"print(JCallFunction('EntityRunFun', 'self.qcf=|=0', 's'))", "print('after')"},
          dir + "/main.qcf");
  EXPECT_NE(printed.find("nested deeper than"), std::string::npos) << printed;
  EXPECT_EQ(printed.substr(printed.size() - 5), "after");
}

TEST_F(EntityCalls, ExplodeSolidsIntoFacesOrOutlines) {
  Seed(SixFaces());
  EXPECT_EQ(Run({"print(JCallFunction('ExplodeEnt', '0=|=DEEP', 's'))",
                 "print(JCallFunction('ExplodeEnt', '0=|=', 's'))",
                 "print('[' .. JCallFunction('ExplodeEnt', '99', 's') .. ']')"}),
            "1-6\n7-12\n[]");
  JImageArray& list = out.m_db.m_ImageArray;
  ASSERT_EQ(list.GetSize(), 13);
  EXPECT_EQ(static_cast<JSolid*>(list.OpenId(0))->m_Faces.GetSize(), 6);  // stays
  for (int id = 1; id <= 6; ++id) {
    JImage* e = list.OpenId(id);
    ASSERT_EQ(e->IsA(), "POLYLINE");
    auto* pl = static_cast<JPolyLine*>(e);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->numVerts(), 3);
    EXPECT_EQ(e->m_nColor, 3);
    EXPECT_EQ(e->m_sLayer, "walls");
  }
  for (int id = 7; id <= 12; ++id) {
    JImage* e = list.OpenId(id);
    ASSERT_EQ(e->IsA(), "SOLID");
    ASSERT_EQ(static_cast<JSolid*>(e)->m_Faces.GetSize(), 1);
    EXPECT_EQ(static_cast<JSolid*>(e)->m_Faces.GetAt(0).m_aVertex.GetPoint(0).GetAt(0).x, id - 7);
    EXPECT_EQ(e->m_sLayer, "walls");
  }
}

TEST_F(EntityCalls, ExplodeWithoutIdsTakesEveryEntityNotErased) {
  JPoint3dArray pts;
  pts.Add(JPoint3d(0, 0, 0));
  pts.Add(JPoint3d(1, 0, 0));
  pts.Add(JPoint3d(1, 1, 0));
  auto* erased = new JPolyLine(pts, 0, 0.0, "0", 1.0);
  erased->m_bErase = 1;
  Seed(new JPolyLine(pts, 0, 0.0, "0", 1.0));
  Seed(erased);
  EXPECT_EQ(Run({"print(JCallFunction('ExplodeEnt', '', 's'))"}), "2:3");
}

TEST_F(EntityCalls, CustomPropertiesGoToTheRunningScript) {
  JScript script = qctest::Script("", {"print(JCallFunction('SetCustomEntProp', 'w=|=1', 's'))",
                                       "JCallFunction('SetCustomEntProp', 'dup=|=9', 's')"});
  BillItem a, b;
  a.m_sName = b.m_sName = "dup";
  a.m_sValue = "x";
  b.m_sValue = "y";
  script.m_bill.Add(a);
  script.m_bill.Add(b);
  EXPECT_EQ(Run(script), "1");
  ASSERT_EQ(script.m_bill.size(), 3u);
  EXPECT_EQ(script.m_bill[0].m_sValue, "9");
  EXPECT_EQ(script.m_bill[1].m_sValue, "y");
  EXPECT_EQ(script.m_bill[2].m_sName, "w");
  EXPECT_EQ(script.m_bill[2].m_sValue, "1");
}

}  // namespace
