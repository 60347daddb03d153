#include <gtest/gtest.h>

#include "QuorStd/CCmdLineRunner.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

struct Call {
  std::string sName;
  std::vector<std::string> aryParam;
};
std::vector<Call> g_calls;

void Record() {
  CSTDGlobeInfo* p = STDGlobeInfo();
  Call call;
  call.sName = p->GetRunFunction();
  p->GetParameter(call.aryParam);
  g_calls.push_back(call);
  p->SetResult("ran");
  p->AddResult(call.sName);
}

class CmdLineRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    CCmdLineRunner::SetAllowList({});
    for (const char* name : {"QC_X", "QC_DELETE", "QC_SAFE"})
      STDGlobeInfo()->AddFunction(name, &Record);
  }
  void TearDown() override {
    STDGlobeInfo()->DelFunction("QC_", 1);
    CCmdLineRunner::SetAllowList({});
  }
  // Runs a line the way the suite's callers do.
  static int RunLine(const std::string& sLine) {
    return STDGlobeInfo()->RunFunction(CCmdLineRunner::kRegisteredName, sLine);
  }
};

TEST_F(CmdLineRunner, StartUpRegistersTheDefaultRunner) {
  EXPECT_TRUE(STDGlobeInfo()->HasFunction("PLATFORM_RUN_ACCMD"));
  EXPECT_EQ(RunLine("QC_X a"), 1);
  ASSERT_EQ(g_calls.size(), 1u);
}

TEST_F(CmdLineRunner, LinesSplitIntoANameAndItsArguments) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"QC_X \"a b\" \"c\"", {"a b", "c"}},
      {"QC_X a b", {"a", "b"}},
      {"QC_X  a", {"", "a"}},
      {"QC_X", {"", "", "", "", "", ""}},
      {"QC_X \"a\" b", {"a"}},     // an unquoted word after a quoted one is dropped
      {"QC_X\t a", {"a"}},         // blanks around the name go
      {" QC_X a", {"QC_X", "a"}},  // a leading blank leaves an empty name: nothing runs
      {"QC_X \"\"", {""}},
      {"QC_X a ", {"a", ""}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    RunLine(c.line);
    if (c.line[0] == ' ') {
      EXPECT_TRUE(g_calls.empty());
      continue;
    }
    ASSERT_EQ(g_calls.size(), 1u) << c.line;
    EXPECT_EQ(g_calls[0].sName, "QC_X") << c.line;
    EXPECT_EQ(g_calls[0].aryParam, c.args) << c.line;
  }
}

TEST_F(CmdLineRunner, RunFunctionLineReportsWhetherTheLineHadPieces) {
  EXPECT_EQ(CCmdLineRunner::RunFunctionLine("QC_X", " ", 1), 0);
  EXPECT_EQ(CCmdLineRunner::RunFunctionLine("", "\"", 2), 0);
  EXPECT_TRUE(g_calls.empty());
  // 1 even when the name is not registered: the line was run.
  EXPECT_EQ(CCmdLineRunner::RunFunctionLine("QC_MISSING x", " ", 1), 1);
  EXPECT_EQ(CSTDGlobeInfo::RunFunctionLine("QC_X,a,b,c", ",", 2), 1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].aryParam, (std::vector<std::string>{"a", "c"}));
}

TEST_F(CmdLineRunner, ResultsAreWhatTheFunctionLeft) {
  CSTDGlobeInfo* p = STDGlobeInfo();
  // The runner sets no results itself (a run through the registry empties them first).
  p->SetParameter();
  p->SetParameter("");
  p->SetResult("before");
  CCmdLineRunner::RunPlatformCommand();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(p->GetResultCount(), 1);
  EXPECT_EQ(p->GetResult(0), "before");

  RunLine("QC_SAFE x");
  ASSERT_EQ(p->GetResultCount(), 2);
  EXPECT_EQ(p->GetResult(0), "ran");
  EXPECT_EQ(p->GetResult(1), "QC_SAFE");
}

