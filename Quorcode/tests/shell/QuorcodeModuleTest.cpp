// The plug-in loaded into the host: its commands and functions, and what unloading
// takes down.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "cadhost/AcEdCommandStack.h"

namespace {

using qctest::FakeWnd;

class QuorcodeModule : public qctest::HostFixture {};

TEST_F(QuorcodeModule, LoadRegistersTheCommandsAndFunctionsAndUnloadTakesThemOut) {
  // What the names stood for before the module came.
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(qctest::Module("Quorcode.arx").c_str()));
  std::map<std::string, CSTDGlobeInfo::Function> before;
  for (const std::string& f : CQcGlobeInfo::FunctionNames())
    before[f] = STDGlobeInfo()->FindFunction(f);
  ASSERT_TRUE(acrxDynamicLinker->loadModule(qctest::Module("Quorcode.arx").c_str(), false));
  const std::vector<std::string> commands = {
      "QC_DRAW",      "QC_EDIT",        "QC_SCRIPT", "QC_SCRIPT_DRAW",
      "QC_DRAW_DRAW", "QC_SCRIPT_EDIT", "QC_RUN",    "QC_RUN_LAST",
      "QC_OPEN",      "QC_MODIFY",      "QC_CODE",   "QC_MENU",
      "QC_MENU_DRAW", "QC_INDEX",       "QCSTORE",   "QCS",
      "QCF"};
  EXPECT_EQ(CQcGlobeInfo::CommandNames(), commands);
  for (const std::string& name : commands) {
    AcEdCommand* c = acedRegCmds->lookupGlobalCmd(name.c_str());
    ASSERT_NE(c, nullptr) << name;
    EXPECT_STREQ(c->groupName(), "QR_QUORCODE");
    EXPECT_EQ(c->commandFlags(), 3);
  }
  ASSERT_EQ(CQcGlobeInfo::FunctionNames().size(), 12u);
  for (const std::string& f : CQcGlobeInfo::FunctionNames()) {
    EXPECT_TRUE(STDGlobeInfo()->HasFunction(f)) << f;
    EXPECT_NE(STDGlobeInfo()->FindFunction(f), before[f]) << f << " is the plug-in's own";
  }
  EXPECT_TRUE(STDGlobeInfo()->HasFunction("QC_scriptEdit"));
  // A second load replaces the entries.
  ASSERT_TRUE(acrxDynamicLinker->loadModule(qctest::Module("Quorcode.arx").c_str(), false));
  EXPECT_TRUE(STDGlobeInfo()->HasFunction("QC_AcadSelPoint"));

  ASSERT_TRUE(acrxDynamicLinker->unloadModule(qctest::Module("Quorcode.arx").c_str()));
  for (const std::string& name : commands)
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(name.c_str()), nullptr) << name;
  // The plug-in's entries go; a name the frame library had stands for its own again.
  for (const std::string& f : CQcGlobeInfo::FunctionNames())
    EXPECT_EQ(STDGlobeInfo()->FindFunction(f), before[f]) << f;
  EXPECT_FALSE(STDGlobeInfo()->HasFunction("QC_AcadSelPoint"));
  ASSERT_TRUE(acrxDynamicLinker->loadModule(qctest::Module("Quorcode.arx").c_str(), false));
}

// Windows whose code goes with the module are destroyed, every one of the three classes,
// also past a gap in the indexes.
TEST_F(QuorcodeModule, UnloadDestroysEveryScriptWindowWhateverItsIndex) {
  FakeWnd f0(CQcWnd::kFrmParam), f2(CQcWnd::kFrmParam), e5(CQcWnd::kFrmScript),
      d0(CQcWnd::kDlgScript), d3(CQcWnd::kDlgScript), keyed(CQcWnd::kFrmParam);
  f0.Register("0");
  f2.Register("2");
  e5.Register("5");
  d0.Register("0");
  d3.Register("3");
  keyed.Register("1A2B");
  EXPECT_EQ(f2.WindowKey(), "CFrmParam2ACAD=|=2");
  EXPECT_EQ(QcGlobeInfo()->GetWndByKey("CFrmParam2ACAD=|=2"), &f2);
  std::vector<CQcWnd*> frames;
  EXPECT_EQ(QcGlobeInfo()->GetFrmParamArray(frames), 3);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(qctest::Module("Quorcode.arx").c_str()));
  for (FakeWnd* w : {&f0, &f2, &e5, &d0, &d3, &keyed}) EXPECT_FALSE(w->alive) << w->WindowKey();
  for (const char* cls : {"CFrmParam2ACAD", "CFrmScript2ACAD", "CDlgScript2CAD"}) {
    std::vector<CRegWnd*> left;
    EXPECT_EQ(STDGlobeInfo()->WndLookUp(left, cls, ""), 0) << cls;
  }
  ASSERT_TRUE(acrxDynamicLinker->loadModule(qctest::Module("Quorcode.arx").c_str(), false));
}

}  // namespace
