#include <gtest/gtest.h>

#include <string>

#include "QcFuncTestRun.h"
#include "QuorStd/CStringOpr.h"
#include "UiRecorder.h"

namespace {

using qctest::ScriptRun;

class RunControl : public ScriptRun {};

TEST_F(RunControl, FunctionTestAddsThePrefixOnlyForAPositiveFlag) {
  EXPECT_EQ(Run({"print(JCallFunction('HasFunction', 'Platform=|=1', 's'))",
                 "print(JCallFunction('HasFunction', 'Platform', 's'))",
                 "print(JCallFunction('HasFunction', 'QC_Platform', 's'))",
                 "print(JCallFunction('HasFunction', 'Platform=|=-1', 's'))",
                 "print(JCallFunction('HasFunction', 'platform=|=1', 's'))"}),
            "1\n0\n1\n0\n0");
}

TEST_F(RunControl, SwitchesOfTheRunState) {
  JScript script = qctest::Script("", {"JCallFunction('Platform', '0', 's')",
                                       "print(JCallFunction('DragStart', '5', 's'))",
                                       "print(JCallFunction('RunCancel', '3', 's'))"});
  // The platform switch is read inside the run, before the run state is reset.
  STDGlobeInfo()->AddFunction("QC_TestPlatform", [] {
    STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_nPlatform));
  });
  script.m_actions.ElementAt(0).m_asCode.push_back("print(JCallFunction('TestPlatform', '', 's'))");
  EXPECT_EQ(Run(script), "1\n1\n0");
  EXPECT_EQ(script.m_nRun8, 5);                 // drag-start setting of the main script
  EXPECT_EQ(RunningScript()->m_bCancelled, 1);  // kept after the run for its caller
  EXPECT_EQ(RunningScript()->m_nPlatform, 1);   // back to 1 after the run
  STDGlobeInfo()->DelFunction("QC_TestPlatform");
}

TEST_F(RunControl, RunStateItemsFirstMatchWinsAndAnEmptyNameEmptiesThem) {
  EXPECT_EQ(Run({"JCallFunction('SetRunState', 'a=|=1=|=x', 's')",
                 "JCallFunction('SetRunState', 'a=|=2=|=y', 's')",
                 "print(JCallFunction('GetRunState', 'a=|=1', 's'))",
                 "print(JCallFunction('GetRunState', 'a', 's'))",
                 "print('[' .. JCallFunction('GetRunState', 'b=|=1', 's') .. ']')",
                 "print(JCallFunction('SetRunState', '', 's'))",
                 "print('[' .. JCallFunction('GetRunState', 'a=|=1', 's') .. ']')"}),
            "1\nx\n[]\n1\n[]");
  EXPECT_EQ(out.m_billRunState.size(), 0u);
}

TEST_F(RunControl, OutsideARunRunStateFunctionsAnswerFailure) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  for (const char* name : {"QC_SetRunState", "QC_DragStart", "QC_SetCustomEntProp", "QC_MsgMap"}) {
    globe->RunFunction(name, std::vector<std::string>{"a", "1", "x"});
    EXPECT_EQ(globe->GetResult(0), "0") << name;
  }
  globe->RunFunction("QC_GetRunState", std::vector<std::string>{"a", "1"});
  EXPECT_EQ(globe->GetResult(0), "");
}

TEST_F(RunControl, HostVariablesOutsideACadHost) {
  EXPECT_EQ(Run({"print(JCallFunction('AcadGetVar', '', 's'))",
                 "print('[' .. JCallFunction('AcadGetVar', 'PLATFORM', 's') .. ']')",
                 "print(JCallFunction('AcadSetVar', 'OSMODE=|=0=|=1', 's'))"}),
            "QUOR\n[]\n0");
}

TEST_F(RunControl, ColourIndexesAsRgbTexts) {
  struct Case {
    const char* arg;
    const char* rgb;
  } cases[] = {{"1", "255,0,0"},     {"7", "255,255,255"},  {"0", "255,255,255"},
               {"256", "255,255,255"}, {"257", "0,0,0"},    {"", "255,255,255"},
               {"-5", "255,255,255"},  {"-2147483648", "255,255,255"},
               {"2147483647", "255,255,255"}, {"5", "0,0,255"}};
  for (const Case& c : cases) {
    STDGlobeInfo()->RunFunction("QC_ColorIndex", std::vector<std::string>{c.arg});
    EXPECT_EQ(STDGlobeInfo()->GetResult(0), c.rgb) << c.arg;
  }
}

TEST_F(RunControl, ClipboardThroughTheHook) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EXPECT_EQ(Run({"print(JCallFunction('SetClipBoard', '', 's'))",
                 "print('[' .. JCallFunction('GetClipBoard', '', 's') .. ']')",
                 "print(JCallFunction('SetClipBoard', '甲 1,2', 's'))",
                 "print(JCallFunction('GetClipBoard', '', 's'))",
                 "print(JCallFunction('SetClipBoard', '', 's'))",
                 "print(JCallFunction('GetClipBoard', '', 's'))"}),
            "0\n[]\n1\n甲 1,2\n0\n甲 1,2");
}

}  // namespace