// Lines from files and downloads (tool-bar buttons, fetched scripts) could otherwise
// run any registered function, file-deleting ones included.
TEST_F(CmdLineRunner, UntrustedLinesRunOnlyAllowedNames) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  STDGlobeInfo()->AddCmd("cmd_safe", "QC_SAFE>fromcmd");
  CCmdLineRunner::SetAllowList({"QC_SAFE", "CMD_SAFE"});

  using O = CCmdLineRunner::Origin;
  struct Case {
    const char* line;
    O origin;
    const char* ran;  // the run name expected, or "" for none
  };
  const O kFile = CCmdLineRunner::kOriginFile, kDownload = CCmdLineRunner::kOriginDownload;
  const std::vector<Case> cases = {
      {"QC_DELETE \"/home/u/x\"", kFile, ""},
      {"QC_DELETE /home/u/x", kDownload, ""},
      {"QC_DELETE", kFile, ""},
      {"QC_DELETE>x", kFile, ""},
      {"QC_SAFE a", kFile, "QC_SAFE"},
      {"QC_SAFE>p", kDownload, "QC_SAFE>p"},
      {"Cmd_Safe a", kFile, "QC_SAFE>fromcmd"},  // command words ignore case
      {"qc_safe a", kFile, ""},                  // function names do not
      {"QC_DELETE x", CCmdLineRunner::kOriginTrusted, "QC_DELETE"},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    ui.messages.clear();
    EXPECT_EQ(CCmdLineRunner::RunLine(c.line, c.origin), 1);
    if (*c.ran) {
      ASSERT_EQ(g_calls.size(), 1u) << c.line << " / " << c.origin;
      EXPECT_EQ(g_calls[0].sName, c.ran) << c.line;
      EXPECT_TRUE(ui.messages.empty()) << c.line;
    } else {
      EXPECT_TRUE(g_calls.empty()) << c.line << " / " << c.origin;
      ASSERT_EQ(ui.messages.size(), 1u) << c.line;
      EXPECT_NE(ui.messages[0].text.find("not allowed"), std::string::npos);
    }
    // The origin holds for that run only.
    EXPECT_EQ(CCmdLineRunner::CurrentOrigin(), CCmdLineRunner::kOriginTrusted);
  }

  CCmdLineRunner::SetAllowList({});
  g_calls.clear();
  CCmdLineRunner::RunLine("QC_SAFE a", kFile);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(CCmdLineRunner::RunFunctionLine("QC_SAFE a", " ", 1, kFile), 1);
  EXPECT_TRUE(g_calls.empty());
}

// The registry's ">" parts are parameters of the run, never the line's origin: the
// command tree builds names this way, and they run as the code that built them.
TEST_F(CmdLineRunner, RunNamePartsAreNoOrigin) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"PLATFORM_RUN_ACCMD>QC_X a>b", {"a"}},
                        Case{"PLATFORM_RUN_ACCMD>QC_X \"p q\">file", {"p q"}},
                        Case{"PLATFORM_RUN_ACCMD>QC_X>download", {"", "", "", "", "", ""}}}) {
    g_calls.clear();
    EXPECT_EQ(STDGlobeInfo()->RunFunction(c.name), 1);
    ASSERT_EQ(g_calls.size(), 1u) << c.name;
    EXPECT_EQ(g_calls[0].sName, "QC_X") << c.name;
    EXPECT_EQ(g_calls[0].aryParam, c.args) << c.name;
  }
  EXPECT_TRUE(ui.messages.empty());

  // A caller that runs a line read from a file says so around the run.
  g_calls.clear();
  {
    CCmdLineRunner::OriginScope file(CCmdLineRunner::kOriginFile);
    STDGlobeInfo()->RunFunction("PLATFORM_RUN_ACCMD>QC_X a>b");
  }
  EXPECT_TRUE(g_calls.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
}

// A function an untrusted line may run cannot pass the refused names on: lines it runs
// in turn keep the origin, and a scope never lowers it.
void RunInner() { STDGlobeInfo()->RunFunction("PLATFORM_RUN_ACCMD", "QC_DELETE x"); }
void RunInnerTrusted() {
  CCmdLineRunner::OriginScope trusted(CCmdLineRunner::kOriginTrusted);
  RunInner();
}

TEST_F(CmdLineRunner, NestedLinesKeepTheOrigin) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  STDGlobeInfo()->AddFunction("QC_RELAY", &RunInner);
  STDGlobeInfo()->AddFunction("QC_RELAY2", &RunInnerTrusted);
  CCmdLineRunner::SetAllowList({"QC_RELAY", "QC_RELAY2"});
  for (const char* line : {"QC_RELAY", "QC_RELAY2"}) {
    g_calls.clear();
    CCmdLineRunner::RunLine(line, CCmdLineRunner::kOriginDownload);
    EXPECT_TRUE(g_calls.empty()) << line;
  }
  EXPECT_EQ(ui.messages.size(), 2u);
  // Built by code, the same relay runs.
  CCmdLineRunner::RunLine("QC_RELAY", CCmdLineRunner::kOriginTrusted);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].sName, "QC_DELETE");
}

}  // namespace
